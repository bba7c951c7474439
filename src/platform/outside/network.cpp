/*
 * Answers whether the internet looks reachable: a forced answer wins, then a web build asks the
 * browser, and other builds list the system's interfaces and judge them. Listing and judging are
 * separate steps, so the judging works on any list it is given. The forced answer is state for the
 * whole process and stays until it is replaced or reset.
 */
#include "platform/outside/network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <string_view>

namespace platform {
namespace {

std::optional<NetworkReachability>& Forced() {
  static std::optional<NetworkReachability> forced;
  return forced;
}

// Interface names that Linux gives mobile-broadband modems.
constexpr std::array<std::string_view, 4> kCarrierPrefixes = {"wwan", "ppp", "rmnet", "ccmni"};

bool IsCarrier(const std::string& name) {
  // Matches by prefix because the system numbers its interfaces: "wwan0" counts as a carrier,
  // "eth0" does not.
  return std::any_of(kCarrierPrefixes.begin(), kCarrierPrefixes.end(),
                     [&name](std::string_view prefix) { return name.starts_with(prefix); });
}

// A link-layer entry alone is no address to talk from.
bool IsInternetAddress(const sockaddr* address) {
  // getifaddrs may list an interface with a null address, so that is tested before the family is
  // read.
  return address != nullptr && (address->sa_family == AF_INET || address->sa_family == AF_INET6);
}

bool IsUsable(const NetworkInterface& interface) {
  return interface.up && !interface.loopback && interface.hasAddress;
}

}  // namespace

NetworkReachability Network::InternetReachability() {
  if (Forced()) return *Forced();
#ifdef __EMSCRIPTEN__
  // A page sees no network interfaces; the browser says whether it is online, not over what.
  const bool online = EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
  return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#else
  return ReachabilityOf(Interfaces());
#endif
}

NetworkReachability Network::ReachabilityOf(const std::vector<NetworkInterface>& interfaces) {
  NetworkReachability answer = NetworkReachability::NotReachable;
  for (const NetworkInterface& interface : interfaces) {
    if (!IsUsable(interface)) continue;
    // One usable interface that is not a carrier settles the answer, whatever the order. A carrier
    // is only remembered: wwan0 followed by eth0 still gives the local network, wwan0 alone the
    // carrier.
    if (!IsCarrier(interface.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    answer = NetworkReachability::ReachableViaCarrierDataNetwork;
  }
  return answer;
}

std::vector<NetworkInterface> Network::Interfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::vector<NetworkInterface> interfaces;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    NetworkInterface interface;
    interface.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
    // IFF_UP says the interface is enabled, IFF_RUNNING that it is operational; an enabled port
    // with no cable fails the second.
    interface.up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
    interface.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    interface.hasAddress = IsInternetAddress(entry->ifa_addr);
    interfaces.push_back(std::move(interface));
  }
  // The names were copied into strings above, so nothing returned points into the freed list.
  freeifaddrs(list);
  return interfaces;
}

void Network::ForceReachability(std::optional<bool> reachable) {
  if (!reachable) {
    Forced().reset();
    return;
  }
  // The outer optional was tested above; this reads the bool inside it, so false forces "not
  // reachable" rather than lifting the force.
  Forced() = *reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Network::ForceAnswer(std::optional<NetworkReachability> answer) { Forced() = answer; }

}  // namespace platform

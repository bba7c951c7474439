#pragma once
// Whether the device can reach the internet, as the phone's connectivity service answers it.
// Offers: the answer (not reachable, through the mobile carrier, through a local network), read on
// desktop from the network interfaces: one that is up, is not the loopback and has an IPv4 or
// IPv6 address counts; a mobile-broadband modem (wwan, ppp, rmnet, ccmni) counts as the carrier.
// In a browser the answer is the page's online flag, counted as a local network.
// A forced answer replaces the interfaces' (tests and the scripted runner).
// Also the notices that a network peer connected or disconnected, for services that answer them.
// Limits: main thread only; "reachable" means a usable interface, not a proven route to a server.
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/event.h"

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// One network interface as the system lists it (an interface appears once per address family).
struct NetworkInterface {
  std::string name;
  bool up = false;
  bool loopback = false;
  bool hasAddress = false;
};

class Network {
 public:
  static NetworkReachability InternetReachability();
  // The answer for these interfaces: the local network wins over the carrier.
  static NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces);
  // The system's interfaces now; empty when they cannot be listed.
  static std::vector<NetworkInterface> Interfaces();

  // true: reachable through a local network; false: not reachable; nothing: ask the interfaces.
  static void ForceReachability(std::optional<bool> reachable);
  // Any answer, the carrier's included; nothing: ask the interfaces.
  static void ForceAnswer(std::optional<NetworkReachability> answer);

  // Raised by a multiplayer transport when a peer joins or leaves; this game opens none itself.
  static inline Event<> PeerConnected;
  static inline Event<> PeerDisconnected;
};

}  // namespace platform

/*
 * Checks how a list of network interfaces is turned into one answer about reachability, and how a
 * forced answer replaces it. ReachabilityOf judges a list handed to it, so most cases need no
 * particular machine. Interfaces reads the real system, and InternetReachability gives the forced
 * answer if there is one and otherwise judges the real list. The forced answer is shared state and
 * is lifted after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/outside/network.h"

namespace {

using platform::Network;
using platform::NetworkInterface;
using platform::NetworkReachability;

class NetworkTest : public testing::Test {
 protected:
  // Also runs after a failed test, so a forced answer cannot reach the next one.
  void TearDown() override { Network::ForceAnswer(std::nullopt); }
};

// The flags after the name are up, loopback and has an address.
NetworkInterface Up(std::string name) { return {std::move(name), true, false, true}; }

TEST_F(NetworkTest, OnlyAnInterfaceThatIsUpNotLoopbackAndAddressedCounts) {
  struct Case {
    const char* what;
    std::vector<NetworkInterface> interfaces;
    NetworkReachability expected;
  };
  // A usable wired or wifi interface wins over a modem wherever it stands in the list. In the last
  // case each interface fails a different condition, and two halves do not add up to a connection.
  const std::vector<Case> cases = {
      {"no interfaces", {}, NetworkReachability::NotReachable},
      {"loopback only", {{"lo", true, true, true}}, NetworkReachability::NotReachable},
      {"cable unplugged", {{"eth0", false, false, true}}, NetworkReachability::NotReachable},
      {"up without an address", {{"wlan0", true, false, false}}, NetworkReachability::NotReachable},
      {"wired", {{"lo", true, true, true}, Up("eth0")}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"mobile modem", {Up("wwan0")}, NetworkReachability::ReachableViaCarrierDataNetwork},
      {"phone tethering over ppp", {Up("ppp0")}, NetworkReachability::ReachableViaCarrierDataNetwork},
      {"modem listed before wifi", {Up("wwan0"), Up("wlan0")}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"wifi listed before modem", {Up("wlan0"), Up("wwan0")}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"modem down, wifi without address", {{"wwan0", false, false, true}, {"wlan0", true, false, false}},
       NetworkReachability::NotReachable},
  };
  for (const Case& c : cases) EXPECT_EQ(Network::ReachabilityOf(c.interfaces), c.expected) << c.what;
}

TEST_F(NetworkTest, TheSystemListsItsLoopbackAsLoopback) {
  const std::vector<NetworkInterface> interfaces = Network::Interfaces();
  auto lo = std::find_if(interfaces.begin(), interfaces.end(), [](const NetworkInterface& i) { return i.name == "lo"; });
  // Stops the test here if there is no such entry, since the iterator is dereferenced next.
  ASSERT_NE(lo, interfaces.end());
  EXPECT_TRUE(lo->loopback);
  EXPECT_EQ(Network::InternetReachability(), Network::ReachabilityOf(interfaces)) << "nothing forced";
}

TEST_F(NetworkTest, AForcedAnswerWinsEitherWayUntilItIsLifted) {
  // Read before anything is forced. The value depends on the machine, so the test compares with it
  // at the end instead of expecting a fixed one.
  const NetworkReachability real = Network::ReachabilityOf(Network::Interfaces());
  Network::ForceReachability(false);
  EXPECT_EQ(Network::InternetReachability(), NetworkReachability::NotReachable);
  Network::ForceReachability(true);
  EXPECT_EQ(Network::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Network::ForceAnswer(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Network::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  Network::ForceReachability(std::nullopt);
  EXPECT_EQ(Network::InternetReachability(), real);
}

}  // namespace

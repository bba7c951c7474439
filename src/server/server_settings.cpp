/*
 * Builds the server's settings in three layers: the defaults of ServerSettings, then the two
 * environment variables, then the flags from left to right, so the later one wins. The helpers
 * turn a flag's text into a number or a rate and throw std::invalid_argument naming the flag when
 * it does not fit. Nothing is returned unless an asset directory was given.
 */
#include "server/server_settings.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace {
// The whole text must be the number: for "12ab" stod stops after 2 of 4 characters, and it is
// refused. Text that stod cannot read leaves value at 0, which fails the second test even when the
// text is empty and used equals its size.
double PositiveNumber(const std::string& flag, const std::string& text) {
  size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // Written as !(value > 0) rather than value <= 0 so that NaN, which stod reads from "nan", is
  // refused too.
  if (used != text.size() || !(value > 0)) throw std::invalid_argument(flag + " needs a number above 0");
  return value;
}

// "0" is handled apart because PositiveNumber refuses it; whether it may stand is up to lowest.
// "8.5" is refused since the cast gives 8, while "1e3" passes as 1000.
int WholeNumber(const std::string& flag, const std::string& text, int lowest) {
  const double value = text == "0" ? 0 : PositiveNumber(flag, text);
  if (value < lowest || value != static_cast<int>(value)) throw std::invalid_argument(flag + " needs a whole number");
  return static_cast<int>(value);
}

// "0.2/10" becomes 0.2 a second with a burst of 10. Only the first slash splits, so in "20/60/5"
// the second part is "60/5", which PositiveNumber refuses.
RateSetting Rate(const std::string& flag, const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) throw std::invalid_argument(flag + " needs PER_SECOND/BURST");
  return {PositiveNumber(flag, text.substr(0, slash)), PositiveNumber(flag, text.substr(slash + 1))};
}
}  // namespace

const char* ServerSettings::Usage() {
  return "usage: pillstorm-services --assets DIR [flags]\n"
         "  --listen ADDR           address to listen on (127.0.0.1)\n"
         "  --port N                port, 0 for any free one (8480)\n"
         "  --database CONNINFO     PostgreSQL address (or PILLSTORM_SERVICES_DATABASE)\n"
         "  --replica CONNINFO      a streaming replica the board listings read from (or PILLSTORM_SERVICES_REPLICA)\n"
         "  --assets DIR            the game's assets: config.json and levels.json\n"
         "  --pictures DIR          the cross-promotion pictures the feed names\n"
         "  --public-url URL        how clients reach this server, for the feed's picture links\n"
         "  --cors-origin ORIGIN    the web build's origin allowed to call\n"
         "  --trusted-proxy ADDR    the reverse proxy whose X-Real-IP names the client\n"
         "  --threads N             request threads, one per open client connection (256)\n"
         "  --connections N         PostgreSQL connections (24)\n"
         "  --read-connections N    connections of the board listings' own, to the replica if set (8)\n"
         "  --session-hours N       lifetime of a sign-in (24)\n"
         "  --hash-passes N --hash-kib N   Argon2id cost of a device secret (2, 4096)\n"
         "  --account-rate R/B --address-rate R/B --signup-rate R/B   calls per second / burst\n"
         "  --test-clock            offer POST /v1/test/clock (tests only)\n";
}

ServerSettings ServerSettings::FromCommandLine(int argc, char** argv) {
  ServerSettings settings;
  if (const char* database = std::getenv("PILLSTORM_SERVICES_DATABASE")) settings.database = database;
  if (const char* replica = std::getenv("PILLSTORM_SERVICES_REPLICA")) settings.replica = replica;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // The one flag without a value, so it is handled before the next argument is taken.
    if (flag == "--test-clock") {
      settings.testClock = true;
      continue;
    }
    // --help as the last argument throws with an empty reason, which tells it apart from a flag
    // lacking its value.
    if (i + 1 >= argc) throw std::invalid_argument(flag == "--help" ? "" : flag + " needs a value");
    const std::string value = argv[++i];
    // The last argument of WholeNumber is the lowest value allowed. --hash-kib starts at 8 because
    // Argon2 needs at least 8 KiB per lane and the hash uses one lane.
    if (flag == "--listen") settings.listenAddress = value;
    else if (flag == "--port") settings.port = WholeNumber(flag, value, 0);
    else if (flag == "--database") settings.database = value;
    else if (flag == "--replica") settings.replica = value;
    else if (flag == "--assets") settings.assetDir = value;
    else if (flag == "--pictures") settings.pictureDir = value;
    else if (flag == "--public-url") settings.publicUrl = value;
    else if (flag == "--cors-origin") settings.corsOrigin = value;
    else if (flag == "--trusted-proxy") settings.trustedProxy = value;
    else if (flag == "--threads") settings.threads = WholeNumber(flag, value, 1);
    else if (flag == "--connections") settings.connections = WholeNumber(flag, value, 1);
    else if (flag == "--read-connections") settings.readConnections = WholeNumber(flag, value, 1);
    else if (flag == "--session-hours") settings.sessionHours = WholeNumber(flag, value, 1);
    else if (flag == "--hash-passes") settings.hashCost.passes = static_cast<uint32_t>(WholeNumber(flag, value, 1));
    else if (flag == "--hash-kib") settings.hashCost.memoryKiB = static_cast<uint32_t>(WholeNumber(flag, value, 8));
    else if (flag == "--account-rate") settings.accountRate = Rate(flag, value);
    else if (flag == "--address-rate") settings.addressRate = Rate(flag, value);
    else if (flag == "--signup-rate") settings.signupRate = Rate(flag, value);
    else throw std::invalid_argument("unknown flag " + flag);
  }
  if (settings.assetDir.empty()) throw std::invalid_argument("--assets is needed");
  return settings;
}

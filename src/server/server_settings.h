#pragma once
// Everything an operator sets, from flags (see `pillstorm-services --help`); the database
// addresses may come from PILLSTORM_SERVICES_DATABASE and PILLSTORM_SERVICES_REPLICA instead, so
// a password stays off the command line.
#include <cstdint>
#include <optional>
#include <string>

#include "server/secrets.h"

struct RateSetting {
  double perSecond;
  double burst;
};

struct ServerSettings {
  std::string listenAddress = "127.0.0.1";
  int port = 8480;  // 0: any free port, printed at start
  std::string database = "host=127.0.0.1 port=5432 dbname=pillstorm user=postgres";
  std::string replica;  // a streaming replica for the board listings' reads; empty: the primary
  std::string assetDir;     // the game's assets: config.json, levels.json
  std::string pictureDir;   // the cross-promotion pictures
  std::string publicUrl = "http://127.0.0.1:8480";  // how clients reach us: the feed's picture links
  std::string corsOrigin;   // the web build's origin; empty: no cross-origin calls
  std::string trustedProxy;  // the reverse proxy's address, whose X-Real-IP is believed
  bool testClock = false;   // offers POST /v1/test/clock; never in production
  int threads = 256;        // one per open client connection
  int connections = 24;     // to PostgreSQL, for reports and everything else
  int readConnections = 8;  // for the board listings' reads, so they never wait behind reports
  int sessionHours = 24;
  SecretHashCost hashCost;
  RateSetting accountRate{20, 60};
  RateSetting addressRate{50, 200};
  RateSetting signupRate{0.2, 10};  // new accounts per address

  // Throws std::invalid_argument with a one-line reason.
  static ServerSettings FromCommandLine(int argc, char** argv);
  static const char* Usage();
};

// pillstorm-services: the game's own game-services server. Stops cleanly on SIGINT and SIGTERM.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <thread>

#include "server/secrets.h"
#include "server/server_log.h"
#include "server/server_settings.h"
#include "server/services_server.h"

namespace {
sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}
}  // namespace

int main(int argc, char** argv) {
  ServerSettings settings;
  try {
    settings = ServerSettings::FromCommandLine(argc, argv);
  } catch (const std::invalid_argument& error) {
    if (*error.what() != '\0') std::cerr << "pillstorm-services: " << error.what() << "\n";
    std::cerr << ServerSettings::Usage();
    return 2;
  }
  // Every thread started from here on leaves the stop signals to the waiter below.
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  try {
    Secrets::Initialise();
    ServicesServer server(settings);
    const int port = server.Bind();
    std::printf("pillstorm-services: listening on %s:%d\n", settings.listenAddress.c_str(), port);
    std::fflush(stdout);
    std::thread waiter([&] {
      int received = 0;
      sigwait(&signals, &received);
      ServerLog::Line("stopping on signal " + std::to_string(received));
      server.Stop();
    });
    server.Serve();
    // Serving also ends without a signal when the socket fails: wake the waiter to end it.
    if (waiter.joinable()) {
      pthread_kill(waiter.native_handle(), SIGTERM);
      waiter.join();
    }
  } catch (const std::exception& error) {
    std::cerr << "pillstorm-services: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

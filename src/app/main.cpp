/*
 * Turns the arguments into options and hands them to RunGame, whose result becomes the exit
 * status; a parse error ends with 2 before that, and help wins over version.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = ParseCommandLine(args);
  if (auto* error = std::get_if<CommandLineError>(&parsed)) {
    std::fprintf(stderr, "pillstorm: %s\n", error->message.c_str());
    return 2;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("pillstorm %s\n", PILLSTORM_VERSION);
    return 0;
  }
  return RunGame(options);
}

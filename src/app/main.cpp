/*
 * Turns the command line into the process exit status. A line that does not parse prints its error
 * and ends with 2, help and version print to stdout and end with 0, and otherwise RunGame decides.
 * Error and game statuses go through Finished, which passes the number on unchanged.
 */
#include <cstdio>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "app/command_line.h"
#include "app/game_app.h"
#include "platform/objects/error_line.h"

// A page has no terminal: the line that stopped the program is shown on it.
static int Finished(int status) {
#ifdef __EMSCRIPTEN__
  if (status != 0) EM_ASM({ Module.pillstormShowStop(); });
#endif
  return status;
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = ParseCommandLine(args);
  if (auto* error = std::get_if<CommandLineError>(&parsed)) {
    platform::ErrorLine::Print("pillstorm: " + error->message);
    return Finished(2);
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
  return Finished(RunGame(options));
}

/*
 * Turns the argument list into Options, or into one line of text about the first thing wrong. Two
 * tables map a flag's name to the function that stores it: one for flags with a value, whose
 * functions also check it, and one for plain switches. The parser splits each argument, looks its
 * name up in the switches and then in the value flags, and fetches the value from the same
 * argument or the next. Rules about flags that exclude or need each other are checked after the
 * whole list is read, so the order of the flags does not matter to them.
 */
#include "app/command_line.h"

#include <functional>
#include <map>

#include "platform/objects/number_chars.h"

namespace {

// The number must fill the whole text: for "12x" the conversion stops at the x, short of the end,
// and the result is empty. Empty text and a conversion error are refused in the same way.
template <class Number>
std::optional<Number> ParseNumber(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = platform::FromChars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

using Setter = std::function<std::optional<std::string>(Options&, const std::string&)>;

// Each flag with a value: how to check and store it; the text says what a good value is.
template <class Value>
Setter NumberFlag(Value low, Value high, const char* what, std::function<void(Options&, Value)> store) {
  // Captures by copy, because the returned function is kept in the flag table long after this
  // call's parameters are gone. The text behind what is not copied, only its pointer, so it must
  // live as long as the table; string literals do.
  return [=](Options& options, const std::string& text) -> std::optional<std::string> {
    auto value = ParseNumber<Value>(text);
    // Written so that NaN, which compares false with both limits, falls outside them too.
    if (!value || !(*value >= low && *value <= high)) return std::string(what);
    store(options, *value);
    return std::nullopt;
  };
}

// A setter returns nothing when it has stored the value, and otherwise a description of a good
// value, which the parser puts after "expected". A refused value leaves the options untouched.
const std::map<std::string, Setter>& ValueFlags() {
  // Built on the first call and kept for the rest of the run, so iterators from separate calls
  // belong to the same map and can be compared.
  static const std::map<std::string, Setter> flags = {
      {"--seed", NumberFlag<uint64_t>(0, UINT64_MAX, "a whole number", [](Options& o, uint64_t v) { o.seed = v; })},
      {"--seconds", NumberFlag<double>(1e-6, 1e7, "seconds above 0 and at most 10000000", [](Options& o, double v) { o.seconds = v; })},
      {"--frames", NumberFlag<int>(1, 1000000000, "a whole number from 1 to 1000000000", [](Options& o, int v) { o.frames = v; })},
      {"--soak-report", NumberFlag<double>(0.01, 1e6, "seconds from 0.01 to 1000000", [](Options& o, double v) { o.soakReport = v; })},
      {"--frame-dt", NumberFlag<double>(1e-4, 1.0, "seconds above 0 and at most 1", [](Options& o, double v) { o.frameDt = v; })},
      {"--fps", NumberFlag<int>(1, 1000, "a whole number from 1 to 1000", [](Options& o, int v) { o.fps = v; })},
      {"--width", NumberFlag<int>(64, 16384, "a whole number from 64 to 16384", [](Options& o, int v) { o.width = v; })},
      {"--height", NumberFlag<int>(64, 16384, "a whole number from 64 to 16384", [](Options& o, int v) { o.height = v; })},
      {"--data-dir", [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return std::string("a directory");
         o.dataDir = v;
         return std::nullopt;
       }},
      {"--screenshot", [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return std::string("a file name");
         o.screenshot = v;
         return std::nullopt;
       }},
      {"--quality", [](Options& o, const std::string& v) -> std::optional<std::string> {
         // The accepted words are decided by ParseRenderQuality; the message here repeats them and
         // has to be kept in step by hand.
         auto quality = platform::ParseRenderQuality(v);
         if (!quality) return std::string("low, high or auto");
         o.quality = *quality;
         return std::nullopt;
       }},
      {"--services", [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (!v.starts_with("http://") && !v.starts_with("https://")) return std::string("an http:// or https:// address");
         o.services = v;
         return std::nullopt;
       }},
      {"--script", [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return std::string("a file name or -");
         o.script = v;
         return std::nullopt;
       }},
  };
  return flags;
}

// Kept apart from the value flags so that the parser knows, before it looks at the next argument,
// that these do not consume one.
const std::map<std::string, std::function<void(Options&)>>& SwitchFlags() {
  static const std::map<std::string, std::function<void(Options&)>> flags = {
      {"--headless", [](Options& o) { o.headless = true; }},
      {"--fullscreen", [](Options& o) { o.fullscreen = true; }},
      {"--bot", [](Options& o) { o.bot = true; }},
      {"--log-stdout", [](Options& o) { o.logStdout = true; }},
      {"--help", [](Options& o) { o.help = true; }},
      {"-h", [](Options& o) { o.help = true; }},
      {"--version", [](Options& o) { o.version = true; }},
  };
  return flags;
}

// "--key=value" is the same flag as "--key value" (a page's address can only pass the first).
struct SplitFlag {
  std::string name;
  // Absent and empty differ: "--data-dir=" carries an empty value, which its setter refuses, while
  // "--data-dir" alone makes the parser take the next argument.
  std::optional<std::string> value;
};

SplitFlag Split(const std::string& arg) {
  // Only the first equals sign splits, so "--script=a=b" names the file "a=b". An argument without
  // two leading dashes stays whole: "-h=1" is looked up as it stands and is unknown.
  const std::size_t equals = arg.find('=');
  if (!arg.starts_with("--") || equals == std::string::npos) return {arg, std::nullopt};
  return {arg.substr(0, equals), arg.substr(equals + 1)};
}

}  // namespace

// Stops at the first error. A flag given twice is stored twice, so the later value stands.
std::variant<Options, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto [name, inlineValue] = Split(args[i]);
    if (auto flag = SwitchFlags().find(name); flag != SwitchFlags().end()) {
      if (inlineValue) return CommandLineError{name + " takes no value"};
      flag->second(options);
      continue;
    }
    auto flag = ValueFlags().find(name);
    if (flag == ValueFlags().end()) return CommandLineError{"unknown option '" + name + "' (see --help)"};
    if (!inlineValue && i + 1 >= args.size()) return CommandLineError{name + " needs a value"};
    // The next argument is taken whatever it looks like: "--script --bot" names a script "--bot"
    // and does not turn the bot on. The increment keeps the loop from reading it again as a flag.
    const std::string value = inlineValue ? *inlineValue : args[++i];
    // A returned text means refusal: "--width 63" falls below the limit of 64 and ends here, while
    // 64 is stored.
    if (auto wanted = flag->second(options, value))
      return CommandLineError{"bad value '" + value + "' for " + name + ": expected " + *wanted};
  }
  // The optionals are tested for presence, not for their numbers. This pair is refused only in a
  // headless run.
  if (options.seconds && options.frames && options.headless)
    return CommandLineError{"--seconds and --frames cannot be used together"};
  // Comes before the screenshot rule below, so a script with a screenshot but no frame count gets
  // this message.
  if (options.script && (options.seconds || options.frames || options.screenshot))
    return CommandLineError{"--script decides how long the run lasts: drop --seconds, --frames and --screenshot"};
  if (options.screenshot && !options.frames) return CommandLineError{"--screenshot needs --frames N"};
  if (options.bot && options.script) return CommandLineError{"--bot and --script both want to play: choose one"};
  // A soak report needs a headless run and no script; failing either gives the same message.
  if (options.soakReport && (!options.headless || options.script))
    return CommandLineError{"--soak-report samples a headless run without --script"};
  return options;
}

// The defaults and choices named here are plain text, separate from Options and the flag tables: a
// changed default, such as 60 for --fps, must be changed here too.
std::string UsageText() {
  return "Usage: pillstorm [options]\n"
         "Plays Pillstorm in a window; with --headless runs the game without one.\n"
         "\n"
         "Every flag with a value also takes it as --flag=value.\n"
         "\n"
         "  --headless           run on null backends as fast as possible, log lines to standard output\n"
         "  --seconds S          headless: stop after S seconds of game time\n"
         "  --frames N           stop after N frames (headless, or with --screenshot)\n"
         "  --frame-dt S         headless: real time each frame advances (default 1/60)\n"
         "  --seed N             seed the shared random generator\n"
         "  --data-dir DIR       where saved data lives (else $PILLSTORM_DATA_DIR,\n"
         "                       $XDG_DATA_HOME/pillstorm or ~/.local/share/pillstorm)\n"
         "  --fps N              frame-rate cap in a window (default 60; 30 saves battery)\n"
         "  --width W --height H window size in pixels (else 9:16 at 90% of the screen's height,\n"
         "                       at most 540 x 960; the last window's size and place come back)\n"
         "  --fullscreen         start in fullscreen (F11 toggles)\n"
         "  --quality Q          low, high or auto (default): high smooths edges (4x multisampling);\n"
         "                       auto picks low on a software renderer (no GPU), high on a GPU\n"
         "  --screenshot FILE    write frame N (--frames) as a PNG and quit\n"
         "  --bot                let the built-in bot play (logs one line per finished game)\n"
         "  --script FILE        play the commands of FILE (- for standard input), then quit;\n"
         "                       frames of --frame-dt, in a window too (docs/scripting.md)\n"
         "  --soak-report S      headless: every S game seconds log live objects, routines and memory;\n"
         "                       at the end fail (status 1) if any of them kept growing\n"
         "  --log-stdout         in a window too, print the whole log to standard output (else it goes\n"
         "                       to $XDG_STATE_HOME/pillstorm/pillstorm.log or ~/.local/state/pillstorm/)\n"
         "  --services URL       sign in to our game-services server at URL (else config.json's \"services\")\n"
         "  --version            print the version\n"
         "  --help               print this help\n"
         "\n"
         "Environment: PILLSTORM_DATA_DIR moves the saved data (as --data-dir does);\n"
         "PILLSTORM_ASSET_DIR names the folder of the data files (levels.json, tuning.json, config.json)\n"
         "to read before the assets beside the program.\n";
}

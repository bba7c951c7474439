#include "app/script_parser.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "app/script_words.h"

namespace script {
namespace {

// A parsed action, or what is wrong with the line.
using Parsed = std::variant<Action, std::string>;

template <class Number>
std::optional<Number> ParseNumber(std::optional<std::string_view> word) {
  if (!word || word->empty()) return std::nullopt;
  Number value{};
  const char* end = word->data() + word->size();
  auto [stop, error] = std::from_chars(word->data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

Parsed ParseWait(ScriptWords& words) {
  constexpr const char* kUsage = "wait needs a number and a unit: seconds, real-seconds or frames";
  std::optional<std::string_view> amount = words.Next();
  std::optional<std::string_view> unit = words.Next();
  if (!amount || !unit || !words.AtEnd()) return std::string(kUsage);
  if (*unit == "frames" || *unit == "frame") {
    auto frames = ParseNumber<int>(amount);
    if (!frames || *frames < 1) return "wait needs a whole number of frames above 0, not " + Quoted(*amount);
    return WaitFrames{*frames};
  }
  const bool real = *unit == "real-seconds" || *unit == "real-second";
  if (!real && *unit != "seconds" && *unit != "second") return std::string(kUsage);
  auto seconds = ParseNumber<double>(amount);
  if (!seconds || *seconds <= 0) return "wait needs seconds above 0, not " + Quoted(*amount);
  if (real) return WaitRealSeconds{*seconds};
  return WaitGameSeconds{*seconds};
}

Parsed ParseTap(ScriptWords& words) {
  std::optional<std::string_view> first = words.Next();
  const bool floor = first == "floor";
  std::optional<std::string_view> a = floor ? words.Next() : first;
  std::optional<std::string_view> b = words.Next();
  auto x = ParseNumber<float>(a);
  auto y = ParseNumber<float>(b);
  if (!x || !y || !words.AtEnd())
    return std::string(floor ? "tap floor needs two numbers: the floor point's x and z"
                             : "tap needs two numbers, x and y in pixels, or 'floor' and x and z");
  if (floor) return TapFloor{*x, *y};
  return TapScreen{{*x, *y}};
}

Parsed ParsePress(ScriptWords& words) {
  std::optional<std::string_view> name = words.Next();
  if (!name || !words.AtEnd()) return std::string("press needs one button name");
  return PressButton{std::string(*name)};
}

Parsed ParsePrefValue(std::string key, std::string_view type, ScriptWords& words) {
  if (type == "string") return WritePref{std::move(key), std::string(words.Rest())};
  std::optional<std::string_view> text = words.Next();
  if (!text || !words.AtEnd()) return "pref set " + key + " " + std::string(type) + " needs one value";
  if (type == "int") {
    auto value = ParseNumber<int32_t>(text);
    if (!value) return "not a 32-bit whole number: " + Quoted(*text);
    return WritePref{std::move(key), *value};
  }
  auto value = ParseNumber<float>(text);
  if (!value) return "not a number: " + Quoted(*text);
  return WritePref{std::move(key), *value};
}

Parsed ParsePref(ScriptWords& words) {
  std::optional<std::string_view> verb = words.Next();
  std::optional<std::string_view> key = words.Next();
  if (verb == "get") {
    if (!key || !words.AtEnd()) return std::string("pref get needs one key");
    return ReadPref{std::string(*key)};
  }
  if (verb != "set") return std::string("pref needs 'get KEY' or 'set KEY int|float|string VALUE'");
  std::optional<std::string_view> type = words.Next();
  if (!key || (type != "int" && type != "float" && type != "string"))
    return std::string("pref set needs a key, a type (int, float or string) and a value");
  return ParsePrefValue(std::string(*key), *type, words);
}

std::optional<bool> OnOff(std::optional<std::string_view> word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

Parsed ParseAdShows(ScriptWords& words) {
  std::optional<std::string_view> how = words.Next();
  if (how == "play" && words.AtEnd()) return SetAdShows{};
  if (how != "fail") return std::string("ad shows needs 'play' or 'fail CODE TEXT'");
  auto code = ParseNumber<int>(words.Next());
  std::string_view description = words.Rest();
  if (!code || description.empty()) return std::string("ad shows fail needs an error code and a text");
  return SetAdShows{platform::AdError{*code, std::string(description)}};
}

Parsed ParseAd(ScriptWords& words) {
  std::optional<std::string_view> verb = words.Next();
  if (verb == "available") {
    std::optional<bool> available = OnOff(words.Next());
    if (!available || !words.AtEnd()) return std::string("ad available needs 'on' or 'off'");
    return SetAdAvailable{*available};
  }
  if (verb == "shows") return ParseAdShows(words);
  if ((verb == "reward" || verb == "close") && words.AtEnd()) return AnswerAd{verb == "reward"};
  return std::string("ad needs 'available on|off', 'shows play', 'shows fail CODE TEXT', 'reward' or 'close'");
}

Parsed ParseExpect(ScriptWords& words) {
  auto seconds = ParseNumber<double>(words.Next());
  std::string_view text = words.Rest();
  if (!seconds || *seconds < 0 || text.empty())
    return std::string("expect needs a deadline in game seconds (0 or more) and the exact log text");
  if (text.ends_with('*')) return ExpectLog{*seconds, std::string(text.substr(0, text.size() - 1)), true};
  return ExpectLog{*seconds, std::string(text)};
}

Parsed ParseDump(ScriptWords& words) {
  if (!words.AtEnd()) return std::string("dump takes nothing after it");
  return DumpState{};
}

Parsed ParseScreenshot(ScriptWords& words) {
  std::string_view path = words.Rest();
  if (path.empty()) return std::string("screenshot needs a file name");
  return Screenshot{std::string(path)};
}

Parsed ParseFeed(ScriptWords& words) {
  std::optional<std::string_view> url = words.Next();
  if (!url || !words.AtEnd()) return std::string("feed needs one address");
  return SetFeedUrl{std::string(*url)};
}

Parsed ParseNetwork(ScriptWords& words) {
  std::optional<std::string_view> answer = words.Next();
  if (!words.AtEnd() || (answer != "real" && !OnOff(answer))) return std::string("network needs 'on', 'off' or 'real'");
  if (answer == "real") return ForceNetwork{};
  return ForceNetwork{OnOff(answer)};
}

Parsed ParseSignIn(ScriptWords& words) {
  std::optional<std::string_view> answer = words.Next();
  if (!words.AtEnd() || (answer != "fails" && answer != "works")) return std::string("signin needs 'fails' or 'works'");
  return SetSignInFails{answer == "fails"};
}

Parsed ParseBot(ScriptWords& words) {
  std::optional<std::string_view> answer = words.Next();
  if (!words.AtEnd() || !OnOff(answer)) return std::string("bot needs 'on' or 'off'");
  return BotPlays{*OnOff(answer)};
}

const std::map<std::string_view, std::function<Parsed(ScriptWords&)>>& CommandTable() {
  static const std::map<std::string_view, std::function<Parsed(ScriptWords&)>> table = {
      {"wait", ParseWait},     {"tap", ParseTap},       {"press", ParsePress},
      {"pref", ParsePref},     {"ad", ParseAd},         {"expect", ParseExpect},
      {"dump", ParseDump},     {"screenshot", ParseScreenshot}, {"feed", ParseFeed},
      {"network", ParseNetwork}, {"signin", ParseSignIn}, {"bot", ParseBot},
  };
  return table;
}

Parsed ParseLine(std::string_view line) {
  ScriptWords words(line);
  std::string_view name = *words.Next();
  auto command = CommandTable().find(name);
  if (command == CommandTable().end()) return "unknown command " + Quoted(name);
  return command->second(words);
}

bool IsAdCommand(const Action& action) {
  return std::holds_alternative<SetAdAvailable>(action) || std::holds_alternative<SetAdShows>(action) ||
         std::holds_alternative<AnswerAd>(action);
}

}  // namespace

std::variant<std::vector<Command>, Failure> ScriptParser::Parse(std::string_view text) {
  std::vector<Command> commands;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = ScriptWords::Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    Parsed parsed = ParseLine(line);
    if (auto* problem = std::get_if<std::string>(&parsed)) return Failure{lineNumber, std::move(*problem)};
    commands.push_back({lineNumber, std::move(std::get<Action>(parsed))});
  }
  return commands;
}

bool ScriptParser::UsesAds(const std::vector<Command>& commands) {
  for (const Command& command : commands)
    if (IsAdCommand(command.action)) return true;
  return false;
}

}  // namespace script

/*
 * Turns script text into typed commands. Parse cuts the text into lines, ParseLine looks the first
 * word up in a table, and the function found there reads the remaining words and returns either an
 * Action or a message. Each of these functions draws on the line's ScriptWords cursor, so the
 * order of its Next, Rest and AtEnd calls is the command's grammar. The first message ends the
 * whole parse and is returned with its line number.
 */
#include "app/script_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "app/script_state_dump.h"
#include "app/script_words.h"
#include "platform/objects/number_chars.h"

namespace script {
namespace {

// A parsed action, or what is wrong with the line.
using Parsed = std::variant<Action, std::string>;

// Accepts a missing word, so callers can pass words.Next() straight in and check only the result.
template <class Number>
std::optional<Number> ParseNumber(std::optional<std::string_view> word) {
  if (!word || word->empty()) return std::nullopt;
  Number value{};
  const char* end = word->data() + word->size();
  auto [stop, error] = platform::FromChars(word->data(), end, value);
  // The number must use up the whole word: "12x" stops at the x and is refused.
  if (error != std::errc() || stop != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    // A NaN would slip through the callers' range checks, because nan <= 0 is false, and an
    // infinite wait would never end.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// Declared ahead because ParseWait hands over to it.
Parsed ParseWaitUntil(ScriptWords& words);

Parsed ParseWait(ScriptWords& words) {
  constexpr const char* kUsage = "wait needs a number and a unit: seconds, real-seconds or frames, or 'until ...'";
  std::optional<std::string_view> amount = words.Next();
  // Must come before the unit is read: what follows "until" has its own grammar, and a word taken
  // here would be lost to it.
  if (amount == "until") return ParseWaitUntil(words);
  std::optional<std::string_view> unit = words.Next();
  if (!amount || !unit || !words.AtEnd()) return std::string(kUsage);
  if (*unit == "frames" || *unit == "frame") {
    // Frames are parsed as int, so "wait 1.5 frames" is refused, while "wait 1.5 seconds" below is
    // fine.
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
  // With "floor" the first number is still to be read; without it the word just read is that
  // number. "tap floor 2 3" gives 2 and 3, and so does "tap 2 3".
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
  // The name is a single word; a second word makes the line an error and not a longer name.
  if (!name || !words.AtEnd()) return std::string("press needs one button name");
  return PressButton{std::string(*name)};
}

// The caller has already limited the type to int, float or string, so what remains after the first
// two branches is float.
Parsed ParsePrefValue(std::string key, std::string_view type, ScriptWords& words) {
  // A string takes the rest of the line with its blanks and may be empty, so this branch comes
  // before the check for exactly one value.
  if (type == "string") return WritePref{std::move(key), std::string(words.Rest())};
  std::optional<std::string_view> text = words.Next();
  if (!text || !words.AtEnd()) return "pref set " + key + " " + std::string(type) + " needs one value";
  if (type == "int") {
    // The type parsed here decides which alternative the value holds, and the runner picks the
    // setter by that alternative.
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
  // Read before the verb is judged; a missing key stays empty and each branch below checks for it.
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

// Empty for any other word or none, so callers can tell "off" from a mistake.
std::optional<bool> OnOff(std::optional<std::string_view> word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

Parsed ParseAdShows(ScriptWords& words) {
  std::optional<std::string_view> how = words.Next();
  // "play" with words after it falls through to the next check and gets the usage text.
  if (how == "play" && words.AtEnd()) return SetAdShows{};
  if (how != "fail") return std::string("ad shows needs 'play' or 'fail CODE TEXT'");
  // The code has to be taken before Rest, which then yields the whole description, blanks
  // included.
  auto code = ParseNumber<int>(words.Next());
  std::string_view description = words.Rest();
  if (!code || description.empty()) return std::string("ad shows fail needs an error code and a text");
  return SetAdShows{platform::AdError{*code, std::string(description)}};
}

// "reward" alone, "reward late [SECONDS]" or "reward AMOUNT NAME".
Parsed ParseAdReward(ScriptWords& words) {
  if (words.AtEnd()) return AnswerAd{true};
  std::optional<std::string_view> first = words.Next();
  if (first == "late") {
    // Without a number the command keeps its default delay.
    if (words.AtEnd()) return AnswerAdLate{};
    auto seconds = ParseNumber<double>(words.Next());
    // Zero is allowed here, unlike in wait: the runner then pays the reward in the same command,
    // without running a frame.
    if (!seconds || *seconds < 0 || !words.AtEnd())
      return std::string("ad reward late takes at most one number: the real seconds from the close to the reward");
    return AnswerAdLate{*seconds};
  }
  // "late" is ruled out by now, so the first word has to be the amount: "reward 5 Gold Coins"
  // gives 5 and the name "Gold Coins".
  auto amount = ParseNumber<int>(first);
  std::string_view name = words.Rest();
  if (!amount || name.empty()) return std::string("ad reward needs nothing, 'late [SECONDS]' or an amount and a name");
  return SetAdReward{platform::AdPlacement{*amount, std::string(name)}};
}

Parsed ParseAd(ScriptWords& words) {
  std::optional<std::string_view> verb = words.Next();
  if (verb == "available") {
    std::optional<bool> available = OnOff(words.Next());
    if (!available || !words.AtEnd()) return std::string("ad available needs 'on' or 'off'");
    return SetAdAvailable{*available};
  }
  if (verb == "shows") return ParseAdShows(words);
  if (verb == "reward") return ParseAdReward(words);
  // The bare word only; "close" with more after it ends at the usage text below.
  if (verb == "close" && words.AtEnd()) return AnswerAd{false};
  if (verb == "click") {
    std::string_view name = words.Rest();
    if (name.empty()) return std::string("ad click needs the placement's name");
    return ClickAd{std::string(name)};
  }
  return std::string(
      "ad needs 'available on|off', 'shows play', 'shows fail CODE TEXT', 'reward', 'reward late [SECONDS]', "
      "'reward AMOUNT NAME', 'close' or 'click NAME'");
}

Parsed ParseExpect(ScriptWords& words) {
  auto seconds = ParseNumber<double>(words.Next());
  std::string_view text = words.Rest();
  if (!seconds || *seconds < 0 || text.empty())
    return std::string("expect needs a deadline in game seconds (0 or more) and the exact log text");
  // A trailing star asks for a prefix match and is cut off: "expect 5 Level loaded*" looks for
  // lines starting with "Level loaded". A star alone leaves an empty prefix, which the next
  // unclaimed line of any text satisfies.
  if (text.ends_with('*')) return ExpectLog{*seconds, std::string(text.substr(0, text.size() - 1)), true};
  return ExpectLog{*seconds, std::string(text)};
}

Parsed ParseDump(ScriptWords& words) {
  DumpState dump;
  const auto& known = ScriptStateDump::FieldNames();
  // Field names are checked while parsing, so a misspelt one stops the script before it runs. No
  // names at all is accepted and gives an empty list.
  while (std::optional<std::string_view> field = words.Next()) {
    if (std::find(known.begin(), known.end(), *field) == known.end())
      return "dump has no field " + Quoted(*field) + " (docs/scripting.md lists them)";
    dump.fields.emplace_back(*field);
  }
  return dump;
}

Parsed ParseScreenshot(ScriptWords& words) {
  std::string_view path = words.Rest();
  if (path.empty()) return std::string("screenshot needs a file name");
  return Screenshot{std::string(path)};
}

// "type Sunny Pill 3" types the rest of the line; "type enter" presses Return, "type backspace 3"
// Backspace three times.
Parsed ParseType(ScriptWords& words) {
  const std::string_view text = words.Rest();
  if (text.empty()) return std::string("type needs a text, enter or backspace N");
  // The whole text is compared, so "type enter now" types those two words and does not press
  // Return.
  if (text == "enter") return TypeText{"", 0, true};
  // The blank is part of the test: "type backspace" without a count types the word itself.
  if (text.starts_with("backspace ")) {
    int count = 0;
    // 10 is the length of "backspace " with its blank. A second blank would stay in front of the
    // digits and make from_chars refuse the count.
    const std::string_view number = text.substr(10);
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    if (error != std::errc() || end != number.data() + number.size() || count < 1)
      return std::string("type backspace needs a count of 1 or more");
    return TypeText{"", count, false};
  }
  return TypeText{std::string(text), 0, false};
}

Parsed ParseFeed(ScriptWords& words) {
  std::optional<std::string_view> url = words.Next();
  if (!url || !words.AtEnd()) return std::string("feed needs one address");
  return SetFeedUrl{std::string(*url)};
}

Parsed ParseNetwork(ScriptWords& words) {
  using platform::NetworkReachability;
  // An empty value is a valid entry, meaning that no answer is forced. That is why the code below
  // tests the iterator and not the value.
  static const std::map<std::string_view, std::optional<NetworkReachability>> answers = {
      {"on", NetworkReachability::ReachableViaLocalAreaNetwork},
      {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
      {"off", NetworkReachability::NotReachable},
      {"real", std::nullopt},
  };
  std::optional<std::string_view> answer = words.Next();
  auto found = answer ? answers.find(*answer) : answers.end();
  if (!words.AtEnd() || found == answers.end()) return std::string("network needs 'on', 'carrier', 'off' or 'real'");
  return ForceNetwork{found->second};
}

Parsed ParseCloud(ScriptWords& words) {
  std::optional<std::string_view> verb = words.Next();
  std::optional<std::string_view> status = words.Next();
  // No second word was found, so nothing can follow and AtEnd need not be asked.
  if (verb == "works" && !status) return SetCloudAnswer{platform::DependencyStatus::Available};
  if (verb == "fails" && status == "without-status" && words.AtEnd()) return SetCloudAnswer{std::nullopt};
  const int last = static_cast<int>(platform::DependencyStatus::UnavailableOther);
  // Tries the statuses by number and compares their names, which relies on the values running
  // without a gap from 1 to UnavailableOther. A status added after that one is out of a script's
  // reach until the bound moves. The conditions on the words sit in the loop header, so a line
  // that does not fit skips the loop and reaches the usage text.
  for (int value = 1; verb == "fails" && status && words.AtEnd() && value <= last; ++value) {
    const auto candidate = static_cast<platform::DependencyStatus>(value);
    if (platform::DependencyStatusName(candidate) == *status) return SetCloudAnswer{candidate};
  }
  return std::string(
      "cloud needs 'works', 'fails without-status' or 'fails' and a status: UnavailableDisabled, UnavailableInvalid, "
      "UnavailableMissing, UnavailablePermission, UnavailableUpdateRequired, UnavailableUpdating or UnavailableOther");
}

Parsed ParseFocus(ScriptWords& words) {
  std::optional<std::string_view> answer = words.Next();
  if (!words.AtEnd() || (answer != "lost" && answer != "gained")) return std::string("focus needs 'lost' or 'gained'");
  // The check above leaves only the two words, so one comparison settles which it was.
  return ChangeFocus{answer == "gained"};
}

Parsed ParsePeer(ScriptWords& words) {
  std::optional<std::string_view> answer = words.Next();
  if (!words.AtEnd() || (answer != "connect" && answer != "disconnect"))
    return std::string("peer needs 'connect' or 'disconnect'");
  return PeerNotice{answer == "connect"};
}

Parsed ParseWeb(ScriptWords& words) {
  std::optional<std::string_view> verb = words.Next();
  std::optional<std::string_view> prefix = words.Next();
  // Tested before a status is read, since hold and release take nothing after the prefix.
  if ((verb == "hold" || verb == "release") && prefix && words.AtEnd())
    return HoldWeb{std::string(*prefix), verb == "hold"};
  auto status = ParseNumber<long>(words.Next());
  std::string_view file = words.Rest();
  // The last member stays empty: the parser stores the file's name but does not open it.
  if (verb == "answer" && prefix && status && *status >= 100 && *status <= 599 && !file.empty())
    return AnswerWeb{std::string(*prefix), *status, std::string(file), {}};
  return std::string("web needs 'hold PREFIX', 'release PREFIX' or 'answer PREFIX STATUS FILE' (a status from 100 to 599)");
}

// The numbers of a text like 2020-02-07 (separator '-') or 16:58:09 (':'), exactly three, each of
// the given width.
std::optional<std::array<int, 3>> ThreeNumbers(std::optional<std::string_view> text, char separator,
                                              std::array<std::size_t, 3> widths) {
  std::array<int, 3> numbers{};
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  for (std::size_t i = 0; i < 3; ++i) {
    // The separator is wanted between numbers only. "2020-02-07" with widths 4, 2 and 2 yields
    // 2020, drops the dash, yields 02, drops the dash and yields 07.
    if (i > 0) {
      if (rest.empty() || rest.front() != separator) return std::nullopt;
      rest.remove_prefix(1);
    }
    const std::string_view digits = rest.substr(0, widths[i]);
    // Both tests are needed: the size catches a text that ends early, and the digit test catches
    // "2020-2-07", whose second slice is "2-". It also keeps out signs.
    if (digits.size() != widths[i] || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    // Cannot be empty: the slice is all digits, and the widths used here, at most four, fit an
    // int.
    numbers[i] = *ParseNumber<int>(digits);
    rest.remove_prefix(widths[i]);
  }
  // Catches anything left after the third number, as in "16:58:091".
  if (!rest.empty()) return std::nullopt;
  return numbers;
}

// The moment of that local date and time, unless the calendar has no such one: 31 February and
// the hour skipped by a clock change come back from mktime as other fields.
std::optional<std::time_t> LocalMoment(const std::array<int, 3>& date, const std::array<int, 3>& time) {
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so 2020-02-07 is stored as 120, 1 and 7.
  fields.tm_year = date[0] - 1900;
  fields.tm_mon = date[1] - 1;
  fields.tm_mday = date[2];
  fields.tm_hour = time[0];
  fields.tm_min = time[1];
  fields.tm_sec = time[2];
  // A negative value makes mktime work out for itself whether summer time applies on that date.
  fields.tm_isdst = -1;
  // The copy has to be taken first, because mktime rewrites the fields in place: 31 February 2021
  // comes back as 3 March, and the comparison below then differs.
  const std::tm asked = fields;
  const std::time_t moment = std::mktime(&fields);
  if (moment == static_cast<std::time_t>(-1)) return std::nullopt;
  if (fields.tm_year != asked.tm_year || fields.tm_mon != asked.tm_mon || fields.tm_mday != asked.tm_mday ||
      fields.tm_hour != asked.tm_hour || fields.tm_min != asked.tm_min || fields.tm_sec != asked.tm_sec)
    return std::nullopt;
  return moment;
}

Parsed ParseClock(ScriptWords& words) {
  std::optional<std::string_view> verb = words.Next();
  // Date and time are read before the verb is judged; a misfit in any of them gives the same usage
  // text.
  auto date = ThreeNumbers(words.Next(), '-', {4, 2, 2});
  auto time = ThreeNumbers(words.Next(), ':', {2, 2, 2});
  if (verb != "set" || !date || !time || !words.AtEnd())
    return std::string("clock needs 'set YYYY-MM-DD HH:MM:SS' (local time)");
  // By now the text has the right shape but may still name a moment that does not exist, hence a
  // message of its own.
  auto moment = LocalMoment(*date, *time);
  if (!moment) return std::string("clock set: there is no such local date and time");
  return SetClock{*moment};
}

Parsed ParseWaitUntil(ScriptWords& words) {
  constexpr double kDefaultSeconds = 10;
  constexpr const char* kUsage = "wait until needs 'panel NAME [SECONDS]' or 'gone NAME [SECONDS]'";
  std::optional<std::string_view> what = words.Next();
  if (what != "panel" && what != "gone") return std::string(kUsage);
  // Panel names hold blanks ("Revive Offer"): a last word that reads as a number is the deadline.
  std::string_view name = words.Rest();
  double seconds = kDefaultSeconds;
  // "panel Revive Offer 5" splits at the last blank into the name "Revive Offer" and 5 seconds. A
  // name that itself ends in a number needs its deadline written out: "panel Level 2" waits 2
  // seconds for "Level", while "panel Level 2 10" waits 10 seconds for "Level 2".
  const std::size_t lastBlank = name.find_last_of(" \t");
  if (lastBlank != std::string_view::npos) {
    if (auto deadline = ParseNumber<double>(name.substr(lastBlank + 1))) {
      if (*deadline <= 0) return "wait until needs seconds above 0, not " + Quoted(name.substr(lastBlank + 1));
      seconds = *deadline;
      name = ScriptWords::Trim(name.substr(0, lastBlank));
    }
  }
  // "wait until panel 5" has no blank to split at, so the 5 is left as the name; it is taken for a
  // deadline whose name is missing.
  if (name.empty() || ParseNumber<double>(name)) return std::string(kUsage);
  return WaitForPanel{std::string(name), what == "panel", seconds};
}

Parsed ParseSignIn(ScriptWords& words) {
  std::optional<std::string_view> answer = words.Next();
  if (!words.AtEnd() || (answer != "fails" && answer != "works")) return std::string("signin needs 'fails' or 'works'");
  return SetSignInFails{answer == "fails"};
}

Parsed ParseKey(ScriptWords& words) {
  constexpr const char* kUsage =
      "key needs 'press', 'down' or 'up' and a key: Left, Right, Up, Down, A, D, Tab, Shift+Tab, Space, Enter or Escape";
  std::optional<std::string_view> stroke = words.Next();
  std::optional<std::string_view> name = words.Next();
  if (!stroke || !name || !words.AtEnd()) return std::string(kUsage);
  KeyboardKey command;
  if (*stroke == "press") command.stroke = KeyboardKey::Stroke::Press;
  else if (*stroke == "down") command.stroke = KeyboardKey::Stroke::Down;
  else if (*stroke == "up") command.stroke = KeyboardKey::Stroke::Up;
  else return std::string(kUsage);
  command.shift = name->starts_with("Shift+");
  // Drops the six characters of "Shift+", so "Shift+Tab" is looked up as "Tab".
  if (command.shift) name = name->substr(6);
  auto key = platform::KeyControls::Named(*name);
  // Shift is accepted with Tab only; "Shift+A" is refused even though A alone is a known key.
  if (!key || (command.shift && *key != platform::Key::Tab)) return std::string(kUsage);
  command.key = *key;
  return command;
}

Parsed ParseGamepad(ScriptWords& words) {
  constexpr const char* kUsage =
      "gamepad needs 'connect', 'disconnect', 'press' and a button (A, B, Start, Up, Down, Left, Right) or 'stick' and x and y";
  std::optional<std::string_view> what = words.Next();
  // Extra words after connect or disconnect fail this test and end at the usage text.
  if ((what == "connect" || what == "disconnect") && words.AtEnd()) return PlugGamepad{what == "connect"};
  if (what == "press") {
    auto button = platform::VirtualGamepad::Named(words.Next().value_or(""));
    if (!button || !words.AtEnd()) return std::string(kUsage);
    return PressGamepadButton{*button};
  }
  if (what == "stick") {
    // Two statements, so that x is sure to be read before y.
    auto x = ParseNumber<float>(words.Next());
    auto y = ParseNumber<float>(words.Next());
    if (!x || !y || !words.AtEnd()) return std::string(kUsage);
    // The ends count as valid. NaN cannot get here, since ParseNumber refuses it.
    if (std::abs(*x) > 1 || std::abs(*y) > 1) return std::string("gamepad stick needs x and y from -1 to 1");
    return MoveGamepadStick{{*x, *y}};
  }
  return std::string(kUsage);
}

Parsed ParseBot(ScriptWords& words) {
  std::optional<std::string_view> answer = words.Next();
  if (!words.AtEnd() || !OnOff(answer)) return std::string("bot needs 'on' or 'off'");
  // The dereference relies on the check above, which returned for every word but "on" and "off".
  return BotPlays{*OnOff(answer)};
}

// Built once, on first use; the keys view string literals, which live as long as the program. A
// new command needs an entry here, and a new action type also needs a Do overload in the runner,
// or its std::visit does not compile.
const std::map<std::string_view, std::function<Parsed(ScriptWords&)>>& CommandTable() {
  static const std::map<std::string_view, std::function<Parsed(ScriptWords&)>> table = {
      {"wait", ParseWait},     {"tap", ParseTap},       {"press", ParsePress},
      {"pref", ParsePref},     {"ad", ParseAd},         {"expect", ParseExpect},
      {"dump", ParseDump},     {"screenshot", ParseScreenshot}, {"feed", ParseFeed}, {"type", ParseType},
      {"network", ParseNetwork}, {"signin", ParseSignIn}, {"bot", ParseBot},
      {"cloud", ParseCloud},   {"focus", ParseFocus},   {"peer", ParsePeer},
      {"web", ParseWeb},       {"clock", ParseClock},   {"key", ParseKey},
      {"gamepad", ParseGamepad},
  };
  return table;
}

Parsed ParseLine(std::string_view line) {
  ScriptWords words(line);
  // Dereferenced unchecked: Parse passes on only trimmed lines that are not empty, so there is a
  // first word.
  std::string_view name = *words.Next();
  auto command = CommandTable().find(name);
  if (command == CommandTable().end()) return "unknown command " + Quoted(name);
  return command->second(words);
}

// A new action that drives the ad network must be added here too. Otherwise UsesAds misses a
// script that uses only that one, and the compiler does not notice.
bool IsAdCommand(const Action& action) {
  return std::holds_alternative<SetAdAvailable>(action) || std::holds_alternative<SetAdShows>(action) ||
         std::holds_alternative<AnswerAd>(action) || std::holds_alternative<AnswerAdLate>(action) ||
         std::holds_alternative<SetAdReward>(action) || std::holds_alternative<ClickAd>(action);
}

}  // namespace

// The text need outlive only this call: the actions copy the words they keep into strings of their
// own.
std::variant<std::vector<Command>, Failure> ScriptParser::Parse(std::string_view text) {
  std::vector<Command> commands;
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank lines and comments are skipped, so the number matches the one an editor
    // shows.
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = ScriptWords::Trim(text.substr(0, end));
    // A last line without a newline needs its own case, because npos + 1 wraps to 0 and the loop
    // would never end.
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

/*
 * Pins down the play-script language by feeding strings straight to ScriptParser::Parse, so no
 * script file is read. Parse answers with a variant: either the commands in script order, each
 * with its line and a typed action, or one Failure with the line and message of the first bad
 * line. Accepted input goes through ParseGood, which turns a refusal into a test failure, while
 * refused input is parsed directly so that the Failure can be examined. The two tables hold one
 * script per row, so a change in the grammar usually means a new row rather than a new test.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

#include "app/script_parser.h"

namespace {

using script::Command;
using script::Failure;
using script::ScriptParser;
using Act = const script::Action&;
using Reach = platform::NetworkReachability;

// Reports a refusal with ADD_FAILURE and hands back an empty list, because gtest's fatal ASSERT
// macros only work in functions returning void. The calling test therefore keeps running, and must
// check the size before it touches an element.
std::vector<Command> ParseGood(const std::string& text) {
  auto parsed = ScriptParser::Parse(text);
  // The pointer refers into parsed, so it is only good while that variant lives; a null pointer
  // means the script was accepted.
  if (auto* failure = std::get_if<Failure>(&parsed)) {
    ADD_FAILURE() << text << " -> line " << failure->line << ": " << failure->message;
    return {};
  }
  return std::get<std::vector<Command>>(parsed);
}

// Each row is a complete one-line script with its own check, since the action is a variant and
// each kind of command carries different fields. Rows for values that differ only in a flag, such
// as "bot on" and "bot off", come in pairs so that a parser which ignored the word would fail one
// of them.
TEST(ScriptParserTest, GoodLinesGiveTheirCommandsWithTheirValues) {
  // Blanks matter differently by command: "\t  press   Spaced\t\r" gives just "Spaced", while the
  // string preference keeps the two blanks inside "07/02/2020  16:58:09" and loses those at its
  // end.
  struct Case {
    const char* line;
    std::function<void(Act)> check;
  } cases[] = {
      {"wait 2.5 seconds", [](Act a) { EXPECT_DOUBLE_EQ(std::get<script::WaitGameSeconds>(a).seconds, 2.5); }},
      {"wait 1 second", [](Act a) { EXPECT_DOUBLE_EQ(std::get<script::WaitGameSeconds>(a).seconds, 1); }},
      {"wait 0.25 real-seconds", [](Act a) { EXPECT_DOUBLE_EQ(std::get<script::WaitRealSeconds>(a).seconds, 0.25); }},
      {"wait 30 frames", [](Act a) { EXPECT_EQ(std::get<script::WaitFrames>(a).frames, 30); }},
      {"wait 1 frame", [](Act a) { EXPECT_EQ(std::get<script::WaitFrames>(a).frames, 1); }},
      {"tap 270 480.5",
       [](Act a) {
         // Without the word "floor" the two numbers are a screen point, held as x and y; fractions
         // are allowed, so 480.5 must not be cut to 480.
         const auto& tap = std::get<script::TapScreen>(a);
         EXPECT_FLOAT_EQ(tap.point.x, 270);
         EXPECT_FLOAT_EQ(tap.point.y, 480.5f);
       }},
      {"tap floor -1.5 2",
       [](Act a) {
         // The second number goes to z, not y: a floor tap names a place on the ground plane, and
         // negative coordinates are valid there.
         const auto& tap = std::get<script::TapFloor>(a);
         EXPECT_FLOAT_EQ(tap.x, -1.5f);
         EXPECT_FLOAT_EQ(tap.z, 2);
       }},
      {"press PlayButton", [](Act a) { EXPECT_EQ(std::get<script::PressButton>(a).name, "PlayButton"); }},
      {"pref get HighScore", [](Act a) { EXPECT_EQ(std::get<script::ReadPref>(a).key, "HighScore"); }},
      {"pref set Level int -3",
       [](Act a) {
         // The type word in the script picks which alternative the value holds. Reading it as
         // int32_t checks that choice as well as the number, because std::get throws if the value
         // was stored as a float or a string.
         const auto& pref = std::get<script::WritePref>(a);
         EXPECT_EQ(pref.key, "Level");
         EXPECT_EQ(std::get<int32_t>(pref.value), -3);
       }},
      {"pref set Volume float 0.5", [](Act a) { EXPECT_FLOAT_EQ(std::get<float>(std::get<script::WritePref>(a).value), 0.5f); }},
      {"pref set DateTime string 07/02/2020  16:58:09  ",
       [](Act a) { EXPECT_EQ(std::get<std::string>(std::get<script::WritePref>(a).value), "07/02/2020  16:58:09"); }},
      {"ad available on", [](Act a) { EXPECT_TRUE(std::get<script::SetAdAvailable>(a).available); }},
      {"ad available off", [](Act a) { EXPECT_FALSE(std::get<script::SetAdAvailable>(a).available); }},
      {"ad shows play", [](Act a) { EXPECT_FALSE(std::get<script::SetAdShows>(a).failure.has_value()); }},
      {"ad shows fail 509 No ads to show",
       [](Act a) {
         const auto& shows = std::get<script::SetAdShows>(a);
         // The failure is optional and is dereferenced below, so this has to be fatal. Inside a
         // lambda ASSERT leaves only the lambda; the loop over the rows goes on.
         ASSERT_TRUE(shows.failure.has_value());
         EXPECT_EQ(shows.failure->code, 509);
         EXPECT_EQ(shows.failure->description, "No ads to show");
       }},
      {"ad reward", [](Act a) { EXPECT_TRUE(std::get<script::AnswerAd>(a).rewarded); }},
      {"ad close", [](Act a) { EXPECT_FALSE(std::get<script::AnswerAd>(a).rewarded); }},
      {"expect 3 vela-script: I got RewardedVideoAdOpenedEvent # not a comment",
       [](Act a) {
         // Only the first word is the deadline; the rest is the awaited text word for word. A '#'
         // in the middle of a line stays part of that text, as comments are recognised only where
         // a line starts with one, after any indent. A deadline of 0 is accepted by the rows
         // below, unlike a wait of 0 seconds.
         const auto& expect = std::get<script::ExpectLog>(a);
         EXPECT_DOUBLE_EQ(expect.seconds, 3);
         EXPECT_EQ(expect.text, "vela-script: I got RewardedVideoAdOpenedEvent # not a comment");
       }},
      {"expect 0 59", [](Act a) { EXPECT_EQ(std::get<script::ExpectLog>(a).text, "59"); }},
      {"expect 0 59", [](Act a) { EXPECT_FALSE(std::get<script::ExpectLog>(a).prefix); }},
      {"expect 90 bot: level 1 passed in*",
       [](Act a) {
         // A closing '*' is taken off the text and sets prefix instead, so "passed in*" becomes
         // "passed in" with prefix true. The plain "59" row above shows that prefix stays false
         // without it.
         const auto& expect = std::get<script::ExpectLog>(a);
         EXPECT_EQ(expect.text, "bot: level 1 passed in");
         EXPECT_TRUE(expect.prefix);
       }},
      {"bot on", [](Act a) { EXPECT_TRUE(std::get<script::BotPlays>(a).on); }},
      {"bot off", [](Act a) { EXPECT_FALSE(std::get<script::BotPlays>(a).on); }},
      {"dump", [](Act a) { EXPECT_TRUE(std::holds_alternative<script::DumpState>(a)); }},
      {"screenshot shots/menu one.png", [](Act a) { EXPECT_EQ(std::get<script::Screenshot>(a).path, "shots/menu one.png"); }},
      {"feed http://127.0.0.1:8080/feed?output=tsv",
       [](Act a) { EXPECT_EQ(std::get<script::SetFeedUrl>(a).url, "http://127.0.0.1:8080/feed?output=tsv"); }},
      {"network on", [](Act a) { EXPECT_EQ(std::get<script::ForceNetwork>(a).answer, Reach::ReachableViaLocalAreaNetwork); }},
      {"network carrier",
       [](Act a) { EXPECT_EQ(std::get<script::ForceNetwork>(a).answer, Reach::ReachableViaCarrierDataNetwork); }},
      {"network off", [](Act a) { EXPECT_EQ(std::get<script::ForceNetwork>(a).answer, Reach::NotReachable); }},
      {"network real", [](Act a) { EXPECT_FALSE(std::get<script::ForceNetwork>(a).answer.has_value()); }},
      {"ad reward late", [](Act a) { EXPECT_DOUBLE_EQ(std::get<script::AnswerAdLate>(a).seconds, 0); }},
      {"ad reward late 2.5", [](Act a) { EXPECT_DOUBLE_EQ(std::get<script::AnswerAdLate>(a).seconds, 2.5); }},
      {"ad reward 3 Extra Life",
       [](Act a) {
         // "ad reward" has three forms: alone it answers the ad, with "late" it answers later, and
         // with an amount it sets the reward. In the last form everything after the amount is the
         // name, so "Extra Life" keeps its blank.
         const auto& reward = std::get<script::SetAdReward>(a).placement;
         EXPECT_EQ(reward.rewardAmount, 3);
         EXPECT_EQ(reward.rewardName, "Extra Life");
       }},
      {"ad click Revive", [](Act a) { EXPECT_EQ(std::get<script::ClickAd>(a).name, "Revive"); }},
      {"dump texts buttons",
       [](Act a) { EXPECT_EQ(std::get<script::DumpState>(a).fields, (std::vector<std::string>{"texts", "buttons"})); }},
      {"cloud fails UnavailableMissing",
       [](Act a) { EXPECT_EQ(std::get<script::SetCloudAnswer>(a).status, platform::DependencyStatus::UnavailableMissing); }},
      {"cloud fails UnavailableOther",
       [](Act a) { EXPECT_EQ(std::get<script::SetCloudAnswer>(a).status, platform::DependencyStatus::UnavailableOther); }},
      {"cloud fails without-status", [](Act a) { EXPECT_FALSE(std::get<script::SetCloudAnswer>(a).status.has_value()); }},
      {"cloud works",
       [](Act a) { EXPECT_EQ(std::get<script::SetCloudAnswer>(a).status, platform::DependencyStatus::Available); }},
      {"focus lost", [](Act a) { EXPECT_FALSE(std::get<script::ChangeFocus>(a).focused); }},
      {"focus gained", [](Act a) { EXPECT_TRUE(std::get<script::ChangeFocus>(a).focused); }},
      {"peer connect", [](Act a) { EXPECT_TRUE(std::get<script::PeerNotice>(a).connected); }},
      {"peer disconnect", [](Act a) { EXPECT_FALSE(std::get<script::PeerNotice>(a).connected); }},
      {"web hold http://127.0.0.1:9/feed",
       [](Act a) {
         // Holding and releasing share one action type, told apart by the hold flag; the "web
         // release" row below checks the other value.
         const auto& web = std::get<script::HoldWeb>(a);
         EXPECT_EQ(web.prefix, "http://127.0.0.1:9/feed");
         EXPECT_TRUE(web.hold);
       }},
      {"web release http://x/", [](Act a) { EXPECT_FALSE(std::get<script::HoldWeb>(a).hold); }},
      {"web answer http://x/feed 404 answers/feed one.tsv",
       [](Act a) {
         // The address and the status are one word each, and what remains is the file name, which
         // may therefore contain blanks. A status of 404 is a valid answer to script, while the
         // table of bad lines has 99 refused.
         const auto& web = std::get<script::AnswerWeb>(a);
         EXPECT_EQ(web.prefix, "http://x/feed");
         EXPECT_EQ(web.status, 404);
         EXPECT_EQ(web.file, "answers/feed one.tsv");
       }},
      {"clock set 2020-02-07 16:58:09",
       [](Act a) {
         // The script gives local time, so the moment is turned back into local fields instead of
         // being compared with a fixed number of seconds, which would hold in one time zone only.
         const std::time_t moment = std::get<script::SetClock>(a).moment;
         std::tm local{};
         localtime_r(&moment, &local);
         // std::tm counts years from 1900 and months from 0, so 2020 reads as 120 and February as
         // 1.
         EXPECT_EQ(local.tm_year, 120);
         EXPECT_EQ(local.tm_mon, 1);
         EXPECT_EQ(local.tm_mday, 7);
         EXPECT_EQ(local.tm_hour, 16);
         EXPECT_EQ(local.tm_min, 58);
         EXPECT_EQ(local.tm_sec, 9);
       }},
      {"clock set 2024-02-29 00:00:00", [](Act a) { EXPECT_TRUE(std::holds_alternative<script::SetClock>(a)); }},
      {"wait until panel Revive Offer 12.5",
       [](Act a) {
         // Panel names may hold several words, so a number at the end is taken as the time limit:
         // "Revive Offer 12.5" splits into the name "Revive Offer" and 12.5 seconds. For the same
         // reason "wait until panel 5" is refused among the bad lines, as no name is left.
         const auto& wait = std::get<script::WaitForPanel>(a);
         EXPECT_EQ(wait.name, "Revive Offer");
         EXPECT_TRUE(wait.shown);
         EXPECT_DOUBLE_EQ(wait.seconds, 12.5);
       }},
      {"wait until gone Pause Panel",
       [](Act a) {
         const auto& wait = std::get<script::WaitForPanel>(a);
         EXPECT_EQ(wait.name, "Pause Panel");
         EXPECT_FALSE(wait.shown);
         // No number was given, so this is the default limit of 10 seconds.
         EXPECT_DOUBLE_EQ(wait.seconds, 10);
       }},
      {"signin fails", [](Act a) { EXPECT_TRUE(std::get<script::SetSignInFails>(a).fails); }},
      {"signin works", [](Act a) { EXPECT_FALSE(std::get<script::SetSignInFails>(a).fails); }},
      {"\t  press   Spaced\t\r", [](Act a) { EXPECT_EQ(std::get<script::PressButton>(a).name, "Spaced"); }},
  };
  for (const auto& c : cases) {
    // The checks don't know which row they belong to, so the trace adds the script line to
    // whatever they report.
    SCOPED_TRACE(c.line);
    auto commands = ParseGood(c.line);
    // Fatal because front() on an empty vector is undefined, and ParseGood returns an empty one
    // after a refusal.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands.front().line, 1);
    // A check that asks std::get for the wrong action type throws, which ends the whole test, so
    // the rows after it are not tried.
    c.check(commands.front().action);
  }
}

// Covers missing words, surplus words, wrong case and values out of range. Several rows sit just
// past a limit: 2147483648 is one more than the largest 32-bit signed number, and 29 February is
// refused for 2021, though the good lines accept it for 2024.
TEST(ScriptParserTest, BadLinesNameTheirLineAndWhatIsWrong) {
  struct Case {
    const char* script;
    int line;
    // Only the beginning of the expected message, so the wording after it can change without
    // touching the row.
    const char* message;
  } cases[] = {
      {"jump 3", 1, "unknown command 'jump'"},
      {"Wait 1 seconds", 1, "unknown command 'Wait'"},
      {"wait 1", 1, "wait needs a number and a unit"},
      {"wait 1 minutes", 1, "wait needs a number and a unit"},
      {"wait 0 seconds", 1, "wait needs seconds above 0, not '0'"},
      {"wait -2 real-seconds", 1, "wait needs seconds above 0, not '-2'"},
      {"wait nan seconds", 1, "wait needs seconds above 0, not 'nan'"},
      {"wait 2.5 frames", 1, "wait needs a whole number of frames above 0, not '2.5'"},
      {"wait 1 seconds more", 1, "wait needs a number and a unit"},
      {"tap 10", 1, "tap needs two numbers"},
      {"tap 10 2x", 1, "tap needs two numbers"},
      {"tap floor 1", 1, "tap floor needs two numbers"},
      {"tap 1 2 3", 1, "tap needs two numbers"},
      {"press", 1, "press needs one button name"},
      {"press Play Button", 1, "press needs one button name"},
      {"pref get", 1, "pref get needs one key"},
      {"pref del Level", 1, "pref needs 'get KEY' or 'set KEY int|float|string VALUE'"},
      {"pref set Level", 1, "pref set needs a key, a type"},
      {"pref set Level double 2", 1, "pref set needs a key, a type"},
      {"pref set Level int 2.5", 1, "not a 32-bit whole number: '2.5'"},
      {"pref set Level int 2147483648", 1, "not a 32-bit whole number: '2147483648'"},
      {"pref set Level int", 1, "pref set Level int needs one value"},
      {"pref set Volume float loud", 1, "not a number: 'loud'"},
      {"pref set Volume float inf", 1, "not a number: 'inf'"},
      {"ad available yes", 1, "ad available needs 'on' or 'off'"},
      {"ad shows fail", 1, "ad shows fail needs an error code and a text"},
      {"ad shows fail 509", 1, "ad shows fail needs an error code and a text"},
      {"ad shows never", 1, "ad shows needs 'play' or 'fail CODE TEXT'"},
      {"ad reward now", 1, "ad reward needs nothing, 'late [SECONDS]' or an amount and a name"},
      {"ad reward 2", 1, "ad reward needs nothing"},
      {"ad reward late soon", 1, "ad reward late takes at most one number"},
      {"ad reward late -1", 1, "ad reward late takes at most one number"},
      {"ad reward late 1 2", 1, "ad reward late takes at most one number"},
      {"ad click", 1, "ad click needs the placement's name"},
      {"ad", 1, "ad needs"},
      {"expect vela-script: hello", 1, "expect needs a deadline in game seconds"},
      {"expect 5", 1, "expect needs a deadline in game seconds"},
      {"expect -1 text", 1, "expect needs a deadline in game seconds"},
      {"dump now", 1, "dump has no field 'now'"},
      {"dump texts Texts", 1, "dump has no field 'Texts'"},
      {"cloud fails", 1, "cloud needs 'works'"},
      {"cloud fails Available", 1, "cloud needs 'works'"},
      {"cloud fails UnavailableMissing now", 1, "cloud needs 'works'"},
      {"cloud works now", 1, "cloud needs 'works'"},
      {"focus away", 1, "focus needs 'lost' or 'gained'"},
      {"peer", 1, "peer needs 'connect' or 'disconnect'"},
      {"web hold", 1, "web needs 'hold PREFIX'"},
      {"web release a b", 1, "web needs 'hold PREFIX'"},
      {"web answer http://x/ 200", 1, "web needs 'hold PREFIX'"},
      {"web answer http://x/ 99 body.txt", 1, "web needs 'hold PREFIX'"},
      {"web answer http://x/ ok body.txt", 1, "web needs 'hold PREFIX'"},
      {"clock set 2020-02-07", 1, "clock needs 'set YYYY-MM-DD HH:MM:SS'"},
      {"clock set 2020-2-07 16:58:09", 1, "clock needs 'set YYYY-MM-DD HH:MM:SS'"},
      {"clock set 2020-02-07 16:58", 1, "clock needs 'set YYYY-MM-DD HH:MM:SS'"},
      {"clock 2020-02-07 16:58:09", 1, "clock needs 'set YYYY-MM-DD HH:MM:SS'"},
      {"clock set 2021-02-29 10:00:00", 1, "clock set: there is no such local date and time"},
      {"clock set 2020-13-01 10:00:00", 1, "clock set: there is no such local date and time"},
      {"clock set 2020-01-01 24:00:00", 1, "clock set: there is no such local date and time"},
      {"wait until panel", 1, "wait until needs 'panel NAME [SECONDS]'"},
      {"wait until shown Pause Panel", 1, "wait until needs 'panel NAME [SECONDS]'"},
      {"wait until gone Pause Panel 0", 1, "wait until needs seconds above 0, not '0'"},
      {"wait until panel 5", 1, "wait until needs 'panel NAME [SECONDS]'"},
      {"screenshot", 1, "screenshot needs a file name"},
      {"feed", 1, "feed needs one address"},
      {"type", 1, "type needs a text, enter or backspace N"},
      {"type backspace 0", 1, "type backspace needs a count of 1 or more"},
      {"type backspace two", 1, "type backspace needs a count of 1 or more"},
      {"network maybe", 1, "network needs 'on', 'carrier', 'off' or 'real'"},
      {"signin", 1, "signin needs 'fails' or 'works'"},
      {"bot maybe", 1, "bot needs 'on' or 'off'"},
      // Lines count from 1, comments and blank lines included; the first bad line is reported.
      {"# setup\n\nwait 1 frames\n  # indented comment\r\npress\njump", 5, "press needs one button name"},
  };
  for (const auto& c : cases) {
    auto parsed = ScriptParser::Parse(c.script);
    const Failure* failure = std::get_if<Failure>(&parsed);
    // Stops the test when a bad script is accepted, as the lines below read through the pointer.
    ASSERT_NE(failure, nullptr) << c.script;
    EXPECT_EQ(failure->line, c.line) << c.script;
    // With a start position of 0, rfind can match only at index 0, which makes this a starts-with
    // test: it gives 0 on a match and npos otherwise, even if the text occurs further on.
    EXPECT_EQ(failure->message.rfind(c.message, 0), 0u) << c.script << " -> " << failure->message;
  }
}

TEST(ScriptParserTest, KeepsOrderAndLineNumbersAndSkipsCommentsAndBlankLines) {
  auto commands = ParseGood("# a play session\n\nwait 2 frames\n\t# aim\r\ntap floor 1 2\ndump\n\n");
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].line, 3);
  EXPECT_TRUE(std::holds_alternative<script::WaitFrames>(commands[0].action));
  EXPECT_EQ(commands[1].line, 5);
  EXPECT_TRUE(std::holds_alternative<script::TapFloor>(commands[1].action));
  EXPECT_EQ(commands[2].line, 6);
  // A script with nothing to do is valid. An empty list alone would not prove that, since
  // ParseGood also returns one on refusal, but a refusal has then already failed the test.
  EXPECT_TRUE(ParseGood("").empty());
  EXPECT_TRUE(ParseGood("# only a comment").empty());
}

TEST(ScriptParserTest, UsesAdsOnlyWhenACommandTalksToTheAdNetwork) {
  // The button's name and the awaited text "ad" both look related to ads, yet neither is an ad
  // command, so the answer must come from the kind of action and not from the words.
  EXPECT_FALSE(ScriptParser::UsesAds(ParseGood("wait 1 frames\npress WatchVideoButton\nexpect 1 ad")));
  // The ad command comes second, after a dump, so looking at the first command alone would not be
  // enough.
  for (const char* line : {"ad available on", "ad shows play", "ad reward", "ad close", "ad reward late 1",
                           "ad reward 2 Coins", "ad click Revive"})
    EXPECT_TRUE(ScriptParser::UsesAds(ParseGood(std::string("dump\n") + line))) << line;
}

}  // namespace

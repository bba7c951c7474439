// The log sink: one event is one line, whatever outside text it carries.
#include "platform/objects/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using platform::Log;

TEST(LogTest, ControlCharactersAndBrokenUtf8AreEscapedAndPrintableTextKept) {
  struct Case {
    const char* name;
    // A std::string rather than a C string, so that a case can hold a nul byte; that case passes
    // its length of 4 because the literal would otherwise end at the nul.
    std::string text;
    std::string line;
  };
  // Line breaks, returns and tabs get their short escapes and other rejected bytes become \x and
  // two hex digits, one byte at a time. Valid UTF-8 is not enough to be kept: c2 9b encodes a
  // control character and is escaped too. That literal is split in two so the compiler does not
  // read the following 2 as part of the hex escape.
  const std::vector<Case> cases = {
      {"plain", "Checking Internet Connection !", "Checking Internet Connection !"},
      {"line break", "a\nInternet is Connected !", "a\\nInternet is Connected !"},
      {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
      {"terminal clear", "\x1b[2Jgone", "\\x1b[2Jgone"},
      {"nul and delete", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"accents and emoji", "caf\xc3\xa9 \xf0\x9f\x92\x8a", "caf\xc3\xa9 \xf0\x9f\x92\x8a"},
      {"C1 control sequence introducer", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
      {"lone continuation byte", "a\x80z", "a\\x80z"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"encoded surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"cut sequence at the end", "ok\xe2\x82", "ok\\xe2\\x82"},
      {"lead byte beyond Unicode", "\xf8\x88\x80\x80\x80", "\\xf8\\x88\\x80\\x80\\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Log::OneLine(c.text), c.line);
  }
}

TEST(LogTest, ALongLineIsCutAndSaysHowMuchWasLeftOut) {
  const std::string body(Log::kMaxLineBytes + 500, 'x');
  EXPECT_EQ(Log::OneLine(body), std::string(Log::kMaxLineBytes, 'x') + " [500 more bytes left out]");
  // A text of exactly the cap is left whole; the note appears from one byte more.
  EXPECT_EQ(Log::OneLine(std::string(Log::kMaxLineBytes, 'y')), std::string(Log::kMaxLineBytes, 'y'));
  // Each break is written as two bytes, so this text would grow to twice the cap if the cut were
  // measured on the input.
  const std::string breaks(Log::kMaxLineBytes, '\n');  // escapes count towards the cap as written
  const std::string line = Log::OneLine(breaks);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // The 40 bytes leave room for the closing note, which takes 26 with a three-digit count.
  EXPECT_LE(line.size(), Log::kMaxLineBytes + 40);
}

TEST(LogTest, WhatIsEchoedIsOneLinePerEventAtItsLevel) {
  std::FILE* echo = std::tmpfile();
  ASSERT_NE(echo, nullptr);
  Log::SetEcho(echo);
  // The lines kept in memory are shared by all tests in the process, and the count below has to be
  // exact.
  Log::Clear();
  Log::Warning("error:picture\nforged line");
  Log::Info("plain");
  Log::SetEcho(nullptr);
  // Besides going back to the start, a reposition is required by C between writing to a stream and
  // reading from it.
  std::rewind(echo);
  std::string echoed;
  for (int c; (c = std::fgetc(echo)) != EOF;) echoed += static_cast<char>(c);
  std::fclose(echo);
  EXPECT_EQ(echoed, "error:picture\\nforged line\nplain\n");
  const auto lines = Log::Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, platform::LogLevel::Warning);
  EXPECT_EQ(lines[0].text, "error:picture\\nforged line");
  EXPECT_EQ(lines[1].level, platform::LogLevel::Info);
}

// Closes the stream as well, so it can be called once per stream, and the log must have let go of
// it first.
std::string ReadBack(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  std::fclose(stream);
  return text;
}

// A windowed run: the terminal gets warnings and errors only, the log file every line.
TEST(LogTest, AnEchoFromWarningsOnLeavesInfoToTheCopy) {
  std::FILE* echo = std::tmpfile();
  std::FILE* copy = std::tmpfile();
  ASSERT_NE(echo, nullptr);
  ASSERT_NE(copy, nullptr);
  Log::SetEcho(echo, platform::LogLevel::Warning);
  Log::SetCopy(copy);
  Log::Info("Hellloo1111111111111111111");
  Log::Warning("prefs: saving again");
  Log::Error("shader sky does not link");
  Log::SetCopy(nullptr);
  Log::Info("after the copy stopped");
  Log::SetEcho(nullptr);
  EXPECT_EQ(ReadBack(echo), "prefs: saving again\nshader sky does not link\n");
  EXPECT_EQ(ReadBack(copy), "Hellloo1111111111111111111\nprefs: saving again\nshader sky does not link\n");
  EXPECT_TRUE(Log::Contains("after the copy stopped")) << "the memory copy keeps every line whatever is echoed";
}

}  // namespace

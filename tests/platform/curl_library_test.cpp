/*
 * Opens curl as a shared library at run time and checks both results: a one-line problem text, or
 * an object holding the function pointers.
 */
#include "platform/outside/curl_library.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using platform::CurlLibrary;

TEST(CurlLibraryTest, AMissingLibraryIsOneLineSayingWebRequestsAreUnavailable) {
  const auto opened = CurlLibrary::Open("libpillstorm-no-such-curl.so.4");
  ASSERT_TRUE(std::holds_alternative<std::string>(opened));
  const std::string& problem = std::get<std::string>(opened);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(problem.rfind("web requests unavailable: ", 0), 0u) << problem;
  EXPECT_NE(problem.find("libpillstorm-no-such-curl.so.4"), std::string::npos) << problem;
  EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
}

TEST(CurlLibraryTest, ALibraryWithoutCurlsFunctionsIsRefusedTheSameWay) {
  // The C maths library loads but lacks curl's functions, so the failure comes from looking them
  // up.
  const auto opened = CurlLibrary::Open("libm.so.6");
  ASSERT_TRUE(std::holds_alternative<std::string>(opened));
  EXPECT_EQ(std::get<std::string>(opened).rfind("web requests unavailable: ", 0), 0u);
}

TEST(CurlLibraryTest, TheInstalledLibraryOpensWithEveryFunctionFound) {
  const auto& loaded = CurlLibrary::Loaded();
  ASSERT_TRUE(std::holds_alternative<CurlLibrary>(loaded)) << std::get<std::string>(loaded);
  const CurlLibrary& curl = std::get<CurlLibrary>(loaded);
  // Calling through this pointer shows that it reaches curl; the others are only checked for null.
  EXPECT_STREQ(curl.easyStrerror(CURLE_OK), "No error");
  EXPECT_NE(curl.easyInit, nullptr);
  EXPECT_NE(curl.easyCleanup, nullptr);
  EXPECT_NE(curl.easyGetinfo, nullptr);
  EXPECT_NE(curl.easyPerform, nullptr);
  EXPECT_NE(curl.easySetopt, nullptr);
}

}  // namespace

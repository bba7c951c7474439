// Feeds arbitrary bytes to the configuration loader, as the shipped file and as the player's
// file. Whatever the text, every value the game then reads must have its promised form (an app
// key of 8 lowercase hexadecimal digits or none, a page id of digits); a crash, an exception or
// a sanitizer report is a fault.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/outside/ads.h"
#include "platform/objects/log.h"
#include "services/config_values.h"

namespace {

void Require(bool promise) {
  if (!promise) std::abort();
}

std::filesystem::path Scratch(const char* name) {
  return std::filesystem::temp_directory_path() / ("pillstorm_config_fuzz_" + std::to_string(::getpid()) + name);
}

void CheckValues() {
  const std::string key = ConfigValues::AdAppKey();
  Require(key.empty() || platform::Ads::IsValidAppKey(key));
  const std::string pageId = ConfigValues::FacebookPageId();
  Require(std::all_of(pageId.begin(), pageId.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::Log::SetEcho(nullptr), true);
  static_cast<void>(quiet);
  const std::filesystem::path file = Scratch(".json");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ConfigValues::UseFile(file, Scratch("_none.json"));
  CheckValues();
  ConfigValues::UseFile(Scratch("_none.json"), file);  // the same text as the player's file
  CheckValues();
  std::filesystem::remove(file);
  platform::Log::Clear();
  return 0;
}

#pragma once
#include <filesystem>
#include <optional>
#include <string>

// The game's configuration values, read from assets/config.json: the ad-mediation app key
// ("adAppKey", 8 lowercase hexadecimal digits) and the game's store page ("storePage").
// The file is looked for in $PILLSTORM_ASSET_DIR, then in assets/ beside the program and one
// folder up; it is read once, on first use. A missing or unreadable file, or a value of the
// wrong form, is reported in one log line and reads as empty, so the caller simply goes without.
class ConfigValues {
 public:
  static std::string AdAppKey();
  static std::string StorePage();
  // Reads from `file` from now on (nothing: back to the search), dropping what was read.
  static void UseFile(std::optional<std::filesystem::path> file);

 private:
  struct Values {
    std::string adAppKey;
    std::string storePage;
  };
  static const Values& Loaded();
  static Values Read(const std::filesystem::path& file);
  static std::optional<std::filesystem::path> Find();
};

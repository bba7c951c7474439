#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game's configuration values: outside addresses (feed, store, developer and social pages),
// the Facebook page id of the deep link, the ad-mediation app key, the fourteen game-services
// identifiers (under their console names, e.g. "leaderboard_high_score") and the installed-package
// list that stands in for the Android package manager on desktop, and the game-services server.
// Sources, later ones winning: the shipped config.json (found as every data file is, asset_dir.h),
// the player's own file
// ($XDG_CONFIG_HOME/pillstorm/config.json, default ~/.config/pillstorm/config.json), which may set
// any subset, and Override (the scripted runner). Read once, on first use.
// A file that cannot be read, or a field that is unknown or of the wrong form, is reported in one
// log line naming the file and the field and is skipped: a value nobody gives reads as empty, so
// the caller simply goes without. The app key never reaches the log. Each load hands the
// installed-package list to the platform's Android bridge, which serves it on desktop.
// Limits: main thread only.
class ConfigValues {
 public:
  // The text under `key`; empty when no source gives it (lists read as empty here: use GetList).
  static std::string Get(std::string_view key);
  static std::vector<std::string> GetList(std::string_view key);

  static std::string AdAppKey();        // 8 lowercase hexadecimal digits
  static std::string StorePage();       // the game's own store page
  static std::string FeedUrl();         // the cross-promotion feed, with its query
  static std::string DeveloperPage();   // the maker's page in the store
  static std::string InstagramPage();
  static std::string YoutubeChannel();
  static std::string FacebookPage();    // the web page
  static std::string FacebookPageId();  // digits only: it goes into the Facebook app's deep link
  static std::vector<std::string> InstalledPackages();
  static std::string Services();  // our game-services server ("http://host:port"); empty: none

  // Sets `key` above every file until the sources are chosen again. A list takes its items
  // separated by commas. An unknown key or a value of the wrong form is logged and ignored.
  static void Override(std::string_view key, std::string_view value);
  // Reads `shipped` and, when given, `user` from now on, dropping what was read and every override.
  // No shipped file: back to the search and the player's file in the configuration directory.
  static void UseFile(std::optional<std::filesystem::path> shipped,
                      std::optional<std::filesystem::path> user = std::nullopt);

 private:
  struct Sources;
  static Sources& State();
  // The sources, read first when they have not been since they were chosen.
  static Sources& Loaded();
  static void Load(Sources& sources);
};

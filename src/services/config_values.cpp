/*
 * Serves the game's configuration values from up to three sources: the shipped file, the player's
 * own file over it, and overrides made while running over both. The first read loads everything
 * into one shared Sources; later ones only look up. A value enters only after its name and form
 * were checked, so the getters can convert it without failing, and a refused one leaves the
 * earlier value standing. UseFile marks the loaded values as stale, so the next read starts again.
 */
#include "services/config_values.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/outside/ads.h"
#include "platform/outside/android_bridge.h"
#include "platform/storage/asset_dir.h"
#include "platform/objects/log.h"
#include "services/text_fields.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// What a value must look like before the game uses it.
enum class Form { Text, AppKey, Digits, List };

struct Field {
  std::string_view key;
  Form form;
};

// Named once for both the table and the getters: a getter whose key differed from the table's
// would return an empty value for good.
constexpr std::string_view kAdAppKey = "adAppKey";
constexpr std::string_view kStorePage = "storePage";
constexpr std::string_view kFeedUrl = "feedUrl";
constexpr std::string_view kDeveloperPage = "developerPage";
constexpr std::string_view kInstagramPage = "instagramPage";
constexpr std::string_view kYoutubeChannel = "youtubeChannel";
constexpr std::string_view kFacebookPage = "facebookPage";
constexpr std::string_view kFacebookPageId = "facebookPageId";
constexpr std::string_view kInstalledPackages = "installedPackages";
constexpr std::string_view kServices = "services";

// Every value the game reads; the shipped file names each one.
constexpr std::array kFields = {
    Field{kAdAppKey, Form::AppKey},
    Field{kStorePage, Form::Text},
    Field{kFeedUrl, Form::Text},
    Field{kDeveloperPage, Form::Text},
    Field{kInstagramPage, Form::Text},
    Field{kYoutubeChannel, Form::Text},
    Field{kFacebookPage, Form::Text},
    Field{kFacebookPageId, Form::Digits},
    Field{kInstalledPackages, Form::List},
    Field{kServices, Form::Text},
    Field{"leaderboard_high_score", Form::Text},
    Field{"leaderboard_highest_kill", Form::Text},
    Field{"achievement_virus_ate_my_hot_girlfriend_1__kill_100_small_virus", Form::Text},
    Field{"achievement_virus_ate_my_hot_girlfriend_2__kill_1000_small_virus", Form::Text},
    Field{"achievement_virus_ate_my_hot_girlfriend_3__kill_5000_small_virus", Form::Text},
    Field{"achievement_virus_ate_my_hot_girlfriend_4__kill_10000_small_virus", Form::Text},
    Field{"achievement_overlord__kill_100_big_virus", Form::Text},
    Field{"achievement_prevent_like_a_boss_1__kill_500_virus", Form::Text},
    Field{"achievement_prevent_like_a_boss_2__kill_2000_virus", Form::Text},
    Field{"achievement_world_doesnt_end_today_1__kill_consequently_50_virus_without_touch", Form::Text},
    Field{"achievement_world_doesnt_end_today_2__kill_consequently_100_virus_without_touch", Form::Text},
    Field{"achievement_world_doesnt_end_today_3__kill_consequently_200_virus_without_touch", Form::Text},
    Field{"achievement_world_doesnt_end_today_4__kill_consequently_500_virus_without_touch", Form::Text},
    Field{"achievement_virus_dictator__kill_50000_virus", Form::Text},
};

// Null for a name outside the table; otherwise a pointer into kFields, which lasts as long as the
// program.
const Field* FieldNamed(std::string_view key) {
  auto found = std::find_if(kFields.begin(), kFields.end(), [key](const Field& field) { return field.key == key; });
  return found != kFields.end() ? &*found : nullptr;
}

// True for an empty text as well, so a Digits value may be left blank.
bool IsDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsListOfTexts(const Json& value) {
  return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_string(); });
}

// Why `value` cannot stand for `field`; nothing when it can. Says the rule, never the value.
std::optional<std::string> Problem(const Field& field, const Json& value) {
  if (field.form == Form::List) {
    if (IsListOfTexts(value)) return std::nullopt;
    return "must be a list of text values";
  }
  // Must come before get_ref, which throws on a value that is not a string.
  if (!value.is_string()) return "must be a text value";
  const auto& text = value.get_ref<const std::string&>();
  if (field.form == Form::AppKey && !text.empty() && !platform::Ads::IsValidAppKey(text))
    return "must be 8 lowercase hexadecimal digits";
  if (field.form == Form::Digits && !IsDigits(text)) return "must be digits only";
  return std::nullopt;
}

void Report(const fs::path& file, std::string_view key, const std::string& problem) {
  platform::Log::Error(file.string() + ": \"" + std::string(key) + "\" " + problem);
}

std::optional<Json> ReadObject(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // The false turns off exceptions: broken JSON comes back as a discarded value, which is not an
  // object, so an unreadable file, bad syntax and a top-level list all end as nullopt.
  Json values = Json::parse(text.str(), nullptr, false);
  if (!in || !values.is_object()) return std::nullopt;
  return values;
}

// A variable set to nothing counts as unset, and with neither of the two set there is no player's
// file.
std::optional<fs::path> PlayerFile() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && *configHome != '\0') return fs::path(configHome) / "pillstorm" / "config.json";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".config" / "pillstorm" / "config.json";
  return std::nullopt;
}

}  // namespace

// The state behind ConfigValues: where to read from, what was read and what was overridden. The
// chosen paths and the overrides outlive a reload, while values is rebuilt by each Load.
struct ConfigValues::Sources {
  std::optional<fs::path> shipped;  // none: searched
  std::optional<fs::path> user;
  bool userChosen = false;  // false: the player's file in the configuration directory
  bool loaded = false;
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, Json, std::less<>> values;
  std::map<std::string, Json, std::less<>> overrides;

  // Takes the well-formed, known fields of `file`; `complete` files must name every field.
  void Read(const fs::path& file, bool complete) {
    std::optional<Json> read = ReadObject(file);
    if (!read) {
      platform::Log::Error(file.string() + ": cannot be read as an object of configuration values");
      return;
    }
    for (const auto& [key, value] : read->items()) {
      const Field* field = FieldNamed(key);
      if (field == nullptr) {
        Report(file, key, "is not a configuration value");
      } else if (auto problem = Problem(*field, value)) {
        Report(file, key, *problem);
      } else {
        // Replaces what an earlier file gave. A bad value does not get here, so a player's mistake
        // leaves the shipped one in force.
        values[key] = value;
      }
    }
    // Looks at the file's own names, not at values, so a field refused above is not reported as
    // missing too.
    if (complete) ReportMissing(file, *read);
  }

  // One line for all of them: a file from an older version may lack many.
  static void ReportMissing(const fs::path& file, const Json& read) {
    std::string missing;
    for (const Field& field : kFields)
      if (!read.contains(field.key)) missing += (missing.empty() ? "\"" : ", \"") + std::string(field.key) + "\"";
    if (!missing.empty()) platform::Log::Error(file.string() + ": missing " + missing);
  }
};

ConfigValues::Sources& ConfigValues::State() {
  static Sources sources;
  return sources;
}

// The getters and Override come through here; UseFile takes State instead, so that choosing files
// does not load the old ones first.
ConfigValues::Sources& ConfigValues::Loaded() {
  Sources& sources = State();
  if (!sources.loaded) Load(sources);
  return sources;
}

void ConfigValues::Load(Sources& sources) {
  // Set before the work is done: GetList at the end calls Loaded, which would otherwise start Load
  // again without end. It also means a missing shipped file is reported once per load, not at each
  // Get.
  sources.loaded = true;
  sources.values.clear();
  std::optional<fs::path> shipped = sources.shipped ? sources.shipped : platform::AssetDir::Find("config.json");
  if (shipped) {
    sources.Read(*shipped, true);
  } else {
    platform::Log::Error("config.json: not found beside the program");
  }
  std::optional<fs::path> user = sources.userChosen ? sources.user : PlayerFile();
  // With an error code, exists answers false for a path it cannot look at instead of throwing.
  std::error_code error;
  // The player's file is optional: most players have none.
  if (user && fs::exists(*user, error)) sources.Read(*user, false);
  // Last, so an override beats both files at each reload.
  for (const auto& [key, value] : sources.overrides) sources.values[key] = value;
  // Sent once the overrides are in, so the bridge gets the same list that InstalledPackages
  // returns.
  platform::AndroidBridge::SetInstalledPackages(GetList(kInstalledPackages));
}

// Empty for an unknown name, a missing value and a list alike; callers cannot tell these from a
// value set to nothing.
std::string ConfigValues::Get(std::string_view key) {
  const Sources& sources = Loaded();
  auto found = sources.values.find(key);
  if (found == sources.values.end() || !found->second.is_string()) return {};
  return found->second.get<std::string>();
}

std::vector<std::string> ConfigValues::GetList(std::string_view key) {
  const Sources& sources = Loaded();
  auto found = sources.values.find(key);
  if (found == sources.values.end() || !found->second.is_array()) return {};
  // Problem let in only lists of texts, so this conversion does not meet an item of another type.
  return found->second.get<std::vector<std::string>>();
}

std::string ConfigValues::AdAppKey() { return Get(kAdAppKey); }
std::string ConfigValues::StorePage() { return Get(kStorePage); }
std::string ConfigValues::FeedUrl() { return Get(kFeedUrl); }
std::string ConfigValues::Services() { return Get(kServices); }
std::string ConfigValues::DeveloperPage() { return Get(kDeveloperPage); }
std::string ConfigValues::InstagramPage() { return Get(kInstagramPage); }
std::string ConfigValues::YoutubeChannel() { return Get(kYoutubeChannel); }
std::string ConfigValues::FacebookPage() { return Get(kFacebookPage); }
std::string ConfigValues::FacebookPageId() { return Get(kFacebookPageId); }
std::vector<std::string> ConfigValues::InstalledPackages() { return GetList(kInstalledPackages); }

void ConfigValues::Override(std::string_view key, std::string_view value) {
  const Field* field = FieldNamed(key);
  if (field == nullptr) {
    platform::Log::Error("config override: \"" + std::string(key) + "\" is not a configuration value");
    return;
  }
  Json json = Json(std::string(value));
  // A list arrives as one text with commas; items that trim to nothing are dropped.
  if (field->form == Form::List) {
    json = Json::array();
    for (const std::string& item : TextFields::SplitAtCommas(value))
      if (std::string trimmed = TextFields::Trim(item); !trimmed.empty()) json.push_back(trimmed);
  }
  // The same check as for the files; on failure neither the overrides nor the loaded values
  // change.
  if (auto problem = Problem(*field, json)) {
    platform::Log::Error("config override: \"" + std::string(key) + "\" " + *problem);
    return;
  }
  Sources& sources = Loaded();
  sources.overrides[std::string(key)] = json;
  // Reads the files again and lays all the overrides on top, the new one included.
  Load(sources);
}

// Naming a shipped file decides about both: user is then taken as given, and none means no
// player's file at all. Without one, both files are searched for in their usual places. Earlier
// overrides are dropped, and nothing is read until a value is next needed.
void ConfigValues::UseFile(std::optional<fs::path> shipped, std::optional<fs::path> user) {
  Sources& sources = State();
  sources.userChosen = shipped.has_value();
  sources.shipped = std::move(shipped);
  sources.user = std::move(user);
  sources.overrides.clear();
  sources.loaded = false;
}

#include "services/config_values.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads.h"
#include "platform/log.h"

namespace {

struct Source {
  std::optional<std::filesystem::path> chosen;  // set by UseFile
  bool loaded = false;
};

Source& Chosen() {
  static Source source;
  return source;
}

std::vector<std::filesystem::path> Folders() {
  std::vector<std::filesystem::path> folders;
  if (const char* assets = std::getenv("PILLSTORM_ASSET_DIR")) folders.emplace_back(assets);
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    folders.push_back(program.parent_path() / "assets");
    folders.push_back(program.parent_path().parent_path() / "assets");
  }
  return folders;
}

// The text under `key`, or empty (with one line saying why) when it is missing or not text.
std::string Text(const nlohmann::json& values, const char* key, const std::string& fileName) {
  auto found = values.find(key);
  if (found == values.end() || !found->is_string()) {
    platform::Log::Error(fileName + ": \"" + key + "\" must be a text value");
    return {};
  }
  return found->get<std::string>();
}

}  // namespace

std::string ConfigValues::AdAppKey() { return Loaded().adAppKey; }

std::string ConfigValues::StorePage() { return Loaded().storePage; }

void ConfigValues::UseFile(std::optional<std::filesystem::path> file) {
  Chosen().chosen = std::move(file);
  Chosen().loaded = false;
}

const ConfigValues::Values& ConfigValues::Loaded() {
  static Values values;
  Source& source = Chosen();
  if (source.loaded) return values;
  source.loaded = true;
  std::optional<std::filesystem::path> file = source.chosen ? source.chosen : Find();
  if (!file) {
    platform::Log::Error("config.json: not found beside the program");
    values = {};
  } else {
    values = Read(*file);
  }
  return values;
}

std::optional<std::filesystem::path> ConfigValues::Find() {
  for (const std::filesystem::path& folder : Folders()) {
    std::error_code error;
    std::filesystem::path file = folder / "config.json";
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return std::nullopt;
}

ConfigValues::Values ConfigValues::Read(const std::filesystem::path& file) {
  const std::string fileName = file.filename().string();
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json values = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || !values.is_object()) {
    platform::Log::Error(fileName + ": cannot be read as an object of configuration values");
    return {};
  }
  Values read{Text(values, "adAppKey", fileName), Text(values, "storePage", fileName)};
  if (!read.adAppKey.empty() && !platform::Ads::IsValidAppKey(read.adAppKey)) {
    // Only the rule goes to the log, never the key.
    platform::Log::Error(fileName + ": \"adAppKey\" must be 8 lowercase hexadecimal digits");
    read.adAppKey.clear();
  }
  return read;
}

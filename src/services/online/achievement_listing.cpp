/*
 * Turns the server's JSON into a map from achievement id to state, which Of then searches. The
 * required fields are strict, and one bad entry rejects the whole list; the optional ones fall
 * back to their defaults.
 */
#include "services/online/achievement_listing.h"

#include <nlohmann/json.hpp>

std::optional<AchievementListing> AchievementListing::FromJson(const std::string& text) {
  // With exceptions off, broken text yields a discarded value, which is not an object and so fails
  // the next check.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("achievements") || !json["achievements"].is_array()) return std::nullopt;
  AchievementListing listing;
  for (const nlohmann::json& entry : json["achievements"]) {
    if (!entry.is_object() || !entry.contains("achievement") || !entry["achievement"].is_string() ||
        !entry.contains("progress") || !entry["progress"].is_number())
      return std::nullopt;
    AchievementState state;
    state.progress = entry["progress"];
    // A missing or null completed_at leaves the text empty.
    if (entry.contains("completed_at") && entry["completed_at"].is_string()) state.completedAt = entry["completed_at"];
    if (entry.contains("completed_share") && entry["completed_share"].is_number()) state.completedShare = entry["completed_share"];
    // If an id comes twice, the later entry wins.
    listing.states_[entry["achievement"].get<std::string>()] = state;
  }
  return listing;
}

std::optional<AchievementState> AchievementListing::Of(const std::string& achievementId) const {
  auto found = states_.find(achievementId);
  if (found == states_.end()) return std::nullopt;
  return found->second;
}

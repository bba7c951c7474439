/*
 * Turns what the platform layer has recorded, along with the background music and the loaded
 * scenes, into JSON values for the state dump. The functions share no state and do not call each
 * other.
 */
#include "app/script_outside_dump.h"

#include "app/script_state_dump.h"
#include "data/pref_keys.h"
#include "platform/interface/audio.h"
#include "platform/interface/device.h"
#include "platform/objects/engine.h"
#include "platform/outside/game_services.h"
#include "platform/storage/prefs.h"
#include "platform/objects/scene.h"
#include "platform/outside/url_opener.h"
#include "ui/background_audio.h"

namespace script {
namespace {

using Json = nlohmann::json;

// An empty answer becomes JSON null, which keeps it distinct from a plain false.
Json Accepted(const std::optional<bool>& answer) { return answer ? Json(*answer) : Json(); }

}  // namespace

Json ScriptOutsideDump::Opened() { return platform::UrlOpener::Opened(); }

Json ScriptOutsideDump::Audio() {
  // Either handle may be empty; music then reads as false.
  const BackgroundAudio* music = BackgroundAudio::instance.Get();
  const platform::AudioSource* track = music != nullptr ? music->backgroundAudio.Get() : nullptr;
  Json started = Json::array();
  for (const std::string& name : platform::Audio::RecentStarts()) started.push_back(name);
  return {{"music", track != nullptr && track->IsPlaying()},
          {"paused", platform::Audio::IsPaused()},
          {"effectsMuted", platform::Prefs::GetInt(pref_keys::kSound) != 0},
          {"started", started}};
}

Json ScriptOutsideDump::Vibrations() { return platform::Device::VibrationCount(); }

Json ScriptOutsideDump::Services() {
  Json scores = Json::array();
  // Created as an object so that a run without achievements dumps {} and not null.
  Json achievements = Json::object();
  for (const platform::GameServicesReport& report : platform::GameServices::Reports()) {
    if (report.kind == platform::GameServicesReport::Kind::Score) {
      scores.push_back({{"board", report.id},
                        {"value", static_cast<int64_t>(report.value)},
                        {"accepted", Accepted(report.accepted)}});
    } else {
      // Assigning by id lets a later report replace an earlier one for the same achievement,
      // whereas scores are appended and repeats stay visible.
      achievements[report.id] = {{"progress", ScriptStateDump::Number(static_cast<float>(report.value))},
                                 {"accepted", Accepted(report.accepted)}};
    }
  }
  return {{"signedIn", platform::GameServices::IsAuthenticated()}, {"scores", scores}, {"achievements", achievements}};
}

Json ScriptOutsideDump::SceneIndex(platform::Engine& engine) {
  Json positions = Json::object();
  // Names are the keys, so of two loaded scenes with one name the later one stays.
  for (const platform::Scene* scene : engine.scenes().LoadedScenes()) positions[scene->name()] = scene->buildIndex();
  return positions;
}

}  // namespace script

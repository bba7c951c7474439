#pragma once
// The viruses' scene with the powers fitted out as the game fits them (the real templates), for
// the powers that meet viruses, the character and the physics: rockets, toxic blobs, coats and
// pickups struck by tablets.
#include <string>
#include <vector>

#include "platform/objects/game_object.h"
#include "platform/objects/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/objects/scene.h"
#include "platform/physics/sphere_collider.h"
#include "powers/power_manager.h"
#include "scenes/power_templates.h"
#include "ui/power_timer.h"
#include "viruses/virus_scene.h"

namespace power_fixtures {

class PowerVirusSceneTest : public virus_fixtures::VirusSceneTest {
 protected:
  static constexpr double kQuarter = 0.25;  // exact in binary, so waits end on whole seconds

  // The scene, with every power template and the character standing ready at full life.
  void BuildPowers(virus_fixtures::SceneSettings settings = {}) {
    Build(settings);
    BuildPowerTemplates(scene(), *powers);
    Frames(1);  // the before-first-frame steps, which set the character up
    player->playerLife = 100;
    player->oneTime = true;
  }

  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kQuarter + 0.5), kQuarter); }

  // A body that touches like one of the character's tablets (or whatever `tag` says).
  platform::GameObject& Touching(platform::Vector3 at, const std::string& tag = "Finish") {
    auto& body = scene().CreateObject("Probe " + tag);
    body.tag = tag;
    body.transform().SetPosition(at);
    body.AddComponent<platform::SphereCollider>().radius = 0.15f;
    body.AddComponent<platform::Rigidbody>().useGravity = false;
    return body;
  }

  std::vector<std::string> BadgeTexts() {
    std::vector<std::string> texts;
    for (platform::Transform* badge : registry->levelFillBarPanel->powerTimerParent->transform().children())
      if (!badge->gameObject().IsBeingDestroyed())
        texts.push_back(badge->gameObject().GetComponent<PowerTimer>()->timerTxt->text);
    return texts;
  }

  static std::vector<std::string> LogLinesStartingWith(const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& text : platform::Log::Texts())
      if (text.starts_with(prefix)) lines.push_back(text);
    return lines;
  }
};

}  // namespace power_fixtures

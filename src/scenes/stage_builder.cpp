#include "scenes/stage_builder.h"

#include "data/tuning_file.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/render.h"
#include "platform/objects/scene.h"
#include "player/follow_player.h"
#include "player/touch_camera_position.h"

namespace {

// Steeply down from 15 units up, aimed a little beyond the character: every spawn point and the
// floor round the character fit a portrait phone's width between the score bar and the health
// bar, and a 3:4 or landscape screen sees the same with room to spare.
constexpr platform::Vector3 kCameraOffset{4.0f, 15.0f, 0.0f};
constexpr platform::Vector3 kCameraLookAt{-1.0f, 0, 0};
constexpr float kFieldOfView = 55;
// How far a drag may pan the view from the middle; enough to peek, never to lose the character.
constexpr float kPanX = 1.2f;
constexpr float kPanZ = 1.5f;

platform::GameObject& BuildCameraRig(platform::Scene& scene, const Tuning& tuning) {
  auto& rig = scene.CreateObject("Camera Rig");
  // Left unturned, the rig's axes make the floor follow the finger: a drag moves the goal
  // against the rig's forward (-z, screen left) and along its right (+x, screen down).
  auto& pan = rig.AddComponent<TouchCameraPosition>();
  pan.minX = -kPanX;
  pan.maxX = kPanX;
  pan.minZ = -kPanZ;
  pan.maxZ = kPanZ;
  pan.sensitivity = 0.6f;
  tuning.Apply("TouchCameraPosition", {{"minX", &pan.minX},
                                       {"maxX", &pan.maxX},
                                       {"minZ", &pan.minZ},
                                       {"maxZ", &pan.maxZ},
                                       {"sensitivity", &pan.sensitivity},
                                       {"movementSpeed", &pan.movementSpeed}});

  platform::Vector3 offset = kCameraOffset;
  platform::Vector3 lookAt = kCameraLookAt;
  auto& eye = rig.CreateChild("Main Camera");
  eye.tag = "MainCamera";
  auto& camera = eye.AddComponent<platform::Camera>();
  camera.fieldOfView = kFieldOfView;
  camera.backgroundColor = {0.07f, 0.09f, 0.16f, 1};
  tuning.Apply("Camera", {{"offset", &offset},
                          {"lookAt", &lookAt},
                          {"fieldOfView", &camera.fieldOfView},
                          {"backgroundColor", &camera.backgroundColor}});
  eye.transform().SetPosition(offset);
  eye.transform().LookAt(lookAt);
  return rig;
}

void BuildSun(platform::Scene& scene, platform::GameObject& rig, const Tuning& tuning) {
  auto& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({55, -30, 0});
  auto& light = sun.AddComponent<platform::Light>();
  light.color = {1.0f, 0.97f, 0.92f, 1};
  light.intensity = 1.05f;
  auto& follow = sun.AddComponent<FollowPlayer>();
  follow.target = &rig;
  follow.minZ = -kPanZ;
  follow.maxZ = kPanZ;
  tuning.Apply("FollowPlayer",
               {{"minZ", &follow.minZ}, {"maxZ", &follow.maxZ}, {"movementSpeed", &follow.movementSpeed}});
}

}  // namespace

void BuildStage(platform::Scene& scene, const Tuning& tuning) {
  platform::GameObject& rig = BuildCameraRig(scene, tuning);
  BuildSun(scene, rig, tuning);
  auto& settings = scene.CreateObject("Render Settings").AddComponent<platform::RenderSettings>();
  settings.ambientLight = {0.46f, 0.50f, 0.62f, 1};
  settings.ambientGround = {0.26f, 0.24f, 0.24f, 1};
  settings.shadowStrength = 0.45f;
}

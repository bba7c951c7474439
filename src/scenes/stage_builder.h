#pragma once
// The main scene's stage: the camera on a rig that a one-finger drag pans a little, the sun
// gliding after the rig so shadows stay put under the view, and the scene's light settings.
// The camera sits on the +x side looking down towards -x: screen up is world -x, screen right
// is world -z, which is where the floating labels, turned (45, 90, 0), read the right way round.
class Tuning;
namespace platform {
class Scene;
}

void BuildStage(platform::Scene& scene, const Tuning& tuning);

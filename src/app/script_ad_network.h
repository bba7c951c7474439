#pragma once
// The ad network of a scripted run. A script that answers videos needs one it can drive: the
// scripted provider goes in before the game starts, so the ad service finds it instead of
// putting in the local one, and it comes out again when the run ends.
class ScriptedRewardedVideo;

namespace script {

class ScriptAdNetwork {
 public:
  // Installs nothing unless `wanted`.
  explicit ScriptAdNetwork(bool wanted);
  ~ScriptAdNetwork();
  ScriptAdNetwork(const ScriptAdNetwork&) = delete;
  ScriptAdNetwork& operator=(const ScriptAdNetwork&) = delete;

  // nullptr when none was wanted.
  ScriptedRewardedVideo* provider() const { return provider_; }

 private:
  ScriptedRewardedVideo* provider_ = nullptr;
};

}  // namespace script

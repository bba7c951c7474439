#pragma once
// Where the game's sounds live: the effects of the main scene and the music of the boot scene,
// every clip synthesised at start-up.
class AudioManger;
class BackgroundAudio;
namespace platform {
class Scene;
}

AudioManger& BuildSoundEffects(platform::Scene& scene);
BackgroundAudio& BuildBackgroundMusic(platform::Scene& scene);

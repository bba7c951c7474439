#pragma once
// Long synthesised clips kept as files, so a start after the first reads them instead of
// building them again. Offers: LoadOrBuild, the clip from its file when that file was written
// for this version of the synthesiser and is whole, else built, handed back and written for the
// next start (to a temporary name first, then renamed, so a crash never leaves half a file).
// A missing, damaged or unwritable file costs one info line and a rebuild, never the game.
// File layout: magic "PSCLIP01", version, channels, sample count, FNV-1a of the samples, samples
// (little-endian, as every machine the game runs on).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/interface/audio.h"

class AudioClipCache {
 public:
  using Build = std::function<std::shared_ptr<const platform::AudioClip>()>;

  explicit AudioClipCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

  std::shared_ptr<const platform::AudioClip> LoadOrBuild(const std::string& fileName, uint32_t version,
                                                         const Build& build) const;

  std::filesystem::path PathOf(const std::string& fileName) const { return directory_ / fileName; }

 private:
  std::shared_ptr<const platform::AudioClip> Load(const std::filesystem::path& file, uint32_t version,
                                                  const std::string& clipName) const;
  void Save(const std::filesystem::path& file, uint32_t version, const platform::AudioClip& clip) const;

  std::filesystem::path directory_;
};

/*
 * Keeps synthesised clips on disk, so a later start can skip building them. LoadOrBuild tries Load
 * first; when that returns null for any reason, it builds the clip, hands it to Save and returns
 * it whether or not the write worked. Load and Save share the raw Header layout and the checksum,
 * so a change to either must be made with both in mind.
 */
#include "scenes/audio_clip_cache.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/objects/log.h"

namespace {

constexpr std::array<char, 8> kMagic = {'P', 'S', 'C', 'L', 'I', 'P', '0', '1'};
// A loop is seconds of stereo: anything past this is a damaged header, not a clip.
constexpr uint64_t kMostSamples = uint64_t{1} << 26;

// Written and read as raw bytes: 8 + 4 + 4 + 8 + 8 = 32, with no padding between fields.
// Reordering or resizing a field makes existing files unreadable.
struct Header {
  std::array<char, 8> magic{};
  uint32_t version = 0;
  uint32_t channels = 0;
  uint64_t samples = 0;
  uint64_t checksum = 0;
};

// Hashes byte by byte, so the result depends on the byte order of the samples; an empty clip gives
// the starting constant.
uint64_t Checksum(const std::vector<int16_t>& samples) {
  uint64_t hash = 14695981039346656037ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
  for (std::size_t i = 0; i < samples.size() * sizeof(int16_t); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

}  // namespace

std::shared_ptr<const platform::AudioClip> AudioClipCache::LoadOrBuild(const std::string& fileName, uint32_t version,
                                                                        const Build& build) const {
  const std::filesystem::path file = PathOf(fileName);
  if (auto loaded = Load(file, version, fileName)) return loaded;
  // build must return a clip, never null, because Save is given a reference to it.
  auto built = build();
  Save(file, version, *built);
  return built;
}

std::shared_ptr<const platform::AudioClip> AudioClipCache::Load(const std::filesystem::path& file, uint32_t version,
                                                                 const std::string& clipName) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;  // the first start: nothing to say
  Header header;
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  auto clip = std::make_shared<platform::AudioClip>();
  // The count is checked before the resize below, so a damaged header cannot ask for more than
  // 2^26 two-byte samples, 128 MiB.
  const bool headerFits = in && header.magic == kMagic && header.version == version &&
                          (header.channels == 1 || header.channels == 2) && header.samples <= kMostSamples;
  if (headerFits) {
    clip->samples.resize(header.samples);
    in.read(reinterpret_cast<char*>(clip->samples.data()),
            static_cast<std::streamsize>(header.samples * sizeof(int16_t)));
  }
  // Whole means every sample there, nothing after them, and the checksum right.
  const bool whole = headerFits && in && in.peek() == std::char_traits<char>::eof() &&
                     Checksum(clip->samples) == header.checksum;
  if (!whole) {
    platform::Log::Info("audio: " + file.filename().string() + " is old or damaged; building the sound again");
    return nullptr;
  }
  // The file stores no name, so a loaded clip is named after its file.
  clip->name = clipName;
  clip->channels = static_cast<int>(header.channels);
  return clip;
}

void AudioClipCache::Save(const std::filesystem::path& file, uint32_t version, const platform::AudioClip& clip) const {
  // A failure here is not checked: without the folder the open below fails too, and the test on
  // the stream reports it.
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  const std::filesystem::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    const Header header{kMagic, version, static_cast<uint32_t>(clip.channels), clip.samples.size(),
                        Checksum(clip.samples)};
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(clip.samples.data()),
              static_cast<std::streamsize>(clip.samples.size() * sizeof(int16_t)));
    // Pushes buffered bytes out now, so a full disk shows in the test below and not after the
    // rename.
    out.flush();
    if (!out) {
      platform::Log::Info("audio: cannot keep " + file.filename().string() + " in " + directory_.string() +
                          "; it is built again at the next start");
      // Closed first, since some systems refuse to delete an open file.
      out.close();
      std::filesystem::remove(partial, error);
      return;
    }
  }
  // The block above has closed the stream; the rename then replaces an older file of that name.
  std::filesystem::rename(partial, file, error);
  if (error) platform::Log::Info("audio: cannot keep " + file.filename().string() + ": " + error.message());
}

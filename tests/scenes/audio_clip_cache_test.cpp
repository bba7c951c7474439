// Kept sound files: read back as they were written, and built again, never trusted, when they
// are missing, from another version or damaged in any way.
#include "scenes/audio_clip_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/objects/log.h"

namespace {

namespace fs = std::filesystem;

// Counts log lines holding the text, not occurrences of it: a line with it twice adds one.
std::size_t LinesWith(const std::string& part) {
  std::size_t count = 0;
  for (const std::string& line : platform::Log::Texts()) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

class AudioClipCacheTest : public testing::Test {
 protected:
  // The log outlives a single test, so it is emptied here or the line counts would include earlier
  // tests. The damage test also calls this by hand to start each case afresh.
  void SetUp() override {
    platform::Log::Clear();
    fs::remove_all(dir);
  }
  // Passing an error code keeps a failed removal from throwing out of the teardown.
  void TearDown() override { fs::remove_all(dir, ignored); }

  // A short stereo clip whose samples differ, so a changed byte shows.
  std::shared_ptr<const platform::AudioClip> Build() {
    ++builds;
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = "test loop";
    clip->channels = 2;
    // Values run from -7000 to 399 * 37 - 7000 = 7763, so they all fit in 16 bits; 400 samples in
    // two channels make 200 frames.
    for (int i = 0; i < 400; ++i) clip->samples.push_back(static_cast<int16_t>(i * 37 - 7000));
    return clip;
  }
  std::shared_ptr<const platform::AudioClip> LoadOrBuild(uint32_t version = 3) {
    // The builder runs only when the cache has no usable file, so the builds counter shows whether
    // a clip was read or made.
    return cache.LoadOrBuild("loop.clip", version, [this] { return Build(); });
  }

  // The process id keeps test processes running side by side out of each other's folder. It must
  // be declared before the cache, which is constructed from it.
  fs::path dir = fs::temp_directory_path() / ("pillstorm-clip-cache-" + std::to_string(getpid()));
  AudioClipCache cache{dir};
  int builds = 0;
  std::error_code ignored;
};

TEST_F(AudioClipCacheTest, TheFirstStartBuildsAndKeepsTheClipAndLaterOnesReadItBack) {
  const auto built = LoadOrBuild();
  EXPECT_EQ(builds, 1);
  ASSERT_TRUE(fs::is_regular_file(cache.PathOf("loop.clip")));
  // No half-written file may stay beside the finished one.
  EXPECT_FALSE(fs::exists(cache.PathOf("loop.clip.partial")));
  const auto read = LoadOrBuild();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(read->channels, 2);
  EXPECT_EQ(read->samples, built->samples);
  // A clip read back is named after its file, while a built one is "test loop", so this also
  // proves where it came from.
  EXPECT_EQ(read->name, "loop.clip");
  EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(AudioClipCacheTest, AFileFromAnotherVersionOrDamagedIsBuiltAgainAndReplaced) {
  struct Case {
    const char* damage;
    std::function<void(const fs::path&)> apply;
  };
  const auto flipByte = [](std::streamoff at) {
    return [at](const fs::path& file) {
      // Opened for both reading and writing, because opening for output alone would truncate the
      // file.
      std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
      io.seekg(at);
      char byte = 0;
      io.get(byte);
      // The read moved the position on by one, and a stream needs a seek between reading and
      // writing.
      io.seekp(at);
      // XOR with a non-zero value changes the byte whatever it held.
      io.put(static_cast<char>(byte ^ 0x5a));
    };
  };
  const Case cases[] = {
      {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 10); }},
      {"only half a header", [](const fs::path& file) { fs::resize_file(file, 12); }},
      {"empty", [](const fs::path& file) { fs::resize_file(file, 0); }},
      {"bytes after the samples", [](const fs::path& file) { std::ofstream(file, std::ios::app) << "xx"; }},
      {"a sample changed", flipByte(200)},
      {"the magic changed", flipByte(0)},
      {"a huge sample count", flipByte(22)},
      {"an odd channel count", flipByte(12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    SetUp();
    builds = 0;
    const auto built = LoadOrBuild();
    c.apply(cache.PathOf("loop.clip"));
    const auto rebuilt = LoadOrBuild();
    // One build for the first file and one for the damaged one.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(rebuilt->samples, built->samples);
    EXPECT_EQ(LinesWith("is old or damaged; building the sound again"), 1u);
    // The file written in its place is whole again.
    LoadOrBuild();
    // Still two, so this third call read the replacement.
    EXPECT_EQ(builds, 2);
  }
  SetUp();
  builds = 0;
  LoadOrBuild(3);
  LoadOrBuild(4);
  EXPECT_EQ(builds, 2) << "a file kept by another version of the synthesiser is not played";
  LoadOrBuild(4);
  EXPECT_EQ(builds, 2);
}

TEST_F(AudioClipCacheTest, AFolderThatCannotBeMadeOnlyCostsARebuildAtEachStart) {
  // SetUp has removed the folder, so its path is free for a plain file, which blocks creating a
  // directory there.
  std::ofstream(dir) << "a file where the folder should be";
  const auto first = LoadOrBuild();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->samples.size(), 400u);
  EXPECT_EQ(LinesWith("cannot keep loop.clip"), 1u);
  LoadOrBuild();
  EXPECT_EQ(builds, 2);
}

}  // namespace

#include "scenes/audio_synth.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "scenes/audio_clip_cache.h"

namespace {

using platform::AudioClip;

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Track = std::vector<float>;

struct Stereo {
  Track left;
  Track right;
};

std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// 0 to 1 along half a cosine: a fade without a corner, which the ear would hear as a click.
double Ramp(double t, double seconds) {
  if (t <= 0) return 0;
  if (t >= seconds) return 1;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * t / seconds);
}

// A struck or held tone. The pitch glides from `frequency` to `endFrequency` with time constant
// `glide`; the level rises over `attack`, falls with time constant `decay` (0: holds) and fades
// to silence over the last `release` seconds of the note.
struct Note {
  double length = 0.2;
  double frequency = 440;
  double endFrequency = 0;  // 0: no glide
  double glide = 0.05;
  double attack = 0.004;
  double decay = 0;
  double release = 0.02;
  std::array<double, 3> partials{1, 0, 0};  // weights of the first three harmonics
  double detune = 0;                         // > 0: a second voice this much sharp, for width
};

double NoteLevel(const Note& note, double t) {
  const double decay = note.decay > 0 ? std::exp(-t / note.decay) : 1.0;
  return Ramp(t, note.attack) * decay * Ramp(note.length - t, note.release);
}

// A sine oscillator as a unit phasor turned once per sample: no trigonometry per sample while
// the pitch holds, which is most of the music.
class Oscillator {
 public:
  void Advance(double frequency) {
    if (frequency != stepFrequency_) {
      step_ = std::polar(1.0, kTwoPi * frequency / kRate);
      stepFrequency_ = frequency;
    }
    value_ *= step_;
  }
  // The first three harmonics, weighted, from the phasor's sine and cosine.
  double Partials(const std::array<double, 3>& weights) const {
    const double s = value_.imag();
    const double c = value_.real();
    return weights[0] * s + weights[1] * 2 * s * c + weights[2] * s * (3 - 4 * s * s);
  }

 private:
  std::complex<double> value_{1, 0};
  std::complex<double> step_{1, 0};
  double stepFrequency_ = -1;
};

Track RenderNote(const Note& note) {
  Track out(Frames(note.length));
  const double glideSpan = note.endFrequency > 0 ? note.frequency - note.endFrequency : 0;
  const double target = note.frequency - glideSpan;
  Oscillator voice;
  Oscillator detuned;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double frequency = glideSpan != 0 ? target + glideSpan * std::exp(-t / note.glide) : target;
    voice.Advance(frequency);
    double value = voice.Partials(note.partials);
    if (note.detune > 0) {
      detuned.Advance(frequency * (1 + note.detune));
      value = 0.5 * (value + detuned.Partials(note.partials));
    }
    out[i] = static_cast<float>(value * NoteLevel(note, t));
  }
  return out;
}

// Small, fixed generator: the sounds come out the same on every run and every platform.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_;
};

class LowPass {
 public:
  double Step(double input, double cutoff) {
    if (cutoff != cutoff_) {
      cutoff_ = cutoff;
      k_ = 1 - std::exp(-kTwoPi * cutoff / kRate);
    }
    value_ += k_ * (input - value_);
    return value_;
  }

 private:
  double value_ = 0;
  double cutoff_ = -1;
  double k_ = 0;
};

// A burst of noise through two low-pass stages whose cutoff glides down, minus its rumble.
struct Hiss {
  double length = 0.2;
  double attack = 0.003;
  double decay = 0.05;
  double release = 0.02;
  double cutoff = 3000;
  double endCutoff = 800;
  double rumble = 150;  // removed below this
  uint32_t seed = 1;
};

Track RenderHiss(const Hiss& hiss) {
  Track out(Frames(hiss.length));
  Noise noise(hiss.seed);
  LowPass first, second, below;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double cutoff = hiss.endCutoff + (hiss.cutoff - hiss.endCutoff) * (1 - t / hiss.length);
    const double smooth = second.Step(first.Step(noise.Next(), cutoff), cutoff);
    const double level = Ramp(t, hiss.attack) * std::exp(-t / hiss.decay) * Ramp(hiss.length - t, hiss.release);
    out[i] = static_cast<float>((smooth - below.Step(smooth, hiss.rumble)) * level);
  }
  return out;
}

void Mix(Track& into, const Track& part, double start, double gain) {
  const std::size_t offset = Frames(start);
  if (offset >= into.size()) return;
  const std::size_t count = std::min(part.size(), into.size() - offset);
  for (std::size_t i = 0; i < count; ++i) into[offset + i] += static_cast<float>(part[i] * gain);
}

// Equal-power pan: -1 left, 0 centre, 1 right.
void Mix(Stereo& into, const Track& part, double start, double gain, double pan) {
  const double angle = (pan + 1) * std::numbers::pi / 4;
  Mix(into.left, part, start, gain * std::cos(angle) * std::numbers::sqrt2);
  Mix(into.right, part, start, gain * std::sin(angle) * std::numbers::sqrt2);
}

float Peak(const Track& track) {
  float peak = 0;
  for (float sample : track) peak = std::max(peak, std::abs(sample));
  return peak;
}

// Scales to the given peak, fades the outermost milliseconds as a guard, and interleaves.
std::shared_ptr<const AudioClip> ToClip(std::string name, std::vector<Track> channels, double peak) {
  float loudest = 0;
  for (const Track& track : channels) loudest = std::max(loudest, Peak(track));
  const double scale = loudest > 0 ? peak / loudest : 0;
  const std::size_t frames = channels.front().size();
  const double guard = 0.002;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels = static_cast<int>(channels.size());
  clip->samples.reserve(frames * channels.size());
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double edge = Ramp(t, guard) * Ramp(static_cast<double>(frames - 1 - i) / kRate, guard);
    for (const Track& track : channels)
      clip->samples.push_back(static_cast<int16_t>(std::lround(track[i] * scale * edge * 32767.0)));
  }
  return clip;
}

std::shared_ptr<const AudioClip> MakeShot() {
  Track out(Frames(0.18));
  Mix(out, RenderNote({.length = 0.12, .frequency = 560, .endFrequency = 170, .glide = 0.03, .attack = 0.002,
                       .decay = 0.03, .release = 0.03, .partials = {1, 0.2, 0}}),
      0, 0.7);
  Mix(out, RenderHiss({.length = 0.18, .attack = 0.004, .decay = 0.045, .release = 0.05, .cutoff = 4000,
                       .endCutoff = 700, .rumble = 200, .seed = 11}),
      0, 1.4);
  return ToClip("shot", {out}, 0.45);
}

std::shared_ptr<const AudioClip> MakeStrike() {
  Track out(Frames(0.32));
  Mix(out, RenderNote({.length = 0.32, .frequency = 130, .endFrequency = 45, .glide = 0.06, .attack = 0.002,
                       .decay = 0.08, .release = 0.08, .partials = {1, 0.35, 0.1}}),
      0, 1.0);
  Mix(out, RenderHiss({.length = 0.08, .attack = 0.004, .decay = 0.02, .release = 0.03, .cutoff = 900,
                       .endCutoff = 300, .rumble = 60, .seed = 23}),
      0, 1.5);
  return ToClip("strike", {out}, 0.6);
}

std::shared_ptr<const AudioClip> MakeKillPop() {
  Track out(Frames(0.3));
  Mix(out, RenderNote({.length = 0.16, .frequency = 650, .endFrequency = 1500, .glide = 0.025, .attack = 0.002,
                       .decay = 0.05, .release = 0.04, .partials = {1, 0.3, 0.05}}),
      0, 0.8);
  Mix(out, RenderNote({.length = 0.25, .frequency = 2637, .attack = 0.004, .decay = 0.07, .release = 0.08}), 0.035,
      0.25);
  return ToClip("kill pop", {out}, 0.5);
}

std::shared_ptr<const AudioClip> MakeWinJingle() {
  // C major, rising: C5 E5 G5 C6, the last one left to ring.
  constexpr std::array<double, 4> kNotes{523.25, 659.26, 783.99, 1046.50};
  constexpr double kStep = 0.14;
  constexpr double kLength = 1.1;
  Track out(Frames(kLength));
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const double start = kStep * static_cast<double>(i);
    const bool last = i + 1 == kNotes.size();
    Mix(out, RenderNote({.length = kLength - start, .frequency = kNotes[i], .attack = 0.006,
                         .decay = last ? 0.35 : 0.18, .release = 0.12, .partials = {1, 0.25, 0.08}}),
        start, last ? 1.0 : 0.8);
  }
  return ToClip("win jingle", {out}, 0.5);
}

std::shared_ptr<const AudioClip> MakeHeartbeat() {
  Track out(Frames(0.9));
  const Note thump{.length = 0.3, .frequency = 75, .endFrequency = 42, .glide = 0.05, .attack = 0.006,
                   .decay = 0.06, .release = 0.1, .partials = {1, 0.4, 0.12}};
  Mix(out, RenderNote(thump), 0, 1.0);
  Mix(out, RenderNote(thump), 0.27, 0.7);
  return ToClip("heartbeat", {out}, 0.65);
}

std::shared_ptr<const AudioClip> MakeClick() {
  Track out(Frames(0.05));
  Mix(out, RenderNote({.length = 0.05, .frequency = 1800, .endFrequency = 1200, .glide = 0.01, .attack = 0.0008,
                       .decay = 0.008, .release = 0.015}),
      0, 1.0);
  Mix(out, RenderHiss({.length = 0.02, .attack = 0.0008, .decay = 0.004, .release = 0.008, .cutoff = 4500,
                       .endCutoff = 2500, .rumble = 800, .seed = 5}),
      0, 1.5);
  return ToClip("click", {out}, 0.35);
}

// 80 beats a minute, one bar per chord: Am, F, C, G, each as three pad notes over a bass.
struct Chord {
  std::array<double, 3> pad;
  double bass;
};
constexpr std::array<Chord, 4> kProgression{{
    {{220.00, 261.63, 329.63}, 110.00},
    {{174.61, 220.00, 261.63}, 87.31},
    {{196.00, 261.63, 329.63}, 130.81},
    {{196.00, 246.94, 293.66}, 98.00},
}};
constexpr double kBeat = 0.75;
constexpr double kBar = 4 * kBeat;
constexpr double kLoop = kBar * kProgression.size();

void AddPad(Stereo& out, const Chord& chord, double start) {
  // Each chord rings into the next; the last one dies away by the loop's end so the wrap is silent.
  const double length = std::min(kBar + 0.8, kLoop - start);
  constexpr std::array<double, 3> kPans{-0.4, 0.0, 0.4};
  for (std::size_t i = 0; i < chord.pad.size(); ++i)
    Mix(out, RenderNote({.length = length, .frequency = chord.pad[i], .attack = 0.6, .release = 1.0,
                         .partials = {1, 0.15, 0.04}, .detune = 0.002}),
        start, 0.16, kPans[i]);
}

void AddBass(Stereo& out, const Chord& chord, double start) {
  // Root on beats one and three, and a short pickup that ends with the bar.
  for (double beat : {0.0, 2.0, 3.5}) {
    const double length = beat == 3.5 ? kBeat / 2 : 1.4;
    Mix(out, RenderNote({.length = length, .frequency = chord.bass, .attack = 0.01, .decay = 0.4,
                         .release = 0.25, .partials = {1, 0.45, 0.15}}),
        start + beat * kBeat, beat == 0.0 ? 0.45 : 0.32, 0);
  }
}

void AddArpeggio(Stereo& out, const Chord& chord, double start) {
  // Eighths an octave above the pad: up the chord and back, left and right in turn.
  constexpr std::array<std::size_t, 8> kOrder{0, 1, 2, 1, 0, 1, 2, 1};
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    const double at = start + static_cast<double>(i) * kBeat / 2;
    Mix(out, RenderNote({.length = kBeat / 2, .frequency = 2 * chord.pad[kOrder[i]], .attack = 0.005,
                         .decay = 0.16, .release = 0.08, .partials = {1, 0, 0.12}}),
        at, 0.11, i % 2 == 0 ? -0.3 : 0.3);
  }
}

std::shared_ptr<const AudioClip> MakeMusicLoop() {
  Stereo out{Track(Frames(kLoop)), Track(Frames(kLoop))};
  for (std::size_t bar = 0; bar < kProgression.size(); ++bar) {
    const double start = kBar * static_cast<double>(bar);
    AddPad(out, kProgression[bar], start);
    AddBass(out, kProgression[bar], start);
    AddArpeggio(out, kProgression[bar], start);
  }
  return ToClip("music loop", {out.left, out.right}, 0.4);
}

// Band-limited noise whose brightness drifts, breathing out to silence at the loop point.
Track RenderAir(double length, uint32_t seed, double drift) {
  Track out(Frames(length));
  Noise noise(seed);
  LowPass first, second, below;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The brightness drifts slowly enough to be set every few milliseconds.
    const double at = static_cast<double>(i - i % 128) / kRate;
    const double cutoff = 1300 + 500 * std::sin(kTwoPi * (2 * at / length + drift));
    const double band = second.Step(first.Step(noise.Next(), cutoff), cutoff);
    const double breath = std::pow(std::sin(std::numbers::pi * t / length), 0.35);
    const double gusts = 0.85 + 0.15 * std::sin(kTwoPi * 3 * t / length);
    out[i] = static_cast<float>((band - below.Step(band, 250)) * breath * gusts);
  }
  return out;
}

std::shared_ptr<const AudioClip> MakeAirLoop() {
  constexpr double kLength = 12.0;
  return ToClip("air loop", {RenderAir(kLength, 101, 0.0), RenderAir(kLength, 202, 0.25)}, 0.22);
}

// Each sound is built once, on first use, and shared from then on.
template <std::shared_ptr<const AudioClip> (*Make)()>
std::shared_ptr<const AudioClip> Cached() {
  static const auto clip = Make();
  return clip;
}

// Raise this whenever a loop comes out different, so the files kept by an older build are
// built again instead of played.
constexpr uint32_t kLoopVersion = 1;

std::optional<AudioClipCache>& LoopFiles() {
  static std::optional<AudioClipCache> files;
  return files;
}

// The loops take most of a start's work to build: read from their files when there are some.
template <std::shared_ptr<const AudioClip> (*Make)()>
std::shared_ptr<const AudioClip> Kept(const char* fileName) {
  if (!LoopFiles()) return Make();
  return LoopFiles()->LoadOrBuild(fileName, kLoopVersion, Make);
}

std::shared_ptr<const AudioClip> KeptMusicLoop() { return Kept<MakeMusicLoop>("music-loop.clip"); }
std::shared_ptr<const AudioClip> KeptAirLoop() { return Kept<MakeAirLoop>("air-loop.clip"); }

// Workers of PrepareLoops still running.
std::atomic<int> busyLoopWorkers{0};

}  // namespace

std::shared_ptr<const AudioClip> AudioSynth::Shot() { return Cached<MakeShot>(); }
std::shared_ptr<const AudioClip> AudioSynth::Strike() { return Cached<MakeStrike>(); }
std::shared_ptr<const AudioClip> AudioSynth::KillPop() { return Cached<MakeKillPop>(); }
std::shared_ptr<const AudioClip> AudioSynth::WinJingle() { return Cached<MakeWinJingle>(); }
std::shared_ptr<const AudioClip> AudioSynth::Heartbeat() { return Cached<MakeHeartbeat>(); }
std::shared_ptr<const AudioClip> AudioSynth::Click() { return Cached<MakeClick>(); }
std::shared_ptr<const AudioClip> AudioSynth::MusicLoop() { return Cached<KeptMusicLoop>(); }
std::shared_ptr<const AudioClip> AudioSynth::AirLoop() { return Cached<KeptAirLoop>(); }

void AudioSynth::KeepLoopsIn(const std::filesystem::path& directory) { LoopFiles().emplace(directory); }

std::future<void> AudioSynth::PrepareLoops() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  // One loop a worker: on a first start each takes a tenth of a second to build. A loop asked
  // for meanwhile waits on its clip's one-time initialisation in Cached.
  busyLoopWorkers = 2;
  auto prepare = [](std::shared_ptr<const AudioClip> (*loop)()) {
    return std::async(std::launch::async, [loop] {
      loop();
      --busyLoopWorkers;
    });
  };
  return std::async(std::launch::deferred, [music = prepare(MusicLoop), air = prepare(AirLoop)]() mutable {
    music.get();
    air.get();
  });
#endif
}

bool AudioSynth::LoopsReady() { return busyLoopWorkers == 0; }


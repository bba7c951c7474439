/*
 * Plays small hand-built clips on an Animation component and checks the pose or colour they leave
 * at chosen moments. The clip helpers make two-key ramps, Build puts one animated object into a
 * scene, and Advance feeds the engine frames of one fixed length before X reads the result. The
 * object and animation pointers stay null until a scene is loaded, so a test builds first, then
 * plays, then advances. Tests about time left over at the end of a clip call Frames directly with
 * lengths that miss that end.
 */
#include "platform/objects/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"

namespace platform {
namespace {

// 0.125 adds up exactly in floats, so clip times land on the intended instants.
constexpr double kStep = 0.125;

// Puts one key at 0 and one at length, so the value at time t is from + (to - from) * t / length
// and the last key falls on the clip's end.
AnimationClip Ramp(const std::string& name, TrackKind kind, float length, Vector3 from, Vector3 to,
                   bool loop = false) {
  return AnimationClip{name, length, loop, {AnimationTrack{kind, {{0, from}, {length, to}}}}};
}

// With 0 to 8 over one second, x gains exactly 1 per kStep, which lets the tests compare small
// whole numbers. The y and z keys are 0.
AnimationClip MoveX(const std::string& name, float length, float from, float to, bool loop = false) {
  return Ramp(name, TrackKind::Position, length, {from, 0, 0}, {to, 0, 0}, loop);
}

// An alpha track carries its value in the x part of each key; y and z are filler. The fade lasts
// one second.
AnimationClip Fade(const std::string& name, float from, float to) {
  return Ramp(name, TrackKind::Alpha, 1, {from, 0, 0}, {to, 0, 0});
}

class AnimationTest : public fixtures::EngineTest {
 protected:
  // May be called again within a test: each call repoints object and animation at the newly built
  // scene. The callback moves from the parameter by reference, so it has to run once, before Build
  // returns.
  void Build(std::vector<AnimationClip> clips) {
    LoadScene([&](Scene& s) {
      object = &s.CreateObject("Mover");
      animation = &object->AddComponent<Animation>();
      animation->clips = std::move(clips);
    });
  }
  // Runs whole steps of kStep; `seconds` is a multiple of it.
  void Advance(double seconds) { Frames(static_cast<int>(std::lround(seconds / kStep)), kStep); }
  float X() const { return object->transform().localPosition.x; }

  GameObject* object = nullptr;
  Animation* animation = nullptr;
};

// At 0.75 the time is halfway between the keys at 0.5 (x 2) and 1 (x 4), which gives 3. At 0.25 no
// key has been reached, so the first key's 2 holds, and at 1.75 the last key's 0 holds while the
// clip runs on to its two second end.
TEST_F(AnimationTest, KeysAreLinearAndHeldOutsideTheirSpan) {
  // Keys start late and end early inside a two second clip.
  AnimationClip clip{"bob", 2, false, {AnimationTrack{TrackKind::Position, {{0.5f, {2, 0, 0}}, {1, {4, 0, 0}}, {1.5f, {0, 0, 0}}}}}};
  struct Case {
    double at;
    float x;
    bool playing;
  };
  for (const Case c : {Case{0, 2, true}, Case{0.25, 2, true}, Case{0.75, 3, true}, Case{1, 4, true},
                       Case{1.25, 2, true}, Case{1.75, 0, true}, Case{2.5, 0, false}}) {
    SCOPED_TRACE(c.at);
    Build({clip});
    // A place no key holds: at time 0 Advance runs no frames, so reading 2 there proves that Play
    // itself applied the pose.
    object->transform().localPosition = {9, 9, 9};
    ASSERT_TRUE(animation->Play("bob"));
    Advance(c.at);
    EXPECT_FLOAT_EQ(X(), c.x);
    EXPECT_EQ(animation->IsPlaying("bob"), c.playing);
  }
}

TEST_F(AnimationTest, EveryTrackKindDrivesItsProperty) {
  AnimationClip clip{"pop", 1, false,
                     {AnimationTrack{TrackKind::Position, {{0, {0, 0, 0}}, {1, {0, 4, 0}}}},
                      AnimationTrack{TrackKind::Scale, {{0, {1, 1, 1}}, {1, {3, 3, 3}}}},
                      AnimationTrack{TrackKind::Rotation, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}},
                      AnimationTrack{TrackKind::Alpha, {}}}};  // a track without keys leaves things be
  Build({clip});
  animation->Play("pop");
  // Halfway through each ramp: y is 2, the scale is 1 + (3 - 1) / 2 = 2 and the turn is 45
  // degrees.
  Advance(0.5);
  const Transform& t = object->transform();
  EXPECT_FLOAT_EQ(t.localPosition.y, 2);
  EXPECT_FLOAT_EQ(t.localScale.x, 2);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1 instead of the components.
  EXPECT_NEAR(std::abs(glm::dot(t.localRotation, math::Euler({0, 45, 0}))), 1, 1e-5);
}

TEST_F(AnimationTest, PlayStartsAtOnceAndRestartsFromTheBeginning) {
  Build({MoveX("slide", 1, 0, 8), MoveX("other", 1, 100, 200)});
  object->transform().localPosition.x = 50;
  ASSERT_TRUE(animation->Play("slide"));
  EXPECT_FLOAT_EQ(X(), 0);  // the first pose, before any frame
  Advance(0.5);
  EXPECT_FLOAT_EQ(X(), 4);
  animation->PlayQueued("other");
  animation->Play("slide");  // back to the start, and the queue is gone
  // A quarter second from the start gives 2; going on from the old half second would give 6.
  Advance(0.25);
  EXPECT_FLOAT_EQ(X(), 2);
  // Runs past the end of the clip. Had "other" stayed in the queue, x would now be above 100
  // instead of holding the last pose.
  Advance(1);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_FLOAT_EQ(X(), 8);
}

TEST_F(AnimationTest, QueuedClipStartsWhereThePlayingOneEnds) {
  Build({MoveX("first", 0.5f, 0, 1), MoveX("second", 1, 10, 20)});
  animation->Play("first");
  ASSERT_TRUE(animation->PlayQueued("second"));
  EXPECT_TRUE(animation->IsPlaying("first"));
  // Frames that do not end on the clip's end: the leftover time counts for the next clip.
  Frames(2, 0.3);
  // Of the 0.6 seconds played, "first" used 0.5, so "second" is 0.1 in: 10 + 10 * 0.1 = 11.
  EXPECT_TRUE(animation->IsPlaying("second"));
  EXPECT_NEAR(X(), 11, 1e-4);
  // Brings the total to 1.8 seconds, past the 1.5 that both clips need together.
  Frames(4, 0.3);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_FLOAT_EQ(X(), 20);
}

TEST_F(AnimationTest, SeveralQueuedClipsPassInOneLongFrame) {
  Build({MoveX("a", 0.1f, 0, 1), MoveX("b", 0.1f, 1, 2), MoveX("c", 1, 10, 20)});
  animation->Play("a");
  animation->PlayQueued("b");
  animation->PlayQueued("c");
  // One frame covers the 0.1 seconds of "a" and of "b" and leaves 0.1 for "c". Handing over just
  // once per frame would leave "b" playing.
  Frames(1, 0.3);
  EXPECT_TRUE(animation->IsPlaying("c"));
  EXPECT_NEAR(X(), 11, 1e-4);
}

TEST_F(AnimationTest, QueuedClipWithNothingPlayingStartsAtOnce) {
  Build({MoveX("slide", 1, 10, 20)});
  // With no clip to wait for, queueing acts like Play, down to applying the first pose before any
  // frame.
  ASSERT_TRUE(animation->PlayQueued("slide"));
  EXPECT_TRUE(animation->IsPlaying("slide"));
  EXPECT_FLOAT_EQ(X(), 10);
  Advance(0.25);
  EXPECT_FLOAT_EQ(X(), 12.5f);
}

TEST_F(AnimationTest, StopKeepsThePoseAndDropsTheQueue) {
  Build({MoveX("slide", 1, 0, 8), MoveX("next", 1, 100, 200)});
  animation->Play("slide");
  animation->PlayQueued("next");
  Advance(0.25);
  animation->Stop();
  EXPECT_FALSE(animation->IsPlaying());
  // Long enough for "next" to start and finish if the queue had survived; x stays at the 2 reached
  // after a quarter second.
  Advance(2);
  EXPECT_FLOAT_EQ(X(), 2);
  EXPECT_FALSE(animation->IsPlaying("next"));
}

TEST_F(AnimationTest, TimeScaleZeroFreezesTheClip) {
  Build({MoveX("slide", 1, 0, 8)});
  animation->Play("slide");
  Advance(0.25);
  Time::SetTimeScale(0);
  // These frames still run but add no game time, so the clip waits at 0.25 seconds and later goes
  // on from there to 0.5, where x is 4.
  Advance(1);
  EXPECT_FLOAT_EQ(X(), 2);
  EXPECT_TRUE(animation->IsPlaying());
  Time::SetTimeScale(1);
  Advance(0.25);
  EXPECT_FLOAT_EQ(X(), 4);
}

TEST_F(AnimationTest, LoopingClipWraps) {
  Build({MoveX("spin", 1, 0, 8, true), MoveX("after", 1, 100, 200)});
  animation->Play("spin");
  // Two whole cycles and a quarter of the third: 8 * 0.25 = 2.
  Advance(2.25);
  EXPECT_TRUE(animation->IsPlaying("spin"));
  EXPECT_FLOAT_EQ(X(), 2);
  // Something queued: the loop finishes its cycle and hands over.
  animation->PlayQueued("after");
  // Takes the cycle from 0.25 to 0.75, so the loop is not done yet. The next half second spends
  // 0.25 on finishing it and the rest on "after": 100 + 100 * 0.25 = 125.
  Advance(0.5);
  EXPECT_TRUE(animation->IsPlaying("spin"));
  Advance(0.5);
  EXPECT_TRUE(animation->IsPlaying("after"));
  EXPECT_FLOAT_EQ(X(), 125);  // a quarter second into the next clip
}

TEST_F(AnimationTest, LoopLongerThanAFrameWrapsSeveralCycles) {
  Build({MoveX("blink", 0.1f, 0, 1, true)});
  animation->Play("blink");
  // Stays under the 0.333 seconds of game time that the clock tests expect as the most one frame
  // can add.
  Frames(1, 0.325);  // three and a quarter cycles
  EXPECT_TRUE(animation->IsPlaying("blink"));
  EXPECT_NEAR(X(), 0.25f, 1e-3);
}

TEST_F(AnimationTest, AlphaFadeMultipliesAndRestoresAuthoredAlpha) {
  Image* image = nullptr;
  FilledImage* bar = nullptr;
  RawImage* picture = nullptr;
  TextLabel* label = nullptr;
  LoadScene([&](Scene& s) {
    object = &s.CreateObject("Panel");
    image = &object->AddComponent<Image>();
    image->color = {0.2f, 0.4f, 0.6f, 0.8f};
    GameObject& child = object->CreateChild("Row");
    bar = &child.AddComponent<FilledImage>();
    picture = &child.AddComponent<RawImage>();
    picture->color.a = 0.6f;
    // Sits two levels below the animated object, so the fade has to reach further than direct
    // children.
    label = &child.CreateChild("Text").AddComponent<TextLabel>();
    label->color.a = 0.5f;
    animation = &object->AddComponent<Animation>();
    animation->clips = {Fade("out", 1, 0), Fade("in", 0, 1)};
  });
  animation->Play("out");
  Advance(0.5);
  EXPECT_FLOAT_EQ(image->color.a, 0.4f);
  EXPECT_FLOAT_EQ(bar->color.a, 0.5f);
  EXPECT_FLOAT_EQ(picture->color.a, 0.3f);
  EXPECT_FLOAT_EQ(label->color.a, 0.25f);
  Advance(1);
  EXPECT_EQ(image->color.a, 0);
  EXPECT_EQ(label->color.a, 0);
  // The alphas read 0 by now, so fading in cannot work by multiplying the current colour; the
  // authored values have to be remembered from before the first fade.
  animation->Play("in");
  Advance(1.5);
  EXPECT_FLOAT_EQ(image->color.a, 0.8f);
  EXPECT_FLOAT_EQ(bar->color.a, 1);
  EXPECT_FLOAT_EQ(picture->color.a, 0.6f);
  EXPECT_FLOAT_EQ(label->color.a, 0.5f);
  EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 0.8f}));  // colour untouched
}

TEST_F(AnimationTest, UnknownClipNamesChangeNothing) {
  Build({MoveX("slide", 1, 0, 8), MoveX("next", 1, 100, 200)});
  EXPECT_FALSE(animation->Play());  // no default clip named
  EXPECT_FALSE(animation->PlayQueued("nope"));
  EXPECT_FALSE(animation->IsPlaying());
  animation->Play("slide");
  animation->PlayQueued("next");
  Advance(0.25);
  // A name that is not found has to be refused before the current clip or the queue is touched, so
  // "slide" keeps its place at 0.25 seconds.
  EXPECT_FALSE(animation->Play("nope"));
  EXPECT_FALSE(animation->PlayQueued("nope"));
  EXPECT_TRUE(animation->IsPlaying("slide"));
  EXPECT_FLOAT_EQ(X(), 2);
  Advance(1);
  EXPECT_TRUE(animation->IsPlaying("next"));  // the queue survived
}

TEST_F(AnimationTest, PlayOnStartPlaysTheDefaultClip) {
  Animation* idle = nullptr;
  LoadScene([&](Scene& s) {
    object = &s.CreateObject("Auto");
    animation = &object->AddComponent<Animation>();
    animation->clips = {MoveX("intro", 1, 0, 8)};
    animation->defaultClip = "intro";
    animation->playOnStart = true;
    GameObject& still = s.CreateObject("Still");
    idle = &still.AddComponent<Animation>();
    idle->clips = {MoveX("intro", 1, 0, 8)};
    idle->defaultClip = "intro";
  });
  // One frame lets playOnStart take effect. The idle object differs only in leaving that flag
  // unset, so it waits for Play(), which without a name picks defaultClip.
  Frames(1, kStep);
  EXPECT_TRUE(animation->IsPlaying("intro"));
  EXPECT_FALSE(idle->IsPlaying());
  EXPECT_TRUE(idle->Play());
  EXPECT_TRUE(idle->IsPlaying("intro"));
}

TEST_F(AnimationTest, CopyTakesTheClipsButNotThePlayback) {
  Build({MoveX("slide", 1, 0, 8)});
  animation->defaultClip = "slide";
  animation->Play("slide");
  Advance(0.5);
  // Copied in the middle of playing: the clip list and the default name come along, the running
  // clip does not, and the original plays on undisturbed.
  GameObject& copy = Instantiate(*object);
  auto* copied = copy.GetComponent<Animation>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->IsPlaying());
  ASSERT_NE(copied->Find("slide"), nullptr);
  EXPECT_EQ(copied->defaultClip, "slide");
  EXPECT_TRUE(animation->IsPlaying("slide"));
}

}  // namespace
}  // namespace platform

// Rigid bodies, colliders and contacts, driven through a real engine at one physics step a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/objects/engine.h"
#include "platform/objects/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/objects/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/objects/time.h"

namespace {

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::GameObject;
using platform::Rigidbody;
using platform::SphereCollider;
using platform::Vector3;

// The engine takes one physics step for a frame of this length, so a step count is also a frame
// count and 50 steps make a second.
constexpr double kStep = 0.02;

struct Heard {
  std::string who;
  std::string otherTag;
  // Lets tests check that two contacts were heard in the same step.
  uint64_t frame;
  bool operator==(const Heard&) const = default;
};

// Records every contact its object hears; can destroy its object when it hears one.
class ContactProbe : public platform::Behaviour {
 public:
  // Must be set before the first contact, since OnContact writes through it unchecked.
  std::vector<Heard>* heard = nullptr;
  bool destroyOnContact = false;

 protected:
  void OnContact(const platform::Contact& contact) override {
    heard->push_back({gameObject().name, contact.otherTag, platform::Time::FrameCount()});
    // Only marks the object: it stays valid until the end of the frame, so the other side can
    // still hear the contact.
    if (destroyOnContact) platform::Destroy(gameObject());
  }
};

// Fixed and Trigger have a collider but no Rigidbody; the other three have both.
enum class Kind { Dynamic, Kinematic, Fixed, Trigger, DynamicTrigger };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Dynamic:
      return "dynamic";
    case Kind::Kinematic:
      return "kinematic";
    case Kind::Fixed:
      return "collider only";
    case Kind::Trigger:
      return "trigger";
    case Kind::DynamicTrigger:
      return "trigger with rigid body";
  }
  return "?";
}

class PhysicsTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The empty scene gives the tests a place to create objects in directly, outside a scene
    // function.
    LoadScene([](platform::Scene&) {});
  }

  void Steps(int count) { Frames(count, kStep); }

  // A sphere of the given kind with a contact probe; bodies with a Rigidbody float (no gravity).
  GameObject& Body(const std::string& name, const std::string& tag, Kind kind, Vector3 position,
                   float radius = 0.5f) {
    GameObject& object = scene().CreateObject(name);
    object.tag = tag;
    // The object has no parent, so its local position is also its world position.
    object.transform().localPosition = position;
    auto& collider = object.AddComponent<SphereCollider>();
    collider.radius = radius;
    collider.isTrigger = kind == Kind::Trigger || kind == Kind::DynamicTrigger;
    if (kind == Kind::Dynamic || kind == Kind::Kinematic || kind == Kind::DynamicTrigger) {
      auto& body = object.AddComponent<Rigidbody>();
      // Switched off so that bodies move by the test's own velocities and forces; tests about
      // falling switch it on again.
      body.useGravity = false;
      body.SetKinematic(kind == Kind::Kinematic);
    }
    object.AddComponent<ContactProbe>().heard = &heard;
    return object;
  }

  // Keeps the order in which the contacts were heard, with one entry for each report, so repeats
  // show up.
  std::vector<std::string> TagsHeardBy(const std::string& who) const {
    std::vector<std::string> tags;
    for (const Heard& h : heard)
      if (h.who == who) tags.push_back(h.otherTag);
    return tags;
  }

  platform::PhysicsWorld& physics() { return engine.physics(); }

  std::vector<Heard> heard;
};

using Tags = std::vector<std::string>;

// ---- Who hears a contact, and how often ----

struct PairCase {
  Kind mover;  // set by its transform onto the other, the way viruses chase
  Kind other;
  // False for the pairs in which neither side has a Rigidbody.
  bool reported;
};

TEST_F(PhysicsTest, EachPairKindReportsOnceToBothUntilItSeparates) {
  const PairCase cases[] = {
      {Kind::Dynamic, Kind::Dynamic, true},        {Kind::Dynamic, Kind::Kinematic, true},
      {Kind::Dynamic, Kind::Fixed, true},          {Kind::Dynamic, Kind::Trigger, true},
      {Kind::Kinematic, Kind::Dynamic, true},      {Kind::Kinematic, Kind::Trigger, true},
      {Kind::Kinematic, Kind::Kinematic, true},    {Kind::Kinematic, Kind::Fixed, true},
      {Kind::Trigger, Kind::Dynamic, true},        {Kind::DynamicTrigger, Kind::Fixed, true},
      {Kind::Fixed, Kind::Fixed, false},           {Kind::Fixed, Kind::Trigger, false},
      {Kind::Trigger, Kind::Trigger, false},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(std::string(KindName(c.mover)) + " onto " + KindName(c.other));
    heard.clear();
    GameObject& mover = Body("mover", "M", c.mover, {-3, 0, 0});
    GameObject& other = Body("other", "O", c.other, {0, 0, 0});
    // Places the mover again before each step, measured from where the other one is now, because
    // solid bodies push each other apart and the overlap would otherwise be lost.
    auto follow = [&](float gap, int frames) {
      for (int i = 0; i < frames; ++i) {
        mover.transform().SetPosition(other.transform().position() - Vector3(gap, 0, 0));
        Steps(1);
      }
    };
    // Two radii of 0.5 touch at a distance of 1, so at 3 the pair is well apart.
    follow(3.0f, 3);
    EXPECT_TRUE(heard.empty());
    follow(0.8f, 8);  // overlapping by 0.2 and kept there
    // Eight steps of overlap give one report, not eight.
    EXPECT_EQ(TagsHeardBy("mover"), c.reported ? Tags{"O"} : Tags{});
    EXPECT_EQ(TagsHeardBy("other"), c.reported ? Tags{"M"} : Tags{});
    // Parting and meeting again makes it a new contact, so each side's count goes from one to two.
    follow(3.0f, 3);
    follow(0.8f, 3);
    EXPECT_EQ(TagsHeardBy("mover").size(), c.reported ? 2u : 0u);
    EXPECT_EQ(TagsHeardBy("other").size(), c.reported ? 2u : 0u);
    platform::Destroy(mover);
    platform::Destroy(other);
    // The destruction takes effect in this frame; without it, the bodies of this case would still
    // be there in the next.
    Steps(1);
  }
  EXPECT_EQ(physics().BodyCount(), 0u);
}

TEST_F(PhysicsTest, BothBodiesHearTheContactInTheSameStep) {
  GameObject& tablet = Body("tablet", "Tablet", Kind::Dynamic, {0, 0, 0}, 0.15f);
  Body("virus", "Virus", Kind::Dynamic, {0, 0, -2}, 0.4f);
  tablet.GetComponent<Rigidbody>()->SetVelocity({0, 0, -10});
  // At 0.2 a step, the 1.45 between the surfaces is covered in the eighth step, so 20 leave a
  // margin.
  Steps(20);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].frame, heard[1].frame);
  EXPECT_EQ(TagsHeardBy("tablet"), Tags{"Virus"});
  EXPECT_EQ(TagsHeardBy("virus"), Tags{"Tablet"});
}

TEST_F(PhysicsTest, TriggerNeitherPushesNorIsPushed) {
  GameObject& coat = Body("coat", "Shield", Kind::Trigger, {0, 0, 0}, 1.0f);
  // At 1.2 from the centre it already overlaps the coat, whose reach with the virus's radius is
  // 1.4.
  GameObject& virus = Body("virus", "Virus", Kind::Dynamic, {0, 0, -1.2f}, 0.4f);
  auto& body = *virus.GetComponent<Rigidbody>();
  body.SetVelocity({0, 0, 2});
  Steps(30);  // flies straight through the coat
  EXPECT_EQ(TagsHeardBy("coat"), Tags{"Virus"});
  EXPECT_FLOAT_EQ(body.velocity().z, 2.0f);
  // Thirty steps of 0.04 add up to 1.2. Any push from the coat would show as a difference here.
  EXPECT_NEAR(virus.transform().position().z, -1.2f + 30 * 2 * kStep, 1e-4);
  EXPECT_EQ(coat.transform().position(), Vector3(0, 0, 0));
}

TEST_F(PhysicsTest, VirusChasingByTransformIsHeldOffAndReportedOnce) {
  GameObject& player = scene().CreateObject("player");
  player.tag = "Player";
  // A collider without a Rigidbody, so the player stays put and the virus is the one pushed back.
  auto& capsule = player.AddComponent<CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 2.0f;
  player.AddComponent<ContactProbe>().heard = &heard;
  GameObject& virus = Body("virus", "Virus", Kind::Dynamic, {4, 0, 0}, 0.4f);
  for (int i = 0; i < 100; ++i) {  // reaches the player after about 62
    Vector3 at = virus.transform().position();
    // Moves 0.05 a step straight at the player's centre, taking no account of the collider. From 4
    // down to the touching distance of 0.9 that is 62 steps.
    virus.transform().SetPosition(platform::math::MoveTowards(at, Vector3(0), 2.5f * kStep));
    Steps(1);
  }
  EXPECT_EQ(TagsHeardBy("player"), Tags{"Virus"});
  EXPECT_EQ(TagsHeardBy("virus"), Tags{"Player"});
  // Pushed back out each step, it sinks less than 0.1 into the player (touching at 0.9).
  EXPECT_GT(glm::length(virus.transform().position()), 0.8f);
}

// ---- Destruction ----

struct DestroyCase {
  bool tabletDestroys;
  bool virusDestroys;
};

TEST_F(PhysicsTest, DestroyingInAContactHandlerStillLetsTheOtherBodyHearIt) {
  // One side destroys itself, then the other, then both, so the result does not depend on which
  // one is told first.
  const DestroyCase cases[] = {{true, false}, {false, true}, {true, true}};
  for (const DestroyCase& c : cases) {
    SCOPED_TRACE(std::string("tablet destroys: ") + (c.tabletDestroys ? "yes" : "no") +
                 ", virus destroys: " + (c.virusDestroys ? "yes" : "no"));
    heard.clear();
    GameObject& tablet = Body("tablet", "Tablet", Kind::Dynamic, {0, 0, 0}, 0.15f);
    GameObject& virus = Body("virus", "Virus", Kind::Dynamic, {0, 0, -2}, 0.4f);
    tablet.GetComponent<ContactProbe>()->destroyOnContact = c.tabletDestroys;
    virus.GetComponent<ContactProbe>()->destroyOnContact = c.virusDestroys;
    // The references must not be used once a body may have been destroyed; the handles come back
    // empty instead.
    platform::Handle<GameObject> tabletHandle(&tablet), virusHandle(&virus);
    tablet.GetComponent<Rigidbody>()->SetVelocity({0, 0, -10});
    Steps(15);
    EXPECT_EQ(TagsHeardBy("tablet"), Tags{"Virus"});
    EXPECT_EQ(TagsHeardBy("virus"), Tags{"Tablet"});
    EXPECT_EQ(tabletHandle.Alive(), !c.tabletDestroys);
    EXPECT_EQ(virusHandle.Alive(), !c.virusDestroys);
    // Destroying an object must also take its body out of the physics world, so survivors and
    // bodies have to agree.
    std::size_t left = 2u - (c.tabletDestroys ? 1 : 0) - (c.virusDestroys ? 1 : 0);
    EXPECT_EQ(physics().BodyCount(), left);
    // Get gives null for an object that is gone, so this clears away just the survivors before the
    // next case.
    for (auto* object : {tabletHandle.Get(), virusHandle.Get()})
      if (object != nullptr) platform::Destroy(*object);
    Steps(1);
  }
}

TEST_F(PhysicsTest, BodyThatLeftIsNeverReported) {
  GameObject& mover = Body("mover", "M", Kind::Kinematic, {-3, 0, 0});
  GameObject& gone = Body("gone", "G", Kind::Fixed, {0, 0, 0});
  Steps(1);
  platform::Destroy(gone);
  Steps(1);  // the destruction is applied in this frame
  // Half a unit from where the other body was, well inside the touching distance of 1, so a body
  // left behind would be reported.
  mover.transform().SetPosition({-0.5f, 0, 0});
  Steps(5);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(physics().BodyCount(), 1u);
}

// ---- Joining and leaving ----

enum class Leave { DisableCollider, DeactivateObject };

TEST_F(PhysicsTest, DisabledOrInactiveBodiesLeaveAndRejoinWhereTheyStand) {
  for (Leave how : {Leave::DisableCollider, Leave::DeactivateObject}) {
    SCOPED_TRACE(how == Leave::DisableCollider ? "collider disabled" : "object deactivated");
    heard.clear();
    GameObject& mover = Body("mover", "M", Kind::Kinematic, {-3, 0, 0});
    GameObject& target = Body("target", "T", Kind::Fixed, {0, 0, 0});
    // Two ways out of the physics world that must act alike: switching off the collider alone or
    // the whole object.
    auto setLive = [&](bool live) {
      if (how == Leave::DisableCollider)
        target.GetComponent<SphereCollider>()->SetEnabled(live);
      else
        target.SetActive(live);
    };
    Steps(1);
    setLive(false);
    // Read without a step in between: leaving takes effect at once, and so does the return further
    // down.
    EXPECT_EQ(physics().BodyCount(), 1u);
    // Moved while it has no body, so on its return the body must be placed by the transform and
    // not by the place it left.
    target.transform().SetPosition({5, 0, 0});
    mover.transform().SetPosition({0, 0, 0});  // where the target was
    Steps(3);
    EXPECT_TRUE(heard.empty());
    setLive(true);
    EXPECT_EQ(physics().BodyCount(), 2u);
    Steps(3);
    EXPECT_TRUE(heard.empty());  // it came back at (5, 0, 0), away from the mover
    // Half a unit from the target's new place, which shows that it is solid there again.
    mover.transform().SetPosition({4.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(TagsHeardBy("mover"), Tags{"T"});
    platform::Destroy(mover);
    platform::Destroy(target);
    Steps(1);
  }
}

TEST_F(PhysicsTest, RigidbodyAddedLaterMakesAColliderFall) {
  GameObject& crate = scene().CreateObject("crate");
  crate.AddComponent<BoxCollider>();
  Steps(5);
  // A collider without a Rigidbody does not fall.
  EXPECT_EQ(crate.transform().position(), Vector3(0));
  crate.AddComponent<Rigidbody>();
  Steps(5);
  // Five steps of gravity make a drop of about 0.06, so the limit is passed clearly.
  EXPECT_LT(crate.transform().position().y, -0.01f);
  // Still one: the falling body takes the place of the fixed one and does not join it.
  EXPECT_EQ(physics().BodyCount(), 1u);
}

TEST_F(PhysicsTest, RigidbodyWithoutCollidersFliesThroughEverything) {
  Body("floor", "Floor", Kind::Fixed, {0, 0, 0}, 1.0f);
  GameObject& ghost = scene().CreateObject("ghost");
  ghost.transform().localPosition = {0, 3, 0};
  ghost.AddComponent<Rigidbody>();
  ghost.AddComponent<ContactProbe>().heard = &heard;
  // One second of falling is about 5 units, from 3 down to about -2 and past the floor's lower
  // side at -1.
  Steps(50);
  EXPECT_LT(ghost.transform().position().y, -1.0f);  // fell through the floor
  EXPECT_TRUE(heard.empty());
}

TEST_F(PhysicsTest, CopiedRigidbodyTakesTheSettingsButStartsAtRest) {
  GameObject& prefab = scene().CreateTemplate("virus");
  prefab.AddComponent<SphereCollider>();
  auto& original = prefab.AddComponent<Rigidbody>();
  original.mass = 3;
  original.useGravity = false;
  original.drag = 0.25f;
  original.freezeRotation = true;
  // Velocity and pending force are state of the moment, unlike the settings above, and must stay
  // with the template.
  original.SetVelocity({1, 2, 3});
  original.AddForce({0, 100, 0});
  auto& copy = *platform::Instantiate(prefab).GetComponent<Rigidbody>();
  EXPECT_EQ(copy.mass, 3);
  EXPECT_FALSE(copy.useGravity);
  EXPECT_EQ(copy.drag, 0.25f);
  EXPECT_TRUE(copy.freezeRotation);
  EXPECT_EQ(copy.velocity(), Vector3(0));
  Steps(1);
  EXPECT_EQ(copy.velocity(), Vector3(0));  // the template's pending force did not come along
}

TEST_F(PhysicsTest, MixingTriggerAndSolidCollidersOnOneObjectActsSolidAndSaysSo) {
  GameObject& player = Body("player", "Player", Kind::Fixed, {0, 0, 0}, 0.5f);
  auto& zone = player.AddComponent<SphereCollider>();
  zone.radius = 1.5f;
  zone.isTrigger = true;
  // Out of reach of the solid sphere, which it would touch at 0.9, but inside the 1.9 at which it
  // meets the larger one. If it moves, the larger sphere has pushed it.
  GameObject& ball = Body("ball", "Ball", Kind::Dynamic, {0, 1.5f, 0}, 0.4f);
  Steps(1);
  EXPECT_TRUE(platform::Log::Contains("\"player\" mixes trigger and solid colliders: it acts solid"));
  EXPECT_GT(ball.transform().position().y, 1.5f);  // pushed out of the would-be trigger zone
}

// ---- Motion ----

struct LaunchCase {
  std::vector<float> pushes;  // AddForce calls along -z before one step
  float mass;
  // The sum of the pushes times 0.02 divided by the mass: 500 * 0.02 / 2 gives 5, and 300 + 200 on
  // mass 1 gives 10.
  float speed;
};

TEST_F(PhysicsTest, ForceActsOverOneStepAsAnImpulse) {
  const LaunchCase cases[] = {{{500}, 1, 10}, {{500}, 2, 5}, {{300, 200}, 1, 10}, {{1250}, 1, 25}};
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE("mass " + std::to_string(c.mass) + ", expected speed " + std::to_string(c.speed));
    GameObject& tablet = Body("tablet", "Tablet", Kind::Dynamic, {0, 0, 0}, 0.15f);
    auto& body = *tablet.GetComponent<Rigidbody>();
    body.mass = c.mass;
    for (float push : c.pushes) body.AddForce({0, 0, -push});
    Steps(1);
    EXPECT_NEAR(body.velocity().z, -c.speed, 1e-4);
    // The new velocity already moves the body in the step that applies the force: speed 10 gives
    // 0.2 after one step.
    EXPECT_NEAR(tablet.transform().position().z, -c.speed * kStep, 1e-5);
    Steps(1);  // the force was used up by the first step
    // An unchanged speed shows that the force was cleared; had it stayed, the speed would have
    // doubled.
    EXPECT_NEAR(body.velocity().z, -c.speed, 1e-4);
    EXPECT_NEAR(tablet.transform().position().z, -2 * c.speed * kStep, 1e-5);
    platform::Destroy(tablet);
    Steps(1);
  }
}

TEST_F(PhysicsTest, GravityCanBeSwitchedPerBodyAndChangedForTheWorld) {
  GameObject& blob = Body("blob", "Blob", Kind::Dynamic, {0, 10, 0});
  auto& body = *blob.GetComponent<Rigidbody>();
  Steps(10);
  EXPECT_FLOAT_EQ(body.velocity().y, 0.0f);
  body.useGravity = true;
  Steps(10);
  // Ten steps of 9.81 * 0.02 make 1.962 units a second downwards.
  EXPECT_NEAR(body.velocity().y, -9.81f * 10 * kStep, 1e-4);
  body.useGravity = false;
  // Switching gravity off stops the gain in speed, not the movement.
  float held = body.velocity().y;
  Steps(10);
  EXPECT_FLOAT_EQ(body.velocity().y, held);
  body.useGravity = true;
  physics().gravity = {0, 0, -5};
  Steps(1);
  // The new gravity has no y part, so the fall keeps its speed while z picks up 0.1 in one step.
  EXPECT_FLOAT_EQ(body.velocity().y, held);
  EXPECT_NEAR(body.velocity().z, -5 * kStep, 1e-5);
}

// Turns its body kinematic, without gravity, when it hits something: the toxic blob.
class StickOnContact : public platform::Behaviour {
 protected:
  void OnContact(const platform::Contact&) override {
    // Needs a Rigidbody on the same object, since the result is used without a check.
    auto& body = *gameObject().GetComponent<Rigidbody>();
    body.useGravity = false;
    body.SetKinematic(true);
  }
};

TEST_F(PhysicsTest, KinematicSwitchStopsDeadAndLeavesMotionToTheTransform) {
  GameObject& character = Body("character", "Player", Kind::Fixed, {0, 0, 0}, 0.5f);
  GameObject& blob = Body("blob", "Blob", Kind::Dynamic, {0, 3, 0}, 0.2f);
  auto& body = *blob.GetComponent<Rigidbody>();
  body.useGravity = true;
  blob.AddComponent<StickOnContact>();
  // The fall of 2.3 down to the touching height takes about 35 steps, so the blob has been stuck
  // for a while when it is checked.
  Steps(60);
  ASSERT_EQ(TagsHeardBy("character"), Tags{"Blob"});
  EXPECT_TRUE(body.isKinematic());
  EXPECT_EQ(body.velocity(), Vector3(0));
  Vector3 stuck = blob.transform().position();
  // The radii 0.5 and 0.2 touch at 0.7. The tolerance allows for where within a step the contact
  // was found.
  EXPECT_NEAR(stuck.y, 0.7f, 0.1f);  // resting on top of the character
  Steps(20);
  EXPECT_EQ(blob.transform().position(), stuck);
  body.AddForce({0, 1000, 0});
  // Neither a force nor a velocity may move a kinematic body, and neither may be saved up for
  // later, as the last check shows.
  body.SetVelocity({5, 0, 0});
  Steps(5);
  EXPECT_EQ(blob.transform().position(), stuck);
  // Carried by its transform, it pushes a dynamic body out of its way.
  GameObject& ball = Body("ball", "Ball", Kind::Dynamic, {0, 3, 0}, 0.2f);
  blob.transform().SetPosition({0, 2.7f, 0});  // a jump of two units, into the ball
  Steps(3);
  EXPECT_GT(ball.transform().position().y, 3.05f);
  // A speed worked out from the jump, two units in 0.02 seconds, would be 100 and would throw the
  // ball away.
  EXPECT_LT(glm::length(ball.GetComponent<Rigidbody>()->velocity()), 1.0f);  // pushed, not flung
  // Switched back, it starts from rest and falls again.
  character.transform().SetPosition({20, 0, 0});
  // Taken out of the way as the character is, so the blob falls freely.
  ball.transform().SetPosition({20, 3, 0});
  body.useGravity = true;
  body.SetKinematic(false);
  Steps(10);
  // Exactly ten steps of gravity from rest: the force and velocity given while it was kinematic
  // are not in it.
  EXPECT_NEAR(body.velocity().y, -9.81f * 10 * kStep, 1e-4);
}

TEST_F(PhysicsTest, TeleportKeepsTheVelocityOfADynamicBody) {
  GameObject& tablet = Body("tablet", "Tablet", Kind::Dynamic, {0, 0, 0}, 0.15f);
  auto& body = *tablet.GetComponent<Rigidbody>();
  body.SetVelocity({0, 0, -10});
  Steps(2);
  tablet.transform().SetPosition({5, 1, 0});
  Steps(1);
  EXPECT_NEAR(tablet.transform().position().x, 5.0f, 1e-5);
  EXPECT_NEAR(tablet.transform().position().y, 1.0f, 1e-5);
  // One step of movement counted from the new place; the two steps before the teleport leave
  // nothing behind in the position.
  EXPECT_NEAR(tablet.transform().position().z, -10 * kStep, 1e-5);
  EXPECT_FLOAT_EQ(body.velocity().z, -10.0f);
}

TEST_F(PhysicsTest, DragTakesItsShareOfTheSpeedEachSecond) {
  GameObject& tablet = Body("tablet", "Tablet", Kind::Dynamic, {0, 0, 0}, 0.15f);
  auto& body = *tablet.GetComponent<Rigidbody>();
  body.drag = 0.5f;
  body.SetVelocity({10, 0, 0});
  Steps(50);  // one second
  // A drag of 0.5 leaves half the speed after a second. Taking 1% off in each of the 50 steps
  // would leave about 6.05 and fail here.
  EXPECT_NEAR(body.velocity().x, 5.0f, 1e-3);
}

TEST_F(PhysicsTest, FrozenRotationKeepsABodyUprightWhenHitOffCentre) {
  for (bool freeze : {false, true}) {
    SCOPED_TRACE(freeze ? "frozen" : "free");
    GameObject& ledge = scene().CreateObject("ledge");
    ledge.AddComponent<BoxCollider>().size = {2, 1, 2};
    GameObject& crate = scene().CreateObject("crate");
    // Its centre at 1.2 is beyond the ledge's edge at 1, so a body that is free to turn tips over.
    crate.transform().localPosition = {1.2f, 1.2f, 0};  // overhangs the ledge's edge
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>().freezeRotation = freeze;
    Steps(40);
    // The angle in radians from the unrotated pose, whichever way the crate turned.
    float turned = glm::angle(crate.transform().rotation());
    if (freeze)
      EXPECT_FLOAT_EQ(turned, 0.0f);
    else
      EXPECT_GT(turned, 0.1f);
    platform::Destroy(ledge);
    platform::Destroy(crate);
    Steps(1);
  }
}

// ---- Placement ----

TEST_F(PhysicsTest, CopyMadeUnderAParentStartsWhereItsTransformSays) {
  // With and without a step under the parent, so that the body is right both when it was made
  // before the detaching and when it was not.
  for (bool stepUnderParent : {true, false}) {
    SCOPED_TRACE(stepUnderParent ? "stepped while a child" : "detached at once");
    GameObject& muzzle = scene().CreateObject("muzzle");
    muzzle.transform().localPosition = {2, 1, 0};
    muzzle.transform().SetEulerAngles({0, 90, 0});  // forward (-z) turned to -x
    GameObject& prefab = scene().CreateTemplate("tablet");
    prefab.transform().localPosition = {0, 0, -1};
    prefab.AddComponent<SphereCollider>().radius = 0.15f;
    prefab.AddComponent<Rigidbody>().useGravity = false;
    // The template's local offset of one unit along -z is turned to -x by the muzzle, which puts
    // the copy at x = 2 - 1 = 1.
    GameObject& tablet = platform::Instantiate(prefab, &muzzle.transform());
    Vector3 start = tablet.transform().position();
    ASSERT_NEAR(start.x, 1.0f, 1e-5);  // one unit in front of the muzzle
    if (stepUnderParent) Steps(1);
    // The second argument keeps the world position; the local values are recalculated for having
    // no parent.
    tablet.transform().SetParent(nullptr, true);
    tablet.GetComponent<Rigidbody>()->SetVelocity({0, 0, -10});
    Steps(1);
    EXPECT_NEAR(tablet.transform().position().x, start.x, 1e-5);
    EXPECT_NEAR(tablet.transform().position().y, start.y, 1e-5);
    // The velocity is in world axes, so the muzzle's turn does not bend the path.
    EXPECT_NEAR(tablet.transform().position().z, start.z - 10 * kStep, 1e-5);
    platform::Destroy(muzzle);
    platform::Destroy(tablet);
    Steps(1);
  }
}

struct PlacementCase {
  const char* what;
  void (*build)(GameObject& object);
  // Whether the shape reaches the near side of the probe ball, which is at x = 1.4.
  bool touches;
};

TEST_F(PhysicsTest, CollidersFollowCentreRotationAndScale) {
  // Every shape below sits at the origin; the probe is a small ball at x = 1.5.
  const PlacementCase cases[] = {
      {"plain sphere", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, false},
      {"sphere with centre", [](GameObject& o) { o.AddComponent<SphereCollider>().center = {1, 0, 0}; }, true},
      {"sphere scaled 3",
       [](GameObject& o) {
         o.AddComponent<SphereCollider>();
         // Scales the default sphere from 0.5 to 1.5, just past 1.4.
         o.transform().localScale = {3, 3, 3};
       },
       true},
      {"sphere under a parent scaled 3",
       [](GameObject& o) {
         o.AddComponent<SphereCollider>();
         GameObject& parent = o.scene()->CreateObject("parent");
         parent.transform().localScale = {3, 3, 3};
         // With false the local values are kept, so the child takes on its parent's scale; keeping
         // the world pose would cancel it out.
         o.transform().SetParent(&parent.transform(), false);
       },
       true},
      {"long box along x", [](GameObject& o) { o.AddComponent<BoxCollider>().size = {4, 0.2f, 0.2f}; }, true},
      {"long box turned to z",
       [](GameObject& o) {
         o.AddComponent<BoxCollider>().size = {4, 0.2f, 0.2f};
         // Half the length, 2, now points along z, which leaves 0.1 along x.
         o.transform().SetEulerAngles({0, 90, 0});
       },
       false},
      {"standing capsule",
       [](GameObject& o) {
         auto& capsule = o.AddComponent<CapsuleCollider>();
         capsule.radius = 0.2f;
         // A capsule's length runs along y, so standing it reaches 0.2 along x.
         capsule.height = 4;
       },
       false},
      {"capsule laid along x",
       [](GameObject& o) {
         auto& capsule = o.AddComponent<CapsuleCollider>();
         capsule.radius = 0.2f;
         capsule.height = 4;
         // Turning about z lays the length along x, where it reaches 2.
         o.transform().SetEulerAngles({0, 0, 90});
       },
       true},
      {"capsule stretched by y scale",
       [](GameObject& o) {
         auto& capsule = o.AddComponent<CapsuleCollider>();
         capsule.radius = 0.2f;
         capsule.height = 1;
         o.transform().SetEulerAngles({0, 0, 90});
         // The scale works along the capsule's own axes before the turn: the half height of 0.5
         // becomes 1.5, and that then lies along x.
         o.transform().localScale = {1, 3, 1};
       },
       true},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    Body("probe", "Probe", Kind::Kinematic, {1.5f, 0, 0}, 0.1f);
    GameObject& shape = scene().CreateObject("shape");
    shape.tag = "Shape";
    c.build(shape);
    Steps(1);
    EXPECT_EQ(TagsHeardBy("probe"), c.touches ? Tags{"Shape"} : Tags{});
    // Destroying a parent takes its children along, so roots are enough. Objects are marked here
    // and removed later, which keeps the list intact during the loop.
    for (auto& object : engine.world().objects())
      if (object->IsAlive() && object->transform().parent() == nullptr) platform::Destroy(*object);
    Steps(1);
  }
}

TEST_F(PhysicsTest, ColliderChangesTakeEffectAtTheNextStep) {
  Body("probe", "Probe", Kind::Kinematic, {1.5f, 0, 0}, 0.1f);
  GameObject& grower = Body("grower", "Grower", Kind::Dynamic, {0, 0, 0}, 0.5f);
  Steps(2);
  EXPECT_TRUE(heard.empty());
  // Set directly on the field with no further call; the step has to notice the change itself. The
  // sphere now reaches 1.5, past the probe's near side at 1.4.
  grower.GetComponent<SphereCollider>()->radius = 1.5f;
  Steps(1);
  EXPECT_EQ(TagsHeardBy("probe"), Tags{"Grower"});
  // Becoming a trigger, it no longer pushes what it touches.
  grower.GetComponent<SphereCollider>()->isTrigger = true;
  // Well inside the grown sphere, so a solid one would push it out at once.
  GameObject& ball = Body("ball", "Ball", Kind::Dynamic, {0, 1, 0}, 0.5f);
  Steps(5);
  EXPECT_EQ(ball.transform().position(), Vector3(0, 1, 0));
  EXPECT_EQ(TagsHeardBy("ball"), Tags{"Grower"});
}

// ---- Fast bodies and triggers ----

struct ShotCase {
  float speed;
  float offset;  // sideways miss distance of the centres; 0.55 is where the surfaces meet
};

TEST_F(PhysicsTest, FastSmallTabletDoesNotPassThroughAVirus) {
  // At speed 25 the tablet moves 0.5 a step and is at z = -5 and -5.5 around the virus. With an
  // offset of 0.5 the centres are then 0.559 apart, just beyond 0.55, though the path between
  // comes within 0.5. Checking the end positions alone would miss that hit.
  const ShotCase cases[] = {{10, 0}, {25, 0}, {25, 0.3f}, {25, 0.5f}, {10, 0.5f}};
  for (const ShotCase& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + ", offset " + std::to_string(c.offset));
    heard.clear();
    GameObject& tablet = Body("tablet", "Tablet", Kind::Dynamic, {c.offset, 0, 0}, 0.15f);
    // Placed so that no two step positions of the tablet overlap the virus at 25 units/s.
    GameObject& virus = Body("virus", "Virus", Kind::Dynamic, {0, 0, -5.25f}, 0.4f);
    tablet.GetComponent<Rigidbody>()->SetVelocity({0, 0, -c.speed});
    Steps(30);
    // Knocked away, the virus may be caught up with and touched again.
    ASSERT_FALSE(heard.empty());
    // Looks at the first contact, because later ones may follow.
    EXPECT_EQ(TagsHeardBy("virus").front(), "Tablet");
    EXPECT_EQ(TagsHeardBy("tablet").front(), "Virus");
    EXPECT_GT(glm::length(virus.GetComponent<Rigidbody>()->velocity()), 0.1f);
    platform::Destroy(tablet);
    platform::Destroy(virus);
    Steps(1);
  }
}

TEST_F(PhysicsTest, TwoTabletsEnteringOneTriggerInOneStepBothReachIt) {
  Body("pickup", "Pickup", Kind::Trigger, {0, 0, -2}, 0.5f);
  // The tablets fly 0.6 apart with radii of 0.15, so they do not touch each other, and both are
  // equally far from the pickup.
  GameObject& left = Body("left", "Tablet", Kind::Dynamic, {-0.3f, 0, 0}, 0.15f);
  GameObject& right = Body("right", "Tablet", Kind::Dynamic, {0.3f, 0, 0}, 0.15f);
  left.GetComponent<Rigidbody>()->SetVelocity({0, 0, -10});
  right.GetComponent<Rigidbody>()->SetVelocity({0, 0, -10});
  Steps(30);
  ASSERT_EQ(TagsHeardBy("pickup"), (Tags{"Tablet", "Tablet"}));
  // Two reports at the pickup and one at each tablet.
  EXPECT_EQ(heard.size(), 4u);
  for (const Heard& h : heard) EXPECT_EQ(h.frame, heard[0].frame);
  // A trigger takes no speed from what enters it.
  EXPECT_FLOAT_EQ(left.GetComponent<Rigidbody>()->velocity().z, -10.0f);
  EXPECT_FLOAT_EQ(right.GetComponent<Rigidbody>()->velocity().z, -10.0f);
}

// ---- Determinism ----

struct DropRun {
  std::vector<Vector3> positions;
  std::vector<Heard> heard;
};

// Balls dropped onto a floor and onto each other, in an engine of its own.
DropRun DropBalls() {
  platform::Engine engine;
  DropRun run;
  // The scene function and the probes write into run through references, so it has to outlive the
  // frames below.
  engine.scenes().Register("Drop", [&run](platform::Scene& scene) {
    GameObject& floor = scene.CreateObject("floor");
    floor.tag = "Floor";
    floor.AddComponent<BoxCollider>().size = {20, 1, 20};
    for (int i = 0; i < 12; ++i) {
      GameObject& ball = scene.CreateObject("ball " + std::to_string(i));
      ball.tag = "Ball " + std::to_string(i);
      // Spread a little sideways so that the balls knock each other off line. They start 0.9 apart
      // in height with a diameter of 0.8, so none overlap: ball 5 is at (0.3, 5.5, 0.2).
      ball.transform().localPosition = {0.3f * static_cast<float>(i % 4), 1.0f + 0.9f * static_cast<float>(i), 0.1f * static_cast<float>(i % 3)};
      ball.AddComponent<SphereCollider>().radius = 0.4f;
      ball.AddComponent<Rigidbody>();
      ball.AddComponent<ContactProbe>().heard = &run.heard;
    }
  });
  engine.scenes().LoadScene("Drop");
  engine.RunFrame(kStep);
  for (int i = 0; i < 150; ++i) engine.RunFrame(kStep);
  // In the order of the world's object list, so two runs also have to agree on that order.
  for (auto& object : engine.world().objects()) run.positions.push_back(object->transform().position());
  return run;
}

TEST_F(PhysicsTest, SameInputsGiveTheSameRun) {
  DropRun first = DropBalls();
  DropRun second = DropBalls();
  ASSERT_GT(first.heard.size(), 12u);  // every ball reached the floor or another ball
  // Compared exactly, without a tolerance, frame numbers included: each contact has to come in the
  // same order and in the same frame.
  EXPECT_EQ(first.heard, second.heard);
  EXPECT_EQ(first.positions, second.positions);
}

}  // namespace

/*
 * Checks the geometry of transforms: directions, the order of Euler turns, world values through
 * parents, reparenting and aiming. Most tests place objects in an empty scene, set local or world
 * values and compare what the transform derives from them. The maths helpers at the end are tested
 * without an engine. An unturned object faces -z with y up, and the expected vectors follow from
 * that.
 */
#include <gtest/gtest.h>

#include "fixtures/engine_fixture.h"
#include "platform/objects/math.h"
#include "platform/objects/scene.h"

namespace {

using platform::Quaternion;
using platform::Vector3;
namespace math = platform::math;

// Compares each component by itself, so one wrong axis is reported by name. A failure is reported
// at a line in this helper, not at the calling test.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    LoadScene([](platform::Scene&) {});
  }
  platform::GameObject& Make(const char* name) { return scene().CreateObject(name); }
};

TEST_F(TransformTest, DirectionsOfAnUnturnedObject) {
  auto& o = Make("o");
  ExpectNear(o.transform().forward(), {0, 0, -1});
  ExpectNear(o.transform().right(), {1, 0, 0});
  ExpectNear(o.transform().up(), {0, 1, 0});
}

// In the first case X lifts forward to (0, 1, 0), which the turn about Y leaves alone; with Y
// first it would end at (-1, 0, 0). In the second, Z takes x to y and X then takes y to z. The
// single-axis cases fix the sense of the turns.
TEST_F(TransformTest, EulerAnglesTurnAboutZThenXThenY) {
  // Each case would come out differently in any other order.
  struct Case {
    Vector3 euler, vector, expected;
  } cases[] = {
      {{90, 90, 0}, {0, 0, -1}, {0, 1, 0}},
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 0, -1}, {-1, 0, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) ExpectNear(math::Euler(c.euler) * c.vector, c.expected);
}

TEST_F(TransformTest, WorldValuesGoThroughEveryParent) {
  auto& parent = Make("parent");
  auto& child = parent.CreateChild("child");
  parent.transform().localPosition = {10, 0, 0};
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().localScale = {2, 2, 2};
  child.transform().localPosition = {0, 0, -1};  // one unit ahead of the parent, before scaling
  // Scale comes first, then rotation, then the move: (0, 0, -1) becomes (0, 0, -2), then (-2, 0,
  // 0), then (8, 0, 0).
  ExpectNear(child.transform().position(), {8, 0, 0});
  ExpectNear(child.transform().forward(), {-1, 0, 0});

  child.transform().SetPosition({10, 4, 0});
  // Setting a world position runs the same steps backwards: less the parent's position it is (0,
  // 4, 0), the turn about Y leaves that alone, and dividing by the scale of 2 gives (0, 2, 0).
  ExpectNear(child.transform().localPosition, {0, 2, 0});
  ExpectNear(child.transform().position(), {10, 4, 0});

  // The first number is w, so this is no rotation at all. It is set in world terms, so the child
  // must cancel its parent's 90 degrees to face -z.
  child.transform().SetRotation(Quaternion{1, 0, 0, 0});
  ExpectNear(child.transform().forward(), {0, 0, -1});
}

// Keeping the world placement under a parent at x 5 makes the local position (-4, 2, 3). Detaching
// the same way restores (1, 2, 3), which the second attachment then keeps as local, so the world x
// becomes 6.
TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalOne) {
  auto& a = Make("a");
  auto& b = Make("b");
  a.transform().localPosition = {5, 0, 0};
  b.transform().localPosition = {1, 2, 3};
  b.transform().SetParent(&a.transform(), true);
  ExpectNear(b.transform().position(), {1, 2, 3});
  b.transform().SetParent(nullptr, true);
  b.transform().SetParent(&a.transform(), false);
  ExpectNear(b.transform().position(), {6, 2, 3});
  EXPECT_EQ(a.transform().GetChild(0), &b.transform());
  EXPECT_EQ(a.transform().GetChild(1), nullptr);
  // A parent cannot become its own descendant's child.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithWorldUp) {
  auto& o = Make("o");
  o.transform().localPosition = {1, 1, 1};
  o.transform().LookAt({4, 1, 5});
  // The direction is the target less the object's own position: (4, 1, 5) less (1, 1, 1).
  ExpectNear(o.transform().forward(), glm::normalize(Vector3{3, 0, 4}));
  ExpectNear(o.transform().up(), {0, 1, 0});
  // Straight up: a stable sideways axis instead of a degenerate rotation.
  o.transform().LookAt({1, 9, 1});
  ExpectNear(o.transform().forward(), {0, 1, 0});
  // The length is checked because a sideways axis derived from two parallel vectors could collapse
  // to zero or to no number.
  EXPECT_NEAR(glm::length(o.transform().right()), 1.0f, 1e-5f);
}

// About the world's y axis the same turn would have swung up from (-1, 0, 0) to (0, 0, 1).
TEST_F(TransformTest, RotateInOwnFrameSpinsAboutTheLocalAxis) {
  auto& o = Make("o");
  o.transform().SetEulerAngles({0, 0, 90});  // lying on its side: local up points to -x
  o.transform().Rotate({0, 90, 0}, platform::Space::Self);
  // A turn about its own up axis keeps up where it was.
  ExpectNear(o.transform().up(), {-1, 0, 0});
}

// The second case has 1 left to go and a step of 3, so it stops at the target. The third has no
// distance at all, where dividing by the length would spoil the result.
TEST(MathTest, MoveTowardsNeverOvershoots) {
  ExpectNear(math::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  ExpectNear(math::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  ExpectNear(math::MoveTowards({2, 2, 2}, {2, 2, 2}, 1), {2, 2, 2});
}

// A straight blend of the two vectors would give (0.95, 0, 0.15), about 0.96 long, so the length
// of 1.1 shows that length and direction are treated apart.
TEST(MathTest, VectorGlideTurnsDirectionAndBlendsLength) {
  // 5% of the way: the direction turns by 5% of 90 degrees, the length goes 5% from 1 to 3.
  Vector3 result = math::SlerpVectors({1, 0, 0}, {0, 0, 3}, 0.05f);
  EXPECT_NEAR(glm::length(result), 1.1f, 1e-5f);
  float angle = glm::degrees(std::acos(glm::dot(glm::normalize(result), Vector3{1, 0, 0})));
  EXPECT_NEAR(angle, 4.5f, 1e-3f);
  ExpectNear(math::SlerpVectors({1, 0, 0}, {0, 0, 3}, 2.0f), {0, 0, 3});  // t is clamped
  ExpectNear(math::SlerpVectors({1, 0, 0}, {0, 0, 3}, -1.0f), {1, 0, 0});
}

}  // namespace

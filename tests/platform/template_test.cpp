/*
 * Checks that copies made from a template are independent of it and correctly wired. Templates are
 * built inside the scene loading callback, and Instantiate then makes copies whose references,
 * values and placement are compared with the original. The last test stands apart: it needs no
 * engine and checks the handles that such references are made of.
 */
#include <gtest/gtest.h>

#include "fixtures/engine_fixture.h"
#include "platform/objects/scene.h"

namespace {

// Holds the kinds of reference a copy must sort out: to a child, to an outside object, to a
// component and a list mixing both sides. It has no copying code of its own.
class Gun : public platform::Behaviour {
 public:
  platform::Handle<platform::GameObject> muzzle;       // inside the tree
  platform::Handle<platform::GameObject> target;       // outside the tree
  platform::Handle<Gun> self;                          // a component inside the tree
  std::vector<platform::Handle<platform::GameObject>> parts;
  float speed = 1;
};

class TemplateTest : public fixtures::EngineTest {};

// A handle to something inside the copied tree must lead to its counterpart in the copy, and a
// handle to something outside must stay as it is. The same holds for each element of the vector on
// its own.
TEST_F(TemplateTest, ACopyPointsItsInnerReferencesAtItsOwnParts) {
  platform::GameObject* templ = nullptr;
  platform::GameObject* outside = nullptr;
  LoadScene([&](platform::Scene& s) {
    outside = &s.CreateObject("player");
    templ = &s.CreateTemplate("gun");
    auto& muzzle = templ->CreateChild("muzzle");
    auto& gun = templ->AddComponent<Gun>();
    gun.muzzle = &muzzle;
    gun.target = outside;
    gun.self = &gun;
    gun.parts = {&muzzle, outside};
  });
  auto& copy = platform::Instantiate(*templ);
  Gun* copied = copy.GetComponent<Gun>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->muzzle.Get(), &copy.transform().GetChild(0)->gameObject());
  EXPECT_NE(copied->muzzle.Get(), &templ->transform().GetChild(0)->gameObject());
  EXPECT_EQ(copied->target.Get(), outside);
  EXPECT_EQ(copied->self.Get(), copied);
  ASSERT_EQ(copied->parts.size(), 2u);
  EXPECT_EQ(copied->parts[0].Get(), copied->muzzle.Get());
  EXPECT_EQ(copied->parts[1].Get(), outside);
  // The template itself is untouched.
  EXPECT_EQ(templ->GetComponent<Gun>()->muzzle.Get(), &templ->transform().GetChild(0)->gameObject());
  EXPECT_TRUE(templ->IsTemplate());
  EXPECT_FALSE(copy.IsTemplate());
}

// Values are taken at the moment of copying: the first copy keeps speed 1 after the template goes
// to 7, and the second starts with 7.
TEST_F(TemplateTest, ChangingATemplateChangesEveryLaterCopy) {
  platform::GameObject* templ = nullptr;
  LoadScene([&](platform::Scene& s) { templ = &s.CreateTemplate("virus").AddComponent<Gun>().gameObject(); });
  auto& before = platform::Instantiate(*templ);
  templ->GetComponent<Gun>()->speed = 7;
  auto& after = platform::Instantiate(*templ);
  EXPECT_EQ(before.GetComponent<Gun>()->speed, 1);
  EXPECT_EQ(after.GetComponent<Gun>()->speed, 7);
}

TEST_F(TemplateTest, ACopyUnderAParentKeepsItsLocalPlacementAPlacedCopyGoesWhereItIsPut) {
  platform::GameObject* templ = nullptr;
  platform::GameObject* muzzle = nullptr;
  LoadScene([&](platform::Scene& s) {
    templ = &s.CreateTemplate("tablet");
    templ->transform().localPosition = {0, 0, -0.5f};
    muzzle = &s.CreateObject("muzzle");
    muzzle->transform().localPosition = {3, 1, 0};
  });
  auto& child = platform::Instantiate(*templ, &muzzle->transform());
  EXPECT_EQ(child.transform().parent(), &muzzle->transform());
  // The template's local (0, 0, -0.5) is added to the parent at (3, 1, 0), giving (3, 1, -0.5) in
  // the world.
  EXPECT_NEAR(child.transform().position().x, 3, 1e-5f);
  EXPECT_NEAR(child.transform().position().z, -0.5f, 1e-5f);
  // The given position replaces the template's own offset. A turn of 90 degrees about Y takes
  // forward from (0, 0, -1) to (-1, 0, 0).
  auto& placed = platform::Instantiate(*templ, {9, 8, 7}, platform::math::Euler({0, 90, 0}));
  EXPECT_NEAR(placed.transform().position().y, 8, 1e-5f);
  EXPECT_NEAR(placed.transform().forward().x, -1, 1e-5f);
}

TEST(HandleTest, AHandleReadsGoneOnceItsObjectIsDestroyedEvenWhenTheSlotIsReused) {
  platform::Handle<platform::Object> stale;
  {
    platform::Object first;
    stale = &first;
    EXPECT_TRUE(stale);
  }
  EXPECT_FALSE(stale);
  platform::Object reuser;  // likely takes the freed slot
  EXPECT_FALSE(stale);
  EXPECT_EQ(stale.Get(), nullptr);
  platform::Handle<platform::Object> none;
  EXPECT_FALSE(none);
}

}  // namespace

/*
 * Covers a dependency check whose answer arrives on a worker thread, and the default app that can
 * be requested from there. Each test starts checks, calls WaitForChecks and only then reads what
 * the continuations wrote. Cloud keeps its state in statics, so Shutdown runs before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "platform/outside/cloud.h"
#include "platform/objects/log.h"

namespace {

using platform::Cloud;
using platform::DependencyStatus;

class CloudTest : public testing::Test {
 protected:
  void SetUp() override {
    Cloud::Shutdown();
    platform::Log::Clear();
  }
  void TearDown() override { Cloud::Shutdown(); }
};

TEST_F(CloudTest, TheContinuationRunsOnAWorkerWithTheAnswerOfTheCheck) {
  struct Case {
    std::optional<DependencyStatus> answer;  // nothing: the task fails without a status
  };
  const std::vector<Case> cases = {{DependencyStatus::Available}, {DependencyStatus::UnavailableUpdateRequired}, {std::nullopt}};
  for (const Case& c : cases) {
    Cloud::SetLocalCheckAnswer(c.answer);
    // The outer optional tells whether the continuation ran, the inner one what it was given. A
    // single optional could not tell a failed task from a continuation that was never called.
    std::optional<std::optional<DependencyStatus>> received;
    std::thread::id ranOn;
    Cloud::CheckAndFixDependenciesAsync([&](std::optional<DependencyStatus> status) {
      received = status;
      ranOn = std::this_thread::get_id();
    });
    // The continuation writes to locals by reference, so this wait has to come before they are
    // read or go out of scope.
    Cloud::WaitForChecks();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, c.answer);
    EXPECT_NE(ranOn, std::this_thread::get_id()) << "not on the main thread";
  }
}

TEST_F(CloudTest, ContinuationsWriteTheLogFromTheirWorkers) {
  constexpr int kChecks = 8;
  for (int i = 0; i < kChecks; ++i)
    Cloud::CheckAndFixDependenciesAsync([](std::optional<DependencyStatus>) { platform::Log::Info("checked"); });
  // All eight checks are started before this one wait, so their workers may write to the log at
  // the same time.
  Cloud::WaitForChecks();
  EXPECT_EQ(platform::Log::Count("checked"), static_cast<std::size_t>(kChecks)) << "no line lost between threads";
}

TEST_F(CloudTest, TheDefaultAppIsMadeOnceOnFirstRequestFromAnyThread) {
  EXPECT_FALSE(Cloud::HasDefaultApp());
  const platform::CloudApp* fromWorker = nullptr;
  Cloud::CheckAndFixDependenciesAsync([&](std::optional<DependencyStatus>) { fromWorker = &Cloud::DefaultApp(); });
  Cloud::WaitForChecks();
  EXPECT_TRUE(Cloud::HasDefaultApp());
  // The worker asked first and the main thread got the same address, so the second request made no
  // new app.
  EXPECT_EQ(&Cloud::DefaultApp(), fromWorker);
  Cloud::Shutdown();
  EXPECT_FALSE(Cloud::HasDefaultApp());
}

}  // namespace

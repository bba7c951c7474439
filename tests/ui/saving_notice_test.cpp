// The main menu's notice while progress cannot be saved.
#include "ui/saving_notice.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/engine_fixture.h"
#include "platform/objects/game_object.h"
#include "platform/storage/prefs.h"
#include "platform/objects/scene.h"
#include "platform/interface/ui.h"
#include "services/local/game_services_store.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own empty folder and can point the global preferences at a store inside it.
class SavingNoticeTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The tests' stores are locals of the test body and have ended by now, so the global pointer
    // must not outlive them.
    platform::Prefs::Use(nullptr);
    fs::remove_all(dir_);
  }

  // The notice sits on the parent and its label on a child, so a test reads whether the notice
  // shows from the child's own active flag.
  platform::Handle<platform::TextLabel> BuildNotice() {
    platform::Handle<platform::TextLabel> label;
    LoadScene([&label](platform::Scene& s) {
      auto& menu = s.CreateObject("Main Menu");
      auto& notice = menu.AddComponent<SavingNotice>();
      label = &menu.CreateChild("Saving Notice").AddComponent<platform::TextLabel>();
      notice.label = label;
    });
    return label;
  }

  // The process id keeps test processes running at the same time out of each other's folders.
  fs::path dir_ = fs::temp_directory_path() / ("pillstorm_saving_notice_" + std::to_string(getpid()));
};

TEST_F(SavingNoticeTest, SaysWhyWhileProgressCannotBeSavedAndGoesOnceItIsSaved) {
  // A plain file where the path needs a folder makes the store's database impossible to create.
  std::ofstream(dir_ / "blocker") << "a file where the data folder should be";
  platform::PrefsStore store(dir_ / "blocker" / "prefs.db");
  platform::Prefs::Use(&store);
  auto label = BuildNotice();
  platform::Prefs::SetInt("HighScore", 5);
  Frames(1);
  ASSERT_TRUE(label);
  EXPECT_TRUE(label->gameObject().activeSelf());
  // Searching backwards from position 0 can match just at the start, so this is a prefix test.
  EXPECT_EQ(label->text.rfind("Progress cannot be saved: ", 0), 0u) << label->text;
  EXPECT_GT(label->text.size(), std::string("Progress cannot be saved: ").size()) << "and why";

  fs::remove(dir_ / "blocker");
  ASSERT_TRUE(store.SaveUnsaved());
  Frames(1);
  EXPECT_FALSE(label->gameObject().activeSelf());
}

// Scores and achievements are progress too: their record's trouble shows the same notice.
TEST_F(SavingNoticeTest, CoversTheGameServicesRecordAsItCoversThePreferences) {
  platform::PrefsStore prefs(dir_ / "prefs.db");
  platform::Prefs::Use(&prefs);
  std::ofstream(dir_ / "blocker") << "a file where the record's folder should be";
  auto label = BuildNotice();
  {
    // The inner scope closes this record before the same database is opened again below.
    GameServicesStore record(dir_ / "blocker" / "game_services.sqlite");
    record.SubmitScore("board", 10);
    Frames(1);
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_EQ(label->text.rfind("Progress cannot be saved: ", 0), 0u) << label->text;

    fs::remove(dir_ / "blocker");
    EXPECT_TRUE(record.SubmitScore("board", 20));
    Frames(1);
    EXPECT_FALSE(label->gameObject().activeSelf()) << "saved once the folder could be made";
  }
  // A second store reads the file afresh, which proves that 20 reached the disk.
  EXPECT_EQ(GameServicesStore(dir_ / "blocker" / "game_services.sqlite").BestScore("board"), 20);
}

TEST_F(SavingNoticeTest, StaysHiddenWhileEverythingIsSaved) {
  platform::PrefsStore store(dir_ / "prefs.db");
  platform::Prefs::Use(&store);
  auto label = BuildNotice();
  platform::Prefs::SetInt("HighScore", 5);
  Frames(2);
  ASSERT_TRUE(label);
  EXPECT_FALSE(label->gameObject().activeSelf());
}

}  // namespace

/*
 * Checks how an account is kept in a file: its permissions, the server it belongs to and what
 * happens to unusable content. Each test has its own temporary directory, emptied before and
 * removed after it, so counting the entries there reveals stray or set-aside files.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/objects/log.h"
#include "services/online/device_account.h"

namespace {

namespace fs = std::filesystem;

class DeviceAccountTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running at the same time out of each
    // other's directory.
    dir = fs::temp_directory_path() / ("pillstorm_device_account_" + std::to_string(getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  int Entries() const { return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }

  fs::path dir;
};

TEST_F(DeviceAccountTest, TheAccountIsKeptForTheUserOnlyAndOnlyForItsServer) {
  const DeviceAccount account(dir / "account.json");
  EXPECT_FALSE(account.Load("http://a"));
  umask(0);  // even a permissive umask leaves the secret to the user
  ASSERT_TRUE(account.Save("http://a", {"12", "s3cret"}));
  umask(022);
  struct stat info{};
  ASSERT_EQ(stat(account.file().c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds; 0600 is read and write for the
  // owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Entries(), 1) << "no temporary file left behind";

  // A second object has to read the file, so nothing the first one holds in memory can answer for
  // it.
  const auto loaded = DeviceAccount(dir / "account.json").Load("http://a");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->accountId, "12");
  EXPECT_EQ(loaded->secret, "s3cret");
  EXPECT_FALSE(account.Load("http://b")) << "another server's account is not this one's";
}

TEST_F(DeviceAccountTest, AFileThatIsNotAnAccountIsMovedAsideInOneLogLineAndReplaced) {
  // JSON cut off before its end, valid JSON that is no object, and an object without id and
  // secret.
  for (const std::string text : {"{\"server\":\"http://a\",\"account_id\":\"12\"", "[1,2]", "{\"server\":\"http://a\"}"}) {
    // Starts each text with an empty directory, or files set aside in earlier rounds would spoil
    // the count of 1.
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::Log::Clear();
    std::ofstream(dir / "account.json") << text;
    const DeviceAccount account(dir / "account.json");
    EXPECT_FALSE(account.Load("http://a")) << text;
    EXPECT_FALSE(fs::exists(account.file())) << text;
    EXPECT_EQ(Entries(), 1) << "kept aside, not deleted: " << text;
    const auto lines = platform::Log::Lines();
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_NE(lines[0].text.find("is not an account; moved it to"), std::string::npos) << lines[0].text;
    EXPECT_TRUE(account.Save("http://a", {"13", "new"})) << "a new account takes its place";
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/objects/log.h"

int main(int argc, char** argv) {
  // Tests read the log from memory; echoing every line would bury the failures.
  platform::Log::SetEcho(nullptr);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

/*
 * Makes an empty directory named after the caller's name and the process id, opens prefs.sqlite in
 * it and points Prefs at that store for as long as the object lives.
 */
#pragma once
// A preference store of its own for one run of the game in a benchmark, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/storage/prefs.h"

class ScratchStore {
 public:
  explicit ScratchStore(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / ("pillstorm-" + name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    store_ = std::make_unique<platform::PrefsStore>(dir_ / "prefs.sqlite");
    platform::Prefs::Use(store_.get());
  }
  ~ScratchStore() {
    // Prefs was given a raw pointer, so it is cleared before the store is destroyed; the directory
    // goes last, once the store has let go of its file.
    platform::Prefs::Use(nullptr);
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<platform::PrefsStore> store_;
};

#pragma once
// The files of an SQLite store as the game keeps them: the main file and its journal companions
// ("-wal", "-shm"), and the way a damaged one is put aside (kept, never deleted) so a fresh store
// can take its name.
// Limits: main thread; names are made unique beside the file, never overwritten.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class StoreFile {
 public:
  static std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);
  // Anything at the path, a dangling link included.
  static bool Exists(const std::filesystem::path& path);
  // Moves the file and its companions to "<file>.corrupt-<UTC stamp>[-n]"; the new name, or why not.
  static std::variant<std::filesystem::path, std::string> MoveAside(const std::filesystem::path& file);
};

}  // namespace platform

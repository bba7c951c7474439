#pragma once
// One board as the server lists it for the player (docs/services.md, "List a board"): the top
// entries, then, when the player is further down, a gap and the player's own row with the
// players just above and below. Read from the server's JSON; nothing when it is not a listing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BoardRow {
  int64_t rank = 0;
  std::string name;
  int64_t score = 0;
  bool me = false;
  bool operator==(const BoardRow&) const = default;
};

class BoardListing {
 public:
  static std::optional<BoardListing> FromJson(const std::string& text);

  // Top first; GapAfter is the index of the last row before ranks skip.
  const std::vector<BoardRow>& Rows() const { return rows_; }
  std::optional<std::size_t> GapAfter() const { return gapAfter_; }
  int64_t Total() const { return total_; }
  // The player's own rows under the name the server has just taken.
  void Rename(const std::string& name);

 private:
  std::vector<BoardRow> rows_;
  std::optional<std::size_t> gapAfter_;
  int64_t total_ = 0;
};

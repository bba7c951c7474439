/*
 * Feeds BoardListing hand-built JSON and checks the rows and the gap it derives. Entry writes one
 * board line, and the cases join such lines into the top entries, the player's own line and the
 * neighbours above and below. In the expected rows each rank stands once, even when the JSON holds
 * it in several places.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/online/board_listing.h"

namespace {

// An empty name becomes JSON null, for which the listing makes up a name from the id, as in
// "Player 6". Nothing is escaped, so names and ids must not contain quotes or backslashes.
std::string Entry(int rank, const std::string& id, int score, const std::string& name = "") {
  const std::string named = name.empty() ? "null" : "\"" + name + "\"";
  return "{\"account_id\":\"" + id + "\",\"name\":" + named + ",\"rank\":" + std::to_string(rank) +
         ",\"score\":" + std::to_string(score) + "}";
}

TEST(BoardListingTest, TheTopThenThePlayersOwnPlaceWithNeighboursAndAGapWhereRanksSkip) {
  struct Case {
    const char* what;
    std::string json;
    std::vector<BoardRow> rows;
    // Zero-based index of the last row before the skip: with ranks 1, 2, 6, 7, 8 the gap follows
    // row 1.
    std::optional<std::size_t> gapAfter;
  };
  const std::vector<Case> cases = {
      {"the player among the top is marked there, nothing added",
       "{\"entries\":[" + Entry(1, "7", 900, "Ada") + "," + Entry(2, "9", 800, "Me") + "],\"me\":" +
           Entry(2, "9", 800, "Me") + ",\"above\":[" + Entry(1, "7", 900, "Ada") + "],\"below\":[],\"total\":2}",
       {{1, "Ada", 900, false}, {2, "Me", 800, true}},
       std::nullopt},
      {"far down: the top, a gap, then above, the player and below",
       "{\"entries\":[" + Entry(1, "1", 900, "A") + "," + Entry(2, "2", 800, "B") + "],\"me\":" + Entry(7, "9", 100, "Me") +
           ",\"above\":[" + Entry(6, "5", 120, "E") + "],\"below\":[" + Entry(8, "6", 90) + "],\"total\":8}",
       {{1, "A", 900, false}, {2, "B", 800, false}, {6, "E", 120, false}, {7, "Me", 100, true}, {8, "Player 6", 90, false}},
       1},
      {"neighbours already among the top are not listed twice, and no gap",
       "{\"entries\":[" + Entry(1, "1", 900, "A") + "," + Entry(2, "2", 800, "B") + "],\"me\":" + Entry(3, "9", 700, "Me") +
           ",\"above\":[" + Entry(1, "1", 900, "A") + "," + Entry(2, "2", 800, "B") + "],\"below\":[],\"total\":3}",
       {{1, "A", 900, false}, {2, "B", 800, false}, {3, "Me", 700, true}},
       std::nullopt},
      {"a player not on the board yet sees the top only",
       "{\"entries\":[" + Entry(1, "1", 900, "A") + "],\"me\":null,\"total\":1}", {{1, "A", 900, false}}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto listing = BoardListing::FromJson(c.json);
    ASSERT_TRUE(listing) << c.what;
    EXPECT_EQ(listing->Rows(), c.rows) << c.what;
    EXPECT_EQ(listing->GapAfter(), c.gapAfter) << c.what;
  }
}

TEST(BoardListingTest, WhatIsNotAListingReadsAsNone) {
  // Covers empty text, a wrong outer type, an error reply, a rank given as a string and entries
  // that are no array.
  for (const std::string text : {"", "[]", "{\"error\":{\"code\":\"busy\"}}", "{\"entries\":[{\"rank\":\"1\"}]}",
                                 "{\"entries\":5}"})
    EXPECT_FALSE(BoardListing::FromJson(text)) << text;
}

}  // namespace

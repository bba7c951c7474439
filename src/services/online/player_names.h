#pragma once
#include <random>
#include <string>
#include <string_view>

// The names of the online boards: a readable one made for a new player (two words and a
// number), and the rule a chosen one must follow, the server's own (3 to 20 characters:
// letters, digits, single blanks inside and - _ . ').
class PlayerNames {
 public:
  static std::string Made(std::mt19937& random);
  // Why the server would refuse `name`, in one line; empty when it would take it.
  static std::string Problem(std::string_view name);
};

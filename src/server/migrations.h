#pragma once
// The schema's versioned SQL files (migrations/NNN_*.sql, built into the program) and their
// application at start: each version not yet recorded runs in its own transaction, under an
// advisory lock so servers started together never apply one twice.
#include <vector>

#include <pqxx/pqxx>

struct Migration {
  int version;
  const char* sql;
};

class Migrations {
 public:
  static const std::vector<Migration>& All();  // generated from the SQL files, in order
  // Returns how many versions were applied now.
  static int Apply(pqxx::connection& connection);
};

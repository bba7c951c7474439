#pragma once
// What the game's data files (the level table, the tuning) share: reading one whole, parsing it
// as JSON with a one-line error that names the file, and quoting names from the file so a line
// break in one cannot split an error line.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataFile {
 public:
  // `file`'s text; throws DataFileError when it cannot be read.
  static std::string Read(const std::filesystem::path& file);
  // `fileName` only labels the error line.
  static nlohmann::json Parse(const std::string& text, const std::string& fileName);
  // A name from the file, in quotes and escaped: a line break in a key must not split the error line.
  static std::string Quoted(const std::string& name);
};

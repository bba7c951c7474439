/*
 * Loads data files and turns read and parse failures into DataFileError with the file's name in
 * front.
 */
#include "data/data_file.h"

#include <fstream>
#include <sstream>

std::string DataFile::Read(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as stored, so the offset Parse reports fits the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataFileError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

nlohmann::json DataFile::Parse(const std::string& text, const std::string& fileName) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    throw DataFileError(fileName + ": not valid JSON at byte " + std::to_string(error.byte));
  } catch (const nlohmann::json::out_of_range&) {
    // The parser's own limit: a literal like 1e999 is valid JSON but no double holds it.
    throw DataFileError(fileName + ": holds a number too large to read");
  }
}

std::string DataFile::Quoted(const std::string& name) {
  // Invalid UTF-8 is replaced rather than thrown on, so quoting a bad name cannot itself fail that
  // way.
  return nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

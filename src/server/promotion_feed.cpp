/*
 * Serves the promotion line and the pictures it links to. Line takes the first active row and
 * builds the text from it, and Load reads a picture from the folder when its link is followed.
 * Both use the same file name check, so a link that Line hands out has a name Load accepts, though
 * the file itself may still be absent.
 */
#include "server/promotion_feed.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "server/api_error.h"
#include "server/server_log.h"

namespace {
// The game cuts the line at commas and trims blanks around each field: no field may hold a
// comma or a line break, nor a link a blank.
bool FitsTheLine(const std::string& field, const char* refused) {
  return !field.empty() && field.find_first_of(refused) == std::string::npos;
}

// [A-Za-z0-9_-]{1,64} then .png or .jpg: nothing that could name another folder.
bool IsPictureFileName(const std::string& name) {
  // The first dot starts the extension, so "a.png" passes while "a.b.png" is refused for its
  // extension ".b.png". The dot's index is also the length of the part before it, hence the limit
  // of 64.
  const size_t dot = name.find('.');
  if (dot == 0 || dot > 64 || dot == std::string::npos) return false;
  const std::string extension = name.substr(dot);
  if (extension != ".png" && extension != ".jpg") return false;
  return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dot), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}
}  // namespace

void PromotionFeed::Prepare(pqxx::connection& connection) {
  connection.prepare("first_promotion",
                     "SELECT picture, link, name FROM promotions WHERE active ORDER BY position, id LIMIT 1");
}

std::string PromotionFeed::Line() {
  const pqxx::result rows = pool.With([](pqxx::connection& connection) {
    pqxx::read_transaction read(connection);
    return read.exec_prepared("first_promotion");
  });
  if (rows.empty()) return "";
  const std::string picture = rows[0][0].as<std::string>();
  const std::string link = rows[0][1].as<std::string>();
  const std::string name = rows[0][2].as<std::string>();
  // A name may hold blanks but a link may not. If the first promotion fails here the next one is
  // not tried.
  if (!IsPictureFileName(picture) || !FitsTheLine(link, ", \t\r\n") || !FitsTheLine(name, ",\t\r\n")) {
    ServerLog::Line("feed: promotion " + ServerLog::Outside(name) + " cannot be written as one line; none served");
    return "";
  }
  return publicUrl + "/v1/feed/pictures/" + picture + "," + link + "," + name + "\n";
}

Picture PromotionFeed::Load(const std::string& fileName) const {
  // The name is checked before it becomes part of a path. With no folder set, the path would
  // otherwise start at the root of the file system.
  if (!IsPictureFileName(fileName) || pictureDir.empty()) throw ApiError(404, "not_found", "no such picture");
  std::ifstream file(pictureDir + "/" + fileName, std::ios::binary);
  if (!file) throw ApiError(404, "not_found", "no such picture");
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const bool png = fileName.ends_with(".png");
  return {std::move(bytes), png ? "image/png" : "image/jpeg"};
}

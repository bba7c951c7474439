#include "server/promotion_feed.h"

#include <fstream>
#include <iterator>
#include <regex>

#include "server/api_error.h"
#include "server/server_log.h"

namespace {
// The game cuts the line at commas and trims blanks around each field: no field may hold a
// comma or a line break, nor a link a blank.
bool FitsTheLine(const std::string& field, const char* refused) {
  return !field.empty() && field.find_first_of(refused) == std::string::npos;
}

bool IsPictureFileName(const std::string& name) {
  static const std::regex plain("[A-Za-z0-9_-]{1,64}\\.(png|jpg)");
  return std::regex_match(name, plain);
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
  if (!IsPictureFileName(picture) || !FitsTheLine(link, ", \t\r\n") || !FitsTheLine(name, ",\t\r\n")) {
    ServerLog::Line("feed: promotion " + ServerLog::Outside(name) + " cannot be written as one line; none served");
    return "";
  }
  return publicUrl + "/v1/feed/pictures/" + picture + "," + link + "," + name + "\n";
}

Picture PromotionFeed::Load(const std::string& fileName) const {
  if (!IsPictureFileName(fileName) || pictureDir.empty()) throw ApiError(404, "not_found", "no such picture");
  std::ifstream file(pictureDir + "/" + fileName, std::ios::binary);
  if (!file) throw ApiError(404, "not_found", "no such picture");
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const bool png = fileName.ends_with(".png");
  return {std::move(bytes), png ? "image/png" : "image/jpeg"};
}

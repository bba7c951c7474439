#pragma once
// The cross-promotion feed as the game reads it: one line "picture,link,name" from the first
// active promotion, the picture a link to a file this server serves from its picture folder.
#include <string>

#include <pqxx/pqxx>

#include "server/connection_pool.h"

struct Picture {
  std::string bytes;
  std::string contentType;
};

class PromotionFeed {
 public:
  PromotionFeed(ConnectionPool& inPool, std::string inPublicUrl, std::string inPictureDir)
      : pool(inPool), publicUrl(std::move(inPublicUrl)), pictureDir(std::move(inPictureDir)) {}
  static void Prepare(pqxx::connection& connection);

  // Empty when no promotion runs (the game then shows none).
  std::string Line();
  // Throws ApiError 404 for a name that is not a plain picture file name or not there.
  Picture Load(const std::string& fileName) const;

 private:
  ConnectionPool& pool;
  const std::string publicUrl;
  const std::string pictureDir;
};

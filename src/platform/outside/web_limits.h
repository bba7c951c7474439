#pragma once
// The one policy every web fetch of the game follows, whatever carries it (curl here, the
// browser's fetch in a web build): how long to wait, how much to take, which addresses to fetch.
// Offers: the caps with their defaults, and the address test that goes with the allowed schemes.
// Limits: plain values; each transport applies them its own way.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rendering/picture_decoder.h"

namespace platform {

struct WebLimits {
  // A phone on a poor network still connects within this; longer waits mean no connection.
  std::chrono::milliseconds connectTimeout{8000};
  // No byte in this long, status line and headers included: the server has stalled.
  std::chrono::milliseconds stallTimeout{5000};
  // The whole request, redirects included, however slowly the bytes keep coming.
  std::chrono::milliseconds totalTimeout{15000};
  // Far above a feed line or a promotion picture, far below what would hurt a phone's memory.
  std::size_t maxBodyBytes = 4u << 20;
  // A published spreadsheet answers through one or two redirects.
  long maxRedirects = 5;
  // Redirects included; lower case.
  std::vector<std::string> schemes{"http", "https"};
  // What a downloaded picture may declare before it is decoded.
  PictureLimits picture;

  // Whether the address starts with one of the schemes and "://", in any letter case.
  bool Allows(std::string_view url) const;
  // The schemes joined by the separator.
  std::string SchemeList(std::string_view separator) const;
};

}  // namespace platform

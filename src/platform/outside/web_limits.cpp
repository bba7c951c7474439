/*
 * Tests an address against the allowed schemes and joins those schemes into one list, walking them
 * in stored order.
 */
#include "platform/outside/web_limits.h"

#include <cctype>

namespace platform {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool WebLimits::Allows(std::string_view url) const {
  for (const std::string& scheme : schemes)
    if (StartsWithNoCase(url, scheme + "://")) return true;
  return false;
}

std::string WebLimits::SchemeList(std::string_view separator) const {
  std::string list;
  for (const std::string& scheme : schemes) list += (list.empty() ? "" : std::string(separator)) + scheme;
  return list;
}

}  // namespace platform

#include "platform/outside/url_opener.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/objects/log.h"

namespace platform {
namespace {

constexpr std::array<std::string_view, 2> kWebSchemes = {"http", "https"};
constexpr std::array<std::string_view, 1> kAppSchemes = {"fb"};

constexpr std::size_t kKeptAddresses = 1000;

std::string& Last() {
  static std::string last;
  return last;
}

std::vector<std::string>& All() {
  static std::vector<std::string> all;
  return all;
}

void Record(std::string_view address) {
  Last() = std::string(address);
  std::vector<std::string>& all = All();
  if (all.size() == kKeptAddresses) all.erase(all.begin());
  all.push_back(Last());
}

// The scheme in lower case, when `address` has the form scheme://rest with a non-empty rest.
std::string SchemeOf(std::string_view address) {
  std::size_t separator = address.find("://");
  if (separator == std::string_view::npos || separator == 0 || separator + 3 == address.size()) return {};
  std::string scheme(address.substr(0, separator));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

// Control characters and blanks have no place in an address; refusing them keeps odd input away
// from whatever handler the system picks.
bool HasOddCharacters(std::string_view address) {
  return std::any_of(address.begin(), address.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
}

// Only a window on a real display hands addresses on: headless and offscreen runs (tests,
// screenshots) must never start a browser.
bool HasRealDisplay() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

template <std::size_t N>
bool OpenWithSchemes(std::string_view address, const std::array<std::string_view, N>& schemes) {
  const std::string scheme = SchemeOf(address);
  if (HasOddCharacters(address) || std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) {
    // The address itself stays out of the log: it may come from the web.
    Log::Error("Open URL refused: not an address the game opens");
    return false;
  }
  Record(address);
  if (HasRealDisplay() && SDL_OpenURL(Last().c_str()) != 0)
    Log::Error(std::string("Open URL failed: ") + SDL_GetError());
  return true;
}

}  // namespace

bool UrlOpener::Open(std::string_view address) { return OpenWithSchemes(address, kWebSchemes); }

bool UrlOpener::OpenAppLink(std::string_view address) { return OpenWithSchemes(address, kAppSchemes); }

const std::string& UrlOpener::LastOpened() { return Last(); }

const std::vector<std::string>& UrlOpener::Opened() { return All(); }

void UrlOpener::ForgetLastOpened() {
  Last().clear();
  All().clear();
}

}  // namespace platform

#pragma once
// Opening an address with the system: the browser, the store or an app.
// Offers: Open for web addresses, http and https only; OpenAppLink for the deep links of the
// apps the game links to (the Facebook app's "fb" scheme). Any other address is logged and not
// opened, so nothing read from the web can make the system run a program or open a file.
// With a window on a real display the address goes to SDL_OpenURL, which hands it to the
// desktop without a shell; headless and offscreen runs only record it. Every opened address is
// recorded either way: tests read the last one, the scripted runner all of them in order.
// Limits: main thread only; whether the system then finds a handler is not reported back.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UrlOpener {
 public:
  // True when the address was handed on (or recorded, headless).
  static bool Open(std::string_view address);
  static bool OpenAppLink(std::string_view address);
  static const std::string& LastOpened();
  // Every address handed on since the start (or the last ForgetLastOpened), oldest first; the
  // oldest go once there are more than a long run of taps could open.
  static const std::vector<std::string>& Opened();
  static void ForgetLastOpened();
};

}  // namespace platform

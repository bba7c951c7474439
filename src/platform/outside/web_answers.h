#pragma once
// Answers for web addresses given in place of the network, so a run can time the feed's answer
// to a moment of the game without a server (tests, the scripted runner).
// Offers: Serve answers every request whose address begins with the prefix with that status and
// body, and nothing leaves the machine; Hold keeps every request whose address begins with the
// prefix from reporting done, whoever answers it, until Release. The longest matching prefix
// wins among the served answers.
// Relies on: WebRequest asking here when it starts and whenever it is asked whether it is done.
// Limits: main thread only; the answers hold for the whole process until Clear.
#include <string>
#include <string_view>

namespace platform {

struct CannedAnswer {
  long status = 200;
  std::string body;
};

class WebAnswers {
 public:
  static void Serve(const std::string& prefix, CannedAnswer answer);
  static void Hold(const std::string& prefix);
  static void Release(const std::string& prefix);
  static void Clear();
  // nullptr when no served prefix matches.
  static const CannedAnswer* Find(std::string_view url);
  static bool IsHeld(std::string_view url);
  // What a request that got this answer reports: empty for a success, else the HTTP error.
  static std::string ErrorOf(const CannedAnswer& answer);
};

}  // namespace platform

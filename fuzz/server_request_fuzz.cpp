// Feeds arbitrary bytes to what reads a client's request on the game-services server: the JSON
// body read field by field, the display-name rule, the test clock's moment. Every outcome must be
// a value or an ApiError (or invalid_argument for the moment); a broken promise below, a crash
// or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "server/api_error.h"
#include "server/display_name.h"
#include "server/request_body.h"
#include "server/service_clock.h"

namespace {
void Require(bool promise) {
  if (!promise) std::abort();
}

// Every reader of a report body; a refusal must be a 400.
void ReadBody(std::string_view text) {
  try {
    const RequestBody body(text, {"report_id", "score", "progress", "name"});
    for (auto read : {+[](const RequestBody& b) { Require(b.ReportId().size() >= 8); },
                      +[](const RequestBody& b) {
                        const int64_t score = b.Integer("score", 0, int64_t{1} << 53);
                        Require(score >= 0 && score <= int64_t{1} << 53);
                      },
                      +[](const RequestBody& b) { b.Number("progress"); },
                      +[](const RequestBody& b) { Require(b.Text("name", 80).size() <= 80); }}) {
      try {
        read(body);
      } catch (const ApiError& error) {
        Require(error.status == 400);
      }
    }
  } catch (const ApiError& error) {
    Require(error.status == 400);
  }
}

void ReadName(std::string_view text) {
  try {
    const std::string key = DisplayName::KeyOf(text);
    // A valid name folds to a valid name, and folding again changes nothing.
    Require(DisplayName::KeyOf(key) == key);
  } catch (const ApiError& error) {
    Require(error.status == 400);
  }
}

void ReadMoment(const std::string& text) {
  try {
    const int64_t micros = ServiceClock::ParseIso(text);
    Require(ServiceClock::ParseIso(ServiceClock::Iso(micros)) == micros);
  } catch (const std::invalid_argument&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReadBody(text);
  ReadName(text);
  ReadMoment(text);
  return 0;
}

// Feeds arbitrary bytes to what reads the cross-promotion feed and the stored release moment:
// the cut at commas, the trim, and the moment's exact pattern. A broken promise below, a crash
// or a sanitizer report is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "services/local_moment.h"
#include "services/text_fields.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

void Require(bool promise) {
  if (!promise) std::abort();
}

void CheckCut(const std::string& text) {
  const auto fields = TextFields::SplitAtCommas(text);
  Require(fields.size() == static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
  std::string joined;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    Require(fields[i].find(',') == std::string::npos);
    joined += (i == 0 ? "" : ",") + fields[i];
  }
  Require(joined == text);
}

void CheckTrim(const std::string& text) {
  const std::string trimmed = TextFields::Trim(text);
  Require(text.find(trimmed) != std::string::npos);
  Require(TextFields::Trim(trimmed) == trimmed);
  if (trimmed.empty()) return;
  Require(kWhiteSpace.find(trimmed.front()) == std::string_view::npos);
  Require(kWhiteSpace.find(trimmed.back()) == std::string_view::npos);
}

// Only the exact pattern parses, so writing a parsed moment out gives the text back.
void CheckMoment(const std::string& text) {
  if (std::optional<LocalMoment> moment = LocalMoment::Parse(text)) {
    Require(moment->ToText() == text);
    Require(moment->WholeDaysSince(*moment) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckCut(text);
  CheckTrim(text);
  CheckMoment(text);
  return 0;
}

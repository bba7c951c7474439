/*
 * Checks the shape of a body once, in the constructor, and the type and range of a field when it
 * is read. The getters go through Field, so a field that is allowed but absent is refused only
 * when asked for. Refuse never returns, which lets the code after each check rely on it.
 */
#include "server/request_body.h"

#include <algorithm>

#include "server/api_error.h"

namespace {
[[noreturn]] void Refuse(const std::string& why) { throw ApiError(400, "invalid_request", why); }

constexpr size_t kShortestReportId = 8;
constexpr size_t kLongestReportId = 64;
}  // namespace

RequestBody::RequestBody(std::string_view text, std::initializer_list<const char*> allowed) {
  // With exceptions turned off, a parse error gives a discarded value, tested next.
  object = nlohmann::json::parse(text, nullptr, false);
  if (object.is_discarded()) Refuse("the body is not JSON");
  if (!object.is_object()) Refuse("the body must be a JSON object");
  for (auto field = object.begin(); field != object.end(); ++field) {
    const std::string& key = field.key();
    // The client's key is quoted and escaped to ASCII before the cut to 40, so the cut cannot
    // split a multi-byte character.
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; }))
      Refuse("unknown field " + nlohmann::json(key).dump(-1, ' ', true).substr(0, 40));
  }
}

const nlohmann::json& RequestBody::Field(const char* field) const {
  const auto found = object.find(field);
  if (found == object.end()) Refuse(std::string("missing field ") + field);
  return *found;
}

std::string RequestBody::Text(const char* field, size_t longest) const {
  const nlohmann::json& value = Field(field);
  if (!value.is_string()) Refuse(std::string(field) + " must be a text");
  const auto& text = value.get_ref<const std::string&>();
  // The limit counts bytes, not characters: an "é" in UTF-8 uses two.
  if (text.empty() || text.size() > longest) Refuse(std::string(field) + " must be 1 to " + std::to_string(longest) + " bytes");
  return text;
}

std::string RequestBody::ReportId() const {
  std::string id = Text("report_id", kLongestReportId);
  const bool wellFormed = id.size() >= kShortestReportId && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
  if (!wellFormed) Refuse("report_id must be 8 to 64 of A-Z a-z 0-9 - _");
  return id;
}

int64_t RequestBody::Integer(const char* field, int64_t lowest, int64_t highest) const {
  const nlohmann::json& value = Field(field);
  if (!value.is_number_integer()) Refuse(std::string(field) + " must be a whole number");
  // Must come before the conversion to a signed number: 9223372036854775808 would turn negative
  // there and could pass as a small value. The cast expects `highest` to be zero or more.
  if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(highest))
    Refuse(std::string(field) + " is out of range");
  const auto number = value.get<int64_t>();
  if (number < lowest || number > highest) Refuse(std::string(field) + " is out of range");
  return number;
}

// Whole numbers are accepted too. No range is checked, so that is left to the caller.
double RequestBody::Number(const char* field) const {
  const nlohmann::json& value = Field(field);
  if (!value.is_number()) Refuse(std::string(field) + " must be a number");
  return value.get<double>();
}

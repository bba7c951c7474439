#include "server/api_json.h"

std::string ApiJson::Error(const std::string& code, const std::string& message) {
  return Dump({{"error", {{"code", code}, {"message", message}}}});
}

const char* ApiJson::SpanName(Span span) {
  switch (span) {
    case Span::Today: return "today";
    case Span::Week: return "week";
    case Span::AllTime: return "all_time";
  }
  return "";
}

std::string ApiJson::Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

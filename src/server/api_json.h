#pragma once
// The JSON the API answers with, written in one place so every call looks the same.
#include <string>

#include <nlohmann/json.hpp>

#include "server/rank_index.h"

class ApiJson {
 public:
  static std::string Error(const std::string& code, const std::string& message);
  static const char* SpanName(Span span);
  // Outside text may hold anything: invalid UTF-8 is replaced rather than thrown on.
  static std::string Dump(const nlohmann::json& value);
};

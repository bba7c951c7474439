#pragma once
// Reads a client's JSON body field by field: it must be one JSON object of known fields, each of
// the right type and range. Every problem is an ApiError 400 naming the field.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class RequestBody {
 public:
  // `allowed` lists every field the call knows; any other field is refused.
  RequestBody(std::string_view text, std::initializer_list<const char*> allowed);

  std::string Text(const char* field, size_t longest) const;
  // A client-made report id: 8 to 64 of A-Z a-z 0-9 - _.
  std::string ReportId() const;
  int64_t Integer(const char* field, int64_t lowest, int64_t highest) const;
  double Number(const char* field) const;

 private:
  const nlohmann::json& Field(const char* field) const;

  nlohmann::json object;
};

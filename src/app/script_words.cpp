/*
 * Splits a line by shrinking a view from the front; the words are views into the caller's text,
 * which must outlive them.
 */
#include "app/script_words.h"

namespace script {

std::string_view ScriptWords::Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::string_view> ScriptWords::Next() {
  SkipBlanks();
  if (rest_.empty()) return std::nullopt;
  std::size_t end = 0;
  while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
  std::string_view word = rest_.substr(0, end);
  rest_.remove_prefix(end);
  return word;
}

// Consumes nothing, so AtEnd can call it between words without losing any.
std::string_view ScriptWords::Rest() { return Trim(rest_); }

void ScriptWords::SkipBlanks() {
  while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
}

}  // namespace script

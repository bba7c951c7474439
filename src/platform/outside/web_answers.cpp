/*
 * Keeps two independent tables for the whole process, both keyed by address prefix: answers to
 * serve and addresses to hold. A held address needs no served answer, and serving one does not
 * release it.
 */
#include "platform/outside/web_answers.h"

#include <map>
#include <set>

namespace platform {
namespace {

struct Answers {
  std::map<std::string, CannedAnswer> served;
  std::set<std::string> held;
};

Answers& State() {
  static Answers answers;
  return answers;
}

}  // namespace

// Serving the same prefix again replaces its earlier answer.
void WebAnswers::Serve(const std::string& prefix, CannedAnswer answer) { State().served[prefix] = std::move(answer); }

void WebAnswers::Hold(const std::string& prefix) { State().held.insert(prefix); }

void WebAnswers::Release(const std::string& prefix) { State().held.erase(prefix); }

void WebAnswers::Clear() { State() = {}; }

// The pointer leads into the table, so it must not be kept across a Clear.
const CannedAnswer* WebAnswers::Find(std::string_view url) {
  const CannedAnswer* found = nullptr;
  std::size_t longest = 0;
  for (const auto& served : State().served) {
    if (url.starts_with(served.first) && (found == nullptr || served.first.size() > longest)) {
      found = &served.second;
      longest = served.first.size();
    }
  }
  return found;
}

bool WebAnswers::IsHeld(std::string_view url) {
  for (const std::string& prefix : State().held)
    if (url.starts_with(prefix)) return true;
  return false;
}

std::string WebAnswers::ErrorOf(const CannedAnswer& answer) {
  // The same words curl uses for an error status, so both kinds of answer read alike in the log.
  if (answer.status >= 400) return "The requested URL returned error: " + std::to_string(answer.status);
  return {};
}

}  // namespace platform

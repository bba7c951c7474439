/*
 * Claim first gathers newly logged lines into the queue, then searches from the oldest and drops
 * everything up to and including the match, while a failed search leaves the queue as Collect left
 * it.
 */
#include "app/script_log_watch.h"

#include <algorithm>

#include "platform/objects/log.h"

namespace script {

void ScriptLogWatch::Collect() {
  for (platform::LogLine& line : platform::Log::LinesSince(cursor_)) unclaimed_.push_back(std::move(line.text));
  while (unclaimed_.size() > kKeptLines) unclaimed_.pop_front();
}

bool ScriptLogWatch::Claim(std::string_view text, bool prefix) {
  Collect();
  auto found = std::find_if(unclaimed_.begin(), unclaimed_.end(),
                            [&](const std::string& line) { return prefix ? line.starts_with(text) : line == text; });
  if (found == unclaimed_.end()) return false;
  unclaimed_.erase(unclaimed_.begin(), found + 1);
  return true;
}

}  // namespace script

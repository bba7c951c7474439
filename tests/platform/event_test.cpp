/*
 * Checks which handlers an event calls when its list changes during a raise, how a handler is
 * identified for removal, and that an event without handlers can be raised. Listener objects write
 * their calls into a vector of lines owned by the test, so comparing that vector checks order,
 * receiver and value together.
 */
#include <gtest/gtest.h>

#include "platform/objects/event.h"

namespace {

using Lines = std::vector<std::string>;

struct Listener {
  std::string name;
  Lines* out;
  platform::Event<int>* event = nullptr;
  Listener* toRemove = nullptr;
  Listener* toAdd = nullptr;
  void Heard(int value) {
    out->push_back(name + " " + std::to_string(value));
    if (toRemove) event->Remove(toRemove, &Listener::Heard);
    if (toAdd) event->Add(toAdd, &Listener::Heard);
  }
  void Other(int value) { out->push_back(name + " other " + std::to_string(value)); }
};

TEST(EventTest, CallsTheHandlersOfTheMomentTheRaiseBeganInSubscriptionOrder) {
  platform::Event<int> event;
  Lines out;
  Listener late{"late", &out};
  Listener b{"b", &out};
  Listener a{"a", &out, &event, &b, &late};  // removes b and adds late while the raise runs
  event.Add(&a, &Listener::Heard);
  event.Add(&b, &Listener::Heard);
  event.Raise(1);
  EXPECT_EQ(out, (Lines{"a 1", "b 1"}));
  out.clear();
  // Cleared so that the second raise only reports. Otherwise a would add late a second time.
  a.toRemove = a.toAdd = nullptr;
  event.Raise(2);
  EXPECT_EQ(out, (Lines{"a 2", "late 2"}));
}

TEST(EventTest, RemovesByTheIdentityItWasAddedWith) {
  platform::Event<int> event;
  Lines out;
  Listener a{"a", &out};
  Listener b{"b", &out};
  event.Add(&a, &Listener::Heard);
  event.Add(&a, &Listener::Other);
  event.Add(&b, &Listener::Heard);
  event.Remove(&a, &Listener::Heard);  // not a's other handler, not b's
  event.Remove(&b, &Listener::Other);  // never added: nothing happens
  event.Raise(3);
  EXPECT_EQ(out, (Lines{"a other 3", "b 3"}));
  int token = 0;
  // A lambda is removed by the address it was added with, here that of a local variable. Two
  // handlers remain, a's Other and b's Heard.
  event.Add(&token, [&](int v) { out.push_back("token " + std::to_string(v)); });
  event.Remove(&token);
  EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, RaisingWithNoSubscribersDoesNothing) {
  platform::Event<float, int> event;
  event.Raise(1.7f, 3);
  EXPECT_EQ(event.Count(), 0u);
}

}  // namespace

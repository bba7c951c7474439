#pragma once
// Static multicast events.
// Offers: handlers added by identity (an object and one of its member functions, or an explicit
// token) and removed by the same identity. Raising calls the handlers subscribed when the raise
// began, once each, in subscription order; changes made by handlers take effect from the next
// raise. Raising with no subscribers does nothing.
// Limits: main thread only.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

template <class... Args>
class Event {
 public:
  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    Add(Identity(target, method), [target, method](Args... args) { (target->*method)(args...); });
  }
  template <class T>
  void Remove(T* target, void (T::*method)(Args...)) {
    Remove(Identity(target, method));
  }
  void Add(const void* token, std::function<void(Args...)> handler) { Add(Identity(token), std::move(handler)); }
  void Remove(const void* token) { Remove(Identity(token)); }

  void Raise(Args... args) const {
    auto snapshot = handlers_;  // the list as it stood when the raise began
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) entry.call(args...);
  }

  std::size_t Count() const { return handlers_ ? handlers_->size() : 0; }

 private:
  struct Key {
    const void* target = nullptr;
    std::array<unsigned char, 16> method{};
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    std::function<void(Args...)> call;
  };

  template <class T, class M>
  static Key Identity(T* target, M method) {
    static_assert(sizeof(M) <= 16, "member function pointer too large for an identity");
    Key key{target, {}};
    std::memcpy(key.method.data(), &method, sizeof(M));
    return key;
  }
  static Key Identity(const void* token) { return Key{token, {}}; }

  void Add(Key key, std::function<void(Args...)> call) {
    auto next = handlers_ ? std::make_shared<std::vector<Entry>>(*handlers_) : std::make_shared<std::vector<Entry>>();
    next->push_back({key, std::move(call)});
    handlers_ = std::move(next);
  }
  void Remove(const Key& key) {
    if (!handlers_) return;
    // Removes the last matching subscription, as a multicast delegate does.
    for (auto it = handlers_->rbegin(); it != handlers_->rend(); ++it) {
      if (it->key == key) {
        auto next = std::make_shared<std::vector<Entry>>(*handlers_);
        next->erase(next->begin() + (std::distance(it, handlers_->rend()) - 1));
        handlers_ = next->empty() ? nullptr : std::move(next);
        return;
      }
    }
  }

  std::shared_ptr<const std::vector<Entry>> handlers_;
};

}  // namespace platform

#pragma once
// C++20 coroutines from whichever header the standard library has: <coroutine>, or, in the
// older libc++ that the web build's compiler ships, <experimental/coroutine> with the names the
// routines use brought into std (the compiler looks them up there either way).
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#pragma once
// The browser toolchain's libc++ still keeps coroutines under std::experimental;
// routines name them through here so both toolchains build the same code.
#if __has_include(<coroutine>)
#include <coroutine>
namespace brim::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace brim::co
#else
#include <experimental/coroutine>
namespace brim::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace brim::co
#endif

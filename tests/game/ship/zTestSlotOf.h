#pragma once
// The slot of a virtual member function in its class's table, for tests that hold the kinds' slot
// order. Under the Itanium C++ ABI, which both compilers follow on this platform, a pointer to a
// virtual member holds 1 + the slot's byte offset (an odd value); a pointer to a plain member holds
// the function's address, and the answer is then -1.

#include <cstddef>
#include <cstdint>
#include <cstring>

template <class F>
std::ptrdiff_t zTestSlotOf(F function) {
  static_assert(sizeof(F) == 2 * sizeof(std::uintptr_t), "a member pointer of two words");
  std::uintptr_t words[2];
  std::memcpy(words, &function, sizeof(words));
  if ((words[0] & 1u) == 0) return -1;
  return std::ptrdiff_t((words[0] - 1) / sizeof(void*));
}

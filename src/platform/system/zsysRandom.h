#pragma once
// Random bytes from the kernel's generator, for identifiers that must not repeat.

#include <cstddef>

namespace zsys {

// Fills the buffer; false when the kernel cannot give random bytes.
bool RandomBytes(void* buffer, std::size_t size);

}  // namespace zsys

// The bytes the test program holds through operator new, counted by a
// replaced operator new and delete. Unlike the C library's heap statistics it
// also counts under AddressSanitizer, so memory checks hold there too.
#pragma once

#include <cstddef>

namespace heatsink::test {

// Bytes allocated with operator new and not yet deleted.
std::size_t LiveHeapBytes();

}  // namespace heatsink::test

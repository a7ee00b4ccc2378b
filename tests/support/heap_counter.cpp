/*
 * Counts the bytes held through the global operator new by replacing it and operator delete. The
 * forms of new defined here end in Allocate, which adds a block's usable size to one shared total,
 * and the forms of delete in Release, which takes it off again; LiveHeapBytes reads that total.
 */
#include "support/heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace heatsink::test {
namespace {

// Initialised at compile time, so it is ready for allocations made by static constructors. Relaxed
// order is enough because no other data is passed between threads through it.
std::atomic<std::size_t> live_bytes{0};

// The usable size is asked for at both ends, so every block counts the same
// going in and coming out.
void* Allocate(std::size_t size) {
  // malloc(0) may return null, which AllocateOrThrow would take for a lack of memory.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) live_bytes.fetch_add(malloc_usable_size(block), std::memory_order_relaxed);
  return block;
}

void Release(void* block) {
  if (block == nullptr) return;
  // The size must be read before free, while the block still exists.
  live_bytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
  std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

std::size_t LiveHeapBytes() { return live_bytes.load(std::memory_order_relaxed); }

}  // namespace heatsink::test

void* operator new(std::size_t size) { return heatsink::test::AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return heatsink::test::AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return heatsink::test::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return heatsink::test::Allocate(size);
}
void operator delete(void* block) noexcept { heatsink::test::Release(block); }
void operator delete[](void* block) noexcept { heatsink::test::Release(block); }
void operator delete(void* block, std::size_t) noexcept { heatsink::test::Release(block); }
void operator delete[](void* block, std::size_t) noexcept { heatsink::test::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept {
  heatsink::test::Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  heatsink::test::Release(block);
}

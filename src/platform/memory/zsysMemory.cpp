#include "platform/memory/zsysMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace zsys {

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t AllocationGranularity() {
  constexpr std::size_t kGranularity = 64 * 1024;
  return PageSize() > kGranularity ? PageSize() : kGranularity;
}

namespace {

// A range of several huge pages (a loaded mesh, an image) is filled soon after it is asked for:
// one fault per 2 MiB instead of one per page. Only advice: a system without huge pages ignores it.
void AdviseHugePages(void* p, std::size_t size) {
  if (size >= 2 * kHugePageSize) madvise(p, size, MADV_HUGEPAGE);
}

void* MapPages(std::size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

// A range of a huge page or more, starting on a huge page's boundary, or null. Only whole huge
// pages inside a range can be huge: an unaligned 2.4 MB block held none and took one fault per
// page, each a slow exit on a virtual machine, and cost a mesh load several times its read.
void* MapAlignedToHugePages(std::size_t size) {
  const std::size_t length = (size + PageSize() - 1) & ~(PageSize() - 1);
  if (length < size || length > ~std::size_t(0) - kHugePageSize) return nullptr;
  auto* p = static_cast<unsigned char*>(MapPages(length + kHugePageSize));
  if (!p) return nullptr;
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
  const std::size_t head = ((at + kHugePageSize - 1) & ~std::uintptr_t(kHugePageSize - 1)) - at;
  if (head != 0) munmap(p, head);
  if (kHugePageSize - head != 0) munmap(p + head + length, kHugePageSize - head);
  madvise(p + head, length, MADV_HUGEPAGE);
  return p + head;
}

}  // namespace

void* ReserveMemory(std::size_t size) {
  if (size == 0) return nullptr;
  if (size >= kHugePageSize) {
    if (void* p = MapAlignedToHugePages(size)) return p;
  }
  return MapPages(size);
}

void* ResizeMemory(void* base, std::size_t oldSize, std::size_t newSize) {
  if (!base || oldSize == 0 || newSize == 0) return nullptr;
  void* p = mremap(base, oldSize, newSize, MREMAP_MAYMOVE);
  if (p == MAP_FAILED) return nullptr;
  AdviseHugePages(p, newSize);
  return p;
}

bool PreparePagesForWrite(void* p, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  const std::uintptr_t page = PageSize();
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
  if (!p || size == 0 || size > ~at - page) return false;
  const std::uintptr_t low = at & ~(page - 1);
  const std::uintptr_t high = (at + size + page - 1) & ~(page - 1);
  return madvise(reinterpret_cast<void*>(low), high - low, MADV_POPULATE_WRITE) == 0;
#else
  (void)p;
  (void)size;
  return false;
#endif
}

bool ReleaseMemory(void* base, std::size_t size) {
  if (!base || size == 0) return false;
  return munmap(base, size) == 0;
}

}  // namespace zsys

#include "platform/memory/zsysMemory.h"

#include <sys/mman.h>
#include <unistd.h>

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
  constexpr std::size_t kHugePage = 2 * 1024 * 1024;
  if (size >= 2 * kHugePage) madvise(p, size, MADV_HUGEPAGE);
}

}  // namespace

void* ReserveMemory(std::size_t size) {
  if (size == 0) return nullptr;
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  AdviseHugePages(p, size);
  return p;
}

void* ResizeMemory(void* base, std::size_t oldSize, std::size_t newSize) {
  if (!base || oldSize == 0 || newSize == 0) return nullptr;
  void* p = mremap(base, oldSize, newSize, MREMAP_MAYMOVE);
  if (p == MAP_FAILED) return nullptr;
  AdviseHugePages(p, newSize);
  return p;
}

bool ReleaseMemory(void* base, std::size_t size) {
  if (!base || size == 0) return false;
  return munmap(base, size) == 0;
}

}  // namespace zsys

#include "common/core/zHeapEngine.h"

#include "common/core/zLog.h"
#include "platform/debug/zsysDebug.h"
#include "platform/memory/zsysMemory.h"
#include "platform/sync/zsysAtomic.h"
#include "platform/time/zsysTime.h"

#include <cstdio>
#include <cstring>

// Boundary-tag allocator in the classic binned design:
// - every chunk starts with two words, the previous chunk's size (valid only while that chunk is
//   free) and its own head (size | this-chunk-in-use | previous-chunk-in-use); a block handed out
//   starts right after them, so chunks and blocks share the 16-byte alignment;
// - free chunks below 256 bytes wait in exact-size circular lists (small bins), larger ones in 32
//   bitwise tries keyed on their size (tree bins); two bitmaps tell which bins hold anything;
// - the remainder of the last split made for a small request is kept aside as the "victim" and used
//   first for the next small requests, which keeps neighbouring small blocks together;
// - a small block given back is not merged at once: its chunk, still marked in use to its
//   neighbours, waits on a last-in-first-out list of its exact size and serves the next request of
//   that size. Programs free and ask again for blocks of the same few sizes all the time; merging and
//   splitting them each time costs more than the rest of the work. The lists are merged into the bins
//   when a request they cannot serve would otherwise grow the heap, before every large request, and
//   before trimming and statistics, so that memory held on them is never lost to the rest of the heap;
// - the free space at the end of the newest segment is the "top", never in a bin;
// - requests of 256 KiB or more that no free chunk can serve get a system mapping of their own.
// System memory comes only from whole mappings; regions that land next to a segment are joined to it.

namespace {

using zByte = unsigned char;
using zBinMap = unsigned int;

constexpr zSize kWord = sizeof(zSize);
constexpr zSize kAlign = 16;
constexpr zSize kAlignMask = kAlign - 1;
constexpr zSize kChunkOverhead = kWord;
constexpr zSize kMappedChunkOverhead = 2 * kWord;
// A mapped chunk is followed by a fence post and a zero word; the mapping keeps room for both.
constexpr zSize kMappedFootPad = 4 * kWord;
constexpr zSize kMinChunk = 32;
constexpr zSize kMinRequest = kMinChunk - kChunkOverhead - 1;
constexpr zSize kMaxRequest = zheap::kMaxRequest;
constexpr zSize kMaxSize = ~zSize(0);

constexpr unsigned kSmallBins = 32;
constexpr unsigned kTreeBins = 32;
constexpr unsigned kSmallBinShift = 3;
// One list of quickly freed chunks per small chunk size (a multiple of 16), indexed by size / 16.
constexpr unsigned kQuickLists = 16;
constexpr unsigned kQuickShift = 4;
constexpr unsigned kTreeBinShift = 8;
constexpr zSize kMinLargeSize = zSize(1) << kTreeBinShift;
constexpr zSize kMaxSmallSize = kMinLargeSize - 1;
constexpr zSize kMaxSmallRequest = kMaxSmallSize - kAlignMask - kChunkOverhead;

constexpr zSize kPrevInUse = 1;
constexpr zSize kInUse = 2;
constexpr zSize kInUseBits = kPrevInUse | kInUse;
// On a chunk waiting on a list of one size: still in use for its neighbours, free for its owner.
constexpr zSize kQuickFree = 4;
constexpr zSize kHeadFlags = kInUseBits | kQuickFree;
constexpr zSize kMappedBit = 1;  // in the previous-size word of a chunk with a mapping of its own
constexpr zSize kFencePostHead = kInUseBits | kWord;

constexpr unsigned kUseMapBit = 1;
constexpr unsigned kUseLockBit = 2;
constexpr unsigned kNonContiguousBit = 4;
constexpr unsigned kSegMapped = 1;
constexpr unsigned kSegExternal = 8;

constexpr zSize kDefaultMapThreshold = 0x40000;
constexpr zSize kDefaultTrimThreshold = 0x200000;
constexpr zSize kMagic = 0x58585858u;

struct Chunk {
  zSize prevFoot;
  zSize head;
  Chunk* fd;
  Chunk* bk;
};

struct TreeChunk {
  zSize prevFoot;
  zSize head;
  TreeChunk* fd;
  TreeChunk* bk;
  TreeChunk* child[2];
  TreeChunk* parent;
  unsigned index;
};

struct Segment {
  zByte* base;
  zSize size;
  Segment* next;
  unsigned flags;
};

struct State {
  zBinMap smallMap;
  zBinMap treeMap;
  zSize victimSize;
  zSize topSize;
  zByte* leastAddr;
  Chunk* victim;
  Chunk* top;
  zSize trimCheck;
  zSize magic;
  // Each bin head is a fake chunk whose fd/bk fall on the pair; one spare pair makes room for the
  // fake chunk of the last bin.
  Chunk* smallBins[(kSmallBins + 1) * 2];
  TreeChunk* treeBins[kTreeBins];
  // Chunks freed but not merged, linked through fd; quickMap tells which lists hold any.
  Chunk* quick[kQuickLists];
  zBinMap quickMap;
  zSize footprint;
  zSize maxFootprint;
  unsigned flags;
  std::atomic<int> lock;
  Segment seg;
};

struct Params {
  zSize magic;
  zSize pageSize;
  zSize granularity;
  zSize mapThreshold;
  zSize trimThreshold;
  unsigned defaultFlags;
};

// Constant-initialised: other static initialisers may allocate before this file's own run.
constinit State s_heap{};
constinit Params s_params{};
constinit std::atomic<int> s_initLock{0};
constinit std::atomic<bool> s_ready{false};

constexpr zSize PadRequest(zSize req) { return (req + kChunkOverhead + kAlignMask) & ~kAlignMask; }
constexpr zSize RequestToSize(zSize req) { return req < kMinRequest ? kMinChunk : PadRequest(req); }
constexpr zSize AlignOffset(zSize a) { return (a & kAlignMask) == 0 ? 0 : ((kAlign - (a & kAlignMask)) & kAlignMask); }

constexpr zSize kSegmentRecordSize = PadRequest(sizeof(Segment));
// Kept free at the end of every segment: room for the record and fence posts that close it when a
// later segment becomes the top.
constexpr zSize kTopFootSize = AlignOffset(2 * kWord) + kSegmentRecordSize + kMinChunk;

static_assert(sizeof(Chunk) == kMinChunk);
static_assert(kMaxSmallRequest == 232);
static_assert(kTopFootSize == 80);
static_assert(kFencePostHead == 0xB);
static_assert((kMaxSmallSize >> kQuickShift) < kQuickLists);

inline void* ChunkToMem(const void* p) { return (zByte*)p + 2 * kWord; }
inline Chunk* MemToChunk(const void* m) { return (Chunk*)((zByte*)m - 2 * kWord); }
inline Chunk* AlignAsChunk(zByte* a) { return (Chunk*)(a + AlignOffset((zSize)ChunkToMem(a))); }
inline Chunk* ChunkPlus(const void* p, zSize s) { return (Chunk*)((zByte*)p + s); }
inline Chunk* ChunkMinus(const void* p, zSize s) { return (Chunk*)((zByte*)p - s); }

inline zSize ChunkSize(const Chunk* p) { return p->head & ~kHeadFlags; }
inline bool InUse(const Chunk* p) { return (p->head & kInUse) != 0; }
// In use by its owner: neither free nor waiting on a quick list.
inline bool HeldByOwner(const Chunk* p) { return (p->head & (kInUse | kQuickFree)) == kInUse; }
inline bool PrevInUse(const Chunk* p) { return (p->head & kPrevInUse) != 0; }
inline Chunk* NextChunk(const Chunk* p) { return ChunkPlus(p, ChunkSize(p)); }
inline bool IsMapped(const Chunk* p) { return !(p->head & kPrevInUse) && (p->prevFoot & kMappedBit); }
inline zSize OverheadFor(const Chunk* p) { return IsMapped(p) ? kMappedChunkOverhead : kChunkOverhead; }

inline void SetFoot(Chunk* p, zSize s) { ChunkPlus(p, s)->prevFoot = s; }
inline void SetSizeAndPrevInUseOfFree(Chunk* p, zSize s) {
  p->head = s | kPrevInUse;
  SetFoot(p, s);
}
inline void SetFreeWithPrevInUse(Chunk* p, zSize s, Chunk* next) {
  next->head &= ~kPrevInUse;
  SetSizeAndPrevInUseOfFree(p, s);
}
inline void SetInUse(Chunk* p, zSize s) {
  p->head = (p->head & kPrevInUse) | s | kInUse;
  ChunkPlus(p, s)->head |= kPrevInUse;
}
inline void SetInUseAndPrevInUse(Chunk* p, zSize s) {
  p->head = s | kPrevInUse | kInUse;
  ChunkPlus(p, s)->head |= kPrevInUse;
}
inline void SetSizeAndPrevInUseOfInUse(Chunk* p, zSize s) { p->head = s | kPrevInUse | kInUse; }

inline bool IsSmall(zSize s) { return (s >> kSmallBinShift) < kSmallBins; }
inline unsigned SmallIndex(zSize s) { return (unsigned)(s >> kSmallBinShift); }
inline zSize SmallIndexToSize(unsigned i) { return zSize(i) << kSmallBinShift; }
inline zBinMap IndexToBit(unsigned i) { return zBinMap(1) << i; }
inline zBinMap LeftBits(zBinMap x) { return (x << 1) | (~(x << 1) + 1); }
inline zBinMap LeastBit(zBinMap x) { return x & (~x + 1); }
inline unsigned BitToIndex(zBinMap x) { return (unsigned)__builtin_ctz(x); }

inline Chunk* SmallBinAt(State& m, unsigned i) { return (Chunk*)(void*)&m.smallBins[i << 1]; }
inline TreeChunk** TreeBinAt(State& m, unsigned i) { return &m.treeBins[i]; }

unsigned TreeIndex(zSize s) {
  zSize x = s >> kTreeBinShift;
  if (x == 0) return 0;
  if (x > 0xFFFF) return kTreeBins - 1;
  unsigned k = 31u - (unsigned)__builtin_clz((unsigned)x);
  return (k << 1) + (unsigned)((s >> (k + (kTreeBinShift - 1))) & 1);
}
inline unsigned LeftShiftForTreeIndex(unsigned i) {
  return i == kTreeBins - 1 ? 0 : (unsigned)((kWord * 8 - 1) - ((i >> 1) + kTreeBinShift - 2));
}
inline TreeChunk* LeftmostChild(TreeChunk* t) { return t->child[0] ? t->child[0] : t->child[1]; }

inline bool IsInitialized(const State& m) { return m.top != nullptr; }
inline bool UseMaps(const State& m) { return (m.flags & kUseMapBit) != 0; }
inline bool UseLock(const State& m) { return (m.flags & kUseLockBit) != 0; }

// Address checks against the lowest address ever obtained; a heap that obtained nothing yet has given
// out no block, so nothing passes.
inline bool OkAddress(const State& m, const void* a) { return m.leastAddr && (const zByte*)a >= m.leastAddr; }
inline bool OkNext(const void* p, const void* n) { return (const zByte*)p < (const zByte*)n; }

inline bool SegmentHolds(const Segment* s, const void* a) {
  return (const zByte*)a >= s->base && (const zByte*)a < s->base + s->size;
}
Segment* SegmentHolding(State& m, const void* a) {
  for (Segment* sp = &m.seg; sp; sp = sp->next)
    if (SegmentHolds(sp, a)) return sp;
  return nullptr;
}
bool HasSegmentLink(State& m, const Segment* ss) {
  for (Segment* sp = &m.seg; sp; sp = sp->next)
    if ((zByte*)sp >= ss->base && (zByte*)sp < ss->base + ss->size) return true;
  return false;
}

inline zSize GranularityAlign(zSize s) { return (s + s_params.granularity) & ~(s_params.granularity - 1); }
inline zSize PageAlign(zSize s) { return (s + s_params.pageSize - 1) & ~(s_params.pageSize - 1); }

// A process that never started a second thread has nobody to lock against: the two interlocked
// instructions would be most of the cost of a small block. Whether the lock was skipped cannot
// change between the two calls, as only the thread inside the heap could start another.
inline bool NeedsLock(const State& m) { return UseLock(m) && !zsys::IsSingleThreaded(); }
inline void Lock(State& m) {
  if (NeedsLock(m)) zHeapSpinLock(m.lock);
}
inline void Unlock(State& m) {
  if (NeedsLock(m)) zHeapSpinUnlock(m.lock);
}

constexpr char kDamageLine[] = "engine heap: damaged heap structure, process stopped\n";

// Every check that fails lands here with the heap lock held. The lock is released first: whatever
// reports the crash builds its text with this heap and would otherwise wait on the lock for ever.
[[noreturn]] void Damaged(State& m) {
  Unlock(m);
  zsys::StopWithDebugBreak(kDamageLine, sizeof(kDamageLine) - 1);
}

void InitParams() {
  if (s_ready.load(std::memory_order_acquire)) return;
  zHeapSpinLock(s_initLock);
  if (!s_ready.load(std::memory_order_relaxed)) {
    s_params.mapThreshold = kDefaultMapThreshold;
    s_params.trimThreshold = kDefaultTrimThreshold;
    s_params.defaultFlags = kUseMapBit | kUseLockBit | kNonContiguousBit;
    s_params.pageSize = zsys::PageSize();
    s_params.granularity = zsys::AllocationGranularity();
    const zSize page = s_params.pageSize;
    const zSize gran = s_params.granularity;
    if (page == 0 || gran == 0 || (page & (page - 1)) != 0 || (gran & (gran - 1)) != 0) {
      zHeapSpinUnlock(s_initLock);
      zsys::StopWithDebugBreak(kDamageLine, sizeof(kDamageLine) - 1);
    }
    s_params.magic = kMagic;
    s_heap.flags = s_params.defaultFlags;
    s_ready.store(true, std::memory_order_release);
  }
  zHeapSpinUnlock(s_initLock);
}

// ---- bins --------------------------------------------------------------------------------------

void InsertSmallChunk(State& m, Chunk* p, zSize s) {
  unsigned i = SmallIndex(s);
  Chunk* b = SmallBinAt(m, i);
  Chunk* f = b;
  if (!(m.smallMap & IndexToBit(i)))
    m.smallMap |= IndexToBit(i);
  else if (OkAddress(m, b->fd))
    f = b->fd;
  else
    Damaged(m);
  b->fd = p;
  f->bk = p;
  p->fd = f;
  p->bk = b;
}

void UnlinkSmallChunk(State& m, Chunk* p, zSize s) {
  Chunk* f = p->fd;
  Chunk* b = p->bk;
  unsigned i = SmallIndex(s);
  Chunk* bin = SmallBinAt(m, i);
  if (f == b) {
    m.smallMap &= ~IndexToBit(i);
  } else if ((f == bin || OkAddress(m, f)) && (b == bin || OkAddress(m, b))) {
    f->bk = b;
    b->fd = f;
  } else {
    Damaged(m);
  }
}

void UnlinkFirstSmallChunk(State& m, Chunk* b, Chunk* p, unsigned i) {
  Chunk* f = p->fd;
  if (b == f) {
    m.smallMap &= ~IndexToBit(i);
  } else if (OkAddress(m, f)) {
    b->fd = f;
    f->bk = b;
  } else {
    Damaged(m);
  }
}

// The victim is replaced by a new remainder; the old one goes to its small bin.
void ReplaceVictim(State& m, Chunk* p, zSize s) {
  if (m.victimSize != 0) InsertSmallChunk(m, m.victim, m.victimSize);
  m.victimSize = s;
  m.victim = p;
}

void InsertLargeChunk(State& m, TreeChunk* x, zSize s) {
  unsigned i = TreeIndex(s);
  TreeChunk** h = TreeBinAt(m, i);
  x->index = i;
  x->child[0] = x->child[1] = nullptr;
  if (!(m.treeMap & IndexToBit(i))) {
    m.treeMap |= IndexToBit(i);
    *h = x;
    x->parent = (TreeChunk*)(void*)h;
    x->fd = x->bk = x;
    return;
  }
  TreeChunk* t = *h;
  zSize k = s << LeftShiftForTreeIndex(i);
  for (;;) {
    if (ChunkSize((Chunk*)t) != s) {
      TreeChunk** c = &t->child[(k >> (kWord * 8 - 1)) & 1];
      k <<= 1;
      if (*c) {
        t = *c;
      } else if (OkAddress(m, c)) {
        *c = x;
        x->parent = t;
        x->fd = x->bk = x;
        return;
      } else {
        Damaged(m);
      }
    } else {
      TreeChunk* f = t->fd;
      if (OkAddress(m, t) && OkAddress(m, f)) {
        t->fd = f->bk = x;
        x->fd = f;
        x->bk = t;
        x->parent = nullptr;
        return;
      }
      Damaged(m);
    }
  }
}

void UnlinkLargeChunk(State& m, TreeChunk* x) {
  TreeChunk* xp = x->parent;
  TreeChunk* r;
  if (x->bk != x) {
    TreeChunk* f = x->fd;
    r = x->bk;
    if (!OkAddress(m, f)) Damaged(m);
    f->bk = r;
    r->fd = f;
  } else {
    TreeChunk** rp;
    if ((r = *(rp = &x->child[1])) != nullptr || (r = *(rp = &x->child[0])) != nullptr) {
      TreeChunk** cp;
      while (*(cp = &r->child[1]) != nullptr || *(cp = &r->child[0]) != nullptr) r = *(rp = cp);
      if (!OkAddress(m, rp)) Damaged(m);
      *rp = nullptr;
    }
  }
  if (!xp) return;  // a chunk of equal size hanging off a tree node
  TreeChunk** h = TreeBinAt(m, x->index);
  if (x == *h) {
    if ((*h = r) == nullptr) m.treeMap &= ~IndexToBit(x->index);
  } else if (OkAddress(m, xp)) {
    if (xp->child[0] == x)
      xp->child[0] = r;
    else
      xp->child[1] = r;
  } else {
    Damaged(m);
  }
  if (r) {
    if (!OkAddress(m, r)) Damaged(m);
    r->parent = xp;
    TreeChunk* c0 = x->child[0];
    TreeChunk* c1 = x->child[1];
    if (c0) {
      if (!OkAddress(m, c0)) Damaged(m);
      r->child[0] = c0;
      c0->parent = r;
    }
    if (c1) {
      if (!OkAddress(m, c1)) Damaged(m);
      r->child[1] = c1;
      c1->parent = r;
    }
  }
}

inline void InsertChunk(State& m, Chunk* p, zSize s) {
  if (IsSmall(s))
    InsertSmallChunk(m, p, s);
  else
    InsertLargeChunk(m, (TreeChunk*)p, s);
}
inline void UnlinkChunk(State& m, Chunk* p, zSize s) {
  if (IsSmall(s))
    UnlinkSmallChunk(m, p, s);
  else
    UnlinkLargeChunk(m, (TreeChunk*)p);
}

// ---- top and segments --------------------------------------------------------------------------

void InitTop(State& m, Chunk* p, zSize psize) {
  zSize offset = AlignOffset((zSize)ChunkToMem(p));
  p = ChunkPlus(p, offset);
  psize -= offset;
  m.top = p;
  m.topSize = psize;
  p->head = psize | kPrevInUse;
  // The fake chunk after the top only holds the kept space; its size is set once here.
  ChunkPlus(p, psize)->head = kTopFootSize;
  m.trimCheck = s_params.trimThreshold;
}

void InitBins(State& m) {
  for (unsigned i = 0; i < kSmallBins; ++i) {
    Chunk* bin = SmallBinAt(m, i);
    bin->fd = bin->bk = bin;
  }
}

void* PrependAlloc(State& m, zByte* newBase, zByte* oldBase, zSize nb) {
  Chunk* p = AlignAsChunk(newBase);
  Chunk* oldFirst = AlignAsChunk(oldBase);
  zSize psize = (zSize)((zByte*)oldFirst - (zByte*)p);
  Chunk* q = ChunkPlus(p, nb);
  zSize qsize = psize - nb;
  SetSizeAndPrevInUseOfInUse(p, nb);
  if (oldFirst == m.top) {
    zSize tsize = m.topSize += qsize;
    m.top = q;
    q->head = tsize | kPrevInUse;
  } else if (oldFirst == m.victim) {
    zSize dsize = m.victimSize += qsize;
    m.victim = q;
    SetSizeAndPrevInUseOfFree(q, dsize);
  } else {
    if (!InUse(oldFirst)) {
      zSize nsize = ChunkSize(oldFirst);
      UnlinkChunk(m, oldFirst, nsize);
      oldFirst = ChunkPlus(oldFirst, nsize);
      qsize += nsize;
    }
    SetFreeWithPrevInUse(q, qsize, oldFirst);
    InsertChunk(m, q, qsize);
  }
  return ChunkToMem(p);
}

// A region that joins no segment becomes the top; the old top is closed by a record of its segment
// and fence posts, and what is left of it goes to a bin.
void AddSegment(State& m, zByte* tbase, zSize tsize, unsigned mapped) {
  zByte* oldTop = (zByte*)m.top;
  Segment* oldSp = SegmentHolding(m, oldTop);
  zByte* oldEnd = oldSp->base + oldSp->size;
  zByte* rawSp = oldEnd - (kSegmentRecordSize + 4 * kWord + kAlignMask);
  zByte* asp = rawSp + AlignOffset((zSize)ChunkToMem(rawSp));
  zByte* csp = asp < oldTop + kMinChunk ? oldTop : asp;
  Chunk* sp = (Chunk*)csp;
  Segment* ss = (Segment*)ChunkToMem(sp);
  Chunk* p = ChunkPlus(sp, kSegmentRecordSize);

  InitTop(m, (Chunk*)tbase, tsize - kTopFootSize);

  SetSizeAndPrevInUseOfInUse(sp, kSegmentRecordSize);
  *ss = m.seg;
  m.seg.base = tbase;
  m.seg.size = tsize;
  m.seg.flags = mapped;
  m.seg.next = ss;

  for (;;) {
    Chunk* nextp = ChunkPlus(p, kWord);
    p->head = kFencePostHead;
    if ((zByte*)&nextp->head < oldEnd)
      p = nextp;
    else
      break;
  }

  if (csp != oldTop) {
    Chunk* q = (Chunk*)oldTop;
    zSize psize = (zSize)(csp - oldTop);
    SetFreeWithPrevInUse(q, psize, ChunkPlus(q, psize));
    InsertChunk(m, q, psize);
  }
}

void NoteObtained(State& m, zByte* base, zSize size) {
  if (!m.leastAddr || base < m.leastAddr) m.leastAddr = base;
  if ((m.footprint += size) > m.maxFootprint) m.maxFootprint = m.footprint;
}

// The mapping that a chunk of nb bytes with a mapping of its own takes: room for the chunk, its
// alignment, the fence post and the zero word, padded to whole granularity units.
inline zSize MappingSizeFor(zSize nb) { return GranularityAlign(nb + 6 * kWord + kAlignMask); }

void* MapAlloc(State& m, zSize nb) {
  zSize mmsize = MappingSizeFor(nb);
  if (mmsize <= nb) return nullptr;  // wrapped
  auto* mm = (zByte*)zsys::ReserveMemory(mmsize);
  if (!mm) return nullptr;
  zSize offset = AlignOffset((zSize)ChunkToMem(mm));
  zSize psize = mmsize - offset - kMappedFootPad;
  Chunk* p = (Chunk*)(mm + offset);
  p->prevFoot = offset | kMappedBit;
  p->head = psize | kInUse;
  ChunkPlus(p, psize)->head = kFencePostHead;
  ChunkPlus(p, psize + kWord)->head = 0;
  NoteObtained(m, mm, mmsize);
  return ChunkToMem(p);
}

// The chunk with a mapping of its own made nb bytes large by resizing the mapping, which may move
// it (contents and the chunk's place in the mapping kept); null when the system refuses.
Chunk* ResizeMapping(State& m, Chunk* oldp, zSize nb) {
  const zSize offset = oldp->prevFoot & ~kMappedBit;
  const zSize oldSize = ChunkSize(oldp) + offset + kMappedFootPad;
  const zSize newSize = GranularityAlign(nb + 6 * kWord + kAlignMask);
  if (newSize <= nb) return nullptr;  // wrapped
  auto* mm = (zByte*)zsys::ResizeMemory((zByte*)oldp - offset, oldSize, newSize);
  if (!mm) return nullptr;
  Chunk* p = (Chunk*)(mm + offset);
  const zSize psize = newSize - offset - kMappedFootPad;
  p->head = psize | kInUse;
  ChunkPlus(p, psize)->head = kFencePostHead;
  ChunkPlus(p, psize + kWord)->head = 0;
  m.footprint -= oldSize;
  NoteObtained(m, mm, newSize);
  return p;
}

// Gives out the first nb bytes of the free chunk p, whose other rsize bytes follow them. A remainder
// too small to be a chunk of its own goes out with them; otherwise it is made a free chunk and
// returned for the caller to file, else null.
Chunk* CarveChunk(Chunk* p, zSize nb, zSize rsize) {
  if (rsize < kMinChunk) {
    SetInUseAndPrevInUse(p, rsize + nb);
    return nullptr;
  }
  SetSizeAndPrevInUseOfInUse(p, nb);
  Chunk* r = ChunkPlus(p, nb);
  SetSizeAndPrevInUseOfFree(r, rsize);
  return r;
}

// Gives out the first nb bytes of the top chunk, which must be larger; the rest stays the top.
void* CarveTop(State& m, zSize nb) {
  zSize rsize = m.topSize -= nb;
  Chunk* p = m.top;
  Chunk* r = m.top = ChunkPlus(p, nb);
  r->head = rsize | kPrevInUse;
  SetSizeAndPrevInUseOfInUse(p, nb);
  return ChunkToMem(p);
}

// CarveChunk for a chunk chosen from a tree bin, which is checked and taken out of its tree first.
Chunk* TakeTreeChunk(State& m, TreeChunk* v, zSize nb, zSize rsize) {
  if (!OkAddress(m, v)) Damaged(m);
  if (!OkNext(v, ChunkPlus(v, nb))) Damaged(m);
  UnlinkLargeChunk(m, v);
  return CarveChunk((Chunk*)v, nb, rsize);
}

void* SysAlloc(State& m, zSize nb, bool allowMaps) {
  if (allowMaps && UseMaps(m) && nb >= s_params.mapThreshold) {
    if (void* mem = MapAlloc(m, nb)) return mem;
  }

  zSize req = nb + kTopFootSize + 1;
  if (req <= nb) return nullptr;
  zSize tsize = GranularityAlign(req);
  if (tsize <= nb) return nullptr;
  auto* tbase = (zByte*)zsys::ReserveMemory(tsize);
  if (!tbase) return nullptr;
  const unsigned mapped = kSegMapped;

  if (!IsInitialized(m)) {
    NoteObtained(m, tbase, tsize);
    m.seg.base = tbase;
    m.seg.size = tsize;
    m.seg.flags = mapped;
    m.seg.next = nullptr;
    m.magic = s_params.magic;
    InitBins(m);
    InitTop(m, (Chunk*)tbase, tsize - kTopFootSize);
  } else {
    NoteObtained(m, tbase, tsize);
    Segment* sp = &m.seg;
    while (sp && tbase != sp->base + sp->size) sp = sp->next;
    if (sp && !(sp->flags & kSegExternal) && (sp->flags & kSegMapped) == mapped && SegmentHolds(sp, m.top)) {
      sp->size += tsize;
      InitTop(m, m.top, m.topSize + tsize);
    } else {
      sp = &m.seg;
      while (sp && sp->base != tbase + tsize) sp = sp->next;
      if (sp && !(sp->flags & kSegExternal) && (sp->flags & kSegMapped) == mapped) {
        zByte* oldBase = sp->base;
        sp->base = tbase;
        sp->size += tsize;
        return PrependAlloc(m, tbase, oldBase, nb);
      }
      AddSegment(m, tbase, tsize, mapped);
    }
  }

  if (nb < m.topSize) return CarveTop(m, nb);
  return nullptr;
}

// Without a way to ask the system how a range was obtained, only ranges the heap recorded as one
// whole piece go back: a segment as its record describes it. Anything else stays with the heap.
bool ReleaseRecordedRange(State& m, zByte* base, zSize size) {
  if (size == 0) return false;
  bool whole = false;
  for (Segment* sp = &m.seg; sp; sp = sp->next)
    if (sp->base == base && sp->size == size) whole = true;
  return whole && zsys::ReleaseMemory(base, size);
}

zSize ReleaseUnusedSegments(State& m) {
  zSize released = 0;
  Segment* pred = &m.seg;
  Segment* sp = pred->next;
  while (sp) {
    zByte* base = sp->base;
    zSize size = sp->size;
    Segment* next = sp->next;
    if ((sp->flags & kSegMapped) && !(sp->flags & kSegExternal)) {
      Chunk* p = AlignAsChunk(base);
      zSize psize = ChunkSize(p);
      if (!InUse(p) && (zByte*)p + psize >= base + size - kTopFootSize) {
        auto* tp = (TreeChunk*)p;
        if (p == m.victim) {
          m.victim = nullptr;
          m.victimSize = 0;
        } else {
          UnlinkLargeChunk(m, tp);
        }
        if (ReleaseRecordedRange(m, base, size)) {
          released += size;
          m.footprint -= size;
          sp = pred;
          sp->next = next;
        } else {
          InsertLargeChunk(m, tp, psize);
        }
      }
    }
    pred = sp;
    sp = next;
  }
  return released;
}

int SysTrim(State& m, zSize pad) {
  zSize released = 0;
  if (pad < kMaxRequest && IsInitialized(m)) {
    pad += kTopFootSize;
    if (m.topSize > pad) {
      zSize unit = s_params.granularity;
      zSize extra = ((m.topSize - pad + (unit - 1)) / unit - 1) * unit;
      Segment* sp = SegmentHolding(m, m.top);
      if (sp && extra != 0 && !(sp->flags & kSegExternal) && (sp->flags & kSegMapped) && sp->size >= extra &&
          !HasSegmentLink(m, sp)) {
        zSize newSize = sp->size - extra;
        if (ReleaseRecordedRange(m, sp->base + newSize, extra)) released = extra;
      }
      if (released != 0) {
        sp->size -= released;
        m.footprint -= released;
        InitTop(m, m.top, m.topSize - released);
      }
    }
    released += ReleaseUnusedSegments(m);
    // Failing every time would cost a walk on each free; stop trying until the top is set up anew.
    if (released == 0) m.trimCheck = kMaxSize;
  }
  return released != 0 ? 1 : 0;
}

// ---- allocation and release (lock held) --------------------------------------------------------

// Merges the chunk p, in use until now, with its free neighbours and files the result: in a bin, or
// as part of the victim or the top. True when the top grew past the trim check.
bool MergeFreed(State& m, Chunk* p) {
  zSize psize = ChunkSize(p);
  Chunk* next = ChunkPlus(p, psize);
  if (!PrevInUse(p)) {
    zSize prevSize = p->prevFoot;
    Chunk* prev = ChunkMinus(p, prevSize);
    psize += prevSize;
    p = prev;
    if (!OkAddress(m, prev)) Damaged(m);
    if (p != m.victim) {
      UnlinkChunk(m, p, prevSize);
    } else if ((next->head & kInUseBits) == kInUseBits) {
      m.victimSize = psize;
      SetFreeWithPrevInUse(p, psize, next);
      return false;
    }
  }

  if (!OkNext(p, next) || !PrevInUse(next)) Damaged(m);
  if (!InUse(next)) {
    if (next == m.top) {
      zSize tsize = m.topSize += psize;
      m.top = p;
      p->head = tsize | kPrevInUse;
      if (p == m.victim) {
        m.victim = nullptr;
        m.victimSize = 0;
      }
      return tsize > m.trimCheck;
    }
    if (next == m.victim) {
      zSize dsize = m.victimSize += psize;
      m.victim = p;
      SetSizeAndPrevInUseOfFree(p, dsize);
      return false;
    }
    zSize nsize = ChunkSize(next);
    psize += nsize;
    UnlinkChunk(m, next, nsize);
    SetSizeAndPrevInUseOfFree(p, psize);
    if (p == m.victim) {
      m.victimSize = psize;
      return false;
    }
  } else {
    SetFreeWithPrevInUse(p, psize, next);
  }
  InsertChunk(m, p, psize);
  return false;
}

// Merges every chunk waiting on a quick list into the bins. A chunk's neighbours that wait too stay
// in use until their own turn, when they merge with what came before them.
void MergeQuickLists(State& m) {
  zBinMap lists = m.quickMap;
  m.quickMap = 0;
  while (lists) {
    unsigned i = BitToIndex(lists);
    lists &= lists - 1;
    Chunk* p = m.quick[i];
    m.quick[i] = nullptr;
    while (p) {
      if (!OkAddress(m, p) || (p->head & kQuickFree) == 0 || ChunkSize(p) >> kQuickShift != i) Damaged(m);
      Chunk* following = p->fd;
      p->head &= ~kQuickFree;
      MergeFreed(m, p);
      p = following;
    }
  }
}

// The chunk waiting on the quick list of its size, taken off it and handed out again, or null.
inline void* TakeQuick(State& m, zSize nb) {
  const unsigned i = (unsigned)(nb >> kQuickShift);
  Chunk* p = m.quick[i];
  if (!p) return nullptr;
  if (!OkAddress(m, p) || (p->head & (kQuickFree | kInUse)) != (kQuickFree | kInUse) || ChunkSize(p) != nb) Damaged(m);
  if (!(m.quick[i] = p->fd)) m.quickMap &= ~IndexToBit(i);
  p->head &= ~kQuickFree;
  return ChunkToMem(p);
}

void* TreeAllocLarge(State& m, zSize nb) {
  TreeChunk* v = nullptr;
  zSize rsize = ~nb + 1;  // the largest remainder, so that any fit is better
  TreeChunk* t;
  unsigned idx = TreeIndex(nb);
  if ((t = *TreeBinAt(m, idx)) != nullptr) {
    zSize sizeBits = nb << LeftShiftForTreeIndex(idx);
    TreeChunk* rst = nullptr;  // the deepest untaken right subtree
    for (;;) {
      zSize trem = ChunkSize((Chunk*)t) - nb;
      if (trem < rsize) {
        v = t;
        if ((rsize = trem) == 0) break;
      }
      TreeChunk* rt = t->child[1];
      t = t->child[(sizeBits >> (kWord * 8 - 1)) & 1];
      if (rt && rt != t) rst = rt;
      if (!t) {
        t = rst;
        break;
      }
      sizeBits <<= 1;
    }
  }
  if (!t && !v) {
    zBinMap leftBits = LeftBits(IndexToBit(idx)) & m.treeMap;
    if (leftBits) t = *TreeBinAt(m, BitToIndex(LeastBit(leftBits)));
  }
  while (t) {
    zSize trem = ChunkSize((Chunk*)t) - nb;
    if (trem < rsize) {
      rsize = trem;
      v = t;
    }
    t = LeftmostChild(t);
  }
  // When the victim fits at least as well, the caller uses it instead.
  if (v && rsize < (zSize)(m.victimSize - nb)) {
    if (Chunk* r = TakeTreeChunk(m, v, nb, rsize)) InsertChunk(m, r, rsize);
    return ChunkToMem(v);
  }
  return nullptr;
}

void* TreeAllocSmall(State& m, zSize nb) {
  unsigned i = BitToIndex(LeastBit(m.treeMap));
  TreeChunk* v;
  TreeChunk* t;
  v = t = *TreeBinAt(m, i);
  zSize rsize = ChunkSize((Chunk*)t) - nb;
  while ((t = LeftmostChild(t)) != nullptr) {
    zSize trem = ChunkSize((Chunk*)t) - nb;
    if (trem < rsize) {
      rsize = trem;
      v = t;
    }
  }
  if (Chunk* r = TakeTreeChunk(m, v, nb, rsize)) ReplaceVictim(m, r, rsize);
  return ChunkToMem(v);
}

void* MallocLocked(State& m, zSize bytes, bool allowMaps) {
  zSize nb;
  if (bytes <= kMaxSmallRequest) {
    nb = RequestToSize(bytes);
    if (m.quickMap) {
      if (void* mem = TakeQuick(m, nb)) return mem;
    }
    unsigned idx = SmallIndex(nb);
    zBinMap smallBits = m.smallMap >> idx;

    if (smallBits & 0x3u) {  // this bin or the next one: no remainder to keep
      idx += ~smallBits & 1;
      Chunk* b = SmallBinAt(m, idx);
      Chunk* p = b->fd;
      UnlinkFirstSmallChunk(m, b, p, idx);
      SetInUseAndPrevInUse(p, SmallIndexToSize(idx));
      return ChunkToMem(p);
    }
    if (nb > m.victimSize) {
      if (smallBits != 0) {  // the next non-empty small bin
        zBinMap leftBits = (smallBits << idx) & LeftBits(IndexToBit(idx));
        unsigned i = BitToIndex(LeastBit(leftBits));
        Chunk* b = SmallBinAt(m, i);
        Chunk* p = b->fd;
        UnlinkFirstSmallChunk(m, b, p, i);
        zSize rsize = SmallIndexToSize(i) - nb;
        if (Chunk* r = CarveChunk(p, nb, rsize)) ReplaceVictim(m, r, rsize);
        return ChunkToMem(p);
      }
      if (m.treeMap != 0) {
        if (void* mem = TreeAllocSmall(m, nb)) return mem;
      }
    }
  } else if (bytes >= kMaxRequest) {
    return nullptr;
  } else {
    nb = PadRequest(bytes);
    // Large requests are rarer: merging what waits on the quick lists first lets them use it.
    if (m.quickMap) MergeQuickLists(m);
    if (m.treeMap != 0) {
      if (void* mem = TreeAllocLarge(m, nb)) return mem;
    }
  }

  if (nb <= m.victimSize) {
    zSize rsize = m.victimSize - nb;
    Chunk* p = m.victim;
    m.victim = CarveChunk(p, nb, rsize);
    m.victimSize = m.victim ? rsize : 0;
    return ChunkToMem(p);
  }
  if (nb < m.topSize) return CarveTop(m, nb);
  if (m.quickMap) {
    // Before asking the system for more, what waits on the quick lists may merge into room enough.
    MergeQuickLists(m);
    return MallocLocked(m, bytes, allowMaps);
  }
  return SysAlloc(m, nb, allowMaps);
}

// The checks every block given back must pass: obtained by this heap, in use, and recorded as in use
// by a following chunk that lies after it.
inline bool OkInUseBlock(const State& m, const Chunk* p) {
  if (!OkAddress(m, p) || !HeldByOwner(p)) return false;
  const Chunk* next = NextChunk(p);
  return OkNext(p, next) && PrevInUse(next);
}

void FreeLocked(State& m, void* mem) {
  Chunk* p = MemToChunk(mem);
  // A chunk on a quick list is free already: giving it back again is a double free.
  if (!OkAddress(m, p) || !HeldByOwner(p)) Damaged(m);
  zSize psize = ChunkSize(p);
  Chunk* next = ChunkPlus(p, psize);
  if (!PrevInUse(p) && (p->prevFoot & kMappedBit)) {
    zSize prevSize = p->prevFoot & ~kMappedBit;
    psize += prevSize + kMappedFootPad;
    if (!OkNext(p, next) || !PrevInUse(next)) Damaged(m);
    // The whole mapping, as MapAlloc recorded it in front of the chunk.
    if (zsys::ReleaseMemory((zByte*)p - prevSize, psize)) m.footprint -= psize;
    return;
  }
  if (IsSmall(psize)) {
    if (!OkNext(p, next) || !PrevInUse(next)) Damaged(m);
    const unsigned i = (unsigned)(psize >> kQuickShift);
    p->head |= kQuickFree;
    p->fd = m.quick[i];
    m.quick[i] = p;
    m.quickMap |= IndexToBit(i);
    return;
  }
  if (MergeFreed(m, p)) {
    // Quickly freed chunks next to the top or filling a segment would keep it from the system.
    MergeQuickLists(m);
    SysTrim(m, 0);
  }
}

void* AllocUnlocked(zSize bytes, bool allowMaps) {
  InitParams();
  State& m = s_heap;
  Lock(m);
  void* mem = MallocLocked(m, bytes, allowMaps);
  Unlock(m);
  return mem;
}

// Grouped allocation; `sameSize` takes sizes[0] for every element and clears them.
void** GroupAlloc(zSize count, const zSize* sizes, bool sameSize, void** chunks) {
  void** array = nullptr;
  zSize arraySize = 0;
  if (chunks) {
    if (count == 0) return chunks;
    array = chunks;
  } else {
    if (count == 0) return (void**)zheap::Alloc(0);
    zSize bytes;
    if (__builtin_mul_overflow(count, sizeof(void*), &bytes) || bytes >= kMaxRequest) return nullptr;
    arraySize = RequestToSize(bytes);
  }

  // Sizes are checked as they add up: a total that wrapped would carve blocks beyond the chunk.
  zSize elementSize = 0;
  zSize contentsSize = 0;
  if (sameSize) {
    if (sizes[0] >= kMaxRequest) return nullptr;
    elementSize = RequestToSize(sizes[0]);
    if (__builtin_mul_overflow(count, elementSize, &contentsSize)) return nullptr;
  } else {
    for (zSize i = 0; i != count; ++i) {
      if (sizes[i] >= kMaxRequest || __builtin_add_overflow(contentsSize, RequestToSize(sizes[i]), &contentsSize))
        return nullptr;
    }
  }
  zSize size;
  if (__builtin_add_overflow(contentsSize, arraySize, &size) || size - kChunkOverhead >= kMaxRequest) return nullptr;

  InitParams();
  State& m = s_heap;
  Lock(m);
  // Blocks carved out of a mapping of their own could not be freed one by one.
  void* mem = MallocLocked(m, size - kChunkOverhead, false);
  if (!mem) {
    Unlock(m);
    return nullptr;
  }
  Chunk* p = MemToChunk(mem);
  zSize remainder = ChunkSize(p);
  if (sameSize) std::memset(mem, 0, remainder - kWord - arraySize);

  if (!array) {
    Chunk* arrayChunk = ChunkPlus(p, contentsSize);
    zSize arrayChunkSize = remainder - contentsSize;
    array = (void**)ChunkToMem(arrayChunk);
    SetSizeAndPrevInUseOfInUse(arrayChunk, arrayChunkSize);
    remainder = contentsSize;
  }
  for (zSize i = 0;; ++i) {
    array[i] = ChunkToMem(p);
    if (i != count - 1) {
      zSize s = elementSize != 0 ? elementSize : RequestToSize(sizes[i]);
      remainder -= s;
      SetSizeAndPrevInUseOfInUse(p, s);
      p = ChunkPlus(p, s);
    } else {
      // The last block takes whatever the request was padded by.
      SetInUseAndPrevInUse(p, remainder);
      break;
    }
  }
  Unlock(m);
  return array;
}

}  // namespace

void zHeapSpinLock(std::atomic<int>& word) {
  while (zsys::AtomicCompareExchange(word, 1, 0) != 0) zsys::Sleep(0);
}

void zHeapSpinUnlock(std::atomic<int>& word) { zsys::AtomicExchange(word, 0); }

namespace zheap {

void* Alloc(zSize size) {
  if (size >= kMaxRequest) return nullptr;
  return AllocUnlocked(size, true);
}

void Free(void* block) {
  if (!block) return;
  InitParams();
  State& m = s_heap;
  Lock(m);
  FreeLocked(m, block);
  Unlock(m);
}

void* Realloc(void* block, zSize size) {
  if (!block) return Alloc(size);
  if (size >= kMaxRequest) return nullptr;
  InitParams();
  State& m = s_heap;
  Lock(m);
  Chunk* oldp = MemToChunk(block);
  if (!OkInUseBlock(m, oldp)) Damaged(m);
  zSize oldSize = ChunkSize(oldp);
  Chunk* next = ChunkPlus(oldp, oldSize);
  Chunk* newp = nullptr;
  void* extra = nullptr;
  zSize nb = RequestToSize(size);

  if (IsMapped(oldp)) {
    // Kept when it is big enough without wasting more than two granularity units, and never for a
    // small request; a size that would get a mapping of its own resizes the mapping instead.
    if (!IsSmall(nb) && oldSize >= nb + kWord && oldSize - nb <= (s_params.granularity << 1))
      newp = oldp;
    else if (nb >= s_params.mapThreshold)
      newp = ResizeMapping(m, oldp, nb);
  } else if (oldSize >= nb) {
    zSize rsize = oldSize - nb;
    newp = oldp;
    if (rsize >= kMinChunk) {
      Chunk* remainder = ChunkPlus(newp, nb);
      SetInUse(newp, nb);
      SetInUse(remainder, rsize);
      extra = ChunkToMem(remainder);
    }
  } else if (next == m.top && oldSize + m.topSize > nb) {
    zSize newSize = oldSize + m.topSize;
    zSize newTopSize = newSize - nb;
    Chunk* newTop = ChunkPlus(oldp, nb);
    SetInUse(oldp, nb);
    newTop->head = newTopSize | kPrevInUse;
    m.top = newTop;
    m.topSize = newTopSize;
    newp = oldp;
  }
  Unlock(m);

  if (newp) {
    if (extra) Free(extra);
    return ChunkToMem(newp);
  }
  void* mem = Alloc(size);
  if (mem) {
    zSize oc = oldSize - OverheadFor(oldp);
    std::memcpy(mem, block, oc < size ? oc : size);
    Free(block);
  }
  return mem;
}

void* AllocAligned(zSize size, zSize alignment) {
  if (alignment <= kAlign) return Alloc(size);
  // Alignments this large cannot be met below the request limit; refusing them also keeps the
  // power-of-two rounding below from running past the top bit.
  if (alignment >= kMaxRequest) return nullptr;
  if (alignment < kMinChunk) alignment = kMinChunk;
  if ((alignment & (alignment - 1)) != 0) {
    zSize a = kAlign << 1;
    while (a < alignment) a <<= 1;
    alignment = a;
  }
  if (size >= kMaxRequest - alignment) return nullptr;

  zSize nb = RequestToSize(size);
  zSize req = nb + alignment + kMinChunk - kChunkOverhead;
  void* mem = Alloc(req);
  if (!mem) return nullptr;

  State& m = s_heap;
  void* leader = nullptr;
  void* trailer = nullptr;
  Lock(m);
  Chunk* p = MemToChunk(mem);
  if (((zSize)mem % alignment) != 0) {
    // The first aligned place that leaves room for a free chunk in front, else the next one.
    zByte* br = (zByte*)MemToChunk((void*)(((zSize)mem + alignment - 1) & ~(alignment - 1)));
    zByte* pos = (zSize)(br - (zByte*)p) >= kMinChunk ? br : br + alignment;
    Chunk* newp = (Chunk*)pos;
    zSize leadSize = (zSize)(pos - (zByte*)p);
    zSize newSize = ChunkSize(p) - leadSize;
    if (IsMapped(p)) {
      newp->prevFoot = p->prevFoot + leadSize;
      newp->head = newSize | kInUse;
    } else {
      SetInUse(newp, newSize);
      SetInUse(p, leadSize);
      leader = ChunkToMem(p);
    }
    p = newp;
  }
  if (!IsMapped(p)) {
    zSize s = ChunkSize(p);
    if (s > nb + kMinChunk) {
      zSize remainderSize = s - nb;
      Chunk* remainder = ChunkPlus(p, nb);
      SetInUse(p, nb);
      SetInUse(remainder, remainderSize);
      trailer = ChunkToMem(remainder);
    }
  }
  Unlock(m);
  if (leader) Free(leader);
  if (trailer) Free(trailer);
  return ChunkToMem(p);
}

void* Calloc(zSize count, zSize size) {
  zSize req = 0;
  if (count != 0) {
    // The full product is tested: a wrapped size would hand out a block smaller than asked for.
    if (__builtin_mul_overflow(count, size, &req)) req = kMaxSize;
  }
  void* mem = Alloc(req);
  // Fresh mappings are already zero.
  if (mem && !IsMapped(MemToChunk(mem))) std::memset(mem, 0, req);
  return mem;
}

zSize WholeHugePagesCapacity(zSize bytes) {
  InitParams();
  const zSize huge = zsys::HugePageSize();
  if (bytes >= kMaxRequest) return bytes;
  const zSize pages = (MappingSizeFor(PadRequest(bytes)) + huge - 1) / huge * huge;
  // The largest request whose padded chunk still leaves its mapping at `pages`: a mapping grows a
  // unit once the chunk and its 6 words and alignment reach the end (MappingSizeFor).
  const zSize capacity = pages - (6 * kWord + kAlignMask + 1) - kChunkOverhead;
  return capacity < kMaxRequest ? capacity : bytes;
}

zSize UsableSize(const void* block) {
  if (!block) return 0;
  const Chunk* p = MemToChunk(block);
  return HeldByOwner(p) ? ChunkSize(p) - OverheadFor(p) : 0;
}

namespace {
// A count of the heap's, read while no other thread changes it.
zSize ReadCount(zSize State::*count) {
  InitParams();
  Lock(s_heap);
  zSize value = s_heap.*count;
  Unlock(s_heap);
  return value;
}
}  // namespace

zSize Footprint() { return ReadCount(&State::footprint); }

zSize MaxFootprint() { return ReadCount(&State::maxFootprint); }

int Trim(zSize pad) {
  if (pad >= kMaxRequest) return 0;
  InitParams();
  Lock(s_heap);
  MergeQuickLists(s_heap);
  int result = SysTrim(s_heap, pad);
  Unlock(s_heap);
  return result;
}

zSHeapStats Stats() {
  zSHeapStats st{};
  InitParams();
  State& m = s_heap;
  Lock(m);
  if (IsInitialized(m)) {
    MergeQuickLists(m);  // what waits on them is free memory
    zSize nfree = 1;  // the top is always free
    zSize mfree = m.topSize + kTopFootSize;
    zSize sum = mfree;
    for (Segment* s = &m.seg; s; s = s->next) {
      Chunk* q = AlignAsChunk(s->base);
      while (SegmentHolds(s, q) && q != m.top && q->head != kFencePostHead) {
        zSize sz = ChunkSize(q);
        sum += sz;
        if (!InUse(q)) {
          mfree += sz;
          ++nfree;
        }
        q = NextChunk(q);
      }
    }
    st.segmentBytes = sum;
    st.freeChunks = nfree;
    st.mappedBytes = m.footprint - sum;
    st.maxFootprint = m.maxFootprint;
    st.inUseBytes = m.footprint - mfree;
    st.freeBytes = mfree;
    st.topBytes = m.topSize;
  }
  Unlock(m);
  return st;
}

void PrintStats() {
  zSize maxFp = 0, fp = 0, used = 0;
  InitParams();
  State& m = s_heap;
  Lock(m);
  if (IsInitialized(m)) {
    MergeQuickLists(m);
    maxFp = m.maxFootprint;
    fp = m.footprint;
    used = fp - (m.topSize + kTopFootSize);
    for (Segment* s = &m.seg; s; s = s->next) {
      Chunk* q = AlignAsChunk(s->base);
      while (SegmentHolds(s, q) && q != m.top && q->head != kFencePostHead) {
        if (!InUse(q)) used -= ChunkSize(q);
        q = NextChunk(q);
      }
    }
  }
  Unlock(m);
  // Printed after the lock is released: the stream may allocate.
  zLogLine("max system bytes = %10zu", maxFp);
  zLogLine("system bytes     = %10zu", fp);
  zLogLine("in use bytes     = %10zu", used);
}

int SetParam(int code, int value) {
  zSize val = (zSize)(long)value;
  InitParams();
  int result = 0;
  Lock(s_heap);
  switch (code) {
    case zHEAP_PARAM_TRIM_THRESHOLD:
      s_params.trimThreshold = val;
      result = 1;
      break;
    case zHEAP_PARAM_GRANULARITY:
      if (val >= s_params.pageSize && (val & (val - 1)) == 0) {
        s_params.granularity = val;
        result = 1;
      }
      break;
    case zHEAP_PARAM_MAP_THRESHOLD:
      s_params.mapThreshold = val;
      result = 1;
      break;
    default:
      break;
  }
  Unlock(s_heap);
  return result;
}

void** AllocGroup(zSize count, const zSize* sizes, void** array) { return GroupAlloc(count, sizes, false, array); }

void** CallocGroup(zSize count, zSize size, void** array) {
  zSize one[1] = {size};
  return GroupAlloc(count, one, true, array);
}

void* AllocPageAligned(zSize size) {
  InitParams();
  return AllocAligned(size, s_params.pageSize);
}

void* AllocPageRounded(zSize size) {
  InitParams();
  // Rounding a size near the limit would wrap to a small one.
  if (size >= kMaxRequest) return nullptr;
  return AllocAligned(PageAlign(size), s_params.pageSize);
}

}  // namespace zheap

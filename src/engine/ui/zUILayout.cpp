#include "engine/ui/zUILayout.h"

#include "engine/ui/zUIWindow.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

constinit zCUIFixedLayout zUIFixedLayout;
constinit zCUIAnchorLayout zUIAnchorLayout;
constinit zCUIVerticalLayout zUIVerticalLayout;
constinit zCUIHorizontalLayout zUIHorizontalLayout;
constinit zCUIColumnsLayout zUIColumnsLayout;
constinit zCUIWrapRowsLayout zUIWrapRowsLayout;
constinit zCUIWrapColumnsLayout zUIWrapColumnsLayout;

namespace {

// A pass walks thousands of windows spread over the heap. Following the sibling links alone, a
// child's fields are asked for only once the previous child's have come, so the walk waits for
// memory at every child; the addresses a parent kept from its last walk let it ask several children
// ahead. A walk goes only where the links lead (an address it takes from them is first checked
// against the link before it), so an address that is out of date (a list changed since) costs a
// useless fetch and nothing else.
constexpr zUInt32 kFetchAhead = 10;

constexpr std::size_t kMeasureLine = 64, kPlacingLine = 128;

inline void PrefetchLayoutFields(const zCUIWindow* p) {
  // Two lines hold them; spelled out, as the compiler drops prefetches written as a loop.
  const char* pFields = reinterpret_cast<const char*>(p);
  __builtin_prefetch(pFields + kMeasureLine);
  __builtin_prefetch(pFields + kPlacingLine);
}

// Measuring a plain leaf from addresses known good reads one line of it.
inline void PrefetchMeasuringFields(const zCUIWindow* p) { __builtin_prefetch(reinterpret_cast<const char*>(p) + kMeasureLine); }

// Placing a window with a size known already reads and writes one line of it.
inline void PrefetchPlacingFields(const zCUIWindow* p) { __builtin_prefetch(reinterpret_cast<const char*>(p) + kPlacingLine, 1); }

// Fetches the line at an offset from an address that may lie past the end of what it points into
// (or be null): a fetch never faults, and the address is computed as a number.
inline void PrefetchAt(const void* p, std::size_t uOffset) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + uOffset));
}

// The fields of the first kFetchAhead kept children, for a list with any (the slots past the last
// hold the list's own address, which costs nothing to fetch): no test per slot.
template <void (*Fetch)(const zCUIWindow*)>
[[gnu::always_inline]] inline void FetchFirstChildren(zCUIWindow* const* ppAhead) {
#pragma GCC unroll 16
  for (zUInt32 i = 0; i < kFetchAhead; ++i) Fetch(ppAhead[i]);
}

// A list among lists (a row's columns) starts each walk waiting for its own fields that lead to the
// kept addresses (its fourth line), then for the addresses, then for its first children. Before a
// list's walk visits a child other than a plain leaf, the steps are taken one visit apart for the
// siblings after it, so each is there when the next needs it: the third line of the sibling three
// ahead, the addresses of the one after next, and the first children of the next (the line a
// measure reads, or the one placing a kept leaf does). The two next siblings are read
// through the links, live at that moment; addresses from the kept arrays are only fetched.
constexpr std::size_t kListFieldsLine = 192;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(zCUIWindow, m_i2PassPreferredSize) == kListFieldsLine &&
                  offsetof(zCUIWindow, m_uChildAheadVersion) + sizeof(zUInt64) <= kListFieldsLine + 64,
              "a list's walk starts from the fields of its fourth line");
#pragma GCC diagnostic pop

template <bool bMeasure>
[[gnu::always_inline]] inline void WarmNextLists(zCUIWindow* const* ppAhead, zUInt32 i, zUInt32 uKnown, const zCUIWindow* p) {
  if (i + 3 < uKnown) __builtin_prefetch(reinterpret_cast<const char*>(ppAhead[i + 3]) + kListFieldsLine);
  const zCUIWindow* pNext = p->m_pNextSibling;
  if (zCUIWindow::IsEnd(pNext)) return;
  zCUIWindow* const* ppNextAhead = pNext->m_ppChildAhead;
  const zUInt32 uNextKnown = std::min(pNext->m_uChildAheadCount, kFetchAhead);
  for (zUInt32 k = 0; k < uNextKnown; ++k) {
    if constexpr (bMeasure) PrefetchMeasuringFields(ppNextAhead[k]);
    else PrefetchPlacingFields(ppNextAhead[k]);
  }
  if constexpr (!bMeasure) {
    PrefetchAt(pNext->m_poChildKeptRect, 0);
    PrefetchAt(pNext->m_poChildKeptRect, 64);
    PrefetchAt(pNext->m_poChildKeptRect, 128);
  }
  const zCUIWindow* pAfter = pNext->m_pNextSibling;
  if (zCUIWindow::IsEnd(pAfter)) return;
  __builtin_prefetch(pAfter->m_ppChildAhead);
}

// The addresses of the children in list order, read again from the links, with whether they are
// all the children and all leaves, at the child-list version of now. The kFetchAhead slots
// past the last one hold the window's own address, so that a walk at any kept child may fetch the
// one kFetchAhead further without asking whether there is one; an even number of slots starts the
// records after them on 16 bytes.
[[gnu::noinline]] void RenewChildAhead(const zCUIWindow* pWindow) {
  const zUInt32 uCount = pWindow->m_oChildren.m_uCount;
  pWindow->m_uChildSizeEpoch = 0;
  pWindow->m_bChildAheadLeaves = 0;
  pWindow->m_uChildAheadVersion = zUIChildListVersion();
  if (uCount > pWindow->m_uChildAheadCapacity) {
    static_assert(alignof(zCIntRect) <= alignof(zCUIWindow*) && sizeof(zCIntRect) == 16);
    const std::size_t uSlots = (std::size_t(uCount) + kFetchAhead + 1) & ~std::size_t(1);
    auto** ppNew = static_cast<zCUIWindow**>(zAlloc(sizeof(zCUIWindow*) * uSlots + sizeof(zCIntRect) * uCount));
    if (!ppNew) return;
    zFree(pWindow->m_ppChildAhead);
    for (std::size_t k = uCount; k < uSlots; ++k) ppNew[k] = const_cast<zCUIWindow*>(pWindow);
    pWindow->m_ppChildAhead = ppNew;
    pWindow->m_poChildKeptRect = reinterpret_cast<zCIntRect*>(ppNew + uSlots);
    pWindow->m_uChildAheadCapacity = uCount;
  }
  zUInt32 i = 0;
  bool bLeaves = true;
  zCUIWindow* p = pWindow->GetFirstChild();
  for (; !zCUIWindow::IsEnd(p) && i < pWindow->m_uChildAheadCapacity; p = p->m_pNextSibling) {
    pWindow->m_ppChildAhead[i++] = p;
    bLeaves = bLeaves && zCUIWindow::IsEnd(p->GetFirstChild());
  }
  pWindow->m_uChildAheadCount = i;
  pWindow->m_bChildAheadStale = 0;
  pWindow->m_bChildAheadLeaves = bLeaves && zCUIWindow::IsEnd(p) && i == uCount && i != 0 ? 1 : 0;
}

[[gnu::always_inline]] inline void RenewIfStale(const zCUIWindow* pWindow) {
  if (pWindow->m_bChildAheadStale || pWindow->m_uChildAheadCount != pWindow->m_oChildren.m_uCount ||
      pWindow->m_uChildAheadVersion != zUIChildListVersion())
    RenewChildAhead(pWindow);
}

// The kept addresses are every child in list order, each a leaf: no child list anywhere changed
// since a walk found them so. A walk may then take each child from them without the links.
[[gnu::always_inline]] inline bool ChildAheadHolds(const zCUIWindow* pWindow) {
  return pWindow->m_bChildAheadLeaves && !pWindow->m_bChildAheadStale && pWindow->m_uChildAheadVersion == zUIChildListVersion();
}

template <class TVisit>
void ForEachVisibleChild(const zCUIWindow* pWindow, TVisit visit) {
  RenewIfStale(pWindow);
  // A visit may run code that renews this window's addresses (a rectangle event that lays it out
  // again): the array and its length are read afresh at every step.
  for (zUInt32 i = 0; i < kFetchAhead && i < pWindow->m_uChildAheadCount; ++i) PrefetchLayoutFields(pWindow->m_ppChildAhead[i]);
  zUInt32 i = 0;
  for (zCUIWindow* p = pWindow->GetFirstChild(); !zCUIWindow::IsEnd(p); p = p->m_pNextSibling, ++i) {
    const zUInt32 uKnown = pWindow->m_uChildAheadCount;
    if (i + kFetchAhead < uKnown) PrefetchLayoutFields(pWindow->m_ppChildAhead[i + kFetchAhead]);
    if (i >= uKnown || pWindow->m_ppChildAhead[i] != p) pWindow->m_bChildAheadStale = 1;
    if (p->m_bVisible) visit(p);
  }
}

// The most common window of a large tree: a leaf the anchor layout sizes on both sides. Its
// preferred size follows from its minimum, content and margins alone, and arranging it only
// records its rectangle; the passes below handle it in line and leave every other window to the
// general road.
[[gnu::always_inline]] inline bool IsAutoLeaf(const zCUIWindow* p) {
  return p->m_pLayout == &zUIAnchorLayout && p->m_bAutoWidth && p->m_bAutoHeight && zCUIWindow::IsEnd(p->GetFirstChild());
}

// GetPreferredSize of such a leaf, without the call through the layout object and the pass stamp.
[[gnu::always_inline]] inline zCInt2 AutoLeafSize(const zCUIWindow* p) {
  const zInt32 iW = std::max(p->m_iMinWidth, p->m_iContentMinWidth);
  const zInt32 iH = std::max(p->m_iMinHeight, p->m_iContentMinHeight);
  return zCInt2(std::max(std::max(iW, 0) + p->m_iMarginLeft + p->m_iMarginRight, iW),
                std::max(std::max(iH, 0) + p->m_iMarginTop + p->m_iMarginBottom, iH));
}

// The plain leaf: such a leaf, visible, not suspended and not square. Those flags share one word of
// the window, so the walks below tell it from every other child with three comparisons and handle
// it without a branch per flag; anything else takes the general road.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(zCUIWindow, m_bAutoWidth) == offsetof(zCUIWindow, m_iSquare) + 4 &&
                  offsetof(zCUIWindow, m_bAutoHeight) == offsetof(zCUIWindow, m_iSquare) + 5 &&
                  offsetof(zCUIWindow, m_bVisible) == offsetof(zCUIWindow, m_iSquare) + 6 &&
                  offsetof(zCUIWindow, m_bLayoutSuspended) == offsetof(zCUIWindow, m_iSquare) + 7,
              "the plain-leaf test reads the square, automatic size, visible and suspended flags as one word");
static_assert(offsetof(zCUIWindow, m_pLayout) == kMeasureLine && offsetof(zCUIWindow, m_iAnchorBottom) + 4 <= kMeasureLine + 64 &&
                  offsetof(zCUIWindow, m_iMarginLeft) >= kMeasureLine && offsetof(zCUIWindow, m_iMinWidth) >= kMeasureLine &&
                  offsetof(zCUIWindow, m_oRect) == kPlacingLine && offsetof(zCUIWindow, m_oPrevRect) >= kPlacingLine &&
                  offsetof(zCUIWindow, m_pNextSibling) >= kPlacingLine &&
                  offsetof(zCUIWindow, m_oChildren) + sizeof(zCUIWindow*) <= kPlacingLine + 64,
              "a plain leaf's measuring fields fill one line, its placing fields and links the next");
static_assert(offsetof(zCUIWindow, m_iMarginRight) == offsetof(zCUIWindow, m_iMarginLeft) + 4 &&
                  offsetof(zCUIWindow, m_iMarginBottom) == offsetof(zCUIWindow, m_iMarginLeft) + 12 &&
                  offsetof(zCUIWindow, m_iContentMinHeight) == offsetof(zCUIWindow, m_iMinWidth) + 12 &&
                  offsetof(zCUIWindow, m_iMinHeight) == offsetof(zCUIWindow, m_iMinWidth) + 4 &&
                  offsetof(zCUIWindow, m_iContentMinWidth) == offsetof(zCUIWindow, m_iMinWidth) + 8 &&
                  offsetof(zCUIWindow, m_iAnchorRight) == offsetof(zCUIWindow, m_iAnchorLeft) + 4 &&
                  offsetof(zCUIWindow, m_iAnchorBottom) == offsetof(zCUIWindow, m_iAnchorLeft) + 12 &&
                  offsetof(zCUIWindow, m_iMarginTop) == offsetof(zCUIWindow, m_iMarginLeft) + 8 &&
                  offsetof(zCUIWindow, m_iAnchorTop) == offsetof(zCUIWindow, m_iAnchorLeft) + 8,
              "a plain leaf's margins, minimum sizes and anchors are each read four at once");
#pragma GCC diagnostic pop

struct zSPlainLeafFlags {
  zInt32 m_iSquare = 0;
  zUInt8 m_bAutoWidth = 1, m_bAutoHeight = 1, m_bVisible = 1, m_bLayoutSuspended = 0;
};
static_assert(sizeof(zSPlainLeafFlags) == sizeof(zUInt64));
constexpr zUInt64 kPlainLeafFlags = std::bit_cast<zUInt64>(zSPlainLeafFlags{});

// IsPlainLeaf but for the leaf test, for a child known to be a leaf: one line of the window.
[[gnu::always_inline]] inline bool IsPlainAsLeaf(const zCUIWindow* p) {
  zUInt64 uFlags;
  std::memcpy(&uFlags, &p->m_iSquare, sizeof uFlags);
  return uFlags == kPlainLeafFlags && p->m_pLayout == &zUIAnchorLayout;
}

[[gnu::always_inline]] inline bool IsPlainLeaf(const zCUIWindow* p) { return IsPlainAsLeaf(p) && zCUIWindow::IsEnd(p->GetFirstChild()); }

// ForEachVisibleChild with the plain leaves handed to their own visit, which gives back the record
// the list's arranging will finish for that leaf. That visit only computes and stores (it calls out
// to nothing), so the addresses kept for fetching ahead stay in registers across it and are read
// again only after the other visit.
//
// While the kept addresses agree with the links, the walk takes the next child's address from them
// and checks it against the link, instead of waiting for the link: the check is a branch the
// processor predicts, so the fields of several children are on their way at once. Every child
// visited is still the one the link of the child before names, read after that child's visit; at
// the first disagreement the walk goes on by the links alone.
//
// With bKeepSizes (a measure), a walk that met only plain leaves, every one at its kept address,
// stamps the records it made beside the addresses with the epoch of the pass running.
template <bool bKeepSizes, class TPlainLeaf, class TVisit>
void ForEachVisibleChild(const zCUIWindow* pWindow, TPlainLeaf plainLeaf, TVisit visit) {
  RenewIfStale(pWindow);
  if constexpr (bKeepSizes) pWindow->m_uChildSizeEpoch = 0;
  zCUIWindow* const* ppAhead = pWindow->m_ppChildAhead;
  zCIntRect* pKept = pWindow->m_poChildKeptRect;
  zUInt32 uKnown = pWindow->m_uChildAheadCount;
  if (uKnown != 0) FetchFirstChildren<PrefetchLayoutFields>(ppAhead);
  zCUIWindow* p = pWindow->GetFirstChild();
  zUInt32 i = 0;
  if (uKnown != 0 && ppAhead[0] == p) [[likely]] {
    bool bAllPlain = true;
    for (;;) {
      // i < uKnown: the slot is there (past the last child, the window's own address).
      PrefetchLayoutFields(ppAhead[i + kFetchAhead]);
      zCUIWindow* pNext;
      if (IsPlainLeaf(p)) [[likely]] {
        const zCIntRect kept = plainLeaf(p);
        if constexpr (bKeepSizes) pKept[i] = kept;
        pNext = p->m_pNextSibling;
      } else {
        bAllPlain = false;
        if (p->m_bVisible) {
          WarmNextLists<bKeepSizes>(ppAhead, i, uKnown, p);
          visit(p);
          ppAhead = pWindow->m_ppChildAhead;
          pKept = pWindow->m_poChildKeptRect;
          uKnown = pWindow->m_uChildAheadCount;
        }
        pNext = p->m_pNextSibling;
      }
      ++i;
      if (i < uKnown && ppAhead[i] == pNext) [[likely]] {
        p = pNext;
        continue;
      }
      if (i >= uKnown && zCUIWindow::IsEnd(pNext)) {
        if constexpr (bKeepSizes)
          if (bAllPlain) pWindow->m_uChildSizeEpoch = zUILayoutPassEpoch();
        return;
      }
      p = pNext;
      break;
    }
  }
  for (; !zCUIWindow::IsEnd(p); p = p->m_pNextSibling, ++i) {
    if (i + kFetchAhead < uKnown) PrefetchLayoutFields(ppAhead[i + kFetchAhead]);
    if (i >= uKnown || ppAhead[i] != p) [[unlikely]]
      pWindow->m_bChildAheadStale = 1;
    if (IsPlainLeaf(p)) [[likely]] {
      plainLeaf(p);
    } else if (p->m_bVisible) {
      visit(p);
      ppAhead = pWindow->m_ppChildAhead;
      uKnown = pWindow->m_uChildAheadCount;
    }
  }
}

// A measure of a list whose kept addresses hold and whose children are all plain leaves: plainLeaf
// for each, in list order, reading of each the one line measuring it needs, its records kept and
// stamped as ForEachVisibleChild<true> does. It calls out to nothing, so what it adds up stays in
// registers. False at the first other child, having only computed: the caller then measures by the
// walk above from the start.
template <class TPlainLeaf>
[[gnu::always_inline]] inline bool MeasureHeldPlainLeaves(const zCUIWindow* pWindow, TPlainLeaf plainLeaf) {
  if (!ChildAheadHolds(pWindow)) return false;
  zCUIWindow* const* ppHeld = pWindow->m_ppChildAhead;
  zCIntRect* pKept = pWindow->m_poChildKeptRect;
  const zUInt32 uCount = pWindow->m_uChildAheadCount;
  FetchFirstChildren<PrefetchMeasuringFields>(ppHeld);
  for (zUInt32 k = 0; k < uCount; ++k) {
    PrefetchMeasuringFields(ppHeld[k + kFetchAhead]);
    zCUIWindow* p = ppHeld[k];
    if (!IsPlainAsLeaf(p)) [[unlikely]]
      return false;
    pKept[k] = plainLeaf(p);
  }
  pWindow->m_uChildSizeEpoch = zUILayoutPassEpoch();
  return true;
}

// The records a list's measure kept for its children in the pass running (every child a plain
// leaf, at the kept addresses), or null. Between a list's measure and its arranging in one epoch
// only the pass's own placing runs: it writes rectangles, none of what a plain leaf's size or
// anchor distances are, and adds, removes or moves no child; any other code runs in a new epoch.
[[gnu::always_inline]] inline const zCIntRect* KeptChildRects(const zCUIWindow* pWindow) {
  const zUInt64 uEpoch = zUILayoutPassEpoch();
  return uEpoch && pWindow->m_uChildSizeEpoch == uEpoch ? pWindow->m_poChildKeptRect : nullptr;
}

// Arranges a list whose measure kept its children's records: each child with its kept address and
// record, in list order.
template <class TPlace>
[[gnu::always_inline]] inline void ForEachKeptLeaf(const zCUIWindow* pWindow, const zCIntRect* pKept, TPlace place) {
  zCUIWindow* const* ppAhead = pWindow->m_ppChildAhead;
  const zUInt32 uCount = pWindow->m_uChildAheadCount;
  FetchFirstChildren<PrefetchPlacingFields>(ppAhead);
  for (zUInt32 i = 0; i < uCount; ++i) {
    PrefetchPlacingFields(ppAhead[i + kFetchAhead]);
    PrefetchAt(pKept + i, kFetchAhead * sizeof(zCIntRect));
    place(ppAhead[i], pKept[i]);
  }
}

// A plain leaf's preferred height, and its width: AutoLeafSize one side at a time.
[[gnu::always_inline]] inline zInt32 PlainLeafWidth(const zCUIWindow* p) {
  const zInt32 iW = std::max(p->m_iMinWidth, p->m_iContentMinWidth);
  return std::max(std::max(iW, 0) + p->m_iMarginLeft + p->m_iMarginRight, iW);
}
[[gnu::always_inline]] inline zInt32 PlainLeafHeight(const zCUIWindow* p) {
  const zInt32 iH = std::max(p->m_iMinHeight, p->m_iContentMinHeight);
  return std::max(std::max(iH, 0) + p->m_iMarginTop + p->m_iMarginBottom, iH);
}

// Four members side by side, added and compared at once.
using zV4 = zInt32 __attribute__((vector_size(16)));
[[gnu::always_inline]] inline zV4 LoadFour(const zInt32* p) {
  zV4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
[[gnu::always_inline]] inline zV4 Larger(zV4 a, zV4 b) { return a > b ? a : b; }

// PlainLeafWidth and PlainLeafHeight in the first two members, both sides at once; the sums of the
// leaf's anchor distances across and down in the last two.
[[gnu::always_inline]] inline void PlainLeafSizeAndAnchors(const zCUIWindow* p, zV4& size, zV4& sums) {
  const zV4 mins = LoadFour(&p->m_iMinWidth);
  const zV4 inner = Larger(mins, __builtin_shufflevector(mins, mins, 2, 3, 2, 3));
  const zV4 margins = LoadFour(&p->m_iMarginLeft);
  const zV4 anchors = LoadFour(&p->m_iAnchorLeft);
  sums = __builtin_shufflevector(margins, anchors, 0, 2, 4, 6) + __builtin_shufflevector(margins, anchors, 1, 3, 5, 7);
  size = Larger(Larger(inner, zV4{}) + sums, inner);
}

// A square child counts the larger side of its preferred size for both sides.
[[gnu::always_inline]] inline zCInt2 Squared(const zCUIWindow* p, zCInt2 s) {
  if (p->m_iSquare == 1) s.m_iX = s.m_iY = std::max(s.m_iX, s.m_iY);
  return s;
}

[[gnu::always_inline]] inline zCInt2 PreferredSize(const zCUIWindow* p) {
  return IsAutoLeaf(p) ? AutoLeafSize(p) : p->GetPreferredSize();
}

zCInt2 ListPreferredSize(const zCUIWindow* pChild) { return Squared(pChild, PreferredSize(pChild)); }

zCInt2 RaiseToMinimum(const zCUIWindow* pWindow, zCInt2 size) {
  const zCInt2 minimum = pWindow->GetMinimumSize();
  return zCInt2(std::max(size.m_iX, minimum.m_iX), std::max(size.m_iY, minimum.m_iY));
}

void ArrangeOwnChildren(zCUIWindow* pChild) {
  if (pChild->m_bLayoutSuspended) return;
  // What the fixed and anchor layouts' Arrange does, without the call through the layout object.
  if (pChild->m_pLayout == &zUIAnchorLayout || pChild->m_pLayout == &zUIFixedLayout) pChild->ArrangeByAnchors();
  else pChild->m_pLayout->Arrange(pChild);
}

// A child's new rectangle, then what arranging its own children does. For an automatically sized
// leaf that is ArrangeByAnchors with no child to move: the rectangle recorded when its far edges
// moved.
[[gnu::always_inline]] inline void Place(zCUIWindow* p, bool bAutoLeaf, const zCIntRect& rect) {
  p->m_oRect = rect;
  if (!bAutoLeaf) {
    ArrangeOwnChildren(p);
    return;
  }
  if (p->m_bLayoutSuspended || rect == p->m_oPrevRect) return;
  const zCIntRect& prev = p->m_oPrevRect;
  if (rect.GetLeft() + rect.m_i2Size.m_iX != prev.GetLeft() + prev.m_i2Size.m_iX ||
      rect.GetTop() + rect.m_i2Size.m_iY != prev.GetTop() + prev.m_i2Size.m_iY)
    p->m_oPrevRect = rect;
}

// Place for a plain leaf, which is never suspended. The rectangles are compared as bytes: one
// comparison of all four members where the members one at a time took four.
[[gnu::always_inline]] inline void PlacePlainLeaf(zCUIWindow* p, const zCIntRect& rect) {
  static_assert(sizeof(zCIntRect) == 4 * sizeof(zInt32) && std::has_unique_object_representations_v<zCInt2>);
  p->m_oRect = rect;
  if (std::memcmp(&rect, &p->m_oPrevRect, sizeof rect) == 0) [[likely]]
    return;
  const zCIntRect& prev = p->m_oPrevRect;
  if (rect.GetLeft() + rect.m_i2Size.m_iX != prev.GetLeft() + prev.m_i2Size.m_iX ||
      rect.GetTop() + rect.m_i2Size.m_iY != prev.GetTop() + prev.m_i2Size.m_iY)
    p->m_oPrevRect = rect;
}

// The wrapping walk shared by the two wrap layouts, on the main axis (along a row for the rows
// layout) and the cross axis. A line ends when the next child would pass the limit; the next line
// starts beyond the thickest child met in the line, the wrapping child included. Each child is
// handed to place() with its offsets along and across; the result is the longest line and the
// sum of the lines' thicknesses.
template <class TPlace>
zCInt2 WalkWrapped(const zCUIWindow* pWindow, bool bRows, zInt32 iLimit, TPlace place) {
  zInt32 iAlong = 0, iAcross = 0, iThickest = 0, iLongest = 0;
  bool bAny = false;
  ForEachVisibleChild(pWindow, [&](zCUIWindow* p) {
    const zCInt2 s = ListPreferredSize(p);
    const zInt32 iLength = bRows ? s.m_iX + p->m_iAnchorLeft + p->m_iAnchorRight : s.m_iY + p->m_iAnchorTop + p->m_iAnchorBottom;
    const zInt32 iThickness = bRows ? s.m_iY + p->m_iAnchorTop + p->m_iAnchorBottom : s.m_iX + p->m_iAnchorLeft + p->m_iAnchorRight;
    if (iAlong > 0 && iAlong + iLength > iLimit) {
      iLongest = std::max(iLongest, iAlong);
      iAcross += std::max(iThickest, iThickness);
      iAlong = 0;
      iThickest = 0;
    }
    place(p, iAlong, iAcross);
    iAlong += iLength;
    iThickest = std::max(iThickest, iThickness);
    bAny = true;
  });
  if (bAny) {
    iLongest = std::max(iLongest, iAlong);
    iAcross += iThickest;
  }
  return zCInt2(iLongest, iAcross);
}

zCInt2 RaiseToContentMinimum(const zCUIWindow* pWindow, zInt32 iWidth, zInt32 iHeight) {
  return zCInt2(std::max({iWidth, pWindow->m_iMinWidth, pWindow->m_iContentMinWidth}),
                std::max({iHeight, pWindow->m_iMinHeight, pWindow->m_iContentMinHeight}));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Fixed and anchor

zCInt2 zCUIFixedLayout::Measure(const zCUIWindow* pWindow) const { return zCInt2(pWindow->GetWidth(), pWindow->GetHeight()); }

void zCUIFixedLayout::Arrange(zCUIWindow* pWindow) const { pWindow->ArrangeByAnchors(); }

zCInt2 zCUIAnchorLayout::Measure(const zCUIWindow* pWindow) const {
  zInt32 iW = std::max({pWindow->m_iMinWidth, pWindow->m_iContentMinWidth, 0});
  zInt32 iH = std::max({pWindow->m_iMinHeight, pWindow->m_iContentMinHeight, 0});
  ForEachVisibleChild(pWindow, [&](zCUIWindow* p) {
    iW = std::max(iW, p->m_iAnchorLeft + p->m_iAnchorRight + p->GetX() + p->GetWidth());
    iH = std::max(iH, p->m_iAnchorTop + p->m_iAnchorBottom + p->GetY() + p->GetHeight());
  });
  return zCInt2(iW, iH);
}

// ---------------------------------------------------------------------------------------------------
// Vertical and horizontal

namespace {

// A vertical list's record of a plain leaf is the leaf's rectangle less the list's client width,
// which its arranging adds to the width: the heights above the leaf are the ones its measure adds up.
[[gnu::always_inline]] inline zCIntRect MeasureVerticalPlainLeaf(const zCUIWindow* p, zInt32& iW, zInt32& iH) {
  zV4 size, sums;
  PlainLeafSizeAndAnchors(p, size, sums);
  const zV4 extent = size + __builtin_shufflevector(sums, sums, 2, 3, 2, 3);
  iW = std::max(iW, extent[0]);
  const zInt32 iTop = iH + p->m_iAnchorTop;
  iH += extent[1];
  return zCIntRect(p->m_iAnchorLeft, iTop, -sums[2], size[1]);
}

// A horizontal list's record of a plain leaf is the leaf's rectangle with its preferred height in
// place of its top, from which its arranging centres it in the list's client height: the widths
// left of the leaf are the ones its measure adds up.
[[gnu::always_inline]] inline zCIntRect MeasureHorizontalPlainLeaf(const zCUIWindow* p, zInt32& iW, zInt32& iH) {
  zV4 size, sums;
  PlainLeafSizeAndAnchors(p, size, sums);
  const zV4 extent = size + __builtin_shufflevector(sums, sums, 2, 3, 2, 3);
  const zInt32 iLeft = iW + p->m_iAnchorLeft;
  iW += extent[0];
  iH = std::max(iH, extent[1]);
  return zCIntRect(iLeft, size[1], size[0], size[1] - sums[3]);
}

// MeasureHeldPlainLeaves of a vertical or a horizontal list, built for processors with SSE4.1 as
// well as for the baseline and chosen when the program loads: the larger of four members at once,
// six times a leaf, is one instruction there where the baseline takes four.
__attribute__((target_clones("sse4.1", "default"))) bool MeasureHeldList(const zCUIWindow* pWindow, bool bVertical, zInt32& iWidth,
                                                                          zInt32& iHeight) {
  zInt32 iW = 0, iH = 0;
  const bool bHeld =
      bVertical ? MeasureHeldPlainLeaves(pWindow, [&](zCUIWindow* p) __attribute__((always_inline)) { return MeasureVerticalPlainLeaf(p, iW, iH); })
                : MeasureHeldPlainLeaves(pWindow, [&](zCUIWindow* p) __attribute__((always_inline)) { return MeasureHorizontalPlainLeaf(p, iW, iH); });
  if (!bHeld) return false;
  iWidth = iW, iHeight = iH;
  return true;
}

}  // namespace

zCInt2 zCUIVerticalLayout::Measure(const zCUIWindow* pWindow) const {
  zInt32 iW = 0, iH = 0;
  if (MeasureHeldList(pWindow, true, iW, iH)) return RaiseToMinimum(pWindow, zCInt2(iW, iH));
  auto plainLeaf = [&](zCUIWindow* p) __attribute__((always_inline)) { return MeasureVerticalPlainLeaf(p, iW, iH); };
  ForEachVisibleChild<true>(
      pWindow, plainLeaf,
      [&](zCUIWindow* p) {
        const zCInt2 s = Squared(p, IsAutoLeaf(p) ? AutoLeafSize(p) : p->GetPreferredSize());
        iW = std::max(iW, s.m_iX + p->m_iAnchorLeft + p->m_iAnchorRight);
        iH += s.m_iY + p->m_iAnchorTop + p->m_iAnchorBottom;
      });
  return RaiseToMinimum(pWindow, zCInt2(iW, iH));
}

void zCUIVerticalLayout::Arrange(zCUIWindow* pWindow) const {
  zInt32 iY = 0;
  const zInt32 iClientWidth = pWindow->GetClientWidth();
  auto placeLeaf = [&](zCUIWindow* p, zInt32 iH) {
    PlacePlainLeaf(p, zCIntRect(p->m_iAnchorLeft, iY + p->m_iAnchorTop, iClientWidth - p->m_iAnchorRight - p->m_iAnchorLeft, iH));
    iY += p->m_iAnchorTop + iH + p->m_iAnchorBottom;
  };
  if (const zCIntRect* pKept = KeptChildRects(pWindow)) {
    // The client width added to the third member of each record, four members at once.
    using zV4 = zInt32 __attribute__((vector_size(16)));
    const zV4 add = {0, 0, iClientWidth, 0};
    ForEachKeptLeaf(pWindow, pKept, [&](zCUIWindow* p, const zCIntRect& kept) {
      zV4 v;
      std::memcpy(&v, &kept, sizeof v);
      v += add;
      zCIntRect rect;
      std::memcpy(static_cast<void*>(&rect), &v, sizeof rect);
      PlacePlainLeaf(p, rect);
    });
    return;
  }
  ForEachVisibleChild<false>(
      pWindow,
      [&](zCUIWindow* p) __attribute__((always_inline)) {
        placeLeaf(p, PlainLeafHeight(p));
        return zCIntRect();
      },
      [&](zCUIWindow* p) {
        const bool bAutoLeaf = IsAutoLeaf(p);
        const zCInt2 s = bAutoLeaf ? AutoLeafSize(p) : p->GetPreferredSize();
        const zInt32 iAvailable = (p->m_iSquare == 1 && s.m_iX != 0) ? std::max(s.m_iX, s.m_iY) : iClientWidth;
        Place(p, bAutoLeaf, zCIntRect(p->m_iAnchorLeft, iY + p->m_iAnchorTop, iAvailable - p->m_iAnchorRight - p->m_iAnchorLeft, s.m_iY));
        iY += p->m_iAnchorTop + s.m_iY + p->m_iAnchorBottom;
      });
}

zCInt2 zCUIHorizontalLayout::Measure(const zCUIWindow* pWindow) const {
  zInt32 iW = 0, iH = 0;
  if (MeasureHeldList(pWindow, false, iW, iH)) return RaiseToMinimum(pWindow, zCInt2(iW, iH));
  auto plainLeaf = [&](zCUIWindow* p) __attribute__((always_inline)) { return MeasureHorizontalPlainLeaf(p, iW, iH); };
  ForEachVisibleChild<true>(
      pWindow, plainLeaf,
      [&](zCUIWindow* p) {
        const zCInt2 s = PreferredSize(p);
        iW += s.m_iX + p->m_iAnchorLeft + p->m_iAnchorRight;
        iH = std::max(iH, s.m_iY + p->m_iAnchorTop + p->m_iAnchorBottom);
      });
  return RaiseToMinimum(pWindow, zCInt2(iW, iH));
}

void zCUIHorizontalLayout::Arrange(zCUIWindow* pWindow) const {
  zInt32 iX = 0;
  const zInt32 iClientHeight = pWindow->GetClientHeight();
  auto placeLeaf = [&](zCUIWindow* p, zCInt2 s) {
    iX += p->m_iAnchorLeft;
    PlacePlainLeaf(p, zCIntRect(iX, p->m_iAnchorTop + (iClientHeight - s.m_iY) / 2, s.m_iX, s.m_iY - p->m_iAnchorBottom - p->m_iAnchorTop));
    iX += s.m_iX + p->m_iAnchorRight;
  };
  if (const zCIntRect* pKept = KeptChildRects(pWindow)) {
    ForEachKeptLeaf(pWindow, pKept, [&](zCUIWindow* p, const zCIntRect& kept) {
      PlacePlainLeaf(p, zCIntRect(kept.m_i2TopLeft.m_iX, p->m_iAnchorTop + (iClientHeight - kept.m_i2TopLeft.m_iY) / 2,
                                  kept.m_i2Size.m_iX, kept.m_i2Size.m_iY));
    });
    return;
  }
  ForEachVisibleChild<false>(
      pWindow,
      [&](zCUIWindow* p) __attribute__((always_inline)) {
        placeLeaf(p, zCInt2(PlainLeafWidth(p), PlainLeafHeight(p)));
        return zCIntRect();
      },
      [&](zCUIWindow* p) {
        const bool bAutoLeaf = IsAutoLeaf(p);
        const zCInt2 s = bAutoLeaf ? AutoLeafSize(p) : p->GetPreferredSize();
        iX += p->m_iAnchorLeft;
        Place(p, bAutoLeaf,
              zCIntRect(iX, p->m_iAnchorTop + (iClientHeight - s.m_iY) / 2, s.m_iX, s.m_iY - p->m_iAnchorBottom - p->m_iAnchorTop));
        iX += s.m_iX + p->m_iAnchorRight;
      });
}

// ---------------------------------------------------------------------------------------------------
// Columns

zCInt2 zCUIColumnsLayout::Measure(const zCUIWindow* pWindow) const {
  zInt32 iWidest = 0, iH = 0;
  ForEachVisibleChild(pWindow, [&](zCUIWindow* p) {
    const zCInt2 s = ListPreferredSize(p);
    iWidest = std::max(iWidest, s.m_iX);
    iH = std::max(iH, s.m_iY + p->m_iAnchorTop + p->m_iAnchorBottom);
  });
  return RaiseToMinimum(pWindow, zCInt2(zInt32(pWindow->m_oChildren.m_uCount) * iWidest, iH));
}

void zCUIColumnsLayout::Arrange(zCUIWindow* pWindow) const {
  // Hidden children keep their columns: the visible ones take the first columns in order.
  const zInt32 iCount = zInt32(pWindow->m_oChildren.m_uCount);
  const zInt32 iColumn = iCount ? pWindow->GetClientWidth() / iCount : pWindow->GetClientWidth();
  const zInt32 iClientHeight = pWindow->GetClientHeight();
  zInt32 iStart = 0;
  ForEachVisibleChild(pWindow, [&](zCUIWindow* p) {
    p->m_oRect = zCIntRect(iStart + p->m_iAnchorLeft, p->m_iAnchorTop, iColumn - p->m_iAnchorLeft - p->m_iAnchorRight,
                           iClientHeight - p->m_iAnchorTop - p->m_iAnchorBottom);
    iStart += iColumn;
  });
}

// ---------------------------------------------------------------------------------------------------
// Wrapping rows and columns

zCInt2 zCUIWrapRowsLayout::Measure(const zCUIWindow* pWindow) const {
  const zCInt2 extent = WalkWrapped(pWindow, true, pWindow->GetClientWidth(), [](zCUIWindow*, zInt32, zInt32) {});
  return RaiseToContentMinimum(pWindow, extent.m_iX, extent.m_iY);
}

void zCUIWrapRowsLayout::Arrange(zCUIWindow* pWindow) const {
  WalkWrapped(pWindow, true, pWindow->GetClientWidth(), [](zCUIWindow* p, zInt32 iAlong, zInt32 iAcross) {
    p->SetPosition(iAlong + p->m_iAnchorLeft, iAcross + p->m_iAnchorTop);
  });
}

zCInt2 zCUIWrapColumnsLayout::Measure(const zCUIWindow* pWindow) const {
  const zCInt2 extent = WalkWrapped(pWindow, false, pWindow->GetHeight(), [](zCUIWindow*, zInt32, zInt32) {});
  return RaiseToContentMinimum(pWindow, extent.m_iY, extent.m_iX);
}

void zCUIWrapColumnsLayout::Arrange(zCUIWindow* pWindow) const {
  WalkWrapped(pWindow, false, pWindow->GetHeight(), [](zCUIWindow* p, zInt32 iAlong, zInt32 iAcross) {
    p->SetPosition(iAcross + p->m_iAnchorLeft, iAlong + p->m_iAnchorTop);
  });
}

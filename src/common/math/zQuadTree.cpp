/*
 * Implements entries, queries and trees once, as templates over the kind of bounds, with small
 * overloads hiding the difference between rectangles and boxes. Setting an entry's bounds leads to
 * Place, which searches the existing nodes and moves the entry with Unlink and Link; splitting and
 * merging wait for Update. Enabled entries sit in their category's list and disabled ones in the
 * node's general list, which queries do not walk. List changes go through PushFront and Remove, so
 * that walks in progress stay valid.
 */
#include "common/math/zQuadTree.h"

#include "common/core/zHeap.h"
#include "common/math/zDebugDrawer.h"

#include <cfloat>
#include <new>
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

// --- bounds of the two kinds: x and z for both, y for boxes only

zFloat MinX(const zCFloatRect& r) { return r.m_v2Min.m_fX; }
zFloat MinZ(const zCFloatRect& r) { return r.m_v2Min.m_fY; }
zFloat MaxX(const zCFloatRect& r) { return r.m_v2Max.m_fX; }
zFloat MaxZ(const zCFloatRect& r) { return r.m_v2Max.m_fY; }
zFloat MinX(const zCBox3& b) { return b.m_v3Min.m_fX; }
zFloat MinZ(const zCBox3& b) { return b.m_v3Min.m_fZ; }
zFloat MaxX(const zCBox3& b) { return b.m_v3Max.m_fX; }
zFloat MaxZ(const zCBox3& b) { return b.m_v3Max.m_fZ; }

// Bounds for an entry or query that has none yet: a single point at the far negative corner, which
// overlaps no ordinary bounds.
template <class B>
B Unset();
template <>
zCFloatRect Unset<zCFloatRect>() {
  return {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
}
template <>
zCBox3 Unset<zCBox3>() {
  return {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
}

bool ContainsXZ(const auto& outer, const auto& inner) {
  return MinX(inner) >= MinX(outer) && MinZ(inner) >= MinZ(outer) && MaxX(inner) <= MaxX(outer) &&
         MaxZ(inner) <= MaxZ(outer);
}
bool Contains(const zCFloatRect& outer, const zCFloatRect& inner) { return ContainsXZ(outer, inner); }
bool Contains(const zCBox3& outer, const zCBox3& inner) {
  return ContainsXZ(outer, inner) && inner.m_v3Min.m_fY >= outer.m_v3Min.m_fY && inner.m_v3Max.m_fY <= outer.m_v3Max.m_fY;
}

// Closed intervals: x ranges 0 to 1 and 1 to 2 share only an edge and still overlap.
bool OverlapsXZ(const auto& a, const auto& b) {
  return MaxX(a) >= MinX(b) && MaxX(b) >= MinX(a) && MaxZ(a) >= MinZ(b) && MaxZ(b) >= MinZ(a);
}
bool Overlaps(const zCFloatRect& a, const zCFloatRect& b) { return OverlapsXZ(a, b); }
bool Overlaps(const zCBox3& a, const zCBox3& b) {
  return OverlapsXZ(a, b) && a.m_v3Max.m_fY >= b.m_v3Min.m_fY && b.m_v3Max.m_fY >= a.m_v3Min.m_fY;
}

void FromBox(zCFloatRect& out, const zCBox3& box) { out = zCFloatRect::GroundRectOf(box); }
void FromBox(zCBox3& out, const zCBox3& box) { out = box; }
// The square around the sphere's ground circle; the centre's y is dropped.
void FromSphere(zCFloatRect& out, const zCVec3& c, zFloat r) {
  out = {c.m_fX - r, c.m_fZ - r, c.m_fX + r, c.m_fZ + r};
}
void FromSphere(zCBox3& out, const zCVec3& c, zFloat r) { out = {c - zCVec3(r, r, r), c + zCVec3(r, r, r)}; }

// A ground rectangle as the node bounds of a kind: a box gets the empty y range.
void FromGround(zCFloatRect& out, zFloat x0, zFloat z0, zFloat x1, zFloat z1) { out = {x0, z0, x1, z1}; }
// With the minimum above the maximum, the first entry to arrive sets both ends in WidenY: an entry
// from y 2 to 5 leaves the node at exactly 2 to 5.
void FromGround(zCBox3& out, zFloat x0, zFloat z0, zFloat x1, zFloat z1) { out = {x0, FLT_MAX, z0, x1, -FLT_MAX, z1}; }

// FitChild and ChildBounds both take the midpoint from here, so the line that sorts entries is
// exactly the edge the children share.
zFloat MidX(const auto& b) { return F((D(MinX(b)) + MaxX(b)) / 2.0); }
zFloat MidZ(const auto& b) { return F((D(MinZ(b)) + MaxZ(b)) / 2.0); }

// The quadrant of the node that holds the bounds whole (0 low x low z, 1 low x high z, 2 high x
// low z, 3 high x high z), or -1 when they straddle a midpoint.
template <class B>
zInt FitChild(const B& bounds, const B& node) {
  // For a node from 0 to 8 on both axes the midpoints are 4: bounds with x 5 to 6 and z 1 to 2
  // give 2 + 0 = 2. A minimum on the midpoint goes high, but a maximum on it straddles, so x 3 to
  // 4 gives -1. Two bounds that touch at the line are therefore not sent to different children.
  const zFloat mx = MidX(node), mz = MidZ(node);
  zInt x, z;
  if (MinX(bounds) >= mx) x = 2;
  else if (mx > MaxX(bounds)) x = 0;
  else return -1;
  if (MinZ(bounds) >= mz) z = 1;
  else if (mz > MaxZ(bounds)) z = 0;
  else return -1;
  return x + z;
}

// Quadrant bit 1 picks high x and bit 0 high z: quadrant 2 of a node from 0 to 8 is x 4 to 8, z 0
// to 4. A box child starts with the empty y range, whatever its parent's is.
template <class B>
B ChildBounds(const B& parent, zUInt quadrant) {
  const zFloat mx = MidX(parent), mz = MidZ(parent);
  const bool highX = quadrant >= 2, highZ = (quadrant & 1) != 0;
  B out;
  FromGround(out, highX ? mx : MinX(parent), highZ ? mz : MinZ(parent), highX ? MaxX(parent) : mx,
             highZ ? MaxZ(parent) : mz);
  return out;
}

// Boxes: the node's y range widens to the entry's; true when it did.
bool WidenY(zCBox3& node, const zCBox3& entry) {
  // Both ends are tested separately, because an empty range needs both set by the same entry. The
  // range is never narrowed here.
  bool widened = false;
  if (entry.m_v3Min.m_fY < node.m_v3Min.m_fY) {
    node.m_v3Min.m_fY = entry.m_v3Min.m_fY;
    widened = true;
  }
  if (entry.m_v3Max.m_fY > node.m_v3Max.m_fY) {
    node.m_v3Max.m_fY = entry.m_v3Max.m_fY;
    widened = true;
  }
  return widened;
}

// The y range of a node of each kind as the boxes of the debug drawing show it.
zCBox3 NodeBox(const zCFloatRect& r, zUInt depth) {
  // Deeper nodes are drawn taller, so nested outlines differ: depth 0 spans y 0 to 10, depth 4
  // spans -2 to 12.
  const zFloat d = zFloat(depth);
  return {MinX(r), -d / 2, MinZ(r), MaxX(r), d / 2 + 10.0f, MaxZ(r)};
}
zCBox3 EntryBox(const zCFloatRect& r) { return {MinX(r), -1.0f, MinZ(r), MaxX(r), 1.0f, MaxZ(r)}; }
zCBox3 EntryBox(const zCBox3& b) { return b; }

constexpr zCColor kNodeGrey{0.75f, 0.75f, 0.75f, 1.0f};
constexpr zCColor kFlatNodeGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Walks a list with an iterator registered on it, so that the visit may unlink any entry.
template <class FVisit>
void WalkList(zSQuadTreeEntryList& list, FVisit&& visit) {
  // The iterator lives on the stack and goes to the head of the list's chain, so walks of the same
  // list can nest, each with its own position.
  zSQuadTreeIterator it{list.m_pFirst, list.m_pIterators};
  list.m_pIterators = &it;
  while (it.m_pCurrent) {
    zIQuadTreeEntry* entry = it.m_pCurrent;
    // Stepping on before the visit lets the visit unlink or destroy this entry. If it removes the
    // following one instead, Remove moves the iterator along. Entries pushed to the front
    // meanwhile are not visited.
    it.m_pCurrent = entry->m_pNext;
    visit(*entry);
  }
  // The iterator must leave the chain before its stack frame ends, or a later Remove would write
  // through a dangling pointer.
  for (zSQuadTreeIterator** p = &list.m_pIterators; *p; p = &(*p)->m_pNextIterator) {
    if (*p == &it) {
      *p = it.m_pNextIterator;
      break;
    }
  }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Lists

void zSQuadTreeEntryList::PushFront(zIQuadTreeEntry* entry) {
  // The entry must be in no list, as its old links are overwritten without being read.
  entry->m_pPrev = nullptr;
  entry->m_pNext = m_pFirst;
  if (m_pFirst) m_pFirst->m_pPrev = entry;
  else m_pLast = entry;
  m_pFirst = entry;
  entry->m_pList = this;
  ++m_uCount;
}

void zSQuadTreeEntryList::Remove(zIQuadTreeEntry* entry) {
  // Iterators are moved first, while the entry still knows its successor; the links are cleared
  // further down.
  for (zSQuadTreeIterator* it = m_pIterators; it; it = it->m_pNextIterator) {
    if (it->m_pCurrent == entry) it->m_pCurrent = entry->m_pNext;
  }
  // A missing neighbour is taken to mean the head or tail of this very list, so the entry has to
  // belong to it.
  if (entry->m_pPrev) entry->m_pPrev->m_pNext = entry->m_pNext;
  else m_pFirst = entry->m_pNext;
  if (entry->m_pNext) entry->m_pNext->m_pPrev = entry->m_pPrev;
  else m_pLast = entry->m_pPrev;
  entry->m_pNext = entry->m_pPrev = nullptr;
  entry->m_pList = nullptr;
  --m_uCount;
}

// Counts disabled entries as well as enabled ones, so both make a node crowded enough to split.
template <class TKind>
zUInt zSTQuadTreeNode<TKind>::GetOwnCount() const {
  zUInt n = m_oGeneral.m_uCount;
  for (zUInt c = 0; c < m_uCategoryCount; ++c) n += m_pCategories[c].m_uCount;
  return n;
}

// ---------------------------------------------------------------------------------------------------
// Entries

template <class TKind>
void zCTQuadTreeEntry<TKind>::SetBounds(const Bounds& bounds) {
  // A rectangle entry set to the bounds it has stays where it is.
  if (!TKind::k3d && bounds == m_oBounds) return;
  // Stored before the call, because Place reads the new bounds from the entry.
  m_oBounds = bounds;
  m_pTree->Place(*this);
}

template <class TKind>
void zCTQuadTreeEntry<TKind>::SetBox(const zCBox3& box) {
  Bounds bounds;
  FromBox(bounds, box);
  SetBounds(bounds);
}

// The matrix acts on the full box and y is dropped only afterwards for a rectangle, so height that
// a tilt turns into x or z still counts.
template <class TKind>
void zCTQuadTreeEntry<TKind>::SetTransformedBox(const zCBox3& box, const zCMatrix4& m) {
  zCBox3 world;
  zCBox3::Transform(m, box, world);
  SetBox(world);
}

template <class TKind>
void zCTQuadTreeEntry<TKind>::SetSphere(const zCVec3& centre, zFloat radius) {
  Bounds bounds;
  FromSphere(bounds, centre, radius);
  SetBounds(bounds);
}

template <class TKind>
void zCTQuadTreeEntry<TKind>::DebugDraw(zIDebugDrawer& drawer) {
  // A copy, so dimming a disabled entry leaves its stored colour unchanged.
  zCColor colour = m_cColor;
  if (!IsEnabled()) {
    zFloat h, s, l;
    colour.ToHsl(h, s, l);
    colour.SetLightness(l * 0.5f);
  }
  drawer.DrawBoxWide(EntryBox(m_oBounds), colour, 0.25f, zSDrawParams::zSDrawParamsDefault);
}

// The entry stays in its node and only changes lists. An unplaced entry just gets the flag and
// remains in the unplaced list; Link reads the flag once bounds are set.
template <class TKind>
void zCTQuadTreeEntry<TKind>::Enable() {
  if (IsEnabled()) return;
  if (m_pNode) m_pList->Remove(this);
  m_bEnabled = 1;
  // Must follow the flag change, since ListFor picks the list by it.
  if (m_pNode) m_pNode->ListFor(*this).PushFront(this);
}

template <class TKind>
void zCTQuadTreeEntry<TKind>::Disable() {
  if (!IsEnabled()) return;
  if (m_pNode) m_pList->Remove(this);
  m_bEnabled = 0;
  if (m_pNode) m_pNode->ListFor(*this).PushFront(this);
}

// ---------------------------------------------------------------------------------------------------
// Queries

template <class TKind>
void zCTQuadTreeQuery<TKind>::Run(zFnQuadTreeCallback callback, zIQuadTreeEntry* entry, void* value) {
  using Node = zSTQuadTreeNode<TKind>;
  // The entry must be non-null and of this query's kind; the cast checks neither.
  auto* self = static_cast<zCTQuadTreeEntry<TKind>*>(entry);
  m_pfnCallback = callback;
  m_pValue = value;
  // A copy, so the search area stays fixed even if a callback moves or destroys the entry.
  m_oBounds = self->GetBounds();
  m_pEntry = entry;
  // Holds off Update, which could free nodes under the walk. It is a count, not a flag, so a
  // callback may run a second query and the tree stays locked until the outer one ends. That must
  // be another query object, since a run clears its own members when it finishes.
  m_pTree->EnterQuery();

  const auto visitOwn = [this](Node& node) {
    const zUInt wanted = m_auCategories.IsEmpty() ? node.m_uCategoryCount : m_auCategories.GetCount();
    // The chosen categories are walked as listed, so one listed twice reports its entries twice.
    for (zUInt i = 0; i < wanted; ++i) {
      const zUInt category = m_auCategories.IsEmpty() ? i : m_auCategories[i];
      // Categories the tree does not have hold nothing.
      if (category >= node.m_uCategoryCount) continue;
      WalkList(node.m_pCategories[category], [this](zIQuadTreeEntry& other) {
        if (&other == m_pEntry) return;
        // Nodes are not tested against the bounds; this check on each entry is the only filter.
        if (!Overlaps(static_cast<zCTQuadTreeEntry<TKind>&>(other).GetBounds(), m_oBounds)) return;
        m_pfnCallback(*this, other);
      });
    }
  };
  // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
  const auto visitDown = [&visitOwn](auto& self, Node& node) -> void {
    visitOwn(node);
    if (node.m_pChildren) {
      for (zUInt q = 0; q < 4; ++q) self(self, node.m_pChildren[q]);
    }
  };

  // The node is taken before any callback runs: the entry may be moved or destroyed by one.
  if (Node* node = self->GetNode()) {
    visitDown(visitDown, *node);
    // Entries that straddle a midpoint stay in the nodes above and can reach into this one, so
    // those lists are searched too, without descending again.
    for (Node* up = node->m_pParent; up; up = up->m_pParent) visitOwn(*up);
  }

  // Clears the state of this run only; the chosen categories stay for the next one. An unplaced
  // entry has no node and gets here without a callback.
  m_oBounds = Unset<Bounds>();
  m_pfnCallback = nullptr;
  m_pValue = nullptr;
  m_pEntry = nullptr;
  m_pTree->LeaveQuery();
}

// ---------------------------------------------------------------------------------------------------
// Trees

template <class TKind>
zCTQuadTree<TKind>::zCTQuadTree(zUInt categoryCount) : m_uCategoryCount(categoryCount) {
  // Until SetWorldBounds is called the root is a single point at the origin, so a split would
  // divide at x = 0 and z = 0.
  Bounds ground;
  FromGround(ground, 0.0f, 0.0f, 0.0f, 0.0f);
  // Quadrant 4 marks the root, as real children use 0 to 3.
  InitNode(m_oRoot, nullptr, 4, ground);
}

template <class TKind>
zCTQuadTree<TKind>::~zCTQuadTree() {
  // DestroyEntry unlinks the head each time, so the loop ends when the list is empty.
  const auto destroyAll = [this](zSQuadTreeEntryList& list) {
    while (list.m_pFirst) DestroyEntry(list.m_pFirst);
  };
  const auto destroyNode = [&](auto& self, Node& node) -> void {
    destroyAll(node.m_oGeneral);
    for (zUInt c = 0; c < node.m_uCategoryCount; ++c) destroyAll(node.m_pCategories[c]);
    if (node.m_pChildren) {
      for (zUInt q = 0; q < 4; ++q) self(self, node.m_pChildren[q]);
    }
  };
  // Entries go first, because unlinking them touches the nodes' lists and parents; only then is
  // node memory released. Queries are not tracked by the tree, so whoever created them must
  // destroy them.
  destroyAll(m_oUnplaced);
  destroyNode(destroyNode, m_oRoot);
  FreeChildren(m_oRoot);
  FreeNodeLists(m_oRoot);
}

// Changes the root alone. Existing children keep their bounds and placed entries are not sorted
// again, so this belongs before both. For boxes it also empties the root's y range.
template <class TKind>
void zCTQuadTree<TKind>::SetWorldBounds(const zCFloatRect& ground) {
  FromGround(m_oRoot.m_oBounds, MinX(ground), MinZ(ground), MaxX(ground), MaxZ(ground));
}

template <class TKind>
void* zCTQuadTree<TKind>::TakeEntry() {
  if constexpr (TKind::k3d) return zAlloc(sizeof(Entry));
  else return zGetFreeListAllocator(zUInt32(sizeof(Entry)), &m_pEntryPool)->Take();
}

// Must mirror TakeEntry: memory returns to the heap or to the pool of the same block size it came
// from.
template <class TKind>
void zCTQuadTree<TKind>::GiveBackEntry(void* memory) {
  if constexpr (TKind::k3d) zFree(memory);
  else zGetFreeListAllocator(zUInt32(sizeof(Entry)), &m_pEntryPool)->GiveBack(memory);
}

// The four children share one block, so a node has either all of them or none, and a single
// pointer with an index reaches each.
template <class TKind>
typename zCTQuadTree<TKind>::Node* zCTQuadTree<TKind>::TakeChildren() {
  if constexpr (TKind::k3d) return static_cast<Node*>(zAlloc(4 * sizeof(Node)));
  else return static_cast<Node*>(zGetFreeListAllocator(zUInt32(4 * sizeof(Node)), &m_pChildPool)->Take());
}

template <class TKind>
void zCTQuadTree<TKind>::GiveBackChildren(Node* block) {
  if constexpr (TKind::k3d) zFree(block);
  else zGetFreeListAllocator(zUInt32(4 * sizeof(Node)), &m_pChildPool)->GiveBack(block);
}

template <class TKind>
zSQuadTreeEntryList* zCTQuadTree<TKind>::TakeCategoryLists() {
  const zUInt32 bytes = zUInt32(m_uCategoryCount * sizeof(zSQuadTreeEntryList));
  void* memory;
  // A tree without categories still asks the heap for one byte, so the request is never for zero.
  if constexpr (TKind::k3d) memory = zAlloc(bytes ? bytes : 1);
  else memory = zGetFreeListAllocator(bytes, &m_pCategoryPool)->Take();
  auto* lists = static_cast<zSQuadTreeEntryList*>(memory);
  // The memory is raw, and the lists need null heads and zero counts before first use.
  for (zUInt c = 0; c < m_uCategoryCount; ++c) new (&lists[c]) zSQuadTreeEntryList();
  return lists;
}

// The size is worked out from the category count again, so that count must not change during the
// tree's life.
template <class TKind>
void zCTQuadTree<TKind>::GiveBackCategoryLists(zSQuadTreeEntryList* lists) {
  if constexpr (TKind::k3d) zFree(lists);
  else zGetFreeListAllocator(zUInt32(m_uCategoryCount * sizeof(zSQuadTreeEntryList)), &m_pCategoryPool)->GiveBack(lists);
}

template <class TKind>
void zCTQuadTree<TKind>::InitNode(Node& node, Node* parent, zUInt quadrant, const Bounds& bounds) {
  // Resets every field without releasing anything, so the node must hold no entries, lists or
  // children yet.
  new (&node) Node();
  node.m_pTree = this;
  node.m_pParent = parent;
  node.m_oBounds = bounds;
  node.m_uQuadrant = quadrant;
  node.m_pCategories = TakeCategoryLists();
  node.m_uCategoryCount = m_uCategoryCount;
}

template <class TKind>
void zCTQuadTree<TKind>::FreeNodeLists(Node& node) {
  if (node.m_pCategories) GiveBackCategoryLists(node.m_pCategories);
  node.m_pCategories = nullptr;
}

// Works from the bottom up. The subtree must hold no entries, since they would be left pointing at
// freed nodes and lists; UpdateNode checks the counts and the destructor empties the nodes first.
template <class TKind>
void zCTQuadTree<TKind>::FreeChildren(Node& node) {
  if (!node.m_pChildren) return;
  for (zUInt q = 0; q < 4; ++q) {
    FreeChildren(node.m_pChildren[q]);
    FreeNodeLists(node.m_pChildren[q]);
  }
  GiveBackChildren(node.m_pChildren);
  node.m_pChildren = nullptr;
}

// Leaves the entry in no list and no node, so the caller has to link or destroy it next. For boxes
// the removal only sets marks; y ranges keep their size.
template <class TKind>
void zCTQuadTree<TKind>::Unlink(Entry& entry) {
  if (!entry.m_pList) return;
  entry.m_pList->Remove(&entry);
  if constexpr (TKind::k3d) {
    if (Node* node = entry.m_pNode) {
      node->m_bOwnExtentChanged = 1;
      for (Node* up = node->m_pParent; up && !up->m_bSubtreeChanged; up = up->m_pParent) up->m_bSubtreeChanged = 1;
    }
  }
  entry.m_pNode = nullptr;
}

template <class TKind>
void zCTQuadTree<TKind>::Link(Entry& entry, Node& node) {
  // The entry must already be out of its old list. Its enabled flag decides which list of the node
  // it joins.
  entry.m_pNode = &node;
  node.ListFor(entry).PushFront(&entry);
  if constexpr (TKind::k3d) {
    node.m_bOwnExtentChanged = 1;
    // Widens from the node upwards: a node at y 0 to 4 receiving an entry at 3 to 6 becomes 0 to
    // 6.
    for (Node* n = &node; n; n = n->m_pParent) {
      if (!WidenY(n->m_oBounds, entry.m_oBounds)) break;
      if (n->m_bSubtreeChanged) break;
      n->m_bSubtreeChanged = 1;
    }
  }
}

// Climbs from the current node until the bounds are contained, then goes down as far as they fit,
// so a short move searches few nodes. Take a split root from 0 to 16: an entry in its low child (0
// to 8) moves to x 9 to 10, z 1 to 2. The child no longer contains it, the climb reaches the root,
// and 9 >= 8 sends it to quadrant 2.
template <class TKind>
void zCTQuadTree<TKind>::Place(Entry& entry) {
  Node* node = entry.m_pNode;
  // An entry without a node starts at the root, which also takes bounds outside the world
  // rectangle because there is nothing above it.
  Node* target = &m_oRoot;
  if (node) {
    target = node;
    while (target->m_pParent && !Contains(target->m_oBounds, entry.m_oBounds)) target = target->m_pParent;
  }
  while (target->m_pChildren) {
    const zInt q = FitChild(entry.m_oBounds, target->m_oBounds);
    if (q < 0) break;
    target = &target->m_pChildren[q];
  }
  // Staying in the same node leaves the lists alone; only a box's y range may need to widen.
  if (target == node) {
    if constexpr (TKind::k3d) {
      for (Node* n = node; n; n = n->m_pParent) {
        if (!WidenY(n->m_oBounds, entry.m_oBounds) || n->m_bSubtreeChanged) break;
        n->m_bSubtreeChanged = 1;
      }
    }
    return;
  }
  // An entry not yet placed has no node to mark and simply leaves the unplaced list.
  if (node) Unlink(entry);
  else if (entry.m_pList) entry.m_pList->Remove(&entry);
  Link(entry, *target);
}

template <class TKind>
zIQuadTreeEntry* zCTQuadTree<TKind>::CreateEntry(zUInt category, zIQuadTreeEntry* source) {
  // A category the tree has no list for could never be enabled.
  if (category >= m_uCategoryCount) return nullptr;
  Entry* entry = new (TakeEntry()) Entry();
  entry->m_uCategory = category;
  entry->m_pTree = this;
  entry->m_oBounds = Unset<Bounds>();
  ++m_uEntryCount;
  // The source must be an entry of the same kind of tree, as the cast is unchecked.
  auto* from = static_cast<Entry*>(source);
  if (from) entry->m_oBounds = from->m_oBounds;
  // Equal bounds belong in the same node, so no search is needed. The new entry starts disabled
  // and therefore joins the general list.
  if (from && from->m_pNode) Link(*entry, *from->m_pNode);
  else m_oUnplaced.PushFront(entry);
  return entry;
}

// Null is ignored. The entry is unlinked before its destructor runs, so a walk standing on it
// moves on while its links are still readable.
template <class TKind>
void zCTQuadTree<TKind>::DestroyEntry(zIQuadTreeEntry* entry) {
  if (!entry) return;
  auto* e = static_cast<Entry*>(entry);
  if (e->m_pNode) Unlink(*e);
  else if (e->m_pList) e->m_pList->Remove(e);
  e->~Entry();
  GiveBackEntry(e);
  --m_uEntryCount;
}

template <class TKind>
zCQuadTreeQuery* zCTQuadTree<TKind>::CreateQuery() {
  Query* query = new (zAlloc(sizeof(Query))) Query();
  query->m_oBounds = Unset<Bounds>();
  query->m_pTree = this;
  return query;
}

// Not to be called from the query's own callback, because Run still uses the object afterwards.
template <class TKind>
void zCTQuadTree<TKind>::DestroyQuery(zCQuadTreeQuery* query) {
  if (!query) return;
  auto* q = static_cast<Query*>(query);
  q->m_pTree = nullptr;
  q->~Query();
  zFree(q);
}

// Expects a leaf. Creates the four children and moves down each entry that fits one whole; those
// that straddle a midpoint stay.
template <class TKind>
void zCTQuadTree<TKind>::Split(Node& node) {
  Node* children = TakeChildren();
  for (zUInt q = 0; q < 4; ++q) InitNode(children[q], &node, q, ChildBounds(node.m_oBounds, q));
  node.m_pChildren = children;
  const auto moveFitting = [&](zSQuadTreeEntryList& list) {
    // WalkList has already stepped past the entry, so moving it to another list does not disturb
    // the walk. Link keeps it in the same category, or in the general list, of the child.
    WalkList(list, [&](zIQuadTreeEntry& e) {
      Entry& entry = static_cast<Entry&>(e);
      const zInt q = FitChild(entry.m_oBounds, node.m_oBounds);
      if (q < 0) return;
      Unlink(entry);
      Link(entry, children[q]);
    });
  };
  moveFitting(node.m_oGeneral);
  for (zUInt c = 0; c < node.m_uCategoryCount; ++c) moveFitting(node.m_pCategories[c]);
  // UpdateNode adds up these counts right after the split instead of visiting the new children.
  for (zUInt q = 0; q < 4; ++q) children[q].m_uSubtreeCount = children[q].GetOwnCount();
}

// Settles the children first, because their counts decide whether this node may merge. A leaf with
// 9 entries of which 3 fit children becomes 6 own and 3 below, total 9; once those 3 are gone, the
// next pass frees the children.
template <class TKind>
zUInt zCTQuadTree<TKind>::UpdateNode(Node& node, zUInt depth) {
  zUInt own = node.GetOwnCount();
  zUInt below = 0;
  if (node.m_pChildren) {
    for (zUInt q = 0; q < 4; ++q) below += UpdateNode(node.m_pChildren[q], depth + 1);
    // Splitting needs more than 8 own entries and merging fewer than 8, so a node does not flip at
    // the limit. If all 9 entries straddle, the empty children stay, which avoids splitting again
    // on every pass.
    if (own < kSplitCount && below == 0) FreeChildren(node);
  } else if (own > kSplitCount && depth < kMaxDepth) {
    // One level per pass: a child that is still crowded splits on the next Update. Nodes at depth
    // 12 no longer split.
    Split(node);
    own = node.GetOwnCount();
    for (zUInt q = 0; q < 4; ++q) below += node.m_pChildren[q].m_uSubtreeCount;
  }
  node.m_uSubtreeCount = own + below;
  if (node.m_pChildren && below == 0 && own < 4) FreeChildren(node);
  return node.m_uSubtreeCount;
}

template <class TKind>
void zCTQuadTree<TKind>::Update() {
  // The call is dropped, not postponed, so the owner has to call again after the query.
  if (m_uQueryRunning) return;
  UpdateNode(m_oRoot, 0);
}

template <class TKind>
void zCTQuadTree<TKind>::DrawNode(zIDebugDrawer& drawer, const Node& node, zUInt depth) {
  const zSDrawParams& params = zSDrawParams::zSDrawParamsDefault;
  bool visitChildren = true;
  if constexpr (TKind::k3d) {
    const zCBox3& b = node.m_oBounds;
    // True for the empty y range as well as for zero height. Such a node becomes a thin slab in
    // darker grey and its children are skipped, though its own entries are still drawn.
    if (!(b.m_v3Max.m_fY - b.m_v3Min.m_fY > 0.0f)) {
      drawer.DrawBox({MinX(b), -0.1f, MinZ(b), MaxX(b), 0.1f, MaxZ(b)}, kFlatNodeGrey, params);
      visitChildren = false;
    } else {
      drawer.DrawBox(b, kNodeGrey, params);
    }
  } else {
    drawer.DrawBox(NodeBox(node.m_oBounds, depth), kNodeGrey, params);
  }
  // Follows the links without a registered iterator, so drawing an entry must not change the
  // lists.
  for (zIQuadTreeEntry* e = node.m_oGeneral.m_pFirst; e; e = e->m_pNext) e->DebugDraw(drawer);
  for (zUInt c = 0; c < node.m_uCategoryCount; ++c) {
    for (zIQuadTreeEntry* e = node.m_pCategories[c].m_pFirst; e; e = e->m_pNext) e->DebugDraw(drawer);
  }
  if (visitChildren && node.m_pChildren) {
    for (zUInt q = 0; q < 4; ++q) DrawNode(drawer, node.m_pChildren[q], depth + 1);
  }
}

// Starts at the root, so entries without bounds, which belong to no node, are not drawn.
template <class TKind>
void zCTQuadTree<TKind>::DebugDraw(zIDebugDrawer& drawer) {
  DrawNode(drawer, m_oRoot, 0);
}

// The template bodies exist only in this source file, so other sources link against these
// instances; a new kind of bounds needs its own four lines here.
template struct zSTQuadTreeNode<zSQuadTreeRectBounds>;
template struct zSTQuadTreeNode<zSQuadTreeBoxBounds>;
template class zCTQuadTreeEntry<zSQuadTreeRectBounds>;
template class zCTQuadTreeEntry<zSQuadTreeBoxBounds>;
template class zCTQuadTreeQuery<zSQuadTreeRectBounds>;
template class zCTQuadTreeQuery<zSQuadTreeBoxBounds>;
template class zCTQuadTree<zSQuadTreeRectBounds>;
template class zCTQuadTree<zSQuadTreeBoxBounds>;

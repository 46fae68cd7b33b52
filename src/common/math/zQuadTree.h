#pragma once
// Loose quadtrees over the ground plane: zCQuadTree2d indexes entries bounded by rectangles (x, z),
// zCQuadTree3d entries bounded by boxes; both subdivide x and z. Each entry belongs to a category
// fixed at creation and is enabled (found by queries) or disabled (kept, not found). A query reports,
// through a callback, every enabled entry of the chosen categories whose bounds touch a given entry's
// bounds. The owner moves entries by setting their bounds and calls Update now and then to split
// crowded nodes and merge empty ones.
//
// Entry lists keep the iterators that walk them: removing an entry moves every iterator standing on
// it to the next one, so that a query callback may remove, disable, move or destroy entries.

#include "common/core/zArray.h"
#include "common/core/zFreeList.h"
#include "common/math/zColor.h"
#include "common/math/zFloatRect.h"
#include "common/math/zMatrix4.h"

class zIDebugDrawer;
class zIQuadTreeEntry;
class zCQuadTreeQuery;

// An iterator standing on an entry of a list (null: past the end).
struct zSQuadTreeIterator {
  zIQuadTreeEntry* m_pCurrent = nullptr;
  zSQuadTreeIterator* m_pNextIterator = nullptr;
};

// An intrusive doubly linked list of entries with the iterators currently walking it.
struct zSQuadTreeEntryList {
  zUInt m_uCount = 0;
  zIQuadTreeEntry* m_pFirst = nullptr;
  zIQuadTreeEntry* m_pLast = nullptr;
  zSQuadTreeIterator* m_pIterators = nullptr;

  void PushFront(zIQuadTreeEntry* entry);
  // Unlinks the entry; iterators standing on it move to the next entry.
  void Remove(zIQuadTreeEntry* entry);
};

// Answers the query's callback for every entry found.
using zFnQuadTreeCallback = void (*)(zCQuadTreeQuery& query, zIQuadTreeEntry& found);

class zIQuadTree {
public:
  zIQuadTree() = default;
  zIQuadTree(const zIQuadTree&) = delete;
  zIQuadTree& operator=(const zIQuadTree&) = delete;
  virtual ~zIQuadTree() = default;

  virtual zUInt GetEntryCount() const = 0;
  // A new entry of the category. With a source it takes the source's bounds and joins the source's
  // node (disabled); without one it is unplaced until its bounds are set.
  virtual zIQuadTreeEntry* CreateEntry(zUInt category, zIQuadTreeEntry* source) = 0;
  virtual void DestroyEntry(zIQuadTreeEntry* entry) = 0;
  virtual zCQuadTreeQuery* CreateQuery() = 0;
  virtual void DestroyQuery(zCQuadTreeQuery* query) = 0;
  // Splits leaves of more than 8 entries (above depth 12 never) and frees empty children of nodes
  // that hold few entries. Does nothing while a query runs, whose walk is over the nodes.
  virtual void Update() = 0;
  virtual void DebugDraw(zIDebugDrawer& drawer) = 0;
};

class zIQuadTreeEntry {
public:
  zIQuadTreeEntry() = default;
  zIQuadTreeEntry(const zIQuadTreeEntry&) = delete;
  zIQuadTreeEntry& operator=(const zIQuadTreeEntry&) = delete;
  virtual ~zIQuadTreeEntry() = default;

  // The 3D entry takes the box whole, the 2D entry (min x, min z, max x, max z).
  virtual void SetBox(const zCBox3& box) = 0;
  virtual void SetTransformedBox(const zCBox3& box, const zCMatrix4& m) = 0;
  virtual void SetSphere(const zCVec3& centre, zFloat radius) = 0;
  // The bounds in the entry's colour, lightness halved while disabled.
  virtual void DebugDraw(zIDebugDrawer& drawer) = 0;
  // Moves the entry from its node's general list to its category's list, and back.
  virtual void Enable() = 0;
  virtual void Disable() = 0;

  zUInt GetCategory() const { return m_uCategory; }
  bool IsEnabled() const { return m_bEnabled != 0; }

  zUInt32 m_uReserved = 0;
  zUInt m_uCategory = 0;
  zCColor m_cColor;
  zIQuadTreeEntry* m_pNext = nullptr;
  zIQuadTreeEntry* m_pPrev = nullptr;
  zSQuadTreeEntryList* m_pList = nullptr;
  zUInt8 m_bEnabled = 0;
};

class zCQuadTreeQuery {
public:
  zCQuadTreeQuery() = default;
  zCQuadTreeQuery(const zCQuadTreeQuery&) = delete;
  zCQuadTreeQuery& operator=(const zCQuadTreeQuery&) = delete;
  virtual ~zCQuadTreeQuery() = default;

  // Calls back for every enabled entry of the query's categories (all when the array is empty)
  // whose bounds touch the entry's, edges included; the entry itself is never reported. The entry's
  // node and everything below it are searched, then the lists of each node above it.
  virtual void Run(zFnQuadTreeCallback callback, zIQuadTreeEntry* entry, void* value) = 0;

  zCTArray<zUInt> m_auCategories;
  void* m_pValue = nullptr;
  zFnQuadTreeCallback m_pfnCallback = nullptr;
};

// ---------------------------------------------------------------------------------------------------
// The two trees share one implementation over their bounds.

// Ground rectangles: a zCFloatRect whose y is the world z.
struct zSQuadTreeRectBounds {
  using Bounds = zCFloatRect;
  static constexpr bool k3d = false;
};
// Boxes.
struct zSQuadTreeBoxBounds {
  using Bounds = zCBox3;
  static constexpr bool k3d = true;
};

template <class TKind>
struct zSTQuadTreeNode {
  using Bounds = typename TKind::Bounds;

  class zCTQuadTreeBase* m_pTree = nullptr;
  zSTQuadTreeNode* m_pParent = nullptr;
  zSTQuadTreeNode* m_pChildren = nullptr; // a block of four, or null
  Bounds m_oBounds;
  zUInt m_uQuadrant = 4;
  zSQuadTreeEntryList m_oGeneral;
  zSQuadTreeEntryList* m_pCategories = nullptr;
  zUInt m_uCategoryCount = 0;
  zUInt m_uSubtreeCount = 0;
  // Boxes only: set by insertions and removals for a later recomputation of the y ranges.
  zUInt8 m_bSubtreeChanged = 0;
  zUInt8 m_bOwnExtentChanged = 0;

  zUInt GetOwnCount() const;
  zSQuadTreeEntryList& ListFor(const zIQuadTreeEntry& entry) {
    return entry.IsEnabled() ? m_pCategories[entry.GetCategory()] : m_oGeneral;
  }
};

using zSQuadTreeNode2d = zSTQuadTreeNode<zSQuadTreeRectBounds>;
using zSQuadTreeNode3d = zSTQuadTreeNode<zSQuadTreeBoxBounds>;

class zCTQuadTreeBase : public zIQuadTree {};

template <class TKind>
class zCTQuadTree;

template <class TKind>
class zCTQuadTreeEntry final : public zIQuadTreeEntry {
public:
  using Bounds = typename TKind::Bounds;

  void SetBox(const zCBox3& box) override;
  void SetTransformedBox(const zCBox3& box, const zCMatrix4& m) override;
  void SetSphere(const zCVec3& centre, zFloat radius) override;
  void DebugDraw(zIDebugDrawer& drawer) override;
  void Enable() override;
  void Disable() override;

  const Bounds& GetBounds() const { return m_oBounds; }
  zSTQuadTreeNode<TKind>* GetNode() const { return m_pNode; }
  void SetBounds(const Bounds& bounds);

  zCTQuadTree<TKind>* m_pTree = nullptr;
  zSTQuadTreeNode<TKind>* m_pNode = nullptr;
  Bounds m_oBounds;
};

template <class TKind>
class zCTQuadTreeQuery final : public zCQuadTreeQuery {
public:
  using Bounds = typename TKind::Bounds;
  void Run(zFnQuadTreeCallback callback, zIQuadTreeEntry* entry, void* value) override;

  Bounds m_oBounds;
  zCTQuadTree<TKind>* m_pTree = nullptr;
  zIQuadTreeEntry* m_pEntry = nullptr;
};

template <class TKind>
class zCTQuadTree : public zCTQuadTreeBase {
public:
  using Node = zSTQuadTreeNode<TKind>;
  using Entry = zCTQuadTreeEntry<TKind>;
  using Query = zCTQuadTreeQuery<TKind>;
  using Bounds = typename TKind::Bounds;

  // The depth below which crowded leaves split, and how crowded they must be.
  static constexpr zUInt kMaxDepth = 12;
  static constexpr zUInt kSplitCount = 8;

  explicit zCTQuadTree(zUInt categoryCount);
  ~zCTQuadTree() override;

  zUInt GetEntryCount() const override { return m_uEntryCount; }
  zIQuadTreeEntry* CreateEntry(zUInt category, zIQuadTreeEntry* source) override;
  void DestroyEntry(zIQuadTreeEntry* entry) override;
  zCQuadTreeQuery* CreateQuery() override;
  void DestroyQuery(zCQuadTreeQuery* query) override;
  void Update() override;
  void DebugDraw(zIDebugDrawer& drawer) override;

  // The root's ground rectangle (the 3D root keeps an empty y range that entries widen).
  void SetWorldBounds(const zCFloatRect& ground);
  const Node& GetRoot() const { return m_oRoot; }

  // Internal steps shared with the entries and queries.
  void Place(Entry& entry);
  void Unlink(Entry& entry);
  void Link(Entry& entry, Node& node);
  void EnterQuery() { ++m_uQueryRunning; }
  void LeaveQuery() { --m_uQueryRunning; }

private:
  void InitNode(Node& node, Node* parent, zUInt quadrant, const Bounds& bounds);
  void FreeNodeLists(Node& node);
  void FreeChildren(Node& node);
  void Split(Node& node);
  zUInt UpdateNode(Node& node, zUInt depth);
  void DrawNode(zIDebugDrawer& drawer, const Node& node, zUInt depth);
  void* TakeEntry();
  void GiveBackEntry(void* memory);
  Node* TakeChildren();
  void GiveBackChildren(Node* block);
  zSQuadTreeEntryList* TakeCategoryLists();
  void GiveBackCategoryLists(zSQuadTreeEntryList* lists);

  Node m_oRoot;
  zUInt m_uEntryCount = 0;
  zUInt m_uCategoryCount = 0;
  zSQuadTreeEntryList m_oUnplaced;
  // The rectangle tree keeps its entries, category arrays and child blocks in the shared pools.
  zCFreeListAllocator* m_pEntryPool = nullptr;
  zCFreeListAllocator* m_pCategoryPool = nullptr;
  zCFreeListAllocator* m_pChildPool = nullptr;
  zUInt m_uQueryRunning = 0;
};

class zCQuadTree2d final : public zCTQuadTree<zSQuadTreeRectBounds> {
public:
  using zCTQuadTree::zCTQuadTree;
};

class zCQuadTree3d final : public zCTQuadTree<zSQuadTreeBoxBounds> {
public:
  using zCTQuadTree::zCTQuadTree;
};

using zCQuadTreeEntry2d = zCTQuadTreeEntry<zSQuadTreeRectBounds>;
using zCQuadTreeEntry3d = zCTQuadTreeEntry<zSQuadTreeBoxBounds>;

#pragma once
// The editor's 3D access interfaces. The 3D tools (pick under the cursor or inside a selection
// region, draw handles, move, rotate, scale, snap, delete and duplicate parts) never know the classes
// they edit: a class becomes editable by attaching to its meta class one adapter per interface, and
// the tool reaches the adapter through an element reference (zCMetaElementRef) that names the value,
// the aspect the adapters are grouped under and the part of the value meant (point, vertex, segment,
// handle). This header holds the interfaces with their default operations, the records that pass
// through them, the adapter bases and the generic function- and member-bound variants.

#include "common/math/zDrawParams.h"
#include "common/math/zQuaternion.h"
#include "common/math/zShapes.h"
#include "common/reflection/zAccess.h"
#include "common/reflection/zValueHolder.h"

#include <cstddef>

class zIDebugDrawer;
class zCSelectionPyramid;

// What a pick adapter fills: a frame from the volume's local space to the world, then a box in that
// local space. Callers start from the identity frame and the all-zero box; adapters that work in
// world space fill only the box.
struct zSPickVolume {
  zCMatrix4 m_m4Transform;
  zCBox3 m_b3Box;

  // An all-zero box, or one whose min exceeds its max on any axis, means there is nothing to pick.
  zBool HasVolume() const;
  // The frame and box taken as an oriented box.
  zCOBox3 ToOBox() const;
};

// The axes along (or about) which the move, rotate and scale tools may act: 1 allowed, 0 not.
struct zSEditAxes {
  zUInt8 m_bX = 1;
  zUInt8 m_bY = 1;
  zUInt8 m_bZ = 1;
  friend bool operator==(const zSEditAxes& a, const zSEditAxes& b) {
    return a.m_bX == b.m_bX && a.m_bY == b.m_bY && a.m_bZ == b.m_bZ;
  }
};
// Older name used by the gizmo members.
using zSAxisMask = zSEditAxes;

// Answers of both pick tests.
enum zEPickResult : zInt { zPICK_HIT = 0, zPICK_MISS = 1, zPICK_NOTHING = 2 };

// The address of the edited value of an element reference.
inline void* zElementValue(const zCMetaElementRef& e) { return const_cast<void*>(zHolderValueAddress(e.m_oValue)); }
template <class T>
T& zElementValueAs(const zCMetaElementRef& e) {
  return *static_cast<T*>(zElementValue(e));
}

// ---------------------------------------------------------------------------------------------------
// Interfaces

class zIPick3dAccess : public zIAccess {
  Z_REFLECT_OBJECT(zIPick3dAccess, zIAccess, 0x001F70A2, descriptor)

public:
  // The segment from start to end against the element's volume, tested in the volume's frame. On a hit
  // the entry fraction (0 at start, 1 at end) goes to fraction when one is given.
  virtual zInt PickSegment(const zCMetaElementRef& e, const zCVec3& start, const zCVec3& end, zFloat* fraction);
  // The volume carried into the world against the side planes of the selection region: a hit unless
  // it lies wholly behind one of them.
  virtual zInt PickRegion(const zCMetaElementRef& e, const zCSelectionPyramid& region);
  // Fills the volume of the element; the answer is the adapter's own (callers read the volume).
  virtual zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) = 0;

  // Older names used by the gizmo members and the line and height-map adapters.
  zInt PickRay(const zCMetaElementRef& e, const zCVec3& start, const zCVec3& end, zFloat* fraction) {
    return PickSegment(e, start, end, fraction);
  }
  zInt PickVolume(const zCMetaElementRef& e, const zCSelectionPyramid& region) { return PickRegion(e, region); }
  zBool GetPickBox(const zCMetaElementRef& e, zSPickVolume& volume) { return GetPickVolume(e, volume); }
};

class zIDraw3dAccess : public zIAccess {
  Z_REFLECT_OBJECT(zIDraw3dAccess, zIAccess, 0x002054ED, abstract)

public:
  virtual void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) = 0;
};

class zITransform3dAccess : public zIAccess {
  Z_REFLECT_OBJECT(zITransform3dAccess, zIAccess, 0x01D2AF75, abstract)

public:
  // All three axes unless an adapter says otherwise.
  virtual void GetEditAxes(zSEditAxes& out, const zCMetaElementRef& e);
  // Older name used by the gizmo members.
  void GetAxisMask(zSEditAxes& out, const zCMetaElementRef& e) { GetEditAxes(out, e); }
};

class zIMove3dAccess : public zITransform3dAccess {
  Z_REFLECT_OBJECT(zIMove3dAccess, zITransform3dAccess, 0x001C5256, abstract)

public:
  static void StaticConstructor(zCMetaClass* meta);
  virtual void Move(const zCMetaElementRef& e, const zCVec3& delta) = 0;
};

class zIRotate3dAccess : public zITransform3dAccess {
  Z_REFLECT_OBJECT(zIRotate3dAccess, zITransform3dAccess, 0x001C5254, abstract)

public:
  static void StaticConstructor(zCMetaClass* meta);
  // The second argument is the tool's own and unused by the adapters.
  virtual void Rotate(const zCMetaElementRef& e, void* reserved, const zCVec3& axis, zFloat angle) = 0;
  // The frame the rotate gizmo shows its axes in: the identity unless an adapter says otherwise.
  virtual void GetOrientation(const zCMetaElementRef& e, zCQuaternion& out);
  // Older name used by the gizmo members.
  void GetGizmoRotation(const zCMetaElementRef& e, zCQuaternion& out) { GetOrientation(e, out); }
};

class zIScale3dAccess : public zITransform3dAccess {
  Z_REFLECT_OBJECT(zIScale3dAccess, zITransform3dAccess, 0x001C5255, abstract)

public:
  static void StaticConstructor(zCMetaClass* meta);
  virtual void Scale(const zCMetaElementRef& e, const zCVec3& factors) = 0;
};

class zISnap3dAccess : public zIAccess {
  Z_REFLECT_OBJECT(zISnap3dAccess, zIAccess, 0x0080859C, abstract)

public:
  // The point other objects snap to; false when the element offers none.
  virtual zBool GetSnapPoint(const zCMetaElementRef& e, zCVec3& out) = 0;
  // The tool's second snap question; its arguments are the tool's own.
  virtual zBool SnapQuery(const zCMetaElementRef& e, void* first, void* second) = 0;
};

class zIDeleteAccess : public zIAccess {
  Z_REFLECT_OBJECT(zIDeleteAccess, zIAccess, 0x002F4FAF, abstract)

public:
  virtual zBool CanDelete(const zCMetaElementRef& e) { return true; }
  virtual void Delete(const zCMetaElementRef& e) = 0;
};

class zIDuplicateAccess : public zIAccess {
  Z_REFLECT_OBJECT(zIDuplicateAccess, zIAccess, 0x002F48B4, abstract)

public:
  virtual zBool CanDuplicate(const zCMetaElementRef& e) { return true; }
  // Inserts a copy of the element into its value; out then names the copy (same value, same aspect,
  // the copy's index) without owning the value.
  virtual void Duplicate(zCMetaElementRef& out, const zCMetaElementRef& e) = 0;
};

// The interface of type I that the element's class offers under the element's aspect (its own
// adapters first, then, when inherit is set, its ancestors'); null when it offers none.
template <class I>
I* zGetElementAccess(const zCMetaElementRef& e, zBool inherit = true) {
  return static_cast<I*>(e.GetAccess(I::GetStaticMetaClass(), inherit));
}

// ---------------------------------------------------------------------------------------------------
// Adapter bases: a meta adapter followed by the interface it offers. They hold no data: one adapter
// object serves every value of its class, and a copy is a fresh adapter.

template <class I>
class zCTAccessAdapter : public zCMetaAdapter, public I {
public:
  zCTAccessAdapter() = default;
  zCTAccessAdapter(const zCTAccessAdapter&) : zCMetaAdapter(), I() {}
  zCTAccessAdapter& operator=(const zCTAccessAdapter&) { return *this; }

  void* GetInterface() override { return static_cast<I*>(this); }
  zCMetaClass* GetInterfaceMetaClass() const override { return I::GetStaticMetaClass(); }

  // Reflection records live on the engine heap; the registry also constructs adapters in place.
  static void* operator new(std::size_t size) { return zCMetaHeapObject::operator new(size); }
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* p) { zCMetaHeapObject::operator delete(p); }
  static void operator delete(void*, void*) noexcept {}
};

using zCPick3dAccessAdapter = zCTAccessAdapter<zIPick3dAccess>;
using zCDraw3dAccessAdapter = zCTAccessAdapter<zIDraw3dAccess>;
using zCMove3dAccessAdapter = zCTAccessAdapter<zIMove3dAccess>;
using zCRotate3dAccessAdapter = zCTAccessAdapter<zIRotate3dAccess>;
using zCScale3dAccessAdapter = zCTAccessAdapter<zIScale3dAccess>;
using zCSnap3dAccessAdapter = zCTAccessAdapter<zISnap3dAccess>;
using zCDeleteAccessAdapter = zCTAccessAdapter<zIDeleteAccess>;
using zCDuplicateAccessAdapter = zCTAccessAdapter<zIDuplicateAccess>;

// The class's own aspect of that name, made the first time it is asked for: the aspect that groups
// adapters of one kind of element (points, segments, vertices). A count callback given, the aspect
// answers its element count through it.
zCMetaAspect* zGetNamedAspect(zCMetaClass* meta, const zCStringView& name,
                              zCMetaAspect::zFnElementCount pfnElementCount = nullptr);

// Attaches one new adapter of each class A, in order, to the meta class under the aspect (null: the
// class's root aspect), each named as its class and with an automatic id.
template <class... A>
void zAttachAdapters(zCMetaClass* meta, zCMetaAspect* aspect) {
  (meta->AddAdapter(new A(), A::GetStaticClassInfo(), aspect, 0), ...);
}

// ---------------------------------------------------------------------------------------------------
// Generic variants

// Each Func variant calls the one function it holds. A variant is constructed without one (the
// registry builds the move variant by class id), so until it is set the variant acts as offering
// nothing: no volume, no drawing, no move.
class zCFuncPick3dAccess : public zIPick3dAccess {
  Z_REFLECT_OBJECT(zCFuncPick3dAccess, zIPick3dAccess, 0x001F70A3, descriptor)

public:
  using zFnGetPickVolume = zBool (*)(const zCMetaElementRef& e, zSPickVolume& volume);
  // Without a function the volume is left as the caller set it, so the picks find nothing to pick.
  zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) override {
    return m_pfnFunc ? m_pfnFunc(e, volume) : false;
  }
  zFnGetPickVolume m_pfnFunc = nullptr;
};

class zCFuncDraw3dAccess : public zIDraw3dAccess {
  Z_REFLECT_OBJECT(zCFuncDraw3dAccess, zIDraw3dAccess, 0x002054EE, abstract)

public:
  using zFnDraw = void (*)(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state);
  void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) override {
    if (m_pfnFunc) m_pfnFunc(e, drawer, state);
  }
  zFnDraw m_pfnFunc = nullptr;
};

class zCFuncMove3dAccess : public zIMove3dAccess {
  Z_REFLECT_OBJECT(zCFuncMove3dAccess, zIMove3dAccess, 0x003BFE61, concrete)

public:
  using zFnMove = void (*)(const zCMetaElementRef& e, const zCVec3& delta);
  void Move(const zCMetaElementRef& e, const zCVec3& delta) override {
    if (m_pfnFunc) m_pfnFunc(e, delta);
  }
  zFnMove m_pfnFunc = nullptr;
};

// Moves a value by moving one of its zCVec3 members (a field or a property).
class zCFieldMove3dAccess : public zIMove3dAccess {
  Z_REFLECT_OBJECT(zCFieldMove3dAccess, zIMove3dAccess, 0x029A9AA0, abstract)

public:
  virtual zCMetaMember* GetMember() = 0;
  // Reads the member, adds the delta per component and writes the sum back through the member.
  void Move(const zCMetaElementRef& e, const zCVec3& delta) override;
};

class zCNoDraw3dAdapter : public zCDraw3dAccessAdapter {
  Z_REFLECT_OBJECT(zCNoDraw3dAdapter, zIDraw3dAccess, 0x01DA3C1B, concrete)

public:
  void Draw(const zCMetaElementRef&, zIDebugDrawer&, const zSGoDrawParams&) override {}
};

// Offers no volume, so its elements are never picked.
class zCNoPick3dAdapter : public zCPick3dAccessAdapter {
  Z_REFLECT_OBJECT(zCNoPick3dAdapter, zIPick3dAccess, 0x01D6719C, descriptor)

public:
  zBool GetPickVolume(const zCMetaElementRef&, zSPickVolume&) override { return false; }
};

// ---------------------------------------------------------------------------------------------------
// Selection bounds

// The frame and box that enclose the selected elements: none gives the identity frame and the empty
// box; one gives that element's own volume; several give the identity frame and the world box of the
// union of their volumes, elements without a volume (or without a pick access) left out.
void zGetSelectionBounds(const zCMetaElementRef* const* selected, zUInt count, zSPickVolume& out);

#pragma once
// Edit aspects: the gizmos many classes share (a handle, an arc whose opening is dragged, a circle
// whose radius is dragged). A class binds an aspect's slots to its own members or accessor functions
// and attaches the aspect to its meta class; the aspect's adapters then work on any value of that
// class through the bindings. This header holds the bindings, the base aspect with its colour choice
// and member test, and the arc that the angle gizmo is built on.

#include "common/math/zDrawParams.h"
#include "common/math/zEditAccess.h"
#include "common/reflection/zMetaTypeOf.h"

struct zSArc;

// Reads a value of the edited object: through the getter when one is set, else through the member
// (a field or property of the edited class), else the default.
template <class T>
struct zSGetBinding {
  using zFnGet = T (*)(const zCMetaElementRef& e);

  zFnGet m_pfnGet = nullptr;
  zCMetaMember* m_pMember = nullptr;
  T m_tDefault{};

  zSGetBinding() = default;
  explicit zSGetBinding(const T& value) : m_tDefault(value) {}

  T Read(const zCMetaElementRef& e) const {
    if (m_pfnGet) return m_pfnGet(e);
    if (m_pMember) {
      zCValueHolder holder;
      // A member of another type than the binding's is not read: its bytes are not a T.
      if (m_pMember->GetValue(zElementValue(e), holder, -1) && zHolderHoldsValueOf(holder, zTMetaTypeOf<T>())) {
        return *static_cast<const T*>(zHolderValueAddress(holder));
      }
    }
    return m_tDefault;
  }
};

// Writes a value into the edited object: through the setter when one is set, else through the member;
// with neither the write is dropped.
template <class T>
struct zSSetBinding {
  using zFnSet = void (*)(const zCMetaElementRef& e, const T& value);

  zFnSet m_pfnSet = nullptr;
  zCMetaMember* m_pMember = nullptr;

  void Write(const zCMetaElementRef& e, const T& value) const {
    if (m_pfnSet) {
      m_pfnSet(e, value);
    } else if (m_pMember) {
      T copy = value;
      m_pMember->SetValue(zElementValue(e), zCValueHolder(zTMetaTypeOf<T>(), &copy, false), -1);
    }
  }
};

// Base of the edit aspects.
class zCEditAspect : public zCMetaAspect {
public:
  // The grey of a gizmo whose enabled binding reads false.
  static constexpr zCColor kDisabledColour{0.5f, 0.5f, 0.5f, 1.0f};

  zCEditAspect() = default;
  ~zCEditAspect() override = default;

  // Keeps the class the aspect is attached to.
  virtual void Attach(zCMetaClass* meta) { m_pMetaClass = meta; }
  zInt GetElementCount(const void*) const override { return 1; }
  virtual void Notify(void* first, void* second) {}
  // True when the member is one the aspect reads or writes: those in the used-member list, and in
  // the kinds, the members of their own bindings.
  virtual zBool UsesMember(const zCMetaMember* member) const;

  // The colour a handle is drawn in: selected, then hovered, use their own colour when its flag is
  // set and the state's colour otherwise; an unselected, unhovered handle whose enabled binding reads
  // false is grey; otherwise the normal colour when its flag is set, else the state's.
  zCColor PickColour(const zSGoDrawParams& state, const zCMetaElementRef& e) const;

  // Older name used by the gizmo members.
  zBool DependsOn(const zCMetaMember* member) const { return UsesMember(member); }

  zCMetaClass* m_pMetaClass = nullptr;
  zSGetBinding<bool> m_oEnabled{true};
  zCTArray<zCMetaMember*> m_apUsedMembers;
  zCColor m_cNormalColour;
  zCColor m_cHoveredColour;
  zCColor m_cSelectedColour;
  bool m_bUseNormalColour = false;
  bool m_bUseHoveredColour = false;
  bool m_bUseSelectedColour = false;
};

// Older name used by the gizmo members of the reflection.
using zCGizmo3dMember = zCEditAspect;

// The arc gizmo: a centre, a direction, a radius and an opening angle; its two end handles (elements
// 0 and 1) are dragged to change the angle.
class zCAngleAspect : public zCEditAspect {
public:
  zCAngleAspect();

  // Creates and attaches the draw, pick and move adapters ("RadiusDraw3d", "RadiusPick3d",
  // "RadiusMove3d") under this aspect.
  void Attach(zCMetaClass* meta) override;
  zInt GetElementCount(const void*) const override { return 2; }
  zBool UsesMember(const zCMetaMember* member) const override;

  // The arc of the element's value: the direction normalised (the cosine axis), the sine axis
  // normalise(up x direction), the opening centred on the direction. A direction too short to
  // normalise, or parallel to up, gives the cosine axis (0, 0, 1) and the sine axis (1, 0, 0).
  void BuildArc(const zCMetaElementRef& e, zSArc& out) const;
  // The handle of element 0 (start of the arc) or 1 (its end).
  zCVec3 GetHandle(const zCMetaElementRef& e) const;

  zSGetBinding<zFloat> m_oAngle;
  zSGetBinding<zFloat> m_oRadius;
  zSGetBinding<zCVec3> m_oDirection;
  zSGetBinding<zCVec3> m_oCentre;
};

// The handle gizmo of an object placed by a local position and rotation under a parent frame: picked
// as the oriented box of its half extent, moved and rotated in its parent's frame.
class zCPosRotAspect : public zCEditAspect {
public:
  zCPosRotAspect();

  // Creates and attaches the pick, move and rotate adapters ("PosRotPick3d", "PosRotMove3d",
  // "PosRotRotate3d") under this aspect.
  void Attach(zCMetaClass* meta) override;
  // Also the members of the two setters, of the two local getters and of the half extent (the
  // parent frame belongs to another object).
  zBool UsesMember(const zCMetaMember* member) const override;

  // Local frame times parent frame (row vectors: the local one applies first).
  void GetWorldTransform(const zCMetaElementRef& e, zCMatrix4& out) const;

  zSSetBinding<zCVec3> m_oSetPosition;
  zSSetBinding<zCQuaternion> m_oSetRotation;
  zSGetBinding<zCVec3> m_oLocalPosition;
  zSGetBinding<zCQuaternion> m_oLocalRotation{zCQuaternion::Identity};
  zSGetBinding<zCVec3> m_oParentPosition;
  zSGetBinding<zCQuaternion> m_oParentRotation{zCQuaternion::Identity};
  zSGetBinding<zCVec3> m_oHalfExtent;
};

// The radius gizmo: a horizontal circle around a centre, with one handle at centre + (0, 0, radius)
// that is dragged to change the radius.
class zCRadiusAspect : public zCEditAspect {
public:
  zCRadiusAspect() = default;

  // Creates and attaches the draw, pick and move adapters ("RadiusDraw3d", "RadiusPick3d",
  // "RadiusMove3d") under this aspect.
  void Attach(zCMetaClass* meta) override;
  zBool UsesMember(const zCMetaMember* member) const override;

  // The radius member's value; 0 when the member is missing or not a float.
  zFloat GetRadius(const zCMetaElementRef& e) const;
  // Writes through the radius member; dropped when there is none.
  void SetRadius(const zCMetaElementRef& e, zFloat radius) const;
  zCVec3 GetHandle(const zCMetaElementRef& e) const;

  // A float member of the edited class, read and written directly.
  zCMetaMember* m_pRadiusMember = nullptr;
  zSGetBinding<zCVec3> m_oCentre;
};

// ---------------------------------------------------------------------------------------------------
// The aspects' adapters. Each reaches its aspect through the aspect it was attached under: one
// adapter object serves every value of the class.

class zCPosRotPick3dAdapter : public zCPick3dAccessAdapter {
public:
  // The oriented box of the half extent in the world frame; nothing (false) unless every half
  // extent is above 0.
  zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) override;
  // A hit (the entry fraction written) or a miss; never "nothing to pick".
  zInt PickSegment(const zCMetaElementRef& e, const zCVec3& start, const zCVec3& end, zFloat* fraction) override;
};

class zCPosRotMove3dAdapter : public zCMove3dAccessAdapter {
public:
  // The world delta turned back into the parent's frame and added to the local position.
  void Move(const zCMetaElementRef& e, const zCVec3& delta) override;
};

class zCPosRotRotate3dAdapter : public zCRotate3dAccessAdapter {
public:
  // (axis sin(angle / 2), cos(angle / 2)) applied before the local rotation; the axis is taken as
  // given, not normalised.
  void Rotate(const zCMetaElementRef& e, void* reserved, const zCVec3& axis, zFloat angle) override;
  // Local rotation, then parent rotation.
  void GetOrientation(const zCMetaElementRef& e, zCQuaternion& out) override;
};

class zCAngleDraw3dAdapter : public zCDraw3dAccessAdapter {
public:
  // The arc with the state's parameters, in the colour of its state (PickColour).
  void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) override;
};

class zCAnglePick3dAdapter : public zCPick3dAccessAdapter {
public:
  // A cube of half-size 0.1 around the element's handle.
  zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) override;
  zInt PickSegment(const zCMetaElementRef& e, const zCVec3& start, const zCVec3& end, zFloat* fraction) override;
};

class zCAngleMove3dAdapter : public zCMove3dAccessAdapter {
public:
  // In the ground plane only.
  void GetEditAxes(zSEditAxes& out, const zCMetaElementRef& e) override;
  // The opening becomes twice the heading from the dragged handle to the direction, wrapped.
  void Move(const zCMetaElementRef& e, const zCVec3& delta) override;
};

class zCRadiusDraw3dAdapter : public zCDraw3dAccessAdapter {
public:
  // The circle, then arrows centre to handle and handle to centre.
  void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) override;
};

class zCRadiusPick3dAdapter : public zCPick3dAccessAdapter {
public:
  // A cube of half-size 0.1 around the handle.
  zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) override;
  // The line through the two points meets the circle's plane within 0.1 of the circle; the line
  // parameter of the meeting point is written whether it hits or not.
  zInt PickSegment(const zCMetaElementRef& e, const zCVec3& start, const zCVec3& end, zFloat* fraction) override;
};

class zCRadiusMove3dAdapter : public zCMove3dAccessAdapter {
public:
  // Along x only.
  void GetEditAxes(zSEditAxes& out, const zCMetaElementRef& e) override;
  // The new radius is the distance from the centre to the moved handle.
  void Move(const zCMetaElementRef& e, const zCVec3& delta) override;
};

// The allocation routines the aspects attach their adapters with: each takes the adapter's storage
// from the engine heap and constructs it there.
zCPosRotPick3dAdapter* zNewPosRotPick3dAdapter();
zCPosRotMove3dAdapter* zNewPosRotMove3dAdapter();
zCPosRotRotate3dAdapter* zNewPosRotRotate3dAdapter();
zCAngleDraw3dAdapter* zNewAngleDraw3dAdapter();
zCAnglePick3dAdapter* zNewAnglePick3dAdapter();
zCAngleMove3dAdapter* zNewAngleMove3dAdapter();
zCRadiusDraw3dAdapter* zNewRadiusDraw3dAdapter();
zCRadiusPick3dAdapter* zNewRadiusPick3dAdapter();
zCRadiusMove3dAdapter* zNewRadiusMove3dAdapter();

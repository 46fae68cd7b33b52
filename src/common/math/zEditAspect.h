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
  virtual zInt GetElementCount() const { return 1; }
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

  zInt GetElementCount() const override { return 2; }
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

#pragma once
// Locators: a name bound to a point of a 3D object, a named point (dummy) of one of its geometries,
// optionally following a bone of its skeleton. Ships, hexes and run entities place effects and
// follow their guns through them.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/math/zMatrix4.h"
#include "common/reflection/zReflect.h"

class zCAnimGraphic3dObject;
class zCFxGo;
class zCLocator;
class zI3dGraphNode;
class zI3dObject;
struct zSBoneMatrices;

// What a locator recomputes for something that follows it (a weapon controller): the node it hangs
// on, the two bone-matrix arrays its owner sets before use and the two world matrices they give.
struct zSVhLocatorFollower {
  zI3dGraphNode* m_pNode = nullptr;
  const zSBoneMatrices* m_apBoneMatrices[2] = {nullptr, nullptr};
  zCMatrix4 m_am4World[2] = {zCMatrix4::Identity, zCMatrix4::Identity};
};

class zCVhLocator {
  // A plain reflected class: its meta class answers for it.
  Z_REFLECT(zCVhLocator, zCNullClass, 0x7df710, concrete)

 public:
  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhLocator() = default;
  zCVhLocator(const zCVhLocator&) = delete;
  zCVhLocator& operator=(const zCVhLocator&) = delete;
  virtual ~zCVhLocator() = default;

  // Keeps the object's node and looks the name up among the named points of its geometries (the
  // first found wins); an animated object also gives a bone: the point's bone name, or the name
  // itself when no point has it. An object without skeleton never follows a bone.
  void Bind(zI3dObject* pObject, const zCStringView& name);

  // With W the node's world matrix, B the bone's current matrix and L the point's local matrix, for
  // row vectors: L × B × W, B × W, L × W or W, by what the locator has.
  zCMatrix4 GetWorldMatrix() const;
  // In the object's space: B × L, B, L or the identity.
  zCMatrix4 GetObjectMatrix() const;
  // The follower's two world matrices: the bone's matrix from the follower's first, respectively
  // second, array times its node's world matrix; both the locator's world matrix without a bone.
  void UpdateFollower(zSVhLocatorFollower& follower) const;

  // Plays the effect at the world matrix's translation, turned by its rotation, its particles
  // getting the added velocity; a locator with neither bone nor named point plays nothing unless
  // forced.
  void PlayFx(zCFxGo* pFx, bool bForce, const zCVec3& v3AddedVelocity = zCVec3::Zero) const;
  // The same for every locator of the array, in order.
  static void PlayFxAtAll(const zCTArray<zCVhLocator*>& locators, zCFxGo* pFx, bool bForce,
                          const zCVec3& v3AddedVelocity = zCVec3::Zero);

  // Neither a bone nor a named point: the locator stands for the node alone.
  bool IsBound() const { return m_iBone != -1 || m_pDummy != nullptr; }

  zI3dGraphNode* m_pNode = nullptr;
  zCAnimGraphic3dObject* m_pAnimated = nullptr;
  const zCLocator* m_pDummy = nullptr;
  zInt32 m_iBone = -1;

  // The bone's matrix in a pose of its object; the identity for a pose not built that far.
  const zCMatrix4& GetBoneMatrix(const zSBoneMatrices& matrices) const;
};

#pragma once
// Components that hold animation resources for their game object: a geometry with its one animation,
// an animation used as a path, and an animation dictionary. Each holds its resources exactly while
// registered. None of them advances an animation: they keep a play time that Start and Stop put
// back to 0, and leave the sampling to the animated objects, animation nodes and cine blocs that
// use the resources.

#include "common/files/zResource.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/game/zGoComponent.h"
#include "engine/scene3d/zAnimDictionnary.h"
#include "engine/scene3d/zAnimation.h"

class zCGoCptGeometryAnim : public zCGoCptGeometry {
  Z_REFLECT_OBJECT(zCGoCptGeometryAnim, zCGoCptGeometry, 0x4eb918, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Geometry animated component", the geometry icon, version 1.1, the "Loop" field.
  static void StaticConstructor(zCMetaClass* meta);

  // The geometry component's fields (gated by the geometry class's stored version), the animation
  // reference, then from 1.1 the loop flag. Damaged data is reported once.
  bool Serialize(zISerializer& serializer) override;
  // Older files stored this class as "zCGoCptGeometryAnm".
  bool AcceptStoredClass(zSStoredClassInfo* info) override;
  // The geometry's registration, then the animation when the reference names one.
  void Register() override;
  void Unregister() override;
  void Start() override;
  void Stop() override;

  zCAnimation* GetAnimation() const { return m_oAnimRef.Peek(); }

  zCTResourceRef<zCAnimation> m_oAnimRef;
  bool m_bLoop = false;

 private:
  zFloat m_fPlayTime = 0.0f;
};

class zCGoCptAnimTrack : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptAnimTrack, zCGoComponent, 0x4ebb8d, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Anim track component", its icon, version 1.1, the "Loop" field (not saved).
  static void StaticConstructor(zCMetaClass* meta);

  // The component header and the animation reference; nothing else is saved.
  bool Serialize(zISerializer& serializer) override;
  void Register() override;
  void Unregister() override;
  void Start() override;
  void Stop() override;
  // The key positions of the animation's track as one line strip; an animation of several tracks
  // is not a path and draws nothing.
  void DrawDebug(zIDebugDrawer& drawer) override;

  zCAnimation* GetAnimation() const { return m_oAnimRef.Peek(); }

  zCTResourceRef<zCAnimation> m_oAnimRef;
  bool m_bLoop = false;

 private:
  zFloat m_fPlayTime = 0.0f;
};

class zCGoCptAnimDic : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptAnimDic, zCGoComponent, 0x2d2f952, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Anim Dictionnary component", its icon, version 1.0, the "Dictionnary" field.
  static void StaticConstructor(zCMetaClass* meta);

  // The component header, then the dictionary as a nested object.
  bool Serialize(zISerializer& serializer) override;
  // Loads every entry not loaded yet.
  void Register() override;
  // Lets the set and every entry's animation go.
  void Unregister() override;

  zCAnimDictionnary m_oAnimDic;
};

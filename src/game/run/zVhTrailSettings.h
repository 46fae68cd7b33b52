#pragma once
// The light trail a moving object leaves behind (projectiles, starfighter thrusters): how long it
// lasts, how many and how long its segments may be, its width, colour and material. Embedded by
// value in its owners' settings.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/reflection/zReflect.h"
#include "engine/render/zMaterial.h"

class zCTrailGraphic3dObject;
class zI3dGraphNode;
class zISerializer;
struct zSTrailHead;

class zCVhTrailSettings {
  Z_REFLECT_OBJECT(zCVhTrailSettings, zCNullClass, 0x30b4, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.0 and the fields.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhTrailSettings() = default;
  // The saved values only: the copy draws with a graphic of its own once its owner makes one, and
  // binds its own material (the reference's names, not its handle). Never assigned: the graphic an
  // instance holds draws trails started from its values.
  zCVhTrailSettings(const zCVhTrailSettings& other);
  // Owners' settings copy their trail by value, but a held value is never copied through the
  // registry: the copy would start without the graphic its source draws with.
  static constexpr bool kReflectCopyRefused = true;
  zCVhTrailSettings& operator=(const zCVhTrailSettings&) = delete;
  // The graphic belongs to the scene node it hangs on: ReleaseGraphic takes it off before the scene
  // goes.
  virtual ~zCVhTrailSettings() = default;

  // Takes the other's saved values (the material by its names); the graphic stays this one's.
  void AssignSaved(const zCVhTrailSettings& other);

  // A version word the loader reads and ignores, then every field; nothing is version-gated.
  bool Serialize(zISerializer& serializer);

  zFloat m_fPersistence = 2.0f;
  zUInt32 m_uSegmentCountMax = 100;
  zFloat m_fSegmentLengthMax = 10.0f;
  zFloat m_fHalfWidthEpsilon = 0.04f;
  zFloat m_fHalfWidth = 0.2f;
  zCColor m_cColor{0.0f, 0.0f, 1.0f, 1.0f};
  zCTResourceRef<zCMaterial> m_rMat;

  // The graphic that draws every trail of these settings, made once under the scene's root (the
  // settings' material resolved for it); nothing without a root.
  void CreateGraphic(zI3dGraphNode* pRoot);
  // Takes the graphic off its node and frees it, trails and all, and lets go of the material.
  void ReleaseGraphic();
  zCTrailGraphic3dObject* GetGraphic() const { return m_pGraphic; }

  // A new trail of the graphic starting at the position with the side (half the ribbon's width,
  // across its direction); null without a graphic.
  zSTrailHead* StartTrail(const zCVec3& position, const zCVec3& side);
  // Moves the trail's head: the next point the graphic takes.
  static void PlaceTrail(zSTrailHead* pHead, const zCVec3& position, const zCVec3& side);
  // The head's last push; its trail fades out on its own.
  void EndTrail(zSTrailHead* pHead);

 private:
  zCTrailGraphic3dObject* m_pGraphic = nullptr;
};

#pragma once
// The trail tank: the resource that holds ribbon trails (each a list of points) and their bounds.
// It can be saved and loaded; the render module keeps per-tank render data for it.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zBox3.h"
#include "common/reflection/zSerializer.h"
#include "engine/render/zTrail.h"

// A point's saved form: position and side as unnamed vectors, the colour, "m_fTime".
bool zSerialize(zISerializer& serializer, zSTrailPoint& point);

// Array items of trail points carry no name of their own: the record names its fields.
template <>
struct zTVectorItem<zSTrailPoint> {
  static constexpr bool kNamed = false;
  static bool Serialize(zISerializer& serializer, zSTrailPoint& item, zSz) { return zSerialize(serializer, item); }
};

// "Vector.Length", then every point; loading empties the array first and reads the oldest binary
// layout too. False at the first failed read or write.
bool zSerializeTrailPoints(zISerializer& serializer, zCTArray<zSTrailPoint>& points);

class zCTrailTank : public zIResource {
  Z_REFLECT_OBJECT(zCTrailTank, zIResource, 0x1653, concrete)

 public:
  zCTrailTank() = default;
  // Tanks are never copied: the registry's copy of one is refused.
  zCTrailTank(const zCTrailTank&) = delete;
  zCTrailTank& operator=(const zCTrailTank&) = delete;
  ~zCTrailTank() override;

  // The bounds, "uTrailsCount", then each trail's points. A load, into a fresh tank, makes every
  // trail with its defaults before reading its points, and counts as a change. Nothing of a trail
  // but its points is saved.
  bool Serialize(zISerializer& serializer) override;

  // The render module's per-tank render data.
  bool StartWatching() override;
  bool StopWatching() override;
  // A tank is always ready: it has no source file of its own.
  bool LoadFromSource() override { return true; }
  // What follows a load in the resource's steps counts as a change.
  void MakeDefault() override;

  // A new trail with its defaults, appended.
  zSTrail& AddTrail();
  zCTArray<zSTrail*>& GetTrails() { return m_apTrails; }
  // Frees every trail and its points.
  void ClearTrails();

  zCTArray<zSTrail*> m_apTrails;  // owned
  zCBox3 m_oBounds;
  zUInt32 m_uChangeCounter = 0;
  zSGlParticleBufferObject* m_pGlObject = nullptr;  // the GL module's buffers; made and freed by it
};

#pragma once
// One advanced lens-flare quad: what it is drawn with, how its size falls off with the angle between
// the source's axis and the eye and with the eye's angle to the source, its colour, size, turn and
// place along the line through the screen centre.

#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zRamp.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zTexture.h"

class zISerializer;

class zCAdvancedLensRenderQuadParam {
  Z_REFLECT_OBJECT(zCAdvancedLensRenderQuadParam, zCNullClass, 0xd3d7, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Advanced lens quad settings" and the edited members.
  static void StaticConstructor(zCMetaClass* meta);

  zCAdvancedLensRenderQuadParam();
  zCAdvancedLensRenderQuadParam(const zCAdvancedLensRenderQuadParam&) = default;
  zCAdvancedLensRenderQuadParam& operator=(const zCAdvancedLensRenderQuadParam&) = default;
  virtual ~zCAdvancedLensRenderQuadParam() = default;

  // The saved form's version written now.
  static constexpr zUInt32 kVersion = 3;
  // Width over height when loading the half-size vector of versions 0 and 1.
  static zFloat RatioFromHalfSize(const zCVec2& halfSize);

  zCTResourceRef<zCMaterial> m_rMaterial;
  zCTResourceRef<zCTexture> m_rTexture;
  zFloat m_fEmissionAngleMax;
  zCFloatRamp m_oEmissionAngleIntensity;
  zFloat m_fIncidenceAngleMax;
  zCFloatRamp m_oIncidenceAngleIntensity;
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zFloat m_fScreenHalfHeight = 0.2f;
  zFloat m_fWidthHeightRatio = 1.0f;
  zCVec4 m_v4TexRect{0.0f, 1.0f, 1.0f, 0.0f};  // u0, v0, u1, v1; neither edited nor saved
  zFloat m_fRotation = 0.0f;
  zFloat m_fDispersal = 1.0f;
};

// Reads or writes one quad record; the references are bound after a load. A record cut short or of
// a version this program does not know is refused with one report, and the record keeps its values.
bool zSerializeLensFlareElement(zCAdvancedLensRenderQuadParam& param, zISerializer& serializer);

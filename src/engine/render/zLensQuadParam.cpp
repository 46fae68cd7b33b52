/*
 * Holds the defaults, the editor description and the saved form of one lens-flare quad's settings.
 * StaticConstructor declares the members to the reflection system and then attaches value ranges
 * to some of them. zSerializeLensFlareElement runs one sequence of fields for both saving and
 * loading, with branches for older record versions. It works on a copy that replaces the caller's
 * object only after the whole record has been read, and the references are bound last.
 */
#include "engine/render/zLensQuadParam.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"

namespace {

// Full size straight on, shrinking to nothing at the largest angle.
void SetLensAngleRampDefaults(zCFloatRamp& ramp) {
  // The first number of a key is the angle divided by the largest angle. With the default largest
  // angle of 1.5707964, the middle key sits at about 0.94 radians, or 54 degrees.
  ramp.SetKey(0.0f, 1.0f);
  ramp.SetKey(0.6f, 0.6f);
  ramp.SetKey(1.0f, 0.0f);
}

bool SerializeLensRefPath(zISerializer& serializer, zCResourceRef& ref) {
  serializer.AddIndent(1);
  // The result is held until the indent has been taken back, so a failed reference leaves the
  // indent level as it was.
  const bool ok = ref.Serialize(serializer);
  serializer.AddIndent(-1);
  return ok;
}

// The editor clamps what it stores; loading keeps the saved value.
zCMetaMember* ConstrainLensMember(zCMetaClass* meta, zSz name, zIFieldConstraint* constraint) {
  zCTArray<zCMetaMember*> members;
  meta->GetAllMembers(members, false);
  for (zCMetaMember* member : members) {
    if (!member->GetName().Equals(zCStringView::FromSz(name))) continue;
    member->AddHandler(constraint);
    return member;
  }
  // No member took the constraint, so it is freed here; on a match it stays with the member it was
  // added to.
  delete constraint;
  return nullptr;
}

}  // namespace

// m_fRotation and m_fWidthHeightRatio carry the same id, so members are found by name here.
Z_MEMBER_LIST(zCAdvancedLensRenderQuadParam,
              zShownAsAngles(Z_SHOWN(m_fRotation, 0xd3de, "Rotation")),
              zShownAs(nullptr, nullptr, &zUnitRatio, Z_SHOWN(m_fDispersal, 0xd3df, "Dispersal")),
              zShownAs(nullptr, nullptr, &zUnitRatio, Z_SHOWN(m_fScreenHalfHeight, 0xd3dc, "Screen height")),
              zShownAs(nullptr, nullptr, &zUnitRatio, Z_SHOWN(m_fWidthHeightRatio, 0xd3de, "Width/height ratio")),
              zShownAsAngles(Z_SHOWN(m_fEmissionAngleMax, 0xd3d8, "Emission max")),
              Z_SHOWN(m_oEmissionAngleIntensity, 0xd3d9, "Emission ramp"),
              zShownAsAngles(Z_SHOWN(m_fIncidenceAngleMax, 0xd3da, "Incidence max")),
              Z_SHOWN(m_oIncidenceAngleIntensity, 0xd3db, "Incidence ramp"),
              zShownAs(nullptr, nullptr, &zUnitRatio, Z_SHOWN(m_cColor, 0xd3dd, "Color")))

void zCAdvancedLensRenderQuadParam::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Advanced lens quad settings"_zl);
  // Declaring comes before the calls below, since ConstrainLensMember can only find members the
  // class already has.
  zDeclareMemberList(meta, GetMemberList());
  // The ramps are read at the angle over these largest angles, which must stay above 0.
  constexpr zFloat kLensAngleMax = 3.1415927f;
  ConstrainLensMember(meta, "m_fScreenHalfHeight", zNewValueRange(0.0f, 100.0f));
  if (zCMetaMember* ratio = ConstrainLensMember(meta, "m_fWidthHeightRatio", zNewValueRange(0.0f, 100.0f)))
    ratio->SetAttribute(zMETA_ATTR_HELP, "The flare is square with a width/height ratio of 100%"_zl);
  ConstrainLensMember(meta, "m_fEmissionAngleMax", zNewValueRange(0.01f, kLensAngleMax));
  ConstrainLensMember(meta, "m_fIncidenceAngleMax", zNewValueRange(0.01f, kLensAngleMax));
}

zCAdvancedLensRenderQuadParam::zCAdvancedLensRenderQuadParam()
    : m_rMaterial("samples"_zl, "Lens1.mat.zt"_zl),
      m_fEmissionAngleMax(1.5707964f),
      m_fIncidenceAngleMax(1.5707964f) {
  SetLensAngleRampDefaults(m_oEmissionAngleIntensity);
  SetLensAngleRampDefaults(m_oIncidenceAngleIntensity);
}

// Half sizes give the same ratio as full ones: (0.3, 0.2) becomes 1.5.
zFloat zCAdvancedLensRenderQuadParam::RatioFromHalfSize(const zCVec2& halfSize) {
  // A stored height of 0 (or less) gives no ratio to speak of: the quad stays square.
  return halfSize.m_fY > 0.0f ? halfSize.m_fX / halfSize.m_fY : 1.0f;
}

bool zSerializeLensFlareElement(zCAdvancedLensRenderQuadParam& param, zISerializer& serializer) {
  const bool saving = serializer.IsSaving();
  // On a load, members the record does not hold, such as m_v4TexRect, keep the caller's values
  // through this copy.
  zCAdvancedLensRenderQuadParam copy(param);
  // Saving writes this number and loading replaces it, so on a save the branches below follow the
  // newest layout.
  zUInt32 uVersion = zCAdvancedLensRenderQuadParam::kVersion;
  if (!zSerializeUIntMember(serializer, uVersion, "uVersion")) {
    zReportDamagedInput(serializer, "lens quad record cut short");
    return false;
  }
  if (uVersion > zCAdvancedLensRenderQuadParam::kVersion) {
    zReportDamagedInput(serializer, "lens quad record of an unknown version");
    return false;
  }
  bool ok = SerializeLensRefPath(serializer, copy.m_rMaterial);
  // Version 0 records hold no texture, so the one already in the copy stays.
  if (ok && uVersion >= 1) ok = SerializeLensRefPath(serializer, copy.m_rTexture);
  ok = ok && zSerializeFloatMember(serializer, copy.m_fEmissionAngleMax, "m_fEmissionAngleMax") &&
       zSerializeRampData(serializer, &copy.m_oEmissionAngleIntensity) &&
       zSerializeFloatMember(serializer, copy.m_fIncidenceAngleMax, "m_fIncidenceAngleMax") &&
       zSerializeRampData(serializer, &copy.m_oIncidenceAngleIntensity) && zSerialize(serializer, copy.m_cColor);
  if (ok && uVersion < 2) {
    zCVec2 halfSize;
    ok = zSerialize(serializer, halfSize);
    if (ok) {
      copy.m_fScreenHalfHeight = halfSize.m_fY;
      copy.m_fWidthHeightRatio = zCAdvancedLensRenderQuadParam::RatioFromHalfSize(halfSize);
    }
  } else if (ok) {
    ok = zSerializeFloatMember(serializer, copy.m_fScreenHalfHeight, "m_fScreenHalfHeight") &&
         zSerializeFloatMember(serializer, copy.m_fWidthHeightRatio, "m_fWidthHeightRatio");
  }
  ok = ok && zSerializeFloatMember(serializer, copy.m_fRotation, "m_fRotation") &&
       zSerializeFloatMember(serializer, copy.m_fDispersal, "m_fDispersal");
  if (ok && uVersion > 2) {
    bool bColorVisible = true;  // kept by no one: the colour is always shown
    // The flag still has to be read, or whatever follows it in the stream would be read from the
    // wrong place.
    ok = zSerialize(serializer, bColorVisible, "m_bColorVisible");
  }
  if (!ok) {
    zReportDamagedInput(serializer, "lens quad record cut short");
    return false;
  }
  if (saving) return true;
  param = copy;
  // A missing material or texture is never fatal: the flare's batch is skipped at draw time.
  param.m_rMaterial.Bind();
  // A reference that names nothing is left alone; FailUnresolved is for one that names a material
  // and stayed unbound.
  if (!param.m_rMaterial.IsNull() && !param.m_rMaterial.IsBound()) param.m_rMaterial.FailUnresolved();
  param.m_rTexture.Bind(1);
  return true;
}

/*
 * Describes an override's two parameter sets once, for both reflection and serialization, and
 * passes them to the render module at draw time.
 */
#include "engine/render/zMaterialOverride.h"

#include "common/reflection/zReflectMembers.h"
#include "engine/render/zRenderModule.h"

// m_uInUse, m_uUserFlags and m_pForcedPass are not listed, so loading leaves them unchanged.
Z_MEMBER_LIST(zCMaterialOverride,
  Z_FIELD(m_oVxParams, 0x2648b58, "Vertex"),
  Z_FIELD(m_oPxParams, 0x2648b5a, "Pixel"))
Z_SERIALIZE_MEMBER_LIST(zCMaterialOverride)

void zCMaterialOverride::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Material Override"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

void zApplyMaterialOverride(zIRenderModule& module, zCShaderVariant* variant, zCMaterialOverride* pOverride) {
  if (!pOverride) return;
  // Empty sets are skipped: with only vertex values, ApplyShaderParams runs once.
  if (!pOverride->m_oPxParams.m_apParams.IsEmpty()) module.ApplyShaderParams(variant, &pOverride->m_oPxParams);
  if (!pOverride->m_oVxParams.m_apParams.IsEmpty()) module.ApplyShaderParams(variant, &pOverride->m_oVxParams);
}

#include "game/run/zVhRunEntity.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameObject.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhRunData.h"

#include <algorithm>
#include <cmath>

// The editor shows the name and the pictures first; the file keeps the order the fields were
// added in. Files of 1.4 and 1.5 held a text before the name, which nothing reads.
Z_MEMBER_LIST(zCVhRunEntitySettings,
  zShownAt(4, zShownAs("Logbook", nullptr, nullptr, zSince(5, Z_FIELD(m_uThreatLevel, 0, "Threat Level")))),
  zVhBetween(4, 5, Z_DROPPED(zCString, "")),
  zShownAt(0, zSince(6, Z_FIELD(m_lsRunEntityName, 0, "Entity Name"))),
  zShownAt(1, zShownAs("Picture", nullptr, nullptr, zSince(4, Z_FIELD(m_rEnableTex, 0, "Enable")))),
  zShownAt(2, zShownAs("Picture", nullptr, nullptr, zSince(4, Z_FIELD(m_rDisableTex, 0, "Disable")))),
  zShownAt(5, zShownAs("Visual", nullptr, nullptr, Z_FIELD(m_rGeometryRef, 0, "Geometry"))),
  zShownAt(6, zShownAs("Visual", nullptr, nullptr, Z_FIELD(m_rMaterialRef, 0, "Material"))),
  zShownAt(7, zShownAs("Visual", nullptr, nullptr, Z_FIELD(m_oAnimDictionary, 0, "Anim dictionary"))),
  zShownAt(8, zShownAs("Visual", nullptr, nullptr, zSince(7, Z_FIELD(m_oAlimColor, 0, "Alim Color")))),
  zShownAt(9, zShownAs("Life & Destruction", nullptr, nullptr, Z_FIELD(m_oCollisionSettings, 0, "Collision"))),
  zShownAt(10, zShownAs("Life & Destruction", nullptr, nullptr, Z_FIELD(m_fStructurePoint, 0, "Structure Point"))),
  zShownAt(11, zShownAs("Life & Destruction", nullptr, nullptr, zSince(3, Z_FIELD(m_fCollisionDamage, 0, "Collision Damage")))),
  zShownAt(13, zShownAs("Life & Destruction", nullptr, nullptr, Z_FIELD(m_fBonus, 0, "Bonus"))),
  zShownAt(14, zShownAs("Sound & Fx", nullptr, nullptr, Z_FIELD_WITH(m_pImpactFx, 0, "Fx Impact", zVhSaveGoPtr<zCFxGoPtr>))),
  zShownAt(15, zShownAs("Sound & Fx", nullptr, nullptr, Z_FIELD_WITH(m_pDestructionFx, 0, "Fx Destruction", zVhSaveGoPtr<zCFxGoPtr>))),
  zShownAt(12, zShownAs("Life & Destruction", nullptr, nullptr, zSince(1, Z_FIELD(m_bSmall, 0, "Small")))),
  zShownAt(3, zShownAs("Life State Tex", nullptr, nullptr, zSince(2, Z_FIXED_ARRAY(m_arEntityLifeStateTex, 0, "Life State Tex")))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhRunEntitySettings, "run entity settings are damaged or cut short")

void zCVhRunEntitySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Entity Settings"_zl);
  meta->SetVersion(1, 7);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhRunEntitySettings::zCVhRunEntitySettings() {
  m_oAnimDictionary.m_vEntries.AppendDefault().m_sEntryName = "Static"_zl;
  zIUniqueNameAccess* access = &m_oNameAccess;
  zCFxGoPtr::MakeAttached(&m_pImpactFx, access);
  zCFxGoPtr::MakeAttached(&m_pDestructionFx, access);
}

zCVhRunEntitySettings::~zCVhRunEntitySettings() = default;

void zCVhRunEntitySettings::Register(zCGameObject* owner) {
  m_pOwner = owner;
  if (owner) m_oNameAccess.m_pParentAccess = owner;
}

void zCVhRunEntitySettings::PostRegister(zCGameObject*) {
  m_pImpactFx.Acquire();
  m_pDestructionFx.Acquire();
}

// ---------------------------------------------------------------------------------------------------

void zCVhRunEntity::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

zCVhRunEntity::~zCVhRunEntity() {
  for (zCVhBonus* bonus : m_apLoot) delete bonus;
}

void zCVhRunEntity::Update(const zSTimePair&) {}

zInt32 zVhRunEntityCollisionLayer(zInt32 iFaction, bool bSmall) {
  const zInt32 big = iFaction == 0 ? 16 : (iFaction == 1 ? 3 : 11);
  return bSmall ? big + 1 : big;
}

zFloat zVhEntityContactDamage(const zSVhEntityContactSide& self, const zSVhEntityContactSide& other) {
  if (self.m_bSmall != other.m_bSmall) return self.m_bSmall ? self.m_fLife : other.m_fCollisionDamage;
  return other.m_fLife + other.m_fCollisionDamage;
}

zFloat zVhHexContactDamage(zFloat fHexLife, zFloat fHexStructurePoint, zFloat fOwnCollisionDamage,
                           zFloat fOwnStructurePoint) {
  const zFloat strength = fHexLife + fHexStructurePoint;
  if (fOwnCollisionDamage <= 0.0f) return strength;
  return strength / fOwnCollisionDamage * fOwnStructurePoint;
}

zSVhLifeGauge zVhLifeGauge(zFloat fLife, zFloat fStructurePoint) {
  zSVhLifeGauge gauge;
  if (!(fLife < fStructurePoint)) return gauge;
  const zFloat ratio = fStructurePoint > 0.0f ? std::max(fLife, 0.0f) / fStructurePoint : 0.0f;
  // The gauge spans the chord of 0.75 across a circle of radius 1 (0.6 of 1.6) ahead of the body.
  const zFloat half = std::asin(0.375f);
  gauge.m_bVisible = true;
  gauge.m_oColour = ratio < 0.5f ? zCColor(1.0f, 0.0f, 0.0f, 1.0f)
                                 : (ratio < 0.75f ? zCColor(1.0f, 0.6f, 0.0f, 1.0f) : zCColor(0.0f, 1.0f, 0.0f, 1.0f));
  gauge.m_fFrom = -half;
  gauge.m_fSplit = -half + 2.0f * half * ratio;
  gauge.m_fTo = half;
  return gauge;
}

namespace {

// A kind the statistics have no counter for counts nowhere, not even among the hostiles.
bool Counted(zInt32 iFaction, zInt32 iKind) {
  return iFaction != 1 && iKind >= 0 && zUInt32(iKind) < zCVhRunData::kEntityKindCount;
}

}  // namespace

void zVhCountEntityAlive(zCVhRunData& data, zInt32 iFaction, zInt32 iKind) {
  if (Counted(iFaction, iKind)) data.CountEntityKind(zCVhRunData::kEntitiesAlive, iKind);
}

void zVhCountEntityDestroyed(zCVhRunData& data, zInt32 iFaction, zInt32 iKind) {
  if (!Counted(iFaction, iKind)) return;
  data.CountEntityKind(zCVhRunData::kEntitiesDestroyed, iKind);
  if (iFaction == 2) data.Count(zCVhRunData::kHostileEntitiesDestroyed);
}

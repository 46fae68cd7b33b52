/*
 * Holds the tuning of a ribbon trail and owns the one graphic that draws the trails started from
 * it. CreateGraphic has to come first: until then StartTrail returns null and EndTrail does
 * nothing. StartTrail copies the tuning into a new head, the owner moves that head with
 * PlaceTrail, and ReleaseGraphic ends the graphic's life, after which no head may be used.
 */
#include "game/run/zVhTrailSettings.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "game/kit/zVhMemberRows.h"
#include "engine/particles/zTrailGraphic3dObject.h"

Z_MEMBER_LIST(zCVhTrailSettings,
  Z_VERSION_WORD(zUInt32, "u16Version", 0),
  zShownAs(nullptr, nullptr, &zUnitSecond, Z_FIELD(m_fPersistence, 0, "Persistence")),
  Z_FIELD(m_uSegmentCountMax, 0, "Segments count max"),
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_FIELD(m_fSegmentLengthMax, 0, "Segments length max")),
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_FIELD(m_fHalfWidthEpsilon, 0, "Half width epsilon")),
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_FIELD(m_fHalfWidth, 0, "Half width")),
  Z_FIELD(m_cColor, 0, "Color"),
  Z_FIELD(m_rMat, 0, "Material"))
Z_SERIALIZE_MEMBER_LIST(zCVhTrailSettings)

void zCVhTrailSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Trail settings"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
  zVhClampField(meta, &zCVhTrailSettings::m_fHalfWidth, 0.0f, 10.0f);
}

// The graphic pointer keeps its null default, so two instances never delete the same graphic.
zCVhTrailSettings::zCVhTrailSettings(const zCVhTrailSettings& other) { AssignSaved(other); }

void zCVhTrailSettings::AssignSaved(const zCVhTrailSettings& other) {
  m_fPersistence = other.m_fPersistence;
  m_uSegmentCountMax = other.m_uSegmentCountMax;
  m_fSegmentLengthMax = other.m_fSegmentLengthMax;
  m_fHalfWidthEpsilon = other.m_fHalfWidthEpsilon;
  m_fHalfWidth = other.m_fHalfWidth;
  m_cColor = other.m_cColor;
  m_rMat = other.m_rMat;
}

void zCVhTrailSettings::CreateGraphic(zI3dGraphNode* pRoot) {
  // A second call keeps the existing graphic, so trails already running on it survive.
  if (m_pGraphic || !pRoot) return;
  m_pGraphic = new zCTrailGraphic3dObject();
  if (!m_rMat.IsNull() && !m_rMat.IsBound()) m_rMat.Bind();
  // The assignment takes the names only; the graphic draws with the material just bound, so it
  // holds a handle of its own to it.
  m_pGraphic->GetMaterial() = m_rMat;
  m_pGraphic->GetMaterial().GetHandle() = m_rMat.GetHandle();
  pRoot->AddObject(m_pGraphic);
}

void zCVhTrailSettings::ReleaseGraphic() {
  // The material is let go before the early return, so it is released even when no graphic was
  // made.
  m_rMat.Release();
  if (!m_pGraphic) return;
  // The node must drop its pointer before the graphic is deleted; the null set afterwards lets
  // CreateGraphic build a new one.
  if (m_pGraphic->m_pNode) m_pGraphic->m_pNode->RemoveObject(m_pGraphic);
  delete m_pGraphic;
  m_pGraphic = nullptr;
}

zSTrailHead* zCVhTrailSettings::StartTrail(const zCVec3& position, const zCVec3& side) {
  if (!m_pGraphic) return nullptr;
  zSTrailHead* head = m_pGraphic->CreateTrail(m_fPersistence, 0.0f);
  head->m_fMinDistance = m_fSegmentLengthMax;
  head->m_fMinSideChange = m_fHalfWidthEpsilon;
  head->m_uMaxPoints = m_uSegmentCountMax;
  head->m_oPoint.m_cColor = m_cColor;
  // The limits and colour are already on the head when it gets its first position.
  PlaceTrail(head, position, side);
  return head;
}

void zCVhTrailSettings::PlaceTrail(zSTrailHead* pHead, const zCVec3& position, const zCVec3& side) {
  if (!pHead) return;
  pHead->SetPosition(position);
  pHead->m_oPoint.m_v3Side = side;
}

void zCVhTrailSettings::EndTrail(zSTrailHead* pHead) {
  if (m_pGraphic && pHead) m_pGraphic->DestroyTrail(pHead);
}

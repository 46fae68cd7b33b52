#include "engine/particles/zTrailTank.h"

#include "common/reflection/zLoadReport.h"
#include "engine/render/zRenderModule.h"

namespace {

zCTResourceManager<zCTrailTank> g_oTrailTankManager;

}  // namespace

bool zSerialize(zISerializer& serializer, zSTrailPoint& point) {
  return zSerializeVec3Member(serializer, point.m_v3Position) && zSerializeVec3Member(serializer, point.m_v3Side) &&
         zSerializeColorMember(serializer, point.m_cColor) && zSerializeFloatMember(serializer, point.m_fTime, "m_fTime");
}

bool zSerializeTrailPoints(zISerializer& serializer, zCTArray<zSTrailPoint>& points) {
  return zSerializeVector(serializer, points);
}

zCTrailTank::~zCTrailTank() { ClearTrails(); }

// Not a member list: the trails are a counted run of nested arrays, not members of their own.
bool zCTrailTank::Serialize(zISerializer& serializer) {
  const bool saving = serializer.IsSaving();
  if (!saving) ClearTrails();
  bool ok = zSerializeRecordMember(serializer, m_oBounds);
  zUInt32 count = m_apTrails.GetCount();
  ok = ok && zSerializeUIntMember(serializer, count, "uTrailsCount");
  // Every trail stores at least its point count: a larger count is damaged data, and making the
  // trails first could ask for gigabytes.
  if (ok && !saving && count > serializer.GetRemainingInput()) ok = false;
  for (zUInt32 i = 0; ok && i < count; ++i) {
    if (!saving) AddTrail();
    serializer.AddIndent(1);
    ok = zSerializeTrailPoints(serializer, m_apTrails[i]->m_aPoints);
    // A trail holds no point or at least two: the trail code reads the point before the last.
    if (ok && !saving && m_apTrails[i]->m_aPoints.GetCount() == 1) ok = false;
    serializer.AddIndent(-1);
  }
  if (saving) return ok;
  if (!ok) {
    zReportDamagedInput(serializer, "a trail tank's data is damaged or cut short");
    return false;
  }
  ++m_uChangeCounter;
  return true;
}

bool zCTrailTank::StartWatching() {
  zIRenderModule* module = zGetRenderModule();
  return module && module->CreateTrailTank(this);
}

bool zCTrailTank::StopWatching() {
  zIRenderModule* module = zGetRenderModule();
  return !module || module->ReleaseTrailTank(this);
}

void zCTrailTank::MakeDefault() {
  zIResource::MakeDefault();
  ++m_uChangeCounter;
}

zSTrail& zCTrailTank::AddTrail() {
  zSTrail* trail = new zSTrail();
  m_apTrails.Append(trail);
  return *trail;
}

void zCTrailTank::ClearTrails() {
  for (zSTrail* trail : m_apTrails) delete trail;
  m_apTrails.Clear();
}

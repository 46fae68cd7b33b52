#include "game/run/zVhTrailSettings.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

Z_MEMBER_LIST(zCVhTrailSettings,
  Z_VERSION_WORD(zUInt32, "u16Version", 0),
  Z_FIELD(m_fPersistence, 0, "Persistence"),
  Z_FIELD(m_uSegmentCountMax, 0, "Segments count max"),
  Z_FIELD(m_fSegmentLengthMax, 0, "Segments length max"),
  Z_FIELD(m_fHalfWidthEpsilon, 0, "Half width epsilon"),
  Z_FIELD(m_fHalfWidth, 0, "Half width"),
  Z_FIELD(m_cColor, 0, "Color"),
  Z_FIELD(m_rMat, 0, "Material"))
Z_SERIALIZE_MEMBER_LIST(zCVhTrailSettings)

void zCVhTrailSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Trail settings"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

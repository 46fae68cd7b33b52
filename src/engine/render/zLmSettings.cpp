/*
 * Describes the light-map settings to the reflection system through one member list, which
 * StaticConstructor declares along with the version and the serializer also uses, logging an error
 * when a load fails.
 */
#include "engine/render/zLmSettings.h"

#include "common/core/zLog.h"
#include "common/reflection/zReflectMembers.h"

#include <cstdio>

// m_uReserved0 and m_uReserved1, which WritePages reads as the page size, are not in this list.
Z_MEMBER_LIST(zCLmSettings,
  Z_FIELD(m_bAmbientOc, 0x30acd13, nullptr),
  Z_FIELD(m_bGlobalIllum, 0x8f0611, nullptr),
  Z_FIELD(m_fGiEmissiveFactor, 0x8f0612, nullptr),
  Z_FIELD(m_fGiDistanceMax, 0x8f0613, nullptr),
  Z_FIELD(m_fLumelRatio, 0x8f0614, nullptr),
  Z_FIELD(m_uGiPassCount, 0x8f0615, nullptr),
  Z_FIELD(m_fAoDistanceMax, 0x30accfe, nullptr),
  Z_FIELD(m_fAoContrast, 0x30ad84a, nullptr),
  Z_FIELD(m_uAoRaysCount, 0x30ad84b, nullptr))

void zCLmSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

// A saved form cut short keeps every value the settings had.
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCLmSettings, [](zISerializer&, zCLmSettings&) {
  zLogF(zSLogLevel::Error, "light-map settings cut short or unreadable; the settings keep their values");
})

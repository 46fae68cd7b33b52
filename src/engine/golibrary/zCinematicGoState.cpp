#include "engine/golibrary/zCinematicGoState.h"

#include "common/reflection/zReflectMembers.h"

// Stored with has-ever-played first; the editor lists the members in the record's order.
Z_MEMBER_LIST(zCCinematicGoState,
  zShownAt(4, Z_RECORD_FIELD(m_oState, m_bHasEverPlayed, 0x77197d8, nullptr)),
  zShownAt(0, zSince(1, Z_RECORD_FIELD(m_oState, m_bIsPlaying, 0x77197d9, nullptr))),
  zShownAt(1, zSince(1, Z_RECORD_FIELD(m_oState, m_bIsLooping, 0x77197da, nullptr))),
  zShownAt(2, zSince(1, Z_RECORD_FIELD(m_oState, m_bIsStuck, 0x77197db, nullptr))),
  zShownAt(3, zSince(1, Z_RECORD_FIELD(m_oState, m_fCurTime, 0x77197dc, nullptr))))
// A damaged state save names the cinematic state.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCinematicGoState, "a cinematic state's data is damaged or cut short")

void zCCinematicGoState::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Cinematic state"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

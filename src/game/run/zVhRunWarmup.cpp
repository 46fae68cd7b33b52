#include "game/run/zVhRunWarmup.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/ui/zUIWindow.h"
#include "game/kit/zVhMemberRows.h"

// Files of the current version 1.3 hold the two values as well, so a record written today is read
// back as it is written: an empty array and a zero.
Z_MEMBER_LIST(zCVhRunWarmup,
  zSince(1, Z_DROPPED(zCTArray<zISerializable*>, "")),
  zSince(2, Z_DROPPED(zUInt32, "uTemp")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhRunWarmup, "a run's warm-up record is damaged or cut short")

void zCVhRunWarmup::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Warmup"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
}


void zCVhRunWarmup::Start(const zSCallback& onDone) {
  m_oOnDone = onDone;
  m_uPlacedCount = 0;
  m_bActive = true;
  if (m_pStartButton) m_pStartButton->SetVisibleNow(true);
}

void zCVhRunWarmup::Stop() {
  m_bActive = false;
  m_oOnDone = zSCallback();
  m_uPlacedCount = 0;
  if (m_pStartButton) m_pStartButton->SetVisibleNow(false);
}

void zCVhRunWarmup::OnStartMission(zSUIEvent*) {
  if (!m_bActive) return;
  m_bActive = false;
  // The callback may stop the warm-up, which clears it: called from a copy.
  const zSCallback onDone = m_oOnDone;
  onDone.InvokeIfSet(0);
}

#include "game/flow/zVhSoundOwner.h"

void zVhStopSound(zCVhSoundOwner& owner) {
  if (owner.m_bMuted || !owner.m_pHandle) return;
  if (owner.m_pHandle->IsPlaying()) owner.m_pHandle->Stop();
  // The handle releases itself with its sound as it goes.
  delete owner.m_pHandle;
  owner.m_pHandle = nullptr;
}

bool zVhSoundIsPlaying(const zCVhSoundOwner& owner) {
  return !owner.m_bMuted && owner.m_pHandle && owner.m_pHandle->IsPlaying();
}

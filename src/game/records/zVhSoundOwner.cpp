/*
 * Stops, releases and queries a record's sound, treating a muted owner as silent throughout.
 */
#include "game/records/zVhSoundOwner.h"

void zVhStopSound(zCVhSoundOwner& owner) {
  // A muted owner keeps its handle; the destructor frees it later.
  if (owner.m_bMuted || !owner.m_pHandle) return;
  if (owner.m_pHandle->IsPlaying()) owner.m_pHandle->Stop();
  owner.m_pHandle->m_bPlaying = 0;
  owner.m_pHandle->m_bPauseAsked = 0;
  // The handle releases itself with its sound as it goes.
  delete owner.m_pHandle;
  // Cleared so the destructor cannot delete it twice.
  owner.m_pHandle = nullptr;
}

bool zVhSoundIsPlaying(const zCVhSoundOwner& owner) {
  return !owner.m_bMuted && owner.m_pHandle && owner.m_pHandle->IsPlaying();
}

bool zVhSoundIsPaused(const zCVhSoundOwner& owner) { return zVhSoundIsPlaying(owner) && owner.m_pHandle->m_bPaused != 0; }

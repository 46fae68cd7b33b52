#pragma once
// What every signal-holding object of the library does last when it unregisters: after its own
// game-object Unregister, each of its signals takes the calls it queued and that have not run yet
// out of the scene's queue, and unregisters its calls. A queued call names the object as its
// sender: run after the object has left its scene, it would reach an object that may be gone.

#include "common/core/zTypes.h"
#include "engine/game/zGameCall.h"

#include <initializer_list>
#include <span>

// The signals in the order the object names them; null entries are skipped.
inline void zCancelQueuedCalls(std::span<zCGameCallSignal* const> signals) {
  for (zCGameCallSignal* signal : signals)
    if (signal) zCancelScheduledCalls(*signal);
}

inline void zCancelQueuedCalls(std::initializer_list<zCGameCallSignal*> signals) {
  zCancelQueuedCalls(std::span<zCGameCallSignal* const>(signals.begin(), signals.size()));
}

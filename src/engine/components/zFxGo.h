#pragma once
// The FX game object: an effect placed in a level or the content library and played at a point.
// For now playing shows it, marks it playing and fires its signal at the point; its particle and
// sound entries join it with the effect entries.

#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zGoSignals.h"

class zCFxGo : public zTGoWithSignals<zCPosRotGo> {
  Z_REFLECT_OBJECT(zCFxGo, zCPosRotGo, 0x529928, concrete)

 public:
  // Label "FX", its icon and the flag of classes that offer script methods. The version stays 1.0
  // while the effect entries are not saved: a file of 1.0 holds none of them.
  static void StaticConstructor(zCMetaClass* meta);

  zCFxGo();
  zCFxGo(const zCFxGo&) = delete;
  zCFxGo& operator=(const zCFxGo&) = delete;

  // Shows the object, marks it playing and fires its signal with the point as the sender's
  // position; the rotation is the entries' to use.
  void PlayAt(const zCVec3& position, const zCQuaternion& rotation);

  bool IsPlaying() const { return m_bPlaying; }

  zCGameCallSignal m_oSignal;

 private:
  bool m_bPlaying = false;
};

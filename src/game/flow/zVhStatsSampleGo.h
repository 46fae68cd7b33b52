#pragma once
// The stats sample: an editor sample object with one action that does nothing. Its saved fields are
// the game object's.

#include "engine/game/zGameObject.h"

class zCVhStatsSampleGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCVhStatsSampleGo, zCGameObject, 0x4d85, concrete)

 public:
  // Label "Stats sample", the game's category and the editor command "Ui_Do" ("Do").
  static void StaticConstructor(zCMetaClass* meta);

  zCVhStatsSampleGo() = default;
  zCVhStatsSampleGo(const zCVhStatsSampleGo&) = delete;
  zCVhStatsSampleGo& operator=(const zCVhStatsSampleGo&) = delete;

  // Nothing to do: the sample shows the editor's command button, the answer says it ran.
  bool Ui_Do() { return true; }
};

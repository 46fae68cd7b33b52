#pragma once
// A scene whose levels can be edited rather than played, as the objects placed in it ask: those
// below the run (particle objects) show a preview there, those of the run drive the editor's camera
// instead of handing the run theirs. The game's scene answers it.

#include "engine/game/zGameScene.h"

class zIVhEditableScene {
 public:
  virtual ~zIVhEditableScene() = default;
  virtual bool IsSceneEdited() const = 0;
};

// Whether the scene is one of the game's whose levels are being edited; an engine scene never is.
inline bool zVhIsSceneEdited(const zCGameScene* pScene) {
  const auto* scene = dynamic_cast<const zIVhEditableScene*>(pScene);
  return scene && scene->IsSceneEdited();
}

#pragma once
// A 2d panel placed in a level: a tree of element descriptions that the object turns into windows
// while it is shown, and the layout window that hosts such an object in a level of its own. The
// descriptions stay the saved truth; the windows exist only between showing and hiding, and the
// root description's window slot is null whenever none exist.

#include "common/core/zTypes.h"
#include "common/math/zVec.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zPosRotGo.h"
#include "engine/ui/z2dElementDesc.h"
#include "engine/ui/zUIWidgets.h"

class zC2dWindowDescGo : public zIImmaterialGo {
  Z_REFLECT_OBJECT(zC2dWindowDescGo, zIImmaterialGo, 0x78949ab, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Window desc", its icon, version 1.2, the three members.
  static void StaticConstructor(zCMetaClass* meta);

  zC2dWindowDescGo() = default;
  zC2dWindowDescGo(const zC2dWindowDescGo&) = delete;
  zC2dWindowDescGo& operator=(const zC2dWindowDescGo&) = delete;
  // Windows left built would route clicks to descriptions that are gone.
  ~zC2dWindowDescGo() override { DestroyWindows(); }

  // The game object, the root description nested under its name, then (from 1.2) the fade time.
  bool Serialize(zISerializer& serializer) override;

  // The windows go with the registration, after the base's own tear-down.
  void Unregister() override;
  // Builds the panel when the object starts visible.
  void Start() override;
  // Takes the panel down first.
  void Stop() override;
  // While the scene plays, showing builds the panel and hiding destroys it; otherwise only the flag
  // changes.
  void SetVisible(bool visible) override;

  // Builds the tree's windows under the UI root and shows them, faded in over m_fShowHideTime when
  // that is not 0; nothing when windows are built already or there is no UI root.
  void BuildWindows();
  // Lays the built windows out again from the descriptions: the root, then each child.
  void RefreshTree();

  zC2dElementDesc* GetRootElement() { return &m_oRootElement; }
  // Gives back what the descriptions acquired and destroys the whole tree's windows at once;
  // nothing when no window is built.
  void DestroyWindows();

  zCUInt2 m_u2TestRatio{1920, 1080};  // the editor's preview screen, never saved
  zC2dElementDesc m_oRootElement;
  zFloat m_fShowHideTime = 1.0f;  // seconds of the fade
};

// No static constructor of its own: it answers the one all UI windows share.
class zC2dWindowDescWindow : public zCUILayoutWindow {
  Z_REFLECT_OBJECT(zC2dWindowDescWindow, zCUILayoutWindow, 0x78d6dd8, concrete)

 public:
  zC2dWindowDescWindow() = default;
  // The hosted object's windows go first, while its descriptions still live in the level; then
  // the level, then the layout window with whatever children are left.
  ~zC2dWindowDescWindow() override;

  // The window's own layout, then the hosted object's description tree is laid out again: the
  // root, then each child.
  void Relayout() override;

  zC2dWindowDescGo* m_pHostedObject = nullptr;  // one of the level's objects
  zCGameLevel m_oLevel;

 private:
  // Laying the tree out resizes its windows, which may ask this window to lay out again.
  bool m_bRefreshingTree = false;
};

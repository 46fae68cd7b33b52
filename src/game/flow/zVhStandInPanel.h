#pragma once
// Until the game's screens are built, a state shows a stand-in panel: a column of plain toolkit
// buttons in the HUD's front layer, each calling the callback the screen's button will call.

#include "common/core/zCallbackList.h"
#include "common/core/zString.h"
#include "engine/ui/zUIWindow.h"

class zCUIButton;
class zIGameState;

using zSVhStandInAction = zSTCallback<void(zSUIActionEvent*)>;

// An empty panel at (iX, iY) of the front layer of the state's game scene; null when the HUD has
// no layers (a game without a window).
zCUIWindow* zVhNewStandInPanel(const zIGameState& state, zInt32 iX, zInt32 iY);
// A button under the last one; nothing without a panel.
zCUIButton* zVhAddStandInButton(zCUIWindow* pPanel, const zCStringView& title, const zSVhStandInAction& action);
// The panel's button of that title; null when none has it.
zCUIButton* zVhFindStandInButton(zCUIWindow* pPanel, const zCStringView& title);
// Deletes the panel with its buttons.
void zVhDestroyStandInPanel(zCUIWindow*& pPanel);

// The action of a button that calls a member function of the target.
template <auto Method, class T>
zSVhStandInAction zVhStandInAction(T* pTarget) {
  return zSVhStandInAction::Bind<Method>(pTarget);
}

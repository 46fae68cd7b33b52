#pragma once
// A collapsible section of editor panels and property lists: a header line with a title, an
// optional icon and an arrow, above a panel that holds the content. Clicking the header opens or
// closes the panel; a section given a key remembers its state in the open-close map, so that a
// panel rebuilt later (for another selected object) opens as the user left it.

#include "engine/render/zTexture.h"
#include "engine/ui/zUIWidgets.h"

class zCUIOpenCloseWindow;

struct zSUIOpenCloseEvent {
  zCUIOpenCloseWindow* m_pWindow = nullptr;
  zUInt8 m_bOpen = 0;
};

class zCUIOpenCloseWindow : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIOpenCloseWindow, zCUIWindow, 0x1688, concrete)

 public:
  zCUIOpenCloseWindow();

  // Fires the toggled listener and writes the map (with a key) also when the state is unchanged.
  void SetOpen(bool bOpen);
  // The key's remembered state, or the default when the map does not know the key.
  void SetKey(const zCStringView& key, bool bDefaultOpen);
  void SetIcon(const zCTResourceRef<zCTexture>& icon);
  void SetIconFromPath(const zCStringView& path);

  void SetTitle(const zCStringView& title) override;
  void UpdateContentSize() override;
  void HandleMouse(zSUIEvent* pEvent) override;
  void Draw(zSUIRenderContext* pContext) override;

  zSTUIListener<zSUIOpenCloseEvent> m_oOnToggled;
  zCUILabel* m_pHeader;
  zCUIOpenCloseWindowPanel* m_pPanel;
  zCTResourceRef<zCTexture> m_rIcon;
  zUInt8 m_bOpen = 1;
  zCString m_sKey;
};

zCUIOpenCloseWindow* zNewUIOpenCloseWindow();

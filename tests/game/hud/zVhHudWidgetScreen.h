#pragma once
// A 1920 x 1080 desktop (UI scale 0.75) with the HUD's layers, a run whose scene takes the deferred
// calls, flat textures that count as loaded, and the drawing of one window by the null module.

#include "engine/game/zGameScene.h"
#include "engine/game/zMemberCallback.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUITestWindows.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunManager.h"

#include <string>
#include <vector>

// A texture of the size that counts as read.
struct zSVhTestTexture {
  zCTexture m_oTexture;
  explicit zSVhTestTexture(zUInt uWidth = 64, zUInt uHeight = 64) {
    m_oTexture.SetDimensions(zCUInt2(uWidth, uHeight));
    m_oTexture.m_uLoaded = 1;
  }
  // A reference holding a counted use of the texture.
  void Into(zCTResourceRef<zCTexture>& ref) { ref.GetHandle() = &m_oTexture; }
};

// What the owner of a widget hears: the values of the calls run after the UI pass, and sounds.
struct zSVhHudListener : zIVhSoundLibrary {
  std::vector<std::string> m_aSeen;
  void PlaySoundComponent(const zCStringView& name) override {
    m_aSeen.push_back("sound " + std::string(name.GetText(), name.GetLength()));
  }
  void OnHover(const void* pValue) { m_aSeen.push_back(*static_cast<const bool*>(pValue) ? "hover in" : "hover out"); }
  void OnClick(const void*) { m_aSeen.push_back("click"); }
  zCMemberCallback m_oHover = zCMemberCallback::Make<zSVhHudListener, &zSVhHudListener::OnHover>(this);
  zCMemberCallback m_oClick = zCMemberCallback::Make<zSVhHudListener, &zSVhHudListener::OnClick>(this);
};

struct zSVhHudWidgetScreen {
  // Every font slot shows one loaded font, which outlives the manager's uses of it.
  zCFont m_oFont;
  zCTResourceRef<zCFont> m_arFonts[40];
  zCUIManager m_oUi;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oUi.CreateDesktop(nullptr));
  zCGameScene m_oScene;
  zCVhRunManager m_oRun;
  zCVhGameUiManager m_oHud;
  zSVhHudListener m_oListener;

  zSVhHudWidgetScreen() {
    m_pDesktop->SetSize(1920, 1080);
    m_oHud.m_bReadsCursorFile = false;
    m_oHud.CreateLayers(m_pDesktop);
    m_oFont.m_uLoaded = 1;
    for (zCTResourceRef<zCFont>& font : m_arFonts) font.GetHandle() = &m_oFont;
    m_oHud.ChooseFonts(m_arFonts);
    m_oRun.m_pScene = &m_oScene;
    m_oHud.m_pRunManager = &m_oRun;
  }
  ~zSVhHudWidgetScreen() {
    zDropMemberCalls(m_oScene.m_oDeferredCalls, m_oListener.m_oHover);
    zDropMemberCalls(m_oScene.m_oDeferredCalls, m_oListener.m_oClick);
    m_oHud.DestroyLayers();
  }
  // A routed mouse record with the pointer at the desktop point; 'p' pressed, 'd' held, 'r'
  // released, '-' up, for the left and right buttons.
  void Mouse(zInt32 iX, zInt32 iY, char left = '-', char right = '-') {
    const zSUIMouseState state = UILeft(left, right);
    m_oUi.DispatchMouse(m_pDesktop, iX, iY, &state);
  }
  // What the owner heard once the scene ran its deferred calls.
  std::vector<std::string> Heard() {
    m_oScene.FlushDeferredCalls();
    std::vector<std::string> seen;
    seen.swap(m_oListener.m_aSeen);
    return seen;
  }
};

// The calls of one window's own drawing, with its client area at (100, 200).
struct zSVhDrawn {
  zCNull2dRenderModule m_oModule;
  explicit zSVhDrawn(zCUIWindow& window) {
    m_oModule.KeepWhole({zRENDER_CALL_DRAW_TEXT_BOX});
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &m_oModule;
    context.m_i2Origin = context.m_i2ContentOrigin = zCInt2(100, 200);
    window.Draw(&context);
  }
  // The textures of the quads drawn, in order.
  std::vector<const void*> Textures() const {
    std::vector<const void*> textures;
    for (const zSRenderCall* c : m_oModule.Calls(zRENDER_CALL_DRAW_TEXTURED_QUADS)) textures.push_back(c->m_pObject);
    return textures;
  }
  const zSRenderCall& Quads(zUInt i) const { return *m_oModule.Calls(zRENDER_CALL_DRAW_TEXTURED_QUADS)[i]; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const zSRenderCall* c : m_oModule.Calls(zRENDER_CALL_DRAW_TEXT_BOX))
      texts.emplace_back(c->m_sText.GetText(), c->m_sText.GetLength());
    return texts;
  }
};

#pragma once
// The UI drawn by the GL module into a fixed-size window and read back: the manager's desktop on a
// dark grey background, an optional skin texture, and a font of rows without glyphs.

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIManager.h"
#include "zTestGlWindow.h"
#include "zTestRegistry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

// Rows of 20 pixels without glyphs, given to the desktop: windows measure their text rows by it while
// only backgrounds and frames show. False when the text does not parse.
inline bool zTestUseRowsFont(zCUIDesktop* pDesktop, zCFont& font) {
  const std::string fnt =
      "info face=\"Rows\" size=20\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
      "page id=0 file=\"r_0.png\"\nchars count=0\nkernings count=0\n";
  if (!zCFont::ParseFnt(font.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "rows.fnt"_zl)) return false;
  pDesktop->m_rFont = zCTResourceRef<zCFont>("test"_zl, "rows.fnt"_zl);
  pDesktop->m_rFont.GetHandle() = &font;
  return true;
}

// A fixture's base: OpenUiScene in SetUp, CloseUiScene last in TearDown.
class zCUIGlTestScene : public ::testing::Test {
 protected:
  zCUIGlTestScene(int width, int height) : m_iSceneWidth(width), m_iSceneHeight(height) {}

  void OpenUiScene() {
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_manager, m_iSceneWidth, m_iSceneHeight));
    m_manager.Init();
    m_pDesktop = m_manager.FirstDesktop();
    ASSERT_NE(m_pDesktop, nullptr);
    m_pDesktop->m_cBackground = zCColor(0.2f, 0.2f, 0.2f, 1.0f);
  }
  // The skin texture, made by the caller in m_hSkin, becomes every window's default skin.
  void UseSkin() { m_manager.m_pDefaults->m_rSkin.GetHandle() = zTextureOf(m_hSkin); }
  void CloseUiScene() {
    m_manager.ReleaseResources();
    m_hSkin.Release();
    zTestCloseRenderWindow(m_engine, m_module);
  }
  // Draws the desktop as the window engine does after the window's layers.
  void DrawUiFrame() {
    zCGlWindow* window = m_engine.GetMainGlWindow();
    glViewport(0, 0, m_iSceneWidth, m_iSceneHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    zRenderUiWindowTree(m_manager, window->GetUiRootWindow(), *window->GetGfxView());
  }
  // Counted from the top, as the UI places its windows.
  std::array<int, 3> UiPixel(int x, int y) const { return zTestGlPixel(x, m_iSceneHeight - 1 - y); }

  const int m_iSceneWidth, m_iSceneHeight;
  zCUIManager m_manager;
  zCGlRenderModule m_module;
  zGlEngine m_engine;
  zCUIDesktop* m_pDesktop = nullptr;
  zCResourceHandle m_hSkin;
};

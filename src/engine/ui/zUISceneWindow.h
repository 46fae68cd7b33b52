#pragma once
// A window that shows a 3D view as its content: the owner's scene graph seen through the window's
// own camera, drawn into a texture of the window's size and then as a picture. Editor tools use it
// for previews.

#include "engine/ui/zUIWindow.h"

class zCCamera;
class zCSceneGraph;

class zCUISceneWindow : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUISceneWindow, zCUIWindow, 0x222776b, concrete)

 public:
  // The empty render texture, and the camera at (50, 50, 50) looking at the origin.
  zCUISceneWindow();
  ~zCUISceneWindow() override;

  // The view into the texture at the window's size, then the texture at the context's origin in
  // white.
  void Draw(zSUIRenderContext* pContext) override;

  zCResourceHandle m_hRenderTexture;
  // For the owner's use; the window never reads them.
  zUInt32 m_auOwnerValues[2] = {0, 0};
  zCCamera* m_pCamera = nullptr;  // owned
  // The owner's; without one the view only clears.
  zCSceneGraph* m_pSceneGraph = nullptr;
};

#pragma once
// The "Loading" screen the game states show while a level loads: a backdrop over the loading layer,
// the loading (or splash) picture and the word "Loading". The owner's load routine runs on the
// frame after the screen came in (after its fade), padded to half a second so that the screen never
// only flickers; then the screen goes.

#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/reflection/zReflect.h"
#include "engine/render/zFont.h"

class zCUIWindow;
class zCVhGameUiManager;

class zCVhLoadingScreen {
  Z_REFLECT_OBJECT(zCVhLoadingScreen, zCNullClass, 0x67074d1, concrete)

 public:
  // The load routine's work is padded to this many microseconds.
  static constexpr zUInt64 kMinimumLoadMicroseconds = 500000;
  // The game's standard text colour.
  static constexpr zCColor kTextColor{0.0f, 1.0f, 0.9294f, 1.0f};

  zCVhLoadingScreen() = default;
  // Copies keep the callback and show nothing: the windows are the original's.
  zCVhLoadingScreen(const zCVhLoadingScreen& other) : m_bHasCallback(other.m_bHasCallback), m_oLoad(other.m_oLoad) {}
  zCVhLoadingScreen& operator=(const zCVhLoadingScreen&) = delete;
  // Windows still shown go with it.
  virtual ~zCVhLoadingScreen();

  // The owner's load routine, called with the frame's time pair.
  void SetLoadCallback(const zSTCallback<void(const zSTimePair*)>& callback) {
    m_oLoad = callback;
    m_bHasCallback = callback.IsSet();
  }

  // Builds the screen in the HUD manager's "LoadingLayer": the font by the layer's height, the
  // backdrop, the picture ("UI\splash-screen.png" with the splash flag, else
  // "UI\loading-screen.png") at its size times the UI scale, centred, and the word "Loading"
  // (bottom right with the splash, else centred at 1280 scaled). A fade time other than 0 fades
  // the backdrop and the picture in. Without a loading layer nothing shows, but the load runs as
  // it would.
  void Show(zCVhGameUiManager& hud, zFloat fFadeTime, bool bSplash);
  // True exactly once: on the frame the load routine ran, once the screen was in for longer than
  // its fade. The windows then go, at once without a fade time, else faded out.
  bool Update(const zSTimePair* pTime);
  // The windows go at once and the load is not run: the owner leaves before the screen is done
  // (the layer they are in goes soon after).
  void Hide();

  // The font of a loading layer that many pixels high.
  static zCStringView FontFor(zInt32 iLayerHeight);

  zCUIWindow* GetText() const { return m_pText; }
  const zCTResourceRef<zCFont>& GetFont() const { return m_rFont; }

 private:
  void DestroyWindows();

  bool m_bHasCallback = false;
  zSTCallback<void(const zSTimePair*)> m_oLoad;
  zCTResourceRef<zCFont> m_rFont;
  zUInt32 m_auReserved[2] = {0, 0};
  zCUIWindow* m_pBackdrop = nullptr;
  zCUIWindow* m_pPicture = nullptr;
  zCUIWindow* m_pText = nullptr;
  bool m_bShowing = false;
  zFloat m_fElapsed = 0.0f;
  zFloat m_fFadeTime = 0.0f;
};

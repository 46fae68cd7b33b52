#pragma once
// What a pilot does on the campaign board, in a warm-up and in a run, one frame at a time, with
// the test pointer's clicks (zVhTestPointer.h): where to click is read from the window tree and
// the scene, never asked of the game's own calls.

#include "engine/app/zEngine.h"
#include "engine/components/zFxGo.h"
#include "engine/particles/zParticleTank.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zRenderTarget.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHexMenu.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhStarfighterEntity.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"

#include "zVhTestPointer.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// A flight reads its frames back every tenth frame (zVhFlatFrame on the frame presented last).
// While the ship flies, that is all that reads its pixels: the pilot reads the scene and the window
// tree. The software driver's drawing of the view's layers is most of a frame's cost, so a flight
// draws them only for the frames read back, and for every frame off the flight (boards, menus,
// warm-up), where a click or a look may follow any frame. The window tree is drawn every frame.
constexpr int kVhProbePeriod = 10;
inline bool zVhProbedFrame(int iFrame) { return iFrame % kVhProbePeriod == kVhProbePeriod - 1; }
inline bool zVhDrawsTheView(bool bFlying, int iFrame) { return !bFlying || zVhProbedFrame(iFrame + 1); }

// Whether the frame in the read buffer is one flat colour: every channel within a few steps over the
// whole view.
inline bool zVhFlatFrame(const zCGfxView& view) {
  const int w = int(view.m_uWidth), h = int(view.m_uHeight);
  std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
  for (std::size_t i = 0; i < rgb.size(); i += 3)
    for (std::size_t k = 0; k < 3; ++k) {
      lo[k] = std::min<int>(lo[k], rgb[i + k]);
      hi[k] = std::max<int>(hi[k], rgb[i + k]);
    }
  return hi[0] - lo[0] < 8 && hi[1] - lo[1] < 8 && hi[2] - lo[2] < 8;
}

// Whether the world point lies inside the run camera's view of the main window.
inline bool zVhOnRunScreen(const zCVhRunManager& run, const zCVec3& p) {
  const zIEngine* pEngine = zGetEngine();
  const zIEngineWindow* pWindow = pEngine ? pEngine->m_pMainWindow : nullptr;
  if (!run.m_pCamera || !pWindow || pWindow->m_iClientWidth <= 0 || pWindow->m_iClientHeight <= 0) return false;
  zCMatrix4 vp;
  run.m_pCamera->m_oCamera.GetViewProjection(zUInt32(pWindow->m_iClientWidth), zUInt32(pWindow->m_iClientHeight), vp);
  const zFloat* m = vp.value;
  const zFloat x = p.m_fX * m[0] + p.m_fY * m[4] + p.m_fZ * m[8] + m[12];
  const zFloat y = p.m_fX * m[1] + p.m_fY * m[5] + p.m_fZ * m[9] + m[13];
  const zFloat w = p.m_fX * m[3] + p.m_fY * m[7] + p.m_fZ * m[11] + m[15];
  return w > 0.0f && std::fabs(x) <= w && std::fabs(y) <= w;
}

// The client-area pixel whose ray through the run camera meets the run's plane at the point: a few
// Newton steps on the input record's own ray, from the screen's centre.
inline bool zVhPixelOfGroundPoint(const zCVhRunManager& run, const zCVec3& target, int& x, int& y) {
  const zIEngine* pEngine = zGetEngine();
  const zIEngineWindow* pWindow = pEngine ? pEngine->m_pMainWindow : nullptr;
  if (!run.m_pCamera || !pWindow || pWindow->m_iClientWidth <= 0 || pWindow->m_iClientHeight <= 0) return false;
  const zUInt32 w = zUInt32(pWindow->m_iClientWidth), h = zUInt32(pWindow->m_iClientHeight);
  const auto ground = [&](zFloat px, zFloat py) {
    zCVec3 a, b;
    run.m_pCamera->m_oCamera.ScreenToRay(zCVec2(px, py), w, h, a, b);
    return zVhGroundPointOnRay(a, b);
  };
  zFloat px = zFloat(w) / 2.0f, py = zFloat(h) / 2.0f;
  for (int step = 0; step < 12; ++step) {
    const zCVec3 g = ground(px, py), gx = ground(px + 1.0f, py), gy = ground(px, py + 1.0f);
    const zFloat a = gx.m_fX - g.m_fX, b = gy.m_fX - g.m_fX, c = gx.m_fZ - g.m_fZ, d = gy.m_fZ - g.m_fZ;
    const zFloat det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const zFloat ex = target.m_fX - g.m_fX, ez = target.m_fZ - g.m_fZ;
    px += (d * ex - b * ez) / det;
    py += (-c * ex + a * ez) / det;
  }
  x = int(std::lround(px));
  y = int(std::lround(py));
  return x >= 0 && y >= 0 && x < int(w) && y < int(h);
}

// The build spots of the player's ship: its empty hexes (library slot 0), where the pilot looks
// for a cell the preview shows green.
inline std::vector<zCVhShipHex*> zVhMarkedSpots(zCVhShip& ship) {
  std::vector<zCVhShipHex*> spots;
  for (zCVhShipHex* hex = ship.m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
    if (hex->m_pSettings && hex->m_pSettings->m_iLibraryIndex == 0) spots.push_back(hex);
  return spots;
}

// The warm-up's free modules placed by clicks: the first entry with something left is picked by
// its button, then the pointer goes from one build spot to the next and clicks where the preview
// shows green. One frame of it, while the setup board is open; the caller goes on while the
// warm-up counts modules left. The pointer is any hand with the test pointer's ClickStep,
// ClickStepAt and PointAt: the pilot's events, or the display's own pointer.
struct zSVhWarmupHand {
  int aimFrames = 0;     // on the spot aimed at
  zUInt32 aimCell = 0;   // the spot aimed at, among the ship's build spots
  int greenClicks = 0;   // clicks given on a cell the preview showed green

  template <class zTPointer>
  void Step(zTPointer& pointer, zCVhRunWarmup& warmup, zCVhRunManager& manager) {
    if (!warmup.m_pSetupBoard || !warmup.m_pSetupBoard->IsOpen()) return;
    zCVhBuildHexAbility* build = warmup.m_pBuildAbility;
    if (!build || !build->m_pPreviewHex) {
      for (zUInt32 i = 0; i < warmup.m_apEntries.GetCount(); ++i)
        if (warmup.m_apEntries[i]->m_uRemaining > 0 && i < warmup.m_apEntryButtons.GetCount()) {
          pointer.ClickStep(*warmup.m_apEntryButtons[i]);
          break;
        }
      return;
    }
    Aim(pointer, *build, manager);
  }

  // The module picked, wherever it was picked (the warm-up's buttons, the run's build menu): the
  // pointer goes from one build spot to the next and clicks where its preview shows green. True in
  // the frame that lets go of a click there.
  template <class zTPointer>
  bool Aim(zTPointer& pointer, zCVhBuildHexAbility& build, zCVhRunManager& manager) {
    zCVhShip* ship = manager.m_pPlayerShip;
    const std::vector<zCVhShipHex*> spots = ship ? zVhMarkedSpots(*ship) : std::vector<zCVhShipHex*>();
    if (spots.empty() || !build.m_pPreviewHex) return false;
    // A spot that stays red for a while is left for the next one.
    if (++aimFrames > 6) {
      aimFrames = 0;
      ++aimCell;
    }
    zCVhShipHex* spot = spots[aimCell % spots.size()];
    int x = 0, y = 0;
    if (!zVhPixelOfGroundPoint(manager, spot->GetWorldCentre(), x, y)) return false;
    if (build.m_pPreviewHex->m_bPlacementValid && build.m_pPreviewHex->GetCell() == spot->GetCell()) {
      if (pointer.ClickStepAt(x, y)) {
        ++greenClicks;
        aimFrames = 0;
        return true;
      }
    } else {
      pointer.PointAt(x, y);
    }
    return false;
  }
};

// The cargo thrown away, one bay after another, as a player can: the pointer goes to a cargo bay
// of the player's ship and clicks once the game hovers that bay, which opens its menu, then clicks
// the menu's recycle button. One frame of it. A race whose ship holds no cargo any more is lost.
struct zSVhRecycleHand {
  int recycleClicks = 0;  // clicks given on a cargo bay's recycle button

  void Step(zCVhTestPointer& pointer, zCVhRunManager& manager) {
    zCVhShip* ship = manager.m_pPlayerShip;
    if (!ship) return;
    const auto isCargo = [&](const zCVhShipHex* hex) {
      for (const zCVhShipHex* cargo : ship->m_apCargoHexes)
        if (cargo == hex) return true;
      return false;
    };
    zCVhGameUiManager& hud = manager.m_oHudManager;
    // Only a cargo bay's menu is used; the pointer aims at nothing else.
    if (zCVhShipHex* selected = hud.GetSelectedHex(); selected && isCargo(selected)) {
      zCVhHexButton* recycle = selected->m_pRecycleButton;
      if (recycle && recycle->IsVisibleInTree() && recycle->m_eState != zCVhButton::Disabled && pointer.ClickStep(*recycle))
        ++recycleClicks;
      return;
    }
    for (zCVhShipHex* cargo : ship->m_apCargoHexes) {
      // A bay already being recycled is left to its end.
      if (!cargo->IsWork(&zCVhShipHex::StatePowered) && !cargo->IsWork(&zCVhShipHex::StateUnpowered)) continue;
      int x = 0, y = 0;
      if (!zVhPixelOfGroundPoint(manager, cargo->GetWorldCentre(), x, y)) return;
      if (hud.GetHoveredHex() == cargo) pointer.ClickStepAt(x, y);
      else zCVhTestPointer::PointAt(x, y);
      return;
    }
  }
};

// Whether a window under this one that draws its title shows the text inside the main window's
// client area: what a player reads, from the window tree (a board slid away shows nothing).
inline bool zVhShowsTextUnder(const zCUIWindow& window, const zCStringView& text, int iWidth, int iHeight) {
  if (!window.IsVisible()) return false;
  if (const auto* pBoard = dynamic_cast<const zCVhBoard*>(&window); pBoard && !pBoard->IsOpen()) return false;
  const bool bDrawsTitle = dynamic_cast<const zCUILabel*>(&window) || dynamic_cast<const zCVhButton*>(&window);
  if (bDrawsTitle && const_cast<zCUIWindow&>(window).GetTitleRef().Equals(text)) {
    const zCInt2 at = window.GetScreenPosition();
    if (at.m_iX >= 0 && at.m_iY >= 0 && at.m_iX + window.GetWidth() <= iWidth && at.m_iY + window.GetHeight() <= iHeight) return true;
  }
  for (const zCUIWindow* c = window.GetFirstChild(); c && !zCUIWindow::IsEnd(c); c = c->m_pNextSibling)
    if (zVhShowsTextUnder(*c, text, iWidth, iHeight)) return true;
  return false;
}

inline bool zVhShowsText(const zCStringView& text) {
  const zCGlWindow* pMain = zCVhTestPointer::MainWindow();
  const auto* pRoot = pMain ? static_cast<const zCUIWindow*>(pMain->GetUiRootWindow()) : nullptr;
  return pRoot && zVhShowsTextUnder(*pRoot, text, pMain->m_iClientWidth, pMain->m_iClientHeight);
}

// The campaign board's way to the first company's mission of the index, one frame of it: its
// button on the mission board, then the board's start; a communication shown on the way is read
// to its end with its Next button. True once the start was clicked on the selected mission.
inline bool zVhStartMissionStep(zCVhTestPointer& pointer, zCVhCampaignGs& campaign, zInt32 iMission) {
  if (campaign.m_pfnPage == &zCVhCampaignGs::CommunicationPage) {
    if (campaign.m_pNextButton && !campaign.m_pNextButton->IsDisabled()) pointer.ClickStep(*campaign.m_pNextButton);
    return false;
  }
  if (campaign.m_iSelectedMission != iMission) {
    for (const auto& button : campaign.m_aaoMissionButtons[0])
      if (button.m_iMission == iMission && button.m_pButton) pointer.ClickStep(*button.m_pButton);
    return false;
  }
  return campaign.m_pStartButton && pointer.ClickStep(*campaign.m_pStartButton);
}

// What a run showed inside its camera's view, gathered frame by frame from the scene: living rocks
// and fighters of the run's groups, the neutral station and a hostile AI ship (the pirate), and living particles
// of the library's effects (hits, explosions, building).
struct zSVhSeenInRun {
  bool asteroids = false, fighters = false, station = false, pirate = false, particles = false;

  void Probe(zCVhRunManager& manager) {
    for (zCVhRunEntityGroup* g = manager.m_oGroups.Begin(); !manager.m_oGroups.AtEnd(g); manager.m_oGroups.NextOf(g))
      for (zCVhRunEntity* e : g->m_apEntities) {
        if (!e->IsInState(&zCVhRunEntity::StateAlive) || !zVhOnRunScreen(manager, e->m_v3Position)) continue;
        asteroids = asteroids || dynamic_cast<zCVhAsteroidEntity*>(e) != nullptr;
        fighters = fighters || dynamic_cast<zCVhStarfighterEntity*>(e) != nullptr;
      }
    for (const zCVhShip* ship : manager.m_apShips) {
      if (!zVhOnRunScreen(manager, ship->m_v3Position)) continue;
      station = station || ship->m_iFaction == 0;
      pirate = pirate || (ship->m_iFaction != 0 && dynamic_cast<const zCVhAIShip*>(ship));
    }
    if (!particles && manager.m_pLibrary)
      for (const auto& fx : manager.m_pLibrary->m_apFx)
        if (zCFxGo* go = fx.Get()) particles = particles || LivingParticleInView(manager, *go);
  }

 private:
  static bool LivingParticleInView(const zCVhRunManager& manager, zCFxGo& fx) {
    for (zCGoCptParticleEffectDelay* part : fx.m_vpParticleEffects) {
      zCParticlesEmitter3dObject* effect = part ? part->GetEffect() : nullptr;
      if (!effect || effect->GetLivingCount() == 0) continue;
      const zCParticleTank& tank = effect->GetTank();
      for (zUInt i = 0; i < tank.m_aParticles.GetCount(); ++i)
        if (tank.m_aParticles[i].m_fLife > 0.0f && zVhOnRunScreen(manager, tank.m_aParticles[i].m_v3Position)) return true;
    }
    return false;
  }
};

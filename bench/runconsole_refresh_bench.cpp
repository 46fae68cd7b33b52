// 10,000 frames of the run console's refresh during a race with an objective running, the figures
// (hex nuts, thrust, chrono, the player's and the ranks' places, the objective's progress line)
// changing every 10th frame, against the same frames refreshed after every label of the HUD has
// been emptied and every button set back to Standard, so that each text is written and measured
// again and each state written again: a console that rewrites every text and state each frame. The
// counter "rewrite_over_refresh" is the rewriting refreshes' time over the plain refreshes'.
#include "common/core/zFormatBraces.h"
#include "engine/render/zFont.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunConsole.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "common/reflection/zMetaClassLister.h"
#include "zBenchShipRun.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kFrames = 10000;
constexpr int kChangeEvery = 10;

// Empties every label under the window, tool tips included.
void ForgetTexts(zCUIWindow* pWindow) {
  for (zCUIWindow* child = pWindow->m_oChildren.m_pFirst; !zCUIWindow::IsEnd(child); child = child->m_pNextSibling) {
    if (auto* pLabel = dynamic_cast<zCUILabel*>(child)) pLabel->m_sTitle.Clear();
    else if (auto* pButton = dynamic_cast<zCVhButton*>(child)) pButton->m_eState = zCVhButton::Standard;
    ForgetTexts(child);
  }
}

struct zSRaceConsole {
  zSRaceConsole() : run(7, 7) {
    benchmark::DoNotOptimize(zCVhShipHexGo::GetStaticMetaClass());
    zCMetaClassLister::Get().InvokeStaticConstructors();
    for (zInt32 k = 1; k <= 6; ++k) {
      auto go = std::make_unique<zCVhShipHexGo>();
      zCVhShipHexSettings* settings = go->GetShipHexSettings();
      settings->m_iLibraryIndex = k;
      settings->m_iCategory = k % 3;
      settings->m_uBuildIndex = zUInt(k / 3);
      settings->m_fHexNutCost = 20.0f * zFloat(k);
      settings->m_fBuildTime = 3.0f;
      run.library.m_apShipHexes[k].Bind(go.get(), 0);
      run.player.m_aoShipHexUnlock[k].m_bUnlocked = true;
      kinds.push_back(std::move(go));
    }
    mission.m_iMissionType = 1;
    run.library.m_apMissionData.Append(&mission);
    run.manager.m_iMissionIndex = 0;
    run.track.m_fTrackLength = 1000.0f;
    desktop = static_cast<zCUIDesktop*>(ui.CreateDesktop(nullptr));
    desktop->SetSize(1920, 1080);
    zCVhGameUiManager& hud = run.manager.m_oHudManager;
    hud.CreateLayers(desktop);
    font.m_uLoaded = 1;
    for (zCTResourceRef<zCFont>& f : fonts) f.GetHandle() = &font;
    hud.ChooseFonts(fonts);
    hud.m_pRunManager = &run.manager;
    ship = run.MakeShip(true);
    run.manager.m_pPlayerShip = ship.get();
    play.m_pLibrary = &run.library;
    play.m_pRunManager = &run.manager;
    play.m_pPlayerShip = ship.get();
    zVhBuildTopConsole(play);
    zVhBuildBottomConsole(play);
    objective.m_iObjectiveId = zCVhTrackObjectiveGo::kHexNut;
    objective.m_iStage = 0;
    run.track.m_pCurrentObjective = &objective;
    zVhStartRunPlay(play);
    ship->m_fSpeedRatio = 1.0f;
  }
  ~zSRaceConsole() {
    run.track.m_pCurrentObjective = nullptr;
    zVhStopRunPlay(play);
    play.ReleaseFrame();
    zVhReleaseConsole(play);
    run.manager.m_pPlayerShip = nullptr;
    zbench::EndShip(*ship);
    ship.reset();
    run.manager.m_oHudManager.DestroyLayers();
  }

  // The race's figures of frame f: they move on every 10th frame.
  void Figures(int f) {
    const int step = f / kChangeEvery;
    ship->m_fHexNuts = zFloat(step % 200);
    ship->m_fLastThrust = 0.5f + 0.01f * zFloat(step % 100);
    play.m_fChrono = zFloat(step);
    run.track.m_fTrackPos = zFloat(step % 1000);
    for (zFloat& marker : play.m_afRankTrackPos) marker = zFloat((step * 2) % 1000);
    objective.m_asLines[0].Clear();
    zFormatBraces("{0} / 100", objective.m_asLines[0], step % 100);
  }

  zbench::zSShipRun run;
  std::vector<std::unique_ptr<zCVhShipHexGo>> kinds;
  zCVhMissionDataGo mission;
  zCVhTrackObjectiveGo objective;
  zCUIManager ui;
  zCUIDesktop* desktop = nullptr;
  zCFont font;
  zCTResourceRef<zCFont> fonts[40];
  std::unique_ptr<zCVhShip> ship;
  zCVhRunPlay play;
};

void BM_RunConsoleRefresh(benchmark::State& state) {
  zSRaceConsole race;
  const zSTimePair time{1.0f / 60.0f, 0.0f};
  zCUIWindow* layers[] = {race.run.manager.m_oHudManager.GetLayer("MidLayer"_zl),
                          race.run.manager.m_oHudManager.GetLayer("FrontLayer"_zl)};
  double refreshSeconds = 0, rewriteSeconds = 0;
  // Only the refreshes are timed: the figures' changes and the emptying walk are not.
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      race.Figures(f);
      refreshSeconds += zbench::Seconds([&] { zVhRefreshRunConsole(race.play, time); });
    }
    for (int f = 0; f < kFrames; ++f) {
      race.Figures(f);
      for (zCUIWindow* layer : layers)
        if (layer) ForgetTexts(layer);
      rewriteSeconds += zbench::Seconds([&] { zVhRefreshRunConsole(race.play, time); });
    }
    benchmark::DoNotOptimize(race.play.m_pChronoLabel);
  }
  state.counters["rewrite_over_refresh"] = refreshSeconds > 0 ? rewriteSeconds / refreshSeconds : 0;
}
BENCHMARK(BM_RunConsoleRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

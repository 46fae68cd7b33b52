/*
 * Finds the desktop a bloc draws on and turns bloc values into curve points and pixel counts. The
 * functions keep no state: each desktop lookup walks its chain of pointers afresh and answers null
 * at the first gap, so callers must test the result.
 */
#include "engine/cine/zCineWindows.h"

#include "engine/app/zGame.h"
#include "engine/cine/zCinematic.h"
#include "engine/game/zGameScene.h"
#include "engine/ui/zUIManager.h"

#include <cmath>

zCUIDesktop* zCineSceneDesktop(const zICineBloc& bloc) {
  const zCCinematic* cinematic = bloc.m_pOwnerCinematic;
  const zCGameScene* scene = cinematic ? cinematic->m_pContextScene : nullptr;
  const zIGame* game = scene ? scene->m_pGame : nullptr;
  // The engine knows its UI only through the desktop interface; the toolkit's manager is the one
  // that has desktops.
  auto* manager = game ? dynamic_cast<zCUIManager*>(game->m_pUIDesktop) : nullptr;
  return manager ? manager->FirstDesktop() : nullptr;
}

zCUIDesktop* zCineCurrentDesktop() {
  const zCUIManager* manager = zCUIManager::Get();
  return manager ? manager->FirstDesktop() : nullptr;
}

void zAppendCineFadeCurve(zCTArray<zSCineCurvePoint>& points, zFloat fade, zFloat duration) {
  if (fade == 0.0f) return;
  // A fade of 1 in a bloc of 5 gives (0, 0), (1, 1), (4, 1), (5, 0).
  points.Append(zSCineCurvePoint{0.0f, 0.0f});
  points.Append(zSCineCurvePoint{fade, 1.0f});
  points.Append(zSCineCurvePoint{duration - fade, 1.0f});
  points.Append(zSCineCurvePoint{duration, 0.0f});
}

zInt32 zCinePixels(double value) {
  constexpr double kLimit = double(1 << 20);
  // Has to be tested by itself: NaN fails both comparisons below and would reach the conversion,
  // which is undefined for it.
  if (std::isnan(value)) return 0;
  if (value > kLimit) return zInt32(kLimit);
  if (value < -kLimit) return -zInt32(kLimit);
  return zInt32(value);
}

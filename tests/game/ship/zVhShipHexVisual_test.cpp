/*
 * Checks what a ship hex shows: the shader parameters behind its glows, mask and ghost colour, and
 * the nodes, entries and listeners that must be gone once its visual is released. A test shapes
 * the run, the design or the ship first, because the hex picks those values up when it is added,
 * and then reads the parameters back through the pointers the hex keeps. The two glow tests call
 * the hex's own update with a chosen time step, while the ghost and hologram tests run whole
 * frames. Teardown by hand detaches from the ship first and releases the visual second.
 */
#include "game/ship/zVhShipHex.h"

#include "common/files/zResource.h"
#include "engine/render/zMaterial.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "game/ship/zVhShipHexExt.h"
#include "game/ship/zVhShipHexSettings.h"
#include "zTestResources.h"
#include "zTestText.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

constexpr zFloat kHalfPi = std::numbers::pi_v<zFloat> / 2.0f;

// Counts by name instead of stopping at the first match, because a set can hold one name several
// times and the attachment test depends on seeing the duplicates.
zUInt CountParams(const zCShaderParamSet& set, zSz name) {
  zUInt n = 0;
  for (const zIShaderParam* param : set.UiGetParams()) n += param->m_oName.m_sName == name ? 1 : 0;
  return n;
}

zCVec4 ColourOf(const zCColor& c) { return zCVec4(c.m_fR, c.m_fG, c.m_fB, c.m_fA); }

}  // namespace

TEST(zVhShipHexVisual, TheImpactGlowFollowsInvulnerabilitySelectionMarksAndThePopUp) {
  const zCColor white(1, 1, 1, 1), gold(1, 0.9f, 0, 1), cyan(0, 1, 0.9294f, 1), red(1, 0, 0, 1), green(0, 1, 0, 1);
  // A flash loses the frame's 0.1 s, so 0.3 ends at 0.2 and 0.15 at 0.05, and it lifts the ratio
  // to 1 whatever else is on. The invulnerable row is the one whose flash value rises, from 0 to
  // 0.098. Both pulses have their low at clock 0, but the mark is at its high by a quarter of pi
  // and the pop-up only at half of pi.
  const struct {
    const char* name;
    zInt32 faction;
    bool invulnerable, selected, popup, marked;
    zFloat clock, flash;
    zFloat ratio;
    zCColor colour;
    zFloat flashAfter;  // after a frame of 0.1 s
  } cases[] = {
      {"at rest", 1, false, false, false, false, 0.0f, 0.0f, 0.0f, white, 0.0f},
      {"a hit flashes at the full ratio", 1, false, false, false, false, 0.0f, 0.3f, 1.0f, white, 0.2f},
      {"invulnerable", 1, true, false, false, false, 0.0f, 0.0f, 0.66f, gold, 0.098f},
      {"selected on the player's ship", 1, false, true, false, false, 0.0f, 0.0f, 0.9f, cyan, 0.0f},
      {"selected on another ship", 2, false, true, false, false, 0.0f, 0.0f, 0.9f, red, 0.0f},
      {"marked at the pulse's low", 1, false, false, false, true, 0.0f, 0.0f, 0.2f, green, 0.0f},
      {"marked at the pulse's high", 1, false, false, false, true, kHalfPi / 2.0f, 0.0f, 0.9f, green, 0.0f},
      {"the pop-up open at its pulse's high with a flash", 1, false, false, true, false, kHalfPi, 0.15f, 1.0f, cyan, 0.05f},
      {"the pop-up open at its pulse's low", 1, false, false, true, false, 0.0f, 0.0f, 0.5f, cyan, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSVhKindRun run;
    auto ship = run.MakeShip();
    ship->m_iFaction = c.faction;
    zCVhShipHex* hex = run.Add<zCVhShipHex>(*ship, 0, 0, 0);
    ASSERT_NE(hex->m_pImpactRatioParam, nullptr);
    ship->m_fClock = c.clock;
    hex->m_bInvulnerable = c.invulnerable;
    hex->m_bSelected = c.selected;
    hex->m_bPopupOpen = c.popup;
    hex->m_bMarked = c.marked;
    hex->m_fImpactIntensity = c.flash;
    // Called directly, with no ship update in between, so the glow is worked out from exactly the
    // clock and flags of the case.
    hex->UpdateImpactGlow(zSTimePair{0.1f, 0.0f});
    EXPECT_NEAR(hex->m_pImpactRatioParam->m_tValue, c.ratio, 1e-5f);
    EXPECT_EQ(hex->m_pImpactColorParam->m_tValue, ColourOf(c.colour));
    EXPECT_NEAR(hex->m_fImpactIntensity, c.flashAfter, 1e-6f);
  }
}

TEST(zVhShipHexVisual, ThePowerGlowTakesHalfASecondFromNothingToOneAndFollowsTheShipsGlow) {
  zSVhKindRun run;
  auto ship = run.MakeShip();
  zCVhShipHex* hex = run.Add<zCVhShipHex>(*ship, 0, 0, 0);
  ship->m_fGlowFactor = 1.5f;
  hex->m_fAlim = 0.0f;
  hex->m_fAlimTarget = 1.0f;
  // Alim climbs by 2 a second: 0.1 s gives 0.2, 0.15 s more gives 0.5 and 0.2 s more gives 0.9.
  // The next 0.1 s would reach 1.1 and is held at the target 1, where the last step leaves it.
  const struct {
    zFloat dt, alim;
  } steps[] = {{0.1f, 0.2f}, {0.15f, 0.5f}, {0.2f, 0.9f}, {0.1f, 1.0f}, {0.5f, 1.0f}};
  for (const auto& s : steps) {
    hex->UpdateAlim(zSTimePair{s.dt, 0.0f});
    EXPECT_NEAR(hex->m_fAlim, s.alim, 1e-5f);
    // The ship's factor enters only the shader value, so the parameter goes up to 1.5 while
    // m_fAlim itself stops at 1.
    EXPECT_NEAR(hex->m_pAlimParam->m_tValue, s.alim * 1.5f, 1e-5f) << "times the ship's glow";
  }
  EXPECT_FLOAT_EQ(hex->m_fAlimRate, 2.0f);
  hex->m_fAlimTarget = 0.0f;
  // A quarter of a second at 2 a second takes 0.5 off the full 1.
  hex->UpdateAlim(zSTimePair{0.25f, 0.0f});
  EXPECT_NEAR(hex->m_fAlim, 0.5f, 1e-5f) << "and back at the same pace";
}

TEST(zVhShipHexVisual, EveryAttachmentAddsTheMaskParametersFromTheShip) {
  zSVhKindRun run;
  run.design.m_oMaskColor = zCColor(0.25f, 0.5f, 0.75f, 1.0f);
  auto ship = run.MakeShip();
  // The mask values have to be on the ship before the hex is added, since attaching is what
  // carries them into the parameters.
  ship->m_afMaskInverse[0] = 2.0f;
  ship->m_afMaskInverse[3] = 3.0f;
  ship->m_v2MaskOrigin = zCVec2(4.0f, 5.0f);
  zCVhShipHex* hex = run.Add<zCVhShipHex>(*ship, 0, 0, 0);
  const zCShaderParamSet& params = hex->m_oMaterialOverride.m_oPxParams;
  for (zSz name : {"u_inMaskMatrix", "u_inMaskOffset", "u_inTexPat", "u_inMaskColor"}) EXPECT_EQ(CountParams(params, name), 1u) << name;
  // Elements 0 and 3 of the inverse mask land in the first and last component, and the two left
  // untouched stay 0.
  EXPECT_EQ(hex->m_pMaskMatrixParam->m_tValue, zCVec4(2.0f, 0.0f, 0.0f, 3.0f));
  EXPECT_EQ(hex->m_pMaskOffsetParam->m_tValue, zCVec2(4.0f, 5.0f));
  EXPECT_EQ(hex->m_pMaskColorParam->m_tValue, zCVec4(0.25f, 0.5f, 0.75f, 1.0f));
  hex->DetachFromShip();
  hex->AttachToShip();
  // Detaching leaves the earlier mask parameters in the set and attaching adds four new ones, so
  // each name now stands twice.
  for (zSz name : {"u_inMaskMatrix", "u_inMaskOffset", "u_inTexPat", "u_inMaskColor"}) EXPECT_EQ(CountParams(params, name), 2u) << name;
  // The glow parameters, like the ghost's main colour, do not come from attaching and so stay
  // single.
  for (zSz name : {"u_inAlim", "u_inImpactRatio", "u_inImpactColor"}) EXPECT_EQ(CountParams(params, name), 1u) << name;
  EXPECT_EQ(CountParams(hex->m_oGhostOverride.m_oPxParams, "u_maincolor"), 1u);
}

TEST(zVhShipHexVisual, ThePlacementsGhostColourReachesTheGhostLookRedWhereInvalidGreenWhereValid) {
  zSVhKindRun run;
  auto ship = run.MakeShip();
  zCVhShipHex* hex = ship->AddHex(0, 0, zCInt2(1, 0), false);
  ASSERT_TRUE(hex->IsMain(&zCVhShipHex::StatePlacement));
  run.Frame(*ship, 0.1f);
  EXPECT_EQ(hex->m_pMainColorParam->m_tValue, zCVec4(1.0f, 0.0f, 0.0f, 1.0f)) << "an invalid place shows red";
  // Set by hand, so green also shows that the frame takes the flag as it finds it and does not
  // work the placement out again.
  hex->m_bPlacementValid = true;
  run.Frame(*ship, 0.1f);
  EXPECT_EQ(hex->m_pMainColorParam->m_tValue, zCVec4(0.0f, 1.0f, 0.0f, 1.0f)) << "a valid one green";
}

TEST(zVhShipHexVisual, AReleasedVisualLeavesNoCallNodeEntryOrListenerBehind) {
  zSVhKindRun run;
  // Turned on before the ship and hex are made, so that the hex has an extension with a mesh of
  // its own to give back.
  run.gos[0]->GetShipHexSettings()->m_abShipHexExt[0] = true;
  auto ship = run.MakeShip();
  zCVhShipHex* hex = run.Add<zCVhShipHex>(*ship, 0, 0, 0);
  ASSERT_NE(hex->m_pBodyNode, nullptr);
  ASSERT_NE(hex->m_apExt[0]->m_pMesh, nullptr);
  int heard = 0;
  zCVhShipHex* heardHex = nullptr;
  // The listener is a plain function with an untyped object, so the lambda can capture nothing and
  // reaches the counters through this struct, which must live as long as the listener is
  // registered.
  struct zSEar {
    int* count;
    zCVhShipHex** hex;
  } ear{&heard, &heardHex};
  hex->m_apReleaseListeners.Append({&ear, [](void* object, zCVhShipHex* released) {
                                      auto* e = static_cast<zSEar*>(object);
                                      ++*e->count;
                                      *e->hex = released;
                                    }});
  // One waiting call for each receiver, never flushed, so the empty queue checked below can only
  // come from the hex withdrawing them.
  for (zUInt r = 0; r < zCVhShipHex::kReceiverCount; ++r) hex->Post(r);
  hex->ShowHighlight(zCColor(1, 0, 0, 1));
  hex->DetachFromShip();
  hex->ReleaseVisual();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(heardHex, hex);
  EXPECT_TRUE(hex->m_apReleaseListeners.IsEmpty());
  EXPECT_EQ(run.scene.m_oDeferredCalls.GetCount(), 0u);
  EXPECT_EQ(hex->m_pRootNode, nullptr);
  EXPECT_EQ(hex->m_pBodyNode, nullptr);
  EXPECT_EQ(hex->m_pCollisionEntry, nullptr);
  EXPECT_TRUE(hex->m_apExt.IsEmpty());
  EXPECT_EQ(hex->m_pAlimParam, nullptr);
  EXPECT_TRUE(hex->m_oMaterialOverride.m_oPxParams.UiGetParams().IsEmpty());
  hex->ReleaseVisual();
  EXPECT_EQ(heard, 1) << "a second release tells no one";
  // The ship still has the hex in its list, so removing it here also covers freeing a hex whose
  // visual has already gone.
  ship->AppendRemovedHex(hex);
  ship->FlushRemovedHexes();
}

TEST(zVhShipHexVisual, AMissingHologramIsToldOnceAndEveryHexStillShowsItsBody) {
  zSVhKindRun run;
  zCVhShipHexSettings& kind = *run.gos[0]->GetShipHexSettings();
  kind.m_abShipHexExt[0] = true;
  // A body made in memory, so that only the hologram is missing.
  kind.m_rGeometryRef = zCTResourceRef<zCGeometry>(">DYN"_zl, "MissingHologramBody"_zl);
  zGetGeometry(kind.m_rGeometryRef.GetHandle(), kind.m_rGeometryRef);
  ASSERT_NE(kind.m_rGeometryRef.Peek(), nullptr);
  run.library.GetMaterial(1)->Set("Materials"_zl, "NoSuchHologram.mat.zt"_zl);
  auto ship = run.MakeShip();
  // Missing resources are told once a process: another test may have told this one already.
  zForgetUnresolvedResourceReports();
  testing::internal::CaptureStderr();
  // Two placed hexes and one preview share the broken material, and the detach, the attach and two
  // frames below give it further chances to be told again.
  zCVhShipHex* hexes[] = {run.Add<zCVhShipHex>(*ship, 0, 0, 0), run.Add<zCVhShipHex>(*ship, 0, 1, 0),
                          ship->AddHex(0, 0, zCInt2(0, 1), false)};
  hexes[0]->DetachFromShip();
  hexes[0]->AttachToShip();
  run.Frame(*ship, 0.1f);
  run.Frame(*ship, 0.1f);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
  EXPECT_NE(errors.find("NoSuchHologram"), std::string::npos) << errors;
  ASSERT_TRUE(hexes[2]->IsMain(&zCVhShipHex::StatePlacement));
  for (zCVhShipHex* hex : hexes) {
    ASSERT_NE(hex->m_pBody, nullptr);
    EXPECT_EQ(hex->m_pBody->m_pNode, hex->m_pBodyNode);
    // Whichever look the body wears draws its own geometry: no override names a material that
    // never loaded.
    for (zUInt32 i = 0; i < zCGraphic3dObject::kOverrideCount; ++i) {
      const zCMaterialOverride* over = hex->m_pBody->GetMaterialOverride(i);
      ASSERT_NE(over, nullptr);
      const zCMaterial* material = zMaterialOf(over->m_hMaterial);
      EXPECT_TRUE(!material || material->IsLoaded()) << i;
    }
  }
  EXPECT_EQ(hexes[2]->m_pBody->GetMaterialOverride(0), &hexes[2]->m_oGhostOverride) << "the preview wears the ghost look";
  // The hexes go before the geometry and material references are let go, and the purge comes last,
  // when nothing here uses those resources any longer.
  ship.reset();
  kind.m_rGeometryRef.Release();
  run.library.GetMaterial(1)->Release();
  zTestPurgeUnusedResources();
}

// The effect cine blocs: the light override on the lights of its scene, alone and overlapping.

#include "engine/components/zEffectCineBlocs.h"

#include "engine/cine/zCinematic.h"
#include "engine/components/zMatrixGo.h"
#include "zLightTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class zCEffectBlocTestGame : public zIGame {};

void BuildEffectBlocRegistry() {
  BuildLightGoRegistry({Z_META_ANNOUNCE(zCVec3), Z_META_ANNOUNCE(zCQuaternion), Z_META_ANNOUNCE(zCMatrix4),
                        Z_META_ANNOUNCE(zIGoPtr), Z_META_ANNOUNCE(zCPosRotGo), Z_META_ANNOUNCE(zICineBloc),
                        Z_META_ANNOUNCE(zIDurationCineBloc), Z_META_ANNOUNCE(zCCinematic),
                        Z_META_ANNOUNCE(zCGameScene), Z_META_ANNOUNCE(zCGameLevel),
                        Z_META_ANNOUNCE(zCLightOverrideCineBloc)});
}

const zSTimePair kEffectBlocStart{0.0f, 0.0f};

class EffectCineBlocs : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildEffectBlocRegistry();
    m_oScene.m_pGame = &m_oGame;
    m_oCine.SetContext(&m_oScene, nullptr);
  }
  void TearDown() override { m_oScene.m_vpObjects.Clear(); }

  template <class T>
  T* Place(T* object) {
    object->m_pScene = &m_oScene;
    m_oScene.m_vpObjects.Append(object);
    return object;
  }
  template <class B>
  std::unique_ptr<B> NewBloc() {
    auto bloc = std::make_unique<B>();
    bloc->m_pOwnerCinematic = &m_oCine;
    return bloc;
  }

  zCEffectBlocTestGame m_oGame;
  zCGameScene m_oScene;
  zCCinematic m_oCine;
};

// ---------------------------------------------------------------------------------------------------
// Light override

TEST_F(EffectCineBlocs, ALightOverrideHidesOnlyTheLightsVisibleAtBeginAndShowsThemAgainAtEnd) {
  zCSpotLightGo spot;
  zCOmniLightGo omni, darkBefore, litDuring;
  zCPosRotGo crate;
  for (zCGameObject* object : {static_cast<zCGameObject*>(&spot), static_cast<zCGameObject*>(&crate),
                               static_cast<zCGameObject*>(&omni), static_cast<zCGameObject*>(&darkBefore),
                               static_cast<zCGameObject*>(&litDuring)})
    Place(object)->Register();
  darkBefore.SetVisible(false);
  litDuring.SetVisible(false);

  auto bloc = NewBloc<zCLightOverrideCineBloc>();
  EXPECT_FLOAT_EQ(bloc->GetDuration(), 1.0f);
  bloc->Prepare();
  bloc->Begin(kEffectBlocStart);
  EXPECT_FALSE(spot.IsVisible());
  EXPECT_FALSE(omni.IsVisible());
  EXPECT_FALSE(spot.m_oSpot.m_oLight.IsVisible()) << "the light node goes dark with its object";
  EXPECT_TRUE(crate.IsVisible()) << "not a light";
  ASSERT_EQ(bloc->m_vpSwitchedOff.GetCount(), 2u);
  EXPECT_EQ(bloc->m_vpSwitchedOff[0], &spot) << "in the scene's order";
  EXPECT_EQ(bloc->m_vpSwitchedOff[1], &omni);

  litDuring.SetVisible(true);  // a script shows a light during the bloc
  bloc->End(kEffectBlocStart);
  EXPECT_TRUE(spot.IsVisible());
  EXPECT_TRUE(omni.IsVisible());
  EXPECT_TRUE(spot.m_oSpot.m_oLight.IsVisible());
  EXPECT_FALSE(darkBefore.IsVisible()) << "hidden before Begin, so not the bloc's to show";
  EXPECT_TRUE(litDuring.IsVisible()) << "shown during the bloc, so not the bloc's to hide";
  EXPECT_EQ(bloc->m_vpSwitchedOff.GetCount(), 0u);
  EXPECT_FALSE(bloc->m_bActive);
  bloc->Release();
  for (zCGameObject* object : m_oScene.m_vpObjects) object->Unregister();
}

TEST_F(EffectCineBlocs, AtTheEndOfTheFirstOfTwoOverlappingOverridesEveryLightComesBack) {
  zCOmniLightGo a, b;
  Place(&a)->Register();
  Place(&b)->Register();
  auto first = NewBloc<zCLightOverrideCineBloc>();
  auto second = NewBloc<zCLightOverrideCineBloc>();
  first->Begin(kEffectBlocStart);
  second->Begin(kEffectBlocStart);
  EXPECT_EQ(second->m_vpSwitchedOff.GetCount(), 0u) << "the first left no visible light";
  first->End(kEffectBlocStart);
  EXPECT_TRUE(a.IsVisible());
  EXPECT_TRUE(b.IsVisible());
  EXPECT_TRUE(second->m_bActive) << "although the second still runs";
  second->End(kEffectBlocStart);
  EXPECT_TRUE(a.IsVisible());
  a.Unregister();
  b.Unregister();
}

TEST_F(EffectCineBlocs, ALightOverrideWithoutASceneDoesNothingAndSavesOnlyItsDuration) {
  zCLightOverrideCineBloc bloc;
  bloc.Begin(kEffectBlocStart);
  EXPECT_EQ(bloc.m_vpSwitchedOff.GetCount(), 0u);
  bloc.End(kEffectBlocStart);
  bloc.m_fDuration = 2.5f;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCLightOverrideCineBloc loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(bloc)));
    EXPECT_FLOAT_EQ(loaded.m_fDuration, 2.5f);
  }
}

}  // namespace

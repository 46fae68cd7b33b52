// Lens-flare components: when their flares are in a lens layer, the shared default layer they fall
// back on, their saved forms and their validation.

#include "engine/components/zGoCptLensFlare.h"

#include "common/core/zHeap.h"
#include "engine/game/zGameScene.h"
#include "common/core/zValidation.h"
#include "engine/render/zRenderLayer.h"
#include "engine/scene3d/zCamera.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The table lists the base classes beside the concrete ones. It is static, so its rows stay valid
// after the call returns. Tests call this before they create, save or load a component.
void BuildFlareRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),          Z_META_ANNOUNCE(zIGameAtom),
      Z_META_ANNOUNCE(zIGameComposite),         Z_META_ANNOUNCE(zIGameObject),
      Z_META_ANNOUNCE(zCGameObject),            Z_META_ANNOUNCE(zIImmaterialGo),
      Z_META_ANNOUNCE(zCPosRotGo),              Z_META_ANNOUNCE(zCGoComponent),
      Z_META_ANNOUNCE(zIRsSettings),            Z_META_ANNOUNCE(zIRsRuntime),
      Z_META_ANNOUNCE(zIRsSettingsGroup),       Z_META_ANNOUNCE(zILensFlareRsSettings),
      Z_META_ANNOUNCE(zCAdvancedLensFlareSettings), Z_META_ANNOUNCE(zILensFlareRsRuntime),
      Z_META_ANNOUNCE(zCAdvancedLensFlareRuntime), Z_META_ANNOUNCE(zIRenderLayer),
      Z_META_ANNOUNCE(zCLensRenderLayer),       Z_META_ANNOUNCE(zCGoCptLensFlareRuntime),
      Z_META_ANNOUNCE(zCGoCptLensFlare),        Z_META_ANNOUNCE(zCLensFlareSettingsGo),
  };
  zBuildTestRegistry(kRows);
}

// The pipeline the flares find: a layer set and a camera of the test's, or none at all.
zCRenderLayerSet* g_pFlareTestLayers = nullptr;
zCCamera g_oFlareTestCamera;

// The layer pointer is read again at each call, so a test can take the pipeline away after the
// fixture has installed this resolver, just by clearing the pointer. On false the output is left
// untouched.
bool ResolveFlareTestPipeline(zSLensPipeline& out) {
  if (!g_pFlareTestLayers) return false;
  out.m_pLayers = g_pFlareTestLayers;
  out.m_pCamera = &g_oFlareTestCamera;
  return true;
}

// The object is made through its metaclass, so the registry has to be built before this runs. It
// goes straight into the group's vector, which is why the owner pointer is set here by hand.
zIRsSettings* AddAdvancedFlare(zIRsSettingsGroup& group) {
  auto* item = static_cast<zIRsSettings*>(zNewInstance(*zCAdvancedLensFlareSettings::GetStaticMetaClass()));
  item->m_pOwner = &group;
  group.m_vpSettings.Append(item);
  return item;
}

// A settings object "Flares" with one advanced flare and two placed objects whose runtime
// components name it, in one scene; the test's pipeline is installed while the world lives.
class FlareWorld : public ::testing::Test {
 protected:
  FlareWorld() {
    // The registry comes first because AddAdvancedFlare below creates its object through the
    // metaclass. The settings object is then registered before any owner, so that the name
    // "Flares" can be found when a flare binds. The two owners are put in the scene but left
    // unregistered; a test registers them when it needs them, and can change a flare or the
    // pipeline before that.
    BuildFlareRegistry();
    m_pfnPrevious = zSetLensPipelineResolver(&ResolveFlareTestPipeline);
    g_pFlareTestLayers = &m_oLayers;
    m_oSettings.Ui_SetGoName("Flares"_zl);
    AddAdvancedFlare(m_oSettings.m_oSettingsGroup);
    m_oScene.AddObject(&m_oSettings);
    m_oSettings.Register();
    for (int i = 0; i < 2; ++i) {
      m_aOwners[i].AddComponent("Lens flare"_zl, &m_aFlares[i]);
      m_aFlares[i].m_oSettings.SetTargetName("Flares"_zl);
      m_oScene.AddObject(&m_aOwners[i]);
    }
  }
  ~FlareWorld() override {
    // Owners go first, so their flares leave the settings and the layer while the settings object,
    // the layer set and the resolver are still in place. The check is needed because several tests
    // unregister their owners themselves.
    for (zCPosRotGo& owner : m_aOwners)
      if (owner.IsRegistered()) owner.Unregister();
    m_oSettings.Unregister();
    g_pFlareTestLayers = nullptr;
    zSetLensPipelineResolver(m_pfnPrevious);
  }

  // The tests look at a flare only after both steps have run, in this order.
  void RegisterOwner(int i) {
    m_aOwners[i].Register();
    m_aOwners[i].PostRegister();
  }

  zFnLensPipelineResolver m_pfnPrevious = nullptr;
  // Members are destroyed in reverse order, so the layer set and the scene outlive the settings,
  // the owners and the flares that refer to them.
  zCRenderLayerSet m_oLayers;
  zCGameScene m_oScene;
  zCLensFlareSettingsGo m_oSettings;
  zCPosRotGo m_aOwners[2];
  zCGoCptLensFlareRuntime m_aFlares[2];
};

TEST_F(FlareWorld, RuntimeComponentsWithoutALayerShareOneDefaultLayerMadeOnceAndDestroyedByTheLastToLeave) {
  RegisterOwner(0);
  ASSERT_EQ(m_oLayers.m_apLayers.GetCount(), 1u);
  zIRenderLayer* layer = m_oLayers.m_apLayers[0];
  EXPECT_TRUE(layer->m_sName.Equals("DefaultLens"_zl));
  EXPECT_EQ(static_cast<zCLensRenderLayer*>(layer)->m_pCamera, &g_oFlareTestCamera);
  EXPECT_EQ(m_aFlares[0].m_oRuntime.m_pLayer, layer);
  EXPECT_EQ(m_aFlares[0].m_oRuntime.m_vpRuntimes.GetCount(), 1u);

  // The second flare finds the default layer in use and joins it, which raises the use count from
  // 1 to 2 and leaves the set with one layer.
  RegisterOwner(1);
  EXPECT_EQ(m_oLayers.m_apLayers.GetCount(), 1u) << "the second flare makes no layer of its own";
  EXPECT_EQ(m_aFlares[1].m_oRuntime.m_pLayer, layer);
  EXPECT_EQ(zDefaultLensLayer().GetUseCount(), 2u);
  // Two flares built from the same settings in the same layer count as one batch, not two.
  EXPECT_EQ(static_cast<zCLensRenderLayer*>(layer)->m_uBatchCount, 1u);
  EXPECT_EQ(m_oSettings.m_uUserCount, 2u);
  EXPECT_EQ(m_oSettings.m_pFirstUser, &m_aFlares[1]) << "newest first";

  // The flare that caused the layer to be made leaves first. The count drops from 2 to 1 and the
  // layer stays for the other flare; the next departure brings it to 0, and the layer is taken out
  // of the set.
  m_aOwners[0].Unregister();
  EXPECT_FALSE(m_aFlares[0].IsInLayer());
  EXPECT_FALSE(m_aFlares[0].m_oSettings.IsBound());
  ASSERT_EQ(m_oLayers.m_apLayers.GetCount(), 1u);
  m_aOwners[1].Unregister();
  EXPECT_EQ(m_oLayers.m_apLayers.GetCount(), 0u);
  EXPECT_EQ(zDefaultLensLayer().GetUseCount(), 0u);
  EXPECT_EQ(zDefaultLensLayer().GetLayer(), nullptr);
  EXPECT_EQ(m_oSettings.m_uUserCount, 0u);
  EXPECT_EQ(m_oSettings.m_pFirstUser, nullptr);
}

TEST_F(FlareWorld, ALensLayerAlreadyInThePipelineServesAsTheDefaultAndSurvives) {
  // The set frees its layers from the engine heap.
  auto* existing = ::new (zAlloc(sizeof(zCLensRenderLayer))) zCLensRenderLayer();
  m_oLayers.AddLayer(existing);
  RegisterOwner(0);
  RegisterOwner(1);
  // The default layer adopts the lens layer it finds, so the set still holds the one added above.
  EXPECT_EQ(m_oLayers.m_apLayers.GetCount(), 1u);
  EXPECT_EQ(m_aFlares[0].m_oRuntime.m_pLayer, existing);
  EXPECT_EQ(m_aFlares[1].m_oRuntime.m_pLayer, existing);
  m_aOwners[0].Unregister();
  m_aOwners[1].Unregister();
  // Both flares have left, yet the layer stays: a layer that was adopted is not destroyed with its
  // last user, unlike one made for the flares.
  ASSERT_EQ(m_oLayers.m_apLayers.GetCount(), 1u);
  EXPECT_EQ(m_oLayers.m_apLayers[0], existing);
  EXPECT_EQ(existing->m_uBatchCount, 0u);
}

TEST_F(FlareWorld, WithoutAPipelineNoFlareIsDrawnAndTheUseCountStillBalances) {
  // With the pointer cleared the resolver answers false, so there is nowhere to find or make a
  // layer.
  g_pFlareTestLayers = nullptr;
  RegisterOwner(0);
  RegisterOwner(1);
  // IsInLayer tells that the flare has joined, not that a layer exists: here it is true while the
  // layer pointer is null. Joining still takes a use of the default layer, so leaving has to give
  // it back.
  EXPECT_TRUE(m_aFlares[0].IsInLayer());
  EXPECT_EQ(m_aFlares[0].m_oRuntime.m_pLayer, nullptr);
  EXPECT_EQ(zDefaultLensLayer().GetUseCount(), 2u);
  m_aOwners[0].Unregister();
  m_aOwners[1].Unregister();
  EXPECT_EQ(zDefaultLensLayer().GetUseCount(), 0u);
}

TEST_F(FlareWorld, HidingTakesTheFlareOutAndShowingRebuildsItFromTheSettingsAsTheyAreThen) {
  RegisterOwner(0);
  zCGoCptLensFlareRuntime& flare = m_aFlares[0];
  ASSERT_TRUE(flare.IsInLayer());
  // An edit while shown does not reach the flare already built.
  zIRsSettings* copy = m_oSettings.m_oSettingsGroup.AddSettings(m_oSettings.m_oSettingsGroup.m_vpSettings[0]);
  ASSERT_NE(copy, nullptr);
  // The group now holds two settings, but the flare keeps the single runtime it was built with.
  EXPECT_EQ(flare.m_oRuntime.m_vpRuntimes.GetCount(), 1u);

  // This flare is the only user, so hiding it brings the use count to 0 and removes the default
  // layer, and it also leaves the settings' list of users.
  flare.SetVisible(false);
  EXPECT_FALSE(flare.IsInLayer());
  EXPECT_EQ(m_oLayers.m_apLayers.GetCount(), 0u) << "its leaving released the default layer";
  EXPECT_EQ(m_oSettings.m_uUserCount, 0u);

  flare.SetVisible(true);
  EXPECT_TRUE(flare.IsInLayer());
  // Showing builds one runtime for each of the settings now in the group, in the group's order, so
  // the copy comes second. The count is asserted first because index 1 is read next.
  ASSERT_EQ(flare.m_oRuntime.m_vpRuntimes.GetCount(), 2u);
  EXPECT_EQ(flare.m_oRuntime.m_vpRuntimes[1]->m_pSettings, copy);
  EXPECT_EQ(flare.m_oRuntime.m_pLayer, m_oLayers.m_apLayers[0]);
}

TEST_F(FlareWorld, AFlareWhoseSettingsCannotBeBoundStaysOutOfEveryLayer) {
  // No object in the scene has this name. It is set before registering, since that is when the
  // flare looks for its settings.
  m_aFlares[0].m_oSettings.SetTargetName("Nobody"_zl);
  RegisterOwner(0);
  EXPECT_FALSE(m_aFlares[0].IsInLayer());
  EXPECT_EQ(m_oLayers.m_apLayers.GetCount(), 0u);
  // A failed binding must not take a use of the default layer, or the count would never return to
  // 0.
  EXPECT_EQ(zDefaultLensLayer().GetUseCount(), 0u);
}

TEST_F(FlareWorld, DestroyedSettingsTakeTheFlaresBuiltFromThemOut) {
  {
    // The settings live in an inner block so that they are destroyed before the final checks. They
    // are unregistered and removed from the scene first, which keeps the scene from holding a
    // pointer to a dead local.
    zCLensFlareSettingsGo other;
    other.Ui_SetGoName("Other"_zl);
    AddAdvancedFlare(other.m_oSettingsGroup);
    m_oScene.AddObject(&other);
    other.Register();
    m_aFlares[0].m_oSettings.SetTargetName("Other"_zl);
    RegisterOwner(0);
    ASSERT_TRUE(m_aFlares[0].IsInLayer());
    other.Unregister();
    m_oScene.RemoveObject(&other);
  }
  // The owner is still registered and the flare was never hidden, so it is the loss of its
  // settings that took it out and gave back its use of the default layer.
  EXPECT_FALSE(m_aFlares[0].IsInLayer());
  EXPECT_EQ(zDefaultLensLayer().GetUseCount(), 0u);
}

TEST(zGoCptLensFlare, OwnSettingsComponentIsInItsLayerWhileShownAcrossUnregisterUntilDestroyed) {
  BuildFlareRegistry();
  // The layers are declared before the owner and the flare, so they are still there when the flare
  // leaves its layer on destruction.
  zCLensRenderLayer first, second;
  zCPosRotGo owner;
  {
    zCGoCptLensFlare flare;
    AddAdvancedFlare(flare.m_oSettingsGroup);
    owner.AddComponent("Lens flare"_zl, &flare);
    owner.Register();
    flare.Start();
    EXPECT_FALSE(flare.IsInLayer()) << "no layer given";
    flare.SetLayer(&first);
    EXPECT_EQ(flare.m_oRuntime.m_pLayer, &first);
    EXPECT_EQ(first.m_uBatchCount, 1u);
    // Changing the layer of a flare that is shown moves it at once: the first layer's batch count
    // goes from 1 to 0 and the second's from 0 to 1.
    flare.SetLayer(&second);
    EXPECT_EQ(first.m_uBatchCount, 0u);
    EXPECT_EQ(second.m_uBatchCount, 1u);

    // The flag is written directly, which by itself moves nothing; the following Stop takes the
    // hidden flare out. With the flag set again, Start puts it back, and the later Stop leaves it
    // in.
    flare.m_bVisible = false;
    flare.Stop();
    EXPECT_FALSE(flare.IsInLayer());
    flare.m_bVisible = true;
    flare.Start();
    EXPECT_TRUE(flare.IsInLayer());
    flare.Stop();
    owner.Unregister();
    EXPECT_EQ(flare.m_oRuntime.m_pLayer, &second) << "stopping and unregistering keep it in";
    // The owner outlives the flare, so it has to let go of the component before the block ends.
    owner.RemoveComponent(&flare);
  }
  // Destroying the flare is what finally takes it out of its layer.
  EXPECT_EQ(second.m_uBatchCount, 0u);
}

TEST(zGoCptLensFlare, ComponentsWithoutALayerReportItAsAnError) {
  BuildFlareRegistry();
  zCLensRenderLayer layer;
  zCGoCptLensFlare own;
  zCGoCptLensFlareRuntime runtime;
  // The atom and the flare point to the same component through two of its bases: validation is
  // called through one and the layer is set through the other.
  struct Case {
    const char* name;
    zIGameAtom* atom;
    zCGoCptLensFlareBase* flare;
    zInt32 mode;
    bool withLayer;
    zUInt32 errors;
  };
  // In mode 1 the runtime component reports nothing about a missing layer, while the component
  // with its own settings still reports it.
  const Case cases[] = {
      {"runtime", &runtime, &runtime, 0, false, 1},
      {"runtime, skipped", &runtime, &runtime, 1, false, 0},
      {"runtime with a layer", &runtime, &runtime, 0, true, 0},
      {"own settings, skipped", &own, &own, 1, false, 1},
      {"own settings with a layer", &own, &own, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.flare->m_pLayer = c.withLayer ? &layer : nullptr;
    zCValidationReport report;
    c.atom->Validate(c.mode, &report);
    ASSERT_EQ(report.GetCount(2), c.errors);
    if (c.errors) {
      EXPECT_TRUE(report.GetMessages()[0].m_sText.Equals("No lens flare layer assigned"_zl));
      EXPECT_EQ(report.GetMessages()[0].m_pSource, c.atom);
    }
    // The pointer was written directly, so the component never joined the layer. It is cleared
    // again because the same two components serve several cases.
    c.flare->m_pLayer = nullptr;
  }
}

TEST(zGoCptLensFlare, SavedFormsRoundTripAndOlderRuntimeDataKeepsTheDefaults) {
  BuildFlareRegistry();
  zCGoCptLensFlareRuntime runtime;
  // The three flags are set to the opposite of their defaults, so a field that was not loaded
  // would show.
  runtime.m_oSettings.SetTargetName("level:Flares"_zl);
  runtime.m_bVisible = false;
  runtime.m_bVisibleInEdition = false;
  runtime.m_bOccluded = true;
  const std::string saved = zTestSaveText(runtime);
  {
    zCGoCptLensFlareRuntime loaded;
    ASSERT_TRUE(zTestLoadText(loaded, saved));
    EXPECT_EQ(loaded.m_oSettings.GetTargetName().GetText(), std::string("level:Flares"));
    EXPECT_FALSE(loaded.m_bVisible);
    EXPECT_FALSE(loaded.m_bVisibleInEdition);
    EXPECT_TRUE(loaded.m_bOccluded);
  }
  {
    zCGoCptLensFlareRuntime loaded;
    // The older text is made from the current one by lowering the version and cutting the two
    // lines that version lacks. It therefore depends on the exact wording of the saved form. The
    // flag for the edition stays in the text and must still load as false, while the two missing
    // flags keep their defaults, visible and not occluded, although the saved object had the
    // opposite.
    std::string older = zTestReplace(saved, "Runtime[876549](1.3)", "Runtime[876549](1.1)");
    older = zTestReplace(zTestReplace(older, "\tbool|m_bVisible=0\n", ""), "\tbool|m_bOccluded=1\n", "");
    ASSERT_TRUE(zTestLoadText(loaded, older));
    EXPECT_FALSE(loaded.m_bVisibleInEdition);
    EXPECT_TRUE(loaded.m_bVisible);
    EXPECT_FALSE(loaded.m_bOccluded);
  }

  zCGoCptLensFlare own;
  static_cast<zCAdvancedLensFlareSettings*>(AddAdvancedFlare(own.m_oSettingsGroup))->m_oParam.m_fRotation = 0.5f;
  own.m_bOccluded = true;
  zCGoCptLensFlare loadedOwn;
  ASSERT_TRUE(zTestLoadBinary(loadedOwn, zTestSaveBinary(own)));
  ASSERT_EQ(loadedOwn.m_oSettingsGroup.m_vpSettings.GetCount(), 1u);
  EXPECT_EQ(static_cast<zCAdvancedLensFlareSettings*>(loadedOwn.m_oSettingsGroup.m_vpSettings[0])->m_oParam.m_fRotation, 0.5f);
  EXPECT_TRUE(loadedOwn.m_bOccluded);
}

}  // namespace

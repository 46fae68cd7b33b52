// Light game objects: visibility with the camera's switch, the kinds' transforms, the script
// methods, the saved forms and the state save.

#include "engine/components/zLightGo.h"

#include "common/math/zRecordingDrawer.h"
#include "common/reflection/zMetaMember.h"
#include "engine/game/zGameScene.h"
#include "common/core/zValidation.h"
#include "engine/render/zRenderLayer.h"
#include "zLightTestRegistry.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string LightText(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

// Creates the settings by their meta class, so the registry must have been built first. The owner
// is set by hand because the item is appended straight to the list.
void AddAdvancedLightFlare(zIRsSettingsGroup& group) {
  auto* item = static_cast<zIRsSettings*>(zNewInstance(*zCAdvancedLensFlareSettings::GetStaticMetaClass()));
  item->m_pOwner = &group;
  group.m_vpSettings.Append(item);
}

}  // namespace

TEST(zLightGo, EveryScriptMethodHasItsParameterAndHelp) {
  BuildLightGoRegistry();
  struct Row {
    zCMetaClass* owner;
    const char* name;
    const char* parameter;  // null: none
    const char* help;       // null: none
  };
  // The help texts are compared letter by letter, so the blank at the end of "Show/hide this light
  // " and the double blank in "Invert this light  visibility" belong to them.
  const Row rows[] = {
      {zCBaseLightGo::GetStaticMetaClass(), "Sc_IsLightVisible", nullptr, "Get whether this light is currently visible"},
      {zCBaseLightGo::GetStaticMetaClass(), "Sc_SetLightVisible", "Visible", "Show/hide this light "},
      {zCBaseLightGo::GetStaticMetaClass(), "Sc_ToggleLightVisibility", nullptr, "Invert this light  visibility"},
      {zCBaseLightGo::GetStaticMetaClass(), "Sc_HideLight", nullptr, "Hide this light"},
      {zCBaseLightGo::GetStaticMetaClass(), "Sc_ShowLight", nullptr, "Show this light"},
      {zCBaseLightGo::GetStaticMetaClass(), "Sc_SetDiffuseIntensity", "Intensity", nullptr},
      {zCBaseLightGo::GetStaticMetaClass(), "Sc_SetAmbientIntensity", "Intensity", nullptr},
      {zCBaseLightGo::GetStaticMetaClass(), "Sc_SetSpecularIntensity", "Intensity", nullptr},
      {zCBaseLightGo::GetStaticMetaClass(), "Sc_SetSpecularPower", "Power", nullptr},
      {zCOmniLightGo::GetStaticMetaClass(), "Sc_SetFalloff", "Distance", nullptr},
      {zCOmniLightGo::GetStaticMetaClass(), "Sc_SetRadius", "Distance", nullptr},
      {zCSpotLightGo::GetStaticMetaClass(), "Sc_SetDistanceFalloff", "Distance", nullptr},
      {zCSpotLightGo::GetStaticMetaClass(), "Sc_SetDistance", "Distance", nullptr},
      {zCSpotLightGo::GetStaticMetaClass(), "Sc_SetAngleMin", "Angle", "In degrees"},
      {zCSpotLightGo::GetStaticMetaClass(), "Sc_SetAngleMax", "Angle", "In degrees"},
      {zCDirectionnalLightGo::GetStaticMetaClass(), "Sc_SetNear", "Distance", nullptr},
      {zCDirectionnalLightGo::GetStaticMetaClass(), "Sc_SetFar", "Distance", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Looks among the methods the class itself declares. A row must therefore name the declaring
    // class: Sc_HideLight is found on the base light and not on the omni light.
    zCMetaMethod* method = zTestFindOwnMethod(*row.owner, row.name);
    ASSERT_NE(method, nullptr);
    ASSERT_EQ(method->GetParameterCount(), row.parameter ? 1u : 0u);
    if (row.parameter) {
      EXPECT_EQ(LightText(method->GetParameter(0)->GetName()), row.parameter);
    }
    const zCMetaAttribute* help = method->FindOwnAttribute(zMETA_ATTR_HELP);
    // A missing attribute and a null in the table both become an empty string, so a row without
    // help fails as soon as the method gets one.
    EXPECT_EQ(help ? LightText(help->m_sText) : std::string(), row.help ? row.help : "");
  }
}

TEST(zLightGo, SetAngleMaxConvertsDegreesInFloatsIntoTheComponentAndTheNode) {
  BuildLightGoRegistry();
  zCGameScene scene;
  zCSpotLightGo spot;
  spot.m_pScene = &scene;
  spot.Register();
  spot.Sc_SetAngleMax(90.0f);
  // Compared exactly, without a tolerance: 90 degrees must give this very float, as a conversion
  // in another precision could differ in the last digit.
  EXPECT_EQ(spot.m_oSpot.m_fAngleMax, 1.5707964f);
  // The light is registered, so the setter must pass the angle on to the scene node as well; the
  // component's field alone would not change what is lit.
  EXPECT_EQ(spot.m_oSpot.m_oLight.m_fAngleMax, 1.5707964f);
  spot.Sc_SetAngleMin(45.0f);
  EXPECT_EQ(spot.m_oSpot.m_fAngleMin, 45.0f * 0.017453292f);
  spot.Unregister();
}

TEST(zLightGo, TheCameraSwitchKeepsAToggledLightDarkUntilItIsOnAgain) {
  BuildLightGoRegistry();
  zCGameScene scene;
  zCOmniLightGo light;
  light.m_pScene = &scene;
  light.Register();
  ASSERT_TRUE(light.IsVisible());
  ASSERT_TRUE(light.m_oOmni.m_oLight.IsVisible());

  // The camera's switch and the light's own visibility are two separate flags, and the node shines
  // when both are on. IsVisible reports the light's own flag, which is why it can be true while
  // the node is dark.
  light.SetCameraVisibility(false);
  EXPECT_FALSE(light.m_oOmni.m_oLight.IsVisible());
  light.Sc_ToggleLightVisibility();
  EXPECT_FALSE(light.IsVisible());
  // The second toggle puts the light's own flag back on. Setting the node directly from that flag
  // would light it here, against the camera.
  light.Sc_ToggleLightVisibility();
  EXPECT_TRUE(light.IsVisible());
  EXPECT_FALSE(light.m_oOmni.m_oLight.IsVisible()) << "the camera still has it off";
  EXPECT_FALSE(light.m_oLensFlare.m_bVisible);
  light.SetCameraVisibility(true);
  EXPECT_TRUE(light.m_oOmni.m_oLight.IsVisible());
  EXPECT_TRUE(light.m_oLensFlare.m_bVisible);
  light.Unregister();
}

TEST(zLightGo, KindsKeepTheirComponentAtTheObjectAndAnOmniLightHasNoTurn) {
  BuildLightGoRegistry();
  zCGameScene scene;
  // A quarter turn about the Y axis.
  const zCQuaternion turn(0.0f, 0.70710677f, 0.0f, 0.70710677f);
  const zCVec3 at(1.0f, 2.0f, 3.0f);
  zCOmniLightGo omni;
  zCSpotLightGo spot;
  for (zCBaseLightGo* light : {static_cast<zCBaseLightGo*>(&omni), static_cast<zCBaseLightGo*>(&spot)}) {
    light->m_pScene = &scene;
    // Set before Register, so these are the saved values, from which the registration takes the
    // run-time position and rotation.
    light->SetPosition(at);
    light->SetRotation(turn);
    light->Register();
  }
  omni.m_oOmni.SetPosOffset(zCVec3(0.0f, 1.0f, 0.0f));
  // The position is set again after the offset has changed. The node ends up at (1, 2, 3) + (0, 1,
  // 0) = (1, 3, 3), while GetPos still gives the object's own place without the offset.
  omni.SetPos(at);
  EXPECT_EQ(omni.GetPos(), at);
  EXPECT_EQ(omni.m_oOmni.m_oLight.GetPosition(), zCVec3(1.0f, 3.0f, 3.0f));
  omni.SetRot(turn);
  // An omni light shines the same in all directions, so its run-time rotation stays the identity
  // whatever SetRot is given.
  EXPECT_EQ(omni.GetRot(), zCQuaternion::Identity);
  EXPECT_EQ(omni.GetRotation(), turn) << "the saved rotation is kept";

  EXPECT_EQ(spot.GetRot(), turn);
  EXPECT_EQ(spot.m_oSpot.m_oLight.m_qRotation, turn);
  spot.SetPos(zCVec3(4.0f, 5.0f, 6.0f));
  EXPECT_EQ(spot.GetPosition(), at) << "moving at run time leaves the saved position";
  EXPECT_EQ(spot.m_oSpot.m_oLight.GetPosition(), zCVec3(4.0f, 5.0f, 6.0f));
  omni.Unregister();
  spot.Unregister();
}

TEST(zLightGo, TheStateSaveStoresAndRestoresTheVisibility) {
  BuildLightGoRegistry();
  zCOmniLightGo light;
  ASSERT_EQ(light.GetStateMetaClass(), zCGoStateBaseLight::GetStaticMetaClass());
  zCGoStateBaseLight state;
  light.SetVisible(false);
  light.SaveState(&state);
  EXPECT_FALSE(state.m_bVisible);
  // Shown again after the save, so the hidden state afterwards can only come from ApplyState.
  light.SetVisible(true);
  light.ApplyState(&state);
  EXPECT_FALSE(light.IsVisible());
  zCGoStateBaseLight copy(state);
  zCGoStateBaseLight loaded;
  // Set to the opposite of the saved value, so that false must have been read from the text.
  loaded.m_bVisible = true;
  ASSERT_TRUE(zTestLoadText(loaded, zTestSaveText(copy)));
  EXPECT_FALSE(loaded.m_bVisible);
}

TEST(zLightGo, AnUnresolvableFlarePositionIsReportedUnlessItEndsInAColon) {
  BuildLightGoRegistry();
  zCGameScene scene;
  zCOmniLightGo light;
  light.m_pScene = &scene;
  const struct {
    // An empty name means that no position was asked for, and a name ending in a colon is let
    // through. A plain name that finds nothing is reported once.
    const char* name;
    zUInt32 errors;
  } cases[] = {{"", 0}, {"Nowhere", 1}, {"level:", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    light.m_oLensFlarePosition.SetTargetName(zCStringView::FromSz(c.name));
    zCValidationReport report;
    light.Validate(0, &report);
    zUInt32 errors = 0;
    // The report may hold messages on other matters, so only those with this exact text are
    // counted.
    for (const zSValidationMessage& message : report.GetMessages())
      if (LightText(message.m_sText) == "Can't resolve lens flare position '" + std::string(c.name) + "'") ++errors;
    EXPECT_EQ(errors, c.errors);
  }
}

TEST(zLightGo, EngineLightsOfOlderVersionsLoadTheirLaterPartsAsDefaults) {
  BuildLightGoRegistry();
  zCLightGo saved;
  // The rotation, the spot light and the directional light each get a value other than the
  // default, so the test can tell a loaded part from one left at its default.
  saved.m_qRotation = zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f);
  saved.m_oSpot.m_bVisibleOnStart = true;
  saved.m_oDirectional.m_fFar = 7.0f;
  const std::string text = zTestSaveText(saved);
  ASSERT_NE(text.find("zCLightGo[5485820](1.3)"), std::string::npos) << text;
  {
    zCLightGo loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text));
    EXPECT_EQ(loaded.m_qRotation, saved.m_qRotation);
    EXPECT_TRUE(loaded.m_oSpot.m_bVisibleOnStart);
    EXPECT_EQ(loaded.m_oDirectional.m_fFar, 7.0f);
  }
  // Each older version's data ends where the next version's part begins.
  const struct {
    const char* version;
    // The second cut is found by the values of the saved rotation, x = 0 and y = 0.6. The field
    // names alone also fit other vectors in the text.
    const char* cutAt;
  } cases[] = {{"1.0", "\tm_oCptSpotLight="}, {"1.1", "\t\tfloat|m_fX=0.000000\n\t\tfloat|m_fY=0.600000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const std::size_t cut = text.find(c.cutAt);
    ASSERT_NE(cut, std::string::npos);
    // Takes the front part of the current text, puts the older version number in its header and
    // closes the object again with the brace that was cut off.
    const std::string older =
        zTestReplace(text.substr(0, cut), "zCLightGo[5485820](1.3)", std::string("zCLightGo[5485820](") + c.version + ")") + "}\n";
    zCLightGo loaded;
    ASSERT_TRUE(zTestLoadText(loaded, older));
    // The spot light is in the data from 1.1 on, so 1.0 gives the default false and 1.1 the saved
    // true. The rotation and the directional light come later than both.
    EXPECT_EQ(loaded.m_oSpot.m_bVisibleOnStart, std::string(c.version) != "1.0");
    EXPECT_EQ(loaded.m_qRotation, zCQuaternion::Identity);
    EXPECT_EQ(loaded.m_oDirectional.m_fFar, 250.0f) << "a default directional component";
  }
}

namespace {

// The resolver is a plain function that cannot carry any state of its own, so the test hands it
// the layer set through this pointer.
zCRenderLayerSet* g_pLightFlareLayers = nullptr;

bool ResolveLightFlarePipeline(zSLensPipeline& out) {
  out.m_pLayers = g_pLightFlareLayers;
  // False, when no set is given, tells the caller that there is no pipeline to put a layer in.
  return out.m_pLayers != nullptr;
}

}  // namespace

TEST(zLightGo, LightLensFlaresShareOneLayerFromTheFirstRegistrationToTheLastUnregister) {
  BuildLightGoRegistry();
  zCRenderLayerSet layers;
  g_pLightFlareLayers = &layers;
  // In place before the first flare registers, since that is when the shared layer is created and
  // put into the resolved set.
  const zCTestHook resolver(&zSetLensPipelineResolver, &ResolveLightFlarePipeline);
  {
    zCGameScene scene;
    zCOmniLightGo lamp;
    lamp.Ui_SetGoName("Lamp"_zl);
    lamp.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
    lamp.GetLightComponent().m_fDiffuseIntensity = 0.5f;
    zCLightLensFlareGo bound, unbound;
    bound.m_oLight.SetTargetName("Lamp"_zl);
    AddAdvancedLightFlare(bound.m_oFlare.m_oSettingsGroup);
    AddAdvancedLightFlare(unbound.m_oFlare.m_oSettingsGroup);
    // The lamp goes first, because the bound flare looks it up by its name.
    for (zCGameObject* object : {static_cast<zCGameObject*>(&lamp), static_cast<zCGameObject*>(&bound),
                                 static_cast<zCGameObject*>(&unbound)}) {
      scene.AddObject(object);
      object->Register();
    }
    ASSERT_EQ(layers.m_apLayers.GetCount(), 1u);
    zIRenderLayer* shared = layers.m_apLayers[0];
    EXPECT_EQ(bound.m_oFlare.m_oRuntime.m_pLayer, shared);
    EXPECT_EQ(unbound.m_oFlare.m_oRuntime.m_pLayer, shared);
    EXPECT_EQ(lamp.m_oLensFlare.m_oRuntime.m_pLayer, nullptr) << "a light's own flare uses the default layer";

    // Each flare has exactly one settings item and so one runtime at index 0, whose placement
    // tells where and how strongly the flare is drawn.
    const auto placement = [](zCLightLensFlareGo& flare) {
      return static_cast<zILensFlareRsRuntime*>(flare.m_oFlare.m_oRuntime.m_vpRuntimes[0])->GetPlacement();
    };
    // Position and intensity come from the lamp: (1, 2, 3) and its diffuse intensity of 0.5. The
    // flare without a light keeps its preset, the origin with intensity 1.
    const zSLensFlarePlacement atLamp = placement(bound);
    EXPECT_EQ(atLamp.m_v3Position, zCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(atLamp.m_v3Axis, zCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(atLamp.m_fIntensity, 0.5f);
    const zSLensFlarePlacement preset = placement(unbound);
    EXPECT_EQ(preset.m_v3Position, zCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(preset.m_v3Axis, zCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(preset.m_fIntensity, 1.0f);

    bound.Unregister();
    // The other flare still uses the layer. It leaves the set when the second one unregisters and
    // the use count reaches 0.
    EXPECT_EQ(layers.m_apLayers.GetCount(), 1u);
    EXPECT_EQ(bound.m_oFlare.m_pLayer, nullptr);
    unbound.Unregister();
    EXPECT_EQ(layers.m_apLayers.GetCount(), 0u);
    EXPECT_EQ(zLightLensFlareLayer().GetUseCount(), 0u);
    lamp.Unregister();
  }
  // The set is a local of this test, so the pointer must not outlive it.
  g_pLightFlareLayers = nullptr;
}

namespace {

// Records the class and mode of every class icon as well.
class LightIconDrawer : public zCRecordingDrawer {
 public:
  // Notes the class and mode, then passes the call on, so the base class still records it in its
  // list of calls.
  void DrawObjectIcon(const zCMetaClass& metaClass, const zCVec3& centre, zFloat size, zInt mode) override {
    m_pIconClass = &metaClass;
    m_iIconMode = mode;
    zCRecordingDrawer::DrawObjectIcon(metaClass, centre, size, mode);
  }
  const zCMetaClass* m_pIconClass = nullptr;
  // Stays at -1 if no icon is drawn, which is the value the table uses for a shining light.
  zInt m_iIconMode = -1;
};

}  // namespace

TEST(zLightGo, ADarkLightDrawsItsComponentsIconInTheModeOfWhatKeepsItDark) {
  BuildLightGoRegistry();
  const struct {
    const char* name;
    bool visible;
    bool cameraVisible;
    // Being hidden counts more than the camera: mode 2 for a hidden light, with or without the
    // switch, and mode 1 when the camera alone keeps it dark.
    zInt mode;  // -1: no icon of the object's own
  } cases[] = {{"shining", true, true, -1}, {"switched off by the camera", true, false, 1}, {"hidden", false, true, 2},
               {"hidden and switched off", false, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCOmniLightGo light;
    light.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
    light.SetVisible(c.visible);
    light.SetCameraVisibility(c.cameraVisible);
    LightIconDrawer drawer;
    light.DrawDebug(drawer);
    EXPECT_EQ(drawer.m_iIconMode, c.mode);
    if (c.mode < 0) continue;
    EXPECT_EQ(drawer.m_pIconClass, zCGoCptOmniLight::GetStaticMetaClass());
    // The icon is the one thing drawn, so a dark light does not also show the shape of its
    // component.
    ASSERT_EQ(drawer.calls.size(), 1u);
    EXPECT_EQ(drawer.calls[0].points[0], zCVec3(1.0f, 2.0f, 3.0f));
  }
}

TEST(zLightGo, OutsideTheDataPassALightSavesItsBaseAndItsFlareOnly) {
  BuildLightGoRegistry();
  zCSpotLightGo source;
  source.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  source.m_oSpot.m_fDistance = 42.0f;
  source.m_oLensFlare.m_oSettings.SetTargetName("Flares"_zl);
  source.m_bApplyLensFlareOffset = true;
  zCMemoryStream stream;
  zCBinarySaver saver;
  // Set before the saver opens the stream. With the flag off, the fields of the data pass are left
  // out, here the position and the spot component.
  saver.m_bFlag0 = false;
  ASSERT_TRUE(saver.Open(stream) && saver.SerializeRoot(&source, "Root"));
  saver.CloseFile();
  const std::string bytes(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
  EXPECT_NE(bytes.find("Flares"), std::string::npos);

  zCMemoryStream input;
  // The bytes go into a fresh stream, which is rewound because writing leaves its position at the
  // end.
  input.Write(bytes.data(), zUInt32(bytes.size()));
  input.Rewind();
  zCBinaryLoader loader;
  // Must match the saver's flag. The data carries no position or distance, and a loader expecting
  // them would read the wrong bytes.
  loader.m_bFlag0 = false;
  zCSpotLightGo loaded;
  ASSERT_TRUE(loader.Open(input) && loader.SerializeRoot(&loaded, "Root"));
  // Zero and 10 are the defaults, not the saved (1, 2, 3) and 42. The flare's target name and the
  // offset flag are the parts that come back.
  EXPECT_EQ(loaded.GetPosition(), zCVec3::Zero);
  EXPECT_EQ(loaded.m_oSpot.m_fDistance, 10.0f);
  EXPECT_EQ(loaded.m_oLensFlare.m_oSettings.GetTargetName().GetText(), std::string("Flares"));
  EXPECT_TRUE(loaded.m_bApplyLensFlareOffset);
}

// Light game objects: visibility with the camera's switch, the kinds' transforms, the script
// methods, the saved forms and the state save.

#include "engine/components/zLightGo.h"

#include "common/reflection/zMetaMember.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zValidation.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void BuildLightGoRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),       Z_META_ANNOUNCE(zIGameAtom),         Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),         Z_META_ANNOUNCE(zCGameObject),       Z_META_ANNOUNCE(zCGoComponent),
      Z_META_ANNOUNCE(zCGoCptLightBase),     Z_META_ANNOUNCE(zCGoCptOmniLight),   Z_META_ANNOUNCE(zCGoCptSpotLight),
      Z_META_ANNOUNCE(zCGoCptDirectionnalLight), Z_META_ANNOUNCE(zCGoCptLensFlareRuntime),
      Z_META_ANNOUNCE(zIGoState),            Z_META_ANNOUNCE(zCGoStateBaseLight), Z_META_ANNOUNCE(zCBaseLightGo),
      Z_META_ANNOUNCE(zCOmniLightGo),        Z_META_ANNOUNCE(zCSpotLightGo),      Z_META_ANNOUNCE(zCDirectionnalLightGo),
      Z_META_ANNOUNCE(zCLightGo),
  };
  zBuildTestRegistry(kRows);
}

std::string LightText(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

}  // namespace

TEST(zLightGo, EveryScriptMethodIsFoundByItsIdWithItsParameterAndHelp) {
  BuildLightGoRegistry();
  struct Row {
    zCMetaClass* owner;
    zUInt32 id;
    const char* name;
    const char* parameter;  // null: none
    const char* help;       // null: none
  };
  const Row rows[] = {
      {zCBaseLightGo::GetStaticMetaClass(), 0x66a2baf, "Sc_IsLightVisible", nullptr, "Get whether this light is currently visible"},
      {zCBaseLightGo::GetStaticMetaClass(), 0x66a2bb0, "Sc_SetLightVisible", "Visible", "Show/hide this light "},
      {zCBaseLightGo::GetStaticMetaClass(), 0x66a2bb3, "Sc_ToggleLightVisibility", nullptr, "Invert this light  visibility"},
      {zCBaseLightGo::GetStaticMetaClass(), 0x66a2bb1, "Sc_HideLight", nullptr, "Hide this light"},
      {zCBaseLightGo::GetStaticMetaClass(), 0x66a2bb2, "Sc_ShowLight", nullptr, "Show this light"},
      {zCBaseLightGo::GetStaticMetaClass(), 0x726bed2, "Sc_SetDiffuseIntensity", "Intensity", nullptr},
      {zCBaseLightGo::GetStaticMetaClass(), 0x726bed3, "Sc_SetAmbientIntensity", "Intensity", nullptr},
      {zCBaseLightGo::GetStaticMetaClass(), 0x726bed4, "Sc_SetSpecularIntensity", "Intensity", nullptr},
      {zCBaseLightGo::GetStaticMetaClass(), 0x726bed5, "Sc_SetSpecularPower", "Power", nullptr},
      {zCOmniLightGo::GetStaticMetaClass(), 0x726bed7, "Sc_SetFalloff", "Distance", nullptr},
      {zCOmniLightGo::GetStaticMetaClass(), 0x79d10c9, "Sc_SetRadius", "Distance", nullptr},
      {zCSpotLightGo::GetStaticMetaClass(), 0x802c446, "Sc_SetDistanceFalloff", "Distance", nullptr},
      {zCSpotLightGo::GetStaticMetaClass(), 0x726ab50, "Sc_SetDistance", "Distance", nullptr},
      {zCSpotLightGo::GetStaticMetaClass(), 0x726bedc, "Sc_SetAngleMin", "Angle", "In degrees"},
      {zCSpotLightGo::GetStaticMetaClass(), 0x726bedd, "Sc_SetAngleMax", "Angle", "In degrees"},
      {zCDirectionnalLightGo::GetStaticMetaClass(), 0x726bed8, "Sc_SetNear", "Distance", nullptr},
      {zCDirectionnalLightGo::GetStaticMetaClass(), 0x726bed9, "Sc_SetFar", "Distance", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    zCMetaMethod* method = row.owner->FindMethodById(row.id, false);
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(LightText(method->GetName()), row.name);
    ASSERT_EQ(method->GetParameterCount(), row.parameter ? 1u : 0u);
    if (row.parameter) EXPECT_EQ(LightText(method->GetParameter(0)->GetName()), row.parameter);
    const zCMetaAttribute* help = method->FindOwnAttribute(zMETA_ATTR_HELP);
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
  EXPECT_EQ(spot.m_oSpot.m_fAngleMax, 1.5707964f);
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

  light.SetCameraVisibility(false);
  EXPECT_FALSE(light.m_oOmni.m_oLight.IsVisible());
  light.Sc_ToggleLightVisibility();
  EXPECT_FALSE(light.IsVisible());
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
  const zCQuaternion turn(0.0f, 0.70710677f, 0.0f, 0.70710677f);
  const zCVec3 at(1.0f, 2.0f, 3.0f);
  zCOmniLightGo omni;
  zCSpotLightGo spot;
  for (zCBaseLightGo* light : {static_cast<zCBaseLightGo*>(&omni), static_cast<zCBaseLightGo*>(&spot)}) {
    light->m_pScene = &scene;
    light->SetPosition(at);
    light->SetRotation(turn);
    light->Register();
  }
  omni.m_oOmni.SetPosOffset(zCVec3(0.0f, 1.0f, 0.0f));
  omni.SetPos(at);
  EXPECT_EQ(omni.GetPos(), at);
  EXPECT_EQ(omni.m_oOmni.m_oLight.GetPosition(), zCVec3(1.0f, 3.0f, 3.0f));
  omni.SetRot(turn);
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
  light.SetVisible(true);
  light.ApplyState(&state);
  EXPECT_FALSE(light.IsVisible());
  zCGoStateBaseLight copy(state);
  zCGoStateBaseLight loaded;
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
    const char* name;
    zUInt32 errors;
  } cases[] = {{"", 0}, {"Nowhere", 1}, {"level:", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    light.m_oLensFlarePosition.SetTargetName(zCStringView::FromSz(c.name));
    zCValidationReport report;
    light.Validate(0, &report);
    zUInt32 errors = 0;
    for (const zSValidationMessage& message : report.GetMessages())
      if (LightText(message.m_sText) == "Can't resolve lens flare position '" + std::string(c.name) + "'") ++errors;
    EXPECT_EQ(errors, c.errors);
  }
}

TEST(zLightGo, EngineLightsOfOlderVersionsLoadTheirLaterPartsAsDefaults) {
  BuildLightGoRegistry();
  zCLightGo saved;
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
    const char* cutAt;
  } cases[] = {{"1.0", "\tm_oCptSpotLight="}, {"1.1", "\t\tfloat|m_fX=0.000000\n\t\tfloat|m_fY=0.600000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const std::size_t cut = text.find(c.cutAt);
    ASSERT_NE(cut, std::string::npos);
    const std::string older =
        zTestReplace(text.substr(0, cut), "zCLightGo[5485820](1.3)", std::string("zCLightGo[5485820](") + c.version + ")") + "}\n";
    zCLightGo loaded;
    ASSERT_TRUE(zTestLoadText(loaded, older));
    EXPECT_EQ(loaded.m_oSpot.m_bVisibleOnStart, std::string(c.version) != "1.0");
    EXPECT_EQ(loaded.m_qRotation, zCQuaternion::Identity);
    EXPECT_EQ(loaded.m_oDirectional.m_fFar, 250.0f) << "a default directional component";
  }
}

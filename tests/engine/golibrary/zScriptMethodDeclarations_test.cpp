// What the game-object, level, scene and prefab classes declare to the editor and to visual
// scripting: their script methods in declaration order with ids and texts, and the game object's
// editor properties. A program whose registry is made new for each test, so that nothing but the
// classes' own declarations is in it.

#include "engine/golibrary/zCameraGameObject.h"
#include "engine/golibrary/zMultiGameObject.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGameTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(zScriptMethodDeclarations, EachClassDeclaresItsMethodsInOrderWithTheirTexts) {
  zPrepareGameClasses<zCMultiGameObject, zCCameraGameObject>();
  struct Param {
    const char* name;
    const char* label;
    const zSPhysicalUnit* unit;
    const char* minimum;
  };
  struct Method {
    zUInt32 id;
    const char* name;
    bool isConst;
    std::vector<Param> params;
    const char* label;
    const char* help;
    const char* result;
  };
  const Param target{"Target", "Can be a zCGameObject or a zCVec3", nullptr, nullptr};
  const struct {
    zCMetaClass* meta;
    std::vector<Method> methods;
  } classes[] = {
      {zCGameObject::GetStaticMetaClass(),
       {
           {0x13701e, "Sc_GetGoName", true, {}, "Get object name", nullptr, ""},
           {0x28966b0, "GetPos", true, {}, "Get object position", nullptr, ""},
           {0x15671ad, "Sc_GetDistanceTo", false, {target}, "", "Get distance between this game object and Target", ""},
           {0x15671ae, "Sc_GetProximity", false, {target, {"Distance", "", &zUnitMeter, "0"}}, "",
            "Get whether this game object is within Distance from Target", ""},
           {0x2997808, "Sc_LookTowards", false, {target}, "", "Orient this game object so that it looks towards Target", ""},
           {0x2997809, "Sc_MoveTowards", false, {target, {"Speed", "", &zUnitMeterPerSecond, nullptr}}, "",
            "Move this game object towards Target at Speed", ""},
           {0x31bf6d7, "Sc_ForcePosition", false, {target}, "", "Teleport instantly this game object at Target", ""},
           {0x2997b1c, "Sc_TranslatePosition", false,
            {{"Direction", "Movement direction, not a position", nullptr, nullptr},
             {"Speed", "", &zUnitMeterPerSecond, nullptr}},
            "", "Translate this game object in the given direction at given speed", ""},
           {0x2997d98, "Sc_SetOrientation", false, {{"Direction vector", "", nullptr, nullptr}}, "",
            "Orient this game object in the specified direction", ""},
           {0x299b035, "Sc_GetLevel", false, {}, "", "Get the level where the game object is registered",
            "An instance of zCGameLevel"},
       }},
      {zCGameLevel::GetStaticMetaClass(),
       {{0x171124, "Sc_FindGo", false, {{"Name", "", nullptr, nullptr}}, "Find game object by name",
         "Find game object which has given name. No game object can be found with empty name.", ""}}},
      {zCGameScene::GetStaticMetaClass(),
       {{0x1563fdb, "Sc_FindObject", false, {{"Name", "", nullptr, nullptr}}, "", "Find extra object which has given name", ""},
        {0x25b6a68, "Sc_FindGo", false, {{"Name", "", nullptr, nullptr}}, "", "Find game object which has given name", ""}}},
      {zCMultiGameObject::GetStaticMetaClass(),
       {{0x28935d3, "Sc_FindGo", false, {{"Name", "If empty, no game-object can be found.", nullptr, nullptr}}, "",
         "Find a game-object which has given name.", "An instance of zCGameObject."}}},
      {zCCameraGameObject::GetStaticMetaClass(),
       {{0x2d1f4da, "Sc_GetCameraIsActive", false, {}, "", "Returns true if camera is the currently used one", ""}}},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(c.meta->GetName().GetText());
    EXPECT_TRUE(c.meta->HasFlags(zMETA_CALLABLE));
    const zCTArray<zCMetaMethod*>& methods = c.meta->GetMethods();
    ASSERT_EQ(methods.GetCount(), c.methods.size());
    for (zUInt i = 0; i < methods.GetCount(); ++i) {
      const Method& e = c.methods[i];
      const zCMetaMethod& m = *methods[i];
      SCOPED_TRACE(e.name);
      EXPECT_EQ(m.GetId(), e.id);
      EXPECT_STREQ(m.GetName().GetText(), e.name);
      EXPECT_EQ(m.IsConst(), e.isConst);
      EXPECT_STREQ(m.GetLabel().GetText(), e.label);
      const zCMetaAttribute* help = m.FindOwnAttribute(zMETA_ATTR_HELP);
      EXPECT_EQ(help ? std::string(help->m_sText.GetText()) : std::string("(none)"), e.help ? e.help : "(none)");
      EXPECT_STREQ(m.GetReturn().GetLabel().GetText(), e.result);
      ASSERT_EQ(m.GetParameterCount(), e.params.size());
      for (zUInt p = 0; p < m.GetParameterCount(); ++p) {
        const zCMetaParameter& actual = *m.GetParameter(p);
        EXPECT_STREQ(actual.GetName().GetText(), e.params[p].name);
        EXPECT_STREQ(actual.GetLabel().GetText(), e.params[p].label);
        EXPECT_EQ(actual.m_oUnits.storage, e.params[p].unit) << e.params[p].name;
        EXPECT_STREQ(actual.m_pszMin ? actual.m_pszMin : "(none)", e.params[p].minimum ? e.params[p].minimum : "(none)");
      }
    }
  }
  // The results' types: a copied vector, a game-object pointer, a typed pointer.
  EXPECT_EQ(zCGameObject::GetStaticMetaClass()->FindMethodById(0x28966b0, false)->GetReturn().GetType(),
            zCVec3::GetStaticMetaClass());
  EXPECT_EQ(zCGameLevel::GetStaticMetaClass()->FindMethodById(0x171124, false)->GetReturn().GetType(),
            zTMetaTypeOf<zCGameObject*>());
  EXPECT_EQ(zCGameScene::GetStaticMetaClass()->FindMethodById(0x1563fdb, false)->GetReturn().GetType(),
            zCTypedPtr::GetStaticMetaClass());
}

TEST(zScriptMethodDeclarations, TheGameObjectsEditorPropertiesCarryTheirIdsGroupsIconsAndUnits) {
  zPrepareGameClasses();
  const struct {
    const char* name;
    zUInt32 id;
    const char* group;
    const char* icon;
    const zSPhysicalUnit* unit;
  } cases[] = {
      {"Ui_GetInitialPos/Ui_SetInitialPos", 0x175817, "Move", "@ui\\24-em-down.png", &zUnitMeter},
      {"Ui_GetInitialRot/Ui_SetInitialRot", 0x150f9be, "Move", "@ui\\ToolRotate.png", nullptr},
      {"Ui_GetGoName/Ui_SetGoName", 0x133d4ef, "", nullptr, nullptr},
  };
  const zCTArray<zCMetaProperty*>& properties = zCGameObject::GetStaticMetaClass()->GetProperties();
  ASSERT_EQ(properties.GetCount(), 3u);
  for (zUInt i = 0; i < 3; ++i) {
    const zCMetaProperty& p = *properties[i];
    SCOPED_TRACE(cases[i].name);
    EXPECT_STREQ(p.GetName().GetText(), cases[i].name);
    EXPECT_EQ(p.GetId(), cases[i].id);
    EXPECT_STREQ(p.GetGroup().GetText(), cases[i].group);
    if (cases[i].icon) {
      EXPECT_STREQ(p.GetIcon().GetText(), cases[i].icon);
    }
    EXPECT_EQ(p.GetUnits().storage, cases[i].unit);
  }
}

// What the game-object, level, scene and prefab classes declare to the editor and to visual
// scripting: the texts of their script methods, and the game object's editor properties. A program whose registry is made new for each test, so that nothing but the
// classes' own declarations is in it.

#include "engine/golibrary/zCameraGameObject.h"
#include "engine/golibrary/zCameraStagingGo.h"
#include "engine/golibrary/zMultiGameObject.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGameTestWorld.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Walks from the table to the registry: each listed method must exist on the class itself with
// exactly these texts. A method that is declared but not listed passes unnoticed, so a new one
// needs its own row.
TEST(zScriptMethodDeclarations, EachClassDeclaresItsMethodsWithTheirTexts) {
  // The object, level and scene classes are in the table but not named here, because
  // zPrepareGameClasses brings them in by itself.
  zPrepareGameClasses<zCMultiGameObject, zCCameraGameObject, zCCameraStagingGO>();
  // A null unit or minimum means that the parameter declares none. An empty label is a real
  // expectation and is compared as such.
  struct Param {
    const char* name;
    const char* label;
    const zSPhysicalUnit* unit;
    // Held as text, like the registry's own m_pszMin, so "0" would not match "0.0".
    const char* minimum;
  };
  struct Method {
    const char* name;
    bool isConst;
    std::vector<Param> params;
    const char* label;
    // Null means that the method has no help attribute at all, which is not the same as having one
    // with an empty text.
    const char* help;
    const char* result;
  };
  // Shared by the methods that accept either kind of target, so a change to this label has to be
  // made in all of them together.
  const Param target{"Target", "Can be a zCGameObject or a zCVec3", nullptr, nullptr};
  // Texts are compared to the letter, including full stops. Sc_FindGo appears in three classes
  // with different wording: the level puts the short text in the label and a longer one in the
  // help, while the scene and the prefab leave the label empty.
  const struct {
    zCMetaClass* meta;
    std::vector<Method> methods;
  } classes[] = {
      {zCGameObject::GetStaticMetaClass(),
       {
           {"Sc_GetGoName", true, {}, "Get object name", nullptr, ""},
           {"GetPos", true, {}, "Get object position", nullptr, ""},
           {"Sc_GetDistanceTo", false, {target}, "", "Get distance between this game object and Target", ""},
           {"Sc_GetProximity", false, {target, {"Distance", "", &zUnitMeter, "0"}}, "",
            "Get whether this game object is within Distance from Target", ""},
           {"Sc_LookTowards", false, {target}, "", "Orient this game object so that it looks towards Target", ""},
           {"Sc_MoveTowards", false, {target, {"Speed", "", &zUnitMeterPerSecond, nullptr}}, "",
            "Move this game object towards Target at Speed", ""},
           {"Sc_ForcePosition", false, {target}, "", "Teleport instantly this game object at Target", ""},
           {"Sc_TranslatePosition", false,
            {{"Direction", "Movement direction, not a position", nullptr, nullptr},
             {"Speed", "", &zUnitMeterPerSecond, nullptr}},
            "", "Translate this game object in the given direction at given speed", ""},
           {"Sc_SetOrientation", false, {{"Direction vector", "", nullptr, nullptr}}, "",
            "Orient this game object in the specified direction", ""},
           {"Sc_GetLevel", false, {}, "", "Get the level where the game object is registered",
            "An instance of zCGameLevel"},
       }},
      {zCGameLevel::GetStaticMetaClass(),
       {{"Sc_FindGo", false, {{"Name", "", nullptr, nullptr}}, "Find game object by name",
         "Find game object which has given name. No game object can be found with empty name.", ""}}},
      {zCGameScene::GetStaticMetaClass(),
       {{"Sc_FindObject", false, {{"Name", "", nullptr, nullptr}}, "", "Find extra object which has given name", ""},
        {"Sc_FindGo", false, {{"Name", "", nullptr, nullptr}}, "", "Find game object which has given name", ""}}},
      {zCMultiGameObject::GetStaticMetaClass(),
       {{"Sc_FindGo", false, {{"Name", "If empty, no game-object can be found.", nullptr, nullptr}}, "",
         "Find a game-object which has given name.", "An instance of zCGameObject."}}},
      {zCCameraGameObject::GetStaticMetaClass(),
       {{"Sc_GetCameraIsActive", true, {}, "", "Returns true if camera is the currently used one", ""}}},
      {zCCameraStagingGO::GetStaticMetaClass(),
       {{"Sc_ForceActivated", false, {}, "", "Forces activation", ""},
        {"Sc_ForceDeactivated", false, {}, "", "Forces deactivation", ""},
        {"Sc_NoForcedActivation", false, {}, "", "Remove any forced activation or deactivation", ""},
        {"Sc_EnableDetection", false, {}, "", "Enables context to be activated if needed", ""},
        {"Sc_DisableDetection", false, {}, "", "Prevent context from being activated", ""}}},
  };
  for (const auto& c : classes) {
    // The class and, further in, the method are added to each failure message, since the checks
    // themselves do not say which row they belong to.
    SCOPED_TRACE(c.meta->GetName().GetText());
    EXPECT_TRUE(c.meta->HasFlags(zMETA_CALLABLE));
    for (const Method& e : c.methods) {
      SCOPED_TRACE(e.name);
      const zCMetaMethod* method = zTestFindOwnMethod(*c.meta, e.name);
      // Has to end the test when the method is missing, because the pointer is dereferenced on the
      // next line.
      ASSERT_NE(method, nullptr);
      const zCMetaMethod& m = *method;
      EXPECT_EQ(m.IsConst(), e.isConst);
      EXPECT_STREQ(m.GetLabel().GetText(), e.label);
      const zCMetaAttribute* help = m.FindOwnAttribute(zMETA_ATTR_HELP);
      // A std::string cannot be made from a null pointer, so both sides replace a missing help
      // with "(none)". That also keeps it apart from an empty one.
      EXPECT_EQ(help ? std::string(help->m_sText.GetText()) : std::string("(none)"), e.help ? e.help : "(none)");
      EXPECT_STREQ(m.GetReturn().GetLabel().GetText(), e.result);
      // An ASSERT, because the loop below runs to the registry's count and uses it to index the
      // row's parameters; a larger count would read past the end of the vector.
      ASSERT_EQ(m.GetParameterCount(), e.params.size());
      for (zUInt p = 0; p < m.GetParameterCount(); ++p) {
        const zCMetaParameter& actual = *m.GetParameter(p);
        EXPECT_STREQ(actual.GetName().GetText(), e.params[p].name);
        EXPECT_STREQ(actual.GetLabel().GetText(), e.params[p].label);
        // Compares addresses: the parameter must refer to the shared unit object itself, such as
        // zUnitMeter, and not to an equal one.
        EXPECT_EQ(actual.m_oUnits.storage, e.params[p].unit) << e.params[p].name;
        // Distance expects "0" here, while Speed has no minimum and compares "(none)" with
        // "(none)".
        EXPECT_STREQ(actual.m_pszMin ? actual.m_pszMin : "(none)", e.params[p].minimum ? e.params[p].minimum : "(none)");
      }
    }
  }
  // The results' types: a copied vector, a game-object pointer, a typed pointer.
  EXPECT_EQ(zTestFindOwnMethod(*zCGameObject::GetStaticMetaClass(), "GetPos")->GetReturn().GetType(),
            zCVec3::GetStaticMetaClass());
  // Types are compared by the address of their meta type, so a pointer to a game object does not
  // pass for the game object class itself.
  EXPECT_EQ(zTestFindOwnMethod(*zCGameLevel::GetStaticMetaClass(), "Sc_FindGo")->GetReturn().GetType(),
            zTMetaTypeOf<zCGameObject*>());
  EXPECT_EQ(zTestFindOwnMethod(*zCGameScene::GetStaticMetaClass(), "Sc_FindObject")->GetReturn().GetType(),
            zCTypedPtr::GetStaticMetaClass());
}

TEST(zScriptMethodDeclarations, TheGameObjectsEditorPropertiesCarryTheirGroupsIconsAndUnits) {
  zPrepareGameClasses();
  // A property is registered under its getter and setter joined by a slash, and the lookup needs
  // that whole name.
  const struct {
    const char* name;
    const char* group;
    // Null leaves the icon unchecked. The unit differs: a null there is compared and demands that
    // the property has none.
    const char* icon;
    const zSPhysicalUnit* unit;
  } cases[] = {
      {"Ui_GetInitialPos/Ui_SetInitialPos", "Move", "@ui\\24-em-down.png", &zUnitMeter},
      {"Ui_GetInitialRot/Ui_SetInitialRot", "Move", "@ui\\ToolRotate.png", nullptr},
      {"Ui_GetGoName/Ui_SetGoName", "", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const zCMetaMember* p = zTestFindOwnMember(*zCGameObject::GetStaticMetaClass(), c.name);
    // Stops the test before the missing member would be dereferenced below.
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetGroup().GetText(), c.group);
    if (c.icon) {
      EXPECT_STREQ(p->GetIcon().GetText(), c.icon);
    }
    EXPECT_EQ(p->GetUnits().storage, c.unit);
  }
}

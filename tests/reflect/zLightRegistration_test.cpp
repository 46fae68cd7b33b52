// The light classes in the program's registry: the light nodes' labels, members, units and bounds,
// and that none of them is copied through its meta class; the light components' labels, icons and
// properties.
#include "common/reflection/zFieldConstraint.h"
#include "engine/components/zGoCptLight.h"
#include "engine/scene3d/zLight.h"
#include "zProgramStartup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <utility>

// Checks registered light metadata by running it as well as reading it: out-of-range numbers go in
// through the reflection setter, and what reaches the object is read back. Both tests call
// zStartProgramRegistry before asking for a meta class, then walk local tables whose rows pair a
// meta class with its expected values. SCOPED_TRACE names the failing row. The first test deals
// with the scene nodes, whose distances and angle are plain fields at an offset. The second deals
// with the components, whose properties are named by a getter/setter pair, and ends by following
// one value through a component into the light it holds.
TEST(zLightRegistration, TheLightNodeKindsAreRegisteredWithTheirNamesUnitsAndBoundsAndCannotBeCopied) {
  zStartProgramRegistry();
  static_assert(!std::is_copy_constructible_v<zC3dOmniLight> && !std::is_copy_assignable_v<zC3dOmniLight>);
  static_assert(!std::is_copy_constructible_v<zC3dSpotLight> && !std::is_copy_assignable_v<zC3dSpotLight>);
  static_assert(!std::is_copy_constructible_v<zC3dDirectionalLight>);
  EXPECT_STREQ(zC3dOmniLight::GetStaticMetaClass()->GetLabel().GetText(), "Omni light");
  EXPECT_STREQ(zC3dSpotLight::GetStaticMetaClass()->GetLabel().GetText(), "Spot light");
  EXPECT_STREQ(zC3dDirectionalLight::GetStaticMetaClass()->GetLabel().GetText(), "Directional light");
  for (const zCMetaClass* meta : {zC3dOmniLight::GetStaticMetaClass(), zC3dSpotLight::GetStaticMetaClass(),
                                  zC3dDirectionalLight::GetStaticMetaClass()}) {
    // An omni light serves as source for all three classes, so the refusal has to come before the
    // source is read as the meta class's own type. Nothing is destroyed in the buffer afterwards,
    // because a null answer means no object was made there.
    zC3dOmniLight source;
    alignas(16) unsigned char memory[sizeof(zC3dSpotLight) + sizeof(zC3dDirectionalLight)];
    EXPECT_EQ(meta->CopyConstruct(memory, &source), nullptr) << meta->GetName().GetText();
  }

  constexpr zFloat kPi = 3.1415927f;
  // One numeric field per row. Rows must name real fields, since the loop casts the member to
  // zCMetaField for its offset.
  struct Case {
    const zCMetaClass* meta;
    const char* name;
    const char* label;
    const zSPhysicalUnit* unit;
    zFloat stored;  // what the editor's -1 and 10 become
    zFloat storedHigh;
  } const cases[] = {
      {zC3dOmniLight::GetStaticMetaClass(), "m_fDistMin", "Min distance", &zUnitMeter, 0.0f, 10.0f},
      {zC3dOmniLight::GetStaticMetaClass(), "m_fDistMax", "Max distance", &zUnitMeter, 0.0f, 10.0f},
      {zC3dSpotLight::GetStaticMetaClass(), "m_fDistMin", "Distance min", &zUnitMeter, 0.0f, 10.0f},
      {zC3dSpotLight::GetStaticMetaClass(), "m_fDistMax", "Distance max", &zUnitMeter, 0.0f, 10.0f},
      {zC3dSpotLight::GetStaticMetaClass(), "m_fAngleMax", "Angle max", &zUnitRadian, 0.0f, kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zCMetaMember* member = zTestFindOwnMember(*c.meta, c.name);
    ASSERT_NE(member, nullptr);
    EXPECT_STREQ(member->GetLabel().GetText(), c.label);
    // Compares addresses: the member must point at the shared unit object itself, not at an equal
    // one.
    EXPECT_EQ(member->GetUnits().storage, c.unit);
    zC3dSpotLight spot;
    zC3dOmniLight omni;
    // The offset and the setter both work from an untyped address, so the object must be of the
    // very class the row's meta class describes; a mismatch would write into the wrong place.
    void* object = c.meta == zC3dSpotLight::GetStaticMetaClass() ? static_cast<void*>(&spot) : &omni;
    // Both values go into the same object in turn. For a distance, -1 becomes 0 and 10 stays 10;
    // for the spot's angle, 10 is cut to pi.
    for (const auto& [value, expected] : {std::pair{-1.0f, c.stored}, std::pair{10.0f, c.storedHigh}}) {
      zFloat given = value;
      // A value outside the bounds still counts as set: the call must answer true although the
      // stored number differs from the given one.
      ASSERT_TRUE(zSetMemberValue(*member, object, zCValueHolder(zTMetaTypeOf<zFloat>(), &given, false), -1));
      zFloat stored = 0.0f;
      // Reads the field's bytes straight from the object, so the check doesn't depend on the
      // reflection getter.
      std::memcpy(&stored, static_cast<char*>(object) + static_cast<const zCMetaField*>(member)->GetOffset(),
                  sizeof(stored));
      EXPECT_EQ(stored, expected) << value;
    }
  }
  // Position is a getter/setter property with no field offset to read, so it stays out of the
  // table above and only its label is checked.
  const zCMetaMember* position = zC3dOmniLight::GetStaticMetaClass()->FindPropertyByName(
      "GetTranslation/SetTranslation"_zl, false);
  ASSERT_NE(position, nullptr);
  EXPECT_STREQ(position->GetLabel().GetText(), "Position");
}

TEST(zLightRegistration, TheLightComponentsCarryTheirLabelsIconsAndProperties) {
  zStartProgramRegistry();
  struct Kind {
    const zCMetaClass* meta;
    const char* label;
    const char* icon;
  } const kinds[] = {
      {zCGoCptLightBase::GetStaticMetaClass(), "Base light component", "@ui\\lightbulb.png"},
      {zCGoCptOmniLight::GetStaticMetaClass(), "Omni light component", "@ui\\icon_omnilight.png"},
      {zCGoCptSpotLight::GetStaticMetaClass(), "Spot light component", "@ui\\icon_spot.png"},
      {zCGoCptDirectionnalLight::GetStaticMetaClass(), "Directionnal light component", "@ui\\icon_dirlight.png"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.label);
    EXPECT_STREQ(k.meta->GetLabel().GetText(), k.label);
    EXPECT_STREQ(k.meta->GetIcon().GetText(), k.icon);
  }
  // The base declares no properties, which is why Position appears in the table below once for
  // each of the three concrete kinds.
  EXPECT_TRUE(zCGoCptLightBase::GetStaticMetaClass()->GetProperties().IsEmpty());

  // A null label means the label is not compared, as in the two Shadow rows; an empty group means
  // the member must have no group text.
  struct Property {
    const zCMetaClass* meta;
    const char* name;
    const char* label;
    const char* group;
  } const properties[] = {
      {zCGoCptOmniLight::GetStaticMetaClass(), "GetTranslation/SetTranslation", "Position", ""},
      {zCGoCptOmniLight::GetStaticMetaClass(), "GetRadius/SetRadius", "Radius", ""},
      {zCGoCptOmniLight::GetStaticMetaClass(), "GetFalloff/SetFalloff", "Falloff", ""},
      {zCGoCptOmniLight::GetStaticMetaClass(), "GetPosOffset/SetPosOffset", "Position offset", ""},
      {zCGoCptSpotLight::GetStaticMetaClass(), "GetTranslation/SetTranslation", "Position", ""},
      {zCGoCptSpotLight::GetStaticMetaClass(), "GetDistance/SetDistance", "Distance", ""},
      {zCGoCptSpotLight::GetStaticMetaClass(), "GetDistanceFalloff/SetDistanceFalloff", "Distance falloff", ""},
      {zCGoCptSpotLight::GetStaticMetaClass(), "GetAngleMax/SetAngleMax", "Angle max", ""},
      {zCGoCptSpotLight::GetStaticMetaClass(), "GetShadowOnly/SetShadowOnly", nullptr, "Shadow"},
      {zCGoCptSpotLight::GetStaticMetaClass(), "GetShadowAfterAllLights/SetShadowAfterAllLights", nullptr, "Shadow"},
      {zCGoCptDirectionnalLight::GetStaticMetaClass(), "GetTranslation/SetTranslation", "Position", ""},
      {zCGoCptDirectionnalLight::GetStaticMetaClass(), "GetExtent/SetExtent", "Extent", ""},
      {zCGoCptDirectionnalLight::GetStaticMetaClass(), "GetNear/SetNear", "Near", ""},
      {zCGoCptDirectionnalLight::GetStaticMetaClass(), "GetFar/SetFar", "Far", ""},
  };
  for (const Property& p : properties) {
    SCOPED_TRACE(p.name);
    const zCMetaMember* member = zTestFindOwnMember(*p.meta, p.name);
    // A missing member ends the whole test here, since the lines below dereference it.
    ASSERT_NE(member, nullptr);
    if (p.label) {
      EXPECT_STREQ(member->GetLabel().GetText(), p.label);
    }
    EXPECT_STREQ(member->GetGroup().GetText(), p.group);
  }

  // The spot's angle is in radians and the editor stops it short of a right angle; the inner angle
  // is no property at all.
  const zCMetaMember* angle = zTestFindOwnMember(*zCGoCptSpotLight::GetStaticMetaClass(), "GetAngleMax/SetAngleMax");
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(angle->GetUnits().storage, &zUnitRadian);
  zCGoCptSpotLight spot;
  // 2.0 lies above the limit of 1.4707963, which is pi/2 (1.5707963) less 0.1, so the setter has
  // to lower it.
  zFloat wide = 2.0f;
  ASSERT_TRUE(zSetMemberValue(*angle, &spot, zCValueHolder(zTMetaTypeOf<zFloat>(), &wide, false), -1));
  EXPECT_EQ(spot.GetAngleMax(), 1.4707963f);
  // The limited value must also reach the light inside the component. That light's own field would
  // accept angles up to pi, so the tighter limit comes from the component's property.
  EXPECT_EQ(spot.m_oLight.m_fAngleMax, 1.4707963f);
  EXPECT_EQ(zCGoCptSpotLight::GetStaticMetaClass()->FindPropertyByName("GetAngleMin/SetAngleMin"_zl, false), nullptr);
}

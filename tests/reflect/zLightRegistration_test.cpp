// The light classes in the program's registry: the light nodes' labels, members, units and bounds,
// and that none of them is copied through its meta class; the light components' labels, icons,
// versions and properties.
#include "common/reflection/zFieldConstraint.h"
#include "engine/components/zGoCptLight.h"
#include "engine/scene3d/zLight.h"
#include "zProgramStartup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <utility>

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
    zC3dOmniLight source;
    alignas(16) unsigned char memory[sizeof(zC3dSpotLight) + sizeof(zC3dDirectionalLight)];
    EXPECT_EQ(meta->CopyConstruct(memory, &source), nullptr) << meta->GetName().GetText();
  }

  constexpr zFloat kPi = 3.1415927f;
  struct Case {
    const zCMetaClass* meta;
    zUInt32 id;
    const char* name;
    const char* label;
    const zSPhysicalUnit* unit;
    zFloat stored;  // what the editor's -1 and 10 become
    zFloat storedHigh;
  } const cases[] = {
      {zC3dOmniLight::GetStaticMetaClass(), 0x275312, "m_fDistMin", "Min distance", &zUnitMeter, 0.0f, 10.0f},
      {zC3dOmniLight::GetStaticMetaClass(), 0x275313, "m_fDistMax", "Max distance", &zUnitMeter, 0.0f, 10.0f},
      {zC3dSpotLight::GetStaticMetaClass(), 0x3102, "m_fDistMin", "Distance min", &zUnitMeter, 0.0f, 10.0f},
      {zC3dSpotLight::GetStaticMetaClass(), 0x3103, "m_fDistMax", "Distance max", &zUnitMeter, 0.0f, 10.0f},
      {zC3dSpotLight::GetStaticMetaClass(), 0x3105, "m_fAngleMax", "Angle max", &zUnitRadian, 0.0f, kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zCMetaMember* member = c.meta->FindFieldOrProperty(c.id, false);
    ASSERT_NE(member, nullptr);
    EXPECT_STREQ(member->GetName().GetText(), c.name);
    EXPECT_STREQ(member->GetLabel().GetText(), c.label);
    EXPECT_EQ(member->GetUnits().storage, c.unit);
    zC3dSpotLight spot;
    zC3dOmniLight omni;
    void* object = c.meta == zC3dSpotLight::GetStaticMetaClass() ? static_cast<void*>(&spot) : &omni;
    for (const auto& [value, expected] : {std::pair{-1.0f, c.stored}, std::pair{10.0f, c.storedHigh}}) {
      zFloat given = value;
      ASSERT_TRUE(zSetMemberValue(*member, object, zCValueHolder(zTMetaTypeOf<zFloat>(), &given, false), -1));
      zFloat stored = 0.0f;
      std::memcpy(&stored, static_cast<char*>(object) + static_cast<const zCMetaField*>(member)->GetOffset(),
                  sizeof(stored));
      EXPECT_EQ(stored, expected) << value;
    }
  }
  const zCMetaMember* position = zC3dOmniLight::GetStaticMetaClass()->FindPropertyByName(
      "GetTranslation/SetTranslation"_zl, false);
  ASSERT_NE(position, nullptr);
  EXPECT_STREQ(position->GetLabel().GetText(), "Position");
}

TEST(zLightRegistration, TheLightComponentsCarryTheirLabelsIconsVersionsAndProperties) {
  zStartProgramRegistry();
  struct Kind {
    const zCMetaClass* meta;
    const char* label;
    const char* icon;
    zUInt16 minor;
  } const kinds[] = {
      {zCGoCptLightBase::GetStaticMetaClass(), "Base light component", "@ui\\lightbulb.png", 9},
      {zCGoCptOmniLight::GetStaticMetaClass(), "Omni light component", "@ui\\icon_omnilight.png", 2},
      {zCGoCptSpotLight::GetStaticMetaClass(), "Spot light component", "@ui\\icon_spot.png", 3},
      {zCGoCptDirectionnalLight::GetStaticMetaClass(), "Directionnal light component", "@ui\\icon_dirlight.png", 2},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.label);
    EXPECT_STREQ(k.meta->GetLabel().GetText(), k.label);
    EXPECT_STREQ(k.meta->GetIcon().GetText(), k.icon);
    EXPECT_EQ(k.meta->GetVersion().m_u16Major, 1);
    EXPECT_EQ(k.meta->GetVersion().m_u16Minor, k.minor);
  }
  EXPECT_TRUE(zCGoCptLightBase::GetStaticMetaClass()->GetProperties().IsEmpty());

  struct Property {
    const zCMetaClass* meta;
    zUInt32 id;
    const char* label;
    const char* group;
  } const properties[] = {
      {zCGoCptOmniLight::GetStaticMetaClass(), 0x409843, "Position", ""},
      {zCGoCptOmniLight::GetStaticMetaClass(), 0x4097fc, "Radius", ""},
      {zCGoCptOmniLight::GetStaticMetaClass(), 0x4097fe, "Falloff", ""},
      {zCGoCptOmniLight::GetStaticMetaClass(), 0x133d753, "Position offset", ""},
      {zCGoCptSpotLight::GetStaticMetaClass(), 0x150f964, "Position", ""},
      {zCGoCptSpotLight::GetStaticMetaClass(), 0x150f965, "Distance", ""},
      {zCGoCptSpotLight::GetStaticMetaClass(), 0x150f966, "Distance falloff", ""},
      {zCGoCptSpotLight::GetStaticMetaClass(), 0x150f9b6, "Angle max", ""},
      {zCGoCptSpotLight::GetStaticMetaClass(), 0x691bb0f, nullptr, "Shadow"},
      {zCGoCptSpotLight::GetStaticMetaClass(), 0x691bb10, nullptr, "Shadow"},
      {zCGoCptDirectionnalLight::GetStaticMetaClass(), 0x16cc8ee, "Position", ""},
      {zCGoCptDirectionnalLight::GetStaticMetaClass(), 0x63eb83f, "Extent", ""},
      {zCGoCptDirectionnalLight::GetStaticMetaClass(), 0x63ec258, "Near", ""},
      {zCGoCptDirectionnalLight::GetStaticMetaClass(), 0x63ec25a, "Far", ""},
  };
  for (const Property& p : properties) {
    SCOPED_TRACE(p.id);
    const zCMetaMember* member = p.meta->FindFieldOrProperty(p.id, false);
    ASSERT_NE(member, nullptr);
    if (p.label) {
      EXPECT_STREQ(member->GetLabel().GetText(), p.label);
    }
    EXPECT_STREQ(member->GetGroup().GetText(), p.group);
  }

  // The spot's angle is in radians and the editor stops it short of a right angle; the inner angle
  // is no property at all.
  const zCMetaMember* angle = zCGoCptSpotLight::GetStaticMetaClass()->FindFieldOrProperty(0x150f9b6, false);
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(angle->GetUnits().storage, &zUnitRadian);
  zCGoCptSpotLight spot;
  zFloat wide = 2.0f;
  ASSERT_TRUE(zSetMemberValue(*angle, &spot, zCValueHolder(zTMetaTypeOf<zFloat>(), &wide, false), -1));
  EXPECT_EQ(spot.GetAngleMax(), 1.4707963f);
  EXPECT_EQ(spot.m_oLight.m_fAngleMax, 1.4707963f);
  EXPECT_EQ(zCGoCptSpotLight::GetStaticMetaClass()->FindPropertyByName("GetAngleMin/SetAngleMin"_zl, false), nullptr);
}

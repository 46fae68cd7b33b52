// The light classes in the program's registry: the light nodes' labels, members, units and bounds,
// and that none of them is copied through its meta class.
#include "common/reflection/zFieldConstraint.h"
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
      {zC3dSpotLight::GetStaticMetaClass(), 0x3102, "m_fDistMin", "Distance min", &zUnitMeter, -1.0f, 10.0f},
      {zC3dSpotLight::GetStaticMetaClass(), 0x3103, "m_fDistMax", "Distance max", &zUnitMeter, -1.0f, 10.0f},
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

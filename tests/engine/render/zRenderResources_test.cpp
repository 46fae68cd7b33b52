/*
 * Checks textures, materials and shader parameters mainly through the reflection layer, the way an
 * editor would reach them: by property name and meta class rather than by direct member access.
 * Tests that go through meta classes first call BuildRegistry, then look up a meta class, then
 * read, write or construct objects through it. ReadProperty carries the reads, turning a property
 * name into a typed value and recording a failure at whichever step breaks. The tests share no
 * objects, so each sets up what it needs on its own stack.
 */
#include "engine/render/zMaterial.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"

#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zValueHolder.h"
#include "common/core/zPhysicalUnit.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// A parameter kind as the renderer's kinds are built: a value and the reset to it.
class zCTestFloatParam : public zIShaderParam {
  // Marked concrete, unlike its abstract base, so the last test can construct it through its meta
  // class.
  Z_REFLECT_OBJECT(zCTestFloatParam, zIShaderParam, 0x7E5716B, concrete)

 public:
  void Reset() override { m_fValue = 0.0f; }
  zFloat m_fValue = 0.0f;

 protected:
  bool SerializeValue(zISerializer& serializer) override { return false; }
};

void BuildRegistry() {
  // The last row announces the test's own parameter kind beside the engine classes, which is what
  // lets the registry build it.
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zIShaderParam), Z_META_ANNOUNCE(zCMaterial),
      Z_META_ANNOUNCE(zCTestFloatParam),
  };
  zBuildTestRegistry(kRows);
}

// The value a property reads from an object, as the editor reads it.
template <class T>
T ReadProperty(zCMetaClass* meta, const char* name, void* object) {
  zCMetaProperty* property = meta->FindPropertyByName(zCStringView::FromSz(name), false);
  EXPECT_NE(property, nullptr) << name;
  // EXPECT_NE records the failure but does not stop the function, and gtest's ASSERT macros cannot
  // be used where a value is returned. This return avoids calling through a null property.
  if (!property) return T();
  zCValueHolder holder;
  EXPECT_TRUE(property->GetValue(object, holder, -1)) << name;
  // T must be the property's own value type, because the cast below reinterprets the holder's
  // storage without converting it.
  EXPECT_TRUE(zHolderHoldsValueOf(holder, zTMetaTypeOf<T>())) << name;
  // Returned by value, since the holder and its storage end with this call.
  return *static_cast<const T*>(zHolderValueAddress(holder));
}

}  // namespace

TEST(zRenderResources, ATextureAnswersItsSizeThroughItsReadOnlyWidthAndHeightProperties) {
  BuildRegistry();
  zCMetaClass* meta = zCTexture::GetStaticMetaClass();
  zCTexture texture;
  // Width and height differ so that swapped getters would fail the checks.
  texture.m_u2Dimensions.Set(256, 128);
  EXPECT_EQ(ReadProperty<zUInt>(meta, "GetWidth", &texture), 256u);
  EXPECT_EQ(ReadProperty<zUInt>(meta, "GetHeight", &texture), 128u);

  struct Case {
    const char* name;
    const char* label;
  } cases[] = {{"GetWidth", "Width"}, {"GetHeight", "Height"}};
  for (const Case& c : cases) {
    zCMetaProperty* property = meta->FindPropertyByName(zCStringView::FromSz(c.name), false);
    ASSERT_NE(property, nullptr) << c.name;
    EXPECT_TRUE(property->GetDisplayName().Equals(zCStringView::FromSz(c.label)));
    EXPECT_FALSE(property->IsWritable()) << c.name;
  }
  // A texture whose size was never set answers the unset marker, not 0.
  zCTexture fresh;
  EXPECT_EQ(ReadProperty<zUInt>(meta, "GetWidth", &fresh), zTEXTURE_NO_SIZE);
}

TEST(zRenderResources, TexturesAndMaterialsAreResourcesThatTheRegistryBuildsButNeverCopies) {
  BuildRegistry();
  struct Case {
    zCMetaClass* meta;
    const char* label;
  } cases[] = {{zCTexture::GetStaticMetaClass(), "Texture"}, {zCMaterial::GetStaticMetaClass(), "Material"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(c.meta->IsKindOf(zIResource::GetStaticMetaClass())) << c.label;
    EXPECT_TRUE(c.meta->GetDisplayName().Equals(zCStringView::FromSz(c.label)));
    // Sized for the larger of the two classes so that one buffer fits either row of the table.
    alignas(16) unsigned char memory[sizeof(zCMaterial) > sizeof(zCTexture) ? sizeof(zCMaterial) : sizeof(zCTexture)];
    void* built = c.meta->Construct(memory);
    // Stops the test on failure, because the steps below use the built object.
    ASSERT_EQ(built, memory) << c.label;
    EXPECT_EQ(c.meta->GetDynamicClass(built), c.meta) << c.label;
    alignas(16) unsigned char copy[sizeof(memory)];
    // A null result means no object was made in the copy buffer, so only the built one is
    // destroyed.
    EXPECT_EQ(c.meta->CopyConstruct(copy, built), nullptr) << c.label;
    c.meta->Destroy(built);
  }
  zCTexture texture;
  EXPECT_EQ(texture.GetClassId(), zCTexture::GetStaticMetaClass()->GetId());
  EXPECT_EQ(texture.GetMetaClass(), zCTexture::GetStaticMetaClass());
}

TEST(zRenderResources, TheSpecularMultipliersAreEditedThroughTheirAccessorPairs) {
  BuildRegistry();
  zCMetaClass* meta = zCMaterial::GetStaticMetaClass();
  zCMaterial material;
  EXPECT_EQ(ReadProperty<zFloat>(meta, "GetSpecPowerMul/UiSetSpecPowerMul", &material), 1.0f);
  EXPECT_EQ(ReadProperty<zFloat>(meta, "GetSpecIntensityMul/UiSetSpecIntensityMul", &material), 1.0f);

  struct Case {
    const char* name;
    const char* label;
    // A pointer to member lets the loop check the stored field directly, apart from what the
    // getter reports.
    zFloat zCMaterial::*field;
  } cases[] = {
      {"GetSpecPowerMul/UiSetSpecPowerMul", "Specular power multiplier", &zCMaterial::m_fSpecPowerMul},
      {"GetSpecIntensityMul/UiSetSpecIntensityMul", "Specular factor multiplier", &zCMaterial::m_fSpecIntensityMul},
  };
  zFloat value = 2.5f;
  for (const Case& c : cases) {
    zCMetaProperty* property = meta->FindPropertyByName(zCStringView::FromSz(c.name), false);
    ASSERT_NE(property, nullptr) << c.name;
    EXPECT_TRUE(property->GetDisplayName().Equals(zCStringView::FromSz(c.label)));
    EXPECT_EQ(property->GetUnits().storage, &zUnitPercent) << c.name;
    ASSERT_TRUE(property->IsWritable()) << c.name;
    // Each row writes a different value, 3.5 and then 4.5, so a setter that stored into the other
    // row's field would be noticed.
    value += 1.0f;
    zFloat written = value;
    EXPECT_TRUE(property->SetValue(&material, zCValueHolder(zTMetaTypeOf<zFloat>(), &written, false), -1));
    EXPECT_EQ(material.*c.field, value) << c.name;
    EXPECT_EQ(ReadProperty<zFloat>(meta, c.name, &material), value);
    // The setter locks around the store and leaves the material unlocked.
    EXPECT_FALSE(material.IsLocked()) << c.name;
  }
  // Read again after both writes: the power multiplier must still hold 3.5 once the intensity
  // multiplier has been set to 4.5. These values are exact in binary floating point, so plain
  // equality is enough.
  EXPECT_EQ(material.GetSpecPowerMul(), 3.5f);
  EXPECT_EQ(material.GetSpecIntensityMul(), 4.5f);
}

// Reads fields directly on a fresh object and uses no meta class, so it does not build the
// registry.
TEST(zRenderResources, ANewMaterialHasTheDocumentedDefaults) {
  zCMaterial material;
  EXPECT_TRUE(material.m_bZTest);
  EXPECT_FALSE(material.m_bZTestEqual);
  EXPECT_EQ(material.m_eFaceCulling, 2u);
  EXPECT_EQ(material.m_eAlphaMode, zMATERIAL_ALPHA_TEXTURE);
  EXPECT_EQ(material.m_aTexCoordMode[0], 1u);
  EXPECT_EQ(material.m_aTexCoordMode[1], 0u);
  EXPECT_EQ(material.m_cDiffuse, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(material.m_bCastsShadows.m_iValue, zCTriBool::kNeither);
  EXPECT_EQ(material.m_bReceivesShadow.m_iValue, zCTriBool::kNeither);
  EXPECT_TRUE(material.m_bUsesVertexColor);
  for (const zCResourceHandle& texture : material.m_ahTextures) EXPECT_TRUE(texture.IsEmpty());
}

TEST(zRenderResources, ShaderParametersShareTheAbstractBaseAndReleaseTheirNames) {
  BuildRegistry();
  zCMetaClass* base = zIShaderParam::GetStaticMetaClass();
  EXPECT_TRUE(base->HasFlags(zMETA_ABSTRACT));
  EXPECT_TRUE(base->GetDisplayName().Equals("Shaders param"_zl));
  alignas(16) unsigned char memory[64];
  // An abstract class must refuse to construct and return null, leaving the buffer without an
  // object to destroy.
  EXPECT_EQ(base->Construct(memory), nullptr);

  // A kind built through its meta class answers its own class and the base's id-chain; its name is
  // freed with it (the leak check of the sanitizer build watches this).
  zCMetaClass* kind = zCTestFloatParam::GetStaticMetaClass();
  EXPECT_EQ(kind->GetParent(), base);
  alignas(zCTestFloatParam) unsigned char storage[sizeof(zCTestFloatParam)];
  auto* param = static_cast<zCTestFloatParam*>(kind->Construct(storage));
  ASSERT_NE(param, nullptr);
  EXPECT_FALSE(param->m_bChanged);
  EXPECT_EQ(param->m_oName.m_uId, 0u);
  // Gives the parameter a non-empty name, so destroying it has text to release.
  param->m_oName.m_sName = zCString("u_DiffuseColourOfAVeryLongUniformName"_zl);
  EXPECT_TRUE(param->GetMetaClass()->IsKindOf(base));
  zIShaderParam* asBase = param;
  // The qualified call bypasses virtual dispatch, so it answers the base's own id even though the
  // object is a zCTestFloatParam, whose id is 0x7E5716B.
  EXPECT_EQ(asBase->zIShaderParam::GetClassId(), 0x1DA1DDu);
  // The object lives in a stack buffer, so no destructor runs by itself; without this call the
  // name would never be released.
  kind->Destroy(param);
}

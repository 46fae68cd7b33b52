// The renderer's classes in the program's registry: found by id under their bases, hung under them
// in queue order, refused where they are never made or copied through their meta classes, and
// carrying the members, labels, units and constraints their static constructors declare.

#include "reflect/zProgramStartup.h"
#include "reflect/zRendererUnitTypes.h"

#include "common/core/zHeapEngine.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zRamp.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zTriBool.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zColorMember.h"
#include "engine/render/glengine/zCgRenderModule.h"
#include "engine/render/zLensQuadParam.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/zAnimNode.h"
#include "engine/scene3d/zLight.h"
#include "engine/scene3d/zSkeleton.h"
#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string RrText(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

zCMetaClass* RrFind(const char* name) { return zCMetaClassLister::Get().FindByNameExact(zCStringView::FromSz(name)); }

struct RrListRow {
  const char* name;
  bool built;
};

#define Z_RR_ROW(T) RrListRow{#T, true},
#define Z_RR_LATER(T) RrListRow{#T, false},
const RrListRow kRrQueue[] = {Z_RENDERER_UNIT_CLASSES(Z_RR_ROW, Z_RR_LATER) Z_RENDER_LAYER_UNIT_CLASSES(Z_RR_ROW, Z_RR_LATER)
                                  Z_GL_MODULE_UNIT_CLASSES(Z_RR_ROW, Z_RR_LATER)};
#undef Z_RR_ROW
#undef Z_RR_LATER

// Every class of the renderer's tables: id, base (null: none) and whether flag 0x40 refuses
// making and copying it through its meta class.
struct RrClassRow {
  const char* name;
  zUInt32 id;
  const char* base;
  bool refused;
};
const RrClassRow kRrClasses[] = {
    {"zCAdvancedLensRenderQuadParam", 0xd3d7, nullptr, false},
    {"zCBone", 0x1614, "zISerializable", false},
    {"zCSkeleton", 0x1617, "zIResource", false},
    {"zCAnimLerpNode", 0x2f5a7fc, "zIAnimNode", false},
    {"zCAnimAutoLerpNode", 0x30f9959, "zCAnimLerpNode", false},
    {"zIRenderModule", 0x19e94e1, nullptr, true},
    {"zCFloatShaderParam", 0x16bb, "zIShaderParam", false},
    {"zCFloatArrayShaderParam", 0x27ef805, "zIShaderParam", false},
    {"zCIntShaderParam", 0x16bc, "zIShaderParam", false},
    {"zCIntArrayShaderParam", 0x27efa6f, "zIShaderParam", false},
    {"zCVec2ShaderParam", 0x26465d7, "zIShaderParam", false},
    {"zCVec2ArrayShaderParam", 0x27efa91, "zIShaderParam", false},
    {"zCVec3ShaderParam", 0x16bd, "zIShaderParam", false},
    {"zCVec3ArrayShaderParam", 0x27efaa8, "zIShaderParam", false},
    {"zCVec4ShaderParam", 0x263bbd3, "zIShaderParam", false},
    {"zCVec4ArrayShaderParam", 0x27efade, "zIShaderParam", false},
    {"zCMatrix4ShaderParam", 0x263b91b, "zIShaderParam", false},
    {"zCMatrix4ArrayShaderParam", 0x27efafb, "zIShaderParam", false},
    {"zCTextureShaderParam", 0x26349d7, "zIShaderParam", false},
    {"zCTextureArrayShaderParam", 0x27efb2b, "zIShaderParam", false},
    {"zCRenderTarget", 0x283040c, "zIResource", false},
    {"zCGfxView", 0x16b9, "zIResource", false},
    {"zCMeshBuffer", 0x16c1, "zIResource", false},
    {"zCMesh", 0x16c0, "zIResource", false},
    {"zCLmSettings", 0xd006b1, nullptr, false},
    {"zI2dRenderModule", 0x19fd28f, nullptr, true},
    {"zIRenderLayer", 0x48278cb, nullptr, true},
    {"zCDependantRenderLayer", 0x507f533, "zIRenderLayer", false},
    {"zCShadowRenderLayer", 0x4827a9b, "zIRenderLayer", false},
    {"zCLensRenderLayer", 0x4827a9a, "zIRenderLayer", false},
    {"zCViewRenderLayer", 0x4827aae, "zCDependantRenderLayer", false},
    {"zCPostFxRenderLayer", 0x4827aa7, "zCDependantRenderLayer", false},
    {"zCSpriteAnimDef", 0x23a587a, nullptr, false},
    {"zCSpriteSheet", 0x2815a40, "zIResource", false},
    {"zCTrailTank", 0x1653, "zIResource", false},
    {"zITrailGraphic3dObject", 0x4e65d04, "zI3dObject", false},
    {"zCTrailGraphic3dObject", 0x12c3, "zITrailGraphic3dObject", false},
    {"zCRopeTrail3dObject", 0x4e67568, "zITrailGraphic3dObject", false},
    {"zIVisualEffect", 0x81d3e85, "zIRsRuntime", false},
    {"zIVisualEffectSetting", 0x81d3e2a, "zIRsSettings", true},
    {"zCVisualEffectSettings", 0x81d3e4d, "zIRsSettingsGroup", false},
    {"zCVisualEffectParticle", 0x81d3f7b, "zIVisualEffect", false},
    {"zCVisualEffectParticleSetting", 0x81d3f06, "zIVisualEffectSetting", false},
    {"zC3dParticleEmitterBox", 0x6d4edfc, "zI3dParticleEmitter", false},
    {"zC3dParticleEmitterBoxSettings", 0x6d4ee03, "zI3dParticleEmitterSetting", false},
    {"zC3dParticleEmitterPoint", 0x4bcc8d4, "zI3dParticleEmitter", false},
    {"zC3dParticleEmitterPointSettings", 0x4bcc8fa, "zI3dParticleEmitterSetting", false},
    {"zC3dParticleEmitterSphere", 0x4bef307, "zI3dParticleEmitter", false},
    {"zC3dParticleEmitterSphereSettings", 0x4bef310, "zI3dParticleEmitterSetting", false},
    {"zCGlRenderModule", 0x19ebc50, "zIRenderModule", true},
    {"zCCgRenderModule", 0x2f1a5fd, "zCGlRenderModule", true},
    {"zCShaderVariantCache", 0x66fb2d1, "zISerializable", false},
    {"zCGl2dRenderModule", 0x19fd3eb, "zI2dRenderModule", true},
    // Held by the renderer's units, queued by the main unit's list.
    {"zIMapStorage", 0x1f23762, "zISerializable", false},
    {"zCTriBool", 0x5b17385, nullptr, false},
    {"zCAnimationTrack", 0x15f8, "zISerializable", false},
    {"zICineBloc", 0x1391cfc, "zISerializable", true},
    {"zCTexture", 0x16f6, "zIResource", false},
    {"zCMaterial", 0x16be, "zIResource", false},
    {"zCMaterialOverride", 0x2648b2f, nullptr, false},
    {"zCFont", 0x1662, "zIResource", false},
};

bool RrIsPending(const char* name) {
  for (const RrListRow& row : kRrQueue)
    if (std::string(row.name) == name) return !row.built;
  return false;
}

TEST(zRendererRegistration, TheQueueHoldsTheTablesInOrderAndEveryBuiltClassIsFoundByIdUnderItsBase) {
  zStartProgramRegistry();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  ASSERT_EQ(std::size(kRrQueue), 27u + 7u + 15u + 4u);
  // The queue is the tables' order: compare its names with the class rows of the same part.
  for (size_t i = 0; i < std::size(kRrQueue); ++i) EXPECT_EQ(std::string(kRrQueue[i].name), kRrClasses[i].name) << i;

  std::string pending;
  for (const RrClassRow& row : kRrClasses) {
    SCOPED_TRACE(row.name);
    zCMetaClass* meta = lister.FindById(row.id);
    if (!meta) {
      // Held for a class that is not built yet; the main unit's LATER rows answer the same.
      EXPECT_EQ(RrFind(row.name), nullptr);
      pending += std::string(" ") + row.name;
      continue;
    }
    EXPECT_FALSE(RrIsPending(row.name)) << "built, yet its row is held for later";
    EXPECT_EQ(RrText(meta->GetName()), row.name);
    if (row.base) {
      ASSERT_NE(meta->GetParent(), nullptr);
      EXPECT_EQ(RrText(meta->GetParent()->GetName()), row.base);
    } else {
      EXPECT_EQ(meta->GetParent(), nullptr);
    }
    EXPECT_EQ(meta->HasFlags(zMETA_ABSTRACT), row.refused);
    EXPECT_FALSE(meta->HasFlags(zMETA_NATIVE));
  }
  std::cout << "[ pending  ] classes of the renderer's tables not built yet:" << pending << "\n";
  // The examples the tables are read by.
  EXPECT_EQ(lister.FindById(0x19e94e1), zIRenderModule::GetCachedMetaClass());
  EXPECT_EQ(lister.FindById(0x2f1a5fd)->GetParent()->GetId(), 0x19ebc50u);
}

TEST(zRendererRegistration, ClassesUnderOneBaseHangInQueueOrderTheLaterOneLast) {
  zStartProgramRegistry();
  const auto children = [](const char* base) {
    std::vector<std::string> names;
    for (zCMetaClass* child = RrFind(base)->GetChildren().m_pFirst; child; child = child->GetNextSibling())
      names.push_back(RrText(child->GetName()));
    return names;
  };
  EXPECT_EQ(children("zIShaderParam"),
            (std::vector<std::string>{"zCFloatShaderParam", "zCFloatArrayShaderParam", "zCIntShaderParam",
                                      "zCIntArrayShaderParam", "zCVec2ShaderParam", "zCVec2ArrayShaderParam",
                                      "zCVec3ShaderParam", "zCVec3ArrayShaderParam", "zCVec4ShaderParam",
                                      "zCVec4ArrayShaderParam", "zCMatrix4ShaderParam", "zCMatrix4ArrayShaderParam",
                                      "zCTextureShaderParam", "zCTextureArrayShaderParam"}));
  EXPECT_EQ(children("zIRenderLayer"), (std::vector<std::string>{"zCDependantRenderLayer", "zCShadowRenderLayer", "zCLensRenderLayer"}));
  EXPECT_EQ(children("zCDependantRenderLayer"), (std::vector<std::string>{"zCViewRenderLayer", "zCPostFxRenderLayer"}));
  EXPECT_EQ(RrFind("zIShaderParam")->GetChildren().m_pLast, RrFind("zCTextureArrayShaderParam"));
}

// A getter called before its class's turn builds the base first and links the class under it; the
// base's own queued getter later finds it and builds nothing twice.
void RrBuildChildrenBeforeTheirTurn() {
  const struct {
    zFnMetaClassGetter child;
    zCMetaClass** baseCache;
    zUInt32 childId;
    zUInt32 baseId;
  } pairs[] = {
      {&zCAnimAutoLerpNode::GetStaticMetaClass, &zCAnimLerpNode::s_pMetaClass, 0x30f9959, 0x2f5a7fc},
      {&zCCgRenderModule::GetStaticMetaClass, &zCGlRenderModule::s_pMetaClass, 0x2f1a5fd, 0x19ebc50},
  };
  std::vector<zCMetaClass*> bases;
  for (const auto& pair : pairs) {
    zCMetaClass* child = pair.child();
    zCMetaClass* base = *pair.baseCache;
    ASSERT_TRUE(zIsBuiltMetaClass(base)) << "the base was built first";
    EXPECT_EQ(child->GetParent(), base);
    EXPECT_EQ(base->GetChildren().m_pLast, child);
    bases.push_back(base);
  }
  zStartProgramRegistry();
  for (size_t i = 0; i < std::size(pairs); ++i) {
    int children = 0, basesBuilt = 0;
    for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
      basesBuilt += meta->GetId() == pairs[i].baseId;
      children += meta->GetId() == pairs[i].childId;
    }
    EXPECT_EQ(basesBuilt, 1);
    EXPECT_EQ(children, 1);
    EXPECT_EQ(*pairs[i].baseCache, bases[i]);
    EXPECT_EQ(bases[i]->GetChildren().m_uCount, 1u);
  }
}

TEST(zRendererRegistration, AClassBuiltAheadOfItsTurnIsBuiltOnceAfterItsBase) {
  zRunInAFreshProcess(&RrBuildChildrenBeforeTheirTurn);
}

// The Error lines the call writes that name the class.
template <class F>
int RrErrorsNaming(const char* name, F&& call) {
  testing::internal::CaptureStderr();
  call();
  const std::string text = testing::internal::GetCapturedStderr();
  int count = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.find("Error") != std::string::npos && line.find(std::string("\"") + name + "\"") != std::string::npos) ++count;
    start = end + 1;
  }
  return count;
}

TEST(zRendererRegistration, MakingOrCopyingARefusedClassThroughItsMetaClassWritesOneErrorAndAnswersNull) {
  zStartProgramRegistry();
  int checked = 0;
  for (const RrClassRow& row : kRrClasses) {
    zCMetaClass* meta = RrFind(row.name);
    if (!row.refused || !meta) continue;
    SCOPED_TRACE(row.name);
    ++checked;
    void* memory = meta->Alloc();
    EXPECT_EQ(RrErrorsNaming(row.name, [&] { EXPECT_EQ(meta->Construct(memory), nullptr); }), 1);
    // No source object exists: the refusal comes before anything reads it.
    const void* source = memory;
    EXPECT_EQ(RrErrorsNaming(row.name, [&] { EXPECT_EQ(meta->CopyConstruct(memory, source), nullptr); }), 1);
    meta->Free(memory);
  }
  EXPECT_GE(checked, 6);
  // Render targets, mesh buffers and meshes are made, never copied.
  for (const char* name : {"zCRenderTarget", "zCMeshBuffer", "zCMesh"}) {
    SCOPED_TRACE(name);
    zCMetaClass* meta = RrFind(name);
    void* object = zNewInstance(*meta);
    ASSERT_NE(object, nullptr);
    void* memory = meta->Alloc();
    EXPECT_EQ(RrErrorsNaming(name, [&] { EXPECT_EQ(meta->CopyConstruct(memory, object), nullptr); }), 1);
    meta->Free(memory);
    zDeleteInstance(*meta, object);
  }
  zCMetaClass* triBool = RrFind("zCTriBool");
  auto* made = static_cast<zCTriBool*>(zNewInstance(*triBool));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_iValue, 2);
  zDeleteInstance(*triBool, made);
}

// ---------------------------------------------------------------------------------------------------
// Declared members

// What a value of a basic kind reads as: floats to seven digits, colours as their four channels.
std::string RrValueText(const zCValueHolder& holder) {
  const zCMetaType* type = holder.GetType();
  const void* value = zHolderValueAddress(holder);
  if (!type || !value) return "-";
  const std::string name = RrText(type->GetName());
  char text[96];
  if (name == "zFloat") std::snprintf(text, sizeof text, "%.7g", double(*static_cast<const zFloat*>(value)));
  else if (name == "zBool") std::snprintf(text, sizeof text, "%s", *static_cast<const bool*>(value) ? "true" : "false");
  else if (name == "zUInt") std::snprintf(text, sizeof text, "%u", *static_cast<const zUInt32*>(value));
  else if (type == zTMetaTypeOf<zCColor>()) {
    const zCColor& c = *static_cast<const zCColor*>(value);
    std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", double(c.m_fR), double(c.m_fG), double(c.m_fB), double(c.m_fA));
  } else if (type == zCFloatRamp::GetStaticMetaClass()) {
    const auto& ramp = *static_cast<const zCFloatRamp*>(value);
    std::string keys;
    for (auto* node = ramp.Begin(); !zCFloatRamp::AtEnd(node); node = node->m_pNext) {
      std::snprintf(text, sizeof text, "%s(%g, %g)", keys.empty() ? "" : ", ", double(zCFloatRamp::TimeOf(node)),
                    double(zCFloatRamp::ValueOf(node)));
      keys += text;
    }
    return keys;
  } else {
    return "-";
  }
  return text;
}

std::string RrTypeName(const zCMetaType* type) {
  if (!type) return "";
  zCString name;
  type->AppendName(name);
  return RrText(name);
}

struct RrMemberRow {
  const char* owner;     // the declaring class
  const char* sample;    // the class made to read the default (the owner itself unless it is abstract)
  const char* name;      // stored name
  bool property;
  const char* type;      // the value type's name
  zUInt32 id;
  const char* label;     // "" for none
  const char* unit;      // the unit's symbol, "" for none
  const char* constraint;  // the constraint as it describes itself, "" for none
  const char* initial;   // the value an object starts with, "-" when not read here
  bool writable;
  const char* help = "";  // the help text, "" for none
};

// Every member that the static constructors of the built renderer classes declare, in declaration
// order per class.
const RrMemberRow kRrMembers[] = {
    {"zC3dLightBase", "zC3dOmniLight", "m_fAmbientIntensity", false, "zFloat", 0x275310, "Ambient", "", "clamp to range [0..10]", "0", true},
    {"zC3dLightBase", "zC3dOmniLight", "m_fDiffuseIntensity", false, "zFloat", 0x275311, "Diffuse", "", "clamp to range [0..10]", "1", true},
    {"zC3dLightBase", "zC3dOmniLight", "m_cColor", false, "zCColor", 0x27530f, "", "", "", "(1, 1, 1, 1)", true},
    {"zC3dSpotLight", "zC3dSpotLight", "m_fDistMin", false, "zFloat", 0x3102, "Distance min", "m", "minimum 0", "0", true},
    {"zC3dSpotLight", "zC3dSpotLight", "m_fDistMax", false, "zFloat", 0x3103, "Distance max", "m", "minimum 0", "20", true},
    {"zC3dSpotLight", "zC3dSpotLight", "m_fAngleMax", false, "zFloat", 0x3105, "Angle max", "rad", "clamp to range [0..3.14159]", "0.9817477", true},
    {"zC3dOmniLight", "zC3dOmniLight", "GetTranslation/SetTranslation", true, "zCVec3", 0x2754b5, "Position", "", "", "-", true},
    {"zC3dOmniLight", "zC3dOmniLight", "m_fDistMin", false, "zFloat", 0x275312, "Min distance", "m", "minimum 0", "0", true},
    {"zC3dOmniLight", "zC3dOmniLight", "m_fDistMax", false, "zFloat", 0x275313, "Max distance", "m", "minimum 0", "20", true},
    {"zCLmSettings", "zCLmSettings", "m_bAmbientOc", false, "zBool", 0x30acd13, "", "", "", "false", true},
    {"zCLmSettings", "zCLmSettings", "m_bGlobalIllum", false, "zBool", 0x8f0611, "", "", "", "false", true},
    {"zCLmSettings", "zCLmSettings", "m_fGiEmissiveFactor", false, "zFloat", 0x8f0612, "", "", "", "0.1", true},
    {"zCLmSettings", "zCLmSettings", "m_fGiDistanceMax", false, "zFloat", 0x8f0613, "", "", "", "15", true},
    {"zCLmSettings", "zCLmSettings", "m_fLumelRatio", false, "zFloat", 0x8f0614, "", "", "", "1", true},
    {"zCLmSettings", "zCLmSettings", "m_uGiPassCount", false, "zUInt", 0x8f0615, "", "", "", "30", true},
    {"zCLmSettings", "zCLmSettings", "m_fAoDistanceMax", false, "zFloat", 0x30accfe, "", "", "", "3", true},
    {"zCLmSettings", "zCLmSettings", "m_fAoContrast", false, "zFloat", 0x30ad84a, "", "", "", "10", true},
    {"zCLmSettings", "zCLmSettings", "m_uAoRaysCount", false, "zUInt", 0x30ad84b, "", "", "", "1000", true},
    {"zCMeshBuffer", "zCMeshBuffer", "UiGetTriMesh", true, "zSTriangleMesh*", 0x15d465f, "Triangle mesh", "", "", "-", false},
    {"zCMesh", "zCMesh", "UiGetMaterial", true, "zCMaterial*", 0x15d465f, "Runtime material", "", "", "-", false},
    {"zCMesh", "zCMesh", "UiGetMeshBuffer", true, "zCMeshBuffer*", 0x15d465f, "Runtime mesh buffer", "", "", "-", false},
    {"zCTexture", "zCTexture", "GetWidth", true, "zUInt", 0x15d512a, "Width", "", "", "-", false},
    {"zCTexture", "zCTexture", "GetHeight", true, "zUInt", 0x15d5134, "Height", "", "", "-", false},
    {"zCMaterial", "zCMaterial", "UiGetDiffuse", true, "zCTexture*", 0x15d5287, "Diffuse map", "", "", "-", false},
    {"zCMaterial", "zCMaterial", "UiGetNormal", true, "zCTexture*", 0x15d5289, "Normal map", "", "", "-", false},
    {"zCMaterial", "zCMaterial", "UiGetSpec", true, "zCTexture*", 0x15d528a, "Spec map", "", "", "-", false},
    {"zCMaterial", "zCMaterial", "UiGetShader", true, "zCShader*", 0x2645cbd, "Shader", "", "", "-", false},
    {"zCMaterial", "zCMaterial", "GetSpecPowerMul/UiSetSpecPowerMul", true, "zFloat", 0x15d53ad, "Specular power multiplier", "%", "", "-", true},
    {"zCMaterial", "zCMaterial", "GetSpecIntensityMul/UiSetSpecIntensityMul", true, "zFloat", 0x15d53b7, "Specular factor multiplier", "%", "", "-", true},
    {"zCMaterial", "zCMaterial", "m_bUsesNormalOutput", false, "zBool", 0x665f0a3, "", "", "", "false", true},
    {"zCMaterial", "zCMaterial", "m_bUsesVertexColor", false, "zBool", 0x79bfff1, "", "", "", "true", true},
    {"zCMaterialOverride", "zCMaterialOverride", "m_oVxParams", false, "zCShaderParamSet", 0x2648b58, "Vertex", "", "", "-", true},
    {"zCMaterialOverride", "zCMaterialOverride", "m_oPxParams", false, "zCShaderParamSet", 0x2648b5a, "Pixel", "", "", "-", true},
    {"zCTriBool", "zCTriBool", "UiGetIsDefault/UiSetIsDefault", true, "zBool", 0x5b175c1, "Default", "", "", "true", true},
    {"zCTriBool", "zCTriBool", "UiGetIsTrue/UiSetIsTrue", true, "zBool", 0x5b175ed, "True", "", "", "false", true},
    {"zCTriBool", "zCTriBool", "UiGetIsFalse/UiSetIsFalse", true, "zBool", 0x5b175ef, "False", "", "", "false", true},
    // Rotation and the width/height ratio share one id.
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fRotation", false, "zFloat", 0xd3de, "Rotation", "rad", "", "0", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fDispersal", false, "zFloat", 0xd3df, "Dispersal", "x", "", "1", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fScreenHalfHeight", false, "zFloat", 0xd3dc, "Screen height", "x", "clamp to range [0..100]", "0.2", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fWidthHeightRatio", false, "zFloat", 0xd3de, "Width/height ratio", "x", "clamp to range [0..100]", "1", true,
     "The flare is square with a width/height ratio of 100%"},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fEmissionAngleMax", false, "zFloat", 0xd3d8, "Emission max", "rad", "clamp to range [0.01..3.14159]", "1.570796", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_oEmissionAngleIntensity", false, "zCFloatRamp", 0xd3d9, "Emission ramp", "", "", "(0, 1), (0.6, 0.6), (1, 0)", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fIncidenceAngleMax", false, "zFloat", 0xd3da, "Incidence max", "rad", "clamp to range [0.01..3.14159]", "1.570796", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_oIncidenceAngleIntensity", false, "zCFloatRamp", 0xd3db, "Incidence ramp", "", "", "(0, 1), (0.6, 0.6), (1, 0)", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_cColor", false, "zCColor", 0xd3dd, "Color", "x", "", "(1, 1, 1, 1)", true},
};

// The member of the class with the stored name; ids are shared by some members, so never by id.
zCMetaMember* RrOwnMember(const zCMetaClass& meta, const char* name) {
  zCTArray<zCMetaMember*> members;
  meta.GetAllMembers(members, false);
  for (zCMetaMember* member : members)
    if (member->GetName().Equals(zCStringView::FromSz(name))) return member;
  return nullptr;
}

TEST(zRendererRegistration, EveryDeclaredMemberHasItsIdTypeLabelUnitConstraintAndInitialValue) {
  zStartProgramRegistry();
  std::string lastOwner;
  std::vector<std::string> declared;
  const auto checkOrder = [&](const char* owner) {
    // Declaration order: the class's own members, in the table's order, and no others.
    zCTArray<zCMetaMember*> members;
    RrFind(owner)->GetAllMembers(members, false);
    std::vector<std::string> names;
    for (zCMetaMember* member : members) names.push_back(RrText(member->GetName()));
    EXPECT_EQ(names, declared) << owner;
  };
  for (const RrMemberRow& row : kRrMembers) {
    SCOPED_TRACE(std::string(row.owner) + " " + row.name);
    if (!lastOwner.empty() && lastOwner != row.owner) {
      checkOrder(lastOwner.c_str());
      declared.clear();
    }
    lastOwner = row.owner;
    declared.push_back(row.name);
    zCMetaClass* meta = RrFind(row.owner);
    ASSERT_NE(meta, nullptr);
    zCMetaMember* member = RrOwnMember(*meta, row.name);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetKind(), row.property ? zMETA_KIND_PROPERTY : zMETA_KIND_FIELD);
    EXPECT_EQ(member->GetId(), row.id);
    EXPECT_EQ(RrTypeName(member->GetType()), row.type);
    EXPECT_EQ(RrText(member->GetLabel()), row.label);
    const zSPhysicalUnit* unit = member->GetUnits().storage;
    EXPECT_EQ(std::string(unit ? unit->abbreviation : ""), row.unit);
    std::string constraints;
    for (zIMetaMemberHandler* handler : member->GetHandlers()) {
      zCString text;
      if (auto* constraint = dynamic_cast<zIFieldConstraint*>(handler)) constraint->Describe(text);
      constraints += RrText(text);
    }
    EXPECT_EQ(constraints, row.constraint);
    const zCMetaAttribute* help = member->FindOwnAttribute(zMETA_ATTR_HELP);
    EXPECT_EQ(help ? RrText(help->m_sText) : std::string(), row.help);
    EXPECT_EQ(member->IsWritable(), row.writable);
    if (row.property) {
      auto* property = static_cast<zCMetaProperty*>(member);
      EXPECT_EQ(property->CanSet(), row.writable);
      EXPECT_TRUE(property->CanGet());
      EXPECT_EQ(property->IsAccessorPair(), row.writable);
    }
    if (std::string(row.initial) != "-") {
      zCMetaClass* sample = RrFind(row.sample);
      void* object = zNewInstance(*sample);
      ASSERT_NE(object, nullptr);
      zCValueHolder value;
      EXPECT_TRUE(member->GetValue(object, value, -1));
      EXPECT_EQ(RrValueText(value), row.initial);
      value.Clear();
      zDeleteInstance(*sample, object);
    }
  }
  checkOrder(lastOwner.c_str());
}

// Class-level declarations: label, icon, version and resource file patterns.
TEST(zRendererRegistration, StaticConstructorsGiveTheClassesTheirLabelsIconsVersionsAndFilePatterns) {
  zStartProgramRegistry();
  const struct {
    const char* name;
    const char* label;
    const char* icon;  // null: the default one
    zUInt16 minor;
    const char* patterns;  // null: none of the class's own
  } cases[] = {
      {"zC3dLightBase", "Light base", nullptr, 0, nullptr},
      {"zC3dSpotLight", "Spot light", nullptr, 0, nullptr},
      {"zC3dOmniLight", "Omni light", nullptr, 0, nullptr},
      {"zC3dDirectionalLight", "Directional light", nullptr, 0, nullptr},
      {"zCLmSettings", "", nullptr, 1, nullptr},
      {"zCMeshBuffer", "MeshBuffer", "@ui\\icon_geometry.png", 3, nullptr},
      {"zCMesh", "Mesh", "@ui\\icon_geometry.png", 2, nullptr},
      {"zCTexture", "Texture", "@ui\\texture-16.png", 6, "*.jpg;*.png;*.psd;*.dxt;*.bmp;*.ico;*.tga;*.tif"},
      {"zCMaterial", "Material", "@ui\\material.png", 13, "*.mat.zt"},
      {"zCMaterialOverride", "Material Override", nullptr, 0, nullptr},
      {"zIShaderParam", "Shaders param", nullptr, 1, nullptr},
      {"zCSkeleton", "Skeleton", nullptr, 1, nullptr},
      {"zCRenderTarget", "RenderTarget", nullptr, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCMetaClass* meta = RrFind(c.name);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(RrText(meta->GetLabel()), c.label);
    if (c.icon) {
      EXPECT_EQ(RrText(meta->GetIcon()), c.icon);
    }
    EXPECT_EQ(meta->GetVersion().m_u16Major, 1u);
    EXPECT_EQ(meta->GetVersion().m_u16Minor, c.minor);
    const zCMetaAttribute* patterns = meta->FindOwnAttribute(zMETA_ATTR_RESOURCE_PATTERNS);
    if (c.patterns) {
      ASSERT_NE(patterns, nullptr);
      EXPECT_EQ(RrText(patterns->m_sText), c.patterns);
    } else {
      EXPECT_EQ(patterns, nullptr);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Property and field values

zCMetaProperty* RrProperty(const char* owner, const char* name) {
  return static_cast<zCMetaProperty*>(RrOwnMember(*RrFind(owner), name));
}

TEST(zRendererRegistration, TheOmniLightsPositionPropertyReadsWritesBackAndMovesTheLight) {
  zStartProgramRegistry();
  zCMetaProperty* position = RrProperty("zC3dOmniLight", "GetTranslation/SetTranslation");
  ASSERT_NE(position, nullptr);
  zC3dOmniLight light;
  light.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  zCValueHolder value;
  ASSERT_TRUE(position->GetValue(&light, value, -1));
  EXPECT_TRUE(value.IsOwned()) << "an owned copy, not a view of the light";
  ASSERT_TRUE(position->SetValue(&light, value, -1));
  EXPECT_EQ(light.GetTranslation(), zCVec3(1.0f, 2.0f, 3.0f));
  const zCVec3 moved(-4.0f, 0.5f, 8.0f);
  value.SetCopy(zTMetaTypeOf<zCVec3>(), &moved);
  ASSERT_TRUE(position->SetValue(&light, value, -1));
  EXPECT_EQ(light.GetTranslation(), moved);
}

TEST(zRendererRegistration, AMaterialsMultiplierReadsItsGetterAndOnlyAccessorPairsAreWritten) {
  zStartProgramRegistry();
  zCMaterial material;
  material.m_fSpecPowerMul = 0.75f;
  zCMetaProperty* power = RrProperty("zCMaterial", "GetSpecPowerMul/UiSetSpecPowerMul");
  zCMetaProperty* diffuse = RrProperty("zCMaterial", "UiGetDiffuse");
  ASSERT_NE(power, nullptr);
  ASSERT_NE(diffuse, nullptr);
  zCValueHolder value;
  ASSERT_TRUE(power->GetValue(&material, value, -1));
  EXPECT_EQ(*static_cast<const zFloat*>(zHolderValueAddress(value)), material.GetSpecPowerMul());
  EXPECT_TRUE(power->CanSet());
  EXPECT_FALSE(diffuse->CanSet());
  // Writing a read-only property is refused and changes nothing.
  ASSERT_TRUE(diffuse->GetValue(&material, value, -1));
  EXPECT_FALSE(diffuse->SetValue(&material, value, -1));
}

TEST(zRendererRegistration, AParameterSetFieldIsNeverWrittenThroughReflection) {
  zStartProgramRegistry();
  zCMaterialOverride target, source;
  source.m_oPxParams.AddFloatParam(zMakeShaderParamName("Glow"_zl));
  target.m_oPxParams.AddIntParam(zMakeShaderParamName("Kept"_zl));
  zCMetaMember* pixel = RrOwnMember(*RrFind("zCMaterialOverride"), "m_oPxParams");
  ASSERT_NE(pixel, nullptr);
  zCValueHolder value;
  value.Borrow(zCShaderParamSet::GetStaticMetaClass(), &source.m_oPxParams);
  EXPECT_EQ(RrErrorsNaming("zCShaderParamSet", [&] { EXPECT_FALSE(pixel->SetValue(&target, value, -1)); }), 1);
  ASSERT_EQ(target.m_oPxParams.m_apParams.GetCount(), 1u);
  EXPECT_TRUE(target.m_oPxParams.m_apParams[0]->m_oName.m_sName.Equals("Kept"_zl));
}

// A holder of ramps: the float-ramp field kind on a class of its own.
TEST(zRendererRegistration, AFloatRampFieldSetFromAnotherRampHoldsExactlyTheSourcesKeysInOrder) {
  zStartProgramRegistry();
  zCMetaMember* field =
      RrOwnMember(*zCAdvancedLensRenderQuadParam::GetStaticMetaClass(), "m_oEmissionAngleIntensity");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetType(), zCFloatRamp::GetStaticMetaClass());
  zCAdvancedLensRenderQuadParam quad;
  quad.m_oEmissionAngleIntensity.SetKey(0.3f, 6.0f);
  quad.m_oEmissionAngleIntensity.SetKey(0.9f, 7.0f);
  ASSERT_EQ(quad.m_oEmissionAngleIntensity.GetCount(), 5u) << "more keys than the source, so none may linger";
  zCFloatRamp source;
  source.SetKey(0.0f, 5.0f);
  source.SetKey(0.5f, 0.25f);
  source.SetKey(1.0f, 2.0f);
  zCValueHolder value;
  value.Borrow(zCFloatRamp::GetStaticMetaClass(), &source);
  ASSERT_TRUE(field->SetValue(&quad, value, -1));
  std::vector<std::pair<zFloat, zFloat>> keys;
  for (auto* node = quad.m_oEmissionAngleIntensity.Begin(); !zCFloatRamp::AtEnd(node); node = node->m_pNext)
    keys.emplace_back(zCFloatRamp::TimeOf(node), zCFloatRamp::ValueOf(node));
  EXPECT_EQ(keys, (std::vector<std::pair<zFloat, zFloat>>{{0.0f, 5.0f}, {0.5f, 0.25f}, {1.0f, 2.0f}}));
  EXPECT_EQ(source.GetCount(), 3u) << "the source keeps its keys";
  EXPECT_EQ(quad.m_oIncidenceAngleIntensity.GetCount(), 3u) << "the other ramp is untouched";
  value.Clear();
}

TEST(zRendererRegistration, TheColourFieldOfTheGameFrameworkIsTheKindTheLightsDeclare) {
  zStartProgramRegistry();
  struct Coloured {
    zFloat m_fPad = 0.0f;
    zCColor m_cColor{0.25f, 0.5f, 0.75f, 1.0f};
  };
  zCMetaClass* meta = zCreateMetaClass();
  zCMetaField* field = zCreateColorMemberAdapter(meta, 0xd3dd, "m_cColor"_zl, zUInt32(offsetof(Coloured, m_cColor)));
  zCMetaMember* lights = RrOwnMember(*RrFind("zC3dLightBase"), "m_cColor");
  ASSERT_NE(lights, nullptr);
  EXPECT_EQ(field->GetType(), lights->GetType());
  EXPECT_EQ(field->GetKind(), lights->GetKind());
  EXPECT_EQ(field->GetId(), 0xd3ddu);
  EXPECT_EQ(meta->GetFields().GetCount(), 1u);
  Coloured object;
  zCValueHolder value;
  ASSERT_TRUE(field->GetValue(&object, value, -1));
  EXPECT_EQ(RrValueText(value), "(0.25, 0.5, 0.75, 1)");
  const zCColor red(1.0f, 0.0f, 0.0f, 1.0f);
  value.SetCopy(zTMetaTypeOf<zCColor>(), &red);
  ASSERT_TRUE(field->SetValue(&object, value, -1));
  EXPECT_EQ(object.m_cColor, red);
  EXPECT_EQ(object.m_fPad, 0.0f);
  value.Clear();
  delete meta;
}

TEST(zRendererRegistration, TheThreeStateBoxesReadAndStoreTheirValues) {
  zStartProgramRegistry();
  zCTriBool value;
  const struct {
    const char* property;
    zInt32 stored;
  } boxes[] = {{"UiGetIsTrue/UiSetIsTrue", 1}, {"UiGetIsFalse/UiSetIsFalse", 0}, {"UiGetIsDefault/UiSetIsDefault", 2}};
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.property);
    zCMetaProperty* property = RrProperty("zCTriBool", box.property);
    ASSERT_NE(property, nullptr);
    zCValueHolder holder;
    const bool unchecked = false, checked = true;
    holder.SetCopy(zTMetaTypeOf<bool>(), &unchecked);
    ASSERT_TRUE(property->SetValue(&value, holder, -1));
    EXPECT_NE(value.m_iValue, box.stored) << "unchecking a box stores nothing";
    holder.SetCopy(zTMetaTypeOf<bool>(), &checked);
    ASSERT_TRUE(property->SetValue(&value, holder, -1));
    EXPECT_EQ(value.m_iValue, box.stored);
    ASSERT_TRUE(property->GetValue(&value, holder, -1));
    EXPECT_TRUE(*static_cast<const bool*>(zHolderValueAddress(holder)));
  }
}

TEST(zRendererRegistration, TheHelpTextIsOneKeyedAttributeAndAHoldersNewCopyReplacesItsOldOne) {
  zStartProgramRegistry();
  zCMetaClass* meta = zCreateMetaClass();
  zCMetaField* field = zNewMetaField<zFloat>(meta, 0xd3de, "m_fWidthHeightRatio"_zl, 0);
  field->SetAttribute(zMETA_ATTR_HELP, "first"_zl);
  field->SetAttribute(zMETA_ATTR_HELP, "The flare is square with a width/height ratio of 100%"_zl);
  int helpTexts = 0;
  for (const zCMetaAttribute* attribute : field->GetAttributes()) helpTexts += attribute->m_uKey == 14857u;
  ASSERT_EQ(helpTexts, 1) << "set again, not appended";
  EXPECT_EQ(RrText(field->FindOwnAttribute(14857)->m_sText), "The flare is square with a width/height ratio of 100%");
  delete meta;

  // Each owned copy gives back the one before it: the heap holds one text however often it is set.
  const zCString first("a text long enough to live on the engine heap, not inside the string"_zl);
  const zCString second("another text long enough to live on the engine heap, not in the string"_zl);
  zCValueHolder holder;
  ASSERT_TRUE(holder.SetCopy(zTMetaTypeOf<zCString>(), &first));
  ASSERT_TRUE(holder.SetCopy(zTMetaTypeOf<zCString>(), &second));
  const zSize inUse = zheap::Stats().inUseBytes;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(holder.SetCopy(zTMetaTypeOf<zCString>(), &second));
  EXPECT_EQ(zheap::Stats().inUseBytes, inUse);
  EXPECT_TRUE(static_cast<const zCString*>(holder.GetInstance())->Equals(second));
}

// ---------------------------------------------------------------------------------------------------
// Bone poses

TEST(zRendererRegistration, ResizingBonePosesAppendsIdentitiesAndShrinksByTheArrayRule) {
  zCTArray<zSBonePose> poses;
  zResizeBonePoseArray(poses, 3);
  ASSERT_EQ(poses.GetCount(), 3u);
  EXPECT_EQ(poses.GetCapacity(), 8u);
  for (const zSBonePose& pose : poses) {
    EXPECT_EQ(pose.m_oRotation, zCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(pose.m_v3Position, zCVec3(0.0f, 0.0f, 0.0f));
  }
  zResizeBonePoseArray(poses, 0);
  EXPECT_EQ(poses.GetCount(), 0u);
  EXPECT_EQ(poses.GetCapacity(), 0u);
  EXPECT_EQ(poses.GetItems(), nullptr);

  const struct {
    zUInt n;
    zUInt capacity;
  } shrinks[] = {{20, 20}, {33, 64}, {5, 8}, {40, 64}};
  for (const auto& shrink : shrinks) {
    SCOPED_TRACE(shrink.n);
    zCTArray<zSBonePose> many;
    many.SetCapacity(64);
    zResizeBonePoseArray(many, 40);
    ASSERT_EQ(many.GetCapacity(), 64u);
    for (zUInt i = 0; i < 40; ++i) many[i].m_v3Position = zCVec3(zFloat(i), 0.0f, 0.0f);
    zResizeBonePoseArray(many, shrink.n);
    EXPECT_EQ(many.GetCount(), shrink.n);
    EXPECT_EQ(many.GetCapacity(), shrink.capacity);
    for (zUInt i = 0; i < shrink.n; ++i) EXPECT_EQ(many[i].m_v3Position.m_fX, zFloat(i)) << "kept poses stay";
  }
}

}  // namespace

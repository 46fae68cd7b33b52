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
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zTriBool.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zColorMember.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/render/zLensQuadParam.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/z3dGraphNode.h"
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

// Copies by the stored length, so a name or label becomes a std::string that gtest can compare by
// value and print when a check fails.
std::string RrText(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

// One row of the unit tables, reduced to what the checks need: the class's name as text, and which
// of the table's two macros the row was handed to.
struct RrListRow {
  const char* name;
  bool built;
};

// The unit tables are macros that apply the first argument to rows of built classes and the second
// to rows held for later. The trailing comma belongs to the row macro, which is why the three
// tables can stand side by side in one initializer with nothing between them.
#define Z_RR_ROW(T) RrListRow{#T, true},
#define Z_RR_LATER(T) RrListRow{#T, false},
// The order of the three tables is the order being tested, so swapping them here would break the
// position-by-position comparison with kRrClasses.
const RrListRow kRrQueue[] = {Z_RENDERER_UNIT_CLASSES(Z_RR_ROW, Z_RR_LATER) Z_RENDER_LAYER_UNIT_CLASSES(Z_RR_ROW, Z_RR_LATER)
                                  Z_GL_MODULE_UNIT_CLASSES(Z_RR_ROW, Z_RR_LATER)};
#undef Z_RR_ROW
#undef Z_RR_LATER

// Every class of the renderer's tables and whether flag 0x40 refuses making and copying it through
// its meta class.
struct RrClassRow {
  // Also the key for the registry lookup and the text expected between quotes in the error line of
  // a refused class.
  const char* name;
  // Expected state of zMETA_ABSTRACT on the meta class. When true, the class is also put through
  // the refusal test, which expects both Construct and CopyConstruct to answer null.
  bool refused;
};
// The first 53 rows must match kRrQueue index by index, so a class added to a unit table needs its
// row here at the same position, not at the end. The eight rows after them are outside that
// comparison and go through the registry checks only.
const RrClassRow kRrClasses[] = {
    {"zCAdvancedLensRenderQuadParam", false},
    {"zCBone", false},
    {"zCSkeleton", false},
    {"zCAnimLerpNode", false},
    {"zCAnimAutoLerpNode", false},
    {"zIRenderModule", true},
    {"zCFloatShaderParam", false},
    {"zCFloatArrayShaderParam", false},
    {"zCIntShaderParam", false},
    {"zCIntArrayShaderParam", false},
    {"zCVec2ShaderParam", false},
    {"zCVec2ArrayShaderParam", false},
    {"zCVec3ShaderParam", false},
    {"zCVec3ArrayShaderParam", false},
    {"zCVec4ShaderParam", false},
    {"zCVec4ArrayShaderParam", false},
    {"zCMatrix4ShaderParam", false},
    {"zCMatrix4ArrayShaderParam", false},
    {"zCTextureShaderParam", false},
    {"zCTextureArrayShaderParam", false},
    {"zCRenderTarget", false},
    {"zCGfxView", false},
    {"zCMeshBuffer", false},
    {"zCMesh", false},
    {"zCLmSettings", false},
    {"zI2dRenderModule", true},
    {"zIRenderLayer", true},
    {"zCDependantRenderLayer", false},
    {"zCShadowRenderLayer", false},
    {"zCLensRenderLayer", false},
    {"zCViewRenderLayer", false},
    {"zCPostFxRenderLayer", false},
    {"zCSpriteAnimDef", false},
    {"zCSpriteSheet", false},
    {"zCTrailTank", false},
    {"zITrailGraphic3dObject", false},
    {"zCTrailGraphic3dObject", false},
    {"zCRopeTrail3dObject", false},
    {"zIVisualEffect", false},
    {"zIVisualEffectSetting", true},
    {"zCVisualEffectSettings", false},
    {"zCVisualEffectParticle", false},
    {"zCVisualEffectParticleSetting", false},
    {"zC3dParticleEmitterBox", false},
    {"zC3dParticleEmitterBoxSettings", false},
    {"zC3dParticleEmitterPoint", false},
    {"zC3dParticleEmitterPointSettings", false},
    {"zC3dParticleEmitterSphere", false},
    {"zC3dParticleEmitterSphereSettings", false},
    {"zCGlRenderModule", true},
    {"zCCgRenderModule", true},
    {"zCShaderVariantCache", false},
    {"zCGl2dRenderModule", true},
    // Held by the renderer's units, queued by the main unit's list.
    {"zIMapStorage", false},
    {"zCTriBool", false},
    {"zCAnimationTrack", false},
    {"zICineBloc", true},
    {"zCTexture", false},
    {"zCMaterial", false},
    {"zCMaterialOverride", false},
    {"zCFont", false},
};

// Scans the queue and lets the first row of that name decide. A name found in no row counts as not
// pending, which is the answer for the classes that the main unit's list queues.
bool RrIsPending(const char* name) {
  for (const RrListRow& row : kRrQueue)
    if (std::string(row.name) == name) return !row.built;
  return false;
}

// Two separate checks: the tables' order against kRrClasses, which needs no registry, and then
// each row's meta class as start-up left it. A class that is absent is printed as pending, while
// one that is present must have its row among the built ones.
TEST(zRendererRegistration, TheQueueHoldsTheTablesInOrderAndEveryBuiltClassIsFoundByIdAndName) {
  zStartProgramRegistry();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // One term for each group of rows, 53 in all. It is an assertion because the next loop uses the
  // queue's index on kRrClasses: a queue longer than that table would read past its end.
  ASSERT_EQ(std::size(kRrQueue), 27u + 7u + 15u + 4u);
  // The queue is the tables' order: compare its names with the class rows of the same part.
  for (size_t i = 0; i < std::size(kRrQueue); ++i) EXPECT_EQ(std::string(kRrQueue[i].name), kRrClasses[i].name) << i;

  std::string pending;
  for (const RrClassRow& row : kRrClasses) {
    SCOPED_TRACE(row.name);
    zCMetaClass* meta = zTestFindClass(row.name);
    // An absent class does not fail the test. Its name goes to the printed list and the checks
    // below are skipped, since they all need a meta class.
    if (!meta) {
      // Held for a class that is not built yet, as the main unit's LATER rows are.
      pending += std::string(" ") + row.name;
      continue;
    }
    // Fails as soon as a class is built while its table row still uses the LATER macro, so the row
    // has to be moved to the built form together with the class.
    EXPECT_FALSE(RrIsPending(row.name)) << "built, yet its row is held for later";
    // The name lookup and the id lookup must end at the same object. Two classes declared with one
    // id would show up here, because at most one of them can be the answer for it.
    EXPECT_EQ(lister.FindById(meta->GetId()), meta);
    EXPECT_EQ(meta->HasFlags(zMETA_ABSTRACT), row.refused);
    EXPECT_FALSE(meta->HasFlags(zMETA_NATIVE));
  }
  std::cout << "[ pending  ] classes of the renderer's tables not built yet:" << pending << "\n";
  // The pointer cached by the class itself and the one the registry hands out must be the same
  // meta class, not two with equal ids.
  EXPECT_EQ(lister.FindById(zIRenderModule::GetCachedMetaClass()->GetId()), zIRenderModule::GetCachedMetaClass());
}

TEST(zRendererRegistration, ClassesUnderOneBaseHangInQueueOrderTheLaterOneLast) {
  zStartProgramRegistry();
  // Follows the sibling chain from the first child until it ends, so the names come out in the
  // order the children were linked. The base is dereferenced at once and therefore has to be in
  // the registry already.
  const auto children = [](const char* base) {
    std::vector<std::string> names;
    for (zCMetaClass* child = zTestFindClass(base)->GetChildren().m_pFirst; child; child = child->GetNextSibling())
      names.push_back(RrText(child->GetName()));
    return names;
  };
  EXPECT_EQ(children("zIShaderParam"),
            (std::vector<std::string>{"zCFloatShaderParam", "zCFloatArrayShaderParam", "zCIntShaderParam",
                                      "zCIntArrayShaderParam", "zCVec2ShaderParam", "zCVec2ArrayShaderParam",
                                      "zCVec3ShaderParam", "zCVec3ArrayShaderParam", "zCVec4ShaderParam",
                                      "zCVec4ArrayShaderParam", "zCMatrix4ShaderParam", "zCMatrix4ArrayShaderParam",
                                      "zCTextureShaderParam", "zCTextureArrayShaderParam"}));
  // Five layer classes are queued, but only three hang directly here. The view and post effect
  // layers have zCDependantRenderLayer as their parent, so they appear in the next check and not
  // in this one.
  EXPECT_EQ(children("zIRenderLayer"), (std::vector<std::string>{"zCDependantRenderLayer", "zCShadowRenderLayer", "zCLensRenderLayer"}));
  EXPECT_EQ(children("zCDependantRenderLayer"), (std::vector<std::string>{"zCViewRenderLayer", "zCPostFxRenderLayer"}));
  // The list keeps its tail in a pointer of its own, which the walk above never reads. This checks
  // that the tail moved along with the last class linked.
  EXPECT_EQ(zTestFindClass("zIShaderParam")->GetChildren().m_pLast, zTestFindClass("zCTextureArrayShaderParam"));
}

// A getter called before its class's turn builds the base first and links the class under it; the
// base's own queued getter later finds it and builds nothing twice.
void RrBuildChildrenBeforeTheirTurn() {
  // Each pair holds the address of the base's cache, not its value: the cache is to be read after
  // the child's getter has run, and a value copied into this table would date from before that.
  const struct {
    zFnMetaClassGetter child;
    zCMetaClass** baseCache;
  } pairs[] = {
      {&zCAnimAutoLerpNode::GetStaticMetaClass, &zCAnimLerpNode::s_pMetaClass},
      {&zCCgRenderModule::GetStaticMetaClass, &zCGlRenderModule::s_pMetaClass},
  };
  // Filled in the order of the pairs, so index i means the same pair in these vectors, in the id
  // arrays and in the loop after start-up.
  std::vector<zCMetaClass*> bases, firstChildren;
  for (const auto& pair : pairs) {
    // The order of these two lines is the test. Only the child's getter is called, then the base's
    // cache is read; calling the base's getter instead would build the base itself and prove
    // nothing about the child having done so.
    zCMetaClass* child = pair.child();
    zCMetaClass* base = *pair.baseCache;
    ASSERT_TRUE(zIsBuiltMetaClass(base)) << "the base was built first";
    EXPECT_EQ(child->GetParent(), base);
    // The child is the newest one under its base at this moment. After start-up the count of one
    // shows that the queued getters did not link it a second time.
    EXPECT_EQ(base->GetChildren().m_pLast, child);
    bases.push_back(base);
    firstChildren.push_back(child);
  }
  // Counted by id: a second build would be another meta class with the same id.
  const zUInt32 baseIds[] = {bases[0]->GetId(), bases[1]->GetId()};
  // Both id arrays are written out for two pairs, while the loop below runs over all pairs. A
  // third pair needs a third entry in each array, or the loop reads beyond them.
  const zUInt32 childIds[] = {firstChildren[0]->GetId(), firstChildren[1]->GetId()};
  // Start-up comes only now, after the getters, so its queue meets classes that already exist.
  zStartProgramRegistry();
  for (size_t i = 0; i < std::size(pairs); ++i) {
    int children = 0, basesBuilt = 0;
    for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
      // Each comparison adds 0 or 1. A total of 2 would mean that a queued getter built the class
      // again, and 0 that the early built one never reached the registry.
      basesBuilt += meta->GetId() == baseIds[i];
      children += meta->GetId() == childIds[i];
    }
    EXPECT_EQ(basesBuilt, 1);
    EXPECT_EQ(children, 1);
    // The cache must still hold the very object seen before start-up, since the children linked
    // then refer to it as their parent.
    EXPECT_EQ(*pairs[i].baseCache, bases[i]);
    EXPECT_EQ(bases[i]->GetChildren().m_uCount, 1u);
  }
}

TEST(zRendererRegistration, AClassBuiltAheadOfItsTurnIsBuiltOnceAfterItsBase) {
  // A fresh process is needed because the registry and the cached meta classes last as long as the
  // process. After any test that has run start-up here, the getters would merely return what is
  // already built.
  zRunInAFreshProcess(&RrBuildChildrenBeforeTheirTurn);
}

// The Error lines the call writes that name the class.
template <class F>
int RrErrorsNaming(const char* name, F&& call) {
  // Everything the call writes to stderr is held back until it is fetched below. Gtest allows one
  // stderr capture at a time, so the call passed in must not start one of its own.
  testing::internal::CaptureStderr();
  call();
  const std::string text = testing::internal::GetCapturedStderr();
  int count = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline. Without this replacement, end + 1 would wrap round to 0
    // and the loop would start over for ever. With "a\nb", start goes 0, 2, 4 and the loop ends
    // because 4 is past the size of 3.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // The name is matched with its quotes, so a line about "zCMeshBuffer" is not counted for
    // zCMesh, whose name it begins with.
    if (line.find("Error") != std::string::npos && line.find(std::string("\"") + name + "\"") != std::string::npos) ++count;
    start = end + 1;
  }
  return count;
}

// Covers two kinds of refusal: classes flagged as abstract, which can be neither made nor copied,
// and renderer objects that can be made but not copied. One class that does construct is checked
// at the end as the contrast.
TEST(zRendererRegistration, MakingOrCopyingARefusedClassThroughItsMetaClassWritesOneErrorAndAnswersNull) {
  zStartProgramRegistry();
  int checked = 0;
  for (const RrClassRow& row : kRrClasses) {
    zCMetaClass* meta = zTestFindClass(row.name);
    if (!row.refused || !meta) continue;
    SCOPED_TRACE(row.name);
    ++checked;
    // Raw storage of the class's size with no object in it. Both calls below must answer null, so
    // nothing ever lives there and it is given back with Free alone, without a destroy.
    void* memory = meta->Alloc();
    // The inner check looks at the answer and the outer one at the log: a refusal without a line,
    // or one reported twice, fails just as an object made by mistake does.
    EXPECT_EQ(RrErrorsNaming(row.name, [&] { EXPECT_EQ(meta->Construct(memory), nullptr); }), 1);
    // No source object exists: the refusal comes before anything reads it.
    const void* source = memory;
    EXPECT_EQ(RrErrorsNaming(row.name, [&] { EXPECT_EQ(meta->CopyConstruct(memory, source), nullptr); }), 1);
    meta->Free(memory);
  }
  // Eight rows of the table are marked as refused. The lower limit leaves room for two that are
  // not built yet, and keeps the test from passing when the loop has skipped every row.
  EXPECT_GE(checked, 6);
  // Render targets, mesh buffers and meshes are made, never copied.
  for (const char* name : {"zCRenderTarget", "zCMeshBuffer", "zCMesh"}) {
    SCOPED_TRACE(name);
    zCMetaClass* meta = zTestFindClass(name);
    // These classes need a real source object, unlike the abstract ones above: they are not
    // flagged, so the refusal tested here is that of the copy operation alone.
    void* object = zNewInstance(*meta);
    ASSERT_NE(object, nullptr);
    void* memory = meta->Alloc();
    EXPECT_EQ(RrErrorsNaming(name, [&] { EXPECT_EQ(meta->CopyConstruct(memory, object), nullptr); }), 1);
    // The refused copy left the storage without an object, so it is only freed, while the source
    // was constructed and goes through zDeleteInstance.
    meta->Free(memory);
    zDeleteInstance(*meta, object);
  }
  zCMetaClass* triBool = zTestFindClass("zCTriBool");
  auto* made = static_cast<zCTriBool*>(zNewInstance(*triBool));
  ASSERT_NE(made, nullptr);
  // A fresh box is in its third state, 2, which is why the member table expects "Default" to read
  // true and both "True" and "False" to read false.
  EXPECT_EQ(made->m_iValue, 2);
  zDeleteInstance(*triBool, made);
}

// ---------------------------------------------------------------------------------------------------
// Declared members

// What a value of a basic kind reads as: floats to seven digits, colours as their four channels.
std::string RrValueText(const zCValueHolder& holder) {
  // Turns a holder's value into the text used in the table's initial column. The basic kinds are
  // told apart by type name, colours and ramps by comparing meta type pointers. A holder without a
  // type or a value, and any type not handled here, gives "-".
  const zCMetaType* type = holder.GetType();
  const void* value = zHolderValueAddress(holder);
  if (!type || !value) return "-";
  const std::string name = RrText(type->GetName());
  char text[96];
  // Seven significant digits hide the rounding of a 32-bit float: the float nearest 0.1 prints as
  // "0.1", and the one nearest pi / 2 as "1.570796". Expected values in the table must be written
  // to the same precision.
  if (name == "zFloat") std::snprintf(text, sizeof text, "%.7g", double(*static_cast<const zFloat*>(value)));
  else if (name == "zBool") std::snprintf(text, sizeof text, "%s", *static_cast<const bool*>(value) ? "true" : "false");
  else if (name == "zUInt") std::snprintf(text, sizeof text, "%u", *static_cast<const zUInt32*>(value));
  else if (type == zTMetaTypeOf<zCColor>()) {
    const zCColor& c = *static_cast<const zCColor*>(value);
    std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", double(c.m_fR), double(c.m_fG), double(c.m_fB), double(c.m_fA));
  } else if (type == zCFloatRamp::GetStaticMetaClass()) {
    const auto& ramp = *static_cast<const zCFloatRamp*>(value);
    std::string keys;
    // Walks the keys in list order and reuses the one buffer for each. The separator is written
    // before every key but the first, giving for example "(0, 1), (0.6, 0.6), (1, 0)", so a key
    // out of order changes the text.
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

// Uses AppendName, which writes the type's full name into a string, because the table also expects
// pointer types, such as "zCTexture*". A member without a type gives an empty name.
std::string RrTypeName(const zCMetaType* type) {
  if (!type) return "";
  zCString name;
  type->AppendName(name);
  return RrText(name);
}

// One expected member. Rows are filled by position, so a new field has to go after the existing
// ones and needs a default, as help has, if the present rows are to stay as they are.
struct RrMemberRow {
  const char* owner;     // the declaring class
  const char* sample;    // the class made to read the default (the owner itself unless it is abstract)
  const char* name;      // stored name
  // Chooses the expected member kind and, when true, adds the checks on the getter and setter.
  bool property;
  const char* type;      // the value type's name
  const char* label;     // "" for none
  const char* unit;      // the unit's symbol, "" for none
  const char* constraint;  // the constraint as it describes itself, "" for none
  const char* initial;   // the value an object starts with, "-" when not read here
  // For a property this also states whether it has a setter and whether it is an accessor pair;
  // the test expects the three to agree.
  bool writable;
  const char* help = "";  // the help text, "" for none
};

// Members that the static constructors of the built renderer classes declare.
const RrMemberRow kRrMembers[] = {
    {"zC3dLightBase", "zC3dOmniLight", "m_fAmbientIntensity", false, "zFloat", "Ambient", "", "clamp to range [0..10]", "0", true},
    {"zC3dLightBase", "zC3dOmniLight", "m_fDiffuseIntensity", false, "zFloat", "Diffuse", "", "clamp to range [0..10]", "1", true},
    {"zC3dLightBase", "zC3dOmniLight", "m_cColor", false, "zCColor", "", "", "", "(1, 1, 1, 1)", true},
    {"zC3dSpotLight", "zC3dSpotLight", "m_fDistMin", false, "zFloat", "Distance min", "m", "minimum 0", "0", true},
    {"zC3dSpotLight", "zC3dSpotLight", "m_fDistMax", false, "zFloat", "Distance max", "m", "minimum 0", "20", true},
    {"zC3dSpotLight", "zC3dSpotLight", "m_fAngleMax", false, "zFloat", "Angle max", "rad", "clamp to range [0..3.14159]", "0.9817477", true},
    {"zC3dOmniLight", "zC3dOmniLight", "GetTranslation/SetTranslation", true, "zCVec3", "Position", "", "", "-", true},
    {"zC3dOmniLight", "zC3dOmniLight", "m_fDistMin", false, "zFloat", "Min distance", "m", "minimum 0", "0", true},
    {"zC3dOmniLight", "zC3dOmniLight", "m_fDistMax", false, "zFloat", "Max distance", "m", "minimum 0", "20", true},
    {"zCLmSettings", "zCLmSettings", "m_bAmbientOc", false, "zBool", "", "", "", "false", true},
    {"zCLmSettings", "zCLmSettings", "m_bGlobalIllum", false, "zBool", "", "", "", "false", true},
    {"zCLmSettings", "zCLmSettings", "m_fGiEmissiveFactor", false, "zFloat", "", "", "", "0.1", true},
    {"zCLmSettings", "zCLmSettings", "m_fGiDistanceMax", false, "zFloat", "", "", "", "15", true},
    {"zCLmSettings", "zCLmSettings", "m_fLumelRatio", false, "zFloat", "", "", "", "1", true},
    {"zCLmSettings", "zCLmSettings", "m_uGiPassCount", false, "zUInt", "", "", "", "30", true},
    {"zCLmSettings", "zCLmSettings", "m_fAoDistanceMax", false, "zFloat", "", "", "", "3", true},
    {"zCLmSettings", "zCLmSettings", "m_fAoContrast", false, "zFloat", "", "", "", "10", true},
    {"zCLmSettings", "zCLmSettings", "m_uAoRaysCount", false, "zUInt", "", "", "", "1000", true},
    {"zCMeshBuffer", "zCMeshBuffer", "UiGetTriMesh", true, "zSTriangleMesh*", "Triangle mesh", "", "", "-", false},
    {"zCMesh", "zCMesh", "UiGetMaterial", true, "zCMaterial*", "Runtime material", "", "", "-", false},
    {"zCMesh", "zCMesh", "UiGetMeshBuffer", true, "zCMeshBuffer*", "Runtime mesh buffer", "", "", "-", false},
    {"zCTexture", "zCTexture", "GetWidth", true, "zUInt", "Width", "", "", "-", false},
    {"zCTexture", "zCTexture", "GetHeight", true, "zUInt", "Height", "", "", "-", false},
    {"zCMaterial", "zCMaterial", "UiGetDiffuse", true, "zCTexture*", "Diffuse map", "", "", "-", false},
    {"zCMaterial", "zCMaterial", "UiGetNormal", true, "zCTexture*", "Normal map", "", "", "-", false},
    {"zCMaterial", "zCMaterial", "UiGetSpec", true, "zCTexture*", "Spec map", "", "", "-", false},
    {"zCMaterial", "zCMaterial", "UiGetShader", true, "zCShader*", "Shader", "", "", "-", false},
    {"zCMaterial", "zCMaterial", "GetSpecPowerMul/UiSetSpecPowerMul", true, "zFloat", "Specular power multiplier", "%", "", "-", true},
    {"zCMaterial", "zCMaterial", "GetSpecIntensityMul/UiSetSpecIntensityMul", true, "zFloat", "Specular factor multiplier", "%", "", "-", true},
    {"zCMaterial", "zCMaterial", "m_bUsesNormalOutput", false, "zBool", "", "", "", "false", true},
    {"zCMaterial", "zCMaterial", "m_bUsesVertexColor", false, "zBool", "", "", "", "true", true},
    {"zCMaterialOverride", "zCMaterialOverride", "m_oVxParams", false, "zCShaderParamSet", "Vertex", "", "", "-", true},
    {"zCMaterialOverride", "zCMaterialOverride", "m_oPxParams", false, "zCShaderParamSet", "Pixel", "", "", "-", true},
    {"zCTriBool", "zCTriBool", "UiGetIsDefault/UiSetIsDefault", true, "zBool", "Default", "", "", "true", true},
    {"zCTriBool", "zCTriBool", "UiGetIsTrue/UiSetIsTrue", true, "zBool", "True", "", "", "false", true},
    {"zCTriBool", "zCTriBool", "UiGetIsFalse/UiSetIsFalse", true, "zBool", "False", "", "", "false", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fRotation", false, "zFloat", "Rotation", "rad", "", "0", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fDispersal", false, "zFloat", "Dispersal", "x", "", "1", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fScreenHalfHeight", false, "zFloat", "Screen height", "x", "clamp to range [0..100]", "0.2", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fWidthHeightRatio", false, "zFloat", "Width/height ratio", "x", "clamp to range [0..100]", "1", true, "The flare is square with a width/height ratio of 100%"},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fEmissionAngleMax", false, "zFloat", "Emission max", "rad", "clamp to range [0.01..3.14159]", "1.570796", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_oEmissionAngleIntensity", false, "zCFloatRamp", "Emission ramp", "", "", "(0, 1), (0.6, 0.6), (1, 0)", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_fIncidenceAngleMax", false, "zFloat", "Incidence max", "rad", "clamp to range [0.01..3.14159]", "1.570796", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_oIncidenceAngleIntensity", false, "zCFloatRamp", "Incidence ramp", "", "", "(0, 1), (0.6, 0.6), (1, 0)", true},
    {"zCAdvancedLensRenderQuadParam", "zCAdvancedLensRenderQuadParam", "m_cColor", false, "zCColor", "Color", "x", "", "(1, 1, 1, 1)", true},
};

// Looks up each row's member in its declaring class and compares the declaration first, without
// any object. Only rows that state an initial value go on to make a sample object and read it.
TEST(zRendererRegistration, EveryDeclaredMemberHasItsTypeLabelUnitConstraintAndInitialValue) {
  zStartProgramRegistry();
  for (const RrMemberRow& row : kRrMembers) {
    SCOPED_TRACE(std::string(row.owner) + " " + row.name);
    zCMetaClass* meta = zTestFindClass(row.owner);
    ASSERT_NE(meta, nullptr);
    zCMetaMember* member = zTestFindOwnMember(*meta, row.name);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetKind(), row.property ? zMETA_KIND_PROPERTY : zMETA_KIND_FIELD);
    EXPECT_EQ(RrTypeName(member->GetType()), row.type);
    EXPECT_EQ(RrText(member->GetLabel()), row.label);
    const zSPhysicalUnit* unit = member->GetUnits().storage;
    EXPECT_EQ(std::string(unit ? unit->abbreviation : ""), row.unit);
    // The descriptions of all constraints are joined with nothing between them. A handler that is
    // no constraint leaves its text empty and adds nothing, so "" in the table means no
    // constraint, not necessarily no handler.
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
      // Writable properties are the ones stored under a "Get.../Set..." name pair; a property with
      // a getter alone must not count as a pair.
      EXPECT_EQ(property->IsAccessorPair(), row.writable);
    }
    if (std::string(row.initial) != "-") {
      // Owner and sample differ for zC3dLightBase, whose members are read from a zC3dOmniLight.
      // For the other rows that get here they are the same class.
      zCMetaClass* sample = zTestFindClass(row.sample);
      void* object = zNewInstance(*sample);
      ASSERT_NE(object, nullptr);
      zCValueHolder value;
      // Index -1 asks for the member as a whole and not for an element of a list.
      EXPECT_TRUE(member->GetValue(object, value, -1));
      EXPECT_EQ(RrValueText(value), row.initial);
      // A holder can refer to storage it does not own, so it is emptied while the object still
      // exists and only then is the object destroyed.
      value.Clear();
      zDeleteInstance(*sample, object);
    }
  }
}

// Class-level declarations: label, icon and resource file patterns.
TEST(zRendererRegistration, StaticConstructorsGiveTheClassesTheirLabelsIconsAndFilePatterns) {
  zStartProgramRegistry();
  const struct {
    const char* name;
    const char* label;
    const char* icon;  // null: the default one
    const char* patterns;  // null: none of the class's own
  } cases[] = {
      {"zC3dLightBase", "Light base", nullptr, nullptr},
      {"zC3dSpotLight", "Spot light", nullptr, nullptr},
      {"zC3dOmniLight", "Omni light", nullptr, nullptr},
      {"zC3dDirectionalLight", "Directional light", nullptr, nullptr},
      {"zCLmSettings", "", nullptr, nullptr},
      {"zCMeshBuffer", "MeshBuffer", "@ui\\icon_geometry.png", nullptr},
      {"zCMesh", "Mesh", "@ui\\icon_geometry.png", nullptr},
      {"zCTexture", "Texture", "@ui\\texture-16.png", "*.jpg;*.png;*.psd;*.dxt;*.bmp;*.ico;*.tga;*.tif"},
      {"zCMaterial", "Material", "@ui\\material.png", "*.mat.zt"},
      {"zCMaterialOverride", "Material Override", nullptr, nullptr},
      {"zIShaderParam", "Shaders param", nullptr, nullptr},
      {"zCSkeleton", "Skeleton", nullptr, nullptr},
      {"zCRenderTarget", "RenderTarget", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCMetaClass* meta = zTestFindClass(c.name);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(RrText(meta->GetLabel()), c.label);
    // A null icon in the row means that nothing is compared, so a class with an icon of its own
    // would still pass there.
    if (c.icon) {
      EXPECT_EQ(RrText(meta->GetIcon()), c.icon);
    }
    // Only the class's own attribute is looked up. Unlike the icon, a null in the row is checked:
    // the class must declare no patterns itself.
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
  // The cast is not checked, so the name must be that of a property and not of a field, and the
  // class must be in the registry. A member that is not found stays null through the cast, and the
  // callers assert on it.
  return static_cast<zCMetaProperty*>(zTestFindOwnMember(*zTestFindClass(owner), name));
}

TEST(zRendererRegistration, TheOmniLightsPositionPropertyReadsWritesBackAndMovesTheLight) {
  zStartProgramRegistry();
  zCMetaProperty* position = RrProperty("zC3dOmniLight", "GetTranslation/SetTranslation");
  ASSERT_NE(position, nullptr);
  zC3dOmniLight light;
  // The position is set through the light's own method and read through the property, so the two
  // are shown to meet in the same value. Writing the value straight back must then leave the light
  // where it was.
  light.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  zCValueHolder value;
  ASSERT_TRUE(position->GetValue(&light, value, -1));
  EXPECT_TRUE(value.IsOwned()) << "an owned copy, not a view of the light";
  ASSERT_TRUE(position->SetValue(&light, value, -1));
  EXPECT_EQ(light.GetTranslation(), zCVec3(1.0f, 2.0f, 3.0f));
  const zCVec3 moved(-4.0f, 0.5f, 8.0f);
  // The holder's earlier copy is replaced by the new position. All three coordinates differ from
  // the old ones, so one that was not written would be noticed.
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
  // Compared with what the getter returns, not with the 0.75 stored above, so the check follows
  // the getter even if it does more than return the field.
  EXPECT_EQ(*static_cast<const zFloat*>(zHolderValueAddress(value)), material.GetSpecPowerMul());
  EXPECT_TRUE(power->CanSet());
  EXPECT_FALSE(diffuse->CanSet());
  // Writing a read-only property is refused and changes nothing.
  ASSERT_TRUE(diffuse->GetValue(&material, value, -1));
  // The holder was just filled by this same property and so has exactly its type. The refusal can
  // therefore only come from the missing setter, not from a value that does not fit.
  EXPECT_FALSE(diffuse->SetValue(&material, value, -1));
}

TEST(zRendererRegistration, AParameterSetFieldIsNeverWrittenThroughReflection) {
  zStartProgramRegistry();
  zCMaterialOverride target, source;
  // The two sets each hold one parameter, but of different kinds and names. An assignment that
  // replaced the target's set would show "Glow", and one that merged them would show two
  // parameters.
  source.m_oPxParams.AddFloatParam(zMakeShaderParamName("Glow"_zl));
  target.m_oPxParams.AddIntParam(zMakeShaderParamName("Kept"_zl));
  zCMetaMember* pixel = zTestFindOwnMember(*zTestFindClass("zCMaterialOverride"), "m_oPxParams");
  ASSERT_NE(pixel, nullptr);
  zCValueHolder value;
  // Borrow makes the holder refer to the source's set in place, so no copy of a parameter set is
  // needed to attempt the write.
  value.Borrow(zCShaderParamSet::GetStaticMetaClass(), &source.m_oPxParams);
  EXPECT_EQ(RrErrorsNaming("zCShaderParamSet", [&] { EXPECT_FALSE(pixel->SetValue(&target, value, -1)); }), 1);
  ASSERT_EQ(target.m_oPxParams.m_apParams.GetCount(), 1u);
  EXPECT_TRUE(target.m_oPxParams.m_apParams[0]->m_oName.m_sName.Equals("Kept"_zl));
}

// A holder of ramps: the float-ramp field kind on a class of its own.
TEST(zRendererRegistration, AFloatRampFieldSetFromAnotherRampHoldsExactlyTheSourcesKeysInOrder) {
  zStartProgramRegistry();
  zCMetaMember* field =
      zTestFindOwnMember(*zCAdvancedLensRenderQuadParam::GetStaticMetaClass(), "m_oEmissionAngleIntensity");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetType(), zCFloatRamp::GetStaticMetaClass());
  zCAdvancedLensRenderQuadParam quad;
  // The ramp starts with keys at 0, 0.6 and 1, so these two make five. The source has keys at 0,
  // 0.5 and 1: an assignment that merely set its keys one by one would leave 0.3, 0.6 and 0.9
  // behind and give six.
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
  // Both ramps of the object start with the same three keys; a write through the wrong offset
  // would land in this one.
  EXPECT_EQ(quad.m_oIncidenceAngleIntensity.GetCount(), 3u) << "the other ramp is untouched";
  value.Clear();
}

TEST(zRendererRegistration, TheColourFieldOfTheGameFrameworkIsTheKindTheLightsDeclare) {
  zStartProgramRegistry();
  struct Coloured {
    // Keeps the colour away from offset 0. A field that ignored its offset would read or write
    // this member, and the last check on it would fail.
    zFloat m_fPad = 0.0f;
    zCColor m_cColor{0.25f, 0.5f, 0.75f, 1.0f};
  };
  zCMetaClass* meta = zCreateMetaClass();
  // Creating the field also enters it in the meta class passed in, which is why the class counts
  // one field below with no separate call to add it.
  zCMetaField* field = zCreateColorMemberAdapter(meta, 0xd3dd, "m_cColor"_zl, zUInt32(offsetof(Coloured, m_cColor)));
  zCMetaMember* lights = zTestFindOwnMember(*zTestFindClass("zC3dLightBase"), "m_cColor");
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
  // The order matters, as one box object is used throughout and starts at 2. "True" begins with 2
  // and stores 1, "False" begins with 1 and stores 0, "Default" begins with 0 and stores 2. With
  // "Default" first, its unchecked step would find 2 already there and fail.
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
  // The offset 0 is never used to reach a value: no object of this class is made, the field only
  // serves as a place for attributes.
  zCMetaField* field = zNewMetaField<zFloat>(meta, 0xd3de, "m_fWidthHeightRatio"_zl, 0);
  field->SetAttribute(zMETA_ATTR_HELP, "first"_zl);
  field->SetAttribute(zMETA_ATTR_HELP, "The flare is square with a width/height ratio of 100%"_zl);
  int helpTexts = 0;
  // Counts by the number itself although the text was set under zMETA_ATTR_HELP, so the test also
  // holds the constant to that number.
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
  // Measured once the holder already owns a copy of the second text. Each further set must take
  // and give back the same amount; if the old copies stayed, three more texts would be on the heap
  // at the end.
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
  // Three poses in an empty array already get room for eight, the smallest capacity seen here for
  // an array that holds anything.
  EXPECT_EQ(poses.GetCapacity(), 8u);
  for (const zSBonePose& pose : poses) {
    EXPECT_EQ(pose.m_oRotation, zCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(pose.m_v3Position, zCVec3(0.0f, 0.0f, 0.0f));
  }
  // Zero is a case of its own: the storage is given back entirely, and the eight places are not
  // kept.
  zResizeBonePoseArray(poses, 0);
  EXPECT_EQ(poses.GetCount(), 0u);
  EXPECT_EQ(poses.GetCapacity(), 0u);
  EXPECT_EQ(poses.GetItems(), nullptr);

  // Each row shrinks 40 poses in room for 64. The results fit one rule: above half the capacity it
  // stays (33 and 40 keep 64), otherwise it drops to the count but not below 8 (20 gives 20, 5
  // gives 8).
  const struct {
    zUInt n;
    zUInt capacity;
  } shrinks[] = {{20, 20}, {33, 64}, {5, 8}, {40, 64}};
  for (const auto& shrink : shrinks) {
    SCOPED_TRACE(shrink.n);
    zCTArray<zSBonePose> many;
    // Sets the starting capacity directly, so the expected results do not depend on how the array
    // would have grown to 40.
    many.SetCapacity(64);
    zResizeBonePoseArray(many, 40);
    ASSERT_EQ(many.GetCapacity(), 64u);
    // Each pose carries its index, so after shrinking, and possibly moving to new storage, the
    // loop at the end can tell that the first n are still in place and in order.
    for (zUInt i = 0; i < 40; ++i) many[i].m_v3Position = zCVec3(zFloat(i), 0.0f, 0.0f);
    zResizeBonePoseArray(many, shrink.n);
    EXPECT_EQ(many.GetCount(), shrink.n);
    EXPECT_EQ(many.GetCapacity(), shrink.capacity);
    for (zUInt i = 0; i < shrink.n; ++i) EXPECT_EQ(many[i].m_v3Position.m_fX, zFloat(i)) << "kept poses stay";
  }
}

// ---------------------------------------------------------------------------------------------------
// The particle renderer unit

// The unit's classes after start-up: id, parent, label and version, and whether the meta class
// copies them (runtime renderers do; settings and the matrix node refuse).
TEST(zRendererRegistration, TheParticleRendererUnitsClassesCarryTheirTableRows) {
  zStartProgramRegistry();
  struct Row {
    const char* name;
    zUInt32 id;
    const char* parent;
    const char* label;  // "" for none
    zUInt16 major, minor;
    // Whether the meta class has a copy callback. None of these classes is abstract, so the ones
    // that refuse copying can still be made.
    bool copies;
  };
  const Row rows[] = {
      {"zC3dTrailParticleRenderer", 0x7ed882d, "zI3dParticleRenderer", "", 1, 0, true},
      {"zC3dTrailParticleRendererSettings", 0x7ed8831, "zI3dParticleRendererSetting", "Trail Fx", 1, 0, false},
      {"zI3dBillboardParticleRenderer", 0x4bf53af, "zI3dParticleRenderer", "", 1, 0, true},
      {"zI3dBillboardParticleRendererSettings", 0x4bf53f5, "zI3dParticleRendererSetting", "Billboard", 1, 1, false},
      {"zI3dMeshParticleRenderer", 0x4bf64e2, "zI3dParticleRenderer", "", 1, 0, true},
      {"zI3dMeshParticleRendererSettings", 0x4bf64e0, "zI3dParticleRendererSetting", "Mesh spawner", 1, 4, false},
      {"zC3dLightParticleRenderer", 0x6d2143f, "zI3dParticleRenderer", "", 1, 0, true},
      {"zC3dLightParticleRendererSettings", 0x6d21441, "zI3dParticleRendererSetting", "Light", 1, 1, false},
      {"zC3dSubParticleRenderer", 0x6d24166, "zI3dParticleRenderer", "", 1, 0, true},
      {"zC3dSubParticleRendererSettings", 0x6d24163, "zI3dParticleRendererSetting", "Sub particle Fx", 1, 0, false},
      {"zCMatrix3dGraphNode", 0x16fb, "zI3dGraphNode", "3d Graph Node", 1, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Looked up by the id written in the row, with the name checked afterwards, so a class
    // registered under a changed id is reported as missing.
    zCMetaClass* meta = zCMetaClassLister::Get().FindById(row.id);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(RrText(meta->GetName()), row.name);
    ASSERT_NE(meta->GetParent(), nullptr);
    EXPECT_EQ(RrText(meta->GetParent()->GetName()), row.parent);
    // An empty label in the row is not compared, so those rows say nothing about whether the class
    // has one.
    if (*row.label) {
      EXPECT_EQ(RrText(meta->GetLabel()), row.label);
    }
    EXPECT_EQ(meta->GetVersion().m_u16Major, row.major);
    EXPECT_EQ(meta->GetVersion().m_u16Minor, row.minor);
    EXPECT_FALSE(meta->HasFlags(zMETA_ABSTRACT));
    EXPECT_EQ(meta->m_pfnCopy != nullptr, row.copies);
  }
}

// The unit's two template meta types are built on first use, by the renderer settings' static
// constructors, and are in the registry once after start-up.
TEST(zRendererRegistration, TheFlagArrayAndTheMaterialReferenceTypesAreBuiltOnceWithTheirGlue) {
  zStartProgramRegistry();
  zCMetaClass* flags = zTGetFixedArrayMetaClass<zCTriBool, 4>();
  zCMetaClass* reference = zCTResourceRef<zCMaterial>::GetStaticMetaClass();
  ASSERT_NE(flags, nullptr);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(zCTResourceRef<zCMaterial>::GetStaticMetaClass(), reference) << "looked up twice: one meta class";
  // Counted by pointer and not by id, because typed resource references share the id of their
  // template and several of them may be registered.
  int flagTypes = 0, referenceTypes = 0;
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    flagTypes += meta == flags;
    referenceTypes += meta == reference;
  }
  EXPECT_EQ(flagTypes, 1);
  EXPECT_EQ(referenceTypes, 1);

  EXPECT_EQ(flags->GetId(), 0x10CCA8Du);
  const zCMetaMember* block = zTestFindOwnMember(*flags, "m_atBlock");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(RrText(block->GetLabel()), "Element");
  // The length is part of the array type, so the count is answered without an object and null can
  // be passed.
  EXPECT_EQ(block->GetElementCount(nullptr), 4);
  EXPECT_EQ(block->GetType(), zCTriBool::GetStaticMetaClass());

  EXPECT_EQ(reference->GetId(), zCLASSID_TYPED_RESOURCE_REF);
  EXPECT_EQ(reference->GetParent(), zCResourceRef::GetStaticMetaClass());
  // A new reference is empty but already knows which class of resource it may hold, taken from its
  // template argument.
  auto* made = static_cast<zCTResourceRef<zCMaterial>*>(zNewInstance(*reference));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsNull());
  EXPECT_EQ(made->m_pResourceClass, zCMaterial::GetStaticMetaClass());
  EXPECT_FALSE(made->IsBound());

  // The copy shares the handle and counts it; destroying it lets it go.
  zCMaterial material;
  made->GetHandle() = &material;
  // The baseline already includes the reference's own handle. From here the count goes held, held
  // + 1 with the copy, held again when the copy is destroyed, and held - 1 once the reference
  // itself is gone.
  const zUInt32 held = material.GetUseCount();
  void* memory = reference->Alloc();
  auto* copy = static_cast<zCTResourceRef<zCMaterial>*>(reference->CopyConstruct(memory, made));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Peek(), &material);
  EXPECT_EQ(material.GetUseCount(), held + 1);
  // The copy was made in storage taken with Alloc, so its end also takes two steps. Destroy must
  // come first: it lets go of the handle, which freeing the memory alone would not do.
  reference->Destroy(copy);
  reference->Free(memory);
  EXPECT_EQ(material.GetUseCount(), held);
  // The reference is deleted while the material is still alive, since its handle points to that
  // local object and has to lower its count.
  zDeleteInstance(*reference, made);
  EXPECT_EQ(material.GetUseCount(), held - 1);
}

}  // namespace

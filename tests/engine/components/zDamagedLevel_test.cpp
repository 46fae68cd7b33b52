// A level file with one damaged object record: the level loads with its other objects, one error
// line names the record left out, and nothing links to it any more. A record whose end cannot be
// found still fails the whole level.

#include "engine/components/zBasicSoundGo.h"
#include "engine/components/zLightGo.h"
#include "engine/components/zShadowMaskGo.h"
#include "engine/components/zStaticMeshGo.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zGoGraph.h"
#include "engine/game/zLevelStream.h"
#include "engine/audio/zSound.h"
#include "engine/particles/zLensFlare.h"
#include "engine/particles/zRsSettings.h"
#include "engine/particles/zLensRenderLayer.h"
#include "engine/render/zRenderLayer.h"
#include "zGeometryTestData.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The geometry component's classes, and those of the light and sound objects and of level files.
void BuildDamagedLevelRegistry() {
  const bool built = BuildComponentRegistry({
      Z_META_ANNOUNCE(zCStaticMeshGO),        Z_META_ANNOUNCE(zCSound),                Z_META_ANNOUNCE(zCMusic),
      Z_META_ANNOUNCE(zCGoCptSound),          Z_META_ANNOUNCE(zCGoCptMusic),           Z_META_ANNOUNCE(zCBasicSoundGo),
      Z_META_ANNOUNCE(zCGoCptLightBase),      Z_META_ANNOUNCE(zCGoCptOmniLight),       Z_META_ANNOUNCE(zCGoCptSpotLight),
      Z_META_ANNOUNCE(zCGoCptDirectionnalLight), Z_META_ANNOUNCE(zCGoCptLensFlareRuntime), Z_META_ANNOUNCE(zIGoState),
      Z_META_ANNOUNCE(zCGoStateBaseLight),    Z_META_ANNOUNCE(zCBaseLightGo),          Z_META_ANNOUNCE(zCOmniLightGo),
      Z_META_ANNOUNCE(zIRsSettings),          Z_META_ANNOUNCE(zIRsRuntime),            Z_META_ANNOUNCE(zIRsSettingsGroup),
      Z_META_ANNOUNCE(zILensFlareRsSettings), Z_META_ANNOUNCE(zCAdvancedLensFlareSettings), Z_META_ANNOUNCE(zILensFlareRsRuntime),
      Z_META_ANNOUNCE(zCAdvancedLensFlareRuntime), Z_META_ANNOUNCE(zIRenderLayer),     Z_META_ANNOUNCE(zCLensRenderLayer),
      Z_META_ANNOUNCE(zCGameStream),          Z_META_ANNOUNCE(zCResourceUniqueId),     Z_META_ANNOUNCE(zCGameLevelIdentifier),
      Z_META_ANNOUNCE(zCGameLevelLinks),      Z_META_ANNOUNCE(zCGameLevel),            Z_META_ANNOUNCE(zI2dGraphPlug),
      Z_META_ANNOUNCE(zI2dGraphNode),         Z_META_ANNOUNCE(zC2dGraphConnector),     Z_META_ANNOUNCE(zC2dGraph),
      Z_META_ANNOUNCE(zCGoGraph),             Z_META_ANNOUNCE(zCGoGraphNodeObject),    Z_META_ANNOUNCE(zCMatrixGo),
      Z_META_ANNOUNCE(zCCameraGameObject),    Z_META_ANNOUNCE(zCSpotLightShadowMaskGo),
  });
  if (!built) return;
  zAddResourceManagerAttribute(zTestResourceManager<zCSound>());
  zAddResourceManagerAttribute(zTestResourceManager<zCMusic>());
}

template <class T>
T* NewLevelObject(zCGameLevel& level, const char* name) {
  auto* object = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
  object->m_sGoName = zCString(name);
  object->m_pLevel = &level;
  level.m_vpGos.Append(object);
  return object;
}

void AddNodeFor(zCGameLevel& level, zCGameObject* object) {
  auto* node = static_cast<zCGoGraphNodeObject*>(zNewInstance(*zCGoGraphNodeObject::GetStaticMetaClass()));
  node->m_pGo = object;
  level.m_pGoGraph->AddNode(node);
}

enum class zEMiddle { Light, Mesh, Bell, Mask };

// The text of a level file of three objects: the mesh "First" (scale 2, 3, 4), the middle object of
// the given kind and the omni light "Last" (radius 7); its graph has a node for "First" and one for
// the middle object. The middle object's record is the table's second.
std::string ThreeObjectLevel(const zTestFolder& folder, zEMiddle middle) {
  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  zCGameLevel level;
  NewLevelObject<zCStaticMeshGO>(level, "First")->m_oGeometryCpt.m_v3Scale = zCVec3(2.0f, 3.0f, 4.0f);
  zCGameObject* object = nullptr;
  switch (middle) {
    case zEMiddle::Light:
      // A name with braces: only brace lines frame records, never text inside a value.
      object = NewLevelObject<zCOmniLightGo>(level, "} {Lamp");
      static_cast<zCOmniLightGo*>(object)->m_oOmni.SetRadius(9.0f);
      break;
    case zEMiddle::Mesh:
      object = NewLevelObject<zCStaticMeshGO>(level, "Mesh");
      break;
    case zEMiddle::Bell:
      object = NewLevelObject<zCBasicSoundGo>(level, "Bell");
      break;
    case zEMiddle::Mask:
      object = NewLevelObject<zCSpotLightShadowMaskGo>(level, "Mask");
      static_cast<zCSpotLightShadowMaskGo*>(object)->m_pLight.SetTargetName("Last"_zl);
      break;
  }
  NewLevelObject<zCOmniLightGo>(level, "Last")->m_oOmni.SetRadius(7.0f);
  AddNodeFor(level, level.m_vpGos[0]);
  AddNodeFor(level, object);
  const std::string path = folder / "Damaged.level.zt";
  EXPECT_TRUE(zSaveLevelStreamText(path.c_str(), false, &id, &links, &level));
  return zTestFolder::Read(path);
}

// Where the middle object's record lies in the text.
std::pair<size_t, size_t> MiddleRecord(const std::string& text) {
  const size_t begin = text.find("\tSingleObject1=");
  const size_t end = text.find("\tSingleObject2=");
  EXPECT_NE(begin, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  return {begin, end};
}

// The text with the first "from" inside the middle record replaced.
std::string DamageMiddle(const std::string& text, const std::string& from, const std::string& to) {
  const auto [begin, end] = MiddleRecord(text);
  const size_t at = text.find(from, begin);
  EXPECT_LT(at, end) << from;
  if (at >= end) return text;
  return text.substr(0, at) + to + text.substr(at + from.size());
}

size_t LineStart(const std::string& text, size_t at) { return text.rfind('\n', at) + 1; }

// The middle record without the lines from the one holding "from" to the next "}" line: the
// record ends before all of its values.
std::string CutMiddleFields(const std::string& text, const std::string& from) {
  const auto [begin, end] = MiddleRecord(text);
  const size_t at = text.find(from, begin);
  EXPECT_LT(at, end) << from;
  if (at >= end) return text;
  const size_t first = LineStart(text, at);
  size_t last = first;
  while (true) {
    last = text.find('\n', last) + 1;
    if (text[text.find_first_not_of('\t', last)] == '}') break;
  }
  return text.substr(0, first) + text.substr(last);
}

struct zSReadLevel {
  bool ok = false;
  std::string errors;
  zCGameLevel level;
};

void ReadLevelText(const zTestFolder& folder, const std::string& text, zSReadLevel& out) {
  const std::string path = folder / "Read.level.zt";
  zTestFolder::Write(path, text);
  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  testing::internal::CaptureStderr();
  out.ok = zReadLevelStreamFromText(path.c_str(), &id, &links, &out.level);
  out.errors = testing::internal::GetCapturedStderr();
}

size_t LineCount(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(zDamagedLevel, ALevelLeavesOutTheDamagedRecordAndKeepsItsOtherObjects) {
  BuildDamagedLevelRegistry();
  zTestFolder folder;
  const std::string light = ThreeObjectLevel(folder, zEMiddle::Light);
  const std::string mesh = ThreeObjectLevel(folder, zEMiddle::Mesh);
  const std::string bell = ThreeObjectLevel(folder, zEMiddle::Bell);
  const std::string mask = ThreeObjectLevel(folder, zEMiddle::Mask);
  struct Case {
    const char* what;
    std::string text;
    const char* reason;  // what the line gives after the record, when anything
  };
  const Case cases[] = {
      {"a light component of another major", DamageMiddle(light, "zCGoCptOmniLight[4277193](1.2)", "zCGoCptOmniLight[4277193](2.0)"),
       "the class \"zCGoCptOmniLight\" was stored at version 2.0; this program reads 1.0 to 1.2"},
      {"a light component base of a newer minor",
       DamageMiddle(light, "zCGoCptLightBase[22074866](1.9)", "zCGoCptLightBase[22074866](1.11)"),
       "the class \"zCGoCptLightBase\" was stored at version 1.11; this program reads 1.0 to 1.9"},
      {"a light component cut short inside its fields", CutMiddleFields(light, "float|m_fRadius="),
       "a light component's data is damaged or cut short"},
      {"a light object of a newer minor", DamageMiddle(light, "zCOmniLightGo[27108298](1.0)", "zCOmniLightGo[27108298](1.1)"),
       "the class \"zCOmniLightGo\" was stored at version 1.1"},
      {"a geometry component of a newer minor", DamageMiddle(mesh, "zCGoCptGeometry[3862826](1.10)", "zCGoCptGeometry[3862826](1.11)"),
       "the class \"zCGoCptGeometry\" was stored at version 1.11"},
      {"a game object cut short before its component", CutMiddleFields(mesh, "bool|bGeometryVisible="), nullptr},
      {"a sound component of a newer minor", DamageMiddle(bell, "zCGoCptSound[3842226](1.8)", "zCGoCptSound[3842226](1.9)"),
       "the class \"zCGoCptSound\" was stored at version 1.9"},
      {"a sound component cut short inside its fields", CutMiddleFields(bell, "float|m_fGaspDuration="),
       "a sound component's data is damaged or cut short"},
      {"a shadow mask of a newer minor", DamageMiddle(mask, "zCSpotLightShadowMaskGo[27108611](1.0)", "zCSpotLightShadowMaskGo[27108611](1.1)"),
       "the class \"zCSpotLightShadowMaskGo\" was stored at version 1.1"},
      {"a shadow mask of another major", DamageMiddle(mask, "zCSpotLightShadowMaskGo[27108611](1.0)", "zCSpotLightShadowMaskGo[27108611](2.0)"),
       "the class \"zCSpotLightShadowMaskGo\" was stored at version 2.0"},
      {"a shadow mask cut short inside its fields", CutMiddleFields(mask, "bool|m_bActiveOnStart="),
       "a spot shadow mask's data is damaged or cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zSReadLevel read;
    ReadLevelText(folder, c.text, read);
    ASSERT_TRUE(read.ok) << read.errors;
    EXPECT_EQ(LineCount(read.errors), 1u) << "one error line: " << read.errors;
    EXPECT_EQ(read.errors.rfind("Error: " + (folder / "Read.level.zt") + ": line ", 0), 0u) << read.errors;
    EXPECT_NE(read.errors.find(" of record 1 is damaged and is left out"), std::string::npos) << read.errors;
    if (c.reason) {
      EXPECT_NE(read.errors.find(c.reason), std::string::npos) << read.errors;
    }

    // The other two objects with their data, in level order, and nothing of the middle one.
    const zCGameLevel& level = read.level;
    ASSERT_EQ(level.m_vpGos.GetCount(), 2u);
    auto* first = dynamic_cast<zCStaticMeshGO*>(level.m_vpGos[0]);
    auto* last = dynamic_cast<zCOmniLightGo*>(level.m_vpGos[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(first->m_sGoName.GetText(), "First");
    EXPECT_EQ(first->m_oGeometryCpt.m_v3Scale, zCVec3(2.0f, 3.0f, 4.0f));
    EXPECT_STREQ(last->m_sGoName.GetText(), "Last");
    EXPECT_EQ(last->m_oOmni.GetRadius(), 7.0f);
    EXPECT_EQ(last->m_pLevel, &level);

    // The graph keeps both nodes; the one that stood for the dropped object names nothing.
    ASSERT_NE(level.m_pGoGraph, nullptr);
    ASSERT_EQ(level.m_pGoGraph->GetNodeCount(), 2u);
    EXPECT_EQ(static_cast<zCGoGraphNodeObject*>(level.m_pGoGraph->GetNode(0))->m_pGo, first);
    EXPECT_EQ(static_cast<zCGoGraphNodeObject*>(level.m_pGoGraph->GetNode(1))->m_pGo, nullptr);
  }
}

TEST(zDamagedLevel, ARecordWhoseEndCannotBeFoundFailsTheWholeLevel) {
  BuildDamagedLevelRegistry();
  zTestFolder folder;
  const std::string light = ThreeObjectLevel(folder, zEMiddle::Light);
  const auto [begin, end] = MiddleRecord(light);
  const size_t radius = light.find("float|m_fRadius=", begin);
  ASSERT_LT(radius, end);
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a file cut inside the record", light.substr(0, radius)},
      {"a file cut after the record's header", light.substr(0, light.find('\n', begin) + 1)},
      // A value where the record's opening brace belongs (files keep CR LF line ends): the text is
      // no record.
      {"a record without its opening brace", DamageMiddle(DamageMiddle(light, "\t{\r\n", "\tuint|m_uStray=1\r\n"), "zCOmniLightGo[27108298](1.0)",
                                                           "zCOmniLightGo[27108298](1.1)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zSReadLevel read;
    ReadLevelText(folder, c.text, read);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(LineCount(read.errors), 1u) << "one error line: " << read.errors;
    EXPECT_TRUE(read.level.m_vpGos.IsEmpty());
  }
  // Undamaged, the same level loads whole and quietly.
  zSReadLevel whole;
  ReadLevelText(folder, light, whole);
  EXPECT_TRUE(whole.ok);
  EXPECT_EQ(whole.errors, "");
  EXPECT_EQ(whole.level.m_vpGos.GetCount(), 3u);
}

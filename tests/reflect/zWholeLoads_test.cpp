// A load that fails part-way leaves the object it reads into as it was, whatever it had read by
// then: each class is fed its own saved values, each changed, and made to fail at every value in
// turn; what the object saves afterwards is what it saved before. The objects hold what a load
// replaces (a level's objects, a group's alternatives, a node's plugs, a graph's nodes, the fields
// a cine bloc keeps in its base).

#include "reflect/zProgramStartup.h"

#include "common/core/zLogCapture.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zRecordingSerializer.h"
#include "engine/cine/zAnimatic.h"
#include "engine/cine/zCineBloc.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoGraph.h"
#include "engine/shadergraph/z2dGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers every class's current version as its stored one, so that versioned rows read what the
// save wrote.
class zCCurrentVersionLoader : public zCRecordingSerializer {
 public:
  zCCurrentVersionLoader() : zCRecordingSerializer(false) {}
  zSStoredVersion GetStoredClassVersion(zUInt32 classId) override {
    const zCMetaClass* meta = zCMetaClassLister::Get().FindById(classId);
    if (!meta) return {};
    const zSVersionPair version = meta->GetVersion();
    return {version.m_u16Major, version.m_u16Minor};
  }
};

zISerializable* Make(const char* name) {
  zCMetaClass* meta = zCMetaClassLister::Get().FindByNameExact(zCStringView::FromSz(name));
  return meta ? static_cast<zISerializable*>(zNewInstance(*meta)) : nullptr;
}

std::vector<zCRecordingSerializer::zSOp> Save(zISerializable& object) {
  zCRecordingSerializer saver(true);
  EXPECT_TRUE(object.Serialize(saver));
  return saver.ops;
}

std::vector<std::string> Lines(zISerializable& object) {
  zCRecordingSerializer saver(true);
  object.Serialize(saver);
  return saver.Lines();
}

// Every value changed so that a field read before the failure shows; counts and links stay, so
// that the load reads as far as the failure.
std::vector<std::string> Changed(const std::vector<zCRecordingSerializer::zSOp>& ops) {
  std::vector<std::string> values;
  for (const zCRecordingSerializer::zSOp& op : ops) {
    std::string value = op.value;
    const bool count = op.name.find("Length") != std::string::npos || op.name.find("Count") != std::string::npos;
    if (op.kind == "bool") value = value == "1" ? "0" : "1";
    else if (op.kind == "string") value += "x";
    else if (op.kind == "float") value = std::to_string(std::strtod(value.c_str(), nullptr) + 1.0);
    else if (!count && (op.kind == "int" || op.kind == "uint" || op.kind == "uchar") && value != "255")
      value = std::to_string(std::strtoll(value.c_str(), nullptr, 10) + 1);
    values.push_back(value);
  }
  return values;
}

void AddGo(zISerializable& object) {
  auto& level = static_cast<zCGameLevel&>(object);
  auto* go = static_cast<zCGameObject*>(Make("zCDummyGo"));
  ASSERT_NE(go, nullptr);
  go->m_sGoName = "Kept"_zl;
  level.m_vpGos.Append(go);
}

void AddAlternate(zISerializable& object) {
  auto& group = static_cast<zCAnimaticsGroup&>(object);
  group.m_sName = "Kept"_zl;
  group.AddAlternate();
}

void AddGroup(zISerializable& object) { static_cast<zCAnimaticsSet&>(object).SetGroupCount(1); }

void AddPlug(zISerializable& object) {
  auto& node = static_cast<zI2dGraphNode&>(object);
  node.m_sName = "Kept"_zl;
  zC2dGraphPlugFloat* plug = zNewGraphPlug<zC2dGraphPlugFloat>(2.0f);
  plug->m_sName = "In"_zl;
  plug->m_pNode = &node;
  node.m_vpPlugs[0].Append(plug);
}

void AddNode(zISerializable& object) {
  auto& graph = static_cast<zC2dGraph&>(object);
  AddPlug(graph);
  auto* node = static_cast<zI2dGraphNode*>(Make("zCGoGraphNodeObject"));
  ASSERT_NE(node, nullptr);
  AddPlug(*node);
  graph.m_vpNodes.Append(node);
}

void NamePlug(zISerializable& object) { static_cast<zI2dGraphPlug&>(object).m_sName = "Kept"_zl; }

// The fields a bloc keeps in its cine bloc base, which a failed load must put back too.
void PlaceBloc(zISerializable& object) {
  auto& bloc = static_cast<zICineBloc&>(object);
  bloc.m_sBlocName = "Kept"_zl;
  bloc.m_fStartTime = 2.0f;
  bloc.m_uLine = 7;
  bloc.SetDuration(3.0f);
}

struct zSWholeLoadCase {
  const char* m_szClass;
  void (*m_pfnFill)(zISerializable&);  // what a load would replace; null for the class's defaults
};

const zSWholeLoadCase kCases[] = {
    {"zCGameLevel", &AddGo},
    {"zCAnimaticsGroup", &AddAlternate},
    {"zCAnimaticsSet", &AddGroup},
    {"zCGoGraphNodeObject", &AddPlug},
    {"zCGoGraph", &AddNode},
    {"zC2dGraphPlugFloat3", &NamePlug},
    {"zCShaderGraphPlugTexture", &NamePlug},
    {"zCVhBuildHexAbilitySettings", nullptr},
    {"zCVhRepairAbilitySettings", nullptr},
    {"zCVhDebugDrawSettings", nullptr},
    {"zCVhBasicEntitySettings", nullptr},
    {"zCVhSteeringEntitySettings", nullptr},
    {"zCVhAsteroidEntitySettings", nullptr},
    {"zCVhCollisionSettings", nullptr},
    // Read in place and put back from what they saved: their members are linked by address.
    {"zCVhGunShootSettings", nullptr},
    {"zCVhProjectileMissileSettings", nullptr},
    {"zCVhSlideCineBloc", &PlaceBloc},
    {"zCVhMessageCineBloc", &PlaceBloc},
    {"zCVhTargetShipCineBloc", &PlaceBloc},
    // Their pointers by name and sound parts would be made anew by a read back from a saved copy.
    {"zCVhShipHexSettings", nullptr},
    {"zCVhRunEntityGroupSettings", nullptr},
    // Its particle component is kept through the component's own list.
    {"zCVhBonusSettings", nullptr},
    // Its run track's background keys are objects the track owns: set aside, not copied.
    {"zCVhLevelSettingsGo", nullptr},
    // Without plugs the load reaches the node's link: the node's own fields, read by then, go back.
    {"zCGoGraphNodeObject", nullptr},
};

TEST(zWholeLoads, ALoadThatFailsAtAnyValueLeavesTheObjectAsItWas) {
  zStartProgramRegistry();
  for (const zSWholeLoadCase& c : kCases) {
    SCOPED_TRACE(c.m_szClass);
    zCMetaClass* meta = zCMetaClassLister::Get().FindByNameExact(zCStringView::FromSz(c.m_szClass));
    ASSERT_NE(meta, nullptr);
    zISerializable* source = Make(c.m_szClass);
    ASSERT_NE(source, nullptr);
    if (c.m_pfnFill) c.m_pfnFill(*source);
    const std::vector<zCRecordingSerializer::zSOp> saved = Save(*source);
    zDeleteInstance(*meta, source);
    const std::vector<std::string> input = Changed(saved);
    ASSERT_FALSE(input.empty());
    for (size_t failAt = 0; failAt < input.size(); ++failAt) {
      SCOPED_TRACE(failAt);
      zISerializable* target = Make(c.m_szClass);
      if (c.m_pfnFill) c.m_pfnFill(*target);
      const std::vector<std::string> before = Lines(*target);
      zCCurrentVersionLoader loader;
      loader.Feed(input);
      loader.failAt = int(failAt);
      zCLogCapture log;
      const bool ok = target->Serialize(loader);
      log.Written();
      EXPECT_FALSE(ok);
      EXPECT_EQ(Lines(*target), before);
      zDeleteInstance(*meta, target);
    }
  }
}

}  // namespace

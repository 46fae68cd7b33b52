#pragma once
// A file of an object as an older stored minor version of its class wrote it: the game-object
// fields, then every row of the class's member list that such a file holds, the rows of older
// layouts included (their steps write, when saving, what they read).

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zRecordingSerializer.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameObject.h"
#include "zOlderRows.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>


template <class T>
class zTOldVersionWriter : public zISerializable {
 public:
  zTOldVersionWriter(T& object, zUInt16 minor) : m_rObject(object), m_uMinor(minor) {}
  zCMetaClass* GetMetaClass() const override { return m_rObject.GetMetaClass(); }
  zUInt32 GetClassId() const override { return m_rObject.GetClassId(); }
  bool Serialize(zISerializer& s) override {
    return m_rObject.zCGameObject::Serialize(s) && zWriteRowsHeldAt(s, &m_rObject, T::GetMemberList(), m_uMinor);
  }

 private:
  T& m_rObject;
  zUInt16 m_uMinor;
};

// The object's text as the class's stored minor version wrote it; with graph, the whole graph with
// its object table (the objects it owns through links).
template <class T>
std::string zSaveAsVersion(T& object, zUInt16 minor, bool graph = false) {
  zTOldVersionWriter<T> writer(object, minor);
  zCMetaClass* meta = object.GetMetaClass();
  const zSVersionPair current = meta->GetVersion();
  meta->SetVersion(current.m_u16Major, minor);
  const std::string text = graph ? zTestSaveGraphText(writer) : zTestSaveText(writer);
  meta->SetVersion(current.m_u16Major, current.m_u16Minor);
  return text;
}

// The object refuses what the loader holds, and says so in one error line.
inline void zExpectRefusedWithOneErrorLine(zISerializable& object, zISerializer& loader) {
  zBeginLoadReports(loader);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(object.Serialize(loader));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
}

// The objects of a hand seed of the text object fuzz target, loaded; false when the seed is missing
// or does not load.
inline bool zLoadTextSeed(const char* name, zCTArray<zISerializable*>& objects) {
  std::ifstream file(std::string(ZTEST_SOURCE_DIR) + "/fuzz/corpus/text_object/" + name);
  std::ostringstream text;
  text << file.rdbuf();
  return !text.str().empty() && zLoadObjectVectorFromText(objects, zCStringView::FromSz(text.str().c_str()));
}

// What a loader of settings T reads after the values of its base class TBase from a file of an
// older stored minor version: the top-level entries as {kind, name}, in order. Every stored value
// must be consumed.
template <class T, class TBase>
std::vector<std::pair<std::string, std::string>> zReadOlderRowsAfterBase(T& source, zUInt16 minor) {
  std::map<zUInt32, zSStoredVersion> versions;
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    versions[meta->GetId()] = {meta->GetVersion().m_u16Major, meta->GetVersion().m_u16Minor};
  }
  versions[T::GetStaticClassId()] = {1, minor};
  zCRecordingSerializer base(true);
  EXPECT_TRUE(source.TBase::Serialize(base));
  zCRecordingSerializer saver(true);
  zTOlderSettingsWriter<T, TBase> writer(source, minor);
  EXPECT_TRUE(writer.Serialize(saver));
  std::vector<std::string> input;
  for (const auto& op : saver.ops) input.push_back(op.value);
  zCRecordingSerializer loader(false);
  loader.storedVersions = versions;
  loader.Feed(input);
  T loaded;
  EXPECT_TRUE(loaded.Serialize(loader));
  EXPECT_EQ(loader.nextInput, input.size()) << "every stored value is consumed";
  std::vector<std::pair<std::string, std::string>> read;
  if (base.ops.size() >= loader.ops.size()) return read;
  const int top = loader.ops[base.ops.size()].depth;
  for (size_t i = base.ops.size(); i < loader.ops.size(); ++i) {
    if (loader.ops[i].depth == top) read.emplace_back(loader.ops[i].kind, loader.ops[i].name);
  }
  return read;
}

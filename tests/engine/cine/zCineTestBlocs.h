#pragma once
// Bloc kinds for the cinematics tests: a recording bloc that writes every call the player and the
// cinematic make into one log, counts its live instances and saves its own duration, and a second
// kind under it. The registry of a test holds the bloc base, the cinematic, these kinds and the
// game classes that name access reaches.

#include "common/reflection/zReflectMembers.h"
#include "engine/cine/zCineBloc.h"
#include "engine/cine/zCinematic.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

inline std::vector<std::string>& zCineTestLog() {
  static std::vector<std::string> s_log;
  return s_log;
}

inline int& zCineTestLiveBlocs() {
  static int s_iLive = 0;
  return s_iLive;
}

// "<what> <name> {<dt>, <time>}", the numbers as %g.
inline std::string zCineTestEntry(const char* what, const zICineBloc& bloc, const zSTimePair& time) {
  char pair[64];
  std::snprintf(pair, sizeof pair, " {%g, %g}", double(time.m_fDt), double(time.m_fTime));
  return std::string(what) + " " + bloc.m_sBlocName.GetText() + pair;
}

class zCCineTestBloc : public zICineBloc {
  Z_REFLECT_OBJECT(zCCineTestBloc, zICineBloc, 0x7C1E0001, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta) {
    meta->SetVersion(1, 0);
    zDeclareMemberList(meta, GetMemberList());
  }

  zCCineTestBloc() { ++zCineTestLiveBlocs(); }
  zCCineTestBloc(const zCCineTestBloc& other) : zICineBloc(other), m_fDuration(other.m_fDuration) { ++zCineTestLiveBlocs(); }
  ~zCCineTestBloc() override { --zCineTestLiveBlocs(); }
  bool Serialize(zISerializer& serializer) override;

  void GetDebugName(zCString& out) const override { out = "debug-name"_zl; }
  bool HasDuration() const override { return true; }
  void SetDuration(zFloat duration) override { m_fDuration = duration; }
  zFloat GetDuration() const override { return m_fDuration; }
  void Prepare() override {
    zICineBloc::Prepare();
    zCineTestLog().push_back("Prepare " + std::string(m_sBlocName.GetText()));
  }
  void Release() override {
    zICineBloc::Release();
    zCineTestLog().push_back("Release " + std::string(m_sBlocName.GetText()));
  }
  void Begin(const zSTimePair& time) override {
    zICineBloc::Begin(time);
    zCineTestLog().push_back(zCineTestEntry("Begin", *this, time));
  }
  void End(const zSTimePair& time) override {
    zICineBloc::End(time);
    zCineTestLog().push_back(zCineTestEntry("End", *this, time));
  }
  void Update(const zSTimePair& time) override { zCineTestLog().push_back(zCineTestEntry("Update", *this, time)); }

  zFloat m_fDuration = 1.0f;
};

// A second kind, so that a cinematic holds blocs of two classes.
class zCCineTestOtherBloc : public zCCineTestBloc {
  Z_REFLECT_OBJECT(zCCineTestOtherBloc, zCCineTestBloc, 0x7C1E0002, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
};

// Not a bloc: a cinematic's file that names it among its blocs is damaged.
class zCCineTestNotABloc : public zISerializable {
  Z_REFLECT_OBJECT(zCCineTestNotABloc, zISerializable, 0x7C1E0003, concrete)
};

inline Z_MEMBER_LIST(zCCineTestBloc, Z_SAVED(m_fDuration))
inline Z_SERIALIZE_MEMBER_LIST(zCCineTestBloc)

// The bloc base, the cinematic, the test kinds and the game classes, built and declared; once per
// registry.
inline void zBuildCineTestRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zICineBloc),          Z_META_ANNOUNCE(zCCinematic),
      Z_META_ANNOUNCE(zCCineTestBloc), Z_META_ANNOUNCE(zCCineTestOtherBloc), Z_META_ANNOUNCE(zCCineTestNotABloc),
      Z_META_ANNOUNCE(zCGameObject),   Z_META_ANNOUNCE(zCGameLevel),         Z_META_ANNOUNCE(zCGameScene),
  };
  zBuildTestRegistry(kRows);
}

// A new bloc of the kind, named, at a start time and with a duration, appended to the cinematic
// and owned by it.
template <class T = zCCineTestBloc>
T* zAddCineTestBloc(zCCinematic& cinematic, const char* name, zFloat start, zFloat duration) {
  auto* bloc = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
  bloc->m_sBlocName = zCString(name);
  bloc->m_fStartTime = start;
  bloc->m_fDuration = duration;
  bloc->m_pOwnerCinematic = &cinematic;
  cinematic.m_vpBlocs.Append(bloc);
  return bloc;
}

// The log since the last call, emptied.
inline std::vector<std::string> zTakeCineTestLog() {
  std::vector<std::string> log;
  log.swap(zCineTestLog());
  return log;
}

// Every occurrence replaced; the text must hold one.
inline std::string zCineTestReplace(std::string text, const std::string& from, const std::string& to) {
  size_t found = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    ++found;
  }
  EXPECT_GT(found, 0u) << from << " in\n" << text;
  return text;
}

// The text without the lines holding the word.
inline std::string zCineTestDropLines(const std::string& text, const std::string& word) {
  std::string out;
  size_t dropped = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(start, end - start);
    if (line.find(word) == std::string::npos) out += line;
    else ++dropped;
    start = end;
  }
  EXPECT_GT(dropped, 0u) << word << " in\n" << text;
  return out;
}

// The lines of the error output that a call writes.
inline std::vector<std::string> zCineTestErrorLines(const std::function<void()>& call) {
  testing::internal::CaptureStderr();
  call();
  const std::string text = testing::internal::GetCapturedStderr();
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// What every saved record of a bloc or game object meets: it loads back to the same bytes in both
// formats, every cut of it is refused with one line, and so is the record stored at the next minor
// version of its class or at the next major one. Objects holding pointers, delegates or signals are
// not copied through their meta class either (copyable false).
inline void zCineTestExpectRecordChecks(zISerializable& record, bool copyable) {
  zCMetaClass* meta = record.GetMetaClass();
  SCOPED_TRACE(meta->GetName().GetText());
  zExpectEveryCutFailsWithOneErrorLine(record);
  for (const zSTestFormat& format : kTestFormats) {
    auto* loaded = static_cast<zISerializable*>(zNewInstance(*meta));
    EXPECT_TRUE(format.pfnLoad(*loaded, format.pfnSave(record))) << format.pszName;
    EXPECT_EQ(format.pfnSave(*loaded), format.pfnSave(record)) << format.pszName;
    zDeleteInstance(*meta, loaded);
  }
  const std::string text = zTestSaveText(record);
  const std::string stem = std::string(meta->GetName().GetText()) + "[" + std::to_string(meta->GetId()) + "](";
  const size_t open = text.find(stem);
  ASSERT_NE(open, std::string::npos) << text;
  const size_t from = open + stem.size() - 1, to = text.find(')', from) + 1;
  const zSVersionPair v = meta->GetVersion();
  for (const std::string& version : {"(" + std::to_string(v.m_u16Major) + "." + std::to_string(v.m_u16Minor + 1) + ")",
                                     "(" + std::to_string(v.m_u16Major + 1) + ".0)"}) {
    std::string foreign = text;
    foreign.replace(from, to - from, version);
    auto* loaded = static_cast<zISerializable*>(zNewInstance(*meta));
    const std::vector<std::string> errors = zCineTestErrorLines([&] { EXPECT_FALSE(zTestLoadText(*loaded, foreign)) << version; });
    EXPECT_EQ(errors.size(), 1u) << version;
    zDeleteInstance(*meta, loaded);
  }
  void* memory = meta->Alloc();
  void* copy = meta->CopyConstruct(memory, &record);
  EXPECT_EQ(copy != nullptr, copyable);
  if (copy) zDeleteInstance(*meta, copy);
  else meta->Free(memory);
}

#pragma once
// What the tests of the game's records and of its flow share: the registry of the saved
// classes, a save folder of the test's own, and a content library that records the sounds it
// is asked to play.

#include "common/math/zVec.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializable.h"
#include "game/records/zSaveFolder.h"
#include "game/records/zVhLocalSettings.h"
#include "game/records/zVhPlayer.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"

#include <filesystem>
#include <string>
#include <vector>

inline void zBuildFlowTestRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),      Z_META_ANNOUNCE(zCUInt2),          Z_META_ANNOUNCE(zCVhLocalSettings),
      Z_META_ANNOUNCE(zCVhLevelScore),      Z_META_ANNOUNCE(zCVhShipHexUnlock), Z_META_ANNOUNCE(zCVhThreatUnlock),
      Z_META_ANNOUNCE(zCVhControlSettings), Z_META_ANNOUNCE(zCVhPlayer),
  };
  zBuildTestRegistry(kRows);
}

// The save folder lives in a fresh folder for as long as the object does.
class zCFlowSaveRoot {
 public:
  zCFlowSaveRoot() {
    zBuildFlowTestRegistry();
    zVhSetSaveRootFolder(zCStringView::FromSz(m_folder.Path().c_str()));
  }
  ~zCFlowSaveRoot() { zVhSetSaveRootFolder(zCStringView()); }
  zCFlowSaveRoot(const zCFlowSaveRoot&) = delete;
  zCFlowSaveRoot& operator=(const zCFlowSaveRoot&) = delete;

  std::string Root() const { return m_folder.Path(); }
  std::string SaveFolder() const { return m_folder / "Save/"; }
  std::string PlayerFolder() const { return m_folder / "Save/Player/"; }

 private:
  zTestFolder m_folder;
};

// The names in the folder, in no order the test relies on beyond one entry.
inline std::vector<std::string> zFlowFolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  return names;
}

// A rename hook that makes the rename of a complete temporary file fail: the target moves aside
// to "<target>.old" and a folder that is not empty takes its place.
inline void zFlowBlockRename(const char*, const char* target) {
  std::error_code ec;
  std::filesystem::rename(target, std::string(target) + ".old", ec);
  std::filesystem::create_directories(std::string(target) + "/blocker", ec);
}

// A content library with the one sound component the profile plays.
class zCRecordingSoundLibrary : public zIVhSoundLibrary {
 public:
  void PlaySoundComponent(const zCStringView& name) override {
    if (name.Equals("eUI_Achievement"_zl)) m_asPlayed.emplace_back(name.GetText(), name.GetLength());
  }
  std::vector<std::string> m_asPlayed;
};

// Saves an object as a file of an older version of its class held it: the class stored at that
// minor version, and only the member rows that version had. Rows named in m_asSkip are left out
// whatever their version (steps that stand for versioned data); m_sExtraBoolAfter names a row after
// which an unnamed bool is written, as some versions stored one.
class zCOldVersionWriter : public zISerializable {
 public:
  zCOldVersionWriter(zISerializable& object, const zSMemberList& list, zUInt16 minor)
      : m_oObject(object), m_oList(list), m_uMinor(minor) {}

  zCMetaClass* GetMetaClass() const override { return m_oObject.GetMetaClass(); }
  zUInt32 GetClassId() const override { return m_oObject.GetClassId(); }

  bool Serialize(zISerializer& s) override {
    for (zUInt32 i = 0; i < m_oList.uCount; ++i) {
      const zSMemberRow& row = m_oList.pRows[i];
      if (!row.pfnSave || row.u16BeforeMinor != 0 || row.u16SinceMinor > m_uMinor) continue;
      bool skip = false;
      for (const std::string& name : m_asSkip) skip = skip || name == row.pszName;
      if (!skip && !row.pfnSave(s, &m_oObject, row)) return false;
      if (m_sExtraBoolAfter == row.pszName) {
        bool extra = true;
        s.AddIndent(1);
        const bool ok = s.Bool(extra, "");
        s.AddIndent(-1);
        if (!ok) return false;
      }
    }
    return true;
  }

  // Writes the file with the class's version lowered for the time of the save.
  bool Write(const std::string& path, bool binary) {
    zCMetaClass* meta = m_oObject.GetMetaClass();
    const zSVersionPair current = meta->GetVersion();
    meta->SetVersion(1, m_uMinor);
    const bool ok = zWriteSaveFile(path.c_str(), this, binary);
    meta->SetVersion(current.m_u16Major, current.m_u16Minor);
    return ok;
  }

  std::vector<std::string> m_asSkip;
  std::string m_sExtraBoolAfter;

 private:
  zISerializable& m_oObject;
  const zSMemberList& m_oList;
  zUInt16 m_uMinor;
};

#pragma once
// The level database: the editor's catalogue of every level file under the data root, keyed by
// what each file's identifier says about itself. It is rebuilt by scanning, never saved. The level
// picker of the level links' arrays offers its records.

#include "common/core/zArray.h"
#include "common/files/zArchive.h"
#include "common/files/zResource.h"
#include "common/reflection/zSerializable.h"

// One level file: the identifier read from it (the path stored in the file, which may differ from
// where the file was found) and the archive entry where it was found (not owned).
struct zSGameLevelRecord {
  zCResourceUniqueId m_oId;
  zSArchiveStream* m_pFileEntry = nullptr;
};
Z_DECLARE_RELOCATABLE(zSGameLevelRecord);

class zCGameLevelDatabase : public zISerializable {
  Z_REFLECT_OBJECT(zCGameLevelDatabase, zISerializable, 0x64a9acd, concrete)

 public:
  // Label "Game level database", version 1.0; gives the level links' arrays their element editors:
  // add through the level picker, remove element i, element i named by its level reference.
  static void StaticConstructor(zCMetaClass* meta);

  // The database is never saved or loaded: always false.
  bool Serialize(zISerializer& serializer) override;

  // Scans the data root: every archive in the resource layer's order except "autosave", "thumbs"
  // (exact names) and those starting with '_'; every file ending in ".level.zt" (exact case) whose
  // identifier reads and names a level. Files that fail are left out without a word.
  void List();
  // The queries scan first while the database is unlisted; each answers the first match or null.
  // A path matches by archive, stream and null flag.
  const zSGameLevelRecord* FindByRef(const zCResourceRef& path);
  const zSGameLevelRecord* FindByUniqueId(const zCUniqueId& id);
  const zSGameLevelRecord* FindByFileEntry(const zSArchiveStream* entry);
  // The text is read as a resource path ("@Archive\stream" or "Archive\stream").
  const zSGameLevelRecord* FindByText(const zCStringView& text);
  const zCTArray<zSGameLevelRecord>& GetRecords();

  bool IsListed() const { return m_bListed != 0; }

  zUInt8 m_bListed = 0;
  zCTArray<zSGameLevelRecord> m_vRecords;

 private:
  void ListIfNeeded() {
    if (!m_bListed) List();
  }
};

// The data part of the level picker: one item per record, in record order. Its value is the
// record's index (a 32-bit menu value cannot hold an address).
struct zSLevelPickerItem {
  zCString m_sText;  // the archive's name, "/", the file entry's name
  zUInt32 m_uValue = 0;
};
Z_DECLARE_RELOCATABLE(zSLevelPickerItem);

// Scans the database when it is not listed yet, then fills out (emptied first).
void zBuildLevelPickerItems(zCGameLevelDatabase& database, zCTArray<zSLevelPickerItem>& out);
// The choice of an item: appends the record's identifier to the array being edited. False, and
// nothing appended, for a value that names no record.
bool zPickLevel(zCGameLevelDatabase& database, zUInt32 value, zCTArray<zCResourceUniqueId>& edited);

// The level picker as the editor opens it on the arrays of the level links (siblings, dependencies,
// prefabs): the database it lists and the array a choice goes to, with the items to offer. The
// pop-up host shows the items and hands the chosen value to zPickLevel.
struct zSLevelPickerRequest {
  zCGameLevelDatabase* m_pDatabase = nullptr;
  zCTArray<zCResourceUniqueId>* m_pEdited = nullptr;
  zCTArray<zSLevelPickerItem> m_vItems;
};
using zFnShowLevelPicker = void (*)(zSLevelPickerRequest& request);
// The pop-up host (none: the picker shows nothing); answers the one it replaces. The default host
// is zShowLevelPickerMenu.
zFnShowLevelPicker zSetLevelPickerHost(zFnShowLevelPicker host);
// The items as a pop-up menu at the cursor on the UI manager's first desktop; a chosen row goes to
// zPickLevel. Without a UI manager nothing is shown.
void zShowLevelPickerMenu(zSLevelPickerRequest& request);
// The database the editor's pickers list: the one given (null: the unit's own, made on first use);
// answers the one it replaces.
zCGameLevelDatabase* zSetEditorLevelDatabase(zCGameLevelDatabase* database);
zCGameLevelDatabase& zGetEditorLevelDatabase();

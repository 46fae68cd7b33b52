#pragma once
// The game project: the editor's authored list of project levels, each with its level file, an id
// made when the entry is created, and the entries of the same project it is tied to by id. Playing
// a level never needs it; it is edited through its reflected member "m_lLevels" and saved in the
// project list form of Serialize.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/core/zUniqueId.h"
#include "common/files/zResource.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"

class zISerializer;
class zCGameProject;

class zCGameProjectLevel {
  Z_REFLECT_OBJECT(zCGameProjectLevel, zCNullClass, 0x20d4, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The id, the level file and the loaded siblings as fields.
  static void StaticConstructor(zCMetaClass* meta);

  zCGameProjectLevel() = default;
  // Entries are tied to their project by links and ids; a copy would belong to neither.
  zCGameProjectLevel(const zCGameProjectLevel&) = delete;
  zCGameProjectLevel& operator=(const zCGameProjectLevel&) = delete;
  virtual ~zCGameProjectLevel() = default;

  zCGameProjectLevel* m_pNext = nullptr;
  zCGameProjectLevel* m_pPrev = nullptr;
  zCTIntrusiveList<zCGameProjectLevel>* m_pOwner = nullptr;
  zCGameProject* m_pProject = nullptr;
  zCResourceRefPath m_rrLevel;
  zCUniqueId m_oId;
  zCTArray<zCGameProjectLevel*> m_vpLoadedSiblings;      // not owned
  zCTArray<zCGameProjectLevel*> m_vpAccessibleSiblings;  // not owned; saved, not reflected
};

// The project's list of owned entries. A field write of it is refused: two lists sharing the same
// nodes would each free them.
class zCGameProjectLevelList : public zCTIntrusiveList<zCGameProjectLevel> {
 public:
  explicit zCGameProjectLevelList(zCGameProject* project = nullptr) : m_pProject(project) {}
  bool AssignFrom(const zCGameProjectLevelList&) { return false; }
  // Entry i from the head, or null past the end.
  zCGameProjectLevel* GetAt(zUInt index) const;

  // The project holding the list: the editor's "add" goes through it.
  zCGameProject* m_pProject;
};

// The node-list meta class of the project's list, keyed {0x10cca29, 0x20d4}. Its collection access
// (attached by the project's static constructor) adds an element through zCGameProject::AddLevel
// and names element i by its level's stream.
zCMetaClass* zGetGameProjectLevelListMetaClass();
template <>
struct zTMetaTypeTraits<zCGameProjectLevelList> {
  static inline zCMetaClass* s_pMetaClass = nullptr;
  static constexpr zFnMetaClassGetter kGetMetaClass = &zGetGameProjectLevelListMetaClass;
  static zCMetaType* Get();
};

class zCGameProject {
  Z_REFLECT_OBJECT(zCGameProject, zCNullClass, 0x20d5, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "m_lLevels" ("Levels").
  static void StaticConstructor(zCMetaClass* meta);

  zCGameProject() : m_lLevels(this) {}
  zCGameProject(const zCGameProject&) = delete;
  zCGameProject& operator=(const zCGameProject&) = delete;
  virtual ~zCGameProject() { Clear(); }

  // A new entry with a fresh id at the head of the list; the previous head becomes its loaded
  // sibling. The entry-added delegate, when installed, is told.
  zCGameProjectLevel* AddLevel();
  // Destroys every entry, from the head.
  void Clear();
  // The first entry from the head with the id, or null.
  zCGameProjectLevel* FindById(const zCUniqueId& id) const;
  zCGameProjectLevel* GetLevelAt(zUInt index) const { return m_lLevels.GetAt(index); }

  // The project list form: "uVersion" (0), "uLevelsCount", the entries from the head, then each
  // entry's siblings by id. Loading empties the list first; a failed read or a sibling id that no
  // entry has fails, keeping what was read. The stored count is never trusted for an allocation.
  bool Serialize(zISerializer& serializer);
  // The list form as text object text, and read back from memory (bytes and size).
  bool SaveToText(zCString& out);
  bool LoadFromMemory(const void* data, zSize size);

  // The entry-added delegate: {object, callback}, none until the owner installs it.
  void* m_pAddedObject = nullptr;
  void (*m_pfnAdded)(void* object, zCGameProjectLevel* level) = nullptr;
  zCGameProjectLevelList m_lLevels;
};

/*
 * Keeps a project's levels, offers them to the editor and stores them as text. The editor reaches
 * the list through a collection access attached to the list's meta class by the project's static
 * constructor, and its additions run through AddLevel, which sets the id and links. Saving and
 * loading share Serialize: the entries go first, then the sibling links as ids, which FindById
 * turns back into pointers once the entries exist. SaveToText and LoadFromMemory wrap that one
 * routine.
 */
#include "engine/scene/zGameProject.h"

#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"
#include "common/streams/zMemoryStream.h"

// The project's saved form is its list form, not its member list: these lists only declare the
// members to the editor.
Z_MEMBER_LIST(zCGameProjectLevel,
  Z_SHOWN(m_oId, 0x20d7, "Unique identifier"),
  Z_SHOWN(m_rrLevel, 0x20d8, "Resource"),
  Z_SHOWN(m_vpLoadedSiblings, 0x20d9, "Loaded siblings"))

void zCGameProjectLevel::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

Z_MEMBER_LIST(zCGameProject,
  Z_SHOWN(m_lLevels, 0x20d6, "Levels"))

namespace {

zCGameProjectLevelList* zProjectListOf(const zCValueHolder& value) {
  // The holder is const, yet adding an entry changes the list behind it, hence the const_cast.
  // Callers test the result for null.
  return static_cast<zCGameProjectLevelList*>(const_cast<void*>(zHolderValueAddress(value)));
}

// The editor's walk over the project's entries.
class zCGameProjectLevelsAccess final : public zICollectionAccess {
 public:
  zCGameProjectLevelsAccess() {
    m_pfnAddItem = [](const zCValueHolder& value) -> bool {
      zCGameProjectLevelList* list = zProjectListOf(value);
      // A list made by the meta class's construct function has no project, and without one there
      // is nobody to own a new entry.
      if (!list || !list->m_pProject) return false;
      list->m_pProject->AddLevel();
      return true;
    };
    m_pfnItemLabel = [](const zCValueHolder& value, zInt index, zCString& out) {
      const zCGameProjectLevelList* list = zProjectListOf(value);
      // The sign is tested before the cast: -1 would become a huge unsigned index and walk the
      // whole chain for nothing.
      const zCGameProjectLevel* level = list && index >= 0 ? list->GetAt(zUInt(index)) : nullptr;
      if (level) out = level->m_rrLevel.m_sStream;
      else out.SetEmpty();
    };
  }
  zUInt GetCount(const zCValueHolder& value) const override {
    const zCGameProjectLevelList* list = zProjectListOf(value);
    return list ? list->GetCount() : 0;
  }
  zCMetaType* GetItemType() const override { return zCGameProjectLevel::GetStaticMetaClass(); }
  void GetItem(const zCValueHolder& value, zInt index, zCValueHolder& out) const override {
    const zCGameProjectLevelList* list = zProjectListOf(value);
    // An index out of range passes a null address along with the item type.
    out.Borrow(GetItemType(), list && index >= 0 ? list->GetAt(zUInt(index)) : nullptr);
  }
};

class zCGameProjectLevelsAdapter final : public zCMetaAdapter {
 public:
  void* GetInterface() override { return static_cast<zICollectionAccess*>(&m_oAccess); }
  zCMetaClass* GetInterfaceMetaClass() const override { return zICollectionAccess::GetStaticMetaClass(); }

 private:
  zCGameProjectLevelsAccess m_oAccess;
};

}  // namespace

void zCGameProject::StaticConstructor(zCMetaClass* meta) {
  zDeclareMemberList(meta, GetMemberList());
  zCMetaClass* list = zGetGameProjectLevelListMetaClass();
  // The lookup keeps a repeated run from attaching a second adapter to the same meta class.
  if (list && !list->FindAdapter(zICollectionAccess::GetStaticMetaClass(), list->GetRootAspect(), false))
    list->AddAdapter(new zCGameProjectLevelsAdapter(), zEmptyViewA, nullptr, 0);
}

// ---------------------------------------------------------------------------------------------------
// The list and its meta class

zCGameProjectLevel* zCGameProjectLevelList::GetAt(zUInt index) const {
  // The links are walked from the head: with entries A, B and C, index 2 steps twice to C, and
  // index 3 reaches the end and gives null. Each call costs a walk, so long loops should follow
  // m_pNext instead.
  zCGameProjectLevel* level = Begin();
  for (; !AtEnd(level) && index != 0; --index) level = level->m_pNext;
  return AtEnd(level) ? nullptr : level;
}

zCMetaClass* zGetGameProjectLevelListMetaClass() {
  zCMetaClass*& cache = zTMetaTypeTraits<zCGameProjectLevelList>::s_pMetaClass;
  // The cached class is used only while it is built and the lister still exists; otherwise the
  // call goes on to find or build it.
  if (zIsBuiltMetaClass(cache) && !zCMetaClassLister::Get().IsDestroyed()) return cache;
  zSContainerGlue glue;
  glue.m_uSize = zUInt32(sizeof(zCGameProjectLevelList));
  glue.m_uAlignment = zUInt32(alignof(zCGameProjectLevelList));
  glue.m_pfnConstruct = [](void* memory) -> void* { return new (memory) zCGameProjectLevelList(); };
  // No copy: the list's nodes belong to one project.
  glue.m_pfnDestroy = [](void* instance) { static_cast<zCGameProjectLevelList*>(instance)->~zCGameProjectLevelList(); };
  glue.m_pfnCount = [](const void* instance) -> zUInt { return static_cast<const zCGameProjectLevelList*>(instance)->GetCount(); };
  glue.m_pfnElement = [](void* instance, zUInt index) -> void* {
    return static_cast<zCGameProjectLevelList*>(instance)->GetAt(index);
  };
  return zFindOrBuildContainer(cache, zEContainerKind::kNodeList, zCGameProjectLevel::GetStaticMetaClass(), nullptr, 0,
                               glue, nullptr);
}

zCMetaType* zTMetaTypeTraits<zCGameProjectLevelList>::Get() { return zGetGameProjectLevelListMetaClass(); }

// ---------------------------------------------------------------------------------------------------
// The project

zCGameProjectLevel* zCGameProject::AddLevel() {
  auto* level = new zCGameProjectLevel();
  // The old head is linked before the push, since afterwards Begin would be the new entry itself.
  // Adding A and then B gives the order B, A, with B naming A but A not naming B.
  level->m_pProject = this;
  level->m_oId.CreateNew();
  if (!m_lLevels.IsEmpty()) level->m_vpLoadedSiblings.Append(m_lLevels.Begin());
  m_lLevels.PushFrontNode(level);
  // The callback comes last, so it receives an entry that already has its id, its sibling and its
  // place in the list.
  if (m_pfnAdded) m_pfnAdded(m_pAddedObject, level);
  return level;
}

void zCGameProject::Clear() {
  // Unlinking first moves the head on before the entry dies. Surviving entries may briefly name
  // deleted siblings, but nothing reads those arrays here. Pointers to entries held elsewhere are
  // dead after this call.
  while (!m_lLevels.IsEmpty()) {
    zCGameProjectLevel* level = m_lLevels.Begin();
    m_lLevels.Unlink(level);
    delete level;
  }
}

zCGameProjectLevel* zCGameProject::FindById(const zCUniqueId& id) const {
  for (zCGameProjectLevel* level = m_lLevels.Begin(); !m_lLevels.AtEnd(level); level = level->m_pNext)
    if (level->m_oId == id) return level;
  return nullptr;
}

namespace {

bool zProjectVersionRecord(zISerializer& serializer) {
  // Written from the class, ignored on load.
  zSVersionPair version = zCGameProjectLevel::GetStaticMetaClass()->GetVersion();
  return zSerializeVersionPair(serializer, version);
}

bool zProjectUniqueId(zISerializer& serializer, zCUniqueId& id) {
  // The indent is taken back before the result is returned, so a failed read or write leaves the
  // depth balanced.
  serializer.AddIndent(1);
  const bool ok = zSerialize(serializer, id);
  serializer.AddIndent(-1);
  return ok;
}

// The order of version, level path and id is the stored format, and the first failure stops the
// rest.
bool zProjectEntry(zISerializer& serializer, zCGameProjectLevel& level) {
  return zProjectVersionRecord(serializer) && zSerialize(serializer, level.m_rrLevel) &&
         zProjectUniqueId(serializer, level.m_oId);
}

// One sibling array by id: the count, then one id per sibling; on load each id must name an entry.
bool zProjectSiblings(zISerializer& serializer, const zCGameProject& project, zCTArray<zCGameProjectLevel*>& siblings,
                      zSz countName) {
  // When saving, this is the number written; when loading, the stored number replaces it.
  zUInt32 count = siblings.GetCount();
  if (!zSerializeUIntMember(serializer, count, countName)) return false;
  if (serializer.IsSaving()) {
    for (zCGameProjectLevel* sibling : siblings)
      if (!zProjectUniqueId(serializer, sibling->m_oId)) return false;
    return true;
  }
  siblings.Clear();
  // Grown one read at a time: the stored count may be anything.
  for (zUInt32 i = 0; i < count; ++i) {
    zCUniqueId id;
    if (!zProjectUniqueId(serializer, id)) return false;
    // Should two entries share an id, the link goes to the one nearer the head.
    zCGameProjectLevel* sibling = project.FindById(id);
    if (!sibling) return false;
    siblings.Append(sibling);
  }
  return true;
}

}  // namespace

// Not its member list: a counted chain of levels, then each level's version record and sibling lists.
bool zCGameProject::Serialize(zISerializer& serializer) {
  // Written as 0; a loaded value is read past and not tested.
  zUInt32 version = 0;
  if (!zSerializeUIntMember(serializer, version, "uVersion")) return false;
  const bool saving = serializer.IsSaving();
  // The old entries go only after the version has been read, so a failure there leaves the project
  // as it was. Any later failure has already lost them.
  if (!saving) Clear();
  zUInt32 count = m_lLevels.GetCount();
  if (!zSerializeUIntMember(serializer, count, "uLevelsCount")) return false;
  if (saving) {
    for (zCGameProjectLevel* level = m_lLevels.Begin(); !m_lLevels.AtEnd(level); level = level->m_pNext)
      if (!zProjectEntry(serializer, *level)) return false;
  } else {
    // Entries are made one by one as they are read, never all at once from the stored count.
    for (zUInt32 i = 0; i < count; ++i) {
      // Until it is pushed, the entry belongs to nobody but this loop, so a failed read must
      // delete it here. Entries read before it stay in the list.
      auto* level = new zCGameProjectLevel();
      level->m_pProject = this;
      if (!zProjectEntry(serializer, *level)) {
        delete level;
        return false;
      }
      // Pushing at the back keeps the stored order; pushing at the front, as AddLevel does, would
      // reverse the list on each load.
      m_lLevels.PushBackNode(level);
    }
  }
  // A second pass is needed because an entry can name one stored after it: B, added after A, comes
  // first and links to A. Resolving the ids during the first pass would fail there.
  for (zCGameProjectLevel* level = m_lLevels.Begin(); !m_lLevels.AtEnd(level); level = level->m_pNext) {
    if (!zProjectVersionRecord(serializer) ||
        !zProjectSiblings(serializer, *this, level->m_vpLoadedSiblings, "uLoadedSiblingsCount") ||
        !zProjectSiblings(serializer, *this, level->m_vpAccessibleSiblings, "uAccessibleSiblingsCount"))
      return false;
  }
  return true;
}

bool zCGameProject::SaveToText(zCString& out) {
  zCTStringTextFile text;
  zCTextSaver saver;
  // On failure the caller's string is left untouched. The text is declared before the saver, so it
  // outlives the saver on this path too.
  if (!saver.Open(text) || !Serialize(saver)) return false;
  // The saver lets go of the text before the string is moved out from under it.
  saver.Attach(nullptr);
  out = static_cast<zCString&&>(text.GetText());
  return true;
}

// Null data is accepted only with size 0, as an empty text. The size is checked before it is
// narrowed to 32 bits, where a larger one would lose its upper part.
bool zCGameProject::LoadFromMemory(const void* data, zSize size) {
  // The text streams count in 32 bits.
  if ((!data && size != 0) || size > zSTRING_LENGTH_MASK) return false;
  zCTStringTextFile text(zCStringView(size ? static_cast<const zCharA*>(data) : "", zUInt32(size)));
  zCTextLoader loader;
  return loader.Open(text) && Serialize(loader);
}

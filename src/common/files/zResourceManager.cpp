/*
 * Turns resource references into shared resource objects. A fetch asks the manager's hash index
 * first, then walks its named list, and last looks for the stream in the archives and loads it;
 * the result goes back through the caller's handle. Managers and static references link themselves
 * into global lists when constructed, so steps that concern the whole program work by walking
 * those lists. The index is only good for the change count of the named list it was filled at;
 * once that count moves on, lookups miss until the index is filled again.
 */
#include "common/core/zInfoFeed.h"
#include "common/files/zArchive.h"
#include "common/files/zResource.h"

#include <cstring>

namespace {

constexpr zCStringView kDynamicArchive = ">DYN"_zl;
constexpr zCStringView kDefaultArchive = ">DEFARCHIVE"_zl;
constexpr zCStringView kDefaultStream = ">DEFRSC"_zl;
constexpr zCStringView kNullStream = ">NULL_STREAM"_zl;

class zCResourceManagerList : public zCTIntrusiveList<zIResourceManager> {};
class zCStaticResourceRefList : public zCTIntrusiveList<zCStaticResourceRef> {};

// Built on first use, so that managers and static references constructed by any static
// initialiser find their list ready.
zCResourceManagerList& Managers() {
  static zCResourceManagerList s_oList;
  return s_oList;
}

zCStaticResourceRefList& StaticRefs() {
  static zCStaticResourceRefList s_oList;
  return s_oList;
}

// What a crash comment tells of the resource being fetched.
class zCResourceLibraryInfoFeed : public zIInfoFeed {
 public:
  zCResourceLibraryInfoFeed(const zCResourceRef& ref, const zIResourceManager& manager)
      : m_rRef(ref), m_rManager(manager) {}
  zCString GetName() const override { return zCString("Resource Library"_zl); }
  void WriteInfo(zIInfoFeedWriter& writer) override {
    writer.WriteLine("Requested archive"_zl, m_rRef.m_sArchive);
    writer.WriteLine("Requested stream"_zl, m_rRef.m_sStream);
    const zCMetaClass* meta = m_rManager.GetResourceClass();
    writer.WriteLine("Requested type"_zl, meta ? zCStringView(meta->GetDisplayName()) : zEmptyViewA);
  }

 private:
  // Both are held by reference, so the feed must not outlive the fetch; zGetResource keeps it on
  // the stack and unregisters it before returning.
  const zCResourceRef& m_rRef;
  const zIResourceManager& m_rManager;
};

// The stream name as saved data writes it.
zCString BackslashedStream(const zCStringView& stream) {
  zCString name(stream);
  name.ReplaceChar('/', '\\');
  return name;
}

// The load flags are part of a resource's identity: the same file fetched with other flags gives a
// second resource. Names are compared without case and with slashes turned to backslashes, whereas
// the name index compares exact bytes. So "ui/a.gm" and "UI\a.gm" meet in the same resource here,
// and each spelling then gets its own index entry.
zIResource* FindNamed(zIResourceManager& manager, const zCResourceRef& ref, zUInt32 flags) {
  const zCString stream = BackslashedStream(ref.m_sStream);
  for (zIResource* r = manager.GetNamed().Begin(); !zCResourceList::AtEnd(r); r = r->m_pNext) {
    if (r->m_uLoadFlags != flags || !r->m_pStream) continue;
    if (r->m_pStream->m_sName.EqualsNoCase(stream) && r->m_pStream->m_pArchive->GetName().EqualsNoCase(ref.m_sArchive))
      return r;
  }
  return nullptr;
}

// Looks in the archive itself, then along its chain of next archives, then, if the flags ask for
// it, for the bare file name in other places. When all of that fails it adds a new stream entry
// and makes a resource with default content for it.
void LoadFromArchive(zCArchive* archive, const zCResourceRef& ref, zIResourceManager& manager, zUInt32 flags,
                     zCResourceHandle& handle) {
  // The chain of "-override@" archives, at most as long as the archive list.
  zCArchive* last = archive;
  zSArchiveStream* stream = archive->FindStream(ref.m_sStream);
  // Bounds the walk, which would not end by itself if the chain led back to an earlier archive.
  const zUInt32 limit = zGetArchives().GetCount() + 1;
  for (zUInt32 i = 0; !stream && i < limit && last->GetNextArchive(); ++i) {
    last = last->GetNextArchive();
    stream = last->FindStream(ref.m_sStream);
  }

  if (!stream && (flags & zRESOURCE_SEARCH_BY_NAME)) {
    const zCString name = BackslashedStream(ref.m_sStream);
    const zCStringView slash = name.FindLastChar('\\');
    // The view starts at the last backslash, so ViewFrom(1) drops it: "ui\menu.gm" gives
    // "menu.gm". A name without a backslash is used whole.
    const zCStringView fileName = slash.GetLength() != 0 ? slash.ViewFrom(1) : zCStringView(name);
    if (zSArchiveStream* found = fileName.IsEmpty() ? nullptr : zFindStreamBySuffix(fileName)) {
      // The search starts again under the archive and name where the stream was found, so the
      // resource is tied to that entry and not to the requested name.
      const zCResourceRef foundRef(found->m_pArchive->GetName(), found->m_sName, ref.m_pResourceClass);
      LoadFromArchive(found->m_pArchive, foundRef, manager, flags, handle);
      return;
    }
  }

  bool missing = false;
  if (!stream) {
    const zCString path = zJoinStreamPath(last->GetFolder(), ref.m_sStream);
    // The entry is created and later written to (its cooked copy): it must stay in the data.
    if (!zIsUnderDataRoot(path)) {
      handle = manager.GetDefaultResource();
      return;
    }
    // By now last is the end of the chain, so the entry and its path belong to the final override
    // archive, not to the one requested.
    stream = last->AddStream(path, BackslashedStream(ref.m_sStream));
    missing = true;
  }

  zIResource* resource = manager.CreateResource();
  // Stream and flags go in before any content is made: a loader such as
  // zCTextStream::LoadFromSource reads m_pStream, and FindNamed later matches on both.
  resource->m_pStream = stream;
  resource->m_uLoadFlags = flags;
  if (missing) {
    // The resource still enters the named list below, so later fetches of this missing file share
    // it instead of adding the stream again.
    resource->MakeDefault();
    resource->OnReady();
    ref.FailUnresolved(resource->GetStandInText());
  } else {
    const bool ok = resource->LoadFromFile((flags & zRESOURCE_NO_COOKED_COPY) == 0 && resource->UsesCookedCopy());
    // Set even after a failed load, so that DestroyOne calls Unload on whatever the load or
    // MakeDefault left behind.
    resource->m_uLoaded = 1;
    if (!ok) {
      resource->MakeDefault();
      resource->OnReady();
    }
  }
  manager.GetNamed().PushFrontNode(resource);
  if ((flags & zRESOURCE_FOLLOW_FILE) && resource->StartWatching()) resource->m_uWatching = 1;
  handle = resource;
}

// Tries the cases in a fixed order: dynamic archive, unusable name, resource already in the list,
// archive lookup, default resource. Each of them ends with the handle set.
void BindResource(const zCResourceRef& ref, zIResourceManager& manager, zUInt32 flags, zCResourceHandle& handle) {
  // Each dynamic fetch makes a new resource without a stream. The requested stream name is not
  // used, which is why this comes before the name check. Marking it loaded makes DestroyOne unload
  // it.
  if (ref.m_sArchive.Equals(kDynamicArchive)) {
    zIResource* resource = manager.CreateResource();
    resource->m_uLoadFlags = flags;
    resource->m_uLoaded = 1;
    if ((flags & zRESOURCE_FOLLOW_FILE) && resource->StartWatching()) resource->m_uWatching = 1;
    manager.GetDynamic().PushFrontNode(resource);
    handle = resource;
    return;
  }
  // Stream names come from saved files and end up in paths that are opened and written: a name
  // that could leave its archive folder behaves like an unknown archive.
  if (ref.m_sStream.EndsWithChar('\\') || !zIsSafeStreamName(ref.m_sStream)) {
    handle = manager.GetDefaultResource();
    return;
  }
  if (zIResource* found = FindNamed(manager, ref, flags)) {
    // LoadFromArchive adds nothing to the index. The first fetch of a name loads it, the second
    // finds it by the walk and adds it here, and the third is answered by the index, provided the
    // list has not changed in between.
    manager.m_oNameIndex.Add(ref, flags, manager.GetNamed(), found);
    handle = found;
    return;
  }
  // A reference to the default archive skips the lookup and falls through to the default resource,
  // as an unknown archive does.
  if (!ref.m_sArchive.EqualsNoCase(kDefaultArchive)) {
    if (zCArchive* archive = zFindArchive(ref.m_sArchive, true)) {
      LoadFromArchive(archive, ref, manager, flags, handle);
      return;
    }
  }
  handle = manager.GetDefaultResource();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zCResourceNameIndex

namespace {

// Word-at-a-time hashing and comparing: the keys are short (a few dozen bytes), and calls to the
// library's hash and memcmp cost more than the work.
zUInt64 LoadWord(const zCharA* p) {
  zUInt64 word;
  // A memcpy allows the read at any address; casting the pointer would need an aligned one.
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The start value h lets NameKeyHash chain flags, archive and stream into one hash. From 8 bytes
// up, a tail is read as the last full word, overlapping bytes already mixed: for n = 13 the loop
// takes bytes 0 to 7 and the tail word bytes 5 to 12, so nothing past the end is read. Shorter
// keys have no full word and go byte by byte.
zUInt64 HashBytes(const zCharA* p, zUInt32 n, zUInt64 h) {
  constexpr zUInt64 kMix = 0x9E3779B97F4A7C15ull;
  const auto mix = [](zUInt64 h, zUInt64 word) {
    h = (h ^ word) * kMix;
    // A multiplication carries bits only upwards. The shift brings high bits back down, because
    // Find and Add take the slot number from the low ones.
    return h ^ (h >> 29);
  };
  if (n < 8) {
    for (zUInt32 i = 0; i < n; ++i) h = mix(h, zUInt8(p[i]));
    return mix(h, n);
  }
  zUInt32 i = 0;
  for (; i + 8 <= n; i += 8) h = mix(h, LoadWord(p + i));
  if (i < n) h = mix(h, LoadWord(p + n - 8));
  return mix(h, n);
}

bool SameBytes(const zCharA* a, const zCharA* b, zUInt32 n) {
  if (n < 8) {
    for (zUInt32 i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  zUInt32 i = 0;
  for (; i + 8 <= n; i += 8)
    if (LoadWord(a + i) != LoadWord(b + i)) return false;
  // Overlaps the bytes already compared, as in HashBytes. When n is a multiple of 8 the loop has
  // covered everything and i == n skips this read.
  return i == n || LoadWord(a + n - 8) == LoadWord(b + n - 8);
}

zUInt64 NameKeyHash(const zCResourceRef& ref, zUInt32 flags) {
  const zUInt64 h = HashBytes(ref.m_sArchive.GetText(), ref.m_sArchive.GetLength(), flags);
  return HashBytes(ref.m_sStream.GetText(), ref.m_sStream.GetLength(), h);
}

bool SlotHoldsKey(const zCResourceNameIndex::zSSlot& slot, zUInt64 hash, const zCResourceRef& ref, zUInt32 flags) {
  const zUInt32 archive = ref.m_sArchive.GetLength();
  const zUInt32 stream = ref.m_sStream.GetLength();
  // The archive length is compared besides the joined key because "ab" + "c" and "a" + "bc" join
  // to the same text. The length checks must come before SameBytes, which reads as many bytes as
  // it is told to.
  return slot.m_uHash == hash && slot.m_uFlags == flags && slot.m_uArchiveLength == archive &&
         slot.m_sKey.GetLength() == archive + stream && SameBytes(slot.m_sKey.GetText(), ref.m_sArchive.GetText(), archive) &&
         SameBytes(slot.m_sKey.GetText() + archive, ref.m_sStream.GetText(), stream);
}

}  // namespace

zIResource* zCResourceNameIndex::Find(const zCResourceRef& ref, zUInt32 flags, const zCResourceList& list) const {
  // An answer of null only sends zGetResource down the slow road. The m_uUsed test also covers an
  // index without slots, for which the mask below would wrap round.
  if (m_uUsed == 0 || list.GetChangeCount() != m_uListChanges) return nullptr;
  const zUInt64 hash = NameKeyHash(ref, flags);
  const zUInt32 mask = m_aSlots.GetCount() - 1;
  // Linear probing from the hash's slot. It ends because Add keeps at least half of the slots
  // empty, so a free one is met sooner or later.
  for (zUInt32 i = zUInt32(hash) & mask;; i = (i + 1) & mask) {
    const zSSlot& slot = m_aSlots[i];
    if (!slot.m_pResource) return nullptr;
    if (SlotHoldsKey(slot, hash, ref, flags)) return slot.m_pResource;
  }
}

void zCResourceNameIndex::Add(const zCResourceRef& ref, zUInt32 flags, const zCResourceList& list, zIResource* resource) {
  // Once the list has changed, an entry may point to a resource that was destroyed or moved, so
  // all are dropped.
  if (list.GetChangeCount() != m_uListChanges) {
    m_aSlots.Clear();
    m_uUsed = 0;
    m_uListChanges = list.GetChangeCount();
  }
  // Keeps the table at most half full: 16 slots take 8 names, and the ninth doubles them, since (8
  // + 1) * 2 = 18 > 16. The count must stay a power of two for the masks to work.
  if ((m_uUsed + 1) * 2 > m_aSlots.GetCount()) {
    zCTArray<zSSlot> old(std::move(m_aSlots));
    m_aSlots.Clear();
    m_aSlots.InsertDefault(0, old.GetCount() == 0 ? 16 : old.GetCount() * 2);
    const zUInt32 mask = m_aSlots.GetCount() - 1;
    for (zSSlot& slot : old) {
      if (!slot.m_pResource) continue;
      // The mask has grown, so each entry is placed anew from its stored hash. Keys in the old
      // table are distinct, and no comparison is needed.
      zUInt32 i = zUInt32(slot.m_uHash) & mask;
      while (m_aSlots[i].m_pResource) i = (i + 1) & mask;
      m_aSlots[i] = std::move(slot);
    }
  }
  const zUInt64 hash = NameKeyHash(ref, flags);
  const zUInt32 mask = m_aSlots.GetCount() - 1;
  zUInt32 i = zUInt32(hash) & mask;
  while (m_aSlots[i].m_pResource) {
    if (SlotHoldsKey(m_aSlots[i], hash, ref, flags)) return;
    i = (i + 1) & mask;
  }
  zSSlot& slot = m_aSlots[i];
  slot.m_pResource = resource;
  slot.m_uHash = hash;
  slot.m_uFlags = flags;
  slot.m_uArchiveLength = ref.m_sArchive.GetLength();
  slot.m_sKey.AssignJoin({ref.m_sArchive, ref.m_sStream});
  ++m_uUsed;
}

// ---------------------------------------------------------------------------------------------------
// zGetResource and the class attributes

void zGetResource(const zCResourceRef& ref, zIResourceManager& manager, zUInt32 flags, zCResourceHandle& handle,
                  zUInt32 reserved) {
  // A name found before, safe and not dynamic, is found again without a walk; nothing on that road
  // can fail, so it needs no feed.
  if (zIResource* found = manager.m_oNameIndex.Find(ref, flags, manager.GetNamed())) {
    handle = found;
    return;
  }
  // Each fetch lists its own feed, so a fetch inside a fetch shows both requests.
  zCResourceLibraryInfoFeed feed(ref, manager);
  zRegisterInfoFeed(&feed);
  BindResource(ref, manager, flags, handle);
  zUnregisterInfoFeed(&feed);
}

namespace {

class zCResourceManagerAttribute : public zCMetaAttribute {
 public:
  explicit zCResourceManagerAttribute(zIResourceManager* manager)
      : zCMetaAttribute(zMETA_ATTR_RESOURCE_MANAGER), m_pManager(manager) {}
  zIResourceManager* m_pManager;
};

}  // namespace

zIResourceManager* zGetResourceLoader(const zCMetaClass* resourceClass) {
  if (!resourceClass) return nullptr;
  zCMetaAttribute* attribute = resourceClass->FindAttribute(zMETA_ATTR_RESOURCE_MANAGER);
  // The cast holds only while attributes under this id are made as zAddResourceManagerAttribute
  // makes them.
  return attribute ? static_cast<zCResourceManagerAttribute*>(attribute)->m_pManager : nullptr;
}

void zAddResourceManagerAttribute(zIResourceManager& manager) {
  if (zCMetaClass* meta = manager.GetResourceClass()) meta->AddAttribute(new zCResourceManagerAttribute(&manager));
}

void zRegisterResourceFilePattern(const zCStringView& pattern, zCMetaClass* resourceClass) {
  if (!resourceClass) return;
  // Further patterns are joined to the class's own text: "*.gm" and then "*.txt" give
  // "*.gm;*.txt".
  if (zCMetaAttribute* attribute = resourceClass->FindOwnAttribute(zMETA_ATTR_RESOURCE_PATTERNS)) {
    attribute->m_sText.AppendChar(';');
    attribute->m_sText.Append(pattern);
    return;
  }
  resourceClass->SetAttribute(zMETA_ATTR_RESOURCE_PATTERNS, pattern);
}

// ---------------------------------------------------------------------------------------------------
// zIResourceManager

const zCTIntrusiveList<zIResourceManager>& zGetResourceManagers() { return Managers(); }

zIResourceManager::zIResourceManager() { Managers().PushFrontNode(this); }

zIResourceManager::~zIResourceManager() {
  if (m_pOwner) zCTIntrusiveList<zIResourceManager>::Unlink(this);
}

// Made on first demand. It sits in the named list like any other resource, so a purge can destroy
// it while unused; DestroyOne then clears m_pDefault and the next call builds a new one.
zIResource* zIResourceManager::GetDefaultResource() {
  if (m_pDefault) return m_pDefault;
  zIResource* resource = CreateResource();
  resource->m_pStream = zGetDefaultArchive()->AddStream(kDefaultStream, kNullStream);
  m_oDefaultRef.Set(kDefaultArchive, kDefaultStream);
  m_bDefaultRefNull = m_oDefaultRef.m_bNull;
  resource->MakeDefault();
  resource->OnReady();
  // m_uLoaded is not set here, so this flag is what makes DestroyOne call Unload for the default
  // resource.
  resource->m_bDefaultContent = 1;
  if (resource->StartWatching()) resource->m_uWatching = 1;
  m_oNamed.PushFrontNode(resource);
  m_pDefault = resource;
  return resource;
}

// Watching stops and the content goes while the object is still whole; the list and m_pDefault let
// go of it before DestroyResource, so neither is left pointing to a dead object.
void zIResourceManager::DestroyOne(zIResource* resource) {
  if (resource->m_uWatching && resource->StopWatching()) resource->m_uWatching = 0;
  if (resource->m_uLoaded || resource->m_bDefaultContent) resource->Unload();
  if (resource->m_pOwner) zCResourceList::Unlink(resource);
  if (resource == m_pDefault) m_pDefault = nullptr;
  DestroyResource(resource);
}

zUInt32 zIResourceManager::PurgeUnused(zCResourceList& list) {
  zUInt32 destroyed = 0;
  zIResource* resource = list.Begin();
  while (!zCResourceList::AtEnd(resource)) {
    // Read before DestroyOne, after which the node can no longer be asked for its successor.
    zIResource* next = resource->m_pNext;
    if (resource->GetUseCount() == 0) {
      DestroyOne(resource);
      ++destroyed;
    }
    resource = next;
  }
  return destroyed;
}

zUInt32 zIResourceManager::PurgeUnusedAll(bool named) {
  zUInt32 destroyed = PurgeUnused(m_oDynamic);
  // Named resources can be found again by later fetches even while unused, so they go only on
  // request.
  if (named) destroyed += PurgeUnused(m_oNamed);
  return destroyed;
}

// Moves the archive's resources to the dynamic list instead of destroying them, because handles
// may still point to them. FindNamed walks only the named list, so the next fetch of such a name
// starts afresh, and PurgeUnused collects the old resource once nobody uses it.
void zForgetResourcesOfArchive(const zCArchive& archive) {
  zCResourceManagerList& managers = Managers();
  for (zIResourceManager* m = managers.Begin(); !zCResourceManagerList::AtEnd(m); m = m->m_pNext) {
    for (zIResource* r = m->m_oNamed.Begin(); !zCResourceList::AtEnd(r);) {
      // PushFrontNode links r into another list, so its old successor must be read first.
      zIResource* next = r->m_pNext;
      if (r->m_pStream && r->m_pStream->m_pArchive == &archive) {
        // Unlinking changes the named list, which empties the manager's name index as well.
        zCResourceList::Unlink(r);
        r->m_pStream = nullptr;
        if (r == m->m_pDefault) m->m_pDefault = nullptr;
        m->m_oDynamic.PushFrontNode(r);
      }
      r = next;
    }
  }
}

// Ignores use counts, unlike PurgeUnused, so handles must be released before this call. Taking
// Begin anew each time keeps the loop right even if destroying one resource changes the list.
void zIResourceManager::DestroyAll() {
  while (!m_oNamed.IsEmpty()) DestroyOne(m_oNamed.Begin());
  while (!m_oDynamic.IsEmpty()) DestroyOne(m_oDynamic.Begin());
}

void zIResourceManager::ReloadAll() {
  for (zIResource* r = m_oNamed.Begin(); !zCResourceList::AtEnd(r);) {
    zIResource* next = r->m_pNext;
    // The default resource has a placeholder stream and no file to read again.
    if (r != m_pDefault) r->Reload();
    r = next;
  }
  for (zIResource* r = m_oDynamic.Begin(); !zCResourceList::AtEnd(r); r = r->m_pNext) {
    r->Lock();
    // Dynamic resources are not reloaded, since they have no stream to read from; they only get
    // OnReady again, under the lock.
    r->OnReady();
    r->Unlock();
  }
}

// ---------------------------------------------------------------------------------------------------
// Static references

const zCTIntrusiveList<zCStaticResourceRef>& zGetStaticResourceRefs() { return StaticRefs(); }

// The class stays null until zBindStaticResourceClasses has run, and until then Bind finds no
// manager and does nothing.
zCStaticResourceRef::zCStaticResourceRef(const zCStringView& archive, const zCStringView& stream, zUInt32 group)
    : m_oRef(archive, stream, nullptr), m_uGroup(group) {
  StaticRefs().PushFrontNode(this);
}

zCStaticResourceRef::zCStaticResourceRef() { StaticRefs().PushFrontNode(this); }

// Takes over only the resource class; the names and the handle of the other reference are not
// copied.
zCStaticResourceRef::zCStaticResourceRef(const zCStaticResourceRef& other, zUInt32 group) : m_uGroup(group) {
  m_oRef.m_pResourceClass = other.m_oRef.m_pResourceClass;
  StaticRefs().PushFrontNode(this);
}

zCStaticResourceRef::~zCStaticResourceRef() {
  m_hResource.Release();
  if (m_pOwner) zCTIntrusiveList<zCStaticResourceRef>::Unlink(this);
}

// A null reference gives up its resource. A class without a manager leaves the handle as it was.
void zCStaticResourceRef::Bind(zUInt32 flags) {
  if (m_oRef.IsNull()) {
    m_hResource.Release();
    return;
  }
  if (zIResourceManager* manager = zGetResourceLoader(m_oRef.m_pResourceClass)) manager->Get(m_oRef, flags, m_hResource, 0);
}

void zBindStaticResourceClasses() {
  for (zCStaticResourceRef* r = StaticRefs().Begin(); !zCStaticResourceRefList::AtEnd(r); r = r->m_pNext) r->BindClass();
}

void zReleaseStaticResourceRefs() {
  for (zCStaticResourceRef* r = StaticRefs().Begin(); !zCStaticResourceRefList::AtEnd(r); r = r->m_pNext) r->Release();
}

void zReleaseStaticResources() {
  for (zCStaticResourceRef* r = StaticRefs().Begin(); !zCStaticResourceRefList::AtEnd(r); r = r->m_pNext)
    if (r->m_uGroup == zSTATIC_RESOURCE_GROUP_UI) r->Release();
}

// The counterpart of zReleaseStaticResources: it fetches the UI group again and leaves other
// groups alone. BindClass must have run on the references before.
void zResolveStaticResourceRefs() {
  for (zCStaticResourceRef* r = StaticRefs().Begin(); !zCStaticResourceRefList::AtEnd(r); r = r->m_pNext)
    if (r->m_uGroup == zSTATIC_RESOURCE_GROUP_UI && !r->m_oRef.IsNull()) r->Bind(zRESOURCE_DEFAULT_FLAGS);
}

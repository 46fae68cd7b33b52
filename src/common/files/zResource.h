#pragma once
// Resources: every file-backed asset is an object of a class derived from zIResource, made only by
// the resource manager of its class. Users hold a reference (archive and stream) and ask the
// manager, through zGetResource, for a counted handle to the resource at that reference; the
// manager finds it among those it has loaded, loads it from its archive, or hands out its default
// resource. Resources stay while handles hold them; purging destroys the unused ones and
// shut-down destroys all. Main thread only: counts and lists are plain fields.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zRef.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/core/zUniqueId.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializable.h"

#include <type_traits>

class zIResource;
class zIResourceManager;
class zCResourceRef;
struct zSArchiveStream;
class zCArchive;

// ---------------------------------------------------------------------------------------------------
// References

// A reference to a resource: archive name, stream name (the file's path inside its archive, '\'
// between folders), the class of the resource it names, and whether it names nothing. Every
// reference starts as the null reference.
class zCResourceRef {
  Z_REFLECT(zCResourceRef, zCNullClass, 0x66e85b, concrete)

 public:
  // Label "Resource" and the resource icon.
  static void StaticConstructor(zCMetaClass* meta);

  zCResourceRef();
  zCResourceRef(const zCStringView& archive, const zCStringView& stream, zCMetaClass* resourceClass);
  zCResourceRef(const zCResourceRef& other) = default;
  zCResourceRef& operator=(const zCResourceRef& other) = default;

  // Sets both names; the null flag follows them.
  void Set(const zCStringView& archive, const zCStringView& stream);
  // Names nothing; the class stays.
  void SetNull();
  bool IsNull() const { return m_bNull != 0; }
  // The archive is exactly ">DYN", respectively the reference is exactly the default one.
  bool IsDynamic() const;
  bool IsDefault() const;

  // Equal when the null flags, the archives and the streams are equal, letter case counting.
  bool operator==(const zCResourceRef& other) const;
  bool operator!=(const zCResourceRef& other) const { return !(*this == other); }

  // The archive, the stream and an unnamed third text that is written empty and dropped on reading.
  bool Serialize(zISerializer& serializer);
  // Reads "@Archive\stream", "Archive\stream" or a path under the data root; an absolute path is
  // looked up among the archives' files. False (changing nothing) for text without '\'; false and
  // the null reference for empty text and an absolute path no archive holds.
  bool FromText(const zCStringView& text);
  // The stream's file, or where it would be: the archive's folder and the stream, or for an
  // unknown archive the data root, the archive and the stream.
  void GetFilePath(zCString& out) const;
  // "(Empty)" for the null reference, else archive "/" stream.
  void GetDisplayText(zCString& out) const;
  // The stream entry the reference names, through the archive's redirection; null when none.
  zSArchiveStream* FindStream() const;
  // Missing data is never a reason to stop the program: reports once per reference (by its file
  // path, from the data root) that a resource it must hold is not there, and what stands in when
  // the caller knows, and returns. The caller goes on with the empty handle.
  void FailUnresolved(zSz standIn = nullptr) const;

  zCString m_sArchive;
  zCString m_sStream;
  zCMetaClass* m_pResourceClass = nullptr;
  zUInt8 m_bNull = 1;

 private:
  void UpdateNull();
};

// Tests turn unresolved-resource reports into failures: the hook receives each report's file path
// in place of the line on the log. Null restores the line. Forget clears the record of references
// already reported.
using zFnUnresolvedResourceHook = void (*)(const zCString& path);
zFnUnresolvedResourceHook zSetUnresolvedResourceHook(zFnUnresolvedResourceHook hook);
void zForgetUnresolvedResourceReports();
// An error line that each load of a file meets again (a source that cannot be cooked, a shader that
// does not compile for each of its variants) is printed once per start; Forget above clears it too.
void zLogErrorOnce(zSz format, ...) __attribute__((format(printf, 1, 2)));

// Older name used by the core containers.
using zCResourceRefPath = zCResourceRef;

Z_DECLARE_RELOCATABLE(zCResourceRef);

// The member routine of reference members: one nesting level below the caller's.
bool zSerialize(zISerializer& serializer, zCResourceRef& value, zSz name = "");

// ---------------------------------------------------------------------------------------------------
// Handles

// Ends the program: a handle was read while it held no resource. Names the reference's file when
// the handle knows its reference.
[[noreturn]] void zFailEmptyResourceHandle(const zCResourceRef* owner);

// The counted handle of a resource and the reference it was bound for (null when a getter filled
// it directly). Assigning releases the old resource and takes the new one.
class zCResourceHandle {
 public:
  zCResourceHandle() = default;
  zCResourceHandle(const zCResourceHandle& other) = default;
  zCResourceHandle& operator=(const zCResourceHandle& other) = default;

  zCResourceHandle& operator=(zIResource* resource) {
    m_pResource = resource;
    return *this;
  }
  void Release() { m_pResource.Release(); }
  // Both words cleared.
  void Clear() {
    Release();
    m_pOwner = nullptr;
  }
  bool IsEmpty() const { return m_pResource.IsEmpty(); }
  // The resource; a fatal error when the handle is empty.
  zIResource* Get() const {
    if (m_pResource.IsEmpty()) zFailEmptyResourceHandle(m_pOwner);
    return m_pResource.Get();
  }
  // The resource or null, for code that tests first.
  zIResource* Peek() const { return m_pResource.Get(); }

  zCTRefPtr<zIResource> m_pResource;
  zCResourceRef* m_pOwner = nullptr;
};
// Two plain pointers: the count lives in the resource, so a moved handle needs no fix-up.
Z_DECLARE_RELOCATABLE(zCResourceHandle);

// ---------------------------------------------------------------------------------------------------
// Resources

// Load flags: the word a resource was fetched with.
inline constexpr zUInt32 zRESOURCE_FOLLOW_FILE = 0x01;      // watch the file for changes
inline constexpr zUInt32 zRESOURCE_NO_COOKED_COPY = 0x08;   // never use a cooked copy
inline constexpr zUInt32 zRESOURCE_SEARCH_BY_NAME = 0x10;   // look for the file name in every archive
// The word the typed getters pass unless their caller gives one.
inline constexpr zUInt32 zRESOURCE_DEFAULT_FLAGS = zRESOURCE_FOLLOW_FILE;

// Events of reload notifications.
inline constexpr zUInt32 zRESOURCE_EVENT_BEFORE_RELOAD = 1;
inline constexpr zUInt32 zRESOURCE_EVENT_AFTER_RELOAD = 2;

struct zSResourceEvent {
  zIResource* m_pResource;
  zUInt32 m_uEvent;
};
using zFnResourceListener = void (*)(void* userData, const zSResourceEvent& event);

struct zSResourceListener {
  zFnResourceListener m_pfnCallback;
  void* m_pUserData;
};
Z_DECLARE_RELOCATABLE(zSResourceListener);

class zCResourceList;

// Base of every file-backed asset.
// The serializable base of the resources.
class zIApiObject : public zISerializable {
  Z_REFLECT_OBJECT(zIApiObject, zISerializable, 0x1efaa, abstract)

 public:
  // Resources saved before they hung under this class stored their chain without it: the entry of
  // its parent stands where its own belongs.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;
};

class zIResource : public zIApiObject, public zCRefCounted {
  Z_REFLECT_OBJECT(zIResource, zIApiObject, 0x17b6, abstract)

 public:
  // Label "Resource", icon, version 1.1, file pattern "*.*", the name and lock properties.
  static void StaticConstructor(zCMetaClass* meta);

  zIResource() = default;
  zIResource(const zIResource&) = delete;
  zIResource& operator=(const zIResource&) = delete;
  ~zIResource() override = default;

  // The stream name; for a dynamic resource "[dynamic " + the class label + "]".
  void GetDebugName(zCString& out) const override;

  virtual void Lock();
  // Called after every load, default fill and lock.
  virtual void OnReady();
  virtual void Unlock();
  virtual void GetInfoText(zCString& out) const;
  // Appends the resource's reference unless an equal one is there; nothing for a dynamic resource.
  virtual void CollectReferences(zCTArray<zCResourceRef>& refs) const;
  // Whether the resource now follows (respectively no longer follows) its file.
  virtual bool StartWatching();
  virtual bool StopWatching();
  // Reads the stream's file; false on failure.
  virtual bool LoadFromSource() = 0;
  virtual void MakeDefault();
  virtual void Unload();
  virtual bool UsesCookedCopy() const;
  // Cooked copies, used only when UsesCookedCopy answers true: the resource itself saved as the
  // root "Cache" of a binary object file. Ensure builds a missing copy (BuildCookedCopy; the base
  // builds nothing, so the first load reads the source and then saves the copy); Load reads it,
  // giving default content when it cannot, and tells nothing (the caller's line does); Rebuild
  // builds the copy and reads it, false when the class builds none; Save writes it through a
  // temporary file.
  virtual bool EnsureCookedCopy(zSArchiveStream* stream, const zCString& cookedPath);
  virtual bool RebuildCookedCopy(zSArchiveStream* stream, const zCString& cookedPath);
  virtual bool LoadCookedCopy(zSArchiveStream* stream, const zCString& cookedPath);
  virtual void BuildCookedCopy(zSArchiveStream* stream, const zCString& cookedPath);
  virtual void SaveCookedCopy(zSArchiveStream* stream, const zCString& cookedPath);
  // The file the resource is read from: its stream's file path (empty for a dynamic resource).
  virtual void AppendLoadPath(zCTArray<zCString>& paths) const;
  // What a player sees instead when the resource fails to load, the end of its failure's line
  // ("the white material stands in").
  virtual zSz GetStandInText() const;

  // For a user that finds the content of a cooked copy damaged when it reads it (a level's records,
  // read after the load): the copy is set aside and cooked again from the source, in one line that
  // says what. True when the resource now holds the source's content; false, with default content,
  // when it could not be cooked again (told says whether the line was given: not when the resource
  // has no cooked copy to blame).
  bool RecookDamagedContent(const zCStringView& what, bool& told);
  // Loads from the stream's file, through the cooked copy when allowed; OnReady on success. A
  // failure is told in one line; a cooked copy that fails is set aside ("<copy>.damaged") and made
  // again from its source in the same load, and a source newer than its copy is cooked again.
  bool LoadFromFile(bool cookedCopyAllowed);
  // Reloads in place, telling the listeners before (1) and after (2).
  void Reload();
  // Watches the file, with default content when the resource cannot watch otherwise.
  void EnsureWatching();

  // Older names used by the renderer's and the audio's callers: for their resources the watch is
  // the object the render or audio module holds for them.
  bool CreateDeviceObject() { return StartWatching(); }
  bool ReleaseDeviceObject() { return StopWatching(); }
  void EnsureDeviceObject() { EnsureWatching(); }
  bool HasDeviceObject() const { return IsWatching(); }

  // The archive and stream names of its stream entry; no class.
  zCResourceRef GetRef() const;
  zSArchiveStream* GetStream() const { return m_pStream; }
  bool IsDynamic() const { return m_pStream == nullptr; }
  bool IsLocked() const { return m_bLocked != 0; }
  bool HoldsDefaultContent() const { return m_bDefaultContent != 0; }
  bool IsLoaded() const { return m_uLoaded != 0; }
  bool IsWatching() const { return m_uWatching != 0; }
  zUInt32 GetLoadFlags() const { return m_uLoadFlags; }

  // Listeners are called in array order; one added during a notification is called in the same
  // pass, and one removed during it does not make a later one be skipped.
  void AddListener(zFnResourceListener callback, void* userData);
  bool RemoveListener(zFnResourceListener callback, void* userData);
  void NotifyListeners(zUInt32 event);

  // The editor's name and lock properties.
  zCString Ui_GetName() const;
  bool Ui_GetLocked() const { return IsLocked(); }
  void Ui_SetLocked(bool locked);

  // Links in the manager list that holds the resource.
  zIResource* m_pNext = nullptr;
  zIResource* m_pPrev = nullptr;
  zCTIntrusiveList<zIResource>* m_pOwner = nullptr;
  zUInt32 m_uLoadFlags = 0;
  zUInt8 m_bLocked = 0;
  zUInt8 m_bDefaultContent = 0;
  zUInt32 m_uLoaded = 0;
  zUInt32 m_uWatching = 0;
  zSArchiveStream* m_pStream = nullptr;
  zCTArray<zSResourceListener> m_aListeners;
  zInt32 m_iNotifyIndex = -1;

 private:
  // Reads the source and writes the cooked copy from a read that worked; what tells a failure.
  // What went wrong when the source loaded but no copy was cooked lands in notCooked.
  bool LoadAndCookSource(const zCString& cooked, zCString& what, zCString& notCooked);
  bool RecookDamagedCopy(const zCString& cooked, const zCStringView& damage);
};

class zCResourceList : public zCTIntrusiveList<zIResource> {};

// Reads a cooked copy held in memory into the object: a binary object file whose root "Cache" is
// of the object's class. False, the object possibly half-read, when the bytes are not that; name
// is the file named in the loader's reports.
bool zLoadCookedBytes(zISerializable& object, const void* bytes, zUInt32 size, const zCStringView& name);
// The same for the cooked file at the path, read where the system maps it; false as well when the
// file is missing or empty.
bool zLoadCookedFile(zISerializable& object, const zCStringView& path);
// Saves the object as the root "Cache" of a binary object file at the path. The file appears whole
// or not at all, through a temporary file renamed into place; false when nothing was written.
bool zSaveCookedFile(zISerializable& object, const zCStringView& path);
// Writes bytes as a cooked file the same way, its folder made when missing.
bool zWriteCookedBytes(const zCStringView& path, const void* bytes, zUInt32 size);

// ---------------------------------------------------------------------------------------------------
// Managers

// Class attribute keys: the manager of a resource class, and its file patterns ("*.png;*.jpg").
inline constexpr zUInt32 zMETA_ATTR_RESOURCE_MANAGER = 5486157;
inline constexpr zUInt32 zMETA_ATTR_RESOURCE_PATTERNS = 4467238;

// The named resources a manager has found by reference, so that a repeated look-up does not walk
// its named list. Keys are the reference's exact archive and stream texts and the load flags: what
// the walk answers for them depends only on those bytes and on the list, since a listed resource's
// stream, archive and flags do not change. Any link or unlink in the list empties the index (a
// resource pushed to the front shadows older ones of its name; an unlinked one may be destroyed).
class zCResourceNameIndex {
 public:
  zIResource* Find(const zCResourceRef& ref, zUInt32 flags, const zCResourceList& list) const;
  void Add(const zCResourceRef& ref, zUInt32 flags, const zCResourceList& list, zIResource* resource);

  struct zSSlot {
    zIResource* m_pResource = nullptr;  // null: free
    zUInt64 m_uHash = 0;
    zUInt32 m_uFlags = 0;
    zUInt32 m_uArchiveLength = 0;
    zCString m_sKey;  // archive then stream
  };

 private:
  zCTArray<zSSlot> m_aSlots;  // open addressing, a power of two long, at most half used
  zUInt32 m_uUsed = 0;
  zUInt32 m_uListChanges = 0;
};
Z_DECLARE_RELOCATABLE(zCResourceNameIndex::zSSlot);

// One static manager per resource class; its constructor links it into the global manager list.
class zIResourceManager {
 public:
  zIResourceManager();
  zIResourceManager(const zIResourceManager&) = delete;
  zIResourceManager& operator=(const zIResourceManager&) = delete;
  virtual ~zIResourceManager();

  virtual zCMetaClass* GetResourceClass() const = 0;
  // zGetResource on this manager.
  virtual void Get(const zCResourceRef& ref, zUInt32 flags, zCResourceHandle& handle, zUInt32 reserved) = 0;
  // A new, unlinked resource of the class.
  virtual zIResource* CreateResource() = 0;
  virtual void DestroyResource(zIResource* resource) = 0;

  // Made on first need: default content, in the default archive as ">DEFRSC", load flags 0.
  zIResource* GetDefaultResource();
  // Stops its watch, unloads it, unlinks and destroys it.
  void DestroyOne(zIResource* resource);
  // Destroys the resources of the list whose use count is 0; answers how many.
  zUInt32 PurgeUnused(zCResourceList& list);
  zUInt32 PurgeUnusedAll(bool named);
  // Destroys every resource, named ones first, whatever their counts.
  void DestroyAll();
  // Reloads every named resource but the default one; locks, readies and unlocks dynamic ones.
  void ReloadAll();

  zCResourceList& GetNamed() { return m_oNamed; }
  zCResourceList& GetDynamic() { return m_oDynamic; }
  const zCResourceRef& GetDefaultRef() const { return m_oDefaultRef; }

  // Links in the global manager list.
  zIResourceManager* m_pNext = nullptr;
  zIResourceManager* m_pPrev = nullptr;
  zCTIntrusiveList<zIResourceManager>* m_pOwner = nullptr;
  zCResourceRef m_oDefaultRef;
  zUInt8 m_bDefaultRefNull = 1;
  zIResource* m_pDefault = nullptr;
  zCResourceList m_oNamed;
  zCResourceList m_oDynamic;
  zCResourceNameIndex m_oNameIndex;
};

// The global manager list, newest first.
const zCTIntrusiveList<zIResourceManager>& zGetResourceManagers();

// Called by an archive about to destroy its stream entries: every resource of every manager read
// from one of them loses its name and becomes dynamic, so that its holders keep it until they let
// go while no look-up by name finds it (its name and paths lived in the entries). A manager's
// default resource made there is left for its holders too; the next one is made afresh.
void zForgetResourcesOfArchive(const zCArchive& archive);

// Binds the handle to the resource of the manager's class at the reference; never leaves it empty.
void zGetResource(const zCResourceRef& ref, zIResourceManager& manager, zUInt32 flags, zCResourceHandle& handle,
                  zUInt32 reserved = 0);

// The manager of a resource class (attribute 5486157), null when it has none.
zIResourceManager* zGetResourceLoader(const zCMetaClass* resourceClass);
// Gives the manager's resource class the attribute naming the manager (the engine does this for
// every manager at start).
void zAddResourceManagerAttribute(zIResourceManager& manager);
// Appends ";" + pattern to the class's pattern attribute, or creates it with the pattern.
void zRegisterResourceFilePattern(const zCStringView& pattern, zCMetaClass* resourceClass);

// The concrete manager of class T: resources come from a free-list pool and are built in place.
template <class T>
class zCTResourceManager : public zIResourceManager {
  static_assert(std::is_base_of_v<zIResource, T>, "a manager makes resources");
  static_assert(alignof(T) <= 16, "pool items are aligned to 16 bytes at most");

 public:
  zCTResourceManager() = default;
  // The engine destroys every resource at shut-down; a manager that goes away earlier takes its own.
  ~zCTResourceManager() override { DestroyAll(); }

  zCMetaClass* GetResourceClass() const override { return T::GetStaticMetaClass(); }
  void Get(const zCResourceRef& ref, zUInt32 flags, zCResourceHandle& handle, zUInt32 reserved) override {
    zGetResource(ref, *this, flags, handle, reserved);
  }
  zIResource* CreateResource() override { return ::new (Pool()->Take()) T(); }
  void DestroyResource(zIResource* resource) override {
    T* object = static_cast<T*>(resource);
    object->~T();
    Pool()->GiveBack(object);
  }

 private:
  // Sizes are rounded up to 64 bytes so that resource classes share the process's few pools.
  static constexpr zUInt32 kItemSize = zUInt32((sizeof(T) + 63) / 64 * 64);
  zCFreeListAllocator* Pool() { return zGetFreeListAllocator(kItemSize, &m_pPool); }
  zCFreeListAllocator* m_pPool = nullptr;
};

// ---------------------------------------------------------------------------------------------------
// Typed references

// The meta class of zCTResourceRef<T>: "zCTResourceRef<" + T + ">", labelled "Reference to " + T's
// label, keyed {0x10CCA91, T's id}, a child of zCResourceRef.
inline constexpr zUInt32 zCLASSID_TYPED_RESOURCE_REF = 0x10CCA91;

class zCResourceRefMetaClass : public zCMetaClass {
 public:
  explicit zCResourceRefMetaClass(zCMetaClass* resourceClass);
  void AppendTypeKey(zSMetaTypeKey& key) const override;
  zCMetaClass* GetResourceClass() const { return m_pResourceClass; }

 private:
  zCMetaClass* m_pResourceClass;
};

// Finds or builds the typed reference class of the resource class.
zCMetaClass* zFindOrBuildResourceRefMetaClass(zCMetaClass*& cache, zCMetaClass* resourceClass, zUInt32 size,
                                              zUInt32 alignment, zFnMetaConstruct construct, zFnMetaCopy copy,
                                              zFnMetaDestroy destroy);

// A reference to a resource of class T with a handle bound for it. The handle's owner names the
// reference itself; arrays move references as raw bytes, so every access re-points it first.
template <class T>
class zCTResourceRef : public zCResourceRef {
 public:
  // The typed reference's own cached meta class (it hides the base's): null, the pending mark from
  // its announcement (zTResourceRefAnnouncement) until its getter runs, then the meta class.
  static inline zCMetaClass* s_pMetaClass = nullptr;
  static zCMetaClass* GetCachedMetaClass() { return s_pMetaClass; }
  static zCMetaClass* GetStaticMetaClass() {
    return zFindOrBuildResourceRefMetaClass(
        s_pMetaClass, T::GetStaticMetaClass(), zUInt32(sizeof(zCTResourceRef)), zUInt32(alignof(zCTResourceRef)),
        [](void* memory) -> void* { return ::new (memory) zCTResourceRef(); },
        [](void* destination, const void* source) -> void* {
          return ::new (destination) zCTResourceRef(*static_cast<const zCTResourceRef*>(source));
        },
        [](void* instance) { static_cast<zCTResourceRef*>(instance)->~zCTResourceRef(); });
  }

  zCTResourceRef() {
    m_pResourceClass = T::GetStaticMetaClass();
    m_hResource.m_pOwner = this;
  }
  zCTResourceRef(const zCStringView& archive, const zCStringView& stream)
      : zCResourceRef(archive, stream, T::GetStaticMetaClass()) {
    m_hResource.m_pOwner = this;
  }
  // The copy shares the source's resource.
  zCTResourceRef(const zCTResourceRef& other) : zCResourceRef(other), m_hResource(other.m_hResource) {
    m_hResource.m_pOwner = this;
  }
  // Inside a larger record: the names are copied, and the held resource is let go rather than
  // shared, so that the record binds its own again.
  zCTResourceRef& operator=(const zCTResourceRef& other) {
    zCResourceRef::operator=(other);
    Release();
    return *this;
  }
  ~zCTResourceRef() { Release(); }

  // Binds the handle through T's manager, or releases it for the null reference.
  void Bind(zUInt32 flags = zRESOURCE_DEFAULT_FLAGS) {
    zCResourceHandle& handle = GetHandle();
    if (IsNull()) {
      handle.Release();
      return;
    }
    zIResourceManager* manager = zGetResourceLoader(T::GetStaticMetaClass());
    if (manager) manager->Get(*this, flags, handle, 0);
  }
  void Release() { GetHandle().Release(); }
  zCResourceHandle& GetHandle() {
    m_hResource.m_pOwner = this;
    return m_hResource;
  }
  bool IsBound() const { return !m_hResource.IsEmpty(); }
  // The bound resource; a fatal error naming this reference's file when nothing is bound.
  T* Get() { return static_cast<T*>(GetHandle().Get()); }
  T* operator->() { return Get(); }
  // The bound resource or null, for code that only compares or tests.
  T* Peek() const { return static_cast<T*>(m_hResource.Peek()); }

 private:
  zCResourceHandle m_hResource;
};

template <class T>
struct zTIsRelocatable<zCTResourceRef<T>> : std::true_type {};

// The row of an announcement list for zCTResourceRef<T>: its getter and its cached pointer, so that
// the reference is queued, and marked pending, in its list's place.
template <class T>
constexpr zSMetaTypeAnnouncement zTResourceRefAnnouncement() {
  return {&zCTResourceRef<T>::GetStaticMetaClass, &zCTResourceRef<T>::s_pMetaClass};
}

// ---------------------------------------------------------------------------------------------------
// Static references

// The group of static references bound when the game's interface loads.
inline constexpr zUInt32 zSTATIC_RESOURCE_GROUP_UI = 46816;

// A reference defined as a static object (pictures and fonts named in code). Every one is kept in
// a global list that the engine binds and releases as a whole.
class zCStaticResourceRef {
 public:
  zCStaticResourceRef(const zCStringView& archive, const zCStringView& stream, zUInt32 group);
  // The null reference of the interface group.
  zCStaticResourceRef();
  // The null reference with the class and group of another.
  zCStaticResourceRef(const zCStaticResourceRef& other, zUInt32 group);
  zCStaticResourceRef(const zCStaticResourceRef&) = delete;
  zCStaticResourceRef& operator=(const zCStaticResourceRef&) = delete;
  // Releases the handle and leaves the list.
  virtual ~zCStaticResourceRef();

  // Stores the resource class in the reference.
  virtual void BindClass() = 0;
  virtual void Release() { ReleaseHandle(); }
  // Releases the handle for the null reference, else asks the class's manager to bind it.
  virtual void Bind(zUInt32 flags);
  virtual void ReleaseHandle() { m_hResource.Release(); }

  bool IsBound() const { return !m_hResource.IsEmpty(); }

  zCResourceRef m_oRef;
  zCStaticResourceRef* m_pNext = nullptr;
  zCStaticResourceRef* m_pPrev = nullptr;
  zCTIntrusiveList<zCStaticResourceRef>* m_pOwner = nullptr;
  zUInt32 m_uGroup = zSTATIC_RESOURCE_GROUP_UI;
  zCResourceHandle m_hResource;
};

template <class T>
class zCTStaticResourceRef : public zCStaticResourceRef {
 public:
  zCTStaticResourceRef(const zCStringView& archive, const zCStringView& stream, zUInt32 group)
      : zCStaticResourceRef(archive, stream, group) {}
  zCTStaticResourceRef() = default;
  void BindClass() override { m_oRef.m_pResourceClass = T::GetStaticMetaClass(); }
  // The bound resource; a fatal error when nothing is bound.
  T* Get() const { return static_cast<T*>(m_hResource.Get()); }
};

// The global list of static references, newest first.
const zCTIntrusiveList<zCStaticResourceRef>& zGetStaticResourceRefs();
// Engine start and shut-down: BindClass, respectively Release, on every static reference.
void zBindStaticResourceClasses();
void zReleaseStaticResourceRefs();
// Binds every non-null static reference of the interface group with the default flags.
void zResolveStaticResourceRefs();
// The game's names: its HUD loads the interface group when a scene loads and lets it go when the
// scene unloads, so that the static pictures are held while a scene runs. The release walks the
// group newest first; copies that widgets took of a handle stay held.
inline void zLoadStaticResources() { zResolveStaticResourceRefs(); }
void zReleaseStaticResources();

// ---------------------------------------------------------------------------------------------------
// Resource identifiers

// A level's reference with its unique id.
class zCResourceUniqueId {
  Z_REFLECT(zCResourceUniqueId, zCNullClass, 0x6494799, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The members m_oRef and m_oId.
  static void StaticConstructor(zCMetaClass* meta);

  // "uVersion" (1), the reference, the id; stops at the first failure.
  bool Serialize(zISerializer& serializer);

  zCResourceRef m_oRef;
  zCUniqueId m_oId;
};
Z_DECLARE_RELOCATABLE(zCResourceUniqueId);

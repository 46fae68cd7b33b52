#pragma once
// Resources as the containers and handles see them: the counted resource base, the reference that
// names a resource by archive and stream, the handle that holds a loaded resource, and the typed
// reference that combines the two. Resources are owned by their managers; a handle never frees one.

#include "common/core/zArray.h"
#include "common/core/zRef.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zSerializable.h"

// Base of every file-backed asset. The use count is the number of handles holding the resource.
// Resources are made only by their managers, never by class id alone: the class is abstract.
class zIResource : public zISerializable, public zCRefCounted {
  Z_REFLECT_OBJECT(zIResource, zISerializable, 0x17b6, abstract)
};

// A reference to a resource: archive name, stream name (the file's path inside its archive), the
// class of the resource it names, and whether it names nothing. Every reference starts as the null
// reference.
class zCResourceRef {
 public:
  zCResourceRef();
  zCResourceRef(const zCStringView& archive, const zCStringView& stream, zCMetaClass* resourceClass);
  zCResourceRef(const zCResourceRef& other) = default;
  zCResourceRef& operator=(const zCResourceRef& other) = default;

  // Sets both names; the null flag follows them.
  void Set(const zCStringView& archive, const zCStringView& stream);
  void SetNull();
  bool IsNull() const { return m_bNull != 0; }

  // Equal when the null flags, the archives and the streams are equal, letter case counting.
  bool operator==(const zCResourceRef& other) const;

  zCString m_sArchive;
  zCString m_sStream;
  zCMetaClass* m_pResourceClass = nullptr;
  zUInt8 m_bNull = 1;

 private:
  void UpdateNull();
};

// Older name used by the core containers.
using zCResourceRefPath = zCResourceRef;

Z_DECLARE_RELOCATABLE(zCResourceRef);

// The counted handle of a loaded resource and the reference it was bound for (null when a getter
// filled it directly).
class zCResourceHandle {
 public:
  zCResourceHandle() = default;
  zCResourceHandle(const zCResourceHandle& other) = default;
  zCResourceHandle& operator=(const zCResourceHandle& other) = default;

  // Releases the old resource (count - 1) and takes the new one (count + 1).
  zCResourceHandle& operator=(zIResource* resource) {
    m_pResource = resource;
    return *this;
  }
  void Release() { m_pResource.Release(); }
  bool IsEmpty() const { return m_pResource.IsEmpty(); }
  zIResource* Get() const { return m_pResource.Get(); }

  zCTRefPtr<zIResource> m_pResource;
  zCResourceRef* m_pOwner = nullptr;
};

// A reference to a resource of class T with a handle bound for it. The handle's owner pointer names
// the reference itself; arrays move references as raw bytes, so every access re-points it first.
template <class T>
class zCTResourceRef : public zCResourceRef {
 public:
  zCTResourceRef() {
    m_pResourceClass = T::GetStaticMetaClass();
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

  void Release() { GetHandle().Release(); }
  zCResourceHandle& GetHandle() {
    m_hResource.m_pOwner = this;
    return m_hResource;
  }
  T* Get() { return static_cast<T*>(GetHandle().Get()); }

 private:
  zCResourceHandle m_hResource;
};

template <class T>
struct zTIsRelocatable<zCTResourceRef<T>> : std::true_type {};

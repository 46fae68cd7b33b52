#pragma once
// The records that a meta class owns besides its attributes: fields and properties (linked in the
// class's member chain), methods, aspects and access adapters. This is their common ground: owner,
// value type, chain link, aspect and group; the value access, typed kinds and lookups build on it.

#include "common/reflection/zMetaItem.h"

class zCMetaClass;
class zCMetaType;
class zCMetaAspect;

// A record attached to a meta class.
class zCMetaAttachable : public zCMetaItem {
 public:
  virtual void SetOwner(zCMetaClass* owner) { m_pOwner = owner; }
  zCMetaClass* GetOwner() const { return m_pOwner; }
  zCMetaType* GetType() const { return m_pType; }
  void SetType(zCMetaType* type) { m_pType = type; }

  zCMetaClass* m_pOwner = nullptr;
  zCMetaType* m_pType = nullptr;  // the type of the member's value, or null
};

// Base of fields and properties.
class zCMetaMember : public zCMetaAttachable {
 public:
  zCMetaMember* GetNextInChain() const { return m_pNextInChain; }
  zCMetaAspect* GetAspect() const { return m_pAspect; }
  const zCString& GetGroup() const { return m_sGroup; }

  zCMetaMember* m_pNextInChain = nullptr;  // the member declared before this one in its class
  zCMetaAspect* m_pAspect = nullptr;       // the root aspect of its class
  zCString m_sGroup;                       // the pending group text when it was declared
};

class zCMetaField : public zCMetaMember {
 public:
  zCMetaField() { m_uFlags = zMETA_TYPE | zMETA_DEFAULTS; }
  zInt GetKind() const override { return zMETA_KIND_FIELD; }

  zUInt32 m_uOffset = 0;  // byte offset of the value inside an instance of the owner
};

class zCMetaProperty : public zCMetaMember {
 public:
  zCMetaProperty() { m_uFlags = zMETA_TYPE | zMETA_CALLABLE; }
  zInt GetKind() const override { return zMETA_KIND_PROPERTY; }

  zCString m_sAccessor;
};

class zCMetaMethod : public zCMetaAttachable {
 public:
  zCMetaMethod() { m_uFlags = zMETA_CALLABLE; }
  zInt GetKind() const override { return zMETA_KIND_METHOD; }
};

// A view of a class under which its adapters are grouped; each root class has a default one.
class zCMetaAspect : public zCMetaAttachable {
 public:
  zInt GetKind() const override { return zMETA_KIND_ASPECT; }
  bool IsDefault() const { return m_bDefault; }

  bool m_bDefault = false;
};

class zCMetaAdapter;

// Intrusive list {count, first, last} of a class's adapters; it never owns them by itself, the
// class deletes them.
struct zSMetaAdapterList {
  zUInt32 m_uCount = 0;
  zCMetaAdapter* m_pFirst = nullptr;
  zCMetaAdapter* m_pLast = nullptr;
};

// An access interface implemented for a class under an aspect.
class zCMetaAdapter : public zCMetaAttachable {
 public:
  zCMetaAdapter() { m_uFlags = zMETA_TYPE; }
  zInt GetKind() const override { return zMETA_KIND_ADAPTER; }
  // The embedded interface object.
  virtual void* GetInterface() = 0;
  // The meta class of the interface it implements; FindAdapter compares against it.
  virtual zCMetaClass* GetInterfaceMetaClass() const = 0;

  zCMetaAspect* GetAspect() const { return m_pAspect; }

  zCMetaAdapter* m_pPrevious = nullptr;
  zCMetaAdapter* m_pNext = nullptr;
  zSMetaAdapterList* m_pList = nullptr;
  zCMetaAspect* m_pAspect = nullptr;
};

// Member ids that the declaring code does not fix come from one counter: -1, -2, -3 ... in the
// order they are taken, across all classes.
zInt32 zTakeMetaMemberId();

// The group text that static constructors set before a run of member declarations; every member
// declared while it is not empty copies it. The registry empties it around each static constructor.
zCString& zCurrentMemberGroup();

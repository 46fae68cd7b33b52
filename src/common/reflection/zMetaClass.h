#pragma once
// Meta types and meta classes. Every reflected class has one zCMetaClass, built once at start-up,
// that knows the class's name, label, id, flags, attributes, parent and children, version, size
// and alignment, the callbacks that construct, copy, destroy and compare an instance in raw memory,
// and the members the class declares. Types that are not classes (basic numbers, pointers,
// references, containers) are described by the same machinery so that a member can name the type
// of its value. The registry that owns them all is zCMetaClassLister (zMetaClassLister.h).

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zMetaMember.h"

class zCMetaClass;
class zIMetaLayoutReport;

using zFnMetaConstruct = void* (*)(void* memory);
using zFnMetaCopy = void* (*)(void* destination, const void* source);
using zFnMetaDestroy = void (*)(void* instance);
using zFnMetaEquals = bool (*)(const void* a, const void* b);
using zFnMetaAssign = void (*)(void* target, const void* source);
using zFnMetaClassOf = zCMetaClass* (*)(const void* instance);
using zFnMetaClassGetter = zCMetaClass* (*)();
using zFnStaticConstructor = void (*)(zCMetaClass* meta);

// {major, minor} of a format or a class, 16 bits each.
struct zSVersionPair {
  zUInt16 m_u16Major = 0;
  zUInt16 m_u16Minor = 0;
};

struct zSMetaSizeAlign {
  zUInt32 m_uSize = 0;
  zUInt32 m_uAlignment = 0;
};

// Codes that type keys use besides class ids.
inline constexpr zUInt32 zMETA_KEY_POINTER = 13;
inline constexpr zUInt32 zMETA_KEY_REFERENCE = 20;

// The identity of a type, template instances, pointers, references and const included: eight
// codes (a class contributes its id, a pointer 13 then the pointee's codes, a reference 20 then the
// referee's codes, a template its id then its arguments' codes), a const mask (bit i: the type
// described from code i on is const) and the number of codes in use.
struct zSMetaTypeKey {
  static constexpr zUInt32 kMaxCodes = 8;

  zUInt32 m_auCodes[kMaxCodes] = {};
  zUInt16 m_u16ConstMask = 0;
  zUInt8 m_u8Count = 0;

  // Appends one code at position count. A key holds eight codes at most; further codes are dropped
  // rather than written past the record.
  void Append(zUInt32 code, bool isConst);
  // Appends the other key's codes and const bits at the current count.
  void AppendKey(const zSMetaTypeKey& other);
  void Clear() { *this = zSMetaTypeKey(); }

  // The eight codes and the low eight bits of the const mask; the count is not compared.
  friend bool operator==(const zSMetaTypeKey& a, const zSMetaTypeKey& b);
  friend bool operator!=(const zSMetaTypeKey& a, const zSMetaTypeKey& b) { return !(a == b); }
};

// The value of a cached meta-class pointer while its type is announced but not built yet: it
// differs from null and from every real meta class.
inline zCMetaClass* zMetaClassPending() { return reinterpret_cast<zCMetaClass*>(~zPtr(0)); }
inline bool zIsBuiltMetaClass(const zCMetaClass* meta) { return meta && meta != zMetaClassPending(); }

class zCMetaType;

// Every type description of the process, in construction order {count, first, last}.
struct zSMetaTypeList {
  zUInt32 m_uCount = 0;
  zCMetaType* m_pFirst = nullptr;
  zCMetaType* m_pLast = nullptr;
};
// The list, or null while it holds no type.
zSMetaTypeList* zGetMetaTypeList();

// Base of every type description. Each one joins the list of all types while it lives.
class zCMetaType : public zCMetaItem {
 public:
  zCMetaType(zUInt32 id, bool isConst);
  ~zCMetaType() override;

  virtual void AppendTypeKey(zSMetaTypeKey& key) const;
  virtual void AppendName(zCStringW& out) const;
  virtual void AppendName(zCString& out) const;
  virtual void AppendDisplayName(zCStringW& out) const;
  virtual void AppendDisplayName(zCString& out) const;
  // True when the argument is this type or, for classes, one of its ancestors.
  virtual bool IsKindOf(const zCMetaType* type) const { return type == this; }
  virtual bool IsSameType(const zCMetaType* type) const { return type == this; }
  virtual zSMetaSizeAlign GetSizeAlign() const { return {}; }
  virtual zCMetaAspect* GetRootAspect() const { return nullptr; }
  virtual zCMetaAdapter* FindAdapter(const zCMetaClass* interfaceClass, const zCMetaAspect* aspect, bool searchParents) const {
    return nullptr;
  }
  // The most derived class of an instance; types that are not classes answer themselves.
  virtual zCMetaType* GetDynamicClass(const void* instance) const { return const_cast<zCMetaType*>(this); }
  // Raw memory of the type's size and alignment from the engine heap, and its release.
  virtual void* Alloc() const;
  virtual void Free(void* memory) const;
  // The four value operations answer null, nothing or false when the type has no such operation;
  // each refusal is reported once, as a line on the error output.
  virtual void* Construct(void* memory) const;
  virtual void* CopyConstruct(void* memory, const void* source) const;
  virtual void Destroy(void* instance) const;
  // Byte by byte over the type's size.
  virtual bool Equals(const void* a, const void* b) const;
  // Whether the flag of the bit number given (0 for 0x01, 1 for 0x02, ...) is set.
  virtual bool HasFlag(zUInt32 bitNumber) const { return bitNumber < 32 && ((GetFlags() >> bitNumber) & 1u) != 0; }
  virtual void SetIdAndName(zUInt32 id, const zCStringView& name);
  // The shared zero version of types that are not classes.
  virtual zSVersionPair GetTypeVersion() const { return {}; }

  zCMetaType* GetPreviousType() const { return m_pPrevType; }
  zCMetaType* GetNextType() const { return m_pNextType; }

 private:
  zCMetaType* m_pPrevType = nullptr;
  zCMetaType* m_pNextType = nullptr;
  zSMetaTypeList* m_pTypeList = nullptr;
};

// Reports that a value operation was refused for a type (one line on the error output).
void zReportMetaRefusal(const zCMetaType& type, const char* operation, const char* reason);

// Intrusive list {count, first, last} of a class's direct children, oldest first.
struct zSMetaChildList {
  zUInt32 m_uCount = 0;
  zCMetaClass* m_pFirst = nullptr;
  zCMetaClass* m_pLast = nullptr;
};

inline constexpr zCStringView zMETA_DEFAULT_CLASS_ICON = "@ui\\16-file-archive.png"_zl;
inline constexpr zCStringView zMETA_DEFAULT_ASPECT_NAME = "Default aspect"_zl;

struct zSClassCategory;

class zCMetaClass : public zCMetaType {
 public:
  // Empty: version 1.0, no callbacks, size and alignment 0, no parent.
  zCMetaClass();
  // The base of type descriptions that are not reflected classes: flags 0x10 and 0x40 clear,
  // 0x20 set for native types.
  zCMetaClass(zUInt32 id, bool native);
  ~zCMetaClass() override;

  // --- meta-item and meta-type operations
  void Clear() override;
  zInt GetKind() const override { return zMETA_KIND_CLASS; }
  void AppendTypeKey(zSMetaTypeKey& key) const override;
  bool IsKindOf(const zCMetaType* type) const override;
  bool IsSame(const zCMetaClass* other) const { return other == this; }
  zSMetaSizeAlign GetSizeAlign() const override { return {m_uSize, m_uAlignment}; }
  // Null for a class of size 0 ("void", a descriptor): it holds no object, so no memory is given for
  // one; the refusal is reported once.
  void* Alloc() const override;
  // The first aspect of the topmost ancestor, or null.
  zCMetaAspect* GetRootAspect() const override;
  // This class's adapters from the most recently attached backwards, then (when asked) the
  // parent's: the first whose aspect is the given one and whose interface is the given class.
  zCMetaAdapter* FindAdapter(const zCMetaClass* interfaceClass, const zCMetaAspect* aspect, bool searchParents) const override;
  zCMetaClass* GetDynamicClass(const void* instance) const override;
  // Construct is refused on an abstract class (flag 0x40); every operation is refused when its
  // callback is missing. Reflected classes never compare: Equals answers false for them.
  void* Construct(void* memory) const override;
  void* CopyConstruct(void* memory, const void* source) const override;
  void Destroy(void* instance) const override;
  bool Equals(const void* a, const void* b) const override;
  // Writes the source over the live target through the assign entry. No reflected class sets one,
  // so the call is refused with a line rather than made through an empty entry.
  void Assign(void* target, const void* source) const;

  // --- class operations
  // Run once per class by the first start-up phase: flag 0x10, the default icon, and for a root
  // its "Default aspect".
  virtual void InitDefaults();
  virtual void SetSizeAlign(zUInt32 size, zUInt32 alignment) {
    m_uSize = size;
    m_uAlignment = alignment;
  }
  zCMetaMember* GetMemberChain() const { return m_pMemberChain; }
  // Fields and properties in declaration order, the ancestors' first when asked.
  virtual void GetAllMembers(zCTArray<zCMetaMember*>& out, bool withParents) const;
  const zCTArray<zCMetaField*>& GetFields() const { return m_aFields; }
  const zCTArray<zCMetaProperty*>& GetProperties() const { return m_aProperties; }
  const zCTArray<zCMetaMethod*>& GetMethods() const { return m_aMethods; }
  const zCTArray<zCMetaMember*>& GetReservedMembers() const { return m_aReserved; }
  zCTArray<zCMetaAspect*>& GetAspects() { return m_aAspects; }
  const zCTArray<zCMetaAspect*>& GetAspects() const { return m_aAspects; }
  const zSMetaAdapterList& GetAdapters() const { return m_oAdapters; }
  // Gives this class's icon, when it has its own, to every child still showing the default icon,
  // down the whole tree; children are visited from the most recently linked backwards.
  virtual void PropagateIcon();
  const zSMetaChildList& GetChildren() const { return m_oChildren; }
  zCMetaClass* GetParent() const { return m_pParent; }
  zCMetaClass* GetNextSibling() const { return m_pNextSibling; }
  zCMetaClass* GetPreviousSibling() const { return m_pPreviousSibling; }
  zSVersionPair GetVersion() const { return m_oVersion; }
  void SetVersion(zUInt16 major, zUInt16 minor) { m_oVersion = {major, minor}; }

  zUInt32 GetSize() const { return m_uSize; }
  zUInt32 GetAlignment() const { return m_uAlignment; }
  void SetCallbacks(zFnMetaConstruct construct, zFnMetaCopy copy, zFnMetaDestroy destroy, zFnMetaEquals equals) {
    m_pfnConstruct = construct;
    m_pfnCopy = copy;
    m_pfnDestroy = destroy;
    m_pfnEquals = equals;
  }
  void SetClassOf(zFnMetaClassOf classOf) { m_pfnClassOf = classOf; }

  // Links the class at the tail of the parent's child list.
  void LinkUnder(zCMetaClass* parent);

  // Writes the byte-by-byte layout of an instance into the report (zMetaLayout.cpp).
  void DumpLayout(zIMetaLayoutReport& report) const;

  // --- attributes, searched through the ancestors
  zCMetaAttribute* FindAttribute(zUInt32 key) const;
  // Editor data (zClassCategory.cpp): the category of the class or of its nearest ancestor that
  // has one (a class's own attributes in array order first), else the "Default" record; the hiding
  // group found the same way, else the shared empty string; listed: neither flag 0x40 nor 0x80,
  // and an empty hiding group.
  const zSClassCategory& GetCategory() const;
  const zCString& GetHidingGroup() const;
  bool IsListable() const;

  // --- attaching members; the class owns them and deletes them unless they carry flag 0x01.
  // A record without an id takes the next automatic one; one without a name gets the default
  // name of its kind. Fields and properties are linked at the head of the member chain and take
  // the root aspect.
  zCMetaField* AddField(zCMetaField* field);
  zCMetaProperty* AddProperty(zCMetaProperty* property);
  zCMetaMethod* AddMethod(zCMetaMethod* method);
  // A null aspect is the root aspect; a non-zero id or non-empty name given here wins.
  zCMetaAdapter* AddAdapter(zCMetaAdapter* adapter, const zCStringView& name, zCMetaAspect* aspect, zUInt32 id);
  zCMetaAspect* AddAspect(zCMetaAspect* aspect, const zCStringView& name, zUInt32 id);
  // Attaches a member and links it in the chain without listing it as a field or a property.
  zCMetaMember* LinkMember(zCMetaMember* member);
  // Attaches a member to the reserved array (which nothing else fills).
  zCMetaMember* AddReservedMember(zCMetaMember* member);

  // --- member lookups: the first match in declaration order, then (when asked) the parent's; null
  // on a miss (zMetaMemberLookup.cpp)
  zCMetaField* FindFieldById(zUInt32 id, bool searchParents) const;
  // The field whose value starts at the byte offset, in this class or any ancestor.
  zCMetaField* FindFieldByOffset(zUInt32 offset) const;
  zCMetaProperty* FindPropertyById(zUInt32 id, bool searchParents) const;
  zCMetaMethod* FindMethodById(zUInt32 id, bool searchParents) const;
  // Adapters from the most recently attached backwards.
  zCMetaAdapter* FindAdapterById(zUInt32 id, bool searchParents) const;
  zCMetaAspect* FindAspectById(zUInt32 id, bool searchParents) const;
  zCMetaMember* FindReservedMember(zUInt32 id) const;
  // The field with the id, else the property.
  zCMetaMember* FindFieldOrProperty(zUInt32 id, bool searchParents) const;
  // The first of field, property, method, adapter and aspect with the id, asked in that order.
  zCMetaAttachable* FindMember(zUInt32 id, bool searchParents) const;
  // Exact, case-sensitive comparison of the whole name.
  zCMetaProperty* FindPropertyByName(const zCStringView& name, bool searchParents) const;
  // Calls back for every method in array order, then (when asked) the ancestors'; never stops early.
  void ForEachMethod(void (*callback)(void* userData, zCMetaMethod* method), void* userData, bool searchParents) const;
  // The same over the member chain, most recently declared first.
  void ForEachChainMember(void (*callback)(void* userData, zCMetaMember* member), void* userData, bool searchParents) const;
  // The aspects of the class, then those of each ancestor.
  void CollectAspects(zCTArray<zCMetaAspect*>& out) const;
  // For the class and then each ancestor, the aspects of its adapters from the last adapter
  // backwards, each aspect once.
  void CollectAdapterAspects(zCTArray<zCMetaAspect*>& out) const;
  // Names the property with the setter's name (the getter's when there is none) and, when the two
  // names without their prefixes and without "Get" (or "Is") and "Set" are the same, labels it with
  // that rest spelt in words ("MaxSpeed" gives "Max speed"); otherwise with its name.
  static void MakePropertyLabel(zCMetaProperty* property, const zCStringView& setterName, const zCStringView& getterName);

  // b when a is a kind of b, a when b is a kind of a, otherwise the same question one level up;
  // null when the two trees never meet.
  static zCMetaClass* GetCommonBase(zCMetaClass* a, zCMetaClass* b);
  // The topmost ancestor.
  static zCMetaClass* GetRoot(zCMetaClass* meta);

 protected:
  // Flag 0x10 and the default icon: the defaults every class gets.
  void MarkDefaultsGiven();

 private:
  void ClearClass();

 public:
  // class-like part
  zCMetaClass* m_pPreviousSibling = nullptr;
  zCMetaClass* m_pNextSibling = nullptr;
  zSMetaChildList* m_pOwningList = nullptr;
  zCMetaClass* m_pParent = nullptr;
  zSMetaChildList m_oChildren;
  zFnMetaClassOf m_pfnClassOf = nullptr;
  // class part
  zSVersionPair m_oVersion{1, 0};
  zCTArray<zCMetaField*> m_aFields;
  zCTArray<zCMetaProperty*> m_aProperties;
  zCMetaMember* m_pMemberChain = nullptr;  // most recently added first
  zCTArray<zCMetaMethod*> m_aMethods;
  zCTArray<zCMetaMember*> m_aReserved;  // nothing fills it; searched and cleared like the others
  zCTArray<zCMetaAspect*> m_aAspects;
  zSMetaAdapterList m_oAdapters;
  zFnMetaConstruct m_pfnConstruct = nullptr;
  zFnMetaCopy m_pfnCopy = nullptr;
  zFnMetaDestroy m_pfnDestroy = nullptr;
  zFnMetaEquals m_pfnEquals = nullptr;
  zFnMetaAssign m_pfnAssign = nullptr;
  zUInt32 m_uSize = 0;
  zUInt32 m_uAlignment = 0;
  // The cached pointer of the getter that built the class; the registry empties it at teardown so
  // that nothing reads a destroyed meta class through it.
  zCMetaClass** m_ppCache = nullptr;
};

// The record of a descriptor class (Z_REFLECT kind descriptor): name, id, flags, parent and child
// links and the dynamic-class routine of zCMetaClass, and nothing else. Nothing is made, copied or
// declared through it: its size stays 0, it has no object routines and no static constructor runs
// for it, and its defaults are only flag 0x10 and the default icon, never an aspect.
class zCMetaClassBase : public zCMetaClass {
 public:
  void InitDefaults() override;
};

// A new, empty meta class from the engine heap.
zCMetaClass* zCreateMetaClass();
// A new, empty descriptor record from the engine heap.
zCMetaClass* zCreateMetaClassBase();

// Alloc then Construct; null when the type refuses construction (the memory is returned).
void* zNewInstance(const zCMetaType& type);
// Destroy then Free.
void zDeleteInstance(const zCMetaType& type, void* instance);

// The short name of a type for the editor: "&" and "*" removed, then "zSz" becomes "string",
// "zInt" and "zUInt" "int", "zFloat" "float", "zBool" "bool".
void zShortTypeName(zCString& text);

#include "common/reflection/zMetaClassLister.h"

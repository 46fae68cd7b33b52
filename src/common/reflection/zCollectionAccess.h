#pragma once
// zICollectionAccess: how the editor walks the items of an array value without knowing its element
// type. The meta class of every growable array's element storage ("zCTBuffer<>") carries one
// adapter implementing it, found from the array's own meta class with FindAdapter (parents
// searched). Every operation takes the collection as a value holder whose instance is the array.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zAccess.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zValueHolder.h"

class zCContainerMetaClass;

class zICollectionAccess : public zIAccess {
  Z_REFLECT_OBJECT(zICollectionAccess, zIAccess, 0xec22, abstract)

 public:
  // Gives the label of item index into out.
  using zFnItemLabel = void (*)(const zCValueHolder& value, zInt index, zCString& out);
  // The editor's element actions on a collection: add an element (the callback decides how), and
  // remove element index. Each answers whether the collection changed.
  using zFnAddItem = bool (*)(const zCValueHolder& value);
  using zFnRemoveItem = bool (*)(const zCValueHolder& value, zInt index);

  virtual zUInt GetCount(const zCValueHolder& value) const = 0;
  // The meta type of the elements.
  virtual zCMetaType* GetItemType() const = 0;
  // A member that names the items, or null.
  virtual zCMetaMember* GetNamingMember(const zCValueHolder& value) const { return nullptr; }
  // Empties out (an owned value is destroyed), then lets it borrow item index. The index is the
  // caller's to keep below GetCount.
  virtual void GetItem(const zCValueHolder& value, zInt index, zCValueHolder& out) const = 0;
  // The label callback's answer, else "Item " and the index printed "% 2d" ("Item  5").
  virtual void GetItemLabel(const zCValueHolder& value, zInt index, zCString& out) const;
  // The add and remove callbacks' answers; false when the collection has none.
  bool AddItem(const zCValueHolder& value) const { return m_pfnAddItem && m_pfnAddItem(value); }
  bool RemoveItem(const zCValueHolder& value, zInt index) const { return m_pfnRemoveItem && m_pfnRemoveItem(value, index); }

  // Further optional callbacks of the interface; nothing sets them.
  zPtr m_apReserved[8] = {};
  zFnItemLabel m_pfnItemLabel = nullptr;
  zFnAddItem m_pfnAddItem = nullptr;
  zFnRemoveItem m_pfnRemoveItem = nullptr;
};

// The access to the elements of a growable array, through its buffer meta class.
class zCBufferCollectionAccess final : public zICollectionAccess {
 public:
  explicit zCBufferCollectionAccess(const zCContainerMetaClass* buffer) : m_pBuffer(buffer) {}

  zUInt GetCount(const zCValueHolder& value) const override;
  zCMetaType* GetItemType() const override;
  // The buffer's "Objects" property (member id 14683), found on the parent of the value's class.
  zCMetaMember* GetNamingMember(const zCValueHolder& value) const override;
  void GetItem(const zCValueHolder& value, zInt index, zCValueHolder& out) const override;

 private:
  const zCContainerMetaClass* m_pBuffer;
};

// The adapter a buffer meta class carries: its interface is the embedded access.
class zCCollectionAccessAdapter final : public zCMetaAdapter {
 public:
  explicit zCCollectionAccessAdapter(const zCContainerMetaClass* buffer) : m_oAccess(buffer) {}
  void* GetInterface() override { return static_cast<zICollectionAccess*>(&m_oAccess); }
  zCMetaClass* GetInterfaceMetaClass() const override { return zICollectionAccess::GetStaticMetaClass(); }

 private:
  zCBufferCollectionAccess m_oAccess;
};

// The collection access of a value's type (parents searched, under the type's root aspect), or
// null.
zICollectionAccess* zFindCollectionAccess(const zCMetaType* type);

// The element factory of the vectors of owned E (zCTArray<E*>): the editor's add appends a new E
// made through E's meta class, which the holder then owns and destroys. The add callback belongs
// to the access of the element type, so every vector of owned E shares it; a holder asks for it
// in its static constructor.
template <class E>
void zSetOwnedElementFactory() {
  zICollectionAccess* access = zFindCollectionAccess(zTGetVectorMetaClass<E*>());
  if (!access) return;
  access->m_pfnAddItem = [](const zCValueHolder& value) -> bool {
    auto* items = static_cast<zCTArray<E*>*>(const_cast<void*>(zHolderValueAddress(value)));
    void* made = items ? zNewInstance(*E::GetStaticMetaClass()) : nullptr;
    if (!made) return false;
    items->Append(static_cast<E*>(made));
    return true;
  };
}

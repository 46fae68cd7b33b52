#pragma once
// Name access: how an object that holds references by name finds game objects. A name is relative
// to the asker's place: "level" stands for the level the asker lies in, "scene" for its scene, and
// any other scope word for the level of that scene whose short id it is. Game objects answer from
// their own level and scene; calls, tests, delegates and settings objects answer through an owner.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zAccess.h"
#include "common/reflection/zReflect.h"

class zCGameObject;
class zIGoPtr;

// Told each scope word that names a level of the scene.
class zIScopeVisitor {
 public:
  virtual ~zIScopeVisitor() = default;
  virtual void Visit(const zCString& scope) = 0;
};

using zCGoArray = zCTArray<zCGameObject*>;

// An interface that classes carry as an additional base. It is an access interface, reflected under
// zIAccess, but declares no GetMetaClass of its own: an object that also has a serializable base
// answers its class through its own Z_REFLECT_OBJECT, which overrides both bases' getters.
class zIUniqueNameAccess : public zIAccess {
  Z_REFLECT(zIUniqueNameAccess, zIAccess, 0x2837c2, abstract)

 public:
  virtual ~zIUniqueNameAccess() = default;
  // The objects of the scope; the shared empty array when the word names nothing.
  virtual const zCGoArray& GetScopeObjects(const zCString& scope) = 0;
  // The object of that name in the scope; null when none has it.
  virtual zCGameObject* FindObject(const zCString& name, const zCString& scope) = 0;
  // Visits every scope word that names a level of the scene.
  virtual void EnumerateScopes(zIScopeVisitor& visitor) = 0;
  // Told after a pointer resolving through this access was bound, and before one is unbound.
  virtual void OnGoPtrBound(zInt32 reason, zIGoPtr* pointer) {}
  virtual void OnGoPtrUnbound(zInt32 reason, zIGoPtr* pointer) {}
};

// Splits a scoped name ("scope:object") at its first colon into the scope word and the object
// name, which keeps any further colon; a name without a colon is looked up in "scene". False when
// the object part is empty: such a name names nothing.
bool zSplitScopedName(const zCStringView& name, zCString& scope, zCString& object);

// The one empty answer of every access; never written.
const zCGoArray& zEmptyGoArray();

// An access that answers through another one, given to it from outside; without one it answers
// the empty array, null and nothing.
class zCUniqueNameAccessForwarder : public zIUniqueNameAccess {
 public:
  const zCGoArray& GetScopeObjects(const zCString& scope) override;
  zCGameObject* FindObject(const zCString& name, const zCString& scope) override;
  void EnumerateScopes(zIScopeVisitor& visitor) override;

  zIUniqueNameAccess* m_pParentAccess = nullptr;
};
// The name under which settings records hold their forwarding access.
using zCForwardingNameAccess = zCUniqueNameAccessForwarder;

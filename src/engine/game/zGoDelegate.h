#pragma once
// Delegates: one script method of one game object, named by a pointer to the object and the
// method's fixed id. The method is found through the target's class (or a parent class), so a
// saved delegate works for any object whose class declares a method with that id. The delegate is
// the resolver of its own pointer and passes the lookups on to its holder's name access.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zUniqueNameAccess.h"

class zCMetaMethod;
class zISerializer;

// A delegate is made only as a member of its holder, which gives it its owner: its meta class
// neither constructs nor copies one.
class zCGoDelegate : public zIUniqueNameAccess {
  Z_REFLECT(zCGoDelegate, zCNullClass, 0x208b, abstract)

 public:
  // Label "Method" and its icon.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoDelegate();
  zCGoDelegate(const zCGoDelegate&) = delete;
  zCGoDelegate& operator=(const zCGoDelegate&) = delete;
  ~zCGoDelegate() override = default;

  const zCGoArray& GetScopeObjects(const zCString& scope) override;
  zCGameObject* FindObject(const zCString& name, const zCString& scope) override;
  void EnumerateScopes(zIScopeVisitor& visitor) override;
  // A change of name drops a method that the new target's class may not have; methods declared
  // for every game object stay.
  void OnGoPtrUnbound(zInt32 reason, zIGoPtr* pointer) override;

  // Stores the holder's access and re-makes the pointer with the delegate as its resolver; a
  // scope-only name becomes the empty name.
  void SetOwner(zIUniqueNameAccess* owner);
  // Activates the pointer and binds it when it resolves, then looks the method up by id in the
  // target's class and its parents.
  void Bind();
  void Unbind();
  // Unbinds, then binds again: a holder's post-registration, once the target's level is in.
  void Rebind() {
    Unbind();
    Bind();
  }
  // Forgets everything without unbinding: the holder's last step before destroying the delegate.
  void Clear();
  // Unbinds, then forgets everything: a holder's destruction.
  void Release() {
    Unbind();
    Clear();
  }
  // Takes the method id and the target name of another holder's delegate, unbound: a copied holder
  // binds its own on registration.
  void CopyUnbound(const zCGoDelegate& other) {
    m_uMethodId = other.m_uMethodId;
    m_oTarget.SetTargetName(other.m_oTarget.GetTargetName());
  }
  // Editor support: the pointer is valid and a method id is set, and the target's class has the
  // method, or the target is not loaded.
  bool IsValid() const;
  // "[not found]" when the name does not resolve, the name, ".", and the bound method's name.
  void Describe(zCString& out) const;
  // "m_uMethodId", then the pointer's fields, each one level deeper.
  bool SerializeFields(zISerializer& serializer);
  // Copies a delegate value: the id, the method, the name (rebinding an active pointer), the
  // owner and the bound flag.
  void AssignFrom(const zCGoDelegate& other);

  bool IsBound() const { return m_bBound != 0; }
  zCGameObject* GetBoundTarget() const { return m_oTarget.GetBoundTarget(); }
  const zCMetaMethod* GetBoundMethod() const { return m_pMethod; }

  zUInt32 m_uMethodId = 0;
  const zCMetaMethod* m_pMethod = nullptr;
  zCTGoPtr<zCGameObject> m_oTarget;
  zIUniqueNameAccess* m_pOwner = nullptr;
  zUInt8 m_bBound = 0;
};

// A delegate member's row routine (Z_FIELD_WITH): the delegate's own fields, one level deeper.
bool zSerializeDelegateMember(zISerializer& serializer, zCGoDelegate& delegate, zSz name);

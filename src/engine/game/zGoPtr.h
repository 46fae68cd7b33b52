#pragma once
// Game-object pointers. A pointer names its target by a scoped name, "scene:Door", "level:Door",
// "<level short id>:Door" or a bare "Door" (searched in the scene), and finds it at run time through
// the name access of its owner. While active it stays bound to the object it found: the target keeps
// the pointers bound to it in its referrer list (the one bound last first), and the resolver is told
// of every bind and unbind. Saved data holds only the name.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"

#include <new>
#include <utility>

class zCGameObject;
class zCMetaClass;
class zCValidationReport;
class zISerializer;
class zIUniqueNameAccess;
class zIGoPtr;

// Why a pointer is bound or unbound, passed with the notifications.
enum zEGoPtrBindReason : zInt32 {
  zGOPTR_NAME_CHANGED = 0,
  zGOPTR_REFRESHED = 1,
  zGOPTR_ACTIVATION = 2,  // activated, deactivated or destroyed
};

// The scopes a pointer can be made with; any other number gives the empty name.
enum zEGoPtrScope : zInt32 {
  zGOPTR_SCOPE_SCENE = 0,
  zGOPTR_SCOPE_LEVEL = 1,
  zGOPTR_SCOPE_SIB = 2,
  zGOPTR_SCOPE_NONE = 3,
};

// The pointers bound to one game object. It never owns them.
class zCGoPtrList : public zCTIntrusiveList<zIGoPtr> {};

// Builds, in raw memory of a pointer's size, a copy of the source of the routine's own pointer type.
using zFnGoPtrCopy = zIGoPtr* (*)(void* memory, const zIGoPtr* source);

class zIGoPtr {
  Z_REFLECT(zIGoPtr, zCNullClass, 0x22e97d6, abstract)

 public:
  // Label "GO Pointer"; copies through the meta class go through the source's own copy routine,
  // so that every typed pointer copies as its own type.
  static void StaticConstructor(zCMetaClass* meta);

  zIGoPtr();
  // The resolver is the owner's name access (none without an owner).
  zIGoPtr(zCGameObject* owner, zInt32 scope);
  zIGoPtr(zIUniqueNameAccess* resolver, zInt32 scope);
  // The copy takes the required class, resolver, owner and name; it is unbound and inactive.
  zIGoPtr(const zIGoPtr& other);
  // The move takes the source's place: a bound source's link in its target's referrer list passes
  // to the new pointer at the same place, so that a growable array of pointers keeps every link as
  // it grows and shrinks. The source is left unbound, inactive and without a name or class.
  zIGoPtr(zIGoPtr&& other) noexcept;
  zIGoPtr& operator=(const zIGoPtr&) = delete;
  // A bound pointer is unbound (reason 2) first.
  virtual ~zIGoPtr();
  // The routine that copies a pointer of this type; none for the untyped base.
  virtual zFnGoPtrCopy GetCopyRoutine() const { return nullptr; }

  // The object the name stands for now, without binding; false and null when it names none.
  bool Resolve(zCGameObject*& out) const;
  zCGameObject* GetTarget() const;
  void Bind(zCGameObject* target, zInt32 reason);
  void Unbind(zInt32 reason);
  // Marks the pointer active and binds it when it is unbound and its name resolves; the target.
  zCGameObject* Activate(zInt32 reason);
  // Unbinds a bound pointer (reason 2) and clears the active flag.
  void Deactivate();
  // A different name is stored; an active pointer then rebinds at once (reason 0).
  void SetTargetName(const zCStringView& name);
  // A pointer value written over this one takes its name only: class, resolver and owner are the
  // holder's.
  void AssignFrom(const zIGoPtr& other) { SetTargetName(other.GetTargetName()); }
  // Resolves an active pointer again unless its name is in "level:"; true when the target changed.
  bool Refresh();
  // "iVersion" (written as 2) and "m_sTargetName", one level deeper. Nothing is bound by loading.
  bool Serialize(zISerializer& serializer);

  // Editor support.
  // Empty and scope-only names are valid; names in levels that the scene knows must resolve or
  // be known to the editor's class providers; other names are valid.
  bool IsValid() const;
  // "scene", "level", "sib", the text before the first ':', or "scene" for a bare name.
  zCString GetScope() const;
  // The name after the first ':', or the whole name.
  zCString GetShortName() const;
  // The name begins with a scope word that the resolver visits, followed by ':'.
  bool HasLevelScope() const;
  // The class the editor's providers record for the name in its scope; null when none does.
  zCMetaClass* FindTargetClassInEditor() const;
  // The bound target's class, else the resolvable object's, else the editor's record, else the
  // required class.
  zCMetaClass* GetTargetMetaClass() const;
  // Adds a warning when the pointer is not valid.
  void Validate(const zCStringView& objectName, zCValidationReport& report, void* value) const;
  // The same for a pointer that must name an object: an empty or scope-only name is reported too.
  void ValidateRequired(const zCStringView& objectName, zCValidationReport& report, void* value) const;

  bool IsBound() const { return m_pTarget != nullptr; }
  bool IsActive() const { return m_bActive != 0; }
  zCGameObject* GetBoundTarget() const { return m_pTarget; }
  const zCString& GetTargetName() const { return m_sTargetName; }
  zCMetaClass* GetRequiredClass() const { return m_pRequiredClass; }
  zIUniqueNameAccess* GetResolver() const { return m_pResolver; }
  zCGameObject* GetOwner() const { return m_pOwnerGo; }

 protected:
  // Re-made in place as a fresh, unbound, inactive pointer of the class with the resolver.
  void Reinitialise(zCMetaClass* requiredClass, zIUniqueNameAccess* resolver, const zCStringView& name);
  void SetRequiredClass(zCMetaClass* meta) { m_pRequiredClass = meta; }
  // Forgets target, links, resolver, owner and class without unbinding; empties the name.
  void Forget();
  friend class zCGoDelegate;

 private:
  friend class zCTIntrusiveList<zIGoPtr>;

  void SetScopeName(zInt32 scope);

  zIGoPtr* m_pNext = nullptr;
  zIGoPtr* m_pPrev = nullptr;
  zCGoPtrList* m_pOwner = nullptr;  // the list the pointer is linked in
  zCMetaClass* m_pRequiredClass = nullptr;
  zCGameObject* m_pTarget = nullptr;
  zIUniqueNameAccess* m_pResolver = nullptr;
  zCGameObject* m_pOwnerGo = nullptr;  // the game object holding the pointer, when it is one
  zCString m_sTargetName;
  zUInt8 m_bActive = 0;
};

// The class of the game objects every pointer may name by default.
zCMetaClass* zGetGameObjectMetaClass();
// Whether the object is of the class or derived from it.
bool zGoIsKindOf(const zCGameObject* object, const zCMetaClass* meta);

// A pointer whose required class is T's.
template <class T>
class zCTGoPtr : public zIGoPtr {
 public:
  zCTGoPtr() { SetRequiredClass(T::GetStaticMetaClass()); }
  zCTGoPtr(zCGameObject* owner, zInt32 scope) : zIGoPtr(owner, scope) { SetRequiredClass(T::GetStaticMetaClass()); }
  zCTGoPtr(zIUniqueNameAccess* resolver, zInt32 scope) : zIGoPtr(resolver, scope) { SetRequiredClass(T::GetStaticMetaClass()); }
  zCTGoPtr(const zCTGoPtr& other) : zIGoPtr(other) {}
  zCTGoPtr(zCTGoPtr&& other) noexcept : zIGoPtr(std::move(other)) {}

  zFnGoPtrCopy GetCopyRoutine() const override { return &Copy; }
  // The bound target as T when it is one.
  T* Get() const {
    zCGameObject* target = GetBoundTarget();
    return zGoIsKindOf(target, T::GetStaticMetaClass()) ? static_cast<T*>(target) : nullptr;
  }
  // Activates the pointer, binding it on first use (reason 2), and answers the target as T. Names
  // come from level and library files and binding tests no class, so an object of another class
  // stays bound (and lists the pointer) but is answered as null.
  T* Acquire() {
    Activate(zGOPTR_ACTIVATION);
    return Get();
  }

  // An owner's constructor re-makes a default pointer member as one that resolves through the
  // owner (or the name access given) with the empty name of scope 3. The place holds a live
  // pointer, so it is ended first: one already bound or named lets go of its target and name.
  static zCTGoPtr* MakeAttached(void* place, zCGameObject* owner) {
    static_cast<zCTGoPtr*>(place)->~zCTGoPtr();
    return new (place) zCTGoPtr(owner, zGOPTR_SCOPE_NONE);
  }
  static zCTGoPtr* MakeAttached(void* place, zIUniqueNameAccess* access) {
    static_cast<zCTGoPtr*>(place)->~zCTGoPtr();
    return new (place) zCTGoPtr(access, zGOPTR_SCOPE_NONE);
  }

  // Typed pointers add nothing to the base, so a copy fits memory of the base's size.
  static zIGoPtr* Copy(void* memory, const zIGoPtr* source) {
    static_assert(sizeof(zCTGoPtr) == sizeof(zIGoPtr));
    return new (memory) zCTGoPtr(*static_cast<const zCTGoPtr*>(source));
  }
};

// Where the editor learns the classes of objects in levels that are not loaded: each provider
// lists {object name, class} entries of a scope word.
struct zSGoClassEntry {
  zCString m_sName;
  zCMetaClass* m_pClass = nullptr;
};
Z_DECLARE_RELOCATABLE(zSGoClassEntry);

class zIGoTargetClassProvider {
 public:
  virtual ~zIGoTargetClassProvider() = default;
  virtual const zCTArray<zSGoClassEntry>& GetEntries(const zCString& scope) = 0;
};

void zAddGoTargetClassProvider(zIGoTargetClassProvider* provider);
void zRemoveGoTargetClassProvider(zIGoTargetClassProvider* provider);

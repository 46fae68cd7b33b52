#pragma once
// The base of the parts from which game objects are assembled. A component is an atom attached to
// exactly one game object, its owner: the owner names it, registers, starts, stops, resets and
// unregisters it, runs its per-frame update when it asks for one, and answers its name lookups.
// Components are usually members of the owning class; the owner does not destroy them.

#include "common/core/zString.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameAtom.h"
#include "engine/game/zSList.h"
#include "engine/game/zUniqueNameAccess.h"

class zCGameObject;
class zCGameScene;
class zIDebugDrawer;
class zIGame;
struct zSGoDrawParams;

// The link by which a component sits in its owner's update list; kept apart from the atom's own
// link so that the two lists never share a word.
class zCGoComponentUpdateLink : public zCSListMember {
 public:
  bool IsInUpdateList() const { return IsInSList(); }
};

class zCGoComponent : public zIGameAtom, public zIUniqueNameAccess, public zCGoComponentUpdateLink {
  Z_REFLECT_OBJECT(zCGoComponent, zIGameAtom, 0x3aad34, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Component", its icon and version 1.3.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoComponent() = default;
  // Nothing unlinks a component here: it must have left its owner's update list before.
  ~zCGoComponent() override;

  // Writes nothing; files of versions 1 and 2 hold a settings record that is read and dropped.
  bool Serialize(zISerializer& serializer) override;
  // A stored "zISerializable" stands for the atom base.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;
  // The component's name, else its class's label, else its class name.
  void GetDebugName(zCString& out) const override;
  // Components that show a resource override it with the resource's name.
  virtual zCString GetDisplayName() const;

  // True when the component drew the owner's selection itself; the owner then draws no box.
  virtual bool DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) { return false; }
  virtual void DrawDebug(zIDebugDrawer& drawer) {}

  // Answered through the owner: "level" and "scene" are the owner's.
  const zCGoArray& GetScopeObjects(const zCString& scope) override;
  zCGameObject* FindObject(const zCString& name, const zCString& scope) override;
  void EnumerateScopes(zIScopeVisitor& visitor) override;

  zCString m_sComponentName;
  zIGame* m_pGame = nullptr;
  zCGameScene* m_pScene = nullptr;
  zCGameObject* m_pOwner = nullptr;
};

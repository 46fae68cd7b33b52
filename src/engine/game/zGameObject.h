#pragma once
// The game object: the base of every object placed in a level. It is a composite atom with a name,
// components (not owned), heap objects it owns, the links to the game, scene and level that hold
// it, the pointers bound to it, visibility, pick and material flags, an edited and a run-time
// transform, debug and selection drawing and the hooks of the state save. The scene drives it; it
// forwards each lifecycle step to its children and its components in a fixed order and updates
// only the components that asked for it.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "common/reflection/zTriBool.h"
#include "engine/game/zGameAtom.h"
#include "engine/game/zGoComponent.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zUniqueNameAccess.h"

class zIGame;
class zCGameScene;
class zCGameLevel;
class zIDebugDrawer;
struct zSGoDrawParams;

// The point a script target stands for: a visible game object's position, a vector itself. False
// for an empty pointer, a hidden object and a value of any other class.
bool zResolveTargetPosition(const zCTypedPtr& target, zCVec3& point);

// What GetBounds fills: a transform (the caller sets it to identity) and a box under it.
struct zSBounds {
  zCMatrix4 m_m4Transform;
  zCBox3 m_oBox;
};

class zIGameObject : public zIGameComposite, public zIUniqueNameAccess {
  Z_REFLECT_OBJECT(zIGameObject, zIGameComposite, 0x1791, abstract)

 public:
  // Version 1.0, the entry every saved game object's class chain holds for this class; no label:
  // the interface is never listed.
  static void StaticConstructor(zCMetaClass* meta);
  zIGameObject() = default;
  ~zIGameObject() override = default;

  // A stored "zIGameAtom" stands for the composite base.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetPickAllowed(bool allowed) = 0;
  virtual bool IsPickAllowed() const = 0;
  virtual void SetMaterial(bool material) = 0;
  virtual bool IsMaterial() const = 0;
  // The light objects answer true.
  virtual bool IsLightSource() const { return false; }
  // The switch by which the current camera turns lights on and off (a change updates the light's
  // visibility); objects that are no lights stay on and ignore it.
  virtual bool GetCameraVisibility() const { return true; }
  virtual void SetCameraVisibility(bool visible) {}
  virtual void DrawDebug(zIDebugDrawer& drawer) = 0;
  virtual void GetBounds(zSBounds& bounds) const = 0;
  virtual void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) = 0;

  zIGame* m_pGame = nullptr;
  zCGameScene* m_pScene = nullptr;
  zCGameLevel* m_pLevel = nullptr;
};

class zCGameObject : public zIGameObject {
  Z_REFLECT_OBJECT(zCGameObject, zIGameObject, 0x1792, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Label "Game object", its icon, version 1.7, the flag of classes that offer script methods,
  // the script methods, then the members.
  static void StaticConstructor(zCMetaClass* meta);

  zCGameObject() = default;
  zCGameObject(const zCGameObject&) = delete;
  zCGameObject& operator=(const zCGameObject&) = delete;
  // Destroys the owned objects (the components are not destroyed). Pointers still bound are let
  // go, so that none is left naming a destroyed object.
  ~zCGameObject() override;

  bool Serialize(zISerializer& serializer) override;
  // A stored "zISerializable" stands for "zIGameAtom" when that name follows it, else for
  // "zIGameObject"; when no entry follows it, it also stands for the root.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

  // The children, then each component with the object's scene, game and owner; the components
  // that ask for updates go first in the update list, so they are updated in reverse order.
  void Register() override;
  void PostRegister() override;
  // The bound pointers are let go newest first (reason 1); then the children, then the
  // components, whose links are cleared; the update list is emptied.
  void Unregister() override;
  // The children; the variables once more; the visibility at start; the components.
  void Start() override;
  void Stop() override;
  void Reset() override;
  // The components of the update list, from its head.
  void Update(const zSTimePair* time) override;
  bool NeedsUpdate() override { return m_bNeedsUpdate; }

  void SetVisible(bool visible) override { m_bVisible = visible; }
  bool IsVisible() const override { return m_bVisible; }
  void SetPickAllowed(bool allowed) override { bPickAllowed = allowed; }
  bool IsPickAllowed() const override { return bPickAllowed; }
  void SetMaterial(bool material) override { m_bMaterial = material; }
  bool IsMaterial() const override { return m_bMaterial; }
  void DrawDebug(zIDebugDrawer& drawer) override;
  // The box of half-size 0.5 around the edited position.
  void GetBounds(zSBounds& bounds) const override;
  // Nothing for a zero box or when a component drew the selection; else the box grown by 0.02,
  // drawn only when the selected or hovered flag is set.
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  virtual void SetVisibleOnStart(bool visible) { bVisibleOnStart = visible; }
  virtual void SetVisibleInEdition(bool visible) { bVisibleInEdition = visible; }
  // The edited transform: the origin and the identity in the base; the setters do nothing.
  virtual zCVec3 GetPosition() const { return zCVec3::Zero; }
  virtual void SetPosition(const zCVec3& position) {}
  virtual zCQuaternion GetRotation() const { return zCQuaternion::Identity; }
  virtual void SetRotation(const zCQuaternion& rotation) {}
  // The axes the editor's tools may move or turn along: all three.
  virtual void GetFirstAxisMask(bool mask[3]) const { mask[0] = mask[1] = mask[2] = true; }
  virtual void GetSecondAxisMask(bool mask[3]) const { mask[0] = mask[1] = mask[2] = true; }
  virtual zCString QueryText(const zCString& query) { return zCString(); }
  // In a scene, sets the edited transform again through its setters.
  virtual void ReapplyTransform();
  // The run-time transform: the edited one unless a class keeps its own; the setters do nothing.
  virtual zCVec3 GetPos() const { return GetPosition(); }
  virtual void SetPos(const zCVec3& position) {}
  virtual zCQuaternion GetRot() const { return GetRotation(); }
  virtual void SetRot(const zCQuaternion& rotation) {}
  // Script methods (zGameObjectScript.cpp). Targets and directions are game objects or vectors
  // (zResolveTargetPosition); one that gives no point makes the queries answer -1 or false and
  // the movers do nothing. Moving and turning go through SetPos and SetRot, so they act only on
  // classes that keep a transform of their own.
  // The object's own name text, valid while the object and its name live.
  zSz Sc_GetGoName() const { return m_sGoName.GetText(); }
  zFloat Sc_GetDistanceTo(zCTypedPtr target);
  // Near when no axis differs by more than the distance and the straight distance is at most it.
  zBool Sc_GetProximity(zCTypedPtr target, zFloat distance);
  void Sc_LookTowards(zCTypedPtr target);
  // Speed x the scene's dt along the line to the target, landing on it when the step reaches it.
  void Sc_MoveTowards(zCTypedPtr target, zFloat speed);
  void Sc_ForcePosition(zCTypedPtr target);
  void Sc_TranslatePosition(zCTypedPtr direction, zFloat speed);
  // Unlike LookTowards, only the exact zero vector is refused.
  void Sc_SetOrientation(zCTypedPtr direction);
  // {level, its class}, or two nulls outside a level.
  zCTypedPtr Sc_GetLevel();
  // The dt of the scene's time pair; 0 for an object in no scene.
  zFloat GetSceneDt() const;

  // The state save: "void" means the object keeps no state.
  virtual zCMetaClass* GetStateMetaClass() const;
  virtual void SaveState(zISerializable* state) {}
  virtual void ApplyState(zISerializable* state) {}

  // Names the component, makes this object its owner and appends it. On a registered object the
  // component also gets the scene and game, joins the update list when it asks and is registered.
  void AddComponent(const zCStringView& name, zCGoComponent* component);
  // Unregisters a registered component and takes it out of the update list and the array; an
  // owned component is destroyed. A component of neither array changes nothing.
  void RemoveComponent(zCGoComponent* component);
  void ToggleVisible() { SetVisible(!IsVisible()); }
  // Every ':' becomes '_': the colon separates a scope from a name. In a level the name is made
  // unique there (zCGameLevel::RenameGo).
  void Ui_SetGoName(const zCString& name);
  const zCString& Ui_GetGoName() const { return m_sGoName; }

  // "level": the object's level; "scene": its scene; another word: the scene's level with that
  // short id. Outside a level or a scene the answers are empty.
  const zCGoArray& GetScopeObjects(const zCString& scope) override;
  zCGameObject* FindObject(const zCString& name, const zCString& scope) override;
  // The short id of every level of the scene that has one, in the scene's order.
  void EnumerateScopes(zIScopeVisitor& visitor) override;

  zCTArray<zCGoComponent*> m_vpComponents;
  // Heap objects made through their meta class; destroyed with the object.
  zCTArray<zISerializable*> m_vpOwnedObjects;
  zCTSList<zCGoComponentUpdateLink> m_oUpdateList;
  zCString m_sGoName;
  zCGoPtrList m_oReferrers;
  bool m_bNeedsUpdate = false;
  bool bExcludedFromPrefab = false;
  bool m_bVisible = true;
  bool bVisibleOnStart = true;
  bool bVisibleInEdition = true;
  bool bPickAllowed = true;
  bool m_bMaterial = true;

 private:
  static bool ReadPickAllowed(zISerializer& serializer, zCGameObject& object);
  static bool SerializeTvFolderName(zISerializer& serializer, zCGameObject& object);
};

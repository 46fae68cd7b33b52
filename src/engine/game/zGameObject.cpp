/*
 * Implements the shared behaviour of objects placed in a level: their lifecycle, their components,
 * saved-data compatibility, script method registration and name lookup. Register hands the
 * object's scene and game down to its components and builds the update list, Update walks that
 * list, and Unregister undoes both. The lifecycle steps other than Update run the base class first
 * and the components afterwards, so a component finds the children already dealt with.
 * AddComponent and RemoveComponent make the same links for one component while the object is live.
 * Destruction is governed by a separate array of owned objects, so a component is destroyed here
 * only if it is listed there too.
 */
#include "engine/game/zGameObject.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGameVar.h"

namespace {

// Register and AddComponent link only components into the update list, which is what makes this
// downcast valid.
zCGoComponent* ComponentOf(zCGoComponentUpdateLink* link) { return static_cast<zCGoComponent*>(link); }

}  // namespace

void zIGameObject::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

// The base gets the first say. A refusal here leaves the name and the count untouched; on
// acceptance both are changed through the caller's pointers, and the count is added to, not set.
bool zIGameObject::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zIGameComposite::AcceptStoredClass(info)) return true;
  if (!info || !info->psStoredName || !info->piSkipCount) return false;
  // Files from before the composite layer stored the atom where the composite now sits.
  if (!info->psStoredName->Equals("zIGameAtom"_zl)) return false;
  *info->psStoredName = "zIGameComposite"_zl;
  *info->piSkipCount += 1;
  return true;
}

// ---------------------------------------------------------------------------------------------------

Z_MEMBER_LIST(zCGameObject,
  zSince(1, Z_SAVED(m_sGoName)),
  zSince(2, zOnlyBefore(3, Z_STEP(ReadPickAllowed))),
  zSince(4, Z_STEP(SerializeTvFolderName)),
  zSince(5, Z_SAVED(bExcludedFromPrefab)),
  zSince(7, Z_SAVED(bVisibleOnStart)),
  zSince(7, Z_SAVED(bVisibleInEdition)),
  zShownAs("Move", "@ui\\24-em-down.png", &zUnitMeter,
           Z_PROPERTY_NAMED("Ui_GetInitialPos", "Ui_SetInitialPos", GetPosition, SetPosition, 0x175817, "Initial position")),
  zShownAs("Move", "@ui\\ToolRotate.png", nullptr,
           Z_PROPERTY_NAMED("Ui_GetInitialRot", "Ui_SetInitialRot", GetRotation, SetRotation, 0x150f9be, "Initial orientation")),
  Z_PROPERTY(Ui_GetGoName, Ui_SetGoName, 0x133d4ef, "Game object name"))
Z_SERIALIZE_MEMBER_LIST(zCGameObject)

void zCGameObject::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game object"_zl);
  meta->SetIcon("@ui\\16-character.png"_zl);
  // The 7 matches the highest zSince in the member list above; a member introduced later needs
  // both raised together.
  meta->SetVersion(1, 7);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  // Every game-object class offers these: delegates look methods up through the bases.
  constexpr zSz kTarget = "Can be a zCGameObject or a zCVec3";
  zDescribeMetaMethod(Z_META_METHOD(meta, zCGameObject, Sc_GetGoName, 0x13701e), nullptr, "Get object name");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCGameObject, GetPos, 0x28966b0), nullptr, "Get object position");
  zDescribeMetaParameter(zDescribeMetaMethod(Z_META_METHOD(meta, zCGameObject, Sc_GetDistanceTo, 0x15671ad, "Target"),
                                             "Get distance between this game object and Target"),
                         0, kTarget);
  // The id next to the distance's: no other method of the game object or its bases uses it.
  zCMetaMethod* proximity = zDescribeMetaMethod(
      Z_META_METHOD(meta, zCGameObject, Sc_GetProximity, 0x15671ae, "Target", "Distance"),
      "Get whether this game object is within Distance from Target");
  // Indices follow the order of the names given at registration: 0 is Target, 1 is Distance.
  zDescribeMetaParameter(proximity, 0, kTarget);
  zDescribeMetaParameter(proximity, 1, nullptr, &zUnitMeter, "0");
  zDescribeMetaParameter(zDescribeMetaMethod(Z_META_METHOD(meta, zCGameObject, Sc_LookTowards, 0x2997808, "Target"),
                                             "Orient this game object so that it looks towards Target"),
                         0, kTarget);
  zCMetaMethod* move = zDescribeMetaMethod(Z_META_METHOD(meta, zCGameObject, Sc_MoveTowards, 0x2997809, "Target", "Speed"),
                                           "Move this game object towards Target at Speed");
  zDescribeMetaParameter(move, 0, kTarget);
  zDescribeMetaParameter(move, 1, nullptr, &zUnitMeterPerSecond);
  zDescribeMetaParameter(zDescribeMetaMethod(Z_META_METHOD(meta, zCGameObject, Sc_ForcePosition, 0x31bf6d7, "Target"),
                                             "Teleport instantly this game object at Target"),
                         0, kTarget);
  zCMetaMethod* translate =
      zDescribeMetaMethod(Z_META_METHOD(meta, zCGameObject, Sc_TranslatePosition, 0x2997b1c, "Direction", "Speed"),
                          "Translate this game object in the given direction at given speed");
  zDescribeMetaParameter(translate, 0, "Movement direction, not a position");
  zDescribeMetaParameter(translate, 1, nullptr, &zUnitMeterPerSecond);
  zDescribeMetaMethod(Z_META_METHOD(meta, zCGameObject, Sc_SetOrientation, 0x2997d98, "Direction vector"),
                      "Orient this game object in the specified direction");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCGameObject, Sc_GetLevel, 0x299b035),
                      "Get the level where the game object is registered", nullptr, "An instance of zCGameLevel");
  zDeclareMemberList(meta, GetMemberList());
}

// The member list runs this step for version 2 only. The value has to be read even though it is
// dropped, because the members after it follow in the data. A failed read returns false before the
// object is touched.
bool zCGameObject::ReadPickAllowed(zISerializer& serializer, zCGameObject& object) {
  // The one version that stored the flag let objects be unpickable; none may be now.
  bool stored = true;
  if (!zSerialize(serializer, stored, "bPickAllowed")) return false;
  object.bPickAllowed = true;
  return true;
}

// Reading and writing share this call: a folder read from data lands in the local and vanishes on
// return, and the object itself is not used.
bool zCGameObject::SerializeTvFolderName(zISerializer& serializer, zCGameObject& object) {
  // The editor's old tree-view folder: still written for older readers, never kept.
  zCString folder;
  return zSerialize(serializer, folder, "m_sTvFolderName");
}

bool zCGameObject::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zIGameObject::AcceptStoredClass(info)) return true;
  if (!info || !info->psStoredName || !info->piSkipCount) return false;
  if (!info->psStoredName->Equals("zISerializable"_zl)) return false;
  // With "zIGameAtom" next, the name becomes "zIGameAtom" and the count grows by 2. With an empty
  // next name it becomes "zIGameObject" and the count grows by 3. A null next name sets neither
  // flag, giving "zIGameObject" and 2.
  const bool atomFollows = info->psNextStoredName && info->psNextStoredName->Equals("zIGameAtom"_zl);
  *info->psStoredName = atomFollows ? "zIGameAtom"_zl : "zIGameObject"_zl;
  // Objects saved as the root alone stored no entry for the root either; it saves nothing, so
  // it is taken up with the rest rather than left without an entry to read.
  const bool chainEnds = info->psNextStoredName && info->psNextStoredName->IsEmpty();
  *info->piSkipCount += chainEnds ? 3 : 2;
  return true;
}

// Owned objects are destroyed through their own meta class, and null entries are skipped.
// Unregister has already emptied the referrer list of an object that went through it, so the last
// loop serves pointers bound afterwards or to an object never registered. It ends only because
// Unbind takes the pointer out of the list.
zCGameObject::~zCGameObject() {
  for (zUInt i = 0; i < m_vpOwnedObjects.GetCount(); ++i) {
    zISerializable* owned = m_vpOwnedObjects[i];
    if (owned) zDeleteInstance(*owned->GetMetaClass(), owned);
  }
  m_vpOwnedObjects.Clear();
  while (!m_oReferrers.IsEmpty()) m_oReferrers.Begin()->Unbind(zGOPTR_ACTIVATION);
}

void zCGameObject::Register() {
  zIGameObject::Register();
  for (zUInt i = 0; i < m_vpComponents.GetCount(); ++i) {
    zCGoComponent* component = m_vpComponents[i];
    // The links are set before the component's Register, which may rely on them. NeedsUpdate is
    // asked after it, so an answer settled during registration counts.
    component->m_pScene = m_pScene;
    component->m_pGame = m_pGame;
    component->m_pOwner = this;
    component->Register();
    if (component->NeedsUpdate()) m_oUpdateList.AddFirst(component);
  }
}

void zCGameObject::PostRegister() {
  zIGameObject::PostRegister();
  for (zUInt i = 0; i < m_vpComponents.GetCount(); ++i) m_vpComponents[i]->PostRegister();
}

void zCGameObject::Unregister() {
  while (!m_oReferrers.IsEmpty()) m_oReferrers.Begin()->Unbind(zGOPTR_REFRESHED);
  zIGameObject::Unregister();
  for (zUInt i = 0; i < m_vpComponents.GetCount(); ++i) {
    zCGoComponent* component = m_vpComponents[i];
    // The component unregisters while its scene, game and owner are still set; clearing them first
    // would leave it nothing to sign off from. Register sets all three again.
    component->Unregister();
    component->m_pGame = nullptr;
    component->m_pScene = nullptr;
    component->m_pOwner = nullptr;
  }
  m_oUpdateList.RemoveAll();
}

void zCGameObject::Start() {
  zIGameObject::Start();
  // The children may have changed the object's variables while they started.
  m_oVars.ForEach([](zIGameVar* var) { var->Reset(); });
  // The level's owner object can only hide, not show: a start flag of true under a hidden owner
  // gives hidden, and a false flag stays hidden under a visible one. The owner's current
  // visibility is read, not its start flag, so the order in which the two start matters.
  const zCGameObject* levelOwner = m_pLevel ? m_pLevel->m_pOwnerGo : nullptr;
  const bool visible = bVisibleOnStart && (!levelOwner || levelOwner->IsVisible());
  // SetVisible is virtual, so it is called only for a real change, and before the components
  // start, so that they see the final state.
  if (IsVisible() != visible) SetVisible(visible);
  for (zUInt i = 0; i < m_vpComponents.GetCount(); ++i) m_vpComponents[i]->Start();
}

void zCGameObject::Stop() {
  zIGameObject::Stop();
  for (zUInt i = 0; i < m_vpComponents.GetCount(); ++i) m_vpComponents[i]->Stop();
}

void zCGameObject::Reset() {
  zIGameObject::Reset();
  for (zUInt i = 0; i < m_vpComponents.GetCount(); ++i) m_vpComponents[i]->Reset();
}

// Children are not updated from here, and a component that did not ask for updates is not in the
// list.
void zCGameObject::Update(const zSTimePair* time) {
  m_oUpdateList.ForEach([time](zCGoComponentUpdateLink* link) { ComponentOf(link)->Update(time); });
}

void zCGameObject::DrawDebug(zIDebugDrawer& drawer) {
  for (zUInt i = 0; i < m_vpComponents.GetCount(); ++i) m_vpComponents[i]->DrawDebug(drawer);
}

void zCGameObject::GetBounds(zSBounds& bounds) const {
  const zCVec3 position = GetPosition();
  const zCVec3 half(0.5f, 0.5f, 0.5f);
  bounds.m_oBox = zCBox3(position - half, position + half);
}

void zCGameObject::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zSBounds bounds;
  // GetBounds may fill the box alone, as the base version does, so the transform needs a valid
  // start. The zero box makes an override that fills nothing count as having no bounds.
  bounds.m_m4Transform = zCMatrix4::Identity;
  bounds.m_oBox = zCBox3(zCVec3::Zero, zCVec3::Zero);
  GetBounds(bounds);
  // Both corners must be zero: a default box around (0.5, 0.5, 0.5) has its minimum at zero but
  // its maximum at (1, 1, 1), and is still drawn.
  if (bounds.m_oBox.m_v3Min.IsZero() && bounds.m_oBox.m_v3Max.IsZero()) return;
  // Every component is asked, even after one answered true.
  bool drawnByComponent = false;
  for (zUInt i = 0; i < m_vpComponents.GetCount(); ++i) {
    if (m_vpComponents[i]->DrawSelection(drawer, params)) drawnByComponent = true;
  }
  if (drawnByComponent) return;
  const zCVec3 grow(0.02f, 0.02f, 0.02f);
  // The margin is added on both sides, so the default box of side 1 is drawn with side 1.04.
  bounds.m_oBox = zCBox3(bounds.m_oBox.m_v3Min - grow, bounds.m_oBox.m_v3Max + grow);
  if (params.m_bSelected || params.m_bHovered) drawer.DrawBoxAt(bounds.m_oBox, bounds.m_m4Transform, params.m_oDrawParams);
}

// Position goes first, then rotation, both through the virtual setters, so it has an effect only
// in classes that override them.
void zCGameObject::ReapplyTransform() {
  if (!m_pScene) return;
  SetPosition(GetPosition());
  SetRotation(GetRotation());
}

zCMetaClass* zCGameObject::GetStateMetaClass() const { return zGetVoidMetaClass(); }

// The component must not be null. Adding it does not pass ownership: it must also be in
// m_vpOwnedObjects to be destroyed with this object.
void zCGameObject::AddComponent(const zCStringView& name, zCGoComponent* component) {
  component->m_sComponentName = name;
  component->m_pOwner = this;
  m_vpComponents.Append(component);
  // On an unregistered object the rest is left to Register, which does it for the whole array.
  if (!IsRegistered()) return;
  // The scene and game are given here too, so that a late component registers as a early one does.
  component->m_pScene = m_pScene;
  component->m_pGame = m_pGame;
  if (component->NeedsUpdate()) m_oUpdateList.AddFirst(component);
  component->Register();
}

void zCGameObject::RemoveComponent(zCGoComponent* component) {
  if (!component) return;
  if (component->IsRegistered()) {
    component->Unregister();
    // The list check keeps a component that wants updates but was never linked from being removed
    // from a list it is not in.
    if (component->NeedsUpdate() && component->IsInUpdateList()) m_oUpdateList.Remove(component);
  }
  zUInt at = 0;
  if (m_vpComponents.Find(component, &at)) m_vpComponents.RemoveAt(at);
  // The owned array stores zISerializable pointers, so the search needs the converted address. An
  // owned component is gone after this block, and the caller's pointer with it.
  zISerializable* asObject = component;
  if (m_vpOwnedObjects.Find(asObject, &at)) {
    m_vpOwnedObjects.RemoveAt(at);
    zDeleteInstance(*component->GetMetaClass(), component);
  }
}

void zCGameObject::Ui_SetGoName(const zCString& name) {
  // Working on a copy leaves the caller's string alone: "door:left" is stored as "door_left".
  zCString renamed(name);
  renamed.ReplaceChar(':', '_');
  if (m_pLevel)
    m_pLevel->RenameGo(this, renamed);
  else
    m_sGoName = renamed;
}

// "level" is answered from the object's own level and needs no scene; other words go to the scene.
// The result is a reference to the holder's array, not a snapshot.
const zCGoArray& zCGameObject::GetScopeObjects(const zCString& scope) {
  if (scope.Equals("level"_zl)) return m_pLevel ? m_pLevel->m_vpGos : zEmptyGoArray();
  return m_pScene ? m_pScene->GetScopeObjects(scope) : zEmptyGoArray();
}

// Takes the same route as GetScopeObjects, so a name is looked for in the same scope that method
// lists.
zCGameObject* zCGameObject::FindObject(const zCString& name, const zCString& scope) {
  if (scope.Equals("level"_zl)) return m_pLevel ? m_pLevel->FindGo(name) : nullptr;
  return m_pScene ? m_pScene->FindObjectInScope(name, scope) : nullptr;
}

void zCGameObject::EnumerateScopes(zIScopeVisitor& visitor) {
  if (m_pScene) m_pScene->EnumerateScopes(visitor);
}

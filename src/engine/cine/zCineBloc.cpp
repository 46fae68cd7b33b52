/*
 * Holds what all bloc kinds have in common: the saved fields, the class description, the lookup of
 * objects by name and the label texts. Lookups go through the owner cinematic to its context scene
 * or level and cache nothing, so a new owner or context counts from the next call. The owner is
 * not among the saved members, so whoever loads or clones a bloc has to set it before names can
 * resolve.
 */
#include "engine/cine/zCineBloc.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/cine/zCinematic.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameScene.h"

namespace {

// Cooked streams leave editor texts out: such a stream neither holds nor reads the name.
bool SerializeBlocName(zISerializer& serializer, zCString& name, zSz member) {
  // Answering true for a cooked stream leaves the name as it is and lets the remaining members go
  // on; false would count as a failure.
  return serializer.m_bCooked || zSerialize(serializer, name, member);
}

// The duration is a property rather than a field: it goes through the virtual getter and setter,
// and each kind keeps the value itself.
constexpr zUInt32 kDurationPropertyId = 0x139c448;

}  // namespace

// Stored order first; the editor lists the name, the start, the duration and the enabled flag.
Z_MEMBER_LIST(zICineBloc,
  zShownAt(1, Z_FIELD(m_fStartTime, 0x139c447, nullptr)),
  zShownAt(3, zSince(1, Z_FIELD(m_bEnabled, 0x69c22cd, nullptr))),
  zShownAt(0, zSince(2, Z_FIELD_WITH(m_sBlocName, 0x69d8b34, nullptr, SerializeBlocName))),
  zSince(3, Z_SAVED(m_uLine)),
  zShownAt(2, Z_PROPERTY(GetDuration, SetDuration, kDurationPropertyId, nullptr)))
Z_SERIALIZE_MEMBER_LIST(zICineBloc)

void zICineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Cinematic bloc"_zl);
  meta->SetIcon("@ui\\icon_component.png"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
  // The minimum hangs on the declared member, not on SetDuration: a kind's setter may store what
  // it is given.
  if (auto* duration = static_cast<zCMetaMember*>(meta->FindMember(kDurationPropertyId, false)))
    duration->AddHandler(zNewValueMinimum(0.01f));
}

bool zICineBloc::AcceptStoredClass(zSStoredClassInfo* info) {
  // The ordinary check comes first; the former name is tried only for a class that it refuses.
  if (zISerializable::AcceptStoredClass(info)) return true;
  if (!info || !info->pStoredVersion) return false;
  // Only a record of exactly 1.0 may carry the former name, so any other version under it stays
  // refused.
  if (info->pStoredVersion->m_uMajor != 1 || info->pStoredVersion->m_uMinor != 0) return false;
  return zAcceptFormerClassName(info, "zCCineBloc"_zl, GetStaticClassInfo());
}

const zCString& zICineBloc::GetIcon() const { return GetMetaClass()->GetIcon(); }

// ---------------------------------------------------------------------------------------------------
// Name access

namespace {

zCGameScene* ContextScene(const zCCinematic* owner) { return owner ? owner->m_pContextScene : nullptr; }
zCGameLevel* ContextLevel(const zCCinematic* owner) { return owner ? owner->m_pContextLevel : nullptr; }

}  // namespace

zCGameScene* zICineBloc::GetContextScene() const { return ContextScene(m_pOwnerCinematic); }

const zCGoArray& zICineBloc::GetScopeObjects(const zCString& scope) {
  // Tested before the scene is looked at, so a cinematic with a level but no scene can still
  // resolve this scope.
  if (scope.Equals("level"_zl)) {
    const zCGameLevel* level = ContextLevel(m_pOwnerCinematic);
    return level ? level->m_vpGos : zEmptyGoArray();
  }
  zCGameScene* scene = ContextScene(m_pOwnerCinematic);
  // Stopped here because the scene would take the word for the short id of a level.
  if (!scene || scope.Equals("sib"_zl)) return zEmptyGoArray();
  return scene->GetScopeObjects(scope);
}

zCGameObject* zICineBloc::FindObject(const zCString& name, const zCString& scope) {
  // Takes the scopes in the same order as GetScopeObjects; change both together, or a name could
  // be found in a scope that lists no objects.
  if (scope.Equals("level"_zl)) {
    const zCGameLevel* level = ContextLevel(m_pOwnerCinematic);
    return level ? level->FindGo(name) : nullptr;
  }
  const zCGameScene* scene = ContextScene(m_pOwnerCinematic);
  if (!scene || scope.Equals("sib"_zl)) return nullptr;
  return scene->FindObjectInScope(name, scope);
}

void zICineBloc::EnumerateScopes(zIScopeVisitor& visitor) {
  // Without a scene the visitor is not called at all.
  if (const zCGameScene* scene = ContextScene(m_pOwnerCinematic)) scene->EnumerateScopes(visitor);
}

// ---------------------------------------------------------------------------------------------------
// Labels

void zICineBloc::WriteLabel(zCString& text) const {
  if (m_sBlocName.IsNotEmpty()) {
    text = m_sBlocName;
    return;
  }
  // Reached only for an unnamed bloc, so that messages and lists still have something to show.
  GetDebugName(text);
}

void zICineBloc::WriteTypedLabel(zCString& text) const {
  // Unlike WriteLabel this keeps what the text already holds, and an empty name still leaves its
  // pair of quotes.
  text.Append(GetMetaClass()->GetName());
  text.Append(" '"_zl);
  text.Append(m_sBlocName);
  text.AppendChar('\'');
}

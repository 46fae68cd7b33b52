#pragma once
// How the game's settings classes show a member row in the editor when their saved order is not
// the order the editor lists them in (the row's group, its place among the members and its unit),
// save their game-object pointers and clamp what the editor stores.
// Only the .cpp files that state a member list include this header.

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGoPtr.h"

#include <type_traits>

inline zSMemberRow zVhShownIn(zSz group, zUInt16 place, zSMemberRow row, const zSPhysicalUnit* unit = nullptr) {
  return zShownAt(place, zShownAs(group, nullptr, unit, row));
}

// Read and forgotten: a row only files of stored minor versions first to last hold.
inline zSMemberRow zVhBetween(zUInt16 first, zUInt16 last, zSMemberRow row) {
  return zSince(first, zOnlyBefore(zUInt16(last + 1), row));
}

// A game-object pointer field saved as its own record ("iVersion", then "m_sTargetName" one level
// deeper), whatever class it names.
template <class TPointer>
bool zVhSaveGoPtr(zISerializer& serializer, TPointer& pointer, zSz) {
  return zSerializeRecordMember(serializer, static_cast<zIGoPtr&>(pointer));
}

// The editor clamps what it stores into the number field to [minimum, maximum]; loading leaves
// values as saved.
template <class T, class V>
void zVhClampField(zCMetaClass* meta, V T::*member, std::type_identity_t<V> minimum, std::type_identity_t<V> maximum) {
  if (zCMetaField* field = meta->FindFieldByOffset(zOffsetInClass(member))) field->AddHandler(zNewValueRange<V>(minimum, maximum));
}

// The "Settings" property of the design-data game objects: the editor shows and edits the wrapped
// settings object in place through T::Ui_GetSettings; T::Ui_SetSettings has nothing to do.
template <class T>
zSMemberRow zVhSettingsProperty() {
  using zTSelf = T;
  return zShownAs("Settings", nullptr, nullptr, Z_PROPERTY_NAMED("Ui_GetSettings", "Ui_SetSettings", Ui_GetSettings, Ui_SetSettings, 0x16b97e, "Settings"));
}

#pragma once
// The member steps with which the game's Serialize routines save and read their fields, under the
// names the game code calls them by. Each forwards to the engine's step and adds nothing: the
// layout of the saved files is the engine's.

#include "common/reflection/zSerializer.h"
#include "engine/game/zGoPtr.h"

// The value step of one element alone, at the caller's level: the operation the array forms use for
// an item of its kind (zTVectorItem).
template <class T>
inline bool zSerializeValue(zISerializer& serializer, T& value, zSz name = "") { return zTVectorItem<T>::Serialize(serializer, value, name); }

// An embedded object, or a link, under its field name one level deeper.
template <class T>
  requires std::is_base_of_v<zISerializable, T>
inline bool zSerializeNamedField(zISerializer& serializer, T& object, zSz name) { return zSerializeObjectMember(serializer, object, name); }
template <class T>
inline bool zSerializeNamedField(zISerializer& serializer, T*& link, zSz name) { return zSerializeLinkMember(serializer, link, name); }

// A game-object pointer one level deeper; it writes its own field names, never the member's.
inline bool zSerializeGoPtrMember(zISerializer& serializer, zIGoPtr& pointer, zSz /*unwritten*/ = "") { return zSerializeRecordMember(serializer, pointer); }

// Older names used by the game's own copies of the named-field step.
template <class T>
inline bool zSerializeNamedValueG1(zISerializer& serializer, T& field, zSz name) { return zSerializeNamedField(serializer, field, name); }
template <class T>
inline bool zSerializeNamedValueG3(zISerializer& serializer, T& field, zSz name) { return zSerializeNamedField(serializer, field, name); }

// Older names used by the game's own copies of the game-object pointer step.
inline bool zSerializeGoPtrFieldG1(zISerializer& serializer, zIGoPtr& pointer) { return zSerializeGoPtrMember(serializer, pointer); }
inline bool zSerializeGoPtrFieldG1b(zISerializer& serializer, zIGoPtr& pointer) { return zSerializeGoPtrMember(serializer, pointer); }

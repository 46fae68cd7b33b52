#pragma once
// The data field of a zCColor value: static constructors declare colour members ("m_cColor")
// through it, so that the editor finds a field whose value type is the colour's meta type.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zMetaClass.h"

// A new field of the colour's meta type at the byte offset, with its id (0: the automatic one) and
// stored name, attached to the class.
zCMetaField* zCreateColorMemberAdapter(zCMetaClass* meta, zUInt32 id, const zCStringView& name, zUInt32 offset);

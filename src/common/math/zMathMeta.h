#pragma once
// Reflection of the math value types: every value type states its identity with the reflection glue
// (Z_REFLECT: a root class, or Z_REFLECT_OBJECT for the few with virtual functions) and its members
// in one member list (Z_REFLECT_MEMBERS, zReflectMembers.h; the lists are in zMathMeta.cpp), from
// which its static constructor declares the meta members the editor shows and its Serialize saves
// the fields in order.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"

class zISerializer;
struct zSMemberList;

// The static constructor of a value type: its display label (empty: none of its own), then the
// members of its list.
void zDeclareValueType(zCMetaClass* meta, const zCStringView& label, const zSMemberList& members);

#pragma once
// Reflection of the math value types: every value type states its identity with the reflection glue
// (Z_REFLECT: a root class, or Z_REFLECT_OBJECT for the few with virtual functions), and the editor
// declarations of each type (display name, members, member ids, labels, accessor properties) are kept
// as data that the type's static constructor records.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"

class zISerializer;

// Class ids of the native value types that members of the math types hold.
inline constexpr zUInt32 zCLASSID_UINT = zUInt32(zEBasicTypeId::zUInt);
inline constexpr zUInt32 zCLASSID_INT = zUInt32(zEBasicTypeId::zInt);
inline constexpr zUInt32 zCLASSID_FLOAT = zUInt32(zEBasicTypeId::zFloat);

enum class zEValueMemberKind : zUInt8 {
  Field,            // a data member at an offset in the value
  Property,         // a getter/setter pair, named "Getter/Setter"
  ReadOnlyProperty, // a getter alone
  AccessorMethods,  // a getter and a setter declared as methods; the label names the setter's parameter
};

// Copies a member's value out of an object, or into it; the value is of the member's value type.
using zFnValueGet = void (*)(const void* object, void* value);
using zFnValueSet = void (*)(void* object, const void* value);

// One member or property as the editor shows it.
struct zSValueMemberDecl {
  zSz pszName;            // field name; "Getter/Setter" for a property; "Getter/Setter" for methods too
  zUInt32 uMemberId;      // fixed member id, or 0 when the reflection's counter gives one
  zSz pszLabel;           // shown label, or null when the reflection makes one from the name
  zEValueMemberKind eKind;
  zUInt32 uValueClassId;  // class id of the member's value type
  zUInt32 uOffset;        // fields: place of the value in the object, in bytes
  zFnValueGet pfnGet;     // properties and methods
  zFnValueSet pfnSet;     // null when read-only
  bool bAngle;            // the editor shows and edits the value as angles
};

// What a type's member-declaration routine declares.
struct zSValueTypeDecl {
  zUInt32 uClassId;
  zSz pszEditorName;  // display label, or null
  zSz pszIcon;        // icon path, or null
  const zSValueMemberDecl* pMembers;
  zUInt32 uMemberCount;
};

// The body of every value type's member-declaration routine: gives the meta class its display label
// and records the declarations, which the reflection's member records are built from.
void zDeclareValueType(zCMetaClass* meta, const zSValueTypeDecl& decl);

template <const zSValueTypeDecl& TDecl>
void zTDeclareValueType(zCMetaClass* meta) {
  zDeclareValueType(meta, TDecl);
}

// The routine of the types that declare an empty member list.
void zDeclareNothing(zCMetaClass* meta);

// The declarations recorded for a class id by its member-declaration routine, or null.
const zSValueTypeDecl* zFindValueTypeDecl(zUInt32 classId);

// Builds the meta class of every math value type, in the order of the family table, for code that
// needs them without the program's announcement lists.
void zRegisterMathMetaClasses();

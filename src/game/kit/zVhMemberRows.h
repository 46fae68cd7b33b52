#pragma once
// How the game's settings classes show a member row in the editor when their saved order is not
// the order the editor lists them in: the row's group, its place among the members and its unit.
// Only the .cpp files that state a member list include this header.

#include "common/reflection/zReflectMembers.h"

inline zSMemberRow zVhShownIn(zSz group, zUInt16 place, zSMemberRow row, const zSPhysicalUnit* unit = nullptr) {
  return zShownAt(place, zShownAs(group, nullptr, unit, row));
}

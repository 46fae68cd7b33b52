#pragma once
// Loading a component through its member list so that a failed load changes nothing: components
// cannot be copied whole (an atom is bound into lists), so the members the list reads are kept
// aside before the load and put back when it fails. The failure is reported once as damaged input.

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGoPtr.h"

#include <tuple>
#include <utility>

// What is kept of a member, and how it is put back: a copy, except for a game-object pointer, which
// is bound into its target's referrer list and keeps its name only.
template <class M>
M zKeptValue(const M& member) {
  return member;
}
template <class M>
void zRestoreKept(M& member, const M& kept) {
  member = kept;
}
template <class G>
zCString zKeptValue(const zCTGoPtr<G>& pointer) {
  return pointer.GetTargetName();
}
template <class G>
void zRestoreKept(zCTGoPtr<G>& pointer, const zCString& name) {
  pointer.SetTargetName(name);
}

// What a failed load read into a member before it is put back: nothing to do, but for a member
// that owns objects the load read and claimed for the object being read, which would go with it
// while it no longer holds them.
template <class M>
void zLetGoOfRead(zISerializer&, M&) {}

// T's parent and member list; on a failed load the listed members take their values from before the
// load and the loader is told what was damaged.
template <class T, class... M>
bool zSerializeComponentKeeping(zISerializer& serializer, T& component, zSz what, M T::*... members) {
  if (serializer.IsSaving()) return zTSerializeMembers<false, T>(serializer, component, nullptr);
  auto kept = std::make_tuple(zKeptValue(component.*members)...);
  if (zTSerializeMembers<false, T>(serializer, component, nullptr)) return true;
  (zLetGoOfRead(serializer, component.*members), ...);
  std::apply([&](const auto&... values) { (zRestoreKept(component.*members, values), ...); }, kept);
  zReportDamagedInput(serializer, what);
  return false;
}

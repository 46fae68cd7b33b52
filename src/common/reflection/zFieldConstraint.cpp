#include "common/reflection/zFieldConstraint.h"

bool zSetMemberValue(const zCMetaMember& member, void* instance, const zCValueHolder& holder, zInt index) {
  // A member's handlers are its constraints.
  const zCTArray<zIMetaMemberHandler*>& constraints = member.GetHandlers();
  if (constraints.GetCount() == 0) return member.SetValue(instance, holder, index);

  // The copy is of the member's own type, so that the constraints see the value they expect even
  // when the holder holds it through a reference or as a derived class.
  zCMetaType* type = member.GetType();
  if (!type || !zHolderHoldsValueOf(holder, type)) return false;
  zCValueHolder copy;
  if (!copy.SetCopy(type, zHolderValueAddress(holder))) return false;
  for (zIMetaMemberHandler* handler : constraints) {
    if (!static_cast<const zIFieldConstraint*>(handler)->Apply(copy)) break;
  }
  return member.SetValue(instance, copy, index);
}

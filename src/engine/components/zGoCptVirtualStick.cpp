#include "engine/components/zGoCptVirtualStick.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"
#include "engine/components/zGoCptLoad.h"

namespace {

// The stick's source is written and read back, but what is read is dropped: a loaded component keeps
// the source it was made with (the key stick's own Serialize would switch it).
bool SerializeStickSource(zISerializer& serializer, zCGoCptVirtualStick& component) {
  bool left = component.m_oStick.UsesLeftStick();
  return zSerialize(serializer, left, "bLeftStick");
}

}  // namespace

Z_MEMBER_LIST(zCGoCptVirtualStick,
  Z_STEP(SerializeStickSource),
  Z_SAVED(m_fDeadZone))

void zCGoCptVirtualStick::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Virtual stick component"_zl);
  meta->SetIcon("@ui\\16-stick.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// The listed fields are kept aside and put back on a failed load: a component cannot be copied whole.
bool zCGoCptVirtualStick::Serialize(zISerializer& serializer) {
  return zSerializeComponentKeeping(serializer, *this, "a virtual stick component's data is damaged or cut short",
                                    &zCGoCptVirtualStick::m_fDeadZone);
}

zSPadStick zCGoCptVirtualStick::GetValue() const {
  zFloat x = 0.0f;
  zFloat y = 0.0f;
  m_oStick.Evaluate(x, y);
  zSPadStick value;
  value.m_fDeadZone = m_fDeadZone;
  zApplyStickDeadZone(value, x, y);
  return value;
}

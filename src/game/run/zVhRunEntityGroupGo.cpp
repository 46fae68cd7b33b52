/*
 * Ties the entity group's settings into the life of their game object: reflection lists them as a
 * member for editing and saving, and each life-cycle step is passed on to them. The settings come
 * first in Register and Unregister, the base first in PostRegister.
 */
#include "game/run/zVhRunEntityGroupGo.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "game/records/zVhGameCategory.h"
#include "game/kit/zVhMemberRows.h"

Z_MEMBER_LIST(zCVhRunEntityGroupGo,
  zVhShownIn("Settings", 0, Z_FIELD(m_oSettings, 1489278, "Settings")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhRunEntityGroupGo, "an entity group object is damaged or cut short")

void zCVhRunEntityGroupGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Entity Group"_zl);
  meta->SetIcon("@ui\\16-file-archive.png"_zl);
  meta->SetVersion(1, 0);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhRunEntityGroupGo::Register() {
  m_oSettings.Register(this);
  zCGameObject::Register();
}

void zCVhRunEntityGroupGo::PostRegister() {
  zCGameObject::PostRegister();
  m_oSettings.PostRegister(this);
}

void zCVhRunEntityGroupGo::Unregister() {
  // The settings let go of this object while it is still registered; the base step that follows
  // ends that.
  m_oSettings.Unregister(this);
  zCGameObject::Unregister();
}

void zCVhRunEntityGroupGo::DrawDebug(zIDebugDrawer& drawer) {
  zCPosRotGo::DrawDebug(drawer);
  m_oSettings.DrawPreview(drawer, GetPosition());
}

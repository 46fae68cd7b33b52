#include "game/ship/zVhLibraryGo.h"

#include "common/reflection/zMetaClass.h"
#include "engine/components/zGoCptSound.h"
#include "game/flow/zVhGameScene.h"

void zCVhLibraryGo::Register() {
  zIImmaterialGo::Register();
  if (auto* scene = dynamic_cast<zCVhGameScene*>(m_pScene); scene && !scene->m_pLibrary) scene->m_pLibrary = this;
}

void zCVhLibraryGo::Unregister() {
  if (auto* scene = dynamic_cast<zCVhGameScene*>(m_pScene); scene && scene->m_pLibrary == this) scene->m_pLibrary = nullptr;
  zIImmaterialGo::Unregister();
}

void zCVhLibraryGo::PlaySoundComponent(const zCStringView& name) {
  if (zCGoCptSound* sound = FindSoundComponent(name)) sound->Play();
}

zCGoCptSound* zCVhLibraryGo::FindSoundComponent(const zCStringView& name) const {
  for (zCGoComponent* component : m_vpComponents) {
    if (component && component->GetMetaClass()->IsKindOf(zCGoCptSound::GetStaticMetaClass()) &&
        component->m_sComponentName == name) {
      return static_cast<zCGoCptSound*>(component);
    }
  }
  return nullptr;
}

zCGoCptMusic* zCVhLibraryGo::GetMusic(zInt32 iIndex) const {
  return iIndex >= 0 && zUInt32(iIndex) < m_apMusics.GetCount() ? m_apMusics[zUInt32(iIndex)] : nullptr;
}

const zCVhBonusSettings* zCVhLibraryGo::GetBonusSettings(zInt32 iIndex) const {
  return iIndex >= 0 && zUInt32(iIndex) < m_apBonusSettings.GetCount() ? m_apBonusSettings[zUInt32(iIndex)] : nullptr;
}

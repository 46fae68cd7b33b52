/*
 * Brings the mixer and its event system up, drives them once per frame and takes them down again.
 * Start fills the member pointers step by step, and the other methods test those pointers, so a
 * part that did not come up is passed over. The updater entered at the end of Start leads each
 * frame into Update; Stop takes it out first and then releases what hangs on the mixer before the
 * mixer itself. A mixer that is too old sets m_bUnavailable instead, which turns Update, Stop and
 * the creating calls into no-ops. Volumes and listener vectors go to the base class first, so they
 * are kept even without a mixer.
 */
#include "engine/audio/zFModModule.h"

#include "common/core/zLog.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zMiniIni.h"
#include "engine/app/zLanguage.h"
#include "engine/audio/zFModEvents.h"

#include <cstdio>
#include <cstring>

namespace {

// The oldest mixer whose behaviour the module was written against.
constexpr unsigned kMinimumVersion = 0x44414;
constexpr int kChannels = 64;
constexpr int kSpeakerModeFailed = 56;
// The event system's network tweaking port; nothing listens there (see NetEventSystem_Init).
constexpr unsigned short kNetEventPort = 17997;

// A plain copy without any change of axes; SetListener flips the up vector itself.
zsnd::Vector ToMixer(const zCVec3& v) { return zsnd::Vector{v.m_fX, v.m_fY, v.m_fZ}; }

// The program's module: built by static initialisation, so it is current from the start.
zCFModModule g_oFModModule;

}  // namespace

zCFModModule& zGetFModModule() { return g_oFModModule; }

zCFModModule::zCFModModule() : m_oUpdater(this) {}

zCFModModule::~zCFModModule() = default;

zCString zCFModModule::GetName() const { return zCString(zLiteral("FMOD audio module")); }

zCFModModule* zGetCurrentFModModule() {
  zIAudioModule* pModule = zGetAudioModule();
  // The class check is what makes the downcast below valid, as the current audio module may be of
  // another class.
  if (!pModule || !pModule->GetMetaClass()->IsKindOf(zCFModModule::GetStaticMetaClass())) return nullptr;
  return static_cast<zCFModModule*>(pModule);
}

zsnd::EventSystem* zGetEventSystem() {
  zCFModModule* pModule = zGetCurrentFModModule();
  // Also null before Start has made the event system and after Stop has released it.
  return pModule && !pModule->IsUnavailable() ? pModule->m_pEventSystem : nullptr;
}

void zCFModModule::ResetReverb() {
  if (m_pEventSystem) m_pEventSystem->setReverbProperties(zsnd::ReverbOffProperties());
}

zsnd::EventCategory* zCFModModule::FindCategory(const zCString& sName) {
  if (m_bUnavailable || !m_pEventSystem) return nullptr;
  zsnd::EventCategory* pCategory = nullptr;
  if (m_pEventSystem->getCategory(sName.GetText(), &pCategory) != zsnd::OK) return nullptr;
  return pCategory;
}

void zCFModModule::Start() {
  zIAudioModule::Start();

  zCString sDevice;
  if (m_pSettingsFile) zMiniIniGetString(*m_pSettingsFile, "Audio", "Device", sDevice);

  zsnd::System* pSystem = nullptr;
  if (zsnd::System_Create(&pSystem) != zsnd::OK || !pSystem) return;

  unsigned uVersion = 0;
  // Versions compare as plain numbers: 0x44413 makes the module unavailable, 0x44414 goes on. A
  // version that cannot be read is let through.
  if (pSystem->getVersion(&uVersion) == zsnd::OK && uVersion < kMinimumVersion) {
    m_bUnavailable = 1;
    // The module stays unavailable for the whole run and never uses the system again.
    pSystem->release();
    return;
  }

  int iDrivers = 0;
  // The system is still held only by the local pointer here, so it is released by hand and
  // m_pSystem stays null.
  if (pSystem->getNumDrivers(&iDrivers) != zsnd::OK || iDrivers <= 0) {
    pSystem->release();
    return;
  }

  // The first driver whose name and capabilities can both be read, unless a later one has the
  // Device text in its name.
  int iFirst = -1, iChosen = -1;
  // The loop ends at the first match. With driver 0 unreadable, 1 "Speakers", 2 "USB Headset" and
  // the Device text "USB", iFirst becomes 1 and iChosen 2; with the text "HDMI" nothing matches
  // and driver 1 is taken below.
  for (int i = 0; i < iDrivers && iChosen < 0; ++i) {
    char szName[128] = {};
    unsigned uCaps = 0;
    if (pSystem->getDriverInfo(i, szName, sizeof szName) != zsnd::OK) continue;
    if (pSystem->getDriverCaps(i, &uCaps) != zsnd::OK) continue;
    if (iFirst < 0) iFirst = i;
    // The comparison is case-sensitive, and an empty Device text is found in every name, so the
    // first readable driver then wins at once.
    if (std::strstr(szName, sDevice.GetText())) iChosen = i;
  }
  if (iChosen < 0) iChosen = iFirst;
  if (iChosen < 0) {
    pSystem->release();
    return;
  }

  // From here the member holds the system and Stop releases it. Driver, speaker mode, buffer size
  // and sample format are all set ahead of init, which opens the output with them.
  m_pSystem = pSystem;
  pSystem->setDriver(iChosen);
  unsigned uCaps = 0;
  pSystem->getDriverCaps(iChosen, &uCaps);
  pSystem->setSpeakerMode(zsnd::SPEAKERMODE_STEREO);
  // Ten buffers of 1024 samples trade delay for steadiness: at 48000 samples a second they hold
  // about 213 ms.
  if (uCaps & zsnd::CAPS_HARDWARE_EMULATED) pSystem->setDSPBufferSize(1024, 10);

  char szName[128] = {};
  pSystem->getDriverInfo(iChosen, szName, sizeof szName);
  if (std::strstr(szName, "SigmaTel"))
    pSystem->setSoftwareFormat(48000, zsnd::SOUND_FORMAT_PCMFLOAT, 0, 0, zsnd::RESAMPLER_LINEAR);

  if (pSystem->init(kChannels, zsnd::INIT_3D_RIGHTHANDED, nullptr) == kSpeakerModeFailed) {
    pSystem->setSpeakerMode(zsnd::SPEAKERMODE_STEREO);
    pSystem->init(kChannels, zsnd::INIT_3D_RIGHTHANDED, nullptr);
  }
  pSystem->set3DSettings(1.0f, 1.0f, 1.0f);
  // LoadSound and LoadMusic return false while their group pointer is null.
  pSystem->createSoundGroup("sound", &m_pSoundGroup);
  pSystem->createSoundGroup("music", &m_pMusicGroup);

  zsnd::EventSystem* pEventSystem = nullptr;
  // The event system is optional: without it the mixer still plays sounds and musics.
  if (zsnd::EventSystem_Create(&pEventSystem) == zsnd::OK && pEventSystem) {
    pEventSystem->init(kChannels, 0, nullptr);
    pEventSystem->setMediaPath(zGetDataRoot().GetText());
    m_pEventSystem = pEventSystem;
    zsnd::NetEventSystem_Init(pEventSystem, kNetEventPort);
    m_bNetEventSystem = 1;
    // Got from the event system and not released separately; Stop only clears the pointer.
    pEventSystem->getMusicSystem(&m_pMusicSystem);
  }

  const zCString sIniPath = zGetDataRoot() + "zFMod.ini";
  if (zIsFile(sIniPath)) ApplyMasterCompressor(sIniPath);

  m_oUpdater.SetPriority(200);
  // Entered last, so that the first Update finds the setup finished.
  if (zCFrameUpdaters* pList = *zGetGlobalFrameUpdaters()) pList->Insert(&m_oUpdater);
}

void zCFModModule::Update(const zSTimePair* pTime) {
  if (m_bUnavailable) return;
  // Stored before anything runs, so the frame callbacks already see this frame's time.
  m_oLastTime = *pTime;
  if (m_pSystem) {
    // Channel ends are raised in here, so handles and musics that ended are up to date when the
    // frame callbacks run.
    m_pSystem->update(pTime->m_fDt);
    if (m_pEventSystem) {
      m_pEventSystem->update();
      if (m_bNetEventSystem) zsnd::NetEventSystem_Update();
    }
  }
  m_lFrameCallbacks.Invoke(pTime);
}

void zCFModModule::Stop() {
  if (m_bUnavailable) return;
  // Out of the list first, so no later frame reaches a half-released module.
  if (zCFrameUpdaters* pList = m_oUpdater.GetList()) pList->Remove(&m_oUpdater);
  if (m_pEventSystem) {
    if (m_bNetEventSystem) zsnd::NetEventSystem_Shutdown();
    // The projects go before the event system that holds them, and the event system before the
    // mixer.
    zReleaseEventProjects();
    m_pEventSystem->unload();
    m_pEventSystem->release();
    m_pEventSystem = nullptr;
    m_pMusicSystem = nullptr;
  }
  if (m_pSoundGroup) m_pSoundGroup->release();
  m_pSoundGroup = nullptr;
  if (m_pMusicGroup) m_pMusicGroup->release();
  m_pMusicGroup = nullptr;
  // Pointers handed out by CreateSoundGroup are dead after this.
  for (zsnd::SoundGroup* pGroup : m_apExtraGroups) pGroup->release();
  m_apExtraGroups.Clear();
  ForgetLoadedResources();
  if (m_pSystem) {
    m_pSystem->close();
    m_pSystem->release();
    m_pSystem = nullptr;
  }
  // The compressor went with the mixer; a later Start must not find it.
  m_pMasterCompressor = nullptr;
  zIAudioModule::Stop();
}

zsnd::SoundGroup* zCFModModule::CreateSoundGroup() {
  if (m_bUnavailable || !m_pSystem) return nullptr;
  zsnd::SoundGroup* pGroup = nullptr;
  if (m_pSystem->createSoundGroup(nullptr, &pGroup) != zsnd::OK || !pGroup) return nullptr;
  m_apExtraGroups.Append(pGroup);
  return pGroup;
}

void zCFModModule::ApplyMasterCompressor(const zCString& sIniPath) {
  static constexpr zSz kSection = "MasterCompressorDsp";
  zInt iActive = 0;
  // A missing file, a missing key and a zero all count as off.
  const bool bActive = !sIniPath.IsEmpty() && zMiniIniGetInt(sIniPath, kSection, "Active", iActive) && iActive != 0;
  if (bActive) {
    if (m_pMasterCompressor) {
      // The existing unit is switched back on, so repeated calls do not add a second compressor to
      // the mixer.
      m_pMasterCompressor->setBypass(false);
    } else if (m_pSystem) {
      zsnd::DSP* pDsp = nullptr;
      m_pSystem->createDSPByType(zsnd::DSP_TYPE_COMPRESSOR, &pDsp);
      if (pDsp) {
        m_pMasterCompressor = pDsp;
        m_pSystem->addDSP(pDsp);
        pDsp->setBypass(false);
        pDsp->setActive(true);
      }
    }
  } else if (m_pMasterCompressor) {
    m_pMasterCompressor->setBypass(true);
  }
  // A bypassed compressor still takes the parameters below and has them when it is switched on
  // again.
  if (!m_pMasterCompressor) return;

  // The place in this array is the compressor's parameter number, so the order must not change.
  static constexpr zSz kKeys[4] = {"Threshold", "Attack", "Release", "GainMakeup"};
  zFloat afValues[4] = {0.0f, 50.0f, 50.0f, 0.0f};
  for (int i = 0; i < 4; ++i) {
    // A key that gives no number is filled from the compressor's present value. With only
    // Threshold=-12 in the file, afValues[0] is -12, the other three are read back, and writing
    // all four changes the threshold alone.
    if (zMiniIniGetFloat(sIniPath, kSection, kKeys[i], afValues[i])) continue;
    m_pMasterCompressor->getParameter(i, &afValues[i]);
    // A key that is there but holds no single number is a typing error worth seeing.
    zCharA szValue[128];
    if (zMiniIniFindValue(sIniPath, kSection, kKeys[i], szValue, sizeof szValue)) {
      char szLine[512];
      std::snprintf(szLine, sizeof szLine, "%s: [%s] %s=%s is not one number; the compressor keeps %g", sIniPath.GetText(),
                    kSection, kKeys[i], szValue, double(afValues[i]));
      zLog(zSLogLevel::Warn, szLine);
    }
  }
  for (int i = 0; i < 4; ++i) m_pMasterCompressor->setParameter(i, afValues[i]);
}

void zCFModModule::SetSoundsVolume(zFloat fVolume) {
  zIAudioModule::SetSoundsVolume(fVolume);
  // The group acts on playing sounds at once, while the factor StartHandle put into a channel's
  // own volume stays until that volume is set again.
  if (m_pSoundGroup) m_pSoundGroup->setVolume(fVolume);
}

void zCFModModule::SetMusicsVolume(zFloat fVolume) {
  zIAudioModule::SetMusicsVolume(fVolume);
  if (m_pMusicGroup) m_pMusicGroup->setVolume(fVolume);
  if (m_pMusicSystem) m_pMusicSystem->setVolume(fVolume);
}

void zCFModModule::SetListener(const zCVec3& vPosition, const zCVec3& vForward, const zCVec3& vUp,
                               const zCVec3& vVelocity) {
  zIAudioModule::SetListener(vPosition, vForward, vUp, vVelocity);
  if (m_bUnavailable) return;
  const zsnd::Vector oPosition = ToMixer(vPosition), oVelocity = ToMixer(vVelocity), oForward = ToMixer(vForward);
  zsnd::Vector oUp = ToMixer(vUp);
  // Only up is changed: (0, 1, 0) is handed over as (0, -1, 0).
  oUp.y = -oUp.y;
  if (m_pSystem) m_pSystem->set3DListenerAttributes(0, &oPosition, &oVelocity, &oForward, &oUp);
  if (m_pEventSystem) m_pEventSystem->set3DListenerAttributes(0, &oPosition, &oVelocity, &oForward, &oUp);
}

void zCFModModule::SetLanguage(zInt32 iLanguage) {
  zIAudioModule::SetLanguage(iLanguage);
  if (!m_pEventSystem) return;
  zReloadEventProjects();
  char szLanguage[64] = {};
  m_pEventSystem->getLanguage(szLanguage, sizeof szLanguage);
  const zCString& sCode = zGetLanguageCode(zUInt32(iLanguage));
  // Set only when it differs from the language the event system reports after the reload.
  if (std::strcmp(szLanguage, sCode.GetText()) != 0) m_pEventSystem->setLanguage(sCode.GetText());
}

void zCFModModule::PlaySound(zSSoundHandle& oHandle) { PlaySoundEx(oHandle, nullptr); }

void zCFModModule::SetChannelVolume(void* pChannel, zFloat fVolume) {
  // With a sounds volume of 0.5 and a value of 0.8 the channel gets 0.4, and the group's 0.5
  // brings the result to 0.2.
  if (pChannel) static_cast<zsnd::Channel*>(pChannel)->setVolume(m_fSoundsVolume * fVolume);
}

void zCFModModule::StopChannel(void* pChannel) {
  if (!pChannel) return;
  auto* pMixerChannel = static_cast<zsnd::Channel*>(pChannel);
  // Cleared before the stop, so the end it raises does not reach SoundEnded; the handle's
  // m_pChannel therefore keeps its old value.
  pMixerChannel->setCallback(nullptr);
  pMixerChannel->setUserData(nullptr);
  pMixerChannel->stop();
}

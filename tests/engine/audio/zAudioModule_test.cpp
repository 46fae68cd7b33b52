// The audio-module interface: which module is current, the null module made through its meta
// class, the language rules, the sound handles' operations and the fade pair. Every test builds the
// modules it needs; the current-module pointer follows the last one built, so no test relies on
// what an earlier one left current.

#include "engine/audio/zAudioModule.h"

#include "common/reflection/zRecordingSerializer.h"
#include "engine/app/zLanguage.h"
#include "engine/app/zLanguageListeners.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// A module whose boolean answers the test sets and which records which operations reached it.
class zCScriptedModule : public zIAudioModule {
 public:
  zCString GetName() const override { return zCString(zLiteral("scripted")); }
  void PlaySoundEx(zSSoundHandle&, zSSoundChannel*) override { m_vCalls.push_back("PlaySoundEx"); }
  void SetChannelVolume(void*, zFloat) override { m_vCalls.push_back("SetChannelVolume"); }
  void StopChannel(void*) override { m_vCalls.push_back("StopChannel"); }
  void PlaySound(zSSoundHandle&) override { m_vCalls.push_back("PlaySound"); }
  void PlaySound3d(zSSound3dHandle&) override { m_vCalls.push_back("PlaySound3d"); }
  // The operations with a boolean result go through Answer, so one flag turns the whole module
  // into a refusing one.
  bool SetHandleVolume(zSSoundHandle&, zFloat) override { return Answer("SetHandleVolume"); }
  bool StopHandle(zSSoundHandle&) override { return Answer("StopHandle"); }
  void ReleaseHandle(zSSoundHandle&) override { m_vCalls.push_back("ReleaseHandle"); }
  bool SetHandle3dPosition(zSSound3dHandle&, const zCVec3&) override { return Answer("SetHandle3dPosition"); }
  bool SetHandle3dDistances(zSSound3dHandle&, zFloat, zFloat) override { return Answer("SetHandle3dDistances"); }
  // Records the request and then lets the base class apply its real rule, so a test can tell a
  // language that was asked for from one that was taken.
  void SetLanguage(zInt32 iLanguage) override {
    m_vLanguages.push_back(iLanguage);
    zIAudioModule::SetLanguage(iLanguage);
  }

  bool Answer(const char* name) {
    m_vCalls.push_back(name);
    return m_bAnswer;
  }

  bool m_bAnswer = true;
  std::vector<std::string> m_vCalls;
  std::vector<zInt32> m_vLanguages;
};

// The null module is made only through its meta class.
const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zIAudioModule), Z_META_ANNOUNCE(zCNullAudioModule)};

class zCNullModuleInstance {
 public:
  zCNullModuleInstance() {
    // The registry has to exist before the meta class is asked for, and the constructed module
    // becomes the current one.
    zBuildTestRegistry(kRows);
    m_pMeta = zCNullAudioModule::GetStaticMetaClass();
    m_pMemory = m_pMeta->Alloc();
    m_pModule = static_cast<zCNullAudioModule*>(m_pMeta->Construct(m_pMemory));
  }
  ~zCNullModuleInstance() {
    // Destroy ends the module's life and with it its time as current module; only then may the
    // memory go back, through the pointer that Alloc returned.
    m_pMeta->Destroy(m_pModule);
    m_pMeta->Free(m_pMemory);
  }
  zCNullAudioModule* operator->() const { return m_pModule; }
  zCNullAudioModule* Get() const { return m_pModule; }

 private:
  zCMetaClass* m_pMeta = nullptr;
  void* m_pMemory = nullptr;
  zCNullAudioModule* m_pModule = nullptr;
};

TEST(zAudioModule, AFadeGivesTheHandleBothItsDurations) {
  zSSoundHandle oHandle;
  zSSoundFade oFade;
  oFade.m_fInDuration = 0.25f;
  oFade.m_fOutDuration = 1.5f;
  oHandle.SetFade(oFade);
  EXPECT_EQ(oHandle.m_oFade.m_fInDuration, 0.25f);
  EXPECT_EQ(oHandle.m_oFade.m_fOutDuration, 1.5f);
}

TEST(zAudioModule, TheModuleBuiltLastIsCurrentAndOnlyItsOwnDestructionClearsThePointer) {
  // Made with new because the first must die before the second; locals would be destroyed in the
  // opposite order.
  auto* pFirst = new zCScriptedModule();
  EXPECT_EQ(zGetAudioModule(), pFirst);
  auto* pSecond = new zCScriptedModule();
  EXPECT_EQ(zGetAudioModule(), pSecond) << "a second module becomes current";
  delete pFirst;
  EXPECT_EQ(zGetAudioModule(), pSecond) << "destroying the first leaves the second";
  delete pSecond;
  EXPECT_EQ(zGetAudioModule(), nullptr) << "destroying the current one leaves none";
}

TEST(zAudioModule, TheNullModuleIsMadeInPlaceByItsMetaClassAndBecomesCurrentTheInterfaceIsNot) {
  zBuildTestRegistry(kRows);
  zCMetaClass* pInterface = zIAudioModule::GetStaticMetaClass();
  void* pMemory = pInterface->Alloc();
  // Nothing was constructed, so the memory is only freed and never passed to Destroy.
  EXPECT_EQ(pInterface->Construct(pMemory), nullptr) << "the interface constructs nothing";
  pInterface->Free(pMemory);
  EXPECT_EQ(zCNullAudioModule::GetStaticMetaClass()->GetParent(), pInterface);
  {
    zCNullModuleInstance oNull;
    EXPECT_EQ(zGetAudioModule(), oNull.Get());
    EXPECT_EQ(std::string(oNull->GetName().GetText()), "zCNullAudioModule");
    EXPECT_EQ(oNull->GetMetaClass(), zCNullAudioModule::GetStaticMetaClass());
  }
  EXPECT_EQ(zGetAudioModule(), nullptr);
}

TEST(zAudioModule, WithTheNullModuleCurrentAPlayDoesNothingAndEveryLoadAndHandleOperationSucceeds) {
  zCNullModuleInstance oNull;
  zCSound oSound;
  zCMusic oMusic;
  const zCString sPath(zLiteral("/no/such/file.wav"));
  // The file does not exist, so success here cannot depend on reading it.
  EXPECT_TRUE(oNull->LoadSound(&oSound, sPath));
  EXPECT_TRUE(oNull->LoadMusic(&oMusic, sPath));
  EXPECT_EQ(oNull->GetSoundLength(&oSound), 0.0f);

  oSound.Play();
  EXPECT_EQ(oSound.GetUseCount(), 0u) << "the one-shot handle is gone";

  zSSound3dHandle oHandle;
  oHandle.Set(&oSound, zCVec3(1, 2, 3), 0.5f, 10.0f, 20.0f);
  // Set makes the handle hold one use of the sound; Stop at the end has to give it back.
  EXPECT_EQ(oSound.GetUseCount(), 1u);
  oHandle.Play();
  EXPECT_FALSE(oHandle.IsPlaying()) << "the null module starts nothing";
  // Handle operations reach a module only while a channel is set. The pointer is never followed
  // here, so any address will do.
  oHandle.m_pChannel = &oMusic;  // as if a channel had started
  EXPECT_TRUE(oHandle.SetVolume(0.25f));
  EXPECT_TRUE(oHandle.SetPosition(zCVec3(4, 5, 6)));
  EXPECT_TRUE(oHandle.SetDistances(1.0f, 2.0f));
  EXPECT_TRUE(oHandle.Stop());
  EXPECT_EQ(oSound.GetUseCount(), 0u);
}

TEST(zAudioModule, HandleOperationsAskTheCurrentModuleExceptSetPositionWhichAsksTheHandlesOwn) {
  zCScriptedModule oOwn;
  zCSound oSound;
  zSSound3dHandle oHandle;
  // Set stores the module current at this moment, oOwn, as the handle's own; oCurrent is built
  // later to take over as current.
  oHandle.Set(&oSound, zCVec3(), 1.0f, 25.0f, 100.0f);
  int iChannel = 0;
  oHandle.m_pChannel = &iChannel;
  zCScriptedModule oCurrent;
  ASSERT_EQ(oHandle.m_pModule, &oOwn);
  ASSERT_EQ(zGetAudioModule(), &oCurrent);

  oHandle.SetVolume(0.5f);
  oHandle.SetPosition(zCVec3(1, 0, 0));
  oHandle.SetDistances(5.0f, 50.0f);
  // Position goes to the module stored in the handle, volume and distances to the one that is
  // current at the time of the call.
  EXPECT_EQ(oOwn.m_vCalls, (std::vector<std::string>{"SetHandle3dPosition"}));
  EXPECT_EQ(oCurrent.m_vCalls, (std::vector<std::string>{"SetHandleVolume", "SetHandle3dDistances"}));
  oHandle.Release();
  // Locals are destroyed in reverse order, so oHandle outlives iChannel and oCurrent; clearing the
  // channel keeps its destructor from seeing a dead address.
  oHandle.m_pChannel = nullptr;
}

TEST(zAudioModule, ARefusingModuleKeepsTheVolumeButPositionAndDistancesAreStoredWhateverItAnswers) {
  zCScriptedModule oModule;
  oModule.m_bAnswer = false;
  zCSound oSound;
  zSSound3dHandle oHandle;
  oHandle.Set(&oSound, zCVec3(), 0.75f, 25.0f, 100.0f);
  int iChannel = 0;
  oHandle.m_pChannel = &iChannel;

  // Volume is stored only after the module agrees, so 0.75 stays. Position and distances are
  // stored even though the same module refuses them.
  EXPECT_FALSE(oHandle.SetVolume(0.5f));
  EXPECT_EQ(oHandle.m_fVolume, 0.75f);
  EXPECT_FALSE(oHandle.SetPosition(zCVec3(7, 8, 9)));
  EXPECT_EQ(oHandle.m_vPosition.m_fZ, 9.0f);
  EXPECT_FALSE(oHandle.SetDistances(3.0f, 30.0f));
  EXPECT_EQ(oHandle.m_fMinDistance, 3.0f);
  EXPECT_EQ(oHandle.m_fMaxDistance, 30.0f);

  // The same handle with a willing module: now 0.5 replaces 0.75, so the refusal alone had kept
  // the old volume.
  oModule.m_bAnswer = true;
  EXPECT_TRUE(oHandle.SetVolume(0.5f));
  EXPECT_EQ(oHandle.m_fVolume, 0.5f);
  oHandle.m_pChannel = nullptr;
}

TEST(zAudioModule, AHandleThatIsNotPlayingAnswersWithoutAskingAndStopKeepsItsSound) {
  zCScriptedModule oModule;
  zCSound oSound;
  zSSound3dHandle oHandle;
  oHandle.Set(&oSound, zCVec3(), 1.0f, 25.0f, 100.0f);
  // No channel was ever set, so the setters answer false before they reach the module or store a
  // value.
  EXPECT_FALSE(oHandle.SetVolume(0.5f));
  EXPECT_FALSE(oHandle.SetPosition(zCVec3(1, 1, 1)));
  EXPECT_FALSE(oHandle.SetDistances(1.0f, 2.0f));
  // Stopping a handle that is not playing counts as success and leaves its sound in place, so it
  // can still be played later.
  EXPECT_TRUE(oHandle.Stop());
  EXPECT_TRUE(oModule.m_vCalls.empty());
  EXPECT_EQ(oHandle.m_hSound.Get(), &oSound);
  EXPECT_EQ(oHandle.m_fMinDistance, 25.0f) << "nothing is stored while not playing";
  EXPECT_EQ(oHandle.m_vPosition.m_fX, 0.0f);
}

TEST(zAudioModule, StoppingAPlayingHandleAnswersTheModuleAndDropsChannelAndSound) {
  // Both answers are tried, because channel and sound must be dropped even when the module reports
  // that stopping failed.
  for (bool bAnswer : {true, false}) {
    zCScriptedModule oModule;
    oModule.m_bAnswer = bAnswer;
    zCSound oSound;
    {
      // The inner block ends the handle's life before the calls are compared, so the list includes
      // the ReleaseHandle made by its destructor.
      zSSoundHandle oHandle(&oSound);
      int iChannel = 0;
      oHandle.m_pChannel = &iChannel;
      EXPECT_EQ(oHandle.Stop(), bAnswer);
      EXPECT_EQ(oHandle.m_pChannel, nullptr);
      EXPECT_EQ(oHandle.m_hSound.Get(), nullptr);
      EXPECT_EQ(oSound.GetUseCount(), 0u);
    }
    EXPECT_EQ(oModule.m_vCalls, (std::vector<std::string>{"StopHandle", "ReleaseHandle"}))
        << "destroying the handle releases it";
  }
}

TEST(zAudioModule, AHandleThatOutlivesEveryModuleAnswersFalseAndStillDropsItsSound) {
  zCSound oSound;
  auto* pModule = new zCScriptedModule();
  zSSound3dHandle oHandle;
  oHandle.Set(&oSound, zCVec3(), 1.0f, 25.0f, 100.0f);
  // The only module goes while the handle still holds its sound, which leaves no current module to
  // ask.
  delete pModule;
  ASSERT_EQ(zGetAudioModule(), nullptr);
  int iChannel = 0;
  oHandle.m_pChannel = &iChannel;
  EXPECT_FALSE(oHandle.SetVolume(0.5f));
  EXPECT_FALSE(oHandle.SetDistances(1.0f, 2.0f));
  // The distances are stored although nobody could answer, just as with a refusing module.
  EXPECT_EQ(oHandle.m_fMaxDistance, 2.0f);
  EXPECT_FALSE(oHandle.Stop());
  EXPECT_EQ(oSound.GetUseCount(), 0u);
  // Stop has already dropped the sound, so it is set again to show that Release gives it back
  // without a module too.
  oHandle.Set(&oSound, zCVec3(), 1.0f, 25.0f, 100.0f);
  oHandle.Release();
  EXPECT_EQ(oSound.GetUseCount(), 0u);
  // A one-shot play with no module at all must simply return.
  oSound.Play();
}

TEST(zAudioModule, EachStartAndStopEndsTheRunItsHandlesChannelsBelongToAndNoTwoModulesShareARun) {
  int iChannel = 0;
  zCScriptedModule oFirst;
  oFirst.Start();
  // A handle given a channel at construction belongs to the run in progress, here the first run of
  // oFirst.
  zSSoundHandle oHandle(nullptr, &iChannel);
  EXPECT_TRUE(oHandle.IsPlaying());
  EXPECT_FALSE(oFirst.IsInvalidHandle(oHandle));
  EXPECT_FALSE(oFirst.IsInvalidHandle(zSSoundHandle())) << "no channel is no invalid channel";
  oFirst.Stop();
  // The channel pointer itself has not changed; the handle is invalid because the run it was made
  // in has ended.
  EXPECT_TRUE(oFirst.IsInvalidHandle(oHandle)) << "stopped";
  EXPECT_FALSE(oHandle.IsPlaying());
  oFirst.Start();
  // A new run does not bring old handles back: the channels of the first run stay invalid in the
  // second.
  EXPECT_TRUE(oFirst.IsInvalidHandle(oHandle)) << "started again";
  EXPECT_FALSE(oHandle.IsPlaying());

  // Made before oOther exists, so it belongs to the second run of oFirst.
  zSSoundHandle oSecondRun(nullptr, &iChannel);
  zCScriptedModule oOther;
  oOther.Start();
  EXPECT_TRUE(oOther.IsInvalidHandle(oSecondRun)) << "another module's run";
  // IsPlaying judges the handle by the current module, and building oOther has changed which one
  // that is.
  EXPECT_FALSE(oSecondRun.IsPlaying()) << "the other module is current now";
  oOther.Stop();
  oFirst.Stop();
  // No channel may be left when the handles are destroyed, since the runs they came from are over.
  oHandle.m_pChannel = oSecondRun.m_pChannel = nullptr;
}

TEST(zAudioModule, PlayGoesToTheHandlesModuleAndAOneShotPlayReleasesItsHandle) {
  zCScriptedModule oModule;
  zCSound oSound;
  zSSoundHandle oHandle(&oSound);
  // Takes its module at construction and needs no sound for the call to get through.
  zSSound3dHandle o3dHandle;
  oHandle.Play();
  o3dHandle.Play();
  EXPECT_EQ(oModule.m_vCalls, (std::vector<std::string>{"PlaySound", "PlaySound3d"}));
  oModule.m_vCalls.clear();
  oSound.Play();
  // The one-shot play uses a handle of its own, and the release comes when that handle goes. The
  // kept handles cause no release here because they are still alive.
  EXPECT_EQ(oModule.m_vCalls, (std::vector<std::string>{"PlaySound", "ReleaseHandle"}));
  EXPECT_EQ(oSound.GetUseCount(), 1u) << "only the kept handle still counts";
}

TEST(zAudioModule, TheGuardedOperationsDoNothingWhileUnavailable) {
  zCScriptedModule oModule;
  zSSoundHandle oHandle;
  int iChannel = 0;
  // While the module is available the guarded call passes through and answers true.
  EXPECT_TRUE(oModule.SafeSetChannelVolume(&iChannel, 0.5f));
  oModule.SafePlaySoundEx(oHandle, nullptr);
  EXPECT_EQ(oModule.m_vCalls, (std::vector<std::string>{"SetChannelVolume", "PlaySoundEx"}));
  oModule.m_vCalls.clear();
  oModule.m_bUnavailable = 1;
  EXPECT_FALSE(oModule.SafeSetChannelVolume(&iChannel, 0.5f));
  oModule.SafePlaySoundEx(oHandle, nullptr);
  // The null sound is never looked at: an unavailable module answers a length of 0 straight away.
  EXPECT_EQ(oModule.SafeGetSoundLength(nullptr), 0.0f);
  EXPECT_TRUE(oModule.m_vCalls.empty());
  oModule.m_vCalls.clear();
}

TEST(zAudioModule, SetLanguageSwitchesOnlyToAListedLanguage) {
  zCScriptedModule oModule;
  // The starting language is in force without being listed; the list limits only later changes.
  const zInt32 iStart = oModule.m_iLanguage;
  EXPECT_EQ(iStart, zInt32(zGetCurrentLanguage())) << "the engine's language when built";
  oModule.SetLanguage(iStart + 1);
  EXPECT_EQ(oModule.m_iLanguage, iStart) << "not in the (empty) list";
  oModule.m_aiLanguages.Append(iStart + 2);
  // The list now holds iStart + 2 alone, so iStart + 1 is refused by a list with an entry as well
  // as by an empty one.
  oModule.SetLanguage(iStart + 1);
  EXPECT_EQ(oModule.m_iLanguage, iStart);
  oModule.SetLanguage(iStart + 2);
  EXPECT_EQ(oModule.m_iLanguage, iStart + 2);
}

TEST(zAudioModule, ALanguageChangeReachesAModuleStillOnThePreviousLanguageOnly) {
  const zUInt32 uOriginal = zGetCurrentLanguage();
  // The remainder keeps the values in range when the current language is the last one. The three
  // differ only if there are at least three languages.
  const zUInt32 uA = uOriginal, uB = (uOriginal + 1) % zLANGUAGE_COUNT, uC = (uOriginal + 2) % zLANGUAGE_COUNT;
  // Other listeners may be registered already, so the test compares with this number instead of
  // zero.
  const zUInt32 uListeners = zGetLanguageChangeListenerCount();
  {
    zCScriptedModule oModule;
    oModule.Start();
    EXPECT_EQ(zGetLanguageChangeListenerCount(), uListeners + 1);

    // Start registered the module as a listener. A change is passed on only if the module's
    // language equals the one being left; here both are A.
    zSetCurrentLanguage(uB);
    EXPECT_EQ(oModule.m_vLanguages, std::vector<zInt32>{zInt32(uB)}) << "A to B reaches a module on A";
    EXPECT_EQ(oModule.m_iLanguage, zInt32(uA)) << "the empty list keeps A";
    // The empty list kept the module on A, but the language being left is B, so no second request
    // arrives.
    zSetCurrentLanguage(uC);
    EXPECT_EQ(oModule.m_vLanguages.size(), 1u) << "B to C is not passed on";

    // Set by hand to get past the list: the module now matches the language being left, and the
    // change from C to A reaches it.
    oModule.m_iLanguage = zInt32(uC);
    zSetCurrentLanguage(uA);
    EXPECT_EQ(oModule.m_vLanguages.size(), 2u);
    oModule.m_iLanguage = zInt32(uB);
    zSetCurrentLanguage(uC);
    EXPECT_EQ(oModule.m_vLanguages.size(), 2u) << "a module on B ignores a change from A";

    // Puts something in the list, so that Stop has memory to free and an entry to remove.
    oModule.m_aiLanguages.Append(7);
    oModule.Stop();
    EXPECT_EQ(zGetLanguageChangeListenerCount(), uListeners);
    EXPECT_EQ(oModule.m_aiLanguages.GetCapacity(), 0u) << "Stop frees the list";
    EXPECT_EQ(oModule.m_aiLanguages.GetCount(), 0u) << "and empties it";
    const zInt32 iBefore = oModule.m_iLanguage;
    oModule.SetLanguage(7);
    EXPECT_EQ(oModule.m_iLanguage, iBefore) << "a stopped module has no language list to take 7 from";
  }
  // The current language belongs to the whole process, so later tests must find the original one.
  zSetCurrentLanguage(uOriginal);
}

TEST(zSoundFade, ADurationNotAboveZeroMeansNoFadeAndTheKindCountsBoth) {
  struct Case {
    zFloat fIn, fOut;
    zFloat fStoredIn, fStoredOut;
    // An in fade counts 1 and an out fade 2, so both give 3 and none gives 0.
    zInt32 iKind;
  };
  const zFloat kNaN = std::numeric_limits<zFloat>::quiet_NaN();
  // Values not above zero are stored as -1, so -3 becomes -1. NaN ends there too, because
  // comparing it with zero is false, while 1e-6 is small but still a fade.
  for (const Case& c : {Case{0.0f, 0.0f, -1.0f, -1.0f, 0}, Case{-3.0f, 2.0f, -1.0f, 2.0f, 2}, Case{0.5f, -1.0f, 0.5f, -1.0f, 1},
                        Case{0.5f, 1e-6f, 0.5f, 1e-6f, 3}, Case{kNaN, 1.0f, -1.0f, 1.0f, 2}}) {
    zSSoundFade oFade;
    oFade.SetInDuration(c.fIn);
    oFade.SetOutDuration(c.fOut);
    EXPECT_EQ(oFade.m_fInDuration, c.fStoredIn) << c.fIn;
    EXPECT_EQ(oFade.m_fOutDuration, c.fStoredOut) << c.fOut;
    EXPECT_EQ(oFade.GetKind(), c.iKind) << c.fIn << ", " << c.fOut;
  }
  const zSSoundFade oDefault;
  EXPECT_EQ(oDefault.GetKind(), 0);
  EXPECT_EQ(oDefault.m_fInDuration, -1.0f);
}

TEST(zSoundFade, ItSavesBothDurationsOneLevelDeeperAndASavedZeroReadsBackAsNoFade) {
  zSSoundFade oFade;
  // Written straight to the member, because SetInDuration would have turned the zero into -1
  // before saving.
  oFade.m_fInDuration = 0.0f;  // as an older save may hold it
  oFade.m_fOutDuration = 2.5f;
  zCRecordingSerializer oSaver(true);
  ASSERT_TRUE(oFade.Serialize(oSaver));
  // Saving writes the members as they are, zero included; the leading tab is the deeper level.
  EXPECT_EQ(oSaver.Lines(), (std::vector<std::string>{"\tfloat fInDuration=0", "\tfloat fOutDuration=2.5"}));

  zSSoundFade oLoaded;
  zCRecordingSerializer oLoader(false);
  oLoader.Feed({"0", "2.5"});
  ASSERT_TRUE(oLoaded.Serialize(oLoader));
  // Loading applies the setter's rule, so the stored 0 comes back as -1 while 2.5 passes
  // unchanged.
  EXPECT_EQ(oLoaded.m_fInDuration, -1.0f);
  EXPECT_EQ(oLoaded.m_fOutDuration, 2.5f);

  zSSoundFade oStopped;
  zCRecordingSerializer oFailing(false);
  // The first value is readable and the second is not a number, so the failure comes at the second
  // field, after two operations.
  oFailing.Feed({"1.5", "x"});
  EXPECT_FALSE(oStopped.Serialize(oFailing));
  EXPECT_EQ(oFailing.ops.size(), 2u);
}

}  // namespace

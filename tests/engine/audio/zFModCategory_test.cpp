// Reverb presets chosen by name, event categories that follow the projects, category setups and
// cues, on the program's module over a capture output.

#include "engine/audio/zFModCategories.h"

#include "common/files/zArchive.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zRecordingSerializer.h"
#include "engine/audio/zFModEvents.h"
#include "engine/audio/zFModModule.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both the fixture and the plain tests call this, because saving, loading and member listing work
// on the announced types. The rows cover the resource and audio module types as well as the
// categories, since the fixture also starts a module and loads projects.
void BuildCategoryRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),          Z_META_ANNOUNCE(zCResourceRef),
      Z_META_ANNOUNCE(zIResource),              Z_META_ANNOUNCE(zIAudioModule),
      Z_META_ANNOUNCE(zCFModModule),            Z_META_ANNOUNCE(zCFModEventProject),
      Z_META_ANNOUNCE(zCFModEventReverbPreset), Z_META_ANNOUNCE(zCFModCue),
      Z_META_ANNOUNCE(zCFModEventCategory),     Z_META_ANNOUNCE(zCFModEventCategorySetup),
  };
  zBuildTestRegistry(kRows);
}

zCString Z(const char* text) { return zCString(zCStringView::FromSz(text)); }

}  // namespace

// The module started on a capture output; projects are loaded from a fresh data root by hand.
class zFModCategoryTest : public ::testing::Test {
 protected:
  // The old data root has to be read before it is replaced, or TearDown would have nothing to
  // restore. The registry and the new root are in place before the module starts.
  void SetUp() override {
    BuildCategoryRegistry();
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(folder.Path().c_str()));
    module.Start();
  }
  // Projects unload while the event system that owns their handles still exists. Stopping the
  // module first would leave them nothing to release through.
  void TearDown() override {
    for (auto& project : projects) project->Unload();
    module.Stop();
    zSetDataRoot(m_sPreviousRoot);
  }
  // A project resource over the file, loaded as the manager would load it.
  zCFModEventProject& LoadProject(const std::string& name, const std::string& text) {
    zTestFolder::Write(folder / name, text);
    // The project keeps only a raw pointer to its stream, so the fixture owns both. They are held
    // by unique_ptr so that growing the vectors moves the pointers and not the objects, and the
    // reference returned for an earlier project stays valid after a later load.
    streams.emplace_back(new zSArchiveStream());
    streams.back()->m_sFilePath = zCStringView::FromSz((folder / name).c_str());
    projects.emplace_back(new zCFModEventProject());
    projects.back()->m_pStream = streams.back().get();
    // EXPECT is used because an ASSERT can only return from a void function, and this one returns
    // a reference.
    EXPECT_TRUE(projects.back()->LoadFromSource()) << module.m_pEventSystem->getLastError();
    return *projects.back();
  }
  int Environment() {
    zsnd::ReverbProperties properties;
    module.m_pEventSystem->getReverbProperties(&properties);
    return properties.environment;
  }

  // Members are destroyed in reverse order: the output hook goes before the output it points to,
  // and the projects go before their streams and the module.
  zTestFolder folder;
  zsnd::CaptureOutput output;
  zCFModModule module;
  std::vector<std::unique_ptr<zSArchiveStream>> streams;
  std::vector<std::unique_ptr<zCFModEventProject>> projects;
  zCString m_sPreviousRoot;
  const zCTestHook<zsnd::Output*> m_oOutput{&zsnd::SetOutput, &output};
};

// ---------------------------------------------------------------------------------------------------
// Reverb presets

TEST_F(zFModCategoryTest, AReverbNameSelectsAStandardPresetANamedReverbOrNothing) {
  LoadProject("Reverbs.fev", "[Reverb Hangar bay]\nEnv=10\nRoom=-900\n");
  struct Case {
    const char* name;
    int environment;  // 99: left as it was
  };
  // The digits alone choose a standard preset, as "<preset> 12" shows with no title after them.
  // 4294967296 is 2 to the power 32, which would become 0 if cut to 32 bits and wrongly select the
  // generic preset, so the row expects no change. The two "Hangar bay" rows show that named
  // reverbs match by exact case.
  const Case kCases[] = {
      {"<preset> 07 Concert hall", 7},
      {"<preset> 00 Generic", 0},
      {"<preset> 12", 12},
      {"<preset> 22 Under water", 22},
      {"", -1},                       // reverb off
      {"<preset> -3", 99},            // a minus sign: nothing
      {"<preset> x", 99},             // no number
      {"<preset> 23", 99},            // past the table's last preset
      {"<preset> 4294967296", 99},
      {"<preset>  -3", 99},           // a negative number read through the blank
      {"<Preset> 07 Concert hall", 99},  // not the prefix: an unknown named reverb
      {"Hangar bay", 10},
      {"hangar bay", 99},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every row starts from 99, which no preset in the table uses. A name that selects nothing
    // therefore leaves 99 behind, and a value from the row before cannot pass for a result.
    module.m_pEventSystem->setReverbProperties(zsnd::ReverbProperties{99, {}});
    zCFModEventReverbPreset preset;
    preset.m_sName = Z(c.name);
    preset.Apply();
    EXPECT_EQ(Environment(), c.environment);
  }
}

TEST(zFModReverbPreset, TheStandardNamesNumberTheTwentyThreePresetsAndApplyWithoutAModuleIsHarmless) {
  BuildCategoryRegistry();
  EXPECT_EQ(std::string(zCFModEventReverbPreset::s_asStandardNames[0].GetText()), "<preset> 00 Generic");
  EXPECT_EQ(std::string(zCFModEventReverbPreset::s_asStandardNames[7].GetText()), "<preset> 07 Concert hall");
  EXPECT_EQ(std::string(zCFModEventReverbPreset::s_asStandardNames[22].GetText()), "<preset> 22 Under water");
  // Each name must start with its own index in two digits, since Apply reads the preset number
  // back out of the name. For i = 7 the prefix is "<preset> 07 ", and rfind with position 0
  // matches only at the start of the string.
  for (int i = 0; i < zsnd::kStandardReverbCount; ++i) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "<preset> %02d ", i);
    EXPECT_EQ(std::string(zCFModEventReverbPreset::s_asStandardNames[i].GetText()).rfind(prefix, 0), 0u) << i;
  }
  // No fixture runs here, so no module has been started. Both the standard name and the empty one,
  // which would otherwise turn reverb off, must return without an event system. There is nothing
  // to compare: getting past the calls is the result.
  zCFModEventReverbPreset preset;
  preset.m_sName = Z("<preset> 07 Concert hall");
  preset.Apply();
  preset.m_sName = Z("");
  preset.Apply();
  zCFModEventReverbPreset saved;
  saved.m_sName = Z("Hangar bay");
  zCFModEventReverbPreset loaded;
  ASSERT_TRUE(zTestLoadText(loaded, zTestSaveText(saved)));
  EXPECT_EQ(std::string(loaded.m_sName.GetText()), "Hangar bay");
}

// ---------------------------------------------------------------------------------------------------
// Categories

TEST_F(zFModCategoryTest, UsableNamesAreNotEmptyNotEndingInASlashAndNotBelowMaster) {
  // Only "Music/Battle" is defined, yet the table expects "Music" to be found too, because a
  // category path brings its parents into being. "masterx/a" shares the letters of "master"
  // without lying below it, so it has to stay usable.
  LoadProject("Music.fev", "[Category Music/Battle]\n[Category masterx/a]\n");
  struct Case {
    const char* name;
    bool usable;
    bool found;
  };
  // Usable and found differ only for "Music/Calm": the name is well formed, but no project defines
  // it.
  const Case kCases[] = {
      {"", false, false},          {"Music/", false, false},      {"master/Music", false, false},
      {"master/", false, false},   {"master", true, true},        {"masterx/a", true, true},
      {"Music/Battle", true, true}, {"Music", true, true},        {"Music/Calm", true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    zCFModEventCategory category;
    category.m_sName = Z(c.name);
    EXPECT_EQ(zCFModEventCategory::IsUsableName(category.m_sName), c.usable);
    EXPECT_EQ(category.Find() != nullptr, c.found);
    // A successful Bind adds one entry to the loaded list and a failed one adds none. The category
    // is destroyed at the end of each pass, so the next row starts from the same count.
    const zUInt before = zCFModEventProject::GetLoadedCallbacks().GetCount();
    EXPECT_EQ(category.Bind(), c.found);
    EXPECT_EQ(zCFModEventProject::GetLoadedCallbacks().GetCount(), before + (c.found ? 1 : 0));
  }
  EXPECT_EQ(zCFModEventProject::GetLoadedCallbacks().GetCount(), 0u) << "categories that go unbind";
  EXPECT_EQ(zCFModEventProject::GetUnloadedCallbacks().GetCount(), 0u);
}

TEST_F(zFModCategoryTest, ABoundCategoryFindsItsHandleWhenItsProjectLoadsLater) {
  // The test begins with a category that exists, because Bind fails when the name is not found and
  // would leave nothing registered to hear of the later load.
  LoadProject("Base.fev", "[Category Music]\n");
  zCFModEventCategory category;
  category.m_sName = Z("Music");
  ASSERT_TRUE(category.Bind());
  // Renaming a bound category looks the new name up at once. A miss clears the handle but keeps
  // the binding, so the callbacks stay registered and can fill the handle in later.
  category.SetName(Z("Music/Battle"));
  EXPECT_TRUE(category.m_bBound);
  EXPECT_EQ(category.m_pCategory, nullptr) << "not defined yet";

  zCFModEventProject& battle = LoadProject("Battle.fev", "[Category Music/Battle]\nVolume=0.5\n");
  ASSERT_NE(category.m_pCategory, nullptr) << "found in the loaded callback";
  float volume = 0;
  category.m_pCategory->getVolume(&volume);
  EXPECT_EQ(volume, 0.5f);

  // The unloaded callbacks run before the project is released, so the lookup made from them still
  // succeeds.
  battle.Unload();
  EXPECT_NE(category.m_pCategory, nullptr) << "looked up again while the project was still there";
  category.Unbind();
  EXPECT_FALSE(category.m_bBound);
  EXPECT_EQ(category.m_pCategory, nullptr);
  EXPECT_EQ(zCFModEventProject::GetLoadedCallbacks().GetCount(), 0u);
  EXPECT_EQ(zCFModEventProject::GetUnloadedCallbacks().GetCount(), 0u);

  // A copy is a new, unbound category of the same name.
  category.SetName(Z("Music"));
  // The source is bound with a live handle here, so the copy's cleared flag and null handle must
  // come from the copying itself.
  ASSERT_TRUE(category.Bind());
  zCFModEventCategory copy(category);
  EXPECT_FALSE(copy.m_bBound);
  EXPECT_EQ(copy.m_pCategory, nullptr);
  EXPECT_EQ(std::string(copy.m_sName.GetText()), "Music");
}

// ---------------------------------------------------------------------------------------------------
// Category setups

TEST_F(zFModCategoryTest, ASetupAppliesStopMutePausePitchAndVolumeInThatOrder) {
  LoadProject("Music.fev", "[Category Music]\n");
  zCFModEventCategory category;
  category.m_sName = Z("Music");
  ASSERT_TRUE(category.Bind());
  zsnd::EventCategory* handle = category.m_pCategory;

  struct Case {
    const char* what;
    zCFModEventCategorySetup setup;
    std::vector<std::string> calls;
  };
  // Mute, pause and volume application are not set here, yet the expected calls include "mute",
  // "pause" and "volume": those fields default to true.
  zCFModEventCategorySetup all;
  all.m_bStopAllEvents = all.m_bApplyMute = all.m_bApplyPause = all.m_bApplyPitch = true;
  all.m_fPitch = 2.5f;
  all.m_fVolume = 0.25f;
  // The apply flags decide whether a state is touched, and m_bMute and m_bPause decide which way.
  // Volume is switched off because it is applied by default and would add a third call.
  zCFModEventCategorySetup unmute;
  unmute.m_bApplyMute = unmute.m_bApplyPause = true;
  unmute.m_bMute = unmute.m_bPause = false;
  unmute.m_bApplyVolume = false;
  const Case kCases[] = {
      {"default: only the volume", zCFModEventCategorySetup(), {"volume"}},
      {"everything", all, {"stop", "mute", "pause", "pitch", "volume"}},
      {"unmute and resume", unmute, {"unmute", "resume"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The handle's log grows across calls, so it is emptied to leave only what this setup does.
    handle->calls.clear();
    c.setup.Apply(category);
    EXPECT_EQ(handle->calls, c.calls);
  }
  // The last row touches neither pitch nor volume, so the values of the "everything" row are still
  // on the handle. Units start at -1 so that the tones unit must really have been read back.
  float pitch = 0, volume = 0;
  int units = -1;
  handle->getPitch(&pitch, &units);
  handle->getVolume(&volume);
  EXPECT_EQ(pitch, 2.5f);
  EXPECT_EQ(units, zsnd::PITCHUNITS_TONES);
  EXPECT_EQ(volume, 0.25f);

  zCFModEventCategory unbound;
  all.Apply(unbound);  // no handle: nothing to do
}

TEST(zFModEventCategorySetup, SavesItsVersionAndFieldsInDeclarationOrderAndListsThemInTheEditorsOrder) {
  BuildCategoryRegistry();
  zCFModEventCategorySetup setup;
  // The recorder keeps each write as a name and value in order, which pins the saved layout: the
  // version comes first and moving a field would change the format.
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(setup.Serialize(saver));
  std::vector<std::string> names;
  for (const auto& op : saver.ops) names.push_back(op.name);
  EXPECT_EQ(names, (std::vector<std::string>{"uVersion", "m_bStopAllEvents", "m_bApplyMute", "m_bApplyPause",
                                             "m_bApplyPitch", "m_bApplyVolume", "m_bMute", "m_bPause", "m_fPitch",
                                             "m_fVolume"}));
  EXPECT_EQ(saver.ops[0].value, "0");

  // The listing order is separate from the saved order. The nine ids are compared as a sequence,
  // so adding, dropping or reordering a member fails here even when the saved form is unchanged.
  zCTArray<zCMetaMember*> members;
  zCFModEventCategorySetup::GetStaticMetaClass()->GetAllMembers(members, false);
  std::vector<zUInt32> ids;
  for (zUInt i = 0; i < members.GetCount(); ++i) ids.push_back(members[i]->GetId());
  EXPECT_EQ(ids, (std::vector<zUInt32>{0x22f9, 0x22fe, 0x22fa, 0x22ff, 0x22fb, 0x22f5, 0x22fc, 0x22f4, 0x22fd}));
}

// ---------------------------------------------------------------------------------------------------
// Cues

TEST(zFModCue, SavesOnlyItsVersion) {
  BuildCategoryRegistry();
  zCFModCue cue;
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(cue.Serialize(saver));
  // The count is asserted before indexing, and exactly one write shows that the cue stores no
  // field of its own after the version.
  ASSERT_EQ(saver.ops.size(), 1u);
  EXPECT_EQ(saver.ops[0].name, "uVersion");
  EXPECT_EQ(saver.ops[0].value, "0");
}

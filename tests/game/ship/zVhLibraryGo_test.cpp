/*
 * Tests the content library: its saved text in the current and older layouts, its lookups by
 * index, and what registering it with a scene does to sounds, hexes, entities and materials. Fill
 * gives a source library recognisable values, which the round-trip, version and damage tests save
 * and then load into a fresh one. The registration tests set the scene pointer, call Register,
 * call PostRegister where slots must be bound by name, and finish with Unregister. The program
 * registry is started first in each test.
 */
#include "game/ship/zVhLibraryGo.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/components/zCinematicGo.h"
#include "engine/render/zShader.h"
#include "game/run/zVhGameScene.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/ship/zVhShipHexGo.h"
#include "reflect/zProgramStartup.h"
#include "zOldVersionFile.h"
#include "zTestFolder.h"
#include "zTestResources.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

void PrepareLibraryClasses() { zStartProgramRegistry(); }

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Non-default tuning and a few named slots of several tables.
void Fill(zCVhLibraryGo& library) {
  library.m_sGoName = "Library"_zl;
  library.m_fRadarRange = 33.0f;
  library.m_afSpeedCreditRatio[2] = 7.5f;
  library.m_fManualCameraPixelBorder = 4.0f;
  library.m_fDestroyAcknowsWait = 2.5f;
  library.m_f3dHoverToolTipDelay = 0.25f;
  library.m_apShipHexes[0].SetTargetName("Empty"_zl);
  library.m_apShipHexes[1].SetTargetName("Bridge"_zl);
  library.m_apShipHexes[5].SetTargetName("LaserT2"_zl);
  library.m_apRunEntities[3].SetTargetName("Drone"_zl);
  library.m_apBonuses[2].SetTargetName("BigNut"_zl);
  // 19 is the last projectile slot, as 21 is for materials and 4 for cinematics. Filling the ends
  // of the tables shows a reader that stops one row early.
  library.m_apProjectiles[19].SetTargetName("Ion"_zl);
  // Each sound gets its own volume, so a row read into the wrong slot shows up. The step is 1/64,
  // which keeps the values exact: sound 24 gets 0.375 and sound 71 gets 1.109375.
  for (zInt32 id = 0; id < zCVhLibraryGo::kSoundCount; ++id) library.m_aoSoundCpts[id].m_fVolumeMultiplier = 0.015625f * zFloat(id);
  library.m_aoSoundCpts[24].m_bCanLoop = true;
  library.m_aoMusicCpts[12].m_fVolumeMultiplier = 0.75f;
  library.m_arMaterials[3].Set("Materials"_zl, "Shield.mat.zt"_zl);
  library.m_arMaterials[21].Set("Materials"_zl, "Arrow.mat.zt"_zl);
  library.m_apCinematic[0].SetTargetName("TakeOff"_zl);
  library.m_apCinematic[1].SetTargetName("Landing"_zl);
  library.m_apCinematic[4].SetTargetName("Success"_zl);
  library.m_apCommunication[11].SetTargetName("AllDone"_zl);
  library.m_arFont[39].Set("Fonts"_zl, "Rough.fnt"_zl);
}

// Copies the text into a std::string so that EXPECT_EQ compares characters, not pointers. A slot
// without a name gives an empty string.
std::string Name(const zIGoPtr& pointer) { return pointer.GetTargetName().GetText(); }

// A run-entity kind as the entity code makes them: its settings embedded and set by the constructor.
class zCTestEntityGo : public zIVhRunEntityGo {
 public:
  // The lookup test expects GetRunEntitySettings to return this same address once the object is
  // bound to a slot.
  zCTestEntityGo() { m_pSettings = &m_oSettings; }
  zCVhRunEntitySettings m_oSettings;
};

}  // namespace

TEST(zVhLibraryGo, ATextRoundTripKeepsTheTuningAndEveryTable) {
  PrepareLibraryClasses();
  zCVhLibraryGo source;
  Fill(source);
  const std::string text = zTestSaveText(source);
  EXPECT_NE(text.find("zCVhLibraryGo[48679190](1.65)"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("m_aoSoundCpts[3]="), std::string::npos);
  EXPECT_EQ(Count(text, "t_uLength="), 15u) << "every table and the speed ratios carry their count";
  // 42 is the length of the hex table, whose last index is 41.
  EXPECT_NE(text.find("uint|t_uLength=42"), std::string::npos);

  zCVhLibraryGo loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.m_fRadarRange, 33.0f);
  EXPECT_EQ(loaded.m_afSpeedCreditRatio[2], 7.5f);
  EXPECT_EQ(loaded.m_fManualCameraPixelBorder, 4.0f);
  EXPECT_EQ(loaded.m_fDestroyAcknowsWait, 2.5f);
  EXPECT_EQ(loaded.m_f3dHoverToolTipDelay, 0.25f);
  EXPECT_EQ(loaded.m_fZeroThrustSpeed, 0.2f) << "an untouched value keeps its default";
  // Goes through the unnamed slots as well, which must come back empty.
  for (zInt32 i = 0; i < zCVhLibraryGo::kShipHexCount; ++i) EXPECT_EQ(Name(loaded.m_apShipHexes[i]), Name(source.m_apShipHexes[i])) << i;
  EXPECT_EQ(Name(loaded.m_apRunEntities[3]), "Drone");
  EXPECT_EQ(Name(loaded.m_apBonuses[2]), "BigNut");
  EXPECT_EQ(Name(loaded.m_apProjectiles[19]), "Ion");
  for (zInt32 id = 0; id < zCVhLibraryGo::kSoundCount; ++id) EXPECT_EQ(loaded.m_aoSoundCpts[id].m_fVolumeMultiplier, 0.015625f * zFloat(id)) << id;
  EXPECT_TRUE(loaded.m_aoSoundCpts[24].m_bCanLoop);
  EXPECT_EQ(loaded.m_aoMusicCpts[12].m_fVolumeMultiplier, 0.75f);
  EXPECT_EQ(loaded.m_arMaterials[3], source.m_arMaterials[3]);
  EXPECT_EQ(loaded.m_arMaterials[21], source.m_arMaterials[21]);
  // Slot 4 was left empty next to the filled slot 3, so a shift by one row would be seen here.
  EXPECT_TRUE(loaded.m_arMaterials[4].IsNull());
  EXPECT_EQ(Name(loaded.m_apCinematic[4]), "Success");
  EXPECT_EQ(Name(loaded.m_apCommunication[11]), "AllDone");
  EXPECT_EQ(loaded.m_arFont[39], source.m_arFont[39]);
  // Covers the fields not compared one by one above.
  EXPECT_EQ(zTestSaveText(loaded), text) << "saved again, the same text";
  // The components keep their id names: the saved form does not carry them.
  EXPECT_EQ(loaded.FindSoundComponent("eUI_Buy"_zl), &loaded.m_aoSoundCpts[24]);
}

// Each layout holds what its version held; the rows of the older layouts are read and dropped so
// that the later fields still line up.
TEST(zVhLibraryGo, EachStoredVersionReadsItsOwnLayout) {
  PrepareLibraryClasses();
  zCVhLibraryGo source;
  Fill(source);

  {
    SCOPED_TRACE("1.37: the game-object fields only");
    zCVhLibraryGo loaded;
    // The second argument is the minor version, so 37 asks for the 1.37 layout. Tuning and tables
    // are not in it, and the loaded library must show the defaults: 20 and 3 where the source has
    // 33 and 7.5.
    ASSERT_TRUE(zTestLoadText(loaded, zSaveAsVersion(source, 37)));
    EXPECT_STREQ(loaded.m_sGoName.GetText(), "Library");
    EXPECT_EQ(loaded.m_fRadarRange, 20.0f);
    EXPECT_EQ(loaded.m_afSpeedCreditRatio[2], 3.0f);
    EXPECT_EQ(Name(loaded.m_apShipHexes[5]), "");
    EXPECT_TRUE(loaded.m_arFont[39].IsNull());
  }
  {
    SCOPED_TRACE("1.55: the two single cinematic pointers, no cinematic table");
    const std::string text = zSaveAsVersion(source, 55);
    zCVhLibraryGo loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
    // The two single pointers load into entries 0 and 1 of today's table. Entry 4 has no place in
    // this layout, so its name is lost.
    EXPECT_EQ(Name(loaded.m_apCinematic[0]), "TakeOff");
    EXPECT_EQ(Name(loaded.m_apCinematic[1]), "Landing");
    EXPECT_EQ(Name(loaded.m_apCinematic[4]), "");
    EXPECT_EQ(loaded.m_fRadarRange, 33.0f);
    EXPECT_EQ(loaded.m_fManualCameraPixelBorder, 10.0f) << "from 59 only";
    EXPECT_EQ(Name(loaded.m_apCommunication[11]), "") << "from 60 only";
    // The font table is still expected in full, although the layout lacks fields that the current
    // one has.
    EXPECT_EQ(loaded.m_arFont[39], source.m_arFont[39]);
  }
  // The dropped one-element pointer arrays: missions (45 to 49), ships and entity groups (to 48).
  const struct {
    zUInt16 minor;
    size_t droppedArrays;
  } cases[] = {{48, 4}, {49, 1}, {50, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minor);
    const std::string text = zSaveAsVersion(source, c.minor);
    // The newline in the search text keeps out longer numbers such as 12 or 19. Version 48 must
    // give 4 + 1 = 5 matches, version 49 gives 2 and version 50 gives 1.
    EXPECT_EQ(Count(text, "t_uLength=1\n"), c.droppedArrays + 1) << "the geometry table holds one element too";
    zCVhLibraryGo loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
    // These values are spread over several tables. If a dropped array were not read past in full,
    // the fields after it would load wrongly or the load would fail.
    EXPECT_EQ(Name(loaded.m_apShipHexes[5]), "LaserT2");
    EXPECT_EQ(Name(loaded.m_apRunEntities[3]), "Drone");
    EXPECT_EQ(Name(loaded.m_apBonuses[2]), "BigNut");
    EXPECT_EQ(loaded.m_aoSoundCpts[71].m_fVolumeMultiplier, 0.015625f * 71.0f);
    EXPECT_EQ(loaded.m_arFont[39], source.m_arFont[39]);
  }
}

TEST(zVhLibraryGo, ATableCountFarBeyondTheInputFailsWithOneErrorLine) {
  PrepareLibraryClasses();
  zCVhLibraryGo source;
  std::string text = zTestSaveText(source);
  const size_t count = text.find("uint|t_uLength=42");
  ASSERT_NE(count, std::string::npos);
  // 17 is the length of the text being replaced, so just the count changes and the rest of the
  // line stays.
  text.replace(count, 17, "uint|t_uLength=100000");
  // Keeps the line break and 19 characters after it. The input therefore ends within the first
  // rows, far short of the 100000 the count promises.
  text.resize(text.find('\n', count) + 20);
  zCVhLibraryGo loaded;
  // The capture starts just before the load and ends when the text is fetched, so the count below
  // covers this load alone.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(loaded, text));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
}

TEST(zVhLibraryGo, CutsAndCorruptionsFailWithOneErrorLine) {
  PrepareLibraryClasses();
  zCVhLibraryGo source;
  Fill(source);
  const std::string whole = zTestSaveText(source);
  std::string corrupt = whole;
  // 17 is the length of the searched name with its equals sign, so the first three characters of
  // the value are overwritten with something that is not a number.
  corrupt.replace(corrupt.find("m_fBkgSizeFactor=") + 17, 3, "x!?");
  std::vector<std::string> inputs = {corrupt};
  // Each cut ends three characters into the marker: the first input stops at "flo" of "float". The
  // places lie in the tuning values, the sounds, the music and the materials, so the failure is
  // tried at different depths of the read.
  for (const char* at : {"float|m_fRadarRange", "m_aoSoundCpts[40]", "m_aoMusicCpts[3]", "txt|m_sStream=Arrow"})
    inputs.push_back(whole.substr(0, whole.find(at) + 3));
  for (const std::string& input : inputs) {
    zCVhLibraryGo loaded;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(loaded, input));
    // The last 40 characters of the input tell which cut or corruption failed.
    EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1) << input.substr(input.size() - 40);
  }
}

TEST(zVhLibraryGo, LookupsAnswerNoneOutsideTheirTablesAndForUnboundSlots) {
  PrepareLibraryClasses();
  zCVhLibraryGo library;
  zCVhShipHexGo hex;
  zCVhProjectileLaserGo laser;
  zCTestEntityGo entity;
  // Binds the objects straight into the slots, so no scene or registration is needed. 41 and 19
  // are the last slots of their tables, and 0 is the first.
  library.m_apShipHexes[41].Bind(&hex, 0);
  library.m_apProjectiles[0].Bind(&laser, 0);
  library.m_apRunEntities[19].Bind(&entity, 0);
  // -1 and 42 lie just outside the table on either side; 1000 is far beyond it.
  for (zInt32 index : {-1, 42, 1000}) EXPECT_EQ(library.GetShipHexSettings(index), nullptr) << index;
  EXPECT_EQ(library.GetShipHexSettings(40), nullptr) << "an unbound slot";
  EXPECT_EQ(library.GetShipHexSettings(41), &hex.m_oShipHexSettings);
  EXPECT_EQ(library.GetProjectileSettings(0), &laser.m_oProjectileSettings);
  // -1 and 20 are outside the table, while 18 is a valid slot with nothing bound. Callers get null
  // in both cases and cannot tell them apart.
  for (zInt32 index : {-1, 20, 18}) EXPECT_EQ(library.GetRunEntitySettings(index), nullptr) << index;
  EXPECT_EQ(library.GetRunEntitySettings(19), &entity.m_oSettings);
  // Calls through the projectile interface, so the bounds rule is checked for callers that know
  // just that type.
  EXPECT_EQ(static_cast<const zIVhProjectileLibrary&>(library).GetProjectileSettings(20), nullptr);
  for (zInt32 index : {-1, 72}) EXPECT_EQ(library.GetSoundCpt(index), nullptr) << index;
  EXPECT_EQ(library.GetMusicCpt(13), nullptr);
  EXPECT_EQ(library.GetMaterial(22), nullptr);
  EXPECT_EQ(library.GetFont(-1), nullptr);
  EXPECT_EQ(library.GetUiTexture(30), nullptr);
  EXPECT_EQ(library.GetBonusSettings(6), nullptr);
  EXPECT_EQ(library.GetCinematicGo(5), nullptr);
  EXPECT_EQ(zCVhLibraryGo::GetCommunicationReputation(10), 84u);
  EXPECT_EQ(zCVhLibraryGo::GetCommunicationReputation(11), 10000u);
  // An index past the last entry answers 0, not an error value.
  EXPECT_EQ(zCVhLibraryGo::GetCommunicationReputation(12), 0u);
}

TEST(zVhLibraryGo, RegistrationSetsTheSoundFlagsAndBindsTheHexesAndEntitiesWithTheirIndex) {
  PrepareLibraryClasses();
  zCVhGameScene scene;
  zCVhLibraryGo library, second;
  zCVhShipHexGo laser, spare;
  zCTestEntityGo drone, stray;
  laser.m_sGoName = "LaserT2"_zl;
  spare.m_sGoName = "Spare"_zl;
  drone.m_sGoName = "Drone"_zl;
  stray.m_sGoName = "Stray"_zl;
  for (zCGameObject* object : std::initializer_list<zCGameObject*>{&laser, &spare, &drone, &stray}) scene.AddObject(object);
  // The slots hold names at this point; the objects in the scene carry the same names, and that is
  // how they are matched.
  library.m_apShipHexes[5].SetTargetName("LaserT2"_zl);
  library.m_apRunEntities[16].SetTargetName("Drone"_zl);
  library.m_aoSoundCpts[24].m_bCanLoop = true;  // "eUI_Buy" keeps what it loaded
  library.m_aoSoundCpts[9].m_bCanLoop = false;
  library.m_pScene = second.m_pScene = &scene;

  // The order matters: the scene keeps the library that registered first, so the later checks rely
  // on this one going before the second.
  library.Register();
  second.Register();
  EXPECT_EQ(scene.m_pLibrary, &library) << "a second library does not replace the first";
  const struct {
    const char* name;
    bool flat, loops;
  } sounds[] = {{"eShip_Interior_Ambiance", true, true}, {"eHex_Build_Loop", false, true},
                {"eUI_Buy", true, true},                 {"eUI_Button_Validate", true, false},
                {"eBoss_ChainDetach", false, false},     {"eUI_Score_ScLoop", true, true}};
  for (const auto& s : sounds) {
    const zCGoCptSound* sound = library.FindSoundComponent(zCStringView::FromSz(s.name));
    ASSERT_NE(sound, nullptr) << s.name;
    // Both flags are checked after Register, before PostRegister has run.
    EXPECT_EQ(sound->m_b2d, s.flat) << s.name;
    EXPECT_EQ(sound->m_bCanLoop, s.loops) << s.name;
  }

  // Binding and indexes are checked after this call. The hex named in slot 5 gets library index 5
  // and the entity named in slot 16 gets 16; objects that no slot names stay at -1.
  library.PostRegister();
  EXPECT_EQ(library.m_apShipHexes[5].GetBoundTarget(), &laser);
  EXPECT_EQ(laser.m_oShipHexSettings.m_iLibraryIndex, 5);
  EXPECT_EQ(spare.m_oShipHexSettings.m_iLibraryIndex, -1) << "an object no slot names gets no index";
  EXPECT_EQ(library.GetShipHexSettings(5), &laser.m_oShipHexSettings);
  EXPECT_EQ(drone.m_oSettings.m_iLibraryIndex, 16);
  EXPECT_EQ(stray.m_oSettings.m_iLibraryIndex, -1);
  EXPECT_EQ(library.GetRunEntitySettings(16), &drone.m_oSettings);

  // A library that is not the scene's own must leave the scene's pointer alone when it goes; the
  // pointer is cleared when the registered one unregisters.
  second.Unregister();
  EXPECT_EQ(scene.m_pLibrary, &library);
  library.Unregister();
  EXPECT_EQ(scene.m_pLibrary, nullptr);
  library.m_pScene = second.m_pScene = nullptr;
  // The scene is declared first and so destroyed last, after the objects it lists. Emptying the
  // list keeps it from holding pointers to objects that are gone.
  scene.m_vpObjects.Clear();
}

TEST(zVhLibraryGo, AMissingMaterialIsToldAtMostOnceAndUnregisteringLetsGoOfTheResources) {
  PrepareLibraryClasses();
  zCVhGameScene scene;
  zCVhLibraryGo library;
  library.m_arMaterials[3].Set("Materials"_zl, "Missing.mat.zt"_zl);
  library.m_pScene = &scene;
  testing::internal::CaptureStderr();
  library.Register();  // a material that did not load must not be read
  const std::string errors = testing::internal::GetCapturedStderr();
  // No error line passes as well as one; a repeated message fails.
  EXPECT_LE(zTestErrorLines(errors), 1) << errors;
  EXPECT_EQ(scene.m_pLibrary, &library) << "the library registers all the same";
  library.Unregister();
  // Unregistering must leave the reference unbound, whether or not the material ever loaded.
  EXPECT_FALSE(library.m_arMaterials[3].IsBound());
  EXPECT_EQ(scene.m_pLibrary, nullptr);
  library.m_pScene = nullptr;
}

// Display materials take their flags and shader mode at registration; materials 0 and 1 are only
// loaded. Each material names a shader of its own, so that each mode is seen alone.
TEST(zVhLibraryGo, RegistrationGivesTheDisplayMaterialsTheirShaderModes) {
  PrepareLibraryClasses();
  // The attribute is added just where no loader is found for the class, so a manager that already
  // has one is not given a second.
  for (zIResourceManager* manager : {static_cast<zIResourceManager*>(&zGetMaterialManager()), static_cast<zIResourceManager*>(&zGetShaderManager())})
    if (!zGetResourceLoader(manager->GetResourceClass())) zAddResourceManagerAttribute(*manager);
  // The material is marked dirty exactly when its mode changes: material 2 goes from 3 to 0 and is
  // dirty, while 16 starts at 0 and 20 at 1, already right, and stay unmarked. Material 1 keeps
  // its 3 because registration does not set its mode.
  const struct {
    zInt32 index;
    zUInt32 before, after;
    bool dirty;
  } cases[] = {{1, 3, 3, false},  {2, 3, 0, true},  {3, 3, 1, true},  {15, 1, 0, true},
               {16, 0, 0, false}, {20, 1, 1, false}, {21, 2, 0, true}};
  zTestFolder root;
  for (const char* folder : {"Mat", "SH"}) {
    std::filesystem::create_directories(root / folder);
    zTestFolder::Write(root / (std::string(folder) + "/Archive.ini"), "[Updates]\nLoadOnDemand=0\n");
  }
  auto name = [](zInt32 index) { return "m" + std::to_string(index); };
  for (const auto& c : cases) {
    zTestFolder::Write(root / ("SH/" + name(c.index) + ".px"), "// a program\n");
    // The material file is made by saving a material that names its own shader file, so the test
    // needs no stored sample.
    zCMaterial source;
    source.m_oShader.Set("SH"_zl, zCStringView::FromSz((name(c.index) + ".px").c_str()));
    zCString text;
    ASSERT_TRUE(source.SaveToText(text));
    zTestFolder::Write(root / ("Mat/" + name(c.index) + ".mat.zt"), text.GetText());
  }
  // The data root is global to the process, so the old one is kept here and put back at the end
  // for later tests.
  const zCString previousRoot = zGetDataRoot();
  zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
  zScanArchiveFolders(zEmptyViewA);

  zCVhGameScene scene;
  zCVhLibraryGo library;
  for (const auto& c : cases) {
    zCTResourceRef<zCMaterial>& ref = library.m_arMaterials[c.index];
    ref.Set("Mat"_zl, zCStringView::FromSz((name(c.index) + ".mat.zt").c_str()));
    // Bound before Register so that the shader exists and can be given a starting mode.
    ref.Bind();
    ASSERT_TRUE(ref.IsBound()) << c.index;
    ASSERT_NE(ref->UiGetShader(), nullptr) << c.index;
    ref->UiGetShader()->m_uMode = c.before;
    // Cleared after the load, so a shader bit found later was set by registration.
    ref->m_uDirtyMask = 0;
  }
  library.m_pScene = &scene;
  library.Register();
  for (const auto& c : cases) {
    zCMaterial* material = library.m_arMaterials[c.index].Get();
    EXPECT_EQ(material->UiGetShader()->m_uMode, c.after) << c.index;
    // Looks at the shader bit alone; other dirty bits may be set without failing the test.
    EXPECT_EQ((material->m_uDirtyMask & zMATERIAL_DIRTY_SHADER) != 0, c.dirty) << c.index;
    EXPECT_EQ(material->m_bSelfIllum != 0, c.index >= 2) << c.index;
  }
  EXPECT_EQ(library.GetMaterialOverride(0)->m_pForcedPass, nullptr) << "no pipeline, no radar pass";
  EXPECT_EQ(library.GetMaterialOverride(2), nullptr);
  // Unregistering lets go of the materials first, then the test resources are reset, and the old
  // data root comes back last.
  library.Unregister();
  library.m_pScene = nullptr;
  zTestResetResources();
  zSetDataRoot(previousRoot);
}

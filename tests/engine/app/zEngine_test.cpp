/*
 * Runs the engine's whole life on a headless engine: start-up and shut-down through
 * zEngineMainInitTerm, the binding and purging of resources, the rereading of the settings file,
 * window closing, the report section, the loading title and the frame gate. The fixture fills a
 * context, zEngineMainInitTerm(true) builds the game, modules and windows from it, and
 * zEngineMainInitTerm(false) takes them down again. Fakes append their steps to one global trace,
 * so the order of events is checked by comparing lists of strings. The trace, data root, archives
 * and test resource manager are shared by the whole process, so a test has to clear what it relies
 * on and leave nothing behind.
 */
#include "engine/app/zEngine.h"

#include "common/files/zArchive.h"
#include "common/files/zResource.h"
#include "engine/app/zAppContext.h"
#include "engine/glrender/zGl2dRenderModule.h"
#include "engine/input/zInputModule.h"
#include "engine/render/z2dRenderModule.h"
#include "common/core/zLoadingProgress.h"
#include "zHeadlessEngine.h"
#include "zTestFolder.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <set>

namespace {

using Trace = std::vector<std::string>;

// The program's 2D module is a static object of the GL modules' library; this reference links it in,
// as the program's entry does.
[[maybe_unused]] zI2dRenderModule& g_r2dModule = zGetGl2dRenderModule();

// Sets access and modification time alike, so that the tests choose the file's age instead of
// depending on the real clock. The ASSERT inside leaves only this helper: the calling test goes
// on, marked as failed.
void SetModifyTime(const std::string& path, time_t t) {
  utimbuf times{t, t};
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// The part of the trace from the first entry equal to `from` on.
Trace From(const std::string& from) {
  // A missing entry makes std::find return the end, so the result is an empty trace, which then
  // fails the comparison with the expected list.
  const Trace& trace = zTestTrace();
  return Trace(std::find(trace.begin(), trace.end(), from), trace.end());
}

// A resource that may hold another: destroying it lets the other go.
class zCTestResource : public zIResource {
  Z_REFLECT_OBJECT(zCTestResource, zIResource, 0x7e570003, concrete)
 public:
  // Success without reading anything: the test files can hold plain text such as "pixels" and the
  // resource still counts as loaded.
  bool LoadFromSource() override { return true; }
  zCResourceHandle m_hHeld;
};
// Lives through the whole test program, so a resource left in it by one test would upset the
// counts that a later test expects.
zCTResourceManager<zCTestResource> g_oTestManager;
zCTStaticResourceRef<zCTestResource> g_oStaticLogo("UI"_zl, "logo.png"_zl, zSTATIC_RESOURCE_GROUP_UI);

// Makes the missing parent folders first, as writing the file would not be able to create "UI" or
// "Levels" itself. Folders that exist already are no error.
void WriteIn(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  zTestFolder::Write(path, bytes);
}

// Leaves the use of the resource with the caller's handle; the returned pointer is only a look at
// it. Once the handle is released, a purge may destroy the resource and the pointer must not be
// used any more.
zIResource* Fetch(const char* pszArchive, const char* pszStream, zCResourceHandle& handle) {
  zGetResource(zCResourceRef(zCStringView::FromSz(pszArchive), zCStringView::FromSz(pszStream),
                             zCTestResource::GetStaticMetaClass()),
               g_oTestManager, zRESOURCE_DEFAULT_FLAGS, handle);
  return handle.Peek();
}

// Prepares everything start-up reads from the context and engine but does not start anything, so
// that a test can still change a class id or write files before it calls
// zEngineMainInitTerm(true).
class EngineOnAContext : public ::testing::Test {
 protected:
  EngineOnAContext() : m_context(&m_engine, zVH_RESOURCE_FOLDER) {
    zTestTrace().clear();
    // The test's own static reference as a new process has it: a class is bound only by start-up
    // (the one an earlier test bound went with its registry).
    g_oStaticLogo.m_oRef.m_pResourceClass = nullptr;
    // The program announces its classes to the registry; a test makes its own known.
    zCTestGame::GetStaticMetaClass();
    zCTestRootState::GetStaticMetaClass();
    // Start-up gets only ids and has to find the classes in the registry, which is why both meta
    // classes are touched first.
    m_context.m_uGameClassId = zCTestGame::kClassId;
    m_context.m_uRootStateClassId = zCTestRootState::kClassId;
    // The game instance is made by start-up itself, so the folder reaches it through a static
    // member of its class.
    zCTestGame::s_sDataRoot = m_root.Path();
    m_engine.m_oMainWindowRequest.m_iWidth = 320;
    m_engine.m_oMainWindowRequest.m_iHeight = 240;
    // Supplies the factory for the UI desktop; the "desktop" entries in the trace come from the
    // fake made here.
    m_engine.m_pfnMakeUIDesktop = &zCFakeDesktop::Make;
  }
  // As the application handler does before the run loop; the shut-down's stop empties the stack of
  // an active game only.
  void ActivateTheGame() {
    const zSTimePair time{0.0f, 0.0f};
    m_context.m_pGame->Activate(&time);
  }

  // The declaration order matters: the context takes the engine's address and so comes after it,
  // and the folder, declared first, is destroyed last, after the engine and the context.
  zTestFolder m_root;
  zCHeadlessEngine m_engine;
  zSAppContext m_context;
};

// Follows one complete run and checks both the order of the steps and the state left after each
// half.
TEST_F(EngineOnAContext, start_up_and_shut_down_order_modules_windows_and_the_game) {
  // The rate of 0 is read as 1, which differs from the default of 60, so the check for 1 below
  // proves that the file was really read.
  zTestFolder::Write(m_root / "EngineSettings.ini", "[Render]\nMaxFps=0\n");
  // An empty folder is enough to become an archive. It is looked up later as "ui", in another case
  // than on disk.
  std::filesystem::create_directory(m_root / "UI");
  // Construction alone puts a module in the list, so these three must exist before start-up to be
  // part of it.
  zCRecordingModule a("A");
  zCRecordingModule b("B");
  zCRecordingModule render("R", true);

  zEngineMainInitTerm(true);
  ASSERT_FALSE(m_context.m_bStartFailed);
  ASSERT_NE(m_context.m_pGame, nullptr);
  EXPECT_EQ(m_context.m_pGame->GetClassId(), zCTestGame::kClassId);
  EXPECT_EQ(m_engine.m_pCurrentGame, m_context.m_pGame);
  // The module list links the newest first; the input module and the 2D module were built before
  // the program began, in the order of static construction.
  ASSERT_EQ(m_engine.m_apModules.GetCount(), 5u);
  EXPECT_EQ(m_engine.m_apModules[0], &render);
  EXPECT_EQ(m_engine.m_apModules[1], &b);
  EXPECT_EQ(m_engine.m_apModules[2], &a);
  // Compared as a set, because C++ does not fix the order in which static objects of different
  // source files are constructed.
  const std::set<zIEngineModule*> statics{m_engine.m_apModules[3], m_engine.m_apModules[4]};
  EXPECT_EQ(statics, (std::set<zIEngineModule*>{zGetInputModule(), zGet2dRenderModule()}));
  // Plain modules start in list order, B before A, while R waits until the main window exists. The
  // desktop is made before the window but finishes its creation only after R has started.
  EXPECT_EQ(From("game set-up"),
            (Trace{"game set-up", "B start", "B settings", "A start", "A settings", "desktop made", "main window",
                   "R start", "desktop post-create", "game attached"}));
  ASSERT_NE(m_engine.m_pMainWindow, nullptr);
  EXPECT_TRUE(m_engine.m_pMainWindow->GetTitle().Equals("Void Haul"_zl));
  EXPECT_EQ(m_engine.m_pMainWindow->m_iClientWidth, 320);
  EXPECT_EQ(m_engine.m_pUIDesktop, m_context.m_pGame->m_pUIDesktop);
  // The renderer's reader ran once, on the data root's settings file.
  EXPECT_EQ(m_engine.m_uRenderReads, 1u);
  EXPECT_EQ(m_engine.m_oRender.m_uMaxFps, 1u);
  EXPECT_NE(zFindArchive("ui"_zl, false), nullptr);
  // The engine's list owns the window from here on: shut-down destroys it, so the test has no
  // delete of its own.
  m_engine.m_apWindows.Append(new zCHeadlessWindow());
  m_engine.m_apWindows.GetLast()->SetTitle("tool"_zl);
  // As the application handler does before the run loop.
  const zSTimePair time{0.0f, 0.0f};
  m_context.m_pGame->Activate(&time);

  // Drops the start-up entries, so that the whole trace can be compared below instead of a part of
  // it.
  zTestTrace().clear();
  zEngineMainInitTerm(false);
  // The tool window goes first, but the main window stays until every module has released what it
  // holds. A and B go in the reverse of their starting order, while R is last in both the release
  // and the stop phase. The game outlives them all.
  EXPECT_EQ(zTestTrace(), (Trace{"destroy tool", "root state destroyed", "A release", "B release", "R release",
                                 "desktop shut-down", "destroy Void Haul", "desktop destroyed", "A stop", "B stop",
                                 "R stop", "game destroyed"}));
  // Nothing may still point at a destroyed object: the game, windows, desktop, watch, modules,
  // archives and data root are all reset, which also lets the next test start from an empty
  // process state.
  EXPECT_FALSE(m_engine.m_pCurrentGame);
  EXPECT_TRUE(m_engine.IsQuitting());
  EXPECT_EQ(m_context.m_pGame, nullptr);
  EXPECT_TRUE(m_engine.m_apGames.IsEmpty());
  EXPECT_TRUE(m_engine.m_apWindows.IsEmpty());
  EXPECT_TRUE(m_engine.m_apModules.IsEmpty());
  EXPECT_EQ(m_engine.m_pMainWindow, nullptr);
  EXPECT_EQ(m_engine.m_pUIDesktop, nullptr);
  EXPECT_EQ(m_engine.m_pDataRootWatch, nullptr);
  EXPECT_TRUE(zGetArchives().IsEmpty());
  EXPECT_TRUE(zGetDataRoot().IsEmpty());
}

TEST_F(EngineOnAContext, an_unknown_game_class_fails_start_up_without_making_anything) {
  // No class is registered under this id, so start-up fails at the lookup, before a game, a root
  // state or a window exists.
  m_context.m_uGameClassId = 0x7e57ffff;
  zEngineMainInitTerm(true);
  EXPECT_TRUE(m_context.m_bStartFailed);
  EXPECT_EQ(m_context.m_pGame, nullptr);
  EXPECT_EQ(m_context.m_pRootState, nullptr);
  EXPECT_EQ(m_engine.m_pMainWindow, nullptr);
  // Shut-down has to cope with a context whose start failed. The trace was cleared in the
  // fixture's constructor, so its being empty covers both calls.
  zEngineMainInitTerm(false);
  EXPECT_TRUE(zTestTrace().empty());
}

TEST_F(EngineOnAContext, a_root_state_class_that_is_no_game_state_fails_start_up) {
  // The id of a class that is known, but of the wrong kind: the lookup succeeds and the failure
  // must come from the check of the class itself. The game is not left behind either.
  m_context.m_uRootStateClassId = zCTestGame::kClassId;
  zEngineMainInitTerm(true);
  EXPECT_TRUE(m_context.m_bStartFailed);
  EXPECT_EQ(m_context.m_pGame, nullptr);
}

TEST_F(EngineOnAContext, start_up_names_the_managers_binds_the_static_references_and_scans_the_archives) {
  WriteIn(m_root / "UI/logo.png", "pixels");
  // Nothing is bound yet. Without these two checks, a binding left over from an earlier test could
  // pass for the work of start-up.
  ASSERT_EQ(zGetResourceLoader(zCTestResource::GetStaticMetaClass()), nullptr);
  ASSERT_EQ(g_oStaticLogo.m_oRef.m_pResourceClass, nullptr);

  zEngineMainInitTerm(true);
  ASSERT_FALSE(m_context.m_bStartFailed);
  ActivateTheGame();
  // The managers in the order of their list, each named on its resource class.
  const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
  // An ASSERT, because the loop below indexes the array by its position in the linked list and
  // would run past the end if the counts differed.
  ASSERT_EQ(m_engine.m_apResourceManagers.GetCount(), managers.GetCount());
  zUInt i = 0;
  for (zIResourceManager* p = managers.Begin(); !managers.AtEnd(p); p = p->m_pNext, ++i)
    EXPECT_EQ(m_engine.m_apResourceManagers[i], p);
  EXPECT_EQ(zGetResourceLoader(zCTestResource::GetStaticMetaClass()), &g_oTestManager);
  EXPECT_EQ(g_oStaticLogo.m_oRef.m_pResourceClass, zCTestResource::GetStaticMetaClass());
  EXPECT_TRUE(zGetArchiveScanFlag());
  // The scan found the file: the reference binds to it, not to the default resource.
  zResolveStaticResourceRefs();
  ASSERT_TRUE(g_oStaticLogo.IsBound());
  EXPECT_TRUE(g_oStaticLogo.Get()->IsLoaded());
  EXPECT_FALSE(g_oStaticLogo.Get()->HoldsDefaultContent());

  // A folder written under the data root becomes an archive at the next poll.
  WriteIn(m_root / "Levels/run.level.zt", "level");
  // Writing the folder is not enough: the archive is absent until the poll has run, which shows
  // that the poll is what adds it.
  EXPECT_EQ(zFindArchive("levels"_zl, false), nullptr);
  m_engine.PollResourceChanges();
  EXPECT_NE(zFindArchive("levels"_zl, false), nullptr);

  zEngineMainInitTerm(false);
}

// Leaves resources in each state shut-down can meet: bound to a static reference, default, unused,
// and still in use.
TEST_F(EngineOnAContext, no_resource_remains_after_shut_down_even_one_still_in_use) {
  WriteIn(m_root / "UI/logo.png", "pixels");
  WriteIn(m_root / "UI/unused.png", "pixels");
  zEngineMainInitTerm(true);
  ASSERT_FALSE(m_context.m_bStartFailed);
  ActivateTheGame();
  zResolveStaticResourceRefs();
  ASSERT_TRUE(g_oStaticLogo.IsBound());
  // Asking for the default resource creates it, and it counts among the named ones.
  g_oTestManager.GetDefaultResource();
  zCResourceHandle unused;
  Fetch("UI", "unused.png", unused);
  unused.Release();
  // Something beyond the engine's reach keeps a use of this one.
  zCResourceHandle kept;
  // The added use has no matching release, so clearing the handle still leaves the resource with
  // one use. A purge of unused resources would never take it.
  Fetch(">DYN", "kept", kept)->AddUse();
  kept.Clear();
  // Three named resources: logo.png, unused.png and the default one. The one fetched from ">DYN"
  // is counted as dynamic instead.
  ASSERT_EQ(g_oTestManager.GetNamed().GetCount(), 3u);
  ASSERT_EQ(g_oTestManager.GetDynamic().GetCount(), 1u);

  zEngineMainInitTerm(false);
  EXPECT_FALSE(g_oStaticLogo.IsBound());
  EXPECT_TRUE(g_oTestManager.GetNamed().IsEmpty());
  EXPECT_TRUE(g_oTestManager.GetDynamic().IsEmpty());
  EXPECT_TRUE(zGetArchives().IsEmpty());
}

TEST(EngineResources, a_purge_repeats_passes_until_nothing_goes_and_keeps_named_resources_unless_asked) {
  struct Case {
    bool bNamedToo;
    zUInt32 uPurged;
    // Each case starts with three dynamic resources and one named. Without the named ones a purge
    // takes 3 and leaves 1; with them it takes 4 and leaves 0.
    zUInt32 uNamedLeft;
  } cases[] = {{false, 3, 1}, {true, 4, 0}};
  for (const Case& c : cases) {
    zTestFolder root;
    WriteIn(root / "UI/a.png", "pixels");
    zCHeadlessEngine engine;
    // No start-up runs here, so the test does by hand the parts that a purge needs: the data root,
    // the archive scan and the engine's list of managers.
    zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
    zScanArchiveFolders(zCStringView());
    engine.m_apResourceManagers.Append(&g_oTestManager);

    zCResourceHandle named, unused, holder, held;
    Fetch("UI", "a.png", named);
    named.Release();
    Fetch(">DYN", "unused", unused);
    unused.Release();
    // The held resource is newer, so a pass meets it before the holder that lets it go: only a
    // second pass can take it.
    auto* pHolder = static_cast<zCTestResource*>(Fetch(">DYN", "holder", holder));
    // The only use of this resource is the handle inside the holder, so it becomes unused at the
    // moment the holder is destroyed.
    Fetch(">DYN", "held", pHolder->m_hHeld);
    holder.Release();
    ASSERT_EQ(g_oTestManager.GetDynamic().GetCount(), 3u);

    // The first pass takes "unused" and "holder", the second takes "held", and the returned number
    // is the sum over the passes.
    EXPECT_EQ(engine.PurgeResources(c.bNamedToo), c.uPurged) << c.bNamedToo;
    EXPECT_TRUE(g_oTestManager.GetDynamic().IsEmpty()) << c.bNamedToo;
    EXPECT_EQ(g_oTestManager.GetNamed().GetCount(), c.uNamedLeft) << c.bNamedToo;
    // A second purge with the named ones included takes just what the first one left: 1 in the
    // first case, 0 in the second.
    EXPECT_EQ(engine.PurgeResources(true), c.uNamedLeft) << c.bNamedToo;
    // Archives belong to the process, not to the engine, so they have to go before the next case
    // scans a new folder.
    zDestroyAllArchives();
  }
}

// The clock is passed in as seconds, so the test moves through time without waiting.
TEST(EngineSettings, readers_rerun_only_on_a_reported_change_of_an_existing_file) {
  zTestFolder root;
  const std::string file = root / "EngineSettings.ini";
  zTestFolder::Write(file, "[Render]\nMaxFps=30\n");
  SetModifyTime(file, 1000);
  zCHeadlessEngine engine;
  zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
  int iRuns = 0;
  // The reader gets back the pointer it was registered with, here the counter. Registering does
  // not run it, as the count of 0 after the first call shows.
  engine.AddSettingsReader(&iRuns, [](void* p, const zCString*) { ++*static_cast<int*>(p); });

  // The first call finds the file: the handle takes its path, without a rerun.
  const zCString* pHandle = engine.GetSettingsIniAt(5000);
  EXPECT_TRUE(pHandle->Equals(zCStringView::FromSz(file.c_str())));
  EXPECT_EQ(iRuns, 0);

  // Two writes within one second: one test, one rerun.
  SetModifyTime(file, 2000);
  engine.GetSettingsIniAt(5001);
  SetModifyTime(file, 2001);
  engine.GetSettingsIniAt(5001);
  EXPECT_EQ(iRuns, 0);
  // The two calls at 5001 come too soon after the one at 5000. This one finds the file time moved
  // from 1000 to 2001 and reruns the readers once for both writes.
  engine.GetSettingsIniAt(5002);
  EXPECT_EQ(iRuns, 1);
  engine.GetSettingsIniAt(5010);
  EXPECT_EQ(iRuns, 1);

  // A deleted file is not noticed: the handle keeps the path.
  std::filesystem::remove(file);
  EXPECT_FALSE(engine.GetSettingsIniAt(5020)->IsEmpty());
  EXPECT_EQ(iRuns, 1);

  // Written again: one rerun.
  zTestFolder::Write(file, "[Render]\n");
  SetModifyTime(file, 3000);
  // The new time of 3000 brings the count to 2; the call at 5040 finds the same time again and
  // adds nothing.
  engine.GetSettingsIniAt(5030);
  engine.GetSettingsIniAt(5040);
  EXPECT_EQ(iRuns, 2);
}

TEST(EngineSettings, a_missing_file_gives_an_empty_handle_and_is_picked_up_later_without_a_rerun) {
  zTestFolder root;
  zCHeadlessEngine engine;
  zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
  int iRuns = 0;
  engine.AddSettingsReader(&iRuns, [](void* p, const zCString*) { ++*static_cast<int*>(p); });
  // The result is a valid pointer to an empty string, not null, so a caller tests it with IsEmpty.
  EXPECT_TRUE(engine.GetSettingsIniAt(100)->IsEmpty());
  zTestFolder::Write(root / "EngineSettings.ini", "[Render]\n");
  // The file is dated before the first call at 100, so picking it up depends on its existence and
  // not on its being newer.
  SetModifyTime(root / "EngineSettings.ini", 50);
  EXPECT_FALSE(engine.GetSettingsIniAt(200)->IsEmpty());
  EXPECT_EQ(iRuns, 0);
}

TEST(EngineSettings, render_keys_keep_their_defaults_when_absent_and_rates_of_zero_read_as_one) {
  // The first case leaves every key out and expects 60, 5 and 8 with both switches off. In the
  // second each rate is 0 and comes out as 1, which keeps a rate from ever being zero.
  struct Case {
    const char* text;
    zUInt32 maxFps, fpsNoFocus, lowFps;
    bool runNoFocus, simulateLow;
  } cases[] = {
      {"[Render]\n", 60, 5, 8, false, false},
      {"[Render]\nMaxFps=0\nFpsIfNoFocus=0\nLowFPS=0\nSimulateLowFps=1\n", 1, 1, 1, false, true},
      {"[Render]\nMaxFps=144\nFpsIfNoFocus=10\nRunIfNoFocus=1\nLowFPS=12\n", 144, 10, 12, true, false},
  };
  for (const Case& c : cases) {
    zTestFolder root;
    zTestFolder::Write(root / "EngineSettings.ini", c.text);
    zCHeadlessEngine engine;
    const zCString file(zCStringView::FromSz((root / "EngineSettings.ini").c_str()));
    // Called directly with a path, so neither a data root nor a registered reader is needed.
    engine.ReadRenderSettings(&file);
    EXPECT_EQ(engine.m_oRender.m_uMaxFps, c.maxFps) << c.text;
    EXPECT_EQ(engine.m_oRender.m_uFpsIfNoFocus, c.fpsNoFocus) << c.text;
    EXPECT_EQ(engine.m_oRender.m_bRunIfNoFocus, c.runNoFocus) << c.text;
    EXPECT_EQ(engine.m_uLowFps, c.lowFps) << c.text;
    EXPECT_EQ(engine.m_bSimulateLowFps != 0, c.simulateLow) << c.text;
  }
}

TEST(EngineWindows, a_close_during_the_dispatch_waits_for_its_end) {
  zTestTrace().clear();
  zCHeadlessEngine engine;
  const zInt32 aiSize[2] = {64, 48};
  zIEngineWindow* pWindow = engine.CreateWindow(nullptr, aiSize, false, nullptr, true);
  pWindow->SetTitle("popup"_zl);
  // Stands in for a message dispatch in progress, during which a window may still be in use
  // further up the call stack.
  engine.m_bDispatching = 1;
  engine.CloseWindow(pWindow);
  // The second request for the same window must not lead to a second destruction: the trace below
  // has a single "destroy popup".
  engine.CloseWindow(pWindow);
  EXPECT_EQ(engine.m_apWindows.GetCount(), 1u);
  EXPECT_TRUE(zTestTrace().empty());
  engine.m_bDispatching = 0;
  // The flag is cleared first; this call then carries out the closes that were put off and empties
  // their list.
  engine.DestroyDeferredWindows();
  EXPECT_EQ(zTestTrace(), Trace{"destroy popup"});
  EXPECT_TRUE(engine.m_apWindows.IsEmpty());
  EXPECT_TRUE(engine.m_apDeferredCloses.IsEmpty());
}

TEST(EngineWindows, closing_a_window_the_engine_does_not_hold_does_nothing) {
  zTestTrace().clear();
  zCHeadlessEngine engine;
  // A window on the stack that was never added to the engine's list. The engine must not destroy
  // it, and a null pointer must be accepted as well.
  zCHeadlessWindow stranger;
  engine.CloseWindow(&stranger);
  engine.CloseWindow(nullptr);
  EXPECT_TRUE(zTestTrace().empty());
}

TEST(EngineReport, the_engine_section_names_the_class_and_the_system) {
  zCHeadlessEngine engine;
  zCInfoPairCollector lines;
  engine.WriteInfo(lines);
  EXPECT_TRUE(engine.GetName().Equals("zIEngine"_zl));
  ASSERT_EQ(lines.m_aPlain.GetCount(), 2u);
  EXPECT_TRUE(lines.m_aPlain[0].m_name.Equals("Engine class"_zl));
  // The text is the label, the class name in brackets and a number. A class without a label shows
  // its name in both places.
  EXPECT_STREQ(lines.m_aPlain[0].m_value.GetText(), "zCHeadlessEngine (zCHeadlessEngine) 6004");
  EXPECT_TRUE(lines.m_aPlain[1].m_name.Equals("Operating system"_zl));
  EXPECT_FALSE(lines.m_aPlain[1].m_value.IsEmpty());

  // Changes the one meta class that the whole process shares, so the text without a label has to
  // be checked before this line.
  zCHeadlessEngine::GetStaticMetaClass()->SetLabel("Window engine"_zl);
  zCInfoPairCollector labelled;
  engine.WriteInfo(labelled);
  EXPECT_STREQ(labelled.m_aPlain[0].m_value.GetText(), "Window engine (zCHeadlessEngine) 6004");
}

TEST(EngineReport, the_base_has_no_main_window_handle_and_its_own_base_class_id) {
  zCHeadlessEngine engine;
  const zInt32 aiSize[2] = {8, 8};
  zIEngineWindow* pWindow = engine.CreateWindow(nullptr, aiSize, true, nullptr, false);
  engine.m_pMainWindow = pWindow;
  // Null although a main window is set: the base class does not ask the window for a handle.
  EXPECT_EQ(engine.GetMainWindowHandle(), nullptr);
  EXPECT_EQ(engine.GetBaseClassId(), 0x1da1b4u);
  engine.m_pMainWindow = nullptr;
}

TEST(EngineReport, the_engine_is_a_report_feed_from_init_until_it_is_destroyed) {
  {
    zCHeadlessEngine engine;
    // True before Init is called: construction alone makes this the current engine, while Init
    // adds the report feed and the data root.
    EXPECT_EQ(zGetEngine(), &engine);
    engine.Init(zVH_RESOURCE_FOLDER);
    // The function answers with an index, so 0 is a hit and the result cannot be tested as a
    // boolean.
    EXPECT_GE(zFindInfoFeed(&engine), 0);
    EXPECT_TRUE(zGetDataRoot().EndsWithChar('/'));
  }
  EXPECT_EQ(zGetEngine(), nullptr);
  EXPECT_EQ(zGetInfoFeeds().GetCount(), 0u);
}

TEST(LoadingDisplay, steps_add_trailing_dots_to_the_title_and_the_end_removes_them) {
  zCHeadlessEngine engine;
  const zInt32 aiSize[2] = {64, 48};
  engine.m_pMainWindow = engine.CreateWindow(nullptr, aiSize, false, nullptr, true);
  engine.m_pMainWindow->SetTitle("Void Haul"_zl);
  zShowLoadingProgress(zPROGRESS_START, 0.0f);
  std::vector<size_t> dots;
  for (int i = 1; i <= 9; ++i) {
    zShowLoadingProgress(zPROGRESS_STEP, 0.0f);
    const std::string title = engine.m_pMainWindow->GetTitle().GetText();
    // The bare title has 9 characters, so a length of 12 means three dots.
    dots.push_back(title.size() - std::string("Void Haul").size());
  }
  // The first step leaves the title bare, steps two to seven add a dot each up to six, and the
  // eighth goes back to none. The ninth is bare again, like the first.
  EXPECT_EQ(dots, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 0, 0}));
  zShowLoadingProgress(zPROGRESS_STEP, 0.0f);
  zShowLoadingProgress(zPROGRESS_END, 0.0f);
  EXPECT_STREQ(engine.m_pMainWindow->GetTitle().GetText(), "Void Haul");
  // Every call refreshes the window once: one start, nine steps in the loop, one more step and the
  // end make 12.
  EXPECT_EQ(static_cast<zCHeadlessWindow*>(engine.m_pMainWindow)->m_uLoadingRefreshes, 12u);
}

TEST(EngineFrame, a_frame_runs_only_while_the_current_game_is_active) {
  zCHeadlessEngine engine;
  zCTestGame game;
  engine.m_pCurrentGame = &game;
  // Being the current game is not enough; the frame is refused until the game has been activated.
  EXPECT_FALSE(engine.Frame());
  const zSTimePair time{0.0f, 0.0f};
  game.Activate(&time);
  EXPECT_TRUE(engine.Frame());
  // Quitting overrides an active game, so the run loop ends even if nobody deactivates it.
  engine.m_bQuit = 1;
  EXPECT_FALSE(engine.Frame());
}

}  // namespace

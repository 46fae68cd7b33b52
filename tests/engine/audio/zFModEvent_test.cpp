// Event projects as resources of a data root, run by the program's module on the capture output:
// loading through the event system, the two callback lists, the dependency listing; events with
// their saved forms (and the older ones), resolving, parameter synchronisation, applying the data
// to an instance, and their debug drawing.

#include "engine/audio/zFModEvents.h"

#include "common/files/zArchive.h"
#include "engine/app/zLanguage.h"
#include "engine/audio/zFModModule.h"
#include "common/math/zRecordingDrawer.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The tests depend on these details. Three events share ShipBank, so it must be listed once as a
// dependency. Engine has two parameters and distances of 5 and 80, Laser has no parameters, and
// Wind is 2D and must not draw.
const char kEventProject[] =
    "[Project]\nName=Game\n"
    "[Group Ships]\n"
    "[Event Ships/Engine]\nBank=ShipBank\nMode=3D\nMinDistance=5\nMaxDistance=80\nParam0=A;0;10\nParam1=C;-1;1\n"
    "[Group Ships/Weapons]\n"
    "[Event Ships/Weapons/Laser]\nBank=ShipBank\n"
    "[Event Ambience/Wind]\nBank=ShipBank\nMode=2D\n"
    "[Event Ambience/Still]\nMode=2D\n";

// The view points into the string's own characters, so with a temporary argument it is good only
// until the end of the full expression.
zCStringView V(const std::string& text) { return zCStringView::FromSz(text.c_str()); }
std::string S(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

void BuildEventRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),
      Z_META_ANNOUNCE(zCResourceRef),
      Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zIAudioModule),
      Z_META_ANNOUNCE(zCFModModule),
      Z_META_ANNOUNCE(zCFModEventProject),
      Z_META_ANNOUNCE(zCFModEvent),
      Z_META_ANNOUNCE(zCFModDataDrivenEventParameter),
      Z_META_ANNOUNCE(zCFModDataDrivenEvent),
      Z_META_ANNOUNCE(zCFModCodeDrivenEventParameter),
      Z_META_ANNOUNCE(zCFModCodeDrivenEvent),
  };
  // Many tests call this function, so the manager attribute is added only when zBuildTestRegistry
  // returns true and not on every call.
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zTestResourceManager<zCFModEventProject>());
}

// Whether the project had its handle is stored at the time of the call, because the project may
// have been unloaded or destroyed by the time the test looks.
struct zSProjectCall {
  std::string list;
  zCFModEventProject* project;
  bool hadHandle;
};
// The recorders are registered with null data, so they have nowhere else to write. Tests that use
// the log clear it first.
std::vector<zSProjectCall> g_aProjectCalls;

void RecordLoaded(void*, zCFModEventProject* project) {
  g_aProjectCalls.push_back({"loaded", project, project->m_pProject != nullptr});
}
void RecordUnloaded(void*, zCFModEventProject* project) {
  g_aProjectCalls.push_back({"unloaded", project, project->m_pProject != nullptr});
}

}  // namespace

// A data root with the archive "Sounds" holding "Game.fev", and the program's module started on a
// capture output over it.
class zFModEventTest : public ::testing::Test {
 protected:
  // The files are written before the scan, and the root is set before it, because the scan looks
  // under the current root.
  void SetUp() override {
    BuildEventRegistry();
    m_sPreviousRoot = zGetDataRoot();
    Write("Sounds/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    Write("Sounds/Game.fev", kEventProject);
    // Streams are listed when the archive is scanned: every project a test fetches is here.
    Write("Sounds/Broken.fev", "[Event x]\n");
    Write("Sounds/Escape.fev", "[Event a/b]\nBank=../x\n");
    Write("Sounds/Many.fev", "[Event b/z]\nBank=Z\nBank2=A\n[Event a/y]\nBank=A\nBank2=M\n[Event b/c/x]\nBank=C\n");
    zSetDataRoot(V(folder.Path()));
    zScanArchiveFolders(zEmptyViewA);
    module.Start();
  }
  // Resources are reset while the module is still running, so each project releases its handle
  // through a live event system. The root goes back last.
  void TearDown() override {
    zTestResetResources();
    module.Stop();
    zSetDataRoot(m_sPreviousRoot);
  }
  // The parent folders are created first, since the names used here lie inside an archive folder.
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(folder / relative).parent_path());
    zTestFolder::Write(folder / relative, text);
  }
  // The caller's handle holds the resource and the returned pointer is only borrowed. A project
  // whose load failed is still returned, with a null m_pProject, so callers test that field and
  // not the pointer. The cast relies on the reference asking for this very class.
  zCFModEventProject* Fetch(const char* stream, zCResourceHandle& handle) {
    zGetResource(zCResourceRef("Sounds"_zl, zCStringView::FromSz(stream), zCFModEventProject::GetStaticMetaClass()),
                 zTestResourceManager<zCFModEventProject>(), zRESOURCE_DEFAULT_FLAGS, handle);
    return static_cast<zCFModEventProject*>(handle.Get());
  }
  template <class T>
  void Name(T& event, const char* fullName) {
    // Only the names are set; nothing is bound until Resolve.
    event.m_rrProject.Set("Sounds"_zl, "Game.fev"_zl);
    event.m_sEventFullName = zCStringView::FromSz(fullName);
  }

  zTestFolder folder;
  zsnd::CaptureOutput output;
  zCFModModule module;
  zCString m_sPreviousRoot;
  const zCTestHook<zsnd::Output*> m_oOutput{&zsnd::SetOutput, &output};
};

// ---------------------------------------------------------------------------------------------------
// Projects

TEST_F(zFModEventTest, AProjectLoadsByItsPathUnderTheDataRootAndTheListsRunAroundIt) {
  g_aProjectCalls.clear();
  zCFModProjectCallbackList& loaded = zCFModEventProject::GetLoadedCallbacks();
  zCFModProjectCallbackList& unloaded = zCFModEventProject::GetUnloadedCallbacks();
  // An entry is a pair of data and function, and removal needs the same pair. The lists are shared
  // by all projects in the process, so entries left behind would run in later tests.
  loaded.Add({nullptr, &RecordLoaded});
  unloaded.Add({nullptr, &RecordUnloaded});
  {
    zCResourceHandle handle;
    zCFModEventProject* project = Fetch("Game.fev", handle);
    ASSERT_NE(project->m_pProject, nullptr) << module.m_pEventSystem->getLastError();
    zsnd::Event* event = nullptr;
    EXPECT_EQ(project->m_pProject->getEvent("Ships/Weapons/Laser", zsnd::EVENT_INFOONLY, &event), zsnd::OK);

    zCResourceHandle broken;
    zCFModEventProject* failed = Fetch("Broken.fev", broken);
    EXPECT_EQ(failed->m_pProject, nullptr);
    EXPECT_NE(module.m_pEventSystem->getLastError().find("Broken.fev:1: "), std::string::npos);

    // The handle is released before the manager destroys the project, which unloads it and so runs
    // the unloaded list. The broken project is still held at this point and adds no call of its
    // own.
    handle.Release();
    zTestResourceManager<zCFModEventProject>().DestroyOne(project);
    ASSERT_EQ(g_aProjectCalls.size(), 3u);
    EXPECT_EQ(g_aProjectCalls[0].list, "loaded");
    EXPECT_TRUE(g_aProjectCalls[0].hadHandle);
    EXPECT_EQ(g_aProjectCalls[1].list, "loaded") << "also after a failed load";
    EXPECT_FALSE(g_aProjectCalls[1].hadHandle);
    EXPECT_EQ(g_aProjectCalls[2].list, "unloaded");
    EXPECT_TRUE(g_aProjectCalls[2].hadHandle) << "the list runs before the project goes";
  }
  loaded.Remove({nullptr, &RecordLoaded});
  unloaded.Remove({nullptr, &RecordUnloaded});
  // The count starts at -1 so that a query that wrote nothing cannot look like zero. Zero means
  // that the failed load left no project in the event system and the destroyed one is gone.
  int count = -1;
  module.m_pEventSystem->getNumProjects(&count);
  EXPECT_EQ(count, 0);
}

TEST_F(zFModEventTest, WithoutAnEventSystemAProjectDoesNotLoad) {
  // Stopping the module takes the event system away before the fetch. The resource itself is still
  // created, so its handle can be examined.
  module.Stop();
  zCResourceHandle handle;
  EXPECT_EQ(Fetch("Game.fev", handle)->m_pProject, nullptr);
}

TEST_F(zFModEventTest, DependenciesAreTheProjectThenEachDistinctBankBesideIt) {
  zCResourceHandle handle;
  zCFModEventProject* project = Fetch("Game.fev", handle);
  // The same two paths are expected with the project loaded and after unloading it. In the second
  // pass the listing has to open the project for itself and close it again, which the count of
  // zero below confirms.
  for (bool loaded : {true, false}) {
    if (!loaded) project->Unload();
    zCTArray<zCString> paths;
    project->AppendLoadPath(paths);
    ASSERT_EQ(paths.GetCount(), 2u) << loaded;
    EXPECT_EQ(S(paths[0]), folder / "Sounds/Game.fev");
    EXPECT_EQ(S(paths[1]), folder / "Sounds/ShipBank.fsb");
  }
  EXPECT_EQ(project->m_pProject, nullptr) << "a walk of a project not loaded keeps nothing";
  int count = -1;
  module.m_pEventSystem->getNumProjects(&count);
  EXPECT_EQ(count, 0);

  // Group b is named first and its events use C, Z and A; then a/y uses A and M. A has already
  // been listed by then, so only M is added. The banks of one event keep their own order, Z before
  // A, and are not sorted.
  zCResourceHandle many;
  zCTArray<zCString> paths;
  Fetch("Many.fev", many)->AppendLoadPath(paths);
  std::vector<std::string> names;
  for (zUInt i = 0; i < paths.GetCount(); ++i) names.push_back(std::filesystem::path(S(paths[i])).filename());
  // Groups depth first: b's sub-group c before b's own events, then a.
  EXPECT_EQ(names, (std::vector<std::string>{"Many.fev", "C.fsb", "Z.fsb", "A.fsb", "M.fsb"}));
}

TEST_F(zFModEventTest, ABankNamedOutsideTheProjectFolderIsRefusedAndNothingIsListed) {
  zCResourceHandle handle;
  // The bank "../x" would lie outside the archive folder, so the whole load is refused. The
  // listing stays empty too, without even the project file.
  zCFModEventProject* project = Fetch("Escape.fev", handle);
  EXPECT_EQ(project->m_pProject, nullptr);
  zCTArray<zCString> paths;
  project->AppendLoadPath(paths);
  EXPECT_EQ(paths.GetCount(), 0u);
}

TEST_F(zFModEventTest, StoppingTheModuleLetsTheLoadedProjectsGoFirst) {
  zCResourceHandle handle;
  zCFModEventProject* project = Fetch("Game.fev", handle);
  ASSERT_NE(project->m_pProject, nullptr);
  // The test still holds its resource handle, so the project object survives the stop. Only its
  // event system handle is dropped.
  module.Stop();
  EXPECT_EQ(project->m_pProject, nullptr) << "no handle may outlive its event system";
}

namespace {

// This record is passed as the callback data, which gives each callback both the log and the list
// it has to change during the walk.
struct zSRemovingCallbacks {
  std::vector<std::string> calls;
  zCFModProjectCallbackList* list = nullptr;
};
void CallFirst(void* data, zCFModEventProject*) { static_cast<zSRemovingCallbacks*>(data)->calls.push_back("first"); }
void CallSecond(void* data, zCFModEventProject*) {
  auto* record = static_cast<zSRemovingCallbacks*>(data);
  record->calls.push_back("second");
  // Removing the first entry during the walk shifts the later ones down: the third moves from
  // index 2 to index 1, which is the index now running. If the walk simply stepped on to 2, the
  // third would be skipped.
  record->list->Remove({data, &CallFirst});
}
void CallThird(void* data, zCFModEventProject*) { static_cast<zSRemovingCallbacks*>(data)->calls.push_back("third"); }
void CallOnce(void* data, zCFModEventProject*) {
  auto* record = static_cast<zSRemovingCallbacks*>(data);
  record->calls.push_back("once");
  record->list->Remove({data, &CallOnce});
}

}  // namespace

TEST(zFModProjectCallbacks, ACallbackRemovingAnEarlierEntryDoesNotMakeTheNextBeSkipped) {
  zCFModProjectCallbackList& list = zCFModEventProject::GetLoadedCallbacks();
  zSRemovingCallbacks record;
  record.list = &list;
  // The list is shared by the process, so the test compares with the count it found and does not
  // assume an empty list.
  const zUInt before = list.GetCount();
  list.Add({&record, &CallFirst});
  list.Add({&record, &CallSecond});
  list.Add({&record, &CallThird});
  // The running index is -1 whenever no walk is under way, both before and after Invoke.
  EXPECT_EQ(list.GetRunningIndex(), -1);
  list.Invoke(nullptr);
  EXPECT_EQ(record.calls, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(list.GetRunningIndex(), -1);
  // The first entry is not removed here because CallSecond has already done so.
  list.Remove({&record, &CallSecond});
  list.Remove({&record, &CallThird});
  EXPECT_EQ(list.GetCount(), before);

  // Removing itself is removing the entry at the running index: the next one still runs.
  record.calls.clear();
  // With no other entries, "once" runs at index 0 and removes itself, so "third" drops to index 0
  // and must still run there. The second Invoke finds only "third", which gives once, third,
  // third.
  list.Add({&record, &CallOnce});
  list.Add({&record, &CallThird});
  list.Invoke(nullptr);
  list.Invoke(nullptr);
  EXPECT_EQ(record.calls, (std::vector<std::string>{"once", "third", "third"}));
  list.Remove({&record, &CallThird});
  EXPECT_EQ(list.GetCount(), before);
}

// ---------------------------------------------------------------------------------------------------
// Events

namespace {

// A parameter without a live handle is marked "(unbound)", so one string shows names, order,
// values and binding. to_string writes six decimals, so 7 appears as "7.000000".
std::string Parameters(const zCFModDataDrivenEvent& event) {
  std::string out;
  for (zUInt i = 0; i < event.m_vParameters.GetCount(); ++i) {
    const zCFModDataDrivenEventParameter& p = event.m_vParameters[i];
    out += S(p.m_sName) + "=" + std::to_string(p.m_fVal) + (p.m_pParameter ? " " : "(unbound) ");
  }
  return out;
}

void AddParameter(zCFModDataDrivenEvent& event, const char* name, zFloat value) {
  // The new element is filled in place through the returned reference, which is not kept beyond
  // this call since a further Append may move the array.
  zCFModDataDrivenEventParameter& p = event.m_vParameters.Append(zCFModDataDrivenEventParameter());
  p.m_sName = zCStringView::FromSz(name);
  p.m_fVal = value;
}

}  // namespace

TEST_F(zFModEventTest, ResolvingKeepsKnownParametersDropsStaleOnesAndAddsMissingOnesAtMidRange) {
  zCFModDataDrivenEvent event;
  Name(event, "Ships/Engine");
  // A exists in the event and keeps its 7, not the middle value 5 of its range 0 to 10. B is
  // unknown and is dropped. C is missing and is added at the middle of -1 to 1, which is 0.
  AddParameter(event, "A", 7.0f);
  AddParameter(event, "B", 3.0f);
  event.Resolve();
  ASSERT_NE(event.m_pEvent, nullptr);
  EXPECT_EQ(Parameters(event), "A=7.000000 C=0.000000 ");

  // An event without parameters keeps none.
  zCFModDataDrivenEvent laser;
  Name(laser, "Ships/Weapons/Laser");
  AddParameter(laser, "A", 1.0f);
  laser.Resolve();
  EXPECT_EQ(Parameters(laser), "");

  // Release lets go of the event, the project and the parameter handles, but the names and values
  // remain, so the user's settings survive to the next Resolve.
  event.Release();
  EXPECT_FALSE(event.IsResolved());
  EXPECT_EQ(event.m_pEvent, nullptr);
  EXPECT_FALSE(event.m_rrProject.IsBound());
  EXPECT_EQ(Parameters(event), "A=7.000000(unbound) C=0.000000(unbound) ");
}

TEST_F(zFModEventTest, ResolveBindsTheProjectAndFindsTheEventOnlyByItsExactName) {
  struct Case {
    const char* archive;
    const char* fullName;
    bool bound;
    bool handle;
  };
  const Case kCases[] = {
      {"Sounds", "Ships/Engine", true, true},
      {"Sounds", "", true, false},  // binds the project, leaves the handle null
      {"Sounds", "ships/engine", true, false},
      {"Sounds", "Ships/Missing", true, false},
      {nullptr, "Ships/Engine", false, false},  // no project: nothing bound
  };
  // Every row ends up resolved, even without an event or a project: the flag says that resolving
  // was tried, not that it succeeded. Whether something was found is told by the handle.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fullName);
    zCFModCodeDrivenEvent event;
    if (c.archive) event.m_rrProject.Set(zCStringView::FromSz(c.archive), "Game.fev"_zl);
    event.m_sEventFullName = zCStringView::FromSz(c.fullName);
    event.Resolve();
    EXPECT_TRUE(event.IsResolved());
    EXPECT_EQ(event.m_rrProject.IsBound(), c.bound);
    EXPECT_EQ(event.m_pEvent != nullptr, c.handle);
  }
}

TEST_F(zFModEventTest, ApplyParametersSetsTheVolumeAndEachKnownParameterOfTheInstance) {
  zCFModDataDrivenEvent event;
  Name(event, "Ships/Engine");
  event.m_fVolume = 0.25f;
  // The event is never resolved, so its parameters have no handles and must be matched by name on
  // the given instance. "Gone" stands between two valid names to show that an unknown one is
  // skipped without ending the loop, and C comes before A to show that position does not matter.
  AddParameter(event, "C", 0.5f);
  AddParameter(event, "Gone", 9.0f);
  AddParameter(event, "A", 4.0f);
  zCResourceHandle handle;
  zsnd::Event* instance = nullptr;
  // A default-mode instance is requested, not an info-only one, because volume and parameter
  // values are going to be set on it.
  ASSERT_EQ(Fetch("Game.fev", handle)->m_pProject->getEvent("Ships/Engine", zsnd::EVENT_DEFAULT, &instance), zsnd::OK);
  event.ApplyParameters(instance);
  float volume = 0, a = 0, c = 0;
  zsnd::EventParameter* parameter = nullptr;
  instance->getVolume(&volume);
  instance->getParameter("A", &parameter);
  parameter->getValue(&a);
  instance->getParameter("C", &parameter);
  parameter->getValue(&c);
  EXPECT_EQ(volume, 0.25f);
  EXPECT_EQ(a, 4.0f);
  EXPECT_EQ(c, 0.5f);
}

TEST_F(zFModEventTest, OnlyAnEventThatIsNot2dDrawsItsTwoDistanceSpheres) {
  zCRecordingDrawer drawer;
  zSDrawParams params;
  params.m_fWidth = 3.0f;
  zCFModCodeDrivenEvent unresolved;
  // An event that was never resolved has no handle and so no distances to draw. One recorder
  // serves this and the 2D event, and it must still be empty after both.
  unresolved.DebugDraw(zCVec3(1, 2, 3), drawer, params);
  zCFModCodeDrivenEvent wind;
  Name(wind, "Ambience/Wind");
  wind.Resolve();
  ASSERT_NE(wind.m_pEvent, nullptr);
  wind.DebugDraw(zCVec3(1, 2, 3), drawer, params);
  EXPECT_TRUE(drawer.calls.empty());

  zCFModCodeDrivenEvent engine;
  Name(engine, "Ships/Engine");
  engine.Resolve();
  engine.DebugDraw(zCVec3(1, 2, 3), drawer, params);
  // Each sphere is drawn as three circles. The first three have the minimum distance 5 as radius
  // and the next three the maximum 80, all at the given position and with the caller's line width.
  ASSERT_EQ(drawer.Count("CircleAxes"), 6u);
  for (zSize i = 0; i < 6; ++i) {
    EXPECT_EQ(drawer.calls[i].value, i < 3 ? 5.0f : 80.0f) << i;
    EXPECT_EQ(drawer.calls[i].points[0], zCVec3(1, 2, 3));
    EXPECT_EQ(drawer.calls[i].params.m_fWidth, 3.0f);
  }
}


// ---------------------------------------------------------------------------------------------------
// Saved forms

namespace {

// The saved forms are spelled out by hand because the current saver writes only the newest one and
// could not produce the older files.
const char kTextHeader[] = "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n";
const char kEventChain[] = "|zCFModEvent[8810](1.0)|zISerializable[1941868](1.0)|\n{\n";

// The event form at a "uVersion", as files of that version hold it.
std::string EventFields(int version) {
  // The fields build up with the version and hold values that differ from the defaults, so a test
  // can tell a field that was read from one left alone.
  std::string t = "\tuint|uVersion=" + std::to_string(version) +
                  "\n\t\ttxt|m_sArchive=Sounds\n\t\ttxt|m_sStream=Game.fev\n\t\ttxt|=\n"
                  "\ttxt|m_sEventFullName=Ships/Engine\n";
  if (version >= 1) t += "\tbool|m_bBreakOnPlay=1\n";
  if (version >= 2)
    t += "\tbool|m_bOverridePitch=1\n\tbool|m_bOverrideRadius=1\n\t\tfloat|m_tMin=-5\n\t\tfloat|m_tMax=5\n"
         "\t\tfloat|m_tMin=1\n\t\tfloat|m_tMax=2\n";
  // Ranges does not print this vector, so versions 2 and 3 give the same expected text. Its
  // presence still matters, because a reader that left it unread would be out of step with what
  // follows.
  if (version >= 3) t += "\t\tfloat|m_fX=9\n\t\tfloat|m_fY=9\n\t\tfloat|m_fZ=9\n";
  return t;
}

// A data-driven event stored at class version 1.minor with an event form of "uVersion" 0.
std::string DataDrivenText(int minor) {
  // The embedded event form is fixed at version 0, which has no overrides, so any override after
  // loading must come from the older class fields. Minor 0 and 1 store pitch before the
  // parameters, and only minor 1 stores radius after them.
  std::string t = std::string(kTextHeader) + "Object=zCFModDataDrivenEvent[8860](1." + std::to_string(minor) + ")" +
                  kEventChain + EventFields(0) + "\tfloat|m_fVolume=0.5\n";
  if (minor <= 1) t += "\t\tfloat|m_tMin=-2\n\t\tfloat|m_tMax=2\n\tbool|bPitchOverride=1\n";
  t += "\t\tuint|Vector.Length=1\n\t\t\tuint|uVersion=0\n\t\t\ttxt|m_sName=A\n\t\t\tfloat|m_fVal=7\n";
  if (minor == 1) t += "\t\tfloat|m_tMin=3\n\t\tfloat|m_tMax=4\n\tbool|bRadiusOverride=1\n";
  return t + "}\n";
}

std::string Ranges(const zCFModEvent& e) {
  char text[160];
  std::snprintf(text, sizeof text, "break %d pitch %d [%g,%g] radius %d [%g,%g]", e.m_bBreakOnPlay, e.m_bOverridePitch,
                e.m_oPitchOverride.m_tMin, e.m_oPitchOverride.m_tMax, e.m_bOverrideRadius, e.m_oRadiusOverride.m_tMin,
                e.m_oRadiusOverride.m_tMax);
  return text;
}

}  // namespace

TEST(zFModEventSaved, EachEventVersionReadsOnlyTheFieldsItHad) {
  BuildEventRegistry();
  struct Case {
    int version;
    const char* expected;
  };
  // Version 0 shows the defaults: no break, pitch -1 to 1 and radius 0 to 0. Version 1 changes
  // only the break flag, and version 2 brings both overrides with their ranges.
  const Case kCases[] = {
      {0, "break 0 pitch 0 [-1,1] radius 0 [0,0]"},
      {1, "break 1 pitch 0 [-1,1] radius 0 [0,0]"},
      {2, "break 1 pitch 1 [-5,5] radius 1 [1,2]"},
      {3, "break 1 pitch 1 [-5,5] radius 1 [1,2]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.version);
    // Loading only reads names and values and binds nothing, so no module or data root is needed.
    // The class version in the header stays at 1.0, and only "uVersion" selects the fields.
    zCFModCodeDrivenEvent event;
    const std::string text =
        std::string(kTextHeader) + "Object=zCFModCodeDrivenEvent[8857](1.0)" + kEventChain + EventFields(c.version) + "}\n";
    ASSERT_TRUE(zTestLoadText(event, text));
    EXPECT_EQ(Ranges(event), c.expected);
    EXPECT_EQ(S(event.m_rrProject.m_sStream), "Game.fev");
    EXPECT_EQ(S(event.m_sEventFullName), "Ships/Engine");
  }
}

TEST(zFModEventSaved, DataDrivenFilesOfMinorZeroAndOneCarryTheirOverridesAroundTheParameters) {
  BuildEventRegistry();
  struct Case {
    int minor;
    const char* expected;
  };
  // Minor 0 yields the pitch override alone, minor 1 both, and minor 2 neither, as its overrides
  // belong to the event form.
  const Case kCases[] = {
      {0, "break 0 pitch 1 [-2,2] radius 0 [0,0]"},
      {1, "break 0 pitch 1 [-2,2] radius 1 [3,4]"},
      {2, "break 0 pitch 0 [-1,1] radius 0 [0,0]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.minor);
    zCFModDataDrivenEvent event;
    ASSERT_TRUE(zTestLoadText(event, DataDrivenText(c.minor)));
    EXPECT_EQ(Ranges(event), c.expected);
    // Volume and the parameter are the same in every row. They lie before and between the older
    // fields, so reading one field too many or too few would upset them.
    EXPECT_EQ(event.m_fVolume, 0.5f);
    ASSERT_EQ(event.m_vParameters.GetCount(), 1u);
    EXPECT_EQ(S(event.m_vParameters[0].m_sName), "A");
    EXPECT_EQ(event.m_vParameters[0].m_fVal, 7.0f);
  }
}

TEST(zFModEventSaved, ADataDrivenEventSavesTheCurrentFormAndReadsItBackInBothFormats) {
  BuildEventRegistry();
  zCFModDataDrivenEvent event;
  event.m_rrProject.Set("Sounds"_zl, "Game.fev"_zl);
  event.m_sEventFullName = "Ships/Engine"_zl;
  // Pitch override is left at its default while the others are changed, so the round trip covers
  // both kinds of value.
  event.m_bBreakOnPlay = true;
  event.m_bOverrideRadius = true;
  event.m_oRadiusOverride.Set(2.0f, 8.0f);
  event.m_fVolume = 0.75f;
  AddParameter(event, "A", 7.0f);
  AddParameter(event, "C", -0.5f);
  const std::string text = zTestSaveText(event);
  EXPECT_EQ(text.find("bPitchOverride"), std::string::npos) << "legacy fields are never written";
  EXPECT_NE(text.find("uint|uVersion=3"), std::string::npos);
  zCFModDataDrivenEvent fromText, fromBinary;
  ASSERT_TRUE(zTestLoadText(fromText, text));
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(event)));
  for (const zCFModDataDrivenEvent* loaded : {&fromText, &fromBinary}) {
    // The loaded ranges are compared with the source through the same text. The parameters come
    // back unbound because loading does not resolve the event.
    EXPECT_EQ(Ranges(*loaded), Ranges(event));
    EXPECT_EQ(loaded->m_fVolume, 0.75f);
    EXPECT_EQ(Parameters(*loaded), "A=7.000000(unbound) C=-0.500000(unbound) ");
    EXPECT_TRUE(loaded->m_rrProject == event.m_rrProject);
  }
}

TEST_F(zFModEventTest, ALanguageChangeReloadsTheLoadedProjects) {
  zCResourceHandle handle;
  zCFModEventProject* project = Fetch("Game.fev", handle);
  ASSERT_NE(project->m_pProject, nullptr);
  // The log is cleared after the fetch, so the project's first load is not counted among the two
  // calls expected from the reload.
  g_aProjectCalls.clear();
  zCFModEventProject::GetLoadedCallbacks().Add({nullptr, &RecordLoaded});
  zCFModEventProject::GetUnloadedCallbacks().Add({nullptr, &RecordUnloaded});
  const zInt32 iStored = module.m_iLanguage;
  // The next language is taken modulo the count, so the last one wraps round to 0 and the new
  // value is in range and different from the stored one.
  module.SetLanguage((iStored + 1) % zInt32(zLANGUAGE_COUNT));
  // The recorders are removed before the assertions, because a failing ASSERT leaves the test at
  // once and would otherwise leave them in the shared lists.
  zCFModEventProject::GetLoadedCallbacks().Remove({nullptr, &RecordLoaded});
  zCFModEventProject::GetUnloadedCallbacks().Remove({nullptr, &RecordUnloaded});
  ASSERT_EQ(g_aProjectCalls.size(), 2u);
  EXPECT_EQ(g_aProjectCalls[0].list, "unloaded");
  EXPECT_EQ(g_aProjectCalls[1].list, "loaded");
  EXPECT_TRUE(g_aProjectCalls[1].hadHandle);
  EXPECT_NE(project->m_pProject, nullptr);
  int count = 0;
  module.m_pEventSystem->getNumProjects(&count);
  // One project means that the reload replaced the old handle and did not add a second project
  // beside it.
  EXPECT_EQ(count, 1);
  // The stored language is put back after the checks; the recorders are gone by then, so the log
  // is not touched again.
  module.SetLanguage(iStored);
}

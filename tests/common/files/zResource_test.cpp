/*
 * Tests how a resource manager finds, makes, shares, reloads and destroys resources, and how the
 * reference values that name them are parsed, saved and bound. Most tests fetch through a shared
 * manager from a data root with two archives, UI and Other. The named resources, the dynamic ones
 * and the default resource are then told apart by pointer, use count and list size. The reference
 * tests mostly need no files: they put stack objects into handles by hand and watch their use
 * counts. Manager, archives, overrides and the record of reported files are shared by the whole
 * process, so tests that change them put them back.
 */
#include "common/files/zResource.h"

#include "common/core/zInfoFeed.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/streams/zMemoryStream.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"
#include "common/core/zFatalError.h"
#include "common/reflection/zRecordingSerializer.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestRegistry.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A resource whose content is its file's bytes; it remembers what happened to it.
class TestResource : public zIResource {
  Z_REFLECT_OBJECT(TestResource, zIResource, 0x7E57102, concrete)

 public:
  // This label is what people get to see: it returns in the crash comment, in the debug name of a
  // dynamic resource and in the label of the typed reference class.
  static void StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Test resource"_zl); }

  bool LoadFromSource() override {
    ++m_iLoads;
    // The fetch that is running names itself in the crash comment.
    zCString comment;
    // Has to be taken during the load, since the fetch removes its feed from the comment before it
    // returns.
    zBuildCrashComment(comment);
    m_sCommentWhileLoading = comment.GetText();
    return m_pStream && zReadWholeFile(m_pStream->m_sFilePath, m_sContent);
  }
  void MakeDefault() override {
    zIResource::MakeDefault();
    m_sContent = "default"_zl;
  }

  zCString m_sContent;
  // Counted for each object, so it tells a reload in place (2) from a new resource (1) and from
  // one that was never read (0).
  int m_iLoads = 0;
  std::string m_sCommentWhileLoading;
};

// A class that only the texture tests of the older containers used: no manager.
class Texture : public zIResource {
  Z_REFLECT_OBJECT(Texture, zIResource, 0x7E57101, concrete)

 public:
  // The reference tests put Texture objects into handles themselves, so nothing is loaded through
  // this class.
  bool LoadFromSource() override { return false; }
};

// Its lists outlive a test; the fixture's TearDown empties them.
zCTResourceManager<TestResource> g_oManager;

// Both are defined further down, but SetUp already calls BuildRegistry, and the table there needs
// the complete RefHolder.
class RefHolder;
void BuildRegistry();

zCStringView V(const char* text) { return zCStringView::FromSz(text); }
// The whole text, zeros included: a path read from a file may hold one.
zCStringView V(const std::string& text) {
  zCStringView view;
  view.SetStd(text);
  return view;
}

// The handle holds the resource and lets go of what it held before. The returned pointer adds no
// use of its own, so it is good only as long as the resource is not purged or destroyed. The cast
// relies on g_oManager making TestResource objects only.
TestResource* Fetch(const char* archive, const char* stream, zUInt32 flags, zCResourceHandle& handle) {
  zGetResource(zCResourceRef(V(archive), V(stream), TestResource::GetStaticMetaClass()), g_oManager, flags, handle);
  return static_cast<TestResource*>(handle.Get());
}

// A data root with two archives listed at once, one of them holding a folder.
class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildRegistry();
    Make("UI/a.png", "pixels");
    Make("UI/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    // The picture lies in a folder of this archive, so its stream is called "pics\a.png" while the
    // one in UI is "a.png".
    Make("Other/pics/a.png", "other pixels");
    Make("Other/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    // The files are written first because the scan lists what is there. A file made later under a
    // new name needs another scan before its stream is known.
    zSetDataRoot(V(m_root.Path()));
    zScanArchiveFolders(zEmptyViewA);
  }
  void TearDown() override {
    // Resources go before the archives because they point at stream entries the archives own. The
    // other way round they would be cut off from their entries and turned into dynamic ones.
    g_oManager.DestroyAll();
    zDestroyAllArchives();
  }
  void Make(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }

  zTestFolder m_root;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Fetching

TEST_F(Resources, TheSameReferenceAndFlagsGiveTheSameResourceAndOtherFlagsAnother) {
  zCResourceHandle h1, h2, h3;
  // Asked for in another letter case than on disk. The crash comment below shows the names as
  // requested, "ui" and "A.PNG", not as stored.
  TestResource* a = Fetch("ui", "A.PNG", 1, h1);
  EXPECT_STREQ(a->m_sContent.GetText(), "pixels");
  EXPECT_TRUE(a->IsLoaded());
  EXPECT_TRUE(a->IsWatching()) << "flag 1 follows the file";
  EXPECT_EQ(Fetch("UI", "a.png", 1, h2), a) << "lookups ignore letter case";
  EXPECT_EQ(a->GetUseCount(), 2u);
  // Flags 9 differ from flags 1, so the same file is loaded a second time as another resource. The
  // first one keeps its single load, and the named list holds two.
  TestResource* b = Fetch("UI", "a.png", 9, h3);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->GetLoadFlags(), 9u);
  EXPECT_EQ(a->m_iLoads, 1);
  EXPECT_EQ(g_oManager.GetNamed().GetCount(), 2u);
  EXPECT_NE(a->m_sCommentWhileLoading.find("==== Resource Library ====\n * Requested archive : ui\n"
                                           " * Requested stream : A.PNG\n * Requested type : Test resource\n"),
            std::string::npos)
      << a->m_sCommentWhileLoading;
  EXPECT_TRUE(zGetInfoFeeds().IsEmpty()) << "the fetch removes its report feed";
}

TEST_F(Resources, DynamicReferencesGiveANewResourceOnEveryFetch) {
  zCResourceHandle h1, h2;
  // The archive name ">DYN" asks for a resource without a file; the stream name plays no part. It
  // goes into the dynamic list, which is not searched by name, so a second fetch cannot find it.
  TestResource* a = Fetch(">DYN", "anything", 0, h1);
  TestResource* b = Fetch(">DYN", "anything", 0, h2);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetStream(), nullptr);
  EXPECT_TRUE(a->IsLoaded());
  EXPECT_EQ(g_oManager.GetDynamic().GetCount(), 2u);
  zCString name;
  a->GetDebugName(name);
  EXPECT_STREQ(name.GetText(), "[dynamic Test resource]");
  zCTArray<zCResourceRef> refs;
  a->CollectReferences(refs);
  EXPECT_EQ(refs.GetCount(), 0u) << "a dynamic resource names no file";
}

TEST_F(Resources, UnknownArchivesFoldersAndTheDefaultArchiveGiveTheDefaultResource) {
  zCResourceHandle h1, h2, h3, h4;
  TestResource* folder = Fetch("UI", "pics\\", 1, h1);
  EXPECT_EQ(folder, g_oManager.GetDefaultResource()) << "a stream ending in '\\' names a folder";
  EXPECT_EQ(Fetch("Nowhere", "a.png", 1, h2), folder);
  EXPECT_EQ(Fetch(">DEFARCHIVE", "a.png", 1, h3), folder);
  // The three fetches asked for flags 1, but they share one resource and its flags are 0. That is
  // why the last fetch, which names it directly, passes 0.
  EXPECT_EQ(folder->GetLoadFlags(), 0u);
  EXPECT_TRUE(folder->HoldsDefaultContent());
  EXPECT_STREQ(folder->m_sContent.GetText(), "default");
  EXPECT_TRUE(g_oManager.GetDefaultRef().IsDefault());
  EXPECT_EQ(Fetch(">DEFARCHIVE", ">DEFRSC", 0, h4), folder) << "found in the named list only for flags 0";
}

TEST_F(Resources, AMissingFileGivesDefaultContentThatTheNextFetchFindsAndIsToldOnce) {
  // Forgets what earlier tests reported, since a file already told would print nothing here. The
  // call at the end does the same for the tests that follow.
  zForgetUnresolvedResourceReports();
  zCResourceHandle h1, h2;
  testing::internal::CaptureStderr();
  TestResource* missing = Fetch("UI", "sub\\gone.png", 1, h1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: UI/sub/gone.png: is missing; the default content stands in\n");
  EXPECT_NE(missing, g_oManager.GetDefaultResource());
  EXPECT_FALSE(missing->IsLoaded());
  EXPECT_TRUE(missing->HoldsDefaultContent());
  // With no stream in the archive the load is not even tried, so the resource counts as not
  // loaded.
  EXPECT_EQ(missing->m_iLoads, 0);
  EXPECT_EQ(std::string(missing->GetStream()->m_sFilePath.GetText()), m_root / "UI/sub/gone.png");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Fetch("UI", "sub/gone.png", 1, h2), missing);
  // Other flags make another resource for the same missing file, and still no second line: the
  // record goes by file, not by resource.
  missing = Fetch("UI", "sub/gone.png", 0, h2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "one line per file, whoever asks again";
  EXPECT_FALSE(std::filesystem::exists(m_root / "UI/sub")) << "nothing is written for a missing stream";
  zForgetUnresolvedResourceReports();
}

TEST_F(Resources, AFailedLoadLeavesTheResourceLoadedWithDefaultContent) {
  Make("UI/unreadable.png", "x");
  zScanArchiveFolders(zEmptyViewA);
  // Deleted after the scan, so the archive still lists the stream. The load is therefore tried and
  // fails, and the resource counts as loaded, unlike one whose stream was never listed.
  std::filesystem::remove(m_root / "UI/unreadable.png");
  zCResourceHandle h;
  TestResource* r = Fetch("UI", "unreadable.png", 0, h);
  EXPECT_EQ(r->m_iLoads, 1);
  EXPECT_TRUE(r->IsLoaded());
  EXPECT_TRUE(r->HoldsDefaultContent());
}

TEST_F(Resources, SearchingByFileNameFindsTheStreamInAnyArchive) {
  zCResourceHandle h1, h2;
  // With flag 0x10 only the last part, "a.png", has to match, so the folders that do not exist are
  // passed over and the stream in UI is found.
  TestResource* found = Fetch("UI", "deep\\dir\\a.png", 0x10, h1);
  ASSERT_NE(found->GetStream(), nullptr);
  EXPECT_STREQ(found->GetStream()->m_sName.GetText(), "a.png");
  EXPECT_STREQ(found->m_sContent.GetText(), "pixels");
  TestResource* without = Fetch("UI", "deep\\dir\\a.png", 0, h2);
  EXPECT_TRUE(without->HoldsDefaultContent()) << "without flag 0x10 the stream is missing";
}

TEST_F(Resources, OverridesAreSearchedBeforeTheRequestedArchive) {
  g_oManager.DestroyAll();
  // The archives from SetUp go first, so that the override is in place before the folders are
  // scanned again.
  zDestroyAllArchives();
  Make("Patch/a.png", "patched");
  // Patch is searched before UI. A request for UI's a.png is therefore answered with "patched" as
  // long as Patch has a stream of that name.
  const char* argv[] = {"-override@Patch@UI"};
  zParseOverrideOptions(1, argv);
  zSetDataRoot(V(m_root.Path()));
  zScanArchiveFolders(zEmptyViewA);
  zCResourceHandle h1, h2;
  EXPECT_STREQ(Fetch("UI", "a.png", 0, h1)->m_sContent.GetText(), "patched");
  // Renames the entry in memory only; the file stays where it is. Patch then has no a.png, and
  // flags 8 keep the next fetch apart from the resource loaded above.
  zFindArchive(V("Patch"), false)->FindStream(V("a.png"))->m_sName = "moved.png"_zl;
  EXPECT_STREQ(Fetch("UI", "a.png", 8, h2)->m_sContent.GetText(), "pixels") << "a miss in Patch goes on in UI";
  // Overrides hold for the whole process and would redirect UI in later tests.
  zClearArchiveOverrides();
}

TEST_F(Resources, HostileStreamNamesNeverReachAFileOutsideTheDataRoot) {
  const std::string outside = m_root / "outside.txt";
  zTestFolder::Write(outside, "secret");
  // The length has to be given: read as a C string the name would end at the zero and be just "a".
  const char withNul[] = {'a', '\0', '.', 'p', 'n', 'g'};
  const zCString nulName(zCStringView(withNul, 6));
  // Covers climbing out with either separator, absolute paths of both styles, a zero inside the
  // name, and a path that goes down one folder and up three.
  const std::vector<zCString> names = {zCString("..\\outside.txt"_zl), zCString("../outside.txt"_zl),
                                       zCString("/etc/passwd"_zl), zCString("C:\\x"_zl), nulName,
                                       zCString("sub\\..\\..\\..\\x.png"_zl)};
  for (const zCString& name : names) {
    zCResourceHandle h;
    zGetResource(zCResourceRef("UI"_zl, name, nullptr), g_oManager, 0, h);
    TestResource* r = static_cast<TestResource*>(h.Get());
    EXPECT_EQ(r, g_oManager.GetDefaultResource()) << name.GetText();
    EXPECT_EQ(r->m_iLoads, 0);
  }
  // The two are the files SetUp made, a.png and Archive.ini. A missing but harmless name gets a
  // path for its file; these names leave nothing behind in the archive.
  EXPECT_EQ(zFindArchive(V("UI"), false)->GetStreams().GetCount(), 2u) << "no stream entry was made";
}

TEST_F(Resources, ARepeatedFetchGivesWhatAWalkOfTheNamedListGivesWhileTheListChanges) {
  // The first resource of the list, newest first, whose stream and archive match the names in any
  // letter case and whose flags are the same.
  const auto listed = [](const char* archive, const char* stream, zUInt32 flags) -> zIResource* {
    // Stream names are kept with backslashes, so the wanted name is brought to that form before
    // comparing. The walk uses no lookup of the manager, which makes it an independent check on
    // what Fetch finds.
    zCString name(V(stream));
    name.ReplaceChar('/', '\\');
    for (zIResource* r = g_oManager.GetNamed().Begin(); !zCResourceList::AtEnd(r); r = r->m_pNext) {
      if (r->GetLoadFlags() == flags && r->GetStream() && r->GetStream()->m_sName.EqualsNoCase(name) &&
          r->GetStream()->m_pArchive->GetName().EqualsNoCase(V(archive)))
        return r;
    }
    return nullptr;
  };
  zCResourceHandle first, again, other, shadow, later;
  TestResource* a = Fetch("UI", "a.png", 0x10, first);
  EXPECT_EQ(Fetch("UI", "a.png", 0x10, again), a);
  EXPECT_EQ(Fetch("ui", "A.png", 0x10, again), a);
  EXPECT_NE(Fetch("UI", "a.png", 0, other), a) << "other flags, another resource";
  // A search by file name loads the stream it finds without looking among the loaded ones: the new
  // resource stands in front of the first, and fetches of the name find it from then on.
  TestResource* b = Fetch("UI", "deep/a.png", 0x10, shadow);
  ASSERT_NE(b, a);
  EXPECT_EQ(listed("UI", "a.png", 0x10), b);
  EXPECT_EQ(Fetch("UI", "a.png", 0x10, again), b);
  EXPECT_EQ(Fetch("ui", "A.png", 0x10, again), b);
  // Once the newer one is destroyed, the older one is found again; once both are, a new one loads.
  shadow.Release();
  again.Release();
  g_oManager.DestroyOne(b);
  EXPECT_EQ(Fetch("UI", "a.png", 0x10, again), a);
  again.Release();
  first.Release();
  // Only a is unused now, since the resource with flags 0 is still held by its handle; hence 1.
  // The new one loaded next brings the named list back to 2.
  EXPECT_EQ(g_oManager.PurgeUnusedAll(true), 1u);
  TestResource* c = Fetch("UI", "a.png", 0x10, later);
  EXPECT_EQ(c, listed("UI", "a.png", 0x10));
  EXPECT_EQ(c->m_iLoads, 1);
  EXPECT_EQ(g_oManager.GetNamed().GetCount(), 2u);
  EXPECT_TRUE(zGetInfoFeeds().IsEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Lifetime

TEST_F(Resources, PurgingDestroysOnlyUnusedResources) {
  zCResourceHandle kept, released;
  TestResource* a = Fetch("UI", "a.png", 1, kept);
  Fetch("Other", "pics\\a.png", 1, released);
  Fetch(">DYN", "", 0, released);  // releases the named one
  EXPECT_EQ(g_oManager.GetNamed().GetCount(), 2u) << "a released resource stays until the next purge";
  // With false the named list is left alone: the picture from Other is unused already, and still
  // nothing is destroyed. With true both lists are purged, which gives the 2 below.
  EXPECT_EQ(g_oManager.PurgeUnusedAll(false), 0u) << "the dynamic one is still held";
  released.Release();
  EXPECT_EQ(g_oManager.PurgeUnusedAll(true), 2u);
  EXPECT_EQ(g_oManager.GetNamed().Begin(), a);
  EXPECT_EQ(g_oManager.GetNamed().GetCount(), 1u);
  EXPECT_EQ(g_oManager.GetDynamic().GetCount(), 0u);
  kept.Release();
  g_oManager.DestroyAll();
  EXPECT_EQ(g_oManager.GetNamed().GetCount(), 0u);
}

TEST_F(Resources, TheDefaultResourceIsRebuiltAfterBeingPurged) {
  zIResource* first = g_oManager.GetDefaultResource();
  EXPECT_EQ(g_oManager.GetDefaultResource(), first) << "made once";
  // A plain pointer adds no use, so the default resource is purged like any other. The next fetch
  // that needs it makes a new one, the only entry in the list.
  EXPECT_EQ(g_oManager.PurgeUnused(g_oManager.GetNamed()), 1u);
  zCResourceHandle h;
  TestResource* second = Fetch("Nowhere", "x", 1, h);
  EXPECT_TRUE(second->HoldsDefaultContent());
  EXPECT_EQ(g_oManager.GetNamed().GetCount(), 1u);
}

TEST_F(Resources, ResourcesOfADestroyedArchiveKeepTheirContentForTheirHoldersAndAreNeverFoundByNameAgain) {
  zCResourceHandle held, dropped, fallback;
  // Three resources are set up for what follows: one held, one nobody holds, and the default
  // resource, held through fallback.
  TestResource* old = Fetch("UI", "a.png", 1, held);
  Fetch("Other", "pics\\a.png", 1, dropped);
  dropped.Release();
  zIResource* oldDefault = g_oManager.GetDefaultResource();
  fallback = oldDefault;

  // The same archive name in a new root, with other bytes under the same stream name.
  zDestroyAllArchives();
  zTestFolder second;
  std::filesystem::create_directories(second / "UI");
  zTestFolder::Write(second / "UI/a.png", "new pixels");
  zTestFolder::Write(second / "UI/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
  zSetDataRoot(V(second.Path()));
  zScanArchiveFolders(zEmptyViewA);

  EXPECT_TRUE(old->IsDynamic()) << "its stream entry is gone with its archive";
  EXPECT_STREQ(old->m_sContent.GetText(), "pixels") << "its holder keeps what it read";
  EXPECT_EQ(g_oManager.GetNamed().GetCount(), 0u);
  zCResourceHandle again;
  TestResource* fresh = Fetch("UI", "a.png", 1, again);
  EXPECT_NE(fresh, old);
  EXPECT_STREQ(fresh->m_sContent.GetText(), "new pixels");
  zIResource* newDefault = g_oManager.GetDefaultResource();
  EXPECT_NE(newDefault, oldDefault);
  EXPECT_STREQ(newDefault->GetRef().m_sArchive.GetText(), ">DEFARCHIVE");

  // Purging the dynamic list alone is enough. First the one nobody held goes, then, after both
  // releases, the old picture and the old default resource. The new picture and the new default
  // are named and stay.
  EXPECT_EQ(g_oManager.PurgeUnusedAll(false), 1u) << "the forgotten resource nobody held";
  held.Release();
  fallback.Release();
  EXPECT_EQ(g_oManager.PurgeUnusedAll(false), 2u);
}

namespace {
struct Recorder {
  std::vector<int> events;
  zIResource* removeOnCall = nullptr;
  // Static, since a listener is a plain function plus a pointer that is handed back to it; here
  // that pointer is the Recorder.
  static void Record(void* self, const zSResourceEvent& e) { static_cast<Recorder*>(self)->events.push_back(int(e.m_uEvent)); }
  static void RemoveSelf(void* self, const zSResourceEvent& e) {
    Recorder* r = static_cast<Recorder*>(self);
    r->events.push_back(int(e.m_uEvent));
    // Changes the listener list while it is being walked, the case the skipping test needs.
    // Function and pointer are both given, as they were when the listener was added.
    e.m_pResource->RemoveListener(&RemoveSelf, self);
  }
};
}  // namespace

TEST_F(Resources, ReloadingANeverLoadedResourceOnlyTellsItsListeners) {
  zCResourceHandle h;
  TestResource* missing = Fetch("UI", "gone.png", 1, h);
  Recorder recorder;
  missing->AddListener(&Recorder::Record, &recorder);
  missing->Reload();
  // Listeners hear event 1 and then event 2 even when there is nothing to read again, so one that
  // prepares at the first can rely on the second.
  EXPECT_EQ(recorder.events, (std::vector<int>{1, 2}));
  EXPECT_EQ(missing->m_iLoads, 0);
  EXPECT_TRUE(missing->IsWatching()) << "its watch is stopped and started again";

  zCResourceHandle h2;
  TestResource* loaded = Fetch("UI", "a.png", 1, h2);
  // Only the bytes change under a name already listed, so no new scan is needed. The reload fills
  // the same object, and its holders see the new content through the pointers they have.
  Make("UI/a.png", "new pixels");
  loaded->Reload();
  EXPECT_STREQ(loaded->m_sContent.GetText(), "new pixels") << "a loaded resource reloads in place";
  EXPECT_EQ(loaded->m_iLoads, 2);
}

TEST_F(Resources, AListenerThatRemovesItselfDoesNotMakeTheNextOneSkipped) {
  zCResourceHandle h;
  TestResource* r = Fetch("UI", "a.png", 0, h);
  Recorder first, second;
  r->AddListener(&Recorder::RemoveSelf, &first);
  // Added after the one that removes itself, so it is the one a walk would miss if it stepped on
  // from an entry that has just gone.
  r->AddListener(&Recorder::Record, &second);
  r->NotifyListeners(1);
  EXPECT_EQ(first.events, std::vector<int>{1});
  EXPECT_EQ(second.events, std::vector<int>{1});
  r->NotifyListeners(2);
  EXPECT_EQ(first.events, std::vector<int>{1}) << "removed";
  EXPECT_EQ(second.events, (std::vector<int>{1, 2}));
}

TEST_F(Resources, LockingThroughThePropertyReadiesTheResource) {
  zCResourceHandle h;
  TestResource* r = Fetch("UI", "a.png", 0, h);
  zCString name = r->Ui_GetName();
  EXPECT_STREQ(name.GetText(), "a.png");
  r->Ui_SetLocked(true);
  EXPECT_TRUE(r->Ui_GetLocked());
  r->Ui_SetLocked(false);
  EXPECT_FALSE(r->IsLocked());
  // The base class carries the pattern "*.*". Patterns registered for TestResource go into an
  // attribute of its own, joined with ';', which is why the check below looks at own attributes
  // only.
  const zCMetaClass* meta = zIResource::GetStaticMetaClass();
  ASSERT_NE(meta->FindAttribute(zMETA_ATTR_RESOURCE_PATTERNS), nullptr);
  EXPECT_STREQ(meta->FindAttribute(zMETA_ATTR_RESOURCE_PATTERNS)->m_sText.GetText(), "*.*");
  zRegisterResourceFilePattern("*.png"_zl, TestResource::GetStaticMetaClass());
  zRegisterResourceFilePattern("*.jpg"_zl, TestResource::GetStaticMetaClass());
  EXPECT_STREQ(TestResource::GetStaticMetaClass()->FindOwnAttribute(zMETA_ATTR_RESOURCE_PATTERNS)->m_sText.GetText(),
               "*.png;*.jpg");
  EXPECT_EQ(zGetResourceLoader(TestResource::GetStaticMetaClass()), &g_oManager);
}

// ---------------------------------------------------------------------------------------------------
// References

TEST(zCResourceRef, TheReservedNamesDecideNullnessByteForByte) {
  zCResourceRef ref;
  EXPECT_TRUE(ref.IsNull());
  // A capacity of 0 means the string has no buffer of its own, so making a null reference
  // allocates nothing for its names.
  EXPECT_EQ(ref.m_sArchive.GetCapacity(), 0u) << "the null names are referenced, not copied";
  ref.Set(">null_archive"_zl, ">null_stream"_zl);
  EXPECT_FALSE(ref.IsNull());
  ref.Set(">NULL_ARCHIVE"_zl, ">NULL_STREAM"_zl);
  EXPECT_TRUE(ref.IsNull());

  const zCResourceRef lower("ui"_zl, "a"_zl, nullptr), upper("UI"_zl, "a"_zl, nullptr);
  EXPECT_NE(lower, upper) << "equality counts letter case, lookups do not";
  EXPECT_EQ(lower, zCResourceRef(lower));
  zCString text;
  zCResourceRef().GetDisplayText(text);
  EXPECT_STREQ(text.GetText(), "(Empty)");
  lower.GetDisplayText(text);
  EXPECT_STREQ(text.GetText(), "ui/a");
}

TEST(zCResourceRef, SavingWritesThreeStringsAndLoadingDropsTheThird) {
  zCResourceRef ref("UI"_zl, "a.png"_zl, nullptr);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(zSerialize(saver, ref));
  EXPECT_EQ(saver.Lines(),
            (std::vector<std::string>{"\t\tstring m_sArchive=UI", "\t\tstring m_sStream=a.png", "\t\tstring ="}))
      << "each name one level below the member's own level";

  zCRecordingSerializer loader(false);
  // The reference was not null before. It becomes so only because loading compares the names it
  // has read with the reserved ones.
  loader.Feed({">NULL_ARCHIVE", ">NULL_STREAM", "dropped"});
  ASSERT_TRUE(ref.Serialize(loader));
  EXPECT_TRUE(ref.IsNull()) << "loading recomputes the null flag";

  zCRecordingSerializer failing(false);
  failing.Feed({"X", "y"});
  // The names are taken over only when the whole load succeeds, so a failure cannot leave a mix
  // such as archive "X" with stream "a.png".
  failing.failAt = 1;
  zCResourceRef kept("UI"_zl, "a.png"_zl, nullptr);
  EXPECT_FALSE(kept.Serialize(failing));
  EXPECT_STREQ(kept.m_sArchive.GetText(), "UI") << "a failed load leaves the reference as it was";
}

TEST_F(Resources, FromTextReadsArchiveAndStreamFromTheFormsEditorsAndImportersUse) {
  const std::string root = m_root.Path();
  struct Case {
    std::string text;
    bool result;
    const char* archive;  // after the call; the reference starts as {"Old", "old.png"}
    const char* stream;
  } cases[] = {
      {"@UI\\Fonts\\a.fnt", true, "UI", "Fonts\\a.fnt"},
      {"UI\\a.png", true, "UI", "a.png"},
      {root + "UI\\a.png", true, "UI", "a.png"},
      {root + "Other/pics/a.png", true, "Other", "pics\\a.png"},
      {"no separator", false, "Old", "old.png"},
      {"", false, ">NULL_ARCHIVE", ">NULL_STREAM"},
      {"/somewhere/else/a.png", false, ">NULL_ARCHIVE", ">NULL_STREAM"},
      {"C:\\x\\a.png", false, ">NULL_ARCHIVE", ">NULL_STREAM"},
      // A stream that starts with a zero (a damaged file) is empty, not a length over no characters.
      {std::string("UI\\\0abc", 7), true, "UI", ""},
  };
  for (const Case& c : cases) {
    zCResourceRef ref("Old"_zl, "old.png"_zl, nullptr);
    EXPECT_EQ(ref.FromText(V(c.text)), c.result) << c.text;
    EXPECT_STREQ(ref.m_sArchive.GetText(), c.archive) << c.text;
    EXPECT_STREQ(ref.m_sStream.GetText(), c.stream) << c.text;
    // Compared with strlen because the text alone would look right even if the length still
    // counted the characters behind a zero.
    EXPECT_EQ(ref.m_sStream.GetLength(), std::strlen(c.stream)) << c.text;
  }
  zCResourceRef inside;
  // The data root is cut only at the very start. With "zz" in front it stays, and everything up to
  // the first backslash becomes the archive.
  const std::string containing = "zz" + root + "UI\\a.png";
  EXPECT_TRUE(inside.FromText(V(containing)));
  EXPECT_EQ(std::string(inside.m_sArchive.GetText()), "zz" + root + "UI")
      << "a text that holds the data root further in is not cut";
  zCResourceRef byPath;
  EXPECT_TRUE(byPath.FromText(V(m_root / "UI/a.png").FindChar('/'))) << "an absolute path is looked up";
  EXPECT_STREQ(byPath.m_sArchive.GetText(), "UI");
  EXPECT_FALSE(byPath.IsNull());
}

TEST_F(Resources, TheFilePathOfAReferenceIsWhereItsFileIsOrWouldBe) {
  struct Case {
    const char* archive;
    const char* stream;
    std::string path;
  } cases[] = {
      {"ui", "a.png", m_root / "UI/a.png"},
      {"UI", "new\\b.png", m_root / "UI/new/b.png"},
      {"Unknown", "c\\d.png", m_root / "Unknown/c/d.png"},
  };
  for (const Case& c : cases) {
    zCString path;
    zCResourceRef(V(c.archive), V(c.stream), nullptr).GetFilePath(path);
    EXPECT_EQ(std::string(path.GetText()), c.path);
  }
}

namespace {
// An object holding the two reference values, as levels and materials hold them.
class RefHolder : public zISerializable {
  Z_REFLECT_OBJECT(RefHolder, zISerializable, 0x7E57103, concrete)

 public:
  bool Serialize(zISerializer& serializer) override {
    if (!zSerialize(serializer, m_oRef, "m_oRef")) return false;
    // The id is serialized directly and not as a named member, so the level is raised by hand. It
    // is lowered again before the result is returned, on failure too, or everything saved
    // afterwards would be indented wrongly.
    serializer.AddIndent(1);
    const bool ok = m_oId.Serialize(serializer);
    serializer.AddIndent(-1);
    return ok;
  }
  zCResourceRef m_oRef;
  zCResourceUniqueId m_oId;
};

std::string SaveText(RefHolder& holder) {
  zCTStringTextFile text;
  zCTextSaver saver;
  EXPECT_TRUE(saver.Open(text));
  EXPECT_TRUE(saver.SerializeObject(&holder, "Root"));
  return text.GetText().GetText();
}

bool LoadText(const std::string& data, RefHolder& holder) {
  zCTStringTextFile text(zCStringView::FromSz(data.c_str()));
  zCTextLoader loader;
  // Fails when either the opening or the reading fails. The holder may then be partly filled,
  // which is why the callers pass a fresh one.
  return loader.Open(text) && loader.ReadObject(&holder, "Root");
}

std::string SaveBinary(RefHolder& holder) {
  zCMemoryStream bytes;
  zCBinarySaver saver;
  EXPECT_TRUE(saver.Open(bytes));
  EXPECT_TRUE(saver.SerializeRoot(&holder, "Root"));
  // Closed before the bytes are taken, so that nothing the saver still has to write is missing.
  saver.CloseFile();
  // Taken with its size, since binary data may hold zeros that would end a C string.
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

bool LoadBinary(const std::string& data, RefHolder& holder) {
  zCMemoryReader reader(data.data(), zUInt32(data.size()));
  zCBinaryLoader loader;
  // Gives the data a file name, as a stream in memory has none that a report could show.
  loader.SetFileNameIfEmpty("holder.bin"_zl);
  return loader.Open(reader) && loader.SerializeRoot(&holder, "Root");
}
}  // namespace

TEST(zCResourceUniqueId, SavedReferencesLoadAndSaveToTheSameText) {
  BuildRegistry();
  RefHolder holder;
  holder.m_oRef.Set("UI"_zl, "Fonts\\a.fnt"_zl);
  holder.m_oId.m_oRef.Set("Levels"_zl, "run.level.zt"_zl);
  holder.m_oId.m_oId = zCUniqueId{0x11223344, 0x55667788, 0x99aabbcc, 0xddeeff00};
  const std::string first = SaveText(holder);
  EXPECT_NE(first.find("run.level.zt"), std::string::npos) << first;

  RefHolder loaded;
  ASSERT_TRUE(LoadText(first, loaded)) << first;
  EXPECT_EQ(loaded.m_oRef, holder.m_oRef);
  EXPECT_EQ(loaded.m_oId.m_oRef, holder.m_oId.m_oRef);
  EXPECT_EQ(loaded.m_oId.m_oId, holder.m_oId.m_oId);
  EXPECT_EQ(SaveText(loaded), first);

  // Every cut of the text and a garbled value fail the load; none crashes.
  for (std::size_t cut = first.find('{'); cut < first.size() - 2; cut += 7) {
    RefHolder partial;
    EXPECT_FALSE(LoadText(first.substr(0, cut), partial)) << cut;
  }
  std::string garbled = first;
  garbled.replace(garbled.find("uVersion"), 8, "uVersion=x|");
  RefHolder bad;
  // "m_u32Val1" has 9 characters, so 10 keeps the one behind it as well, and "zz" lands where the
  // value belongs. The text then ends, with the version line garbled further up.
  EXPECT_FALSE(LoadText(garbled.substr(0, garbled.find("m_u32Val1") + 10) + "zz\n", bad));
}

// A stored name is read with its length, so it may hold a zero. The file would be opened by the text
// before the zero while the managers compare the whole name (the finding of a fuzz run: a mesh's
// material whose texture stream began with a zero); such a path fails the load, with one report.
TEST(zCResourceRef, APathHoldingAZeroFailsItsLoadWithOneReport) {
  BuildRegistry();
  RefHolder holder;
  holder.m_oRef.Set("UI"_zl, "wall.png"_zl);
  const std::string saved = SaveBinary(holder);
  RefHolder clean;
  // Shows that the untouched bytes load, so the failures below come from the zero alone.
  ASSERT_TRUE(LoadBinary(saved, clean));
  EXPECT_EQ(clean.m_oRef, holder.m_oRef);

  struct Case {
    const char* name;
    const char* stored;
    std::size_t at;
    const char* report;
  };
  const Case cases[] = {
      {"stream starting with a zero", "wall.png", 0, "\"UI\\?all.png\" holds a zero character inside its stream name"},
      {"zero inside the stream", "wall.png", 2, "\"UI\\wa?l.png\" holds a zero character inside its stream name"},
      {"zero ending the stream", "wall.png", 7, "\"UI\\wall.pn?\" holds a zero character inside its stream name"},
      {"zero inside the archive", "UI", 1, "\"U?\\wall.png\" holds a zero character inside its archive name"},
  };
  for (const Case& c : cases) {
    std::string damaged = saved;
    const std::size_t found = damaged.find(c.stored);
    ASSERT_NE(found, std::string::npos) << c.name;
    // Replaces one character and leaves the stored length alone. At offset 2, "wall.png" loses its
    // first 'l', and the report shows "wa?l.png", with a '?' for the zero.
    damaged[found + c.at] = '\0';
    RefHolder loaded;
    loaded.m_oRef.Set("Old"_zl, "old.png"_zl);
    testing::internal::CaptureStderr();
    std::string report;
    {
      zCLoadReportsMuted muted;
      EXPECT_FALSE(LoadBinary(damaged, loaded)) << c.name;
      // Copied by length and while the muting object is still alive, since it owns the report.
      // Muted reports are kept and not printed, which the empty stderr below confirms.
      report.assign(muted.GetFirstReport().GetText(), muted.GetFirstReport().GetLength());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
    EXPECT_NE(report.find(c.report), std::string::npos) << c.name << ": " << report;
    EXPECT_STREQ(loaded.m_oRef.m_sArchive.GetText(), "Old") << c.name << ": a failed load leaves the reference as it was";
    EXPECT_STREQ(loaded.m_oRef.m_sStream.GetText(), "old.png") << c.name;
  }
}

TEST(zCResourceUniqueId, IsAReflectedValueWithTwoFlaggedMembers) {
  BuildRegistry();
  zCMetaClass* meta = zCResourceUniqueId::GetStaticMetaClass();
  ASSERT_NE(meta, nullptr);
  for (const char* name : {"m_oRef", "m_oId"}) {
    const zCMetaMember* field = zTestFindOwnMember(*meta, name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_TRUE(field->HasFlags(0x20)) << name;
  }
  EXPECT_STREQ(zTestFindOwnMember(*meta, "m_oRef")->GetType()->GetName().GetText(), "zCResourceRef");
  EXPECT_STREQ(zCResourceRef::GetStaticMetaClass()->GetLabel().GetText(), "Resource");
  EXPECT_STREQ(zCTResourceRef<TestResource>::GetStaticMetaClass()->GetLabel().GetText(), "Reference to Test resource");
  const zCMetaClass* resource = zIResource::GetStaticMetaClass();
  // A property is found under the names of its functions: the getter alone when it can only be
  // read, getter and setter joined by '/' when it can be written too.
  ASSERT_NE(zTestFindOwnMember(*resource, "Ui_GetName"), nullptr);
  EXPECT_STREQ(zTestFindOwnMember(*resource, "Ui_GetName")->GetLabel().GetText(), "Resource name");
  ASSERT_NE(zTestFindOwnMember(*resource, "Ui_GetLocked/Ui_SetLocked"), nullptr);
  EXPECT_STREQ(zTestFindOwnMember(*resource, "Ui_GetLocked/Ui_SetLocked")->GetLabel().GetText(), "Lock");
}

TEST(zCTResourceRef, TheTypedReferenceClassIsAChildOfTheReferenceClass) {
  BuildRegistry();
  zCMetaClass* meta = zCTResourceRef<TestResource>::GetStaticMetaClass();
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->GetName().GetText(), "zCTResourceRef<TestResource>");
  EXPECT_EQ(meta->GetParent(), zCResourceRef::GetStaticMetaClass());
  EXPECT_TRUE(meta->IsKindOf(zCResourceRef::GetStaticMetaClass()));
  EXPECT_EQ(zCTResourceRef<TestResource>::GetStaticMetaClass(), meta) << "built once";
  EXPECT_NE(zCTResourceRef<Texture>::GetStaticMetaClass(), meta);

  // The meta class makes, copies and destroys references.
  void* made = zNewInstance(*meta);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(static_cast<zCResourceRef*>(made)->IsNull());
  // Even a null reference knows its resource class, as the typed constructor sets it. That is how
  // it later finds the manager to bind through.
  EXPECT_EQ(static_cast<zCResourceRef*>(made)->m_pResourceClass, TestResource::GetStaticMetaClass());
  meta->Destroy(made);
  zFree(made);
}

TEST_F(Resources, TypedReferencesBindThroughTheirClassManager) {
  zCTResourceRef<TestResource> ref("UI"_zl, "a.png"_zl);
  ref.Bind();
  ASSERT_TRUE(ref.IsBound());
  EXPECT_STREQ(ref->m_sContent.GetText(), "pixels");
  // The handle points back at its reference, which lets an error about an empty handle name the
  // resource.
  EXPECT_EQ(ref.GetHandle().m_pOwner, &ref);
  ref.SetNull();
  // SetNull only changes the names; it is this second Bind that lets the old resource go.
  ref.Bind();
  EXPECT_FALSE(ref.IsBound()) << "a null reference releases its handle";
}

TEST(zCTResourceRef, CopiesShareTheResourceAndAssignmentsLetItGo) {
  Texture texture;
  {
    zCTResourceRef<Texture> ref("ui"_zl, "a.png"_zl);
    ref.GetHandle() = &texture;
    zCTResourceRef<Texture> copy(ref);
    EXPECT_EQ(texture.GetUseCount(), 2u) << "copying a reference raises the resource's count";
    EXPECT_EQ(copy.GetHandle().m_pOwner, &copy);
    zCTResourceRef<Texture> assigned;
    assigned.GetHandle() = &texture;
    // Constructing a copy shares the binding; assigning copies the names only. The count goes 1,
    // 2, 3 with ref, copy and assigned, and back to 2 here, because assigned drops its resource
    // and does not take over the one of ref.
    assigned = ref;
    EXPECT_EQ(texture.GetUseCount(), 2u) << "an assigned reference lets its resource go";
    EXPECT_FALSE(assigned.IsBound());
    EXPECT_TRUE(assigned.m_sStream.Equals("a.png"_zl));
  }
  EXPECT_EQ(texture.GetUseCount(), 0u) << "destroying a reference lowers the count; the resource stays";
}

TEST(zCTResourceRef, ReferencesMovedByAnArrayPointTheirHandlesBackAtThemselves) {
  Texture texture;
  zCTArray<zCTResourceRef<Texture>> refs;
  // Eight bound references and an empty ninth. Removing the first leaves seven bound, so moving
  // elements must neither add nor drop a use. Each handle has to be pointed at its reference's new
  // address, or it would name an owner in memory already given up.
  for (int i = 0; i < 8; ++i) refs.AppendDefault().GetHandle() = &texture;
  refs.AppendDefault();  // the block moves
  refs.RemoveAt(0);      // and the tail shifts
  EXPECT_EQ(texture.GetUseCount(), 7u);
  for (zUInt32 i = 0; i < refs.GetCount(); ++i) EXPECT_EQ(refs[i].GetHandle().m_pOwner, &refs[i]);
  refs.Free();
  EXPECT_EQ(texture.GetUseCount(), 0u);
}

TEST(zCResourceHandleDeathTest, ReadingAnEmptyHandleEndsTheProgramNamingTheReference) {
  // The statement runs in a child process, so the handler and the data root set in it do not reach
  // other tests. The program ends with the same exit code whether the handler returns false, as
  // here, or true, as below.
  EXPECT_EXIT(
      {
        zSetFatalErrorHandler([](void*) { return false; });
        zSetDataRoot("/data/"_zl);
        zCTResourceRef<Texture> ref("Pics"_zl, "ship\\hull.png"_zl);
        ref.Get();
      },
      // Named from the data root on, as every line names a file.
      ::testing::ExitedWithCode(zFATAL_ERROR_EXIT_CODE), "the resource \"Pics/ship/hull.png\"");
  EXPECT_EXIT(
      {
        zSetFatalErrorHandler([](void*) { return true; });
        zCResourceHandle handle;
        handle.Get();
      },
      ::testing::ExitedWithCode(zFATAL_ERROR_EXIT_CODE), "not loaded");
}

namespace {
// Stands this far down because the table needs RefHolder complete. The manager is attached only
// when zBuildTestRegistry returns true, so every test may call it.
void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(TestResource),   Z_META_ANNOUNCE(Texture),       Z_META_ANNOUNCE(zCResourceUniqueId),
      Z_META_ANNOUNCE(RefHolder),      Z_META_ANNOUNCE(zCArchive),
  };
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(g_oManager);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Static references

namespace {
// Constructed before main runs, and each enters itself in the list of static references, which is
// why a test finds three there without making any. No meta class is needed yet; those are filled
// in later.
zCTStaticResourceRef<TestResource> g_oStaticSystem("UI"_zl, "a.png"_zl, 0);
zCTStaticResourceRef<TestResource> g_oStaticNull;
zCTStaticResourceRef<TestResource> g_oStaticPicture("Other"_zl, "pics\\a.png"_zl, zSTATIC_RESOURCE_GROUP_UI);
}  // namespace

TEST_F(Resources, OnlyNonNullStaticReferencesOfTheInterfaceGroupAreResolved) {
  EXPECT_EQ(zGetStaticResourceRefs().GetCount(), 3u);
  // Has to come before resolving: the references were built before the registry, and without their
  // class no manager could be found for them.
  zBindStaticResourceClasses();
  EXPECT_EQ(g_oStaticPicture.m_oRef.m_pResourceClass, TestResource::GetStaticMetaClass());
  zResolveStaticResourceRefs();
  EXPECT_FALSE(g_oStaticSystem.IsBound()) << "group 0 is bound by the engine, not by the interface pass";
  EXPECT_FALSE(g_oStaticNull.IsBound());
  ASSERT_TRUE(g_oStaticPicture.IsBound());
  EXPECT_STREQ(g_oStaticPicture.Get()->m_sContent.GetText(), "other pixels");
  // Statics outlive the fixture, so they let go here, before TearDown destroys the resources they
  // hold.
  zReleaseStaticResourceRefs();
  EXPECT_FALSE(g_oStaticPicture.IsBound());
}

// ---------------------------------------------------------------------------------------------------
// Unresolved references

namespace {
// Turns an unresolved reference into a test failure, for tests where none is expected.
void FailTheTestOnUnresolved(const zCString& path) { ADD_FAILURE() << "unresolved resource " << path.GetText(); }
}  // namespace

TEST(zCResourceRef, AnUnresolvedReferenceIsReportedOnceByItsPathAndTheCallerGoesOn) {
  zForgetUnresolvedResourceReports();
  const zCResourceRef missing("NoSuchArchive"_zl, "gone\\picture.png"_zl, nullptr);
  zCString path;
  missing.GetFilePath(path);
  testing::internal::CaptureStderr();
  missing.FailUnresolved();
  const std::string first = testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, "Error: " + std::string(path.GetText()) + ": is missing; nothing stands in\n");

  testing::internal::CaptureStderr();
  missing.FailUnresolved();
  // A copy is another object with the same path, so the silence shows that the record goes by
  // path.
  zCResourceRef(missing).FailUnresolved();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the same reference is told once";

  {
    const zCTestHook failing(&zSetUnresolvedResourceHook, &FailTheTestOnUnresolved);
    // A name not reported before, since a known one would be passed over. The failure the hook
    // adds is caught by the macro below, which passes only if it names the file.
    const zCResourceRef other("NoSuchArchive"_zl, "other.png"_zl, nullptr);
    EXPECT_NONFATAL_FAILURE(other.FailUnresolved(), "other.png");
  }
  zForgetUnresolvedResourceReports();
}

// The editor writes a reference field of a settings record through its meta member: the field lets
// its own resource go (it binds again on its next use) and takes the source's names.
TEST(zCTResourceRef, AFieldWriteLetsTheHeldResourceGoAndCopiesThePath) {
  struct Settings {
    // Gives the reference behind it an offset other than zero, so a write that ignored the offset
    // would miss it.
    zFloat m_fScale = 1.0f;
    zCTResourceRef<Texture> m_rIconTex;
  };
  zCMetaClass owner;
  zCMetaField* field =
      zNewMetaField<zCTResourceRef<Texture>>(&owner, 0x7E57A0C1, "m_rIconTex"_zl, zMemberOffset(&Settings::m_rIconTex));
  Texture held;
  Texture other;
  Settings settings;
  settings.m_rIconTex = zCTResourceRef<Texture>("ui"_zl, "old.png"_zl);
  // Bound after the assignment above, because assigning to a reference drops its binding.
  settings.m_rIconTex.GetHandle() = &held;
  zCTResourceRef<Texture> source("ui"_zl, "new.png"_zl);
  source.GetHandle() = &other;
  ASSERT_EQ(held.GetUseCount(), 1u);

  // The index -1 addresses the field as a whole; the array test below passes element numbers
  // instead.
  EXPECT_TRUE(field->SetValue(&settings, zCValueHolder(field->GetType(), &source, false), -1));
  EXPECT_EQ(held.GetUseCount(), 0u) << "the old handle's count is lowered by one";
  EXPECT_FALSE(settings.m_rIconTex.IsBound());
  EXPECT_EQ(other.GetUseCount(), 1u) << "the source's resource is not shared";
  EXPECT_TRUE(settings.m_rIconTex.m_sArchive.Equals("ui"_zl));
  EXPECT_TRUE(settings.m_rIconTex.m_sStream.Equals("new.png"_zl));
  // The write must leave the back pointer at the field itself; taken over from the source, it
  // would point at a local of this test.
  EXPECT_EQ(settings.m_rIconTex.GetHandle().m_pOwner, &settings.m_rIconTex);
}

// A fixed array of references (a library's textures) answers its declared count whatever it holds,
// writes one element at a time, and writes nothing for an index past its end.
TEST(zCTResourceRef, AFixedArrayFieldOfReferencesWritesOneElementAndNothingPastItsEnd) {
  struct Library {
    zCTResourceRef<Texture> m_arUiTextures[40];
  };
  zCMetaClass owner;
  zCMetaField* field =
      zNewMetaField<zCTResourceRef<Texture>[40]>(&owner, 0x7E57A0C2, "m_arUiTextures"_zl, zMemberOffset(&Library::m_arUiTextures));
  Library library;
  // The count comes from the declared type, not from how many elements are filled: all 40 are
  // still blank here.
  EXPECT_EQ(field->GetElementCount(&library), 40);
  const zCTResourceRef<Texture> source("ui"_zl, "cursor.png"_zl);
  const zCValueHolder held(field->GetType(), const_cast<zCTResourceRef<Texture>*>(&source), false);
  // 39 is the last element and 40 the first index past the end. The loop below then confirms that
  // the refused write has not landed in one of the elements 0 to 38.
  EXPECT_TRUE(field->SetValue(&library, held, 39));
  EXPECT_TRUE(library.m_arUiTextures[39].m_sStream.Equals("cursor.png"_zl));
  EXPECT_FALSE(field->SetValue(&library, held, 40));
  const zCTResourceRef<Texture> blank;
  for (zUInt i = 0; i < 39; ++i) EXPECT_TRUE(library.m_arUiTextures[i].m_sStream.Equals(blank.m_sStream)) << i;
}

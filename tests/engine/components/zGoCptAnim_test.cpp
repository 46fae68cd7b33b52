// The components that hold animations: what each holds while registered, the path drawing of the
// track component, the older stored name and versions of the geometry-animated component, and
// damaged data.

#include "engine/components/zGoCptAnim.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/math/zRecordingDrawer.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "zGeometryTestData.h"
#include "zTestFolder.h"
#include "zTestResources.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks the three components that hold animations against geometry and animation files written to
// a test folder. The registry has to exist before those files are made, since making them
// serializes objects of its classes. The registration tests follow a reference from unbound,
// through Register, back to unbound after Unregister. The format tests save a component, edit or
// cut the result to get older, later or damaged data, and load that into fresh components. The
// data root and the loaded resources are shared by the whole process, so the fixture puts them
// back after each test.
void BuildAnimCptRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),   Z_META_ANNOUNCE(zCResourceRef),     Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCVec2),           Z_META_ANNOUNCE(zCVec3),            Z_META_ANNOUNCE(zCQuaternion),
      Z_META_ANNOUNCE(zCBox3),           Z_META_ANNOUNCE(zCMatrix4),         Z_META_ANNOUNCE(zSVertex),
      Z_META_ANNOUNCE(zSTriangle),       Z_META_ANNOUNCE(zSTriangleMesh),    Z_META_ANNOUNCE(zCTexture),
      Z_META_ANNOUNCE(zIShaderParam),    Z_META_ANNOUNCE(zCShaderParamSet),  Z_META_ANNOUNCE(zCShaderVariant),
      Z_META_ANNOUNCE(zCShader),         Z_META_ANNOUNCE(zCTriBool),         Z_META_ANNOUNCE(zCMaterial),
      Z_META_ANNOUNCE(zCMeshBuffer),     Z_META_ANNOUNCE(zCMesh),            Z_META_ANNOUNCE(zCLocator),
      Z_META_ANNOUNCE(zCBone),           Z_META_ANNOUNCE(zCSkeleton),        Z_META_ANNOUNCE(zCGeometry),
      Z_META_ANNOUNCE(zCVec2ShaderParam), Z_META_ANNOUNCE(zIGameAtom),       Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),     Z_META_ANNOUNCE(zCGameObject),      Z_META_ANNOUNCE(zCPosRotGo),
      Z_META_ANNOUNCE(zCGoComponent),    Z_META_ANNOUNCE(zIGoPtr),           Z_META_ANNOUNCE(zCGoCptGeometry),
      Z_META_ANNOUNCE(zCAnimationTrack), Z_META_ANNOUNCE(zCAnimation),       Z_META_ANNOUNCE(zCAnimSetEntry),
      Z_META_ANNOUNCE(zCAnimSet),        Z_META_ANNOUNCE(zCAnimDictionnaryEntry), Z_META_ANNOUNCE(zCAnimDictionnary),
      Z_META_ANNOUNCE(zCGoCptGeometryAnim), Z_META_ANNOUNCE(zCGoCptAnimTrack), Z_META_ANNOUNCE(zCGoCptAnimDic),
  };
  // False when an earlier call in this process has already built the registry; that call also
  // attached the managers, and going on would attach them a second time.
  if (!zBuildTestRegistry(kRows)) return;
  for (zIResourceManager* manager : {&zGetShaderManager(), &zGetGeometryManager(), &zGetSkeletonManager(),
                                     &zGetMaterialManager(), &zGetAnimationManager(), &zTestResourceManager<zCAnimSet>()})
    zAddResourceManagerAttribute(*manager);
}

// Three different points, so a key that is missing or out of order shows when the drawn strip is
// compared. The file writer puts them at 0, 0.5 and 1 s, which fills the animation's one second.
const std::vector<zCVec3> kPathKeys = {zCVec3(0.0f, 0.0f, 0.0f), zCVec3(1.0f, 0.0f, 0.0f), zCVec3(1.0f, 2.0f, 0.0f)};

// A data root with the geometry "Geo/Cube.zgeo" and the animations "Anim/Path.zanm" (one track of
// three keys) and "Anim/Two.zanm" (two tracks); an owner in a scene.
class AnimComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildAnimCptRegistry();
    for (const char* folder : {"Geo", "Anim"}) {
      std::filesystem::create_directories(m_oRoot / folder);
      zTestFolder::Write(m_oRoot / (std::string(folder) + "/Archive.ini"), "[Updates]\nLoadOnDemand=0\n");
    }
    zTestFolder::Write(m_oRoot / "Geo/Cube.zgeo", zGeometryTestFile(1, -1));
    zTestFolder::Write(m_oRoot / "Anim/Path.zanm", zAnimationTestFile({kPathKeys}));
    zTestFolder::Write(m_oRoot / "Anim/Two.zanm", zAnimationTestFile({kPathKeys, kPathKeys}));
    // Kept for TearDown: the root is a global setting, and later tests would otherwise go on
    // looking in this fixture's folder.
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    // Comes after the files are written and the root is set, because the scan works on what the
    // current root holds; references such as "Anim" with "Path.zanm" resolve through the archives
    // it finds.
    zScanArchiveFolders(zEmptyViewA);
    m_oOwner.m_pScene = &m_oScene;
  }
  void TearDown() override {
    if (m_oOwner.IsRegistered()) m_oOwner.Unregister();
    // The owner has let go of its references by now; the resources loaded from this root are reset
    // before the previous root returns.
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
};

// A file of geometry version 1.0 holds only the geometry reference of the geometry fields.
std::string GeometryFieldsOfVersionZero(const std::string& text) {
  // Cuts from the x of the scale up to the archive name of the animation reference. This relies on
  // the caller's source, which has a scale with x = 2 and an animation in "Anim"; without the
  // latter, find answers npos and the second substr throws std::out_of_range.
  const size_t first = text.find("\t\tfloat|m_fX=2");
  const size_t anim = text.find("\t\ttxt|m_sArchive=Anim");
  return text.substr(0, first) + text.substr(anim);
}

// Counts the places where "Error:" stands, so two of them in one line count as two. Each search
// starts one character after the last hit, which keeps the loop moving; a text without the word
// gives 0.
int AnimErrorLines(const std::string& output) {
  int lines = 0;
  for (size_t at = output.find("Error:"); at != std::string::npos; at = output.find("Error:", at + 1)) ++lines;
  return lines;
}

TEST_F(AnimComponents, AGeometryAnimatedComponentHoldsItsAnimationOnlyWhileRegisteredAndWithoutOneIsAGeometry) {
  struct Case {
    const char* anim;  // null: the reference names nothing
    zUInt32 tracks;
  };
  const Case cases[] = {{nullptr, 0}, {"Path.zanm", 1}, {"Two.zanm", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anim ? c.anim : "(none)");
    // A new owner for each case and not the fixture's: the component lives only inside the loop
    // body, and a shared owner would go on listing components that are gone.
    zCPosRotGo owner;
    owner.m_pScene = &m_oScene;
    owner.m_v3InitPos = zCVec3(1.0f, 2.0f, 3.0f);
    zCGoCptGeometryAnim component;
    component.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
    if (c.anim) component.m_oAnimRef.Set("Anim"_zl, zCStringView::FromSz(c.anim));
    owner.AddComponent("geometry"_zl, &component);
    owner.Register();
    // The geometry part is built as a plain geometry component builds it.
    ASSERT_NE(component.GetNode(), nullptr);
    // Child 0 is this node because the root is empty when a case starts; the count of 0 checked
    // after Unregister keeps that true for the next case.
    EXPECT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetChild(0), component.GetNode());
    EXPECT_EQ(component.GetNode()->GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(component.GetAnimation() != nullptr, c.anim != nullptr);
    if (component.GetAnimation()) {
      EXPECT_EQ(component.GetAnimation()->m_vAnimTracks.GetCount(), c.tracks);
    }

    // Start and Stop reach the component through its owner, and only between Register and
    // Unregister.
    owner.Start();
    EXPECT_TRUE(component.IsStarted());
    owner.Stop();
    EXPECT_FALSE(component.IsStarted());

    owner.Unregister();
    EXPECT_EQ(component.GetNode(), nullptr);
    EXPECT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetChildCount(), 0u);
    // Holds for the case without an animation too, where the reference was never bound.
    EXPECT_FALSE(component.m_oAnimRef.IsBound());
    EXPECT_FALSE(component.m_oGeometryRef.IsBound());
  }
}

TEST_F(AnimComponents, TheGeometryAnimatedComponentSavesAfterTheGeometryFieldsAndReadsItsOlderForms) {
  zCGoCptGeometryAnim source;
  source.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  source.m_v3Scale = zCVec3(2.0f, 3.0f, 4.0f);
  source.m_oAnimRef.Set("Anim"_zl, "Path.zanm"_zl);
  source.m_bLoop = true;
  const std::string text = zTestSaveText(source);
  // Fatal, because the edits below look for pieces of this header: the component's own version
  // first, then that of its geometry base. If it read differently, the older forms could not be
  // made from it.
  ASSERT_NE(text.find("zCGoCptGeometryAnim[5159192](1.1)|zCGoCptGeometry[3862826](1.10)|"), std::string::npos) << text;
  // The animation reference comes after the last geometry field.
  EXPECT_LT(text.find("m_bUiGeometryVisible"), text.find("Path.zanm"));
  EXPECT_LT(text.find("Path.zanm"), text.find("m_bLoop"));

  // Puts the compared fields into one string, so a failure prints them together. The z of the
  // scale is enough to tell whether the geometry fields were read: 4 from the file, 1 by default.
  const auto summary = [](const zCGoCptGeometryAnim& c) {
    return zTestStr(c.m_oGeometryRef.m_sStream) + " " + zTestStr(c.m_oAnimRef.m_sArchive) + "/" +
           zTestStr(c.m_oAnimRef.m_sStream) + " scale " + std::to_string(c.m_v3Scale.m_fZ) + " loop " +
           std::to_string(c.m_bLoop);
  };
  zCGoCptGeometryAnim fromText, fromBinary;
  ASSERT_TRUE(zTestLoadText(fromText, text));
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(source)));
  EXPECT_EQ(summary(fromText), summary(source));
  EXPECT_EQ(summary(fromBinary), summary(source));

  // The first case lowers only the component's own version, which is why its pattern runs on into
  // the name of the base, and removes the loop line. The second changes the stored class name and
  // keeps the id. The third lowers the base's version and cuts its later fields: the scale falls
  // back to 1, while the loop flag, governed by the component's own version 1.1, is still read as
  // 1.
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  } const cases[] = {
      {"version 1.0 has no loop flag",
       zTestReplace(zTestReplace(text, "](1.1)|zCGoCptGeometry", "](1.0)|zCGoCptGeometry"), "\tbool|m_bLoop=1\n", ""),
       "Cube.zgeo Anim/Path.zanm scale 4.000000 loop 0"},
      {"the class's older name", zTestReplace(text, "zCGoCptGeometryAnim[5159192]", "zCGoCptGeometryAnm[5159192]"),
       "Cube.zgeo Anim/Path.zanm scale 4.000000 loop 1"},
      {"an older geometry version gates the geometry fields",
       GeometryFieldsOfVersionZero(zTestReplace(text, "zCGoCptGeometry[3862826](1.10)", "zCGoCptGeometry[3862826](1.0)")),
       "Cube.zgeo Anim/Path.zanm scale 1.000000 loop 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCGoCptGeometryAnim loaded;
    ASSERT_TRUE(zTestLoadText(loaded, c.text)) << c.text;
    EXPECT_EQ(summary(loaded), c.expected);
    EXPECT_EQ(loaded.GetMetaClass(), zCGoCptGeometryAnim::GetStaticMetaClass());
  }
}

TEST_F(AnimComponents, TheTrackComponentDrawsTheKeysOfItsOnlyTrackAsOneLineStrip) {
  struct Case {
    const char* anim;
    bool registered;
    bool draws;
  };
  // Both tracks of "Two.zanm" hold the same keys as "Path.zanm", so it is the number of tracks
  // alone that stops the drawing.
  const Case cases[] = {
      {"Path.zanm", true, true},
      {"Two.zanm", true, false},
      {nullptr, true, false},
      {"Path.zanm", false, false},  // nothing is loaded before registration
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.anim ? c.anim : "(none)") + (c.registered ? " registered" : ""));
    zCPosRotGo owner;
    owner.m_pScene = &m_oScene;
    zCGoCptAnimTrack component;
    if (c.anim) component.m_oAnimRef.Set("Anim"_zl, zCStringView::FromSz(c.anim));
    owner.AddComponent("path"_zl, &component);
    if (c.registered) owner.Register();
    zCStripRecordingDrawer drawer;
    component.DrawDebug(drawer);
    if (c.draws) {
      // Fatal, because the next checks index the first call. One operation for three keys means a
      // single strip, not one line for each pair of points.
      ASSERT_EQ(drawer.Ops(), std::vector<std::string>{"LineStrip"});
      EXPECT_EQ(drawer.calls[0].points, kPathKeys);
      EXPECT_EQ(drawer.calls[0].params.m_cColor, zSDrawParams::zSDrawParamsDefault.m_cColor);
    } else {
      EXPECT_TRUE(drawer.calls.empty());
    }
    if (c.registered) owner.Unregister();
    // Covers the case that was never registered as well: DrawDebug must not bind the reference on
    // its own.
    EXPECT_FALSE(component.m_oAnimRef.IsBound());
  }
}

TEST_F(AnimComponents, TheTrackComponentSavesOnlyItsReference) {
  zCGoCptAnimTrack source;
  source.m_oAnimRef.Set("Anim"_zl, "Path.zanm"_zl);
  // Set away from its default, so a flag that got into the file would show both in the text and in
  // the loaded copies.
  source.m_bLoop = true;
  const std::string text = zTestSaveText(source);
  EXPECT_NE(text.find("zCGoCptAnimTrack[5159821](1.1)|zCGoComponent"), std::string::npos) << text;
  EXPECT_EQ(text.find("m_bLoop"), std::string::npos) << text;
  zCGoCptAnimTrack fromText, fromBinary;
  ASSERT_TRUE(zTestLoadText(fromText, text));
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(source)));
  for (const zCGoCptAnimTrack* loaded : {&fromText, &fromBinary}) {
    EXPECT_EQ(zTestStr(loaded->m_oAnimRef.m_sStream), "Path.zanm");
    EXPECT_FALSE(loaded->m_bLoop);
  }
}

TEST_F(AnimComponents, TheDictionaryComponentLoadsItsEntriesWhileRegisteredAndSavesTheDictionary) {
  zCGoCptAnimDic component;
  zCAnimDictionnaryEntry& walk = component.m_oAnimDic.m_vEntries.AppendDefault();
  walk.m_sEntryName = "walk"_zl;
  walk.m_rAnim.Set("Anim"_zl, "Path.zanm"_zl);
  // This entry gets a name and no file. It stays in the dictionary and in the saved data, and Find
  // answers an empty handle for it even while the component is registered.
  zCAnimDictionnaryEntry& idle = component.m_oAnimDic.m_vEntries.AppendDefault();
  idle.m_sEntryName = "idle"_zl;
  // The text is saved before registration and the binary form after Unregister, so the loads below
  // also show that binding the entries leaves their stored names as they were.
  const std::string text = zTestSaveText(component);

  m_oOwner.AddComponent("anims"_zl, &component);
  EXPECT_TRUE(component.m_oAnimDic.Find("walk"_zl).IsEmpty());
  m_oOwner.Register();
  const zCResourceHandle& found = component.m_oAnimDic.Find("walk"_zl);
  ASSERT_FALSE(found.IsEmpty());
  EXPECT_EQ(static_cast<zCAnimation*>(found.Peek())->m_vAnimTracks.GetCount(), 1u);
  EXPECT_TRUE(component.m_oAnimDic.Find("idle"_zl).IsEmpty());
  // The component is local while the owner belongs to the fixture, so it has to be unregistered
  // here: by the time TearDown runs, the component is gone.
  m_oOwner.Unregister();
  EXPECT_FALSE(component.m_oAnimDic.m_vEntries[0].m_rAnim.IsBound());

  zCGoCptAnimDic fromText, fromBinary;
  ASSERT_TRUE(zTestLoadText(fromText, text));
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(component)));
  for (const zCGoCptAnimDic* loaded : {&fromText, &fromBinary}) {
    ASSERT_EQ(loaded->m_oAnimDic.m_vEntries.GetCount(), 2u);
    EXPECT_EQ(zTestStr(loaded->m_oAnimDic.m_vEntries[0].m_sEntryName), "walk");
    EXPECT_EQ(zTestStr(loaded->m_oAnimDic.m_vEntries[0].m_rAnim.m_sStream), "Path.zanm");
    EXPECT_EQ(zTestStr(loaded->m_oAnimDic.m_vEntries[1].m_sEntryName), "idle");
  }
}

TEST_F(AnimComponents, DataOfALaterVersionOrCutShortIsRefusedWithOneErrorLine) {
  // Each source sets something away from its default, the loop flag, a reference or an entry, so
  // that a target which kept it from refused data would be noticed.
  zCGoCptGeometryAnim geometrySource;
  geometrySource.m_oAnimRef.Set("Anim"_zl, "Path.zanm"_zl);
  geometrySource.m_bLoop = true;
  const std::string geometry = zTestSaveText(geometrySource);
  zCGoCptAnimTrack trackSource;
  trackSource.m_oAnimRef.Set("Anim"_zl, "Path.zanm"_zl);
  const std::string track = zTestSaveText(trackSource);
  const std::string trackBytes = zTestSaveBinary(trackSource);
  zCGoCptAnimDic dicSource;
  dicSource.m_oAnimDic.m_vEntries.AppendDefault().m_sEntryName = "walk"_zl;
  const std::string dic = zTestSaveText(dicSource);
  enum Kind { kGeometry, kTrack, kDic };
  // The current versions are 1.1 for the first two components and 1.0 for the dictionary, so a
  // later minor and a later major number are tried on each: 1.2 and 2.1, or 1.1 and 2.0. The
  // binary cut keeps four of the nine letters of "Path.zanm", which ends the data in the middle of
  // a string.
  struct Case {
    const char* what;
    std::string text;
    Kind kind;
    bool binary = false;
  } const cases[] = {
      {"geometry animated 1.2", zTestReplace(geometry, "](1.1)|zCGoCptGeometry", "](1.2)|zCGoCptGeometry"), kGeometry},
      {"geometry animated 2.1", zTestReplace(geometry, "](1.1)|zCGoCptGeometry", "](2.1)|zCGoCptGeometry"), kGeometry},
      {"geometry animated cut before its loop flag", geometry.substr(0, geometry.find("\tbool|m_bLoop")), kGeometry},
      {"track 1.2", zTestReplace(track, "](1.1)|zCGoComponent", "](1.2)|zCGoComponent"), kTrack},
      {"track 2.1", zTestReplace(track, "](1.1)|zCGoComponent", "](2.1)|zCGoComponent"), kTrack},
      // A text cut among texts reads the missing ones as empty: the binary form shows the cut.
      {"track cut inside its reference", trackBytes.substr(0, trackBytes.find("Path.zanm") + 4), kTrack, true},
      {"dictionary 1.1", zTestReplace(dic, "](1.0)|zCGoComponent", "](1.1)|zCGoComponent"), kDic},
      {"dictionary 2.0", zTestReplace(dic, "](1.0)|zCGoComponent", "](2.0)|zCGoComponent"), kDic},
      {"dictionary cut inside its entries", dic.substr(0, dic.find("walk")), kDic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCGoCptGeometryAnim geometryTarget;
    zCGoCptAnimTrack trackTarget;
    zCGoCptAnimDic dicTarget;
    // Indexed by Kind, so this order has to match the enum: geometry, track, dictionary.
    zISerializable* targets[] = {&geometryTarget, &trackTarget, &dicTarget};
    // The capture spans one load and is taken before the next case starts, so the count below
    // belongs to this load alone.
    testing::internal::CaptureStderr();
    const bool ok = c.binary ? zTestLoadBinary(*targets[c.kind], c.text) : zTestLoadText(*targets[c.kind], c.text);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_EQ(AnimErrorLines(errors), 1) << errors;
    // All three targets are checked in every case. The two that were not loaded pass on their
    // defaults; the loaded one passes only if the refused data left this field untouched.
    EXPECT_FALSE(geometryTarget.m_bLoop);
    EXPECT_TRUE(trackTarget.m_oAnimRef.IsNull());
    EXPECT_EQ(dicTarget.m_oAnimDic.m_vEntries.GetCount(), 0u);
  }
}

}  // namespace

/*
 * Checks a geometry component without a window: what its registration builds in the scene graph,
 * how later changes reach the node, and how its text and binary forms read back. The fixture
 * writes small geometry files into a test folder and makes it the data root; registering the owner
 * then loads the named file and hangs one node under the scene root, and unregistering takes both
 * away. Frame updates the scene, which moves the texture slide through an updater shared by the
 * sliding components. The saved-form tests write text for a chosen class version, load it and
 * compare a summary or a row of flags.
 */
#include "engine/components/zGoCptGeometry.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zResourceImporter.h"
#include "common/reflection/zBinarySaver.h"
#include "common/streams/zMemoryStream.h"
#include "engine/components/zGoCptSharedUpdater.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zSceneGraph.h"
#include "engine/scene3d/zSkeleton.h"
#include "common/math/zRecordingDrawer.h"
#include "zGeometryTestData.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The "UvSlide" parameter, which the component adds to the first set of its override record 0.
zCVec2ShaderParam* UvSlideOf(zCGoCptGeometry& component) {
  // The cast gives null when the parameter is missing as well as when it has another type, so the
  // tests can take null as "no slide here".
  return dynamic_cast<zCVec2ShaderParam*>(component.GetOverride(0).m_oVxParams.FindParam(zShaderParamId("UvSlide"_zl)));
}

// A data root with geometry files: "Cube" (one mesh), "Two" (two meshes), "Boned" (one mesh and a
// skeleton of two bones), "Boneless" (one mesh and a skeleton without bones).
class GeometryComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildComponentRegistry();
    std::filesystem::create_directories(m_oRoot / "Geo");
    zTestFolder::Write(m_oRoot / "Geo/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    // The numbers are the meshes and the bones. -1 writes no skeleton at all, while 0 writes a
    // skeleton that has no bones; the component has to cope with both.
    WriteGeometry("Cube.zgeo", 1, -1);
    WriteGeometry("Two.zgeo", 2, -1);
    WriteGeometry("Boned.zgeo", 1, 2);
    WriteGeometry("Boneless.zgeo", 1, 0);
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    // The scan looks below the current data root, so it comes after the files are written and the
    // root is set.
    zScanArchiveFolders(zEmptyViewA);
    // The start position and rotation differ from a new node's defaults, so a node that did not
    // take over the owner's transform is noticed.
    m_oOwner.m_v3InitPos = zCVec3(1.0f, 2.0f, 3.0f);
    m_oOwner.m_qInitRot = zCQuaternion(0.0f, 0.0f, 0.70710678f, 0.70710678f);
    m_oOwner.m_pScene = &m_oScene;
  }
  void TearDown() override {
    // The override records keep their material's handle past unregistration; it goes before the
    // resources do, not in the component's destructor after them.
    for (zUInt32 i = 0; i < zCGoCptGeometry::kOverrideCount; ++i) m_oComponent.GetOverride(i).m_hMaterial.Release();
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }

  void WriteGeometry(const char* name, int meshes, int bones) {
    zTestFolder::Write(m_oRoot / (std::string("Geo/") + name), zGeometryTestFile(meshes, bones));
  }

  // The component, named, in the owner; registered when the owner is.
  zCGoCptGeometry& Add(const char* stream) {
    // A null name leaves the reference empty, for the tests of a component without geometry.
    if (stream) m_oComponent.m_oGeometryRef.Set("Geo"_zl, zCStringView::FromSz(stream));
    m_oOwner.AddComponent("geometry"_zl, &m_oComponent);
    return m_oComponent;
  }
  void RegisterOwner() { m_oOwner.Register(); }
  void UnregisterOwner() { m_oOwner.Unregister(); }
  // This runs the scene's whole update with the given step. The slide test depends on that, since
  // it reads the running time that the scene adds up.
  void Frame(zFloat dt) {
    const zSTimePair time{dt, 0.0f};
    m_oScene.Update(&time);
  }
  zUInt32 SceneNodes() const { return m_oScene.m_oSceneGraph.m_oRoot.GetChildCount(); }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCptGeometry m_oComponent;
};

// Each field is set away from its default before the registration, because the registration is
// what copies them to the new node.
TEST_F(GeometryComponents, RegisteringBuildsANodeUnderTheSceneRootWithTheOwnersTransformAndTheFlags) {
  zCGoCptGeometry& component = Add("Cube.zgeo");
  component.m_v3Scale = zCVec3(2.0f, 3.0f, 4.0f);
  component.m_bSelfIllum = true;
  component.m_bCastsShadow = false;
  component.m_bReceivesShadow = false;
  component.m_bNoLightCulling = true;
  RegisterOwner();
  ASSERT_EQ(SceneNodes(), 1u);
  zCBasic3dGraphNode* node = component.GetNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetChild(0), node);
  EXPECT_EQ(node->GetFirstObject(), component.GetGraphicObject());
  EXPECT_EQ(node->GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(node->m_qRotation, m_oOwner.m_qInitRot);
  EXPECT_EQ(node->m_v3Scale, zCVec3(2.0f, 3.0f, 4.0f));
  EXPECT_TRUE(node->m_bSelfIllum);
  EXPECT_FALSE(node->m_bCastsShadow);
  EXPECT_FALSE(node->m_bReceivesShadow);
  EXPECT_TRUE(node->m_bNoLightCulling);
  // The node is built dirty, so the next transform update computes its world matrix from the
  // values checked above.
  EXPECT_TRUE(node->m_bDirty);

  UnregisterOwner();
  EXPECT_EQ(SceneNodes(), 0u);
  EXPECT_EQ(component.GetNode(), nullptr);
  EXPECT_EQ(component.GetGraphicObject(), nullptr);
  EXPECT_FALSE(component.m_oGeometryRef.IsBound()) << "the geometry is held only while registered";
  EXPECT_FALSE(component.IsRegistered());
}

// A component counts as registered even when its reference is empty or names no file; it just has
// no node. Only a skeleton with at least one bone yields the animated object, so "Boneless" gets
// the plain one.
TEST_F(GeometryComponents, WhatARegistrationBuildsDependsOnWhatTheReferenceYields) {
  struct Case {
    const char* stream;  // null: the empty reference
    bool node;
    bool animated;
  };
  const Case cases[] = {
      {nullptr, false, false},         {"Missing.zgeo", false, false}, {"Cube.zgeo", true, false},
      {"Boneless.zgeo", true, false}, {"Boned.zgeo", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream ? c.stream : "(empty)");
    // Each row has its own owner and component, so nothing built for one row can satisfy the
    // checks of the next. The owner unregisters before both go out of scope.
    zCPosRotGo owner;
    owner.m_pScene = &m_oScene;
    zCGoCptGeometry component;
    if (c.stream) component.m_oGeometryRef.Set("Geo"_zl, zCStringView::FromSz(c.stream));
    owner.AddComponent("geometry"_zl, &component);
    // The missing file may report an error. Capturing the stream keeps it out of the test's
    // output; the text itself is not checked.
    testing::internal::CaptureStderr();
    owner.Register();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(component.IsRegistered());
    EXPECT_EQ(component.GetNode() != nullptr, c.node);
    EXPECT_EQ(SceneNodes(), c.node ? 1u : 0u);
    EXPECT_EQ(dynamic_cast<zCAnimGraphic3dObject*>(component.GetGraphicObject()) != nullptr, c.animated);
    // The slide speed is 0 by default, and without a speed the component creates no parameter.
    EXPECT_EQ(UvSlideOf(component), nullptr);
    owner.Unregister();
    EXPECT_EQ(SceneNodes(), 0u);
    EXPECT_FALSE(component.IsRegistered());
  }
}

TEST_F(GeometryComponents, OwnersMoveScaleAndReparentTheNode) {
  zCGoCptGeometry& component = Add("Cube.zgeo");
  // Without a node the operations only store.
  component.SetScale(3.0f);
  // One number sets all three axes, and it is stored although there is no node to pass it to.
  EXPECT_EQ(component.m_v3Scale, zCVec3(3.0f, 3.0f, 3.0f));
  component.m_bConstrainToUniformScale = false;
  component.m_v3Scale = zCVec3(1.0f, 2.0f, 3.0f);
  RegisterOwner();
  zCBasic3dGraphNode* node = component.GetNode();
  ASSERT_NE(node, nullptr);
  // The update clears the dirty flag left by the registration. Without that, the later checks of
  // the flag would pass even if the operation between them did not set it.
  node->UpdateTransforms(true);
  // This setter does more than store its flag. It also turns on the uniform constraint and applies
  // it at once, so the scale (1, 2, 3) becomes (1, 1, 1) on the node.
  component.SetGoRestrictsToUniformScale(true);
  EXPECT_TRUE(component.m_bConstrainToUniformScale);
  EXPECT_EQ(node->m_v3Scale, zCVec3(1.0f, 1.0f, 1.0f)) << "x copied to y and z";
  EXPECT_TRUE(node->m_bDirty);
  node->UpdateTransforms(true);
  component.SetNodePosition(zCVec3(5.0f, 0.0f, 0.0f));
  EXPECT_EQ(node->GetPosition(), zCVec3(5.0f, 0.0f, 0.0f));
  EXPECT_TRUE(node->m_bDirty);
  zSBounds bounds;
  component.GetBounds(bounds);
  // The bounds are the geometry's own box, without the node's transform: the node stands at x = 5
  // here and the box has not moved.
  EXPECT_EQ(bounds.m_oBox, component.m_oGeometryRef.Peek()->GetBox());

  node->UpdateTransforms(true);
  component.SetVisible(false);
  EXPECT_FALSE(component.GetGraphicObject()->IsVisible());
  EXPECT_TRUE(node->m_bDirty);
  component.SetVisible(true);
  EXPECT_TRUE(component.GetGraphicObject()->IsVisible());
  component.SetSelfIllum(true);
  component.SetNoLightCulling(true);
  // Writing the field alone is a plain store. The call after it passes the value to the node, so
  // the two belong together.
  component.m_bCastsShadow = false;
  component.ApplyCastsShadow();
  EXPECT_TRUE(node->m_bSelfIllum);
  EXPECT_TRUE(node->m_bNoLightCulling);
  EXPECT_FALSE(node->m_bCastsShadow);

  zCBasic3dGraphNode parent;
  component.SetParentNode(&parent);
  EXPECT_EQ(node->GetParent(), &parent);
  EXPECT_EQ(SceneNodes(), 0u);
  // The node goes back to the scene root before the unregistration. The parent is a local of this
  // test, and it must not hold the node when it goes out of scope.
  component.SetParentNode(&m_oScene.m_oSceneGraph.m_oRoot);
  EXPECT_EQ(SceneNodes(), 1u);
  UnregisterOwner();
  EXPECT_EQ(parent.GetChildCount(), 0u);
  zSBounds none;
  component.GetBounds(none);
  // Without a node the bounds come back as the empty box, so a caller gets a defined value from an
  // unregistered component as well.
  EXPECT_EQ(none.m_oBox, zCBox3::Empty);
}

TEST_F(GeometryComponents, OverrideEntriesPastTheMeshesAreClearedAtRegistration) {
  zCGoCptGeometry& component = Add("Two.zgeo");
  // All four entries get a name, but the file has two meshes, so entries 2 and 3 have no mesh to
  // apply to.
  for (zCTResourceRef<zCMaterial>& material : component.m_oOverrideMat) material.Set("Mat"_zl, "Red.mat"_zl);
  testing::internal::CaptureStderr();
  RegisterOwner();
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(component.m_oOverrideMat[0].IsNull());
  EXPECT_FALSE(component.m_oOverrideMat[1].IsNull());
  for (int i : {2, 3}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(component.m_oOverrideMat[i].IsNull());
    // A cleared entry holds these two marker names instead of empty strings, and they are also
    // what a save would write.
    EXPECT_EQ(component.m_oOverrideMat[i].m_sArchive, zCString(">NULL_ARCHIVE"_zl));
    EXPECT_EQ(component.m_oOverrideMat[i].m_sStream, zCString(">NULL_STREAM"_zl));
  }
  // The entries that remain name a material: their records are in use.
  EXPECT_TRUE(component.GetOverride(0).m_uInUse);
  // The fixture writes no "Mat" folder, so no material stands behind these names. A record is in
  // use because its entry names a material, not because one was loaded.
  EXPECT_TRUE(component.GetOverride(1).m_uInUse);
  EXPECT_FALSE(component.GetOverride(2).m_uInUse);
  zCGraphic3dObject* object = component.GetGraphicObject();
  EXPECT_EQ(object->GetMaterialOverride(0), &component.GetOverride(0));
  EXPECT_EQ(object->GetMaterialOverride(1), &component.GetOverride(1));
  EXPECT_EQ(object->GetMaterialOverride(2), nullptr) << "a record with nothing in it is not pointed at";
  UnregisterOwner();
  // Unregistering releases the material reference, just as it does the geometry's.
  EXPECT_FALSE(component.m_oOverrideMat[0].IsBound());
}

TEST_F(GeometryComponents, AnEmptyReferenceDrawsNoSelectionAndAShownGeometryDrawsEveryMeshInWireframe) {
  zCRecordingDrawer drawer;
  zSGoDrawParams selected;
  selected.m_bSelected = 1;
  selected.m_cColor = zCColor(1.0f, 0.5f, 0.0f, 1.0f);
  {
    // This is the fixture's one component, which is used again below. It has to be unregistered
    // and removed from the owner first, since Add puts it in a second time.
    zCGoCptGeometry& empty = Add(nullptr);
    RegisterOwner();
    EXPECT_FALSE(empty.DrawSelection(drawer, selected));
    UnregisterOwner();
    m_oOwner.RemoveComponent(&empty);
  }
  zCGoCptGeometry& component = Add("Two.zgeo");
  RegisterOwner();
  EXPECT_FALSE(component.DrawSelection(drawer, zSGoDrawParams{})) << "neither selected nor hovered";
  EXPECT_TRUE(drawer.calls.empty());
  // The drawn matrix is compared with the node's world matrix, so that matrix is brought up to
  // date first.
  component.GetNode()->UpdateTransforms(true);
  EXPECT_TRUE(component.DrawSelection(drawer, selected));
  // Each of the two meshes gives one call, and both use the same node matrix.
  ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"TriangleMeshAt", "TriangleMeshAt"}));
  for (const zCRecordingDrawer::zSCall& call : drawer.calls) {
    EXPECT_TRUE(call.params.m_bWireframe);
    EXPECT_EQ(call.params.m_cColor, selected.m_cColor);
    EXPECT_EQ(call.params.m_fWidth, 1.0f);
    EXPECT_EQ(call.matrix, component.GetNode()->GetWorldMatrix());
  }
  component.SetVisible(false);
  // A hidden object is refused although the selection flag is still set, and the result tells the
  // caller that nothing was drawn.
  EXPECT_FALSE(component.DrawSelection(drawer, selected)) << "hidden";
  UnregisterOwner();
}

TEST_F(GeometryComponents, TheDisplayNameIsTheFilesNameWithoutFoldersAndFbx) {
  struct Case {
    const char* stream;
    const char* name;
  };
  // Both kinds of slash end a folder. The ".fbx" part is taken out in any letter case and wherever
  // it stands: "hull.fbx.zgeo" keeps its other ending and becomes "hull.zgeo", and "a.Fbx.fbx"
  // loses both and becomes "a".
  const Case cases[] = {
      {"Models\\Ship.FBX", "Ship"}, {"Models/Sub\\hull.fbx.zgeo", "hull.zgeo"}, {"a.Fbx.fbx", "a"}, {"Plain", "Plain"},
  };
  for (const Case& c : cases) {
    zCGoCptGeometry component;
    component.m_oGeometryRef.Set("Geo"_zl, zCStringView::FromSz(c.stream));
    EXPECT_EQ(zTestStr(component.GetDisplayName()), c.name) << c.stream;
  }
  zCGoCptGeometry component;
  // Without a geometry the name falls back to the class label, and a component name takes the
  // label's place once it is set.
  EXPECT_EQ(zTestStr(component.GetDisplayName()), "Geometry component") << "the class label";
  component.m_sComponentName = "hull"_zl;
  EXPECT_EQ(zTestStr(component.GetDisplayName()), "hull");
}

using zTGeometrySliderUpdater = zCTClassUpdater<zCGoCptGeometry, 0, &zCGoCptGeometry::StepUvSlide>;

TEST_F(GeometryComponents, UvSlideFollowsTheScenesRunningTimeNotASumOfSteps) {
  zCGoCptGeometry& component = Add("Cube.zgeo");
  component.m_v2UvSlideSpeed = zCVec2(0.5f, 0.0f);
  RegisterOwner();
  zCVec2ShaderParam* slide = UvSlideOf(component);
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(component.GetOverride(0).m_oVxParams.UiGetParams().GetCount(), 1u) << "in the first set of record 0";
  // Made after the records were pointed at: without a material or a forced pass, record 0 reaches
  // mesh 0 only from the next registration on.
  EXPECT_EQ(component.GetGraphicObject()->GetMaterialOverride(0), nullptr);
  Frame(1.0f);
  EXPECT_EQ(slide->m_tValue, zCVec2(0.5f, 0.0f));
  // The flag is cleared by hand, so finding it set after the next frame proves that this step
  // marked the new value as changed.
  slide->m_bChanged = 0;
  Frame(2.0f);
  // The scene has run 1 + 2 = 3 seconds by now, and 0.5 times 3 gives 1.5.
  EXPECT_EQ(slide->m_tValue, zCVec2(1.5f, 0.0f)) << "0.5 x 3 s";
  EXPECT_TRUE(slide->m_bChanged);

  UnregisterOwner();
  EXPECT_EQ(zTGeometrySliderUpdater::Find(m_oScene.m_oUpdaters), nullptr);
  // The parameter belongs to the override record, which survives the unregistration. That is why
  // this pointer can still be compared and used.
  EXPECT_EQ(UvSlideOf(component), slide) << "kept for the next registration";
  RegisterOwner();
  EXPECT_EQ(UvSlideOf(component), slide);
  EXPECT_EQ(component.GetOverride(0).m_oVxParams.UiGetParams().GetCount(), 1u) << "not made twice";
  // The record already holds the parameter when the second registration hands the records to the
  // object, so this time it counts as filled and mesh 0 gets it.
  EXPECT_EQ(component.GetGraphicObject()->GetMaterialOverride(0), &component.GetOverride(0));
  UnregisterOwner();
}

TEST_F(GeometryComponents, SlidingComponentsOfASceneShareOneUpdaterThatGoesWithTheLast) {
  zCGoCptGeometry& first = Add("Cube.zgeo");
  first.m_v2UvSlideSpeed = zCVec2(1.0f, 0.0f);
  zCPosRotGo other;
  other.m_pScene = &m_oScene;
  // The third component keeps the default speed of 0. It shares an owner with a sliding one, which
  // shows that joining is decided for each component and not for each owner.
  zCGoCptGeometry second, still;
  second.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  second.m_v2UvSlideSpeed = zCVec2(0.0f, 2.0f);
  still.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  other.AddComponent("second"_zl, &second);
  other.AddComponent("still"_zl, &still);
  RegisterOwner();
  other.Register();
  auto* updater = zTGeometrySliderUpdater::Find(m_oScene.m_oUpdaters);
  ASSERT_NE(updater, nullptr);
  EXPECT_EQ(updater->GetObjects().GetCount(), 2u) << "the still component does not join";
  EXPECT_EQ(UvSlideOf(still), nullptr);
  EXPECT_EQ(updater->GetPriority(), 0);
  Frame(0.5f);
  // Half a second at speed 1 gives 0.5 in x, and at speed 2 it gives 1.0 in y. The shared updater
  // steps both, each with its own speed.
  EXPECT_EQ(UvSlideOf(first)->m_tValue, zCVec2(0.5f, 0.0f));
  EXPECT_EQ(UvSlideOf(second)->m_tValue, zCVec2(0.0f, 1.0f));

  UnregisterOwner();
  // The second component still slides, so the same updater object has to stay. It goes only when
  // that one leaves as well.
  EXPECT_EQ(zTGeometrySliderUpdater::Find(m_oScene.m_oUpdaters), updater);
  other.Unregister();
  EXPECT_EQ(zTGeometrySliderUpdater::Find(m_oScene.m_oUpdaters), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

const char kGeometryTextHeader[] = "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n";

// The class chain as the saver writes it, with the component's own class at 1.<minor>.
std::string GeometryChain(int minor) {
  // The chain is cut from a real save, so the base classes carry their current versions and class
  // numbers without being repeated here. Only the component's own version is exchanged.
  zCGoCptGeometry component;
  const std::string saved = zTestSaveText(component);
  const size_t from = saved.find("Object=");
  const size_t to = saved.find("{\n", from);
  EXPECT_NE(to, std::string::npos);
  // The two extra characters keep the opening brace and its line end, so the caller can append
  // fields right away.
  std::string chain = saved.substr(from, to + 2 - from);
  return zTestReplace(chain, "zCGoCptGeometry[3862826](1.10)",
                      "zCGoCptGeometry[3862826](1." + std::to_string(minor) + ")");
}

// A component as files of class version 1.<minor> hold it, every field away from its default.
std::string StoredGeometryText(int minor) {
  // Fields are read in the order they are stored, so each line below has to stay in its place,
  // under the versions that wrote it. Version 0 ends after the geometry reference.
  std::string t = kGeometryTextHeader + GeometryChain(minor) +
                  "\t\ttxt|m_sArchive=Geo\n\t\ttxt|m_sStream=Cube.zgeo\n\t\ttxt|=\n";
  // Versions 1 to 7 hold a single scale and from 8 on there are three. Version 0 has none, and its
  // component keeps the default of 1.
  if (minor >= 1 && minor <= 7) t += "\tfloat|m_fScale=2\n";
  if (minor >= 8) t += "\t\tfloat|m_fX=2\n\t\tfloat|m_fY=3\n\t\tfloat|m_fZ=4\n";
  if (minor >= 2)
    t += "\tbool|m_bCastsShadow=0\n\tbool|m_bReceivesShadow=0\n\tbool|m_bSelfIllum=1\n\ttxt|m_sForcePass=scene.Opaque\n";
  if (minor >= 3) t += "\t\tfloat|m_fX=0.5\n\t\tfloat|m_fY=0.25\n";
  // Only these two versions carry a link to a material library. The component keeps nothing of it,
  // but the reader has to step over it or the fields that follow would be misread.
  if (minor == 4 || minor == 5) t += "\t\tint|iVersion=2\n\t\ttxt|m_sTargetName=Library\n\ttxt|sMaterialLibraryName=Lib\n";
  if (minor >= 5) t += "\t\ttxt|m_sArchive=Mat\n\t\ttxt|m_sStream=A.mat\n\t\ttxt|=\n";
  // Version 5 has one override material, and from 6 on three more follow directly after it.
  if (minor >= 6) {
    for (const char* name : {"B.mat", "C.mat", "D.mat"})
      t += std::string("\t\ttxt|m_sArchive=Mat\n\t\ttxt|m_sStream=") + name + "\n\t\ttxt|=\n";
  }
  if (minor >= 7) t += "\tbool|m_bNoLightCulling=1\n";
  if (minor >= 8) t += "\tbool|m_bConstrainToUniformScale=0\n";
  if (minor >= 9) t += "\tbool|m_bGoRestrictsToUniformScale=1\n";
  if (minor >= 10) t += "\tbool|m_bUiGeometryVisible=0\n";
  return t + "}\n";
}

std::string GeometrySummary(const zCGoCptGeometry& c) {
  std::string mats;
  // An empty entry becomes a dash, so the place of each material stays visible: "A.mat---" means
  // that only entry 0 is set.
  for (const zCTResourceRef<zCMaterial>& m : c.m_oOverrideMat) mats += m.IsNull() ? std::string("-") : zTestStr(m.m_sStream);
  char text[256];
  // The digits come in pairs: "shadow" shows casting, then receiving, and "uniform" shows the
  // component's own constraint, then the one set for its owner.
  std::snprintf(text, sizeof text, "%s scale %g,%g,%g shadow %d%d illum %d pass '%s' uv %g,%g mats %s culling %d uniform %d%d shown %d",
                zTestStr(c.m_oGeometryRef.m_sStream).c_str(), c.m_v3Scale.m_fX, c.m_v3Scale.m_fY, c.m_v3Scale.m_fZ,
                c.m_bCastsShadow, c.m_bReceivesShadow, c.m_bSelfIllum, zTestStr(c.m_sForcePass).c_str(),
                c.m_v2UvSlideSpeed.m_fX, c.m_v2UvSlideSpeed.m_fY, mats.c_str(), c.m_bNoLightCulling,
                c.m_bConstrainToUniformScale, c.m_bGoRestrictsToUniformScale, c.m_bUiGeometryVisible);
  return text;
}

TEST_F(GeometryComponents, EachStoredVersionReadsTheFieldsItHadAndConvertsTheOldScale) {
  struct Case {
    int minor;
    const char* expected;
  };
  // The rows stand where the layout changes. 3 and 4 expect the same result, because 4 adds only
  // the library link; 5 adds the first material and 6 the rest; at 8 the single scale 2 gives way
  // to 2, 3, 4.
  const Case cases[] = {
      {0, "Cube.zgeo scale 1,1,1 shadow 11 illum 0 pass '' uv 0,0 mats ---- culling 0 uniform 10 shown 1"},
      {1, "Cube.zgeo scale 2,2,2 shadow 11 illum 0 pass '' uv 0,0 mats ---- culling 0 uniform 10 shown 1"},
      {3, "Cube.zgeo scale 2,2,2 shadow 00 illum 1 pass 'scene.Opaque' uv 0.5,0.25 mats ---- culling 0 uniform 10 shown 1"},
      {4, "Cube.zgeo scale 2,2,2 shadow 00 illum 1 pass 'scene.Opaque' uv 0.5,0.25 mats ---- culling 0 uniform 10 shown 1"},
      {5, "Cube.zgeo scale 2,2,2 shadow 00 illum 1 pass 'scene.Opaque' uv 0.5,0.25 mats A.mat--- culling 0 uniform 10 shown 1"},
      {6, "Cube.zgeo scale 2,2,2 shadow 00 illum 1 pass 'scene.Opaque' uv 0.5,0.25 mats A.matB.matC.matD.mat culling 0 uniform 10 shown 1"},
      {8, "Cube.zgeo scale 2,3,4 shadow 00 illum 1 pass 'scene.Opaque' uv 0.5,0.25 mats A.matB.matC.matD.mat culling 1 uniform 00 shown 1"},
      {10, "Cube.zgeo scale 2,3,4 shadow 00 illum 1 pass 'scene.Opaque' uv 0.5,0.25 mats A.matB.matC.matD.mat culling 1 uniform 01 shown 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minor);
    // A new component for each row makes a field that its version lacks show the default, not the
    // value of the row before.
    zCGoCptGeometry component;
    ASSERT_TRUE(zTestLoadText(component, StoredGeometryText(c.minor)));
    EXPECT_EQ(GeometrySummary(component), c.expected);
  }
}

TEST_F(GeometryComponents, ARoundTripAtTheCurrentVersionKeepsEveryField) {
  zCGoCptGeometry source;
  // The source has each field away from its default, so a field lost in saving or loading changes
  // the summary.
  ASSERT_TRUE(zTestLoadText(source, StoredGeometryText(10)));
  const std::string text = zTestSaveText(source);
  EXPECT_NE(text.find("zCGoCptGeometry[3862826](1.10)"), std::string::npos);
  const std::string bytes = zTestSaveBinary(source);
  zCGoCptGeometry fromText, fromBinary;
  ASSERT_TRUE(zTestLoadText(fromText, text));
  ASSERT_TRUE(zTestLoadBinary(fromBinary, bytes));
  EXPECT_EQ(GeometrySummary(fromText), GeometrySummary(source));
  EXPECT_EQ(GeometrySummary(fromBinary), GeometrySummary(source));
}

// Which of the saved fields, in saved order, hold the value of the fully set component.
std::vector<bool> GeometryFieldsRead(const zCGoCptGeometry& c) {
  // True means that a field holds the value of the full file. There are 7 single fields, 4
  // override materials and 4 flags, 15 in all. The flags whose default is true are negated, so
  // that a default always reads as false.
  std::vector<bool> read = {!c.m_oGeometryRef.IsNull(), c.m_v3Scale == zCVec3(2.0f, 3.0f, 4.0f), !c.m_bCastsShadow,
                            !c.m_bReceivesShadow, c.m_bSelfIllum, c.m_sForcePass.IsNotEmpty(),
                            c.m_v2UvSlideSpeed == zCVec2(0.5f, 0.25f)};
  for (const zCTResourceRef<zCMaterial>& m : c.m_oOverrideMat) read.push_back(!m.IsNull());
  for (bool b : {c.m_bNoLightCulling, !c.m_bConstrainToUniformScale, c.m_bGoRestrictsToUniformScale, !c.m_bUiGeometryVisible})
    read.push_back(b);
  return read;
}

TEST_F(GeometryComponents, MalformedRecordsFailAndLeaveTheUnreadFieldsAtTheirDefaults) {
  const std::string full = StoredGeometryText(10);
  zCGoCptGeometry source;
  ASSERT_TRUE(zTestLoadText(source, full));
  // This first proves that the full text sets all 15 flags. Without it, the checks for all false
  // below could pass on text that never sets anything.
  ASSERT_EQ(GeometryFieldsRead(source), std::vector<bool>(15, true));
  // A file cut anywhere fails before any field is read.
  const std::string bytes = zTestSaveBinary(source);
  // Each length from 0 up to one byte short of the whole is tried, so the cut falls inside the
  // header, the class chain and every field in turn.
  for (size_t length = 0; length < bytes.size(); ++length) {
    zCGoCptGeometry cut;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadBinary(cut, bytes.substr(0, length))) << length;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GeometryFieldsRead(cut), std::vector<bool>(15, false)) << length;
  }
  // A whole file whose record ends early: the load fails and leaves the component as it was, also
  // the fields before the end.
  const size_t uv = full.find("\t\tfloat|m_fX=0.5");
  // The closing brace is put back, so the text is well formed and only the record is too short.
  // The reference, scale, shadow flags and pass before the cut are complete, yet none of them may
  // reach the component.
  const std::string shortRecord = full.substr(0, uv) + "}\n";
  zCGoCptGeometry component;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(component, shortRecord));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(GeometryFieldsRead(component), std::vector<bool>(15, false));

  // One row is a later minor and the other a later major version. Both are refused before any
  // field is taken over.
  for (const char* version : {"(1.11)", "(2.0)"}) {
    SCOPED_TRACE(version);
    zCGoCptGeometry newer;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(newer, zTestReplace(full, "(1.10)", version)));
    const std::string errors = testing::internal::GetCapturedStderr();
    // The parentheses are needed to replace the version in the text but do not appear in the
    // message. Skipping the first character and taking two off the length turns "(1.11)" into
    // "1.11".
    EXPECT_NE(errors.find("the class \"zCGoCptGeometry\" was stored at version " + std::string(version + 1, std::strlen(version) - 2) + ";"),
              std::string::npos) << errors;
    // Counting line ends makes sure that the refusal is reported once and is not followed by
    // further errors from fields that were not read.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one error line: " << errors;
    EXPECT_EQ(GeometryFieldsRead(newer), std::vector<bool>(15, false));
  }
}

}  // namespace

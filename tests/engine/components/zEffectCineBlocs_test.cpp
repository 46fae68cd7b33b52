// The effect cine blocs: the sound bloc's length and plays on a capturing audio module, the particle
// bloc's object in the scene, the bone-attach bloc on an animated geometry, and the light override
// on the lights of its scene, alone and overlapping.

#include "engine/components/zEffectCineBlocs.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/app/zGame.h"
#include "engine/cine/zCineTestBlocs.h"
#include "engine/cine/zCinematic.h"
#include "engine/components/zMatrixGo.h"
#include "engine/particles/zParticleEmitterKinds.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "zGeometryTestData.h"
#include "zSoundTestModule.h"
#include "zTestFolder.h"
#include "zLightTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Adds nothing to zIGame. It gives the scene an actual game object to point to.
class zCEffectBlocTestGame : public zIGame {};

// Runs in SetUp, so for each test anew. A test that saves, loads or creates a further class needs
// that class announced here.
void BuildEffectBlocRegistry() {
  BuildLightGoRegistry({Z_META_ANNOUNCE(zCVec3), Z_META_ANNOUNCE(zCQuaternion), Z_META_ANNOUNCE(zCMatrix4),
                        Z_META_ANNOUNCE(zIGoPtr), Z_META_ANNOUNCE(zCPosRotGo), Z_META_ANNOUNCE(zICineBloc),
                        Z_META_ANNOUNCE(zIDurationCineBloc), Z_META_ANNOUNCE(zCCinematic),
                        Z_META_ANNOUNCE(zCGameScene), Z_META_ANNOUNCE(zCGameLevel),
                        Z_META_ANNOUNCE(zCLightOverrideCineBloc), Z_META_ANNOUNCE(zCResourceRef),
                        Z_META_ANNOUNCE(zIResource), Z_META_ANNOUNCE(zCSound), Z_META_ANNOUNCE(zCCineBlocSound),
                        Z_META_ANNOUNCE(zCFloatInterval), Z_META_ANNOUNCE(zCParticleTank), Z_META_ANNOUNCE(zI3dObject),
                        Z_META_ANNOUNCE(zI3dParticleEffectorSetting), Z_META_ANNOUNCE(zI3dParticleEffector),
                        Z_META_ANNOUNCE(zI3dParticleRendererSetting), Z_META_ANNOUNCE(zI3dParticleRenderer),
                        Z_META_ANNOUNCE(zI3dParticleEmitterSetting), Z_META_ANNOUNCE(zI3dParticleEmitter),
                        Z_META_ANNOUNCE(zCParticleEmittersSettings), Z_META_ANNOUNCE(zCParticleModifiersSettings),
                        Z_META_ANNOUNCE(zCParticleRenderersSettings), Z_META_ANNOUNCE(zC3dParticleEffect),
                        Z_META_ANNOUNCE(zC3dParticleEffectSetting), Z_META_ANNOUNCE(zC3dParticleEmitterPointSettings),
                        Z_META_ANNOUNCE(zC3dParticleEmitterPoint), Z_META_ANNOUNCE(zCPartHolder3dObject),
                        Z_META_ANNOUNCE(zCParticlesEmitter3dObject), Z_META_ANNOUNCE(zCCineBlocParticle),
                        Z_META_ANNOUNCE(zCVec2), Z_META_ANNOUNCE(zCBox3), Z_META_ANNOUNCE(zSVertex),
                        Z_META_ANNOUNCE(zSTriangle), Z_META_ANNOUNCE(zSTriangleMesh), Z_META_ANNOUNCE(zCTexture),
                        Z_META_ANNOUNCE(zIShaderParam), Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant),
                        Z_META_ANNOUNCE(zCShader), Z_META_ANNOUNCE(zCMaterial), Z_META_ANNOUNCE(zCMeshBuffer),
                        Z_META_ANNOUNCE(zCMesh), Z_META_ANNOUNCE(zCLocator), Z_META_ANNOUNCE(zCBone),
                        Z_META_ANNOUNCE(zCSkeleton), Z_META_ANNOUNCE(zCGeometry), Z_META_ANNOUNCE(zCVec2ShaderParam),
                        Z_META_ANNOUNCE(zCGoCptGeometry), Z_META_ANNOUNCE(zCGraphic3dObject),
                        Z_META_ANNOUNCE(zCAnimGraphic3dObject), Z_META_ANNOUNCE(zCGoBoneAttach),
                        Z_META_ANNOUNCE(zCGoBoneAttachCineBloc)});
  // Sounds get a test manager, while shaders, geometries, skeletons and materials use the engine's
  // own ones. The rig of the bone tests is read from a real file through them.
  zAddResourceManagerAttribute(zTestResourceManager<zCSound>());
  zAddResourceManagerAttribute(zGetShaderManager());
  zAddResourceManagerAttribute(zGetGeometryManager());
  zAddResourceManagerAttribute(zGetSkeletonManager());
  zAddResourceManagerAttribute(zGetMaterialManager());
}

// The capture back-end with sound lengths and channels: a play gets a channel, which a test may end
// as a finished sound does; stops are counted.
class zCBlocAudioModule : public zCCapturingAudioModule {
 public:
  // The same length for any sound, so a bloc that reports 2.5 must have asked the module.
  zFloat GetSoundLength(zCSound*) override { return 2.5f; }
  // The base class records the play, then the handle gets a channel. The channel just has to be
  // non-null to mean "still playing", and the counter's address serves because nothing here reads
  // through it. A test clears the pointer to mimic a sound that has run out.
  void PlaySound3d(zSSound3dHandle& h) override {
    zCCapturingAudioModule::PlaySound3d(h);
    h.m_pChannel = &m_iStops;
  }
  bool StopHandle(zSSoundHandle&) override {
    ++m_iStops;
    return true;
  }
  int m_iStops = 0;
};

const zSTimePair kEffectBlocStart{0.0f, 0.0f};

// Puts a scene with a game behind a cinematic, which the blocs reach through their owner pointer.
// No cinematic plays here: the tests call Prepare, Begin, Update, End and Release by hand, and so
// decide the order and can leave a step out.
class EffectCineBlocs : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildEffectBlocRegistry();
    m_oScene.m_pGame = &m_oGame;
    m_oCine.SetContext(&m_oScene, nullptr);
  }
  // Placed objects are locals of a test or members of a derived fixture, and they die before the
  // scene does. Emptying the list keeps the scene from holding pointers to them when it is
  // destroyed.
  void TearDown() override { m_oScene.m_vpObjects.Clear(); }

  // Puts the object in the scene's list without registering it or taking ownership. The pointer
  // comes back so that a call can be chained, as in Place(object)->Register(). The order of the
  // calls is the order in which the light override meets the lights.
  template <class T>
  T* Place(T* object) {
    object->m_pScene = &m_oScene;
    m_oScene.m_vpObjects.Append(object);
    return object;
  }
  // The bloc isn't added to the cinematic. It just points to it, which is enough to find the
  // scene, and the test owns it and drives it.
  template <class B>
  std::unique_ptr<B> NewBloc() {
    auto bloc = std::make_unique<B>();
    bloc->m_pOwnerCinematic = &m_oCine;
    return bloc;
  }

  // The cinematic refers to the scene and the scene to the game. Members are destroyed in reverse
  // order, so each goes before the one it points to.
  zCEffectBlocTestGame m_oGame;
  zCGameScene m_oScene;
  zCCinematic m_oCine;
};

// ---------------------------------------------------------------------------------------------------
// Sound

TEST_F(EffectCineBlocs, ASoundBlocWithoutASoundOrBoundWhileAudioIsDisabledLastsNothingAndPlaysNothing) {
  zCBlocAudioModule module;
  // Each pass has a single reason for silence. The first has working audio but no sound, and the
  // second has a sound while the audio is unavailable.
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named);
    auto bloc = NewBloc<zCCineBlocSound>();
    if (named) bloc->m_oSound.Set(">DYN"_zl, "Bell.wav"_zl);
    // Set before Prepare, because the availability of the audio counts at the moment the sound is
    // bound.
    module.m_bUnavailable = named;
    bloc->Prepare();
    EXPECT_EQ(bloc->GetDuration(), 0.0f);
    bloc->Begin(kEffectBlocStart);
    bloc->End(kEffectBlocStart);
    bloc->Release();
  }
  EXPECT_TRUE(module.m_vPlays.empty());
  // The counterpart: the same sound with the audio available gets a length, so the zero above came
  // from the disabled module and not from the name.
  module.m_bUnavailable = 0;
  auto bloc = NewBloc<zCCineBlocSound>();
  bloc->m_oSound.Set(">DYN"_zl, "Bell.wav"_zl);
  bloc->Prepare();
  EXPECT_EQ(bloc->GetDuration(), 2.5f) << "the module's length of the sound";
  bloc->Release();
}

TEST_F(EffectCineBlocs, EveryPositionedPassPlaysAtTheCinematicsOriginAndAFinishedSoundIsLetGoWithoutAStop) {
  zCBlocAudioModule module;
  // Row 3 of the matrix holds the translation. The bloc has no position of its own in this test,
  // so the sound should come from this point.
  m_oCine.m_mReferenceTransform.SetRow(3, zCVec3(3.0f, 4.0f, 5.0f));
  auto bloc = NewBloc<zCCineBlocSound>();
  bloc->m_oSound.Set(">DYN"_zl, "Bell.wav"_zl);
  bloc->Prepare();
  // The bloc is prepared once and played twice, which shows that End leaves it ready for another
  // Begin.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    bloc->Begin(kEffectBlocStart);
    // The module keeps its list of plays over both passes, hence pass + 1. It must be a fatal
    // check, since back() on an empty list is undefined.
    ASSERT_EQ(module.m_vPlays.size(), size_t(pass + 1));
    const zSHeardPlay& play = module.m_vPlays.back();
    EXPECT_TRUE(play.m_bPositioned);
    EXPECT_EQ(play.m_vPosition, zCVec3(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(play.m_fVolume, 1.0f);
    // The test sets neither distance nor volume, so 25, 100 and 1 are the bloc's own defaults.
    EXPECT_EQ(play.m_fMin, 25.0f);
    EXPECT_EQ(play.m_fMax, 100.0f);
    if (pass == 1) bloc->m_o3dHandle.m_pChannel = nullptr;  // the sound finished before End
    bloc->End(kEffectBlocStart);
    // The first End stops a live channel and brings the count to 1. The second finds the channel
    // null and adds nothing, so the total is still 1 after both passes.
    EXPECT_EQ(module.m_iStops, 1) << "only the pass still playing is stopped";
    EXPECT_EQ(bloc->m_o3dHandle.m_hSound.Get(), nullptr) << "the handle lets its sound go";
  }
  // Switched after Prepare and without another one, so the choice between a positioned and a plain
  // play is made at Begin. This is the third play in the module's list.
  bloc->m_b3d = false;
  bloc->Begin(kEffectBlocStart);
  ASSERT_EQ(module.m_vPlays.size(), 3u);
  EXPECT_FALSE(module.m_vPlays.back().m_bPositioned);
  bloc->End(kEffectBlocStart);
  bloc->Release();
}

// ---------------------------------------------------------------------------------------------------
// Particles

TEST_F(EffectCineBlocs, AParticleBlocPlaysOnTheScenesRootAndEndedEarlyDestroysItsParticlesAtOnce) {
  auto bloc = NewBloc<zCCineBlocParticle>();
  EXPECT_EQ(bloc->GetDuration(), 5.0f);
  zC3dParticleEmitterPointSettings pointSettings;  // the group keeps a copy
  auto* point = &pointSettings;
  point->m_fEmissionRate = 50.0f;
  // A lifetime of exactly 10 is far longer than the half second simulated below, so no particle
  // can die of age before End.
  point->m_oLifeTime = zCFloatInterval(10.0f, 10.0f);
  bloc->m_oParticleSetting.m_oEmitSettings.AddSettings(point);
  zI3dGraphNode& root = m_oScene.m_oSceneGraph.m_oRoot;
  // Counted first because the root may already hold objects. The new one is appended, so the old
  // count is also its index.
  const zUInt32 objectsBefore = root.GetObjectCount();
  bloc->Begin(kEffectBlocStart);
  ASSERT_EQ(root.GetObjectCount(), objectsBefore + 1);
  auto* particles = dynamic_cast<zCParticlesEmitter3dObject*>(root.GetObject(objectsBefore));
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->m_pNode, &root);
  const zSTimePair frame{0.1f, 0.0f};
  // Five steps of 0.1 bring the effect to half a second of its five. Particles are therefore still
  // alive when End comes, which is the early ending under test.
  for (int i = 0; i < 5; ++i) m_oScene.Update(&frame);
  EXPECT_GT(particles->GetLivingCount(), 0u);
  // The object is destroyed here, so the particles pointer must not be used from this line on.
  // What follows looks at the root and the updaters instead.
  bloc->End(kEffectBlocStart);
  EXPECT_EQ(root.GetObjectCount(), objectsBefore);
  EXPECT_EQ(zCParticlesEmitterUpdater::Find(m_oScene.m_oUpdaters), nullptr) << "nothing left to update";
}

// ---------------------------------------------------------------------------------------------------
// Bone attach

// A target whose geometry component holds a two-bone skeleton (both bones named "bone"), with its
// bone matrices set by the test, and a dynamic object to move.
class BoneAttachBlocs : public EffectCineBlocs {
 protected:
  // The order matters. The base builds the registry and managers that loading relies on, the files
  // have to exist before the folders are scanned, and the data root must be switched before that
  // scan. The geometry is named before its object registers, and the animated object is asked for
  // after that.
  void SetUp() override {
    EffectCineBlocs::SetUp();
    std::filesystem::create_directories(m_oRoot / "Geo");
    zTestFolder::Write(m_oRoot / "Geo/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zTestFolder::Write(m_oRoot / "Geo/Rig.zgeo", zGeometryTestFile(1, 2));
    // Kept so that TearDown can put it back. The data root is global and would otherwise carry
    // over into later tests.
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    m_oRig.m_oGeometryRef.Set("Geo"_zl, "Rig.zgeo"_zl);
    m_oTarget.AddComponent("rig"_zl, &m_oRig);
    // The blocs find their objects by these names, so they must match the ones set in NewAttach.
    Place(&m_oTarget)->m_sGoName = "Robot"_zl;
    Place(&m_oCrate)->m_sGoName = "Crate"_zl;
    m_oTarget.Register();
    m_oCrate.Register();
    m_oTarget.SetPosition(zCVec3(10.0f, 0.0f, 0.0f));
    auto* animated = dynamic_cast<zCAnimGraphic3dObject*>(m_oRig.GetGraphicObject());
    ASSERT_NE(animated, nullptr);
    m_oPose.m_vMatrices.Append(zCMatrix4::Identity);
    m_oPose.m_vMatrices.Append(zCMatrix4::Identity);
    // Bone 0 alone is moved and bone 1 stays at the identity. As both have the same name, the
    // position reached tells which of them was picked.
    m_oPose.m_vMatrices[0].SetRow(3, zCVec3(1.0f, 2.0f, 3.0f));
    // The object receives the address of the pose, not a copy. A test can therefore write a new
    // matrix into m_oPose and have the next Update see it.
    animated->SetExternalBoneMatrices(&m_oPose);
    // A place that neither bone leads to, so an object that was never moved is easy to tell from
    // one that was.
    m_oCrate.SetPos(zCVec3(-5.0f, -5.0f, -5.0f));
  }
  // GoogleTest runs this even when an assertion in SetUp fails. The objects unregister while they
  // are still in the scene's list, which the base then empties.
  void TearDown() override {
    m_oTarget.Unregister();
    m_oCrate.Unregister();
    EffectCineBlocs::TearDown();
    zSetDataRoot(m_sPreviousRoot);
  }
  // Stores names alone. The pointers and the bone index are resolved later, so a test can check
  // what each step has bound.
  std::unique_ptr<zCGoBoneAttachCineBloc> NewAttach(const char* bone) {
    auto bloc = NewBloc<zCGoBoneAttachCineBloc>();
    bloc->m_oAttach.m_pTarget.SetTargetName("Robot"_zl);
    bloc->m_oAttach.m_pAttached.SetTargetName("Crate"_zl);
    bloc->m_oAttach.m_sBoneName = zCString(bone);
    return bloc;
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zCPosRotGo m_oTarget;
  zCGoCptGeometry m_oRig;
  zCDynPosRotGo m_oCrate;
  zSBoneMatrices m_oPose;
};

// Finding the two objects and finding the bone are separate matters. Here both pointers bind while
// the index stays at -1, and that index alone must keep Update from moving the crate.
TEST_F(BoneAttachBlocs, ABoneNameThatMatchesNoBoneNeverMovesAnything) {
  auto bloc = NewAttach("tail");
  bloc->Prepare();
  bloc->RefreshReferences();
  EXPECT_TRUE(bloc->m_oAttach.m_pAttached.IsBound()) << "both objects bind";
  EXPECT_EQ(bloc->m_oAttach.m_iBoneIndex, -1);
  bloc->Begin(kEffectBlocStart);
  bloc->Update(zSTimePair{0.1f, 0.1f});
  bloc->End(kEffectBlocStart);
  EXPECT_EQ(m_oCrate.m_v3CurPos, zCVec3(-5.0f, -5.0f, -5.0f));
  bloc->Release();
}

// Goes through the bloc twice, first without RefreshReferences and then with it, to show which
// call finds the bone. The second run follows a changing pose and then checks that End cuts the
// link.
TEST_F(BoneAttachBlocs, AnAttachedObjectFollowsTheBoneEachUpdateAndStaysWhereItWasAtEnd) {
  auto bloc = NewAttach("bone");
  bloc->m_oAttach.m_v3WorldOffsetPos = zCVec3(0.0f, 0.5f, 0.0f);
  bloc->Prepare();
  bloc->Begin(kEffectBlocStart);
  bloc->Update(zSTimePair{0.1f, 0.1f});
  EXPECT_EQ(m_oCrate.m_v3CurPos, zCVec3(-5.0f, -5.0f, -5.0f)) << "the bone is found again only by RefreshReferences";
  bloc->End(kEffectBlocStart);
  bloc->RefreshReferences();
  bloc->Begin(kEffectBlocStart);
  bloc->Update(zSTimePair{0.1f, 0.1f});
  // Target (10, 0, 0) plus bone (1, 2, 3) plus world offset (0, 0.5, 0) gives (11, 2.5, 3).
  EXPECT_EQ(m_oCrate.m_v3CurPos, zCVec3(11.0f, 2.5f, 3.0f)) << "the bone, on the target, then the world offset";
  m_oPose.m_vMatrices[0].SetRow(3, zCVec3(0.0f, 4.0f, 0.0f));  // the pose moves on
  bloc->Update(zSTimePair{0.1f, 0.2f});
  // The same sum with the new bone position: 10 + 0, 4 + 0.5 and 0.
  EXPECT_EQ(m_oCrate.m_v3CurPos, zCVec3(10.0f, 4.5f, 0.0f));
  bloc->End(kEffectBlocStart);
  // The pose is moved once more so that a crate still attached would give itself away by jumping
  // to (17, 7.5, 7).
  m_oPose.m_vMatrices[0].SetRow(3, zCVec3(7.0f, 7.0f, 7.0f));
  bloc->Update(zSTimePair{0.1f, 0.3f});
  EXPECT_EQ(m_oCrate.m_v3CurPos, zCVec3(10.0f, 4.5f, 0.0f)) << "nothing moves it after End";
  bloc->Release();
  EXPECT_FALSE(bloc->m_oAttach.m_pTarget.IsBound());
}

TEST_F(EffectCineBlocs, ABoneAttachmentRoundTripsAtVersionThreeInBothFormats) {
  zCGoBoneAttachCineBloc bloc;
  bloc.m_fDuration = 3.0f;
  bloc.m_oAttach.m_pTarget.SetTargetName("Robot"_zl);
  bloc.m_oAttach.m_pAttached.SetTargetName("Crate"_zl);
  bloc.m_oAttach.m_sBoneName = "hand"_zl;
  bloc.m_oAttach.m_bPositionY = false;
  bloc.m_oAttach.m_v3BoneOffsetPos = zCVec3(1.0f, 2.0f, 3.0f);
  bloc.m_oAttach.m_qWorldOffsetRot = zCQuaternion(0.0f, 1.0f, 0.0f, 0.0f);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(bloc);
    // The version can be looked for by its key in the text format alone. For the other format the
    // round trip has to do.
    if (std::string(format.pszName) == "text") {
      EXPECT_NE(saved.find("uint|uVersion=3"), std::string::npos) << saved;
    }
    zCGoBoneAttachCineBloc loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    // Comparing the second save with the first covers the saved fields that aren't checked one by
    // one, such as the offsets. A field missing from both saves would slip through, which is why
    // two are also read directly.
    EXPECT_EQ(format.pfnSave(loaded), saved);
    EXPECT_STREQ(loaded.m_oAttach.m_sBoneName.GetText(), "hand");
    EXPECT_FALSE(loaded.m_oAttach.m_bPositionY);
  }
}

// Makes an old file out of a current save by editing its text: the version number is lowered, the
// old flag is inserted and the tail is cut off. A change to the saved layout can break these edits
// before it breaks the loader.
TEST_F(EffectCineBlocs, AVersionOneAttachmentTakesItsAxesFromPositionOnlyAndKeepsNoBoneRotation) {
  zCGoBoneAttachCineBloc source;
  source.m_oAttach.m_sBoneName = "hand"_zl;
  source.m_oAttach.m_v3BoneOffsetPos = zCVec3(1.0f, 2.0f, 3.0f);
  const std::string saved = zTestSaveGraphText(source);
  // Version 1: "bPositionOnly" after the two pointers, the bone offset position, and nothing after.
  std::string old = zCineTestReplace(saved, "uint|uVersion=3", "uint|uVersion=1");
  // An empty target name is written for both pointers, so that line alone would be ambiguous. The
  // 1.0 that follows is the x of the bone offset, which singles out the second pointer and is why
  // the source sets that offset.
  const std::string attached = "\t\ttxt|m_sTargetName=\n\t\tfloat|m_fX=1.000000";
  const size_t at = old.find(attached);
  ASSERT_NE(at, std::string::npos) << saved;
  // Inserted after the name line and before the offset. The %d is a marker that the loop replaces
  // with 1 or 0, not a printf format.
  old.insert(at + std::string("\t\ttxt|m_sTargetName=\n").size(), "\tbool|bPositionOnly=%d\n");
  // The bone offset starts with 1.0, so the first x of zero comes after it. Everything from there
  // on is dropped, and a brace closes the graph again.
  const size_t rotation = old.find("\t\tfloat|m_fX=0.000000");
  old = old.substr(0, rotation) + "}\n";

  for (const bool positionOnly : {true, false}) {
    SCOPED_TRACE(positionOnly);
    std::string file = old;
    const size_t mark = file.find("%d");
    file.replace(mark, 2, positionOnly ? "1" : "0");
    zCGoBoneAttachCineBloc loaded;
    // Set to the opposite of what is expected, so that a true afterwards must come from loading.
    loaded.m_oAttach.m_bPositionY = false;
    ASSERT_TRUE(zTestLoadGraphText(loaded, file)) << file;
    const zCGoBoneAttach& attach = loaded.m_oAttach;
    EXPECT_TRUE(attach.m_bPositionX && attach.m_bPositionY && attach.m_bPositionZ) << "every axis follows";
    // The old flag is the inverse of the new one: position only means no rotation, and 0 turns the
    // rotation on.
    EXPECT_EQ(attach.m_bRotation, !positionOnly);
    EXPECT_EQ(attach.m_v3BoneOffsetPos, zCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(attach.m_qBoneOffsetRot, zCQuaternion::Identity);
    EXPECT_EQ(attach.m_v3WorldOffsetPos, zCVec3::Zero);
    EXPECT_STREQ(attach.m_sBoneName.GetText(), "hand");
  }
}

// ---------------------------------------------------------------------------------------------------
// Light override

TEST_F(EffectCineBlocs, ALightOverrideHidesOnlyTheLightsVisibleAtBeginAndShowsThemAgainAtEnd) {
  zCSpotLightGo spot;
  zCOmniLightGo omni, darkBefore, litDuring;
  zCPosRotGo crate;
  // The casts give the list a single element type, as the objects are of three classes. The order
  // counts too: the spot comes before the omni light, with an object that isn't a light between
  // them.
  for (zCGameObject* object : {static_cast<zCGameObject*>(&spot), static_cast<zCGameObject*>(&crate),
                               static_cast<zCGameObject*>(&omni), static_cast<zCGameObject*>(&darkBefore),
                               static_cast<zCGameObject*>(&litDuring)})
    Place(object)->Register();
  // These two lights cover the cases the bloc must leave alone: one stays dark throughout, the
  // other is shown by someone else while the bloc runs.
  darkBefore.SetVisible(false);
  litDuring.SetVisible(false);

  auto bloc = NewBloc<zCLightOverrideCineBloc>();
  EXPECT_FLOAT_EQ(bloc->GetDuration(), 1.0f);
  bloc->Prepare();
  bloc->Begin(kEffectBlocStart);
  EXPECT_FALSE(spot.IsVisible());
  EXPECT_FALSE(omni.IsVisible());
  EXPECT_FALSE(spot.m_oSpot.m_oLight.IsVisible()) << "the light node goes dark with its object";
  EXPECT_TRUE(crate.IsVisible()) << "not a light";
  // Four lights are in the scene, but two were already dark at Begin. The list records what the
  // bloc itself switched off, and End works from that list.
  ASSERT_EQ(bloc->m_vpSwitchedOff.GetCount(), 2u);
  EXPECT_EQ(bloc->m_vpSwitchedOff[0], &spot) << "in the scene's order";
  EXPECT_EQ(bloc->m_vpSwitchedOff[1], &omni);

  litDuring.SetVisible(true);  // a script shows a light during the bloc
  bloc->End(kEffectBlocStart);
  EXPECT_TRUE(spot.IsVisible());
  EXPECT_TRUE(omni.IsVisible());
  EXPECT_TRUE(spot.m_oSpot.m_oLight.IsVisible());
  EXPECT_FALSE(darkBefore.IsVisible()) << "hidden before Begin, so not the bloc's to show";
  EXPECT_TRUE(litDuring.IsVisible()) << "shown during the bloc, so not the bloc's to hide";
  EXPECT_EQ(bloc->m_vpSwitchedOff.GetCount(), 0u);
  EXPECT_FALSE(bloc->m_bActive);
  bloc->Release();
  // The objects are locals and die when the test body ends, before TearDown runs, so they have to
  // unregister here.
  for (zCGameObject* object : m_oScene.m_vpObjects) object->Unregister();
}

// The blocs share no count of who is hiding a light. The first one's list holds both lights and
// the second one's is empty, so the first End shows everything and the second End has nothing to
// do.
TEST_F(EffectCineBlocs, AtTheEndOfTheFirstOfTwoOverlappingOverridesEveryLightComesBack) {
  zCOmniLightGo a, b;
  Place(&a)->Register();
  Place(&b)->Register();
  auto first = NewBloc<zCLightOverrideCineBloc>();
  auto second = NewBloc<zCLightOverrideCineBloc>();
  first->Begin(kEffectBlocStart);
  second->Begin(kEffectBlocStart);
  EXPECT_EQ(second->m_vpSwitchedOff.GetCount(), 0u) << "the first left no visible light";
  first->End(kEffectBlocStart);
  EXPECT_TRUE(a.IsVisible());
  EXPECT_TRUE(b.IsVisible());
  EXPECT_TRUE(second->m_bActive) << "although the second still runs";
  second->End(kEffectBlocStart);
  EXPECT_TRUE(a.IsVisible());
  a.Unregister();
  b.Unregister();
}

TEST_F(EffectCineBlocs, ALightOverrideWithoutASceneDoesNothingAndSavesOnlyItsDuration) {
  // Made directly and not with NewBloc, so it has no owning cinematic and thus no scene. Begin and
  // End must both cope with that.
  zCLightOverrideCineBloc bloc;
  bloc.Begin(kEffectBlocStart);
  EXPECT_EQ(bloc.m_vpSwitchedOff.GetCount(), 0u);
  bloc.End(kEffectBlocStart);
  // Differs from the default of 1, so a load that skipped the field would be noticed.
  bloc.m_fDuration = 2.5f;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCLightOverrideCineBloc loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(bloc)));
    EXPECT_FLOAT_EQ(loaded.m_fDuration, 2.5f);
  }
}

}  // namespace

// The holder and emitter 3D objects: the scene's emitter updater they join and leave, the frame of
// an emitter object, and the holder's saved particles.

#include "common/core/zLogCapture.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zSceneGraph.h"

#include "zTestParticleKinds.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An effect of one stand-in emitter and one stand-in renderer, and a scene whose graph links its
// updaters into the scene's own list.
class EmitterObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    static const zSMetaTypeAnnouncement kRows[] = {Z_TEST_PARTICLE_ROWS};
    zBuildTestRegistry(kRows);
    zResetParticleBurstRandom();
    // Updater() searches this same list and RunFrame runs it, so the tests see exactly what the
    // objects join.
    m_oScene.m_pUpdateList = &m_oScene.m_oUpdaters;
    zCTestEmitterSettings emitter;
    // The local settings end with SetUp, so tests change the rate and the batch through the
    // pointer AddSettings returns.
    m_pEmitterSettings = static_cast<zCTestEmitterSettings*>(m_oSettings.m_oEmitSettings.AddSettings(&emitter));
    zCTestRendererSettings renderer;
    m_oSettings.m_oRenderSettings.AddSettings(&renderer);
  }
  void TearDown() override {
    while (m_oScene.m_oRoot.GetChildCount() != 0) delete m_oScene.m_oRoot.GetChild(0);
  }

  // A new emitter object running the effect, on a new node under the root (or on none).
  zCParticlesEmitter3dObject* NewEmitter(bool attached = true) {
    zCParticlesEmitter3dObject* object = zNewParticlesEmitter3dObject();
    object->m_oEffect.Attach(m_oSettings);
    if (attached) Attach(object);
    return object;
  }
  void Attach(zI3dObject* object) {
    // Each object gets a node of its own. Nodes hang under the root, where TearDown finds and
    // deletes them.
    auto* node = new zCBasic3dGraphNode();
    node->AttachTo(&m_oScene.m_oRoot);
    node->AddObject(object);
  }
  // Looked up afresh on each call, because the updater is freed when its last object leaves and a
  // pointer kept across a frame could dangle.
  zCParticlesEmitterUpdater* Updater() { return zCParticlesEmitterUpdater::Find(m_oScene.m_oUpdaters); }
  // Objects are advanced only through the updaters in the list, so a frame leaves an unregistered
  // object alone.
  void RunFrame(zFloat dt) {
    const zSTimePair time{dt, 0.0f};
    m_oScene.m_oUpdaters.Run(&time);
  }

  zC3dParticleEffectSetting m_oSettings;
  zCTestEmitterSettings* m_pEmitterSettings = nullptr;
  zCSceneGraph m_oScene;
};

TEST_F(EmitterObjects, TheFirstEmitterMakesTheScenesEmitterUpdaterAndOthersShareIt) {
  zCParticlesEmitter3dObject* first = NewEmitter();
  zCParticlesEmitter3dObject* second = NewEmitter();
  EXPECT_EQ(Updater(), nullptr) << "an idle object is in no updater";
  first->EmitBurst({});
  ASSERT_NE(Updater(), nullptr);
  EXPECT_EQ(Updater()->GetPriority(), -20000);
  EXPECT_EQ(Updater()->GetId(), 0x5a18eafu);
  second->EmitBurst({});
  // Two registered objects, one updater: the second burst finds the one the first made and joins
  // it.
  EXPECT_EQ(m_oScene.m_oUpdaters.GetCount(), 1u);
  EXPECT_EQ(Updater()->GetObjects().GetCount(), 2u);

  // The animated objects' updater is placed before it.
  Attach(new zCAnimGraphic3dObject());
  ASSERT_EQ(m_oScene.m_oUpdaters.GetCount(), 2u);
  // The list runs from the higher priority to the lower, so -19000 comes before -20000 even though
  // the emitter updater was made first. Animated objects are thus updated ahead of the emitters.
  EXPECT_EQ(m_oScene.m_oUpdaters.Begin()->GetPriority(), -19000);
  EXPECT_EQ(m_oScene.m_oUpdaters.GetLast(), Updater());
}

TEST_F(EmitterObjects, ABurstOfNothingRunsOneFrameAndTheLastToLeaveFreesTheUpdaterAfterItsWalk) {
  zCParticlesEmitter3dObject* a = NewEmitter();
  zCParticlesEmitter3dObject* b = NewEmitter();
  // With the default batch a burst makes no particles, yet it registers the object. Only the next
  // frame finds it empty and lets it go.
  a->EmitBurst({});
  b->EmitBurst({});
  EXPECT_TRUE(a->IsRegistered());
  EXPECT_EQ(a->GetLivingCount(), 0u);
  // Both objects leave while the updater is walking its objects, so it must not be freed until
  // that walk is over.
  RunFrame(0.1f);
  EXPECT_FALSE(a->IsRegistered());
  EXPECT_FALSE(b->IsRegistered());
  EXPECT_EQ(Updater(), nullptr);
  EXPECT_TRUE(m_oScene.m_oUpdaters.IsEmpty());
  // The frame that ends empty runs the renderers twice: once more over the empty tank.
  EXPECT_EQ(zTestRendererOf(a->m_oEffect).m_uUpdates, 2u);
  a->EmitBurst({});
  EXPECT_NE(Updater(), nullptr) << "a new updater for the next registration";
}

TEST_F(EmitterObjects, EmittingWithoutARateKeepsTheObjectRegisteredWithNoParticles) {
  // With no rate the object stays as empty as after a burst of nothing, which is gone after one
  // frame. Here the emitting flag alone keeps it registered through five.
  m_pEmitterSettings->UiSetEmissionRate(0.0f);
  zCParticlesEmitter3dObject* object = NewEmitter();
  object->SetEmitting(true);
  EXPECT_TRUE(object->IsRegistered());
  for (int i = 0; i < 5; ++i) RunFrame(0.1f);
  EXPECT_TRUE(object->IsRegistered());
  EXPECT_EQ(object->GetLivingCount(), 0u);
}

TEST_F(EmitterObjects, ClearingEmittingKeepsTheObjectUntilItsLastParticleDiesThenEmptiesTheBox) {
  m_pEmitterSettings->UiSetEmissionRate(0.0f);
  // With a rate of zero the burst is the only source of particles, so the counts below are exact.
  m_pEmitterSettings->UiSetEmissionBatch(3u);
  zCParticlesEmitter3dObject* object = NewEmitter();
  object->SetEmitting(true);
  object->EmitBurst({});
  RunFrame(0.25f);
  EXPECT_EQ(object->GetLivingCount(), 3u);
  // Emission ends after the first frame, but the living particles still need their steps, so the
  // object has to stay registered.
  object->SetEmitting(false);
  RunFrame(0.25f);
  RunFrame(0.25f);
  // Three frames of 0.25 s make 0.75 s, short of the life of 1 s. The fourth reaches it without
  // rounding, since 0.25 is exact in binary.
  EXPECT_TRUE(object->IsRegistered());
  EXPECT_EQ(object->GetLivingCount(), 3u);
  EXPECT_FALSE(object->m_oBox.IsEmpty());
  RunFrame(0.25f);  // the life of 1 s ends
  EXPECT_EQ(object->GetLivingCount(), 0u);
  EXPECT_FALSE(object->IsRegistered());
  EXPECT_TRUE(object->m_oBox.IsEmpty());
  EXPECT_EQ(Updater(), nullptr);
}

TEST_F(EmitterObjects, AutomaticEmissionWhileNotEmittingChangesNothingNotEvenTheBox) {
  zCParticlesEmitter3dObject* object = NewEmitter();
  const zCBox3 marker(1, 2, 3, 4, 5, 6);
  // A box set by hand, so that any new computation of it would show.
  object->m_oBox = marker;
  const zSTimePair time{1.0f, 0.0f};
  // While the object is not emitting, the call has to end before it touches the box, and it does
  // not register the object either.
  object->EmitAuto({&time, {}});
  EXPECT_EQ(object->GetLivingCount(), 0u);
  EXPECT_EQ(object->m_oBox.m_v3Min, marker.m_v3Min);
  EXPECT_EQ(object->m_oBox.m_v3Max, marker.m_v3Max);
  EXPECT_FALSE(object->IsRegistered());

  object->SetEmitting(true);
  object->EmitAuto({&time, {}});
  // A step of 1 s at the default rate of 10 per second.
  EXPECT_EQ(object->GetLivingCount(), 10u) << "the default rate over one second";
  EXPECT_NE(object->m_oBox.m_v3Min, marker.m_v3Min);
}

TEST_F(EmitterObjects, DetachingLeavesTheUpdaterAtOnce) {
  zCParticlesEmitter3dObject* object = NewEmitter();
  object->SetEmitting(true);
  ASSERT_NE(Updater(), nullptr);
  // Taken before the removal, because the object goes back onto the same node below.
  zI3dGraphNode* node = object->m_pNode;
  node->RemoveObject(object);
  EXPECT_FALSE(object->IsRegistered());
  // No frame runs in between: the object was the updater's only one, and outside a walk the
  // updater can go together with it.
  EXPECT_EQ(Updater(), nullptr);
  node->AddObject(object);
  // Emitting was set before the removal and the test never clears it, but an object registers when
  // it is told to emit, not when it gets a node.
  EXPECT_FALSE(object->IsRegistered()) << "attaching alone does not register";
}

TEST_F(EmitterObjects, AnObjectWithoutANodeNeverRegistersUntilItIsAttachedAndEmits) {
  zCParticlesEmitter3dObject* object = NewEmitter(false);
  object->SetEmitting(true);
  object->EmitBurst({});
  // SetEmitting and EmitBurst both register an attached object. Without a node there is no scene
  // whose updater list it could join, so neither does so here.
  EXPECT_FALSE(object->IsRegistered());
  EXPECT_EQ(Updater(), nullptr);
  Attach(object);
  // Another burst is needed after attaching, because the earlier calls are not made up for.
  object->EmitBurst({});
  EXPECT_TRUE(object->IsRegistered());
}

TEST_F(EmitterObjects, AnEmitterObjectHasACompactTankWithAHalfUnitMargin) {
  zCParticlesEmitter3dObject* object = NewEmitter(false);
  EXPECT_TRUE(object->GetTank().IsCompact());
  EXPECT_EQ(object->GetTank().m_fParticleMaxSize, 0.5f);
  zCPartHolder3dObject holder;
  EXPECT_NE(&holder.GetTank(), &object->GetTank()) << "each holder has a tank of its own";
  EXPECT_TRUE(holder.m_oBox.IsEmpty());
  // Never put on a node, so TearDown would not reach it.
  delete object;
}

// The holder's particles as the particle-holder objects store them.
class HolderRecord : public zISerializable {
  Z_REFLECT_OBJECT(HolderRecord, zISerializable, 0x7E5C0010, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  // The test formats work on serializable objects, so the record wraps the holder and passes the
  // call on, adding no values of its own.
  bool Serialize(zISerializer& serializer) override { return m_oHolder.Serialize(serializer); }
  zCPartHolder3dObject m_oHolder;
};

TEST(zCPartHolder3dObject, TheSavedParticlesComeBackInBothFormatsAndCutInputFailsCleanly) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_TEST_PARTICLE_ROWS, Z_META_ANNOUNCE(HolderRecord)};
  zBuildTestRegistry(kRows);
  HolderRecord source;
  for (int i = 0; i < 3; ++i) {
    zSParticle& p = source.m_oHolder.GetParticleForWrite(source.m_oHolder.AllocParticle());
    p.m_v3Position = zCVec3(zFloat(i), 2.0f, 3.0f);
    // Replaces the life that AllocParticle gave. The three lives are 0.5, 1.5 and 2.5, so the
    // particle at index 2 is known by x = 2 and a life of 2.5.
    p.m_fLife = 0.5f + zFloat(i);
  }
  const std::string text = zTestSaveText(source);
  EXPECT_NE(text.find("c_u3dParticlesHolderVersion"), std::string::npos);
  EXPECT_NE(text.find(">NULL_ARCHIVE"), std::string::npos) << text;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    HolderRecord copy;
    ASSERT_TRUE(format.pfnLoad(copy, saved));
    ASSERT_EQ(copy.m_oHolder.GetLivingCount(), 3u);
    EXPECT_EQ(copy.m_oHolder.GetParticle(2).m_v3Position.m_fX, 2.0f);
    EXPECT_EQ(copy.m_oHolder.GetParticle(2).m_fLife, 2.5f);
    for (size_t length = 0; length < saved.size(); ++length) {
      zCLogCapture log;
      HolderRecord cut;
      // Some cuts still load; only the failed ones are checked further.
      if (format.pfnLoad(cut, saved.substr(0, length))) continue;
      EXPECT_LE(cut.m_oHolder.GetLivingCount(), 3u);
      // The text loader stops silently; the binary loader tells the damage.
      if (std::string(format.pszName) == "binary") {
        EXPECT_FALSE(log.Written().empty()) << length;
      }
    }
  }
}

TEST(zCPartHolder3dObject, TheFirstTextureMakesTheParticleMaterialAndTheSameTextureChangesNothing) {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_TEST_PARTICLE_ROWS,          Z_META_ANNOUNCE(zCTexture),          Z_META_ANNOUNCE(zIShaderParam),
      Z_META_ANNOUNCE(zCFloatShaderParam), Z_META_ANNOUNCE(zCTextureShaderParam), Z_META_ANNOUNCE(zCShaderParamSet),
      Z_META_ANNOUNCE(zCShaderVariant), Z_META_ANNOUNCE(zCShader),        Z_META_ANNOUNCE(zCTriBool),
      Z_META_ANNOUNCE(zCMaterial)};
  // The shader manager's attribute is added only when the call returns true, not each time the
  // test runs.
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetShaderManager());
  zCLogCapture log;  // the particle shader's files are not part of these tests
  zCNullRenderModule module;
  // The holder's material takes its shader name from this ending, which gives the "particle.gl.px"
  // checked below.
  module.m_sShaderEnding = ".gl.px"_zl;
  zCTexture first, second;
  // Declared after the textures, so the handles are destroyed first and do not outlast the stack
  // objects they point to.
  zCResourceHandle hFirst, hSecond;
  hFirst = &first;
  hSecond = &second;
  {
    // The inner block ends the holder before the materials are destroyed, so it is not left with a
    // material that is gone.
    zCPartHolder3dObject holder;
    // Until a texture is set there is no material, so callers have to allow for null.
    EXPECT_EQ(holder.GetMaterial(), nullptr);
    holder.SetTexture(hFirst);
    zCMaterial* material = holder.GetMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->m_eFaceCulling, 0u);
    EXPECT_EQ(material->m_eAlphaMode, 4u);
    EXPECT_EQ(material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE].Peek(), &first);
    EXPECT_FALSE(material->IsLocked());
    EXPECT_EQ(zTestStr(material->m_oShader.m_sStream), "particle.gl.px");

    // A lock would clear the mark and readying would set every bit.
    material->m_uDirtyMask = 0x10;
    holder.SetTexture(hFirst);
    EXPECT_EQ(material->m_uDirtyMask, 0x10u);
    // Changed by hand from the 0 that the first texture set. If the second texture set the modes
    // again, the 0 would come back.
    material->m_eFaceCulling = 2;
    holder.SetTexture(hSecond);
    EXPECT_EQ(holder.GetMaterial(), material) << "one material for the holder's life";
    EXPECT_EQ(material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE].Peek(), &second);
    EXPECT_NE(material->m_uDirtyMask, 0x10u);
    EXPECT_EQ(material->m_eFaceCulling, 2u) << "only the first texture sets the modes";
  }
  // Runs while both textures still exist, because the material has the second one in its diffuse
  // slot.
  zGetMaterialManager().DestroyAll();
}

}  // namespace

// An emitter object in a running game scene: started by emitting and a burst, it fills its tank
// over the scene's frames; stopped, it empties it and the scene's updater list loses the emitter
// updater. Nothing is drawn.

#include "engine/game/zGameScene.h"

#include "zTestParticleKinds.h"

#include <gtest/gtest.h>

TEST(zParticlesInScene, AnEmitterObjectFillsItsTankOverFramesAndLeavesTheSceneOnceStoppedAndEmpty) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_TEST_PARTICLE_ROWS};
  zBuildTestRegistry(kRows);
  zResetParticleBurstRandom();
  zC3dParticleEffectSetting settings;
  zCTestEmitterSettings emitter;
  emitter.m_uEmissionBatch = 4;
  emitter.m_fEmissionRate = 20.0f;
  settings.m_oEmitSettings.AddSettings(&emitter);
  zCTestRendererSettings renderer;
  settings.m_oRenderSettings.AddSettings(&renderer);

  zCGameScene scene;
  const zUInt32 updatersBefore = scene.m_oUpdaters.GetCount();
  auto* node = new zCBasic3dGraphNode();
  node->AttachTo(&scene.m_oSceneGraph.m_oRoot);
  zCParticlesEmitter3dObject* object = zNewParticlesEmitter3dObject();
  object->m_oEffect.Attach(settings);
  node->AddObject(object);

  object->SetEmitting(true);
  object->EmitBurst({});
  EXPECT_EQ(object->GetLivingCount(), 4u);
  EXPECT_EQ(scene.m_oUpdaters.GetCount(), updatersBefore + 1);

  const zSTimePair frame{0.1f, 0.0f};
  zUInt32 previous = object->GetLivingCount();
  for (int i = 0; i < 5; ++i) {
    scene.Update(&frame);
    EXPECT_GT(object->GetLivingCount(), previous) << "frame " << i;
    previous = object->GetLivingCount();
  }
  EXPECT_EQ(zTestRendererOf(object->m_oEffect).m_uUpdates, 5u);
  EXPECT_FALSE(object->m_oBox.IsEmpty());

  object->SetEmitting(false);
  int frames = 0;
  while (object->IsRegistered() && frames < 100) {
    scene.Update(&frame);
    ++frames;
  }
  EXPECT_EQ(object->GetLivingCount(), 0u);
  EXPECT_LE(frames, 11) << "the last particle lives one second";
  EXPECT_EQ(scene.m_oUpdaters.GetCount(), updatersBefore);
  EXPECT_EQ(zCParticlesEmitterUpdater::Find(scene.m_oUpdaters), nullptr);
  EXPECT_TRUE(object->m_oBox.IsEmpty());
}

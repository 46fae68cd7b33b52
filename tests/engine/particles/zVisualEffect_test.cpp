// Visual effects: their classes, how activation and attaching put the embedded emitter object in its
// scene's emitter updater once, how the runtime follows the settings' particle effect, and the
// particle setting's saved form.

#include "engine/particles/zVisualEffect.h"

#include "common/core/zLogCapture.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zTestParticleKinds.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test starts from an empty settings group, a scene with one node under its root, and a list
// not yet attached. Settings go into the group, the attached list makes the runtimes from them,
// and the tests drive those runtimes directly. The list is declared after the group, so it is
// destroyed before the group it is attached to.
class VisualEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    static const zSMetaTypeAnnouncement kRows[] = {
        Z_TEST_PARTICLE_ROWS,
        Z_META_ANNOUNCE(zIVisualEffect),
        Z_META_ANNOUNCE(zIVisualEffectSetting),
        Z_META_ANNOUNCE(zCVisualEffectSettings),
        Z_META_ANNOUNCE(zCVisualEffectParticle),
        Z_META_ANNOUNCE(zCVisualEffectParticleSetting),
        Z_META_ANNOUNCE(zI3dGraphNode),
        Z_META_ANNOUNCE(zCMatrix3dGraphNode),
    };
    zBuildTestRegistry(kRows);
    // Updater() searches this same list, so InUpdater() can count what registers through the
    // scene's m_pUpdateList.
    m_oScene.m_pUpdateList = &m_oScene.m_oUpdaters;
    // No test deletes this node itself; TearDown deletes whatever still hangs under the root.
    m_pNode = new zCMatrix3dGraphNode();
    m_pNode->AttachTo(&m_oScene.m_oRoot);
  }
  void TearDown() override {
    // The emitter object is a member of the runtime while its node points to it, so each runtime
    // leaves its node before the list is cleared. The nodes go last, in a loop that ends because a
    // deleted child drops out of the root's count.
    for (zIRsRuntime* runtime : m_oList.m_vpRuntimes) static_cast<zIVisualEffect*>(runtime)->Detach();
    m_oList.Clear();
    while (m_oScene.m_oRoot.GetChildCount() != 0) delete m_oScene.m_oRoot.GetChild(0);
  }

  // A particle setting with one stand-in emitter, effector-free, and one stand-in renderer, added
  // to the group; the runtime the group's list made from it.
  zCVisualEffectParticle* AddParticleEffect() {
    // The setting and its parts are locals that end with this call. Tests reach the lasting item
    // through the group's m_vpSettings or the runtime's m_pSettings.
    zCVisualEffectParticleSetting setting;
    zCTestEmitterSettings emitter;
    setting.m_oParticleEffect.m_oEmitSettings.AddSettings(&emitter);
    zCTestRendererSettings renderer;
    setting.m_oParticleEffect.m_oRenderSettings.AddSettings(&renderer);
    // The list is attached on the first call only, and before the add, so the runtime comes from
    // the list following the group's change. A second call finds m_pGroup set and just adds one
    // more item.
    if (!m_oList.m_pGroup) m_oList.Attach(m_oGroup);
    m_oGroup.AddSettings(&setting);
    return static_cast<zCVisualEffectParticle*>(m_oList.m_vpRuntimes[m_oList.m_vpRuntimes.GetCount() - 1]);
  }
  zCParticlesEmitterUpdater* Updater() { return zCParticlesEmitterUpdater::Find(m_oScene.m_oUpdaters); }
  // A scene without an emitter updater counts as zero objects, so a test can ask before anything
  // has registered.
  zUInt32 InUpdater() { return Updater() ? Updater()->GetObjects().GetCount() : 0; }

  zCSceneGraph m_oScene;
  zCMatrix3dGraphNode* m_pNode = nullptr;
  zCVisualEffectSettings m_oGroup;
  zCMetaAdapterList m_oList;
};

TEST_F(VisualEffects, TheFiveClassesHangUnderTheirBasesWithTheirFlagsNamesAndIcons) {
  struct Case {
    zCMetaClass* meta;
    zUInt32 id;
    zCMetaClass* parent;
    // The expected zMETA_ABSTRACT flag. In this table only the common base of the settings carries
    // it; zIVisualEffect does not.
    bool refused;
    // Null skips both the label and the icon check for the row.
    const char* label;
  };
  const Case cases[] = {
      {zIVisualEffect::GetStaticMetaClass(), 0x81d3e85, zIRsRuntime::GetStaticMetaClass(), false, nullptr},
      {zIVisualEffectSetting::GetStaticMetaClass(), 0x81d3e2a, zIRsSettings::GetStaticMetaClass(), true, nullptr},
      {zCVisualEffectSettings::GetStaticMetaClass(), 0x81d3e4d, zIRsSettingsGroup::GetStaticMetaClass(), false, nullptr},
      {zCVisualEffectParticle::GetStaticMetaClass(), 0x81d3f7b, zIVisualEffect::GetStaticMetaClass(), false,
       "Visual Effect Particle"},
      {zCVisualEffectParticleSetting::GetStaticMetaClass(), 0x81d3f06, zIVisualEffectSetting::GetStaticMetaClass(), false,
       "Visual Effect Particle Setting"},
  };
  for (const Case& c : cases) {
    // A failure shows the id in decimal: 0x81d3e85 appears as 136134277.
    SCOPED_TRACE(c.id);
    EXPECT_EQ(zCMetaClassLister::Get().FindById(c.id), c.meta);
    EXPECT_EQ(c.meta->GetParent(), c.parent);
    EXPECT_EQ(c.meta->HasFlags(zMETA_ABSTRACT), c.refused);
    if (!c.label) continue;
    EXPECT_EQ(std::string(c.meta->GetLabel().GetText()), c.label);
    EXPECT_EQ(std::string(c.meta->GetIcon().GetText()), "@ui\\particle-16.png");
  }
  EXPECT_EQ(m_oGroup.GetItemMetaClass(), zIVisualEffectSetting::GetStaticMetaClass());
}

// IsEmitting tells the stored flag and IsRegistered the place in the updater; the two may differ
// while there is no node. The steps build on one another, so moving one changes what the later
// ones start from.
TEST_F(VisualEffects, ActivationRegistersTheEmitterObjectOnceAndOnlyOnceItHasAScene) {
  zCVisualEffectParticle* effect = AddParticleEffect();
  // Before Attach there is no scene: the flag alone is stored.
  effect->SetActive(true);
  EXPECT_TRUE(effect->m_oEmitter.IsEmitting());
  EXPECT_FALSE(effect->m_oEmitter.IsRegistered());
  EXPECT_EQ(InUpdater(), 0u);
  // An effect activated before its attach runs once attached.
  effect->Attach(m_pNode);
  EXPECT_EQ(m_pNode->GetFirstObject(), &effect->m_oEmitter);
  EXPECT_TRUE(effect->m_oEmitter.IsRegistered());
  EXPECT_EQ(InUpdater(), 1u);

  effect->SetActive(true);
  EXPECT_EQ(InUpdater(), 1u) << "the same value twice registers once";
  // The count is not read between these two calls. What is fixed is the result of the pair: one
  // entry, not a second one beside the first.
  effect->SetActive(false);
  effect->SetActive(true);
  EXPECT_EQ(InUpdater(), 1u) << "false then true while still registered registers nothing more";

  effect->Detach();
  EXPECT_EQ(m_pNode->GetObjectCount(), 0u);
  EXPECT_FALSE(effect->m_oEmitter.IsRegistered()) << "a detached object leaves the updater";
  EXPECT_EQ(effect->m_oEmitter.m_pNode, nullptr);

  // An inactive effect attached does not run.
  effect->SetActive(false);
  // The flag was last set to true before the detach, so it is cleared first; left on, this attach
  // would be the same case as the first one.
  effect->Attach(m_pNode);
  EXPECT_FALSE(effect->m_oEmitter.IsRegistered());

  // Attached elsewhere, the object leaves the first node: no node holds it twice.
  auto* other = new zCMatrix3dGraphNode();
  other->AttachTo(&m_oScene.m_oRoot);
  // There is no Detach before this call: attaching must itself take the object off the old node.
  effect->Attach(other);
  EXPECT_EQ(m_pNode->GetObjectCount(), 0u);
  EXPECT_EQ(other->GetFirstObject(), &effect->m_oEmitter);
  // Attaching to null is not a way to detach. The object stays on the node it has, and only Detach
  // clears m_pNode.
  effect->Attach(nullptr);
  EXPECT_EQ(effect->m_oEmitter.m_pNode, other) << "no node: nothing changes";
}

TEST_F(VisualEffects, SyncKeepsOneRuntimePerSettingsItemInItemOrderInEachList) {
  zCVisualEffectParticle* effect = AddParticleEffect();
  // This is the item the runtime itself points to, so edits made here are what SyncSettings
  // compares against.
  auto& setting = *static_cast<zCVisualEffectParticleSetting*>(effect->m_pSettings);
  zC3dParticleEffectSetting& settings = setting.m_oParticleEffect;
  zCTestEmitterSettings emitter;
  settings.m_oEmitSettings.AddSettings(&emitter);
  zCTestRendererSettings renderer;
  settings.m_oRenderSettings.AddSettings(&renderer);
  // The emitters grow from one to two. The renderers go from one to two and back to one, but the
  // one left is the new item. A sync that compared counts alone would see one against one and keep
  // the runtime of the removed item; the pointer comparison below catches that.
  settings.m_oRenderSettings.RemoveSettings(settings.m_oRenderSettings.m_vpSettings[0]);
  effect->SyncSettings();

  const zC3dParticleEffect& runtime = effect->m_oEmitter.m_oEffect;
  const struct {
    const zCMetaAdapterList& list;
    const zIRsSettingsGroup& group;
  } pairs[] = {{runtime.m_oEffectors, settings.m_oEffectorSettings},
               {runtime.m_oEmitters, settings.m_oEmitSettings},
               {runtime.m_oRenderers, settings.m_oRenderSettings}};
  // The effector pair is empty on both sides, so for it only the equal counts are tested. The
  // count assertion must come first, as the loop indexes both arrays with one index.
  for (const auto& pair : pairs) {
    ASSERT_EQ(pair.list.m_vpRuntimes.GetCount(), pair.group.m_vpSettings.GetCount());
    for (zUInt i = 0; i < pair.list.m_vpRuntimes.GetCount(); ++i)
      EXPECT_EQ(pair.list.m_vpRuntimes[i]->m_pSettings, pair.group.m_vpSettings[i]) << i;
  }
  EXPECT_EQ(runtime.m_oEmitters.m_vpRuntimes.GetCount(), 2u);
  EXPECT_EQ(runtime.m_oRenderers.m_vpRuntimes.GetCount(), 1u);

  // The matrix reaches every emitter; the owner the emitter object.
  zCMatrix4 world = zCMatrix4::Identity;
  // One changed element is enough to tell this matrix from the identity.
  world[12] = 4.0f;
  effect->SetMatrix(world);
  for (zIRsRuntime* e : runtime.m_oEmitters.m_vpRuntimes) EXPECT_EQ(static_cast<zI3dParticleEmitter*>(e)->m_oWorldMatrix[12], 4.0f);
  // Any distinct address serves as the owner, here that of the matrix. It is no game object and is
  // gone by TearDown, so SetOwner and Detach may store or clear the pointer but not read through
  // it.
  auto* owner = reinterpret_cast<zCGameObject*>(&world);
  effect->SetOwner(owner);
  EXPECT_EQ(effect->m_oEmitter.m_pOwner, owner);
}

TEST_F(VisualEffects, AParticleSettingSavesOnlyItsNestedEffectAndReloadsItsThreeGroups) {
  AddParticleEffect();
  auto& setting = *static_cast<zCVisualEffectParticleSetting*>(m_oGroup.m_vpSettings[0]);
  const std::string text = zTestSaveText(setting);
  // One member, the nested effect settings, whose own record holds the three groups.
  EXPECT_NE(text.find("m_oParticleEffect"), std::string::npos) << text;
  const size_t object = text.find("\nObject=");
  const size_t nested = text.find("m_oParticleEffect", object);
  // Cuts out what stands between the object's opening brace and the name of its nested member; the
  // 2 skips the brace and its line break. With the brace at 40 and the name at 60, this is the 18
  // characters from 42.
  const std::string own = text.substr(text.find("{\n", object) + 2, nested - text.find("{\n", object) - 2);
  EXPECT_EQ(own.find('|'), std::string::npos) << "nothing before the nested effect:\n" << own;

  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVisualEffectSettings group;
    const std::string saved = format.pfnSave(m_oGroup);
    ASSERT_TRUE(format.pfnLoad(group, saved));
    ASSERT_EQ(group.m_vpSettings.GetCount(), 1u);
    auto* loaded = static_cast<zCVisualEffectParticleSetting*>(group.m_vpSettings[0]);
    EXPECT_EQ(loaded->GetMetaClass(), zCVisualEffectParticleSetting::GetStaticMetaClass());
    EXPECT_EQ(loaded->m_oParticleEffect.m_oEffectorSettings.m_vpSettings.GetCount(), 0u);
    EXPECT_EQ(loaded->m_oParticleEffect.m_oEmitSettings.m_vpSettings.GetCount(), 1u);
    EXPECT_EQ(loaded->m_oParticleEffect.m_oRenderSettings.m_vpSettings.GetCount(), 1u);
    // The counts above say nothing of the values inside the items; saving again and comparing the
    // whole output does.
    EXPECT_EQ(format.pfnSave(group), saved);
  }
}

TEST_F(VisualEffects, EveryCutOfAParticleSettingFailsWithOneErrorLine) {
  AddParticleEffect();
  zExpectEveryCutFailsWithOneErrorLine(*m_oGroup.m_vpSettings[0]);
}

TEST_F(VisualEffects, EveryCutOfASavedGroupFailsWithOneErrorLineAndLeavesTheGroupAsItWas) {
  AddParticleEffect();
  AddParticleEffect();
  // The group loaded into holds two particle settings of its own, each with one emitter, and runs
  // them through an attached list.
  zCVisualEffectParticleSetting own;
  zCTestEmitterSettings emitter;
  own.m_oParticleEffect.m_oEmitSettings.AddSettings(&emitter);
  for (const zSTestFormat& format : kTestFormats) {
    const bool binary = std::string(format.pszName) == "binary";
    const std::string whole = format.pfnSave(m_oGroup);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      SCOPED_TRACE(std::string(format.pszName) + ", cut at " + std::to_string(cut));
      // Group and list are made anew for each cut, so no cut starts from what an earlier load left
      // behind.
      zCVisualEffectSettings group;
      group.AddSettings(&own);
      group.AddSettings(&own);
      zCMetaAdapterList list;
      // Attached before the load, so the runtimes exist while it runs and must still match the
      // group after it fails.
      list.Attach(group);
      const std::string before = format.pfnSave(group);
      zCLogCapture log;
      const bool ok = format.pfnLoad(group, whole.substr(0, cut));
      const std::string errors = log.Written();
      if (ok) continue;  // a cut in trailing layout may still hold everything
      // The text loader tells only what a record's class reports: the stand-in kinds report nothing.
      if (binary) ASSERT_EQ(zTestErrorLines(errors), 1) << errors;
      else ASSERT_LE(zTestErrorLines(errors), 1) << errors;
      // The saved group also holds two items, so the count alone would miss a swap. Its items have
      // a renderer that these lack, so the saved form compared next would differ.
      ASSERT_EQ(group.m_vpSettings.GetCount(), 2u);
      ASSERT_EQ(format.pfnSave(group), before);
      ASSERT_EQ(list.m_vpRuntimes.GetCount(), 2u);
      // Equal saved text could still come from replaced items; each runtime must point to the item
      // the group holds now.
      for (zUInt i = 0; i < 2; ++i) ASSERT_EQ(list.m_vpRuntimes[i]->m_pSettings, group.m_vpSettings[i]);
    }
  }
}

}  // namespace

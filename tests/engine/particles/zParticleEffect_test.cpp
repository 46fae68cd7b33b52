// Particle effects: the three settings groups, the effect's settings (saved forms, copies through
// the embedded field and the binary clone) and one frame of the runtime effect, over stand-in
// effector, emitter and renderer kinds that record what they are asked.

#include "engine/particles/zParticleEffect.h"

#include "common/reflection/zMetaMember.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zValueHolder.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the stand-in runtimes were asked, in order: "apply e1", "update r2", "matrix e1", ...
std::vector<std::string> g_vLog;
int g_iLiveRuntimes = 0;

// Builds the short tag used in log entries: kind 'r' and value 4 give "r4".
std::string Name(char kind, int value) { return std::string(1, kind) + std::to_string(value); }

// Stand-in kinds: each settings class saves one value, and its setter notifies the group as the
// editor's setters do; each runtime class copies the value when it syncs and logs its calls.
int ValueOf(zIRsSettings* item);

// What every stand-in runtime keeps: its syncs and the value, and a count of the live ones.
struct StubState {
  StubState() { ++g_iLiveRuntimes; }
  StubState(const StubState&) = delete;
  ~StubState() { --g_iLiveRuntimes; }
  void Sync(zIRsSettings* settings) {
    ++m_iSyncs;
    m_iValue = ValueOf(settings);
  }
  // Tags the entry with the value copied at the last sync, not with what the settings hold now. An
  // edit that fails to reach its runtime therefore shows in the log as the old number.
  void Log(const char* what, char kind) const { g_vLog.push_back(std::string(what) + " " + Name(kind, m_iValue)); }
  int m_iSyncs = 0;
  // A runtime that has not synced yet keeps -1, a value none of the tests gives to an item, so it
  // can't pass for a synced one.
  int m_iValue = -1;
};

class StubEffector : public zI3dParticleEffector {
  Z_REFLECT_OBJECT(StubEffector, zI3dParticleEffector, 0x7E5B0011, concrete)

 public:
  void SyncSettings() override { m_oStub.Sync(m_pSettings); }
  void Apply(zCParticleTank&, const zSParticleUpdateContext&) override { m_oStub.Log("apply", 'e'); }
  // Logged in addition to "apply", so that a test can see the order in which the effectors receive
  // the matrix.
  void SetWorldMatrix(const zCMatrix4&) override { m_oStub.Log("matrix", 'e'); }
  StubState m_oStub;
};

class StubEmitter : public zI3dParticleEmitter {
  Z_REFLECT_OBJECT(StubEmitter, zI3dParticleEmitter, 0x7E5B0012, concrete)

 public:
  void SyncSettings() override { m_oStub.Sync(m_pSettings); }
  zSParticle* Emit(zCParticlesEmitter3dObject&) override { return nullptr; }
  // A unit box at (value, 0, 0).
  void GetBounds(zCBox3& out) const override {
    // The value places the box along x: value 5 gives the box from (5, 0, 0) to (6, 1, 1). The box
    // is added to what the caller passes in rather than assigned, so several emitters can grow one
    // box, and the caller decides what it starts from.
    const zFloat x = zFloat(m_oStub.m_iValue);
    out.AddBox(zCBox3(x, 0, 0, x + 1, 1, 1));
  }
  // The request and the target object are ignored; the entry alone shows that the effect let the
  // call through to this emitter. The same holds for the burst call below.
  void EmitContinuous(const zSParticleEmitRequest&, zCParticlesEmitter3dObject&) override { m_oStub.Log("continuous", 'm'); }
  void EmitBurst(zCParticlesEmitter3dObject&, const zSParticleCallback&) override { m_oStub.Log("burst", 'm'); }
  StubState m_oStub;
};

class StubRenderer : public zI3dParticleRenderer {
  Z_REFLECT_OBJECT(StubRenderer, zI3dParticleRenderer, 0x7E5B0013, concrete)

 public:
  void SyncSettings() override {
    // The stub copies nothing but the value, so whatever the renderer base takes from the settings
    // when it syncs would be lost without this call.
    zI3dParticleRenderer::SyncSettings();
    m_oStub.Sync(m_pSettings);
  }
  void Update(zCParticleTank&, const zSParticleUpdateContext&) override { m_oStub.Log("update", 'r'); }
  void Render(zCViewRenderLayer&, zI3dGraphNode&, zCPartHolder3dObject&) override {}
  StubState m_oStub;
};

// Defines a settings class tied to its runtime class through GetRuntimeMetaClass. UiSetValue
// stores the value before it notifies, because the runtimes read it back during the notification;
// the other order would sync them to the old number. An item outside any group has no owner, and
// then just the field changes. Writing m_iValue directly notifies nobody, which the tests use to
// prepare items before adding them.
#define Z_STUB_SETTINGS(T, BASE, ID, RUNTIME)                                       \
  class T : public BASE {                                                           \
    Z_REFLECT_OBJECT(T, BASE, ID, concrete)                                         \
    Z_REFLECT_MEMBERS                                                               \
                                                                                    \
   public:                                                                          \
    bool Serialize(zISerializer& serializer) override;                             \
    zCMetaClass* GetRuntimeMetaClass() const override { return RUNTIME::GetStaticMetaClass(); } \
    void UiSetValue(int value) {                                                    \
      m_iValue = value;                                                             \
      if (m_pOwner) m_pOwner->NotifySettingsChanged(this);                          \
    }                                                                               \
    zInt m_iValue = 0;                                                              \
  };

// Each line pairs one settings kind with the runtime kind that is to be built from it. The group
// an item may enter follows from the base class given here.
Z_STUB_SETTINGS(StubEffectorSettings, zI3dParticleEffectorSetting, 0x7E5B0001, StubEffector)
Z_STUB_SETTINGS(StubEmitterSettings, zI3dParticleEmitterSetting, 0x7E5B0002, StubEmitter)
Z_STUB_SETTINGS(StubRendererSettings, zI3dParticleRendererSetting, 0x7E5B0003, StubRenderer)

Z_MEMBER_LIST(StubEffectorSettings, Z_SAVED(m_iValue))
Z_SERIALIZE_MEMBER_LIST(StubEffectorSettings)
Z_MEMBER_LIST(StubEmitterSettings, Z_SAVED(m_iValue))
Z_SERIALIZE_MEMBER_LIST(StubEmitterSettings)
Z_MEMBER_LIST(StubRendererSettings, Z_SAVED(m_iValue))
Z_SERIALIZE_MEMBER_LIST(StubRendererSettings)

int ValueOf(zIRsSettings* item) {
  if (auto* e = dynamic_cast<StubEffectorSettings*>(item)) return e->m_iValue;
  if (auto* m = dynamic_cast<StubEmitterSettings*>(item)) return m->m_iValue;
  return dynamic_cast<StubRendererSettings&>(*item).m_iValue;
}

// An object that embeds effect settings as a field, as the particle objects and components do.
class StubEffectHolder : public zISerializable {
  Z_REFLECT_OBJECT(StubEffectHolder, zISerializable, 0x7E5B0021, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Declares the members on the meta class, which is where the copy test looks up
  // m_oParticleSetting by name to write it through reflection.
  static void StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }
  zC3dParticleEffectSetting m_oParticleSetting;
};
Z_MEMBER_LIST(StubEffectHolder, Z_FIELD(m_oParticleSetting, 0x7E5B0031, "Particles"))

void BuildEffectRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),
      Z_META_ANNOUNCE(zIRsSettings),
      Z_META_ANNOUNCE(zIRsRuntime),
      Z_META_ANNOUNCE(zIRsSettingsGroup),
      Z_META_ANNOUNCE(zI3dParticleEffectorSetting),
      Z_META_ANNOUNCE(zI3dParticleEffector),
      Z_META_ANNOUNCE(zI3dParticleRendererSetting),
      Z_META_ANNOUNCE(zI3dParticleRenderer),
      Z_META_ANNOUNCE(zI3dParticleEmitterSetting),
      Z_META_ANNOUNCE(zI3dParticleEmitter),
      Z_META_ANNOUNCE(zCParticleEmittersSettings),
      Z_META_ANNOUNCE(zCParticleModifiersSettings),
      Z_META_ANNOUNCE(zCParticleRenderersSettings),
      Z_META_ANNOUNCE(zC3dParticleEffect),
      Z_META_ANNOUNCE(zC3dParticleEffectSetting),
      Z_META_ANNOUNCE(StubEffectorSettings),
      Z_META_ANNOUNCE(StubEmitterSettings),
      Z_META_ANNOUNCE(StubRendererSettings),
      Z_META_ANNOUNCE(StubEffector),
      Z_META_ANNOUNCE(StubEmitter),
      Z_META_ANNOUNCE(StubRenderer),
      Z_META_ANNOUNCE(StubEffectHolder),
  };
  zBuildTestRegistry(kRows);
  // Entries left by an earlier test would otherwise show up in the first TakeLog of this one.
  g_vLog.clear();
}

// Appends a copy of a stand-in item with the value; answers the group's copy.
template <class T>
T* AddItem(zIRsSettingsGroup& group, int value) {
  // The item is a local that dies on return, which is fine because the group makes a copy. The
  // value is set before the item is added, so the copy and any runtime built from it start with
  // that value. The returned pointer belongs to the group and goes stale once the group replaces
  // its items.
  T item;
  item.m_iValue = value;
  return static_cast<T*>(group.AddSettings(&item));
}

// Effectors 1 and 2, emitter 3, renderers 4 and 5.
void FillSettings(zC3dParticleEffectSetting& settings) {
  // The values differ across all three groups, so an item that lands in the wrong group or in the
  // wrong place shows in the numbers. The five items also give the five runtimes per effect that
  // the live counts below rely on.
  AddItem<StubEffectorSettings>(settings.m_oEffectorSettings, 1);
  AddItem<StubEffectorSettings>(settings.m_oEffectorSettings, 2);
  AddItem<StubEmitterSettings>(settings.m_oEmitSettings, 3);
  AddItem<StubRendererSettings>(settings.m_oRenderSettings, 4);
  AddItem<StubRendererSettings>(settings.m_oRenderSettings, 5);
}

// Reads the values in list order, so comparing the result checks count, order and content
// together.
std::vector<int> Values(const zIRsSettingsGroup& group) {
  std::vector<int> values;
  for (zIRsSettings* item : group.m_vpSettings) values.push_back(ValueOf(item));
  return values;
}

// Every item is its group's, and no item is held by the other settings.
void ExpectOwnItems(const zC3dParticleEffectSetting& a, const zC3dParticleEffectSetting& b) {
  // The arrays list the groups in the same order, so index g names the same kind of group on both
  // sides, and the items are compared pairwise within that kind.
  const zIRsSettingsGroup* groupsA[] = {&a.m_oEffectorSettings, &a.m_oEmitSettings, &a.m_oRenderSettings};
  const zIRsSettingsGroup* groupsB[] = {&b.m_oEffectorSettings, &b.m_oEmitSettings, &b.m_oRenderSettings};
  for (int g = 0; g < 3; ++g) {
    for (zIRsSettings* item : groupsA[g]->m_vpSettings) {
      // The owner is held as a zIRsSettingsOwner pointer, so the group's address is converted to
      // that base before the two are compared.
      EXPECT_EQ(item->m_pOwner, static_cast<const zIRsSettingsOwner*>(groupsA[g]));
      for (zIRsSettings* other : groupsB[g]->m_vpSettings) EXPECT_NE(item, other);
    }
    for (zIRsSettings* item : groupsB[g]->m_vpSettings) EXPECT_EQ(item->m_pOwner, static_cast<const zIRsSettingsOwner*>(groupsB[g]));
  }
}

std::vector<std::string> TakeLog() {
  std::vector<std::string> log;
  // The swap empties the log as it is read, so the next expectation sees just the calls made since
  // this one.
  log.swap(g_vLog);
  return log;
}

}  // namespace

TEST(zParticleSettingsGroups, TheThreeGroupsCarryTheirNamesIconsAndItemClasses) {
  BuildEffectRegistry();
  struct Case {
    zCMetaClass* group;
    zUInt32 id;
    const char* label;
    const char* icon;
    zCMetaClass* item;
  } const cases[] = {
      {zCParticleEmittersSettings::GetStaticMetaClass(), 0x4bcc42b, "Emitter settings", "@ui\\16-emit-part.png",
       zI3dParticleEmitterSetting::GetStaticMetaClass()},
      {zCParticleModifiersSettings::GetStaticMetaClass(), 0x4bc3640, "Modifier settings", "@ui\\16-mod-part.png",
       zI3dParticleEffectorSetting::GetStaticMetaClass()},
      {zCParticleRenderersSettings::GetStaticMetaClass(), 0x4bf47aa, "Renderer settings", "@ui\\16-rend-part.png",
       zI3dParticleRendererSetting::GetStaticMetaClass()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.group->GetId(), c.id);
    EXPECT_TRUE(c.group->GetLabel().Equals(zCStringView::FromSz(c.label)));
    EXPECT_TRUE(c.group->GetIcon().Equals(zCStringView::FromSz(c.icon)));
    // The group is created through its meta class, as generic code without the static type would
    // do it, and must be given back through the same meta class below.
    auto* group = static_cast<zIRsSettingsGroup*>(zNewInstance(*c.group));
    ASSERT_NE(group, nullptr);
    // This is the class a group checks candidates against; the next test shows a renderer group
    // refusing an emitter item.
    EXPECT_EQ(group->GetItemMetaClass(), c.item);
    zDeleteInstance(*c.group, group);
  }
}

TEST(zParticleSettingsGroups, AnAddedItemIsTheGroupsCopyAndItsEditsReachItsRuntimeAtOnce) {
  BuildEffectRegistry();
  {
    zC3dParticleEffectSetting settings;
    // Declared after the settings, so it is destroyed first and can leave the groups while they
    // still exist. The enclosing block ends both before the live count is checked.
    zC3dParticleEffect effect;
    effect.Attach(settings);
    EXPECT_EQ(effect.m_oRenderers.m_vpRuntimes.GetCount(), 0u);

    // The effect is already attached while its groups are empty, so the runtime found below can
    // come from nothing but the add itself.
    StubRendererSettings source;
    source.m_iValue = 7;
    zIRsSettings* copy = settings.m_oRenderSettings.AddSettings(&source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source) << "the group never takes the given object";
    EXPECT_EQ(copy->m_pOwner, static_cast<zIRsSettingsOwner*>(&settings.m_oRenderSettings));
    EXPECT_EQ(source.m_pOwner, nullptr);
    ASSERT_EQ(effect.m_oRenderers.m_vpRuntimes.GetCount(), 1u);
    auto* runtime = static_cast<StubRenderer*>(effect.m_oRenderers.m_vpRuntimes[0]);
    EXPECT_EQ(runtime->m_pSettings, copy);
    // The runtime already holds 7 without any edit: it was synced to the copy as part of being
    // added.
    EXPECT_EQ(runtime->m_oStub.m_iValue, 7);

    // The count is compared as a difference, so the test doesn't depend on how many syncs building
    // the runtime took. One edit must cause exactly one more.
    const int syncs = runtime->m_oStub.m_iSyncs;
    static_cast<StubRendererSettings*>(copy)->UiSetValue(9);
    EXPECT_EQ(runtime->m_oStub.m_iSyncs, syncs + 1);
    EXPECT_EQ(runtime->m_oStub.m_iValue, 9);
    source.UiSetValue(11);  // outside any group: only the object changes
    EXPECT_EQ(runtime->m_oStub.m_iValue, 9);

    // Settings of another kind would run as a renderer: the group refuses them.
    StubEmitterSettings emitter;
    // A refused item returns null and leaves both the item list and the runtimes as they were, so
    // the counts stay at the one renderer added before.
    EXPECT_EQ(settings.m_oRenderSettings.AddSettings(&emitter), nullptr);
    EXPECT_EQ(settings.m_oRenderSettings.m_vpSettings.GetCount(), 1u);
    EXPECT_EQ(effect.m_oRenderers.m_vpRuntimes.GetCount(), 1u);
  }
  EXPECT_EQ(g_iLiveRuntimes, 0);
}

TEST(zC3dParticleEffectSetting, ASavedAndLoadedSettingsOwnsItsItemsInEveryGroup) {
  BuildEffectRegistry();
  for (const zSTestFormat& f : kTestFormats) {
    SCOPED_TRACE(f.pszName);
    zC3dParticleEffectSetting saved;
    FillSettings(saved);
    const std::string data = f.pfnSave(saved);
    zC3dParticleEffectSetting loaded;
    ASSERT_TRUE(f.pfnLoad(loaded, data));
    EXPECT_EQ(Values(loaded.m_oEffectorSettings), (std::vector<int>{1, 2}));
    EXPECT_EQ(Values(loaded.m_oEmitSettings), (std::vector<int>{3}));
    EXPECT_EQ(Values(loaded.m_oRenderSettings), (std::vector<int>{4, 5}));
    ExpectOwnItems(loaded, saved);
    EXPECT_EQ(loaded.m_oEffectorSettings.m_vpSettings[1]->GetMetaClass(), StubEffectorSettings::GetStaticMetaClass());
  }
}

TEST(zC3dParticleEffectSetting, ALoadIntoSettingsWithAnAttachedEffectRebindsItsRuntimes) {
  BuildEffectRegistry();
  zC3dParticleEffectSetting saved;
  FillSettings(saved);
  for (const zSTestFormat& f : kTestFormats) {
    SCOPED_TRACE(f.pszName);
    const std::string data = f.pfnSave(saved);
    zC3dParticleEffectSetting loaded;
    // This item and its runtime exist before the load. Loading must replace the item, not append
    // to it: the result is two effectors, 1 and 2, with no trace of 8.
    AddItem<StubEffectorSettings>(loaded.m_oEffectorSettings, 8);
    zC3dParticleEffect effect;
    effect.Attach(loaded);
    ASSERT_TRUE(f.pfnLoad(loaded, data));
    // The runtimes named the items the load destroyed; they follow the loaded ones.
    ASSERT_EQ(effect.m_oEffectors.m_vpRuntimes.GetCount(), 2u);
    // Runtime i must point at item i, because the order of the runtimes decides the order in which
    // the effect runs them.
    for (zUInt i = 0; i < 2; ++i) EXPECT_EQ(effect.m_oEffectors.m_vpRuntimes[i]->m_pSettings, loaded.m_oEffectorSettings.m_vpSettings[i]);
    EXPECT_EQ(effect.m_oRenderers.m_vpRuntimes.GetCount(), 2u);
    zCParticleTank tank;
    effect.Apply(tank, zSParticleUpdateContext());
    // Running a frame shows that the runtimes were synced to the loaded items as well as pointed
    // at them; the tags carry the loaded values.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"apply e1", "apply e2", "update r4", "update r5"}));
  }
}

TEST(zC3dParticleEffectSetting, AFailedLoadLeavesTheAttachedRuntimesOnItemsTheGroupsHold) {
  BuildEffectRegistry();
  zC3dParticleEffectSetting saved;
  FillSettings(saved);
  const std::string data = zTestSaveBinary(saved);
  // Tries every proper prefix of the data, from no bytes up to one byte short of the whole.
  // Settings and effect are new each time, so one failed load can't influence the next.
  for (std::size_t length = 0; length < data.size(); ++length) {
    zC3dParticleEffectSetting loaded;
    // The groups are filled before the load so that there are attached runtimes whose items the
    // load may destroy on its way to failing.
    FillSettings(loaded);
    zC3dParticleEffect effect;
    effect.Attach(loaded);
    // Each failing load may write to stderr; the capture keeps that out of the test output and has
    // to be ended in the same round before it can be started again.
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadBinary(loaded, data.substr(0, length));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok) << length;
    const zCMetaAdapterList* lists[] = {&effect.m_oEffectors, &effect.m_oEmitters, &effect.m_oRenderers};
    const zIRsSettingsGroup* groups[] = {&loaded.m_oEffectorSettings, &loaded.m_oEmitSettings, &loaded.m_oRenderSettings};
    for (int g = 0; g < 3; ++g) {
      // What a group holds after a failed load is left open here. The rule is that its list of
      // runtimes matches it item for item, whatever it holds. The count is asserted rather than
      // expected because the loop below indexes both arrays with one counter.
      ASSERT_EQ(lists[g]->m_vpRuntimes.GetCount(), groups[g]->m_vpSettings.GetCount()) << length;
      for (zUInt i = 0; i < lists[g]->m_vpRuntimes.GetCount(); ++i)
        EXPECT_EQ(lists[g]->m_vpRuntimes[i]->m_pSettings, groups[g]->m_vpSettings[i]) << length;
    }
    zCParticleTank tank;
    effect.Apply(tank, zSParticleUpdateContext());
    // The calls are made to run the runtimes once over the remaining items; their entries are
    // dropped because the values after a partial load are not fixed by this test.
    TakeLog();
  }
}

TEST(zC3dParticleEffectSetting, EveryCutOfTheSettingsWithItsItemsFailsWithOneErrorLine) {
  BuildEffectRegistry();
  zC3dParticleEffectSetting saved;
  FillSettings(saved);
  zExpectEveryCutFailsWithOneErrorLine(saved);
}

TEST(zC3dParticleEffectSetting, AVersionOneZeroFileDropsItsActiveFlagAndReadsTheThreeGroups) {
  BuildEffectRegistry();
  zC3dParticleEffectSetting saved;
  FillSettings(saved);
  std::string text = zTestSaveGraphText(saved);
  // The same settings as a file of version 1.0 wrote them: the class at minor 0, the flag first.
  const std::string version = "zC3dParticleEffectSetting[81621757](1.1)";
  // The asserts on both searches matter: if the text form changes, the test stops here rather than
  // editing at a position that was not found.
  const std::size_t at = text.find(version);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, version.size(), "zC3dParticleEffectSetting[81621757](1.0)");
  // The search starts at the class header, so a match earlier in the text can't be taken for the
  // field of this object.
  const std::size_t groups = text.find("\tm_oEffectorSettings=", at);
  ASSERT_NE(groups, std::string::npos) << text;
  // Puts the old flag ahead of the first group. The reader has to take it off the input before it
  // reaches the groups; if it did not, the values checked below would not come out complete.
  text.insert(groups, "\t\tbool|bActive=1\n");
  zC3dParticleEffectSetting loaded;
  ASSERT_TRUE(zTestLoadGraphText(loaded, text)) << text;
  EXPECT_EQ(Values(loaded.m_oEffectorSettings), (std::vector<int>{1, 2}));
  EXPECT_EQ(Values(loaded.m_oEmitSettings), (std::vector<int>{3}));
  EXPECT_EQ(Values(loaded.m_oRenderSettings), (std::vector<int>{4, 5}));
}

TEST(zC3dParticleEffectSetting, ACopyThroughTheFieldOrTheCloneOwnsItsItemsAndResyncsItsLists) {
  BuildEffectRegistry();
  {
    StubEffectHolder source;
    FillSettings(source.m_oParticleSetting);
    StubEffectHolder target;
    // The target starts with an item of its own, so a copy that appended would give 99, 1, 2
    // instead of 1, 2.
    AddItem<StubEffectorSettings>(target.m_oParticleSetting.m_oEffectorSettings, 99);
    zC3dParticleEffect effect;
    effect.Attach(target.m_oParticleSetting);
    int changes = 0;
    // The callback gets the counter through its context pointer, since the lambda captures
    // nothing. It is set on the target's group and must survive the copy, because it belongs to
    // whoever watches that group and not to the data being copied.
    target.m_oParticleSetting.m_oRenderSettings.m_oChanged = {&changes, [](void* n, zIRsSettingsGroup*) { ++*static_cast<int*>(n); }};

    auto* field = static_cast<zCMetaField*>(zTestFindOwnMember(*StubEffectHolder::GetStaticMetaClass(), "m_oParticleSetting"));
    ASSERT_NE(field, nullptr);
    // Writes the whole settings object through reflection. Copying the item pointers as they are
    // would leave two groups holding the same items; ExpectOwnItems below checks that the target
    // got its own.
    ASSERT_TRUE(field->SetValue(&target, zCValueHolder(field->GetType(), &source.m_oParticleSetting, false), -1));
    EXPECT_EQ(Values(target.m_oParticleSetting.m_oEffectorSettings), (std::vector<int>{1, 2}));
    EXPECT_EQ(Values(target.m_oParticleSetting.m_oRenderSettings), (std::vector<int>{4, 5}));
    ExpectOwnItems(target.m_oParticleSetting, source.m_oParticleSetting);
    // Two renderers arrive but the count is 1: replacing a list is one change, not one per item.
    EXPECT_EQ(changes, 1) << "the destination keeps its callback";
    ASSERT_EQ(effect.m_oEffectors.m_vpRuntimes.GetCount(), 2u) << "the attached lists follow the new items";
    EXPECT_EQ(effect.m_oEffectors.m_vpRuntimes[1]->m_pSettings, target.m_oParticleSetting.m_oEffectorSettings.m_vpSettings[1]);
    // The pointer check above shows the runtime is bound to the new item; the value 2 shows that
    // it was synced to it too.
    EXPECT_EQ(static_cast<StubEffector*>(effect.m_oEffectors.m_vpRuntimes[1])->m_oStub.m_iValue, 2);
    EXPECT_EQ(effect.m_oRenderers.m_vpRuntimes.GetCount(), 2u);

    // A write into one group, through the group's own field.
    zCMetaField* groupField = static_cast<zCMetaField*>(
        zTestFindOwnMember(*zC3dParticleEffectSetting::GetStaticMetaClass(), "m_oEmitSettings"));
    ASSERT_NE(groupField, nullptr);
    zC3dParticleEffectSetting other;
    AddItem<StubEmitterSettings>(other.m_oEmitSettings, 30);
    AddItem<StubEmitterSettings>(other.m_oEmitSettings, 31);
    // The same rules one level down: this write replaces the single emitter 3 with 30 and 31, and
    // the attached effect goes from one emitter runtime to two.
    ASSERT_TRUE(groupField->SetValue(&target.m_oParticleSetting, zCValueHolder(groupField->GetType(), &other.m_oEmitSettings, false), -1));
    EXPECT_EQ(Values(target.m_oParticleSetting.m_oEmitSettings), (std::vector<int>{30, 31}));
    ExpectOwnItems(target.m_oParticleSetting, other);
    EXPECT_EQ(effect.m_oEmitters.m_vpRuntimes.GetCount(), 2u);

    // A write of the item list itself copies the items too, and keeps only those of the group's class.
    auto* itemsField = static_cast<zCMetaField*>(zTestFindOwnMember(*zIRsSettingsGroup::GetStaticMetaClass(), "m_vpSettings"));
    ASSERT_NE(itemsField, nullptr);
    // These are locals without an owner. If the write stored the pointers given to it, the group
    // would end up holding objects it does not own and that die with this block.
    StubEmitterSettings looseEmitter;
    looseEmitter.m_iValue = 40;
    StubRendererSettings looseRenderer;
    zCTArray<zIRsSettings*> items;
    items.Append(&looseEmitter);
    items.Append(&looseRenderer);
    zIRsSettingsGroup& emitters = target.m_oParticleSetting.m_oEmitSettings;
    ASSERT_TRUE(itemsField->SetValue(&emitters, zCValueHolder(itemsField->GetType(), &items, false), -1));
    // Of the two items given, the emitter passes and the renderer is left out, and the former 30
    // and 31 are gone. The runtimes follow from two down to one.
    EXPECT_EQ(Values(emitters), (std::vector<int>{40}));
    EXPECT_NE(emitters.m_vpSettings[0], &looseEmitter);
    EXPECT_EQ(emitters.m_vpSettings[0]->m_pOwner, static_cast<zIRsSettingsOwner*>(&emitters));
    ASSERT_EQ(effect.m_oEmitters.m_vpRuntimes.GetCount(), 1u);
    EXPECT_EQ(effect.m_oEmitters.m_vpRuntimes[0]->m_pSettings, emitters.m_vpSettings[0]);

    // The binary clone: a new settings object with items of its own.
    zISerializable* clone = nullptr;
    ASSERT_TRUE(zCloneThroughBinary(&source.m_oParticleSetting, clone));
    auto* cloned = static_cast<zC3dParticleEffectSetting*>(clone);
    EXPECT_EQ(Values(cloned->m_oRenderSettings), (std::vector<int>{4, 5}));
    ExpectOwnItems(*cloned, source.m_oParticleSetting);
    // The clone belongs to the caller. It is deleted through the meta class of the object itself,
    // because the pointer handed back has just the base type.
    zDeleteInstance(*clone->GetMetaClass(), clone);
  }
  EXPECT_EQ(g_iLiveRuntimes, 0);
}

// Every renderer kind saves the base's active flag ahead of its own fields, and the editor's switch
// reaches the runtimes built from the settings at once.
TEST(zI3dParticleRendererSetting, TheActiveFlagIsSavedFirstAndTheSwitchReachesItsRuntimes) {
  BuildEffectRegistry();
  for (const zSTestFormat& f : kTestFormats) {
    SCOPED_TRACE(f.pszName);
    StubRendererSettings saved;
    // False is the telling value: an untouched renderer runs as active, as the second one shows
    // further down, so a false flag after loading must have come from the data.
    saved.m_bActive = false;
    saved.m_iValue = 7;
    StubRendererSettings loaded;
    ASSERT_TRUE(f.pfnLoad(loaded, f.pfnSave(saved)));
    EXPECT_FALSE(loaded.m_bActive);
    EXPECT_EQ(loaded.m_iValue, 7);
  }
  StubRendererSettings first;
  const std::string text = zTestSaveText(first);
  EXPECT_LT(text.find("m_bActive"), text.find("m_iValue")) << text;

  zC3dParticleEffectSetting settings;
  FillSettings(settings);
  zC3dParticleEffect effect;
  effect.Attach(settings);
  // Switches off renderer 4 through its settings item. Its runtime must see the change with no
  // further call, while renderer 5 keeps running, which is why "update r4" is missing from the
  // frame below.
  static_cast<zI3dParticleRendererSetting*>(settings.m_oRenderSettings.m_vpSettings[0])->UiSetActive(false);
  EXPECT_EQ(static_cast<zI3dParticleRenderer*>(effect.m_oRenderers.m_vpRuntimes[0])->m_bActive, 0);
  EXPECT_EQ(static_cast<zI3dParticleRenderer*>(effect.m_oRenderers.m_vpRuntimes[1])->m_bActive, 1);
  zCParticleTank tank;
  effect.Apply(tank, zSParticleUpdateContext());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"apply e1", "apply e2", "update r5"}));
}

TEST(zC3dParticleEffect, ApplyRunsActiveEffectorsThenActiveRenderersInListOrder) {
  BuildEffectRegistry();
  zC3dParticleEffectSetting settings;
  FillSettings(settings);
  zC3dParticleEffect effect;
  // Bind builds the runtimes as Attach does but does not enter them in the groups' lists, which is
  // enough here since the settings don't change afterwards.
  effect.Bind(settings);
  zCParticleTank tank;
  const zSParticleUpdateContext context;
  effect.Apply(tank, context);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"apply e1", "apply e2", "update r4", "update r5"}));

  // The flags are set on the runtimes themselves, leaving the settings as they are. Effector 1 and
  // renderer 5 go quiet, so the next frame runs e2 and then r4.
  static_cast<zI3dParticleEffector*>(effect.m_oEffectors.m_vpRuntimes[0])->m_bActive = 0;
  static_cast<zI3dParticleRenderer*>(effect.m_oRenderers.m_vpRuntimes[1])->m_bActive = 0;
  effect.Apply(tank, context);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"apply e2", "update r4"}));
  EXPECT_EQ(effect.m_oEffectors.m_vpRuntimes.GetCount(), 2u) << "an inactive effector keeps its place";

  // The effect's own flag stops emission only.
  effect.m_bActive = 0;
  effect.Apply(tank, context);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"apply e2", "update r4"}));
}

TEST(zC3dParticleEffect, TheWorldMatrixReachesEmittersAndEffectorsButNotRenderers) {
  BuildEffectRegistry();
  zC3dParticleEffectSetting settings;
  FillSettings(settings);
  zC3dParticleEffect effect;
  effect.Bind(settings);
  zCMatrix4 matrix = zCMatrix4::Identity;
  // Row 3 holds the translation. With four values per row it starts at index 3 * 4 = 12, so x = 4
  // is read back at 12 and z = 6 at 14.
  matrix.SetRow(3, zCVec3(4, 5, 6));
  effect.SetWorldMatrix(matrix);
  // The exact comparison also rules out any entry from a renderer.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"matrix e1", "matrix e2"}));
  const auto* emitter = static_cast<zI3dParticleEmitter*>(effect.m_oEmitters.m_vpRuntimes[0]);
  EXPECT_EQ(emitter->m_oWorldMatrix.value[12], 4.0f);
  EXPECT_EQ(emitter->m_oWorldMatrix.value[14], 6.0f);
}

TEST(zC3dParticleEffect, EmissionGoesThroughActiveEmittersWhileTheEffectIsActive) {
  BuildEffectRegistry();
  zC3dParticleEffectSetting settings;
  AddItem<StubEmitterSettings>(settings.m_oEmitSettings, 1);
  // Emitter 2 is taken out of automatic emission before Bind, so the flag is in place when its
  // runtime is built. It still answers the continuous and burst calls.
  static_cast<StubEmitterSettings*>(AddItem<StubEmitterSettings>(settings.m_oEmitSettings, 2))->m_bAutoEmit = false;
  AddItem<StubEmitterSettings>(settings.m_oEmitSettings, 3);
  zC3dParticleEffect effect;
  effect.Bind(settings);
  // Emitter 3 is switched off at its runtime, so it must be absent from all three kinds of
  // emission.
  static_cast<zI3dParticleEmitter*>(effect.m_oEmitters.m_vpRuntimes[2])->m_bActive = 0;
  auto& object = *reinterpret_cast<zCParticlesEmitter3dObject*>(&effect);  // never used by the stand-ins
  const zSTimePair time{0.1f, 1.0f};
  const zSParticleEmitRequest request{&time, {}};
  effect.EmitContinuous(request, object);
  effect.EmitAuto(request, object);
  effect.EmitBurst(object, {});
  // In call order: the continuous call reaches 1 and 2, the automatic one just 1 because 2 has
  // that switched off, and the burst 1 and 2 again. Automatic emission arrives at the emitter as a
  // continuous call, so it has no tag of its own.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"continuous m1", "continuous m2", "continuous m1", "burst m1", "burst m2"}));
  // With the effect's flag off none of the three calls gets through, although emitters 1 and 2 are
  // themselves still active.
  effect.m_bActive = 0;
  effect.EmitContinuous(request, object);
  effect.EmitAuto(request, object);
  effect.EmitBurst(object, {});
  EXPECT_TRUE(TakeLog().empty());
}

TEST(zC3dParticleEffect, TheEmitterBoxIsTheUnionOfTheActiveEmittersShapes) {
  BuildEffectRegistry();
  zC3dParticleEffectSetting settings;
  zC3dParticleEffect none;
  none.Bind(settings);
  // The box starts with real contents, so it can come back empty only if GetEmitterBounds resets
  // it before adding any shapes.
  zCBox3 box(1, 2, 3, 4, 5, 6);
  none.GetEmitterBounds(box);
  EXPECT_EQ(box, zCBox3::Empty) << "no emitter";

  AddItem<StubEmitterSettings>(settings.m_oEmitSettings, 1);
  AddItem<StubEmitterSettings>(settings.m_oEmitSettings, 5);
  zC3dParticleEffect effect;
  effect.Bind(settings);
  effect.GetEmitterBounds(box);
  // Emitter 1 covers x from 1 to 2 and emitter 5 from 5 to 6; the box around both runs from 1 to
  // 6, with y and z from 0 to 1.
  EXPECT_EQ(box, zCBox3(1, 0, 0, 6, 1, 1));
  for (zIRsRuntime* runtime : effect.m_oEmitters.m_vpRuntimes) static_cast<zI3dParticleEmitter*>(runtime)->m_bActive = 0;
  effect.GetEmitterBounds(box);
  EXPECT_EQ(box, zCBox3::Empty) << "only inactive emitters";
}

// A copied effect runs runtime objects of its own over the source's settings: a bound source gives
// a bound copy, an attached one an attached copy with links of its own, and either copy goes without
// touching the source.
TEST(zC3dParticleEffect, ACopyRunsRuntimesOfItsOwnOverTheSameSettings) {
  BuildEffectRegistry();
  zC3dParticleEffectSetting settings;
  FillSettings(settings);
  const zIRsSettingsGroup* groups[] = {&settings.m_oEffectorSettings, &settings.m_oEmitSettings, &settings.m_oRenderSettings};
  zCParticleTank tank;
  for (const bool attached : {false, true}) {
    SCOPED_TRACE(attached ? "attached" : "bound");
    zC3dParticleEffect source;
    attached ? source.Attach(settings) : source.Bind(settings);
    // Switched off before copying so that the copy is seen to take the flag over, rather than
    // starting with a default of its own.
    source.m_bActive = 0;
    {
      zCMetaClass& meta = *zC3dParticleEffect::GetStaticMetaClass();
      // The copy is constructed in place in this raw, aligned array, as reflection code does when
      // it provides the storage itself.
      alignas(16) unsigned char storage[sizeof(zC3dParticleEffect)];
      auto* copy = static_cast<zC3dParticleEffect*>(meta.CopyConstruct(storage, &source));
      ASSERT_NE(copy, nullptr);
      // Five runtimes of the source and five of the copy: sharing them would leave the count at 5.
      EXPECT_EQ(g_iLiveRuntimes, 10);
      EXPECT_EQ(copy->m_bActive, 0);
      const zCMetaAdapterList* lists[][2] = {{&source.m_oEffectors, &copy->m_oEffectors},
                                             {&source.m_oEmitters, &copy->m_oEmitters},
                                             {&source.m_oRenderers, &copy->m_oRenderers}};
      for (int g = 0; g < 3; ++g) {
        const zCMetaAdapterList& from = *lists[g][0];
        const zCMetaAdapterList& to = *lists[g][1];
        ASSERT_EQ(to.m_vpRuntimes.GetCount(), from.m_vpRuntimes.GetCount());
        for (zUInt i = 0; i < to.m_vpRuntimes.GetCount(); ++i) {
          EXPECT_NE(to.m_vpRuntimes[i], from.m_vpRuntimes[i]);
          // The runtimes differ but the settings items are the same: copying an effect does not
          // copy its settings.
          EXPECT_EQ(to.m_vpRuntimes[i]->m_pSettings, from.m_vpRuntimes[i]->m_pSettings);
        }
        EXPECT_EQ(to.m_pGroup, attached ? groups[g] : nullptr);
        // Each attached effect adds one list to every group, so source and copy make 2. A bound
        // effect is in none of them, and its lists name no group.
        EXPECT_EQ(groups[g]->m_uListCount, attached ? 2u : 0u);
      }
      TakeLog();
      copy->Apply(tank, zSParticleUpdateContext());
      EXPECT_EQ(TakeLog(), (std::vector<std::string>{"apply e1", "apply e2", "update r4", "update r5"}));
      // An edit reaches an attached copy as it reaches its source.
      static_cast<StubEffectorSettings*>(settings.m_oEffectorSettings.m_vpSettings[0])->UiSetValue(attached ? 8 : 1);
      // The bound round runs first and writes the 1 the item already has, so the attached round
      // starts from unchanged settings. There the edit to 8 must show in the copy's runtime.
      EXPECT_EQ(static_cast<StubEffector*>(copy->m_oEffectors.m_vpRuntimes[0])->m_oStub.m_iValue, attached ? 8 : 1);
      // The copy lives in a plain byte array, so leaving the block would not run its destructor.
      // This call ends it, which destroys its five runtimes and takes its lists out of the groups.
      meta.Destroy(copy);
    }
    EXPECT_EQ(g_iLiveRuntimes, 5);
    for (const zIRsSettingsGroup* group : groups) EXPECT_EQ(group->m_uListCount, attached ? 1u : 0u);
    if (attached) {
      // The copy's list must have been unlinked without disturbing the source's, which is now the
      // group's first again.
      EXPECT_EQ(settings.m_oEmitSettings.m_pFirstList, &source.m_oEmitters);
    }
    source.m_bActive = 1;
    source.Apply(tank, zSParticleUpdateContext());
    // The source still runs its own full set after the copy is gone, and in the attached round it
    // shows the edit made while the copy was alive: 8 in place of 1.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"apply e" + std::to_string(attached ? 8 : 1), "apply e2", "update r4", "update r5"}));
  }
  EXPECT_EQ(g_iLiveRuntimes, 0);
}

TEST(zC3dParticleEffect, ADestroyedEffectLeavesItsThreeGroups) {
  BuildEffectRegistry();
  zC3dParticleEffectSetting settings;
  FillSettings(settings);
  {
    zC3dParticleEffect effect;
    effect.Attach(settings);
    EXPECT_EQ(settings.m_oEffectorSettings.m_uListCount, 1u);
    // With a single list in a group, first and last are the same list. One end is checked on the
    // emitters and the other on the renderers.
    EXPECT_EQ(settings.m_oEmitSettings.m_pFirstList, &effect.m_oEmitters);
    EXPECT_EQ(settings.m_oRenderSettings.m_pLastList, &effect.m_oRenderers);
    EXPECT_EQ(g_iLiveRuntimes, 5);
  }
  EXPECT_EQ(g_iLiveRuntimes, 0);
  const zIRsSettingsGroup* groups[] = {&settings.m_oEffectorSettings, &settings.m_oEmitSettings, &settings.m_oRenderSettings};
  for (const zIRsSettingsGroup* group : groups) {
    // The settings outlive the effect here, so both ends must be cleared with the count; a pointer
    // left over would lead the next edit to a destroyed list.
    EXPECT_EQ(group->m_uListCount, 0u);
    EXPECT_EQ(group->m_pFirstList, nullptr);
    EXPECT_EQ(group->m_pLastList, nullptr);
  }
  // Edits after the effect went reach nothing.
  static_cast<StubEffectorSettings*>(settings.m_oEffectorSettings.m_vpSettings[0])->UiSetValue(3);
  // Adding an item with no list attached creates no runtime, so the live count stays at 0.
  AddItem<StubRendererSettings>(settings.m_oRenderSettings, 6);
  EXPECT_EQ(g_iLiveRuntimes, 0);
}

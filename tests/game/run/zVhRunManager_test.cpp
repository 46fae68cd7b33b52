// The run manager: the order of its frame and world steps, its time factor, the faction roots it
// links and unlinks, the lists it keeps, the crew's voices, the loot it spawns and the music of
// engaged enemies. Everything it drives is a recording fake that writes into one journal.

#include "game/run/zVhRunManager.h"

#include "common/math/zRandom.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/audio/zSound.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zMemberCallback.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/records/zVhPlayer.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "common/math/zRecordingDrawer.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zCJournal = std::vector<std::string>;

// Stands in for the library in the manager's tests: a sound request becomes a journal line "play
// <name>" and goes no further, so the base lookup by name does not run. The library-lookup test
// near the end uses a real zCVhLibraryGo for that reason.
class zCFakeLibrary : public zCVhLibraryGo {
 public:
  explicit zCFakeLibrary(zCJournal& journal) : m_rJournal(journal) {}
  void PlaySoundComponent(const zCStringView& name) override {
    m_rJournal.push_back("play " + std::string(name.GetText(), name.GetLength()));
  }
  zCJournal& m_rJournal;
};

// A bonus object answering the record the test gives it, bound into a library slot.
class zCTestBonusGo : public zCVhBonusGo {
 public:
  // The settings are held as a plain pointer, so the caller keeps them alive for as long as the
  // slot may be asked. The slot number decides the loot kind: the tests below use slots 0 to 2 for
  // nuts and 3 to 5 for space credits.
  zCTestBonusGo(zCVhLibraryGo& library, zInt32 slot, zCVhBonusSettings* settings) : m_pAnswer(settings) {
    library.m_apBonuses[slot].Bind(this, 0);
  }
  zCVhBonusSettings* GetBonusSettings() override { return m_pAnswer; }
  zCVhBonusSettings* m_pAnswer;
};

// Its overrides write one line and do not call the base, so the journal shows which steps the
// manager asked for and in what order. The destructor writes too, so the journal must outlive each
// entity, including those on a test's stack.
class zCFakeEntity : public zCVhRunEntity {
 public:
  zCFakeEntity(zCJournal& journal, std::string name) : m_rJournal(journal), m_sName(std::move(name)) {}
  ~zCFakeEntity() override { m_rJournal.push_back("free " + m_sName); }
  void Update(const zSTimePair&) override { m_rJournal.push_back("entity " + m_sName); }
  void AttachToScene() override { m_rJournal.push_back("attach " + m_sName); }
  void DetachFromScene() override { m_rJournal.push_back("detach " + m_sName); }
  void Reset() override { m_rJournal.push_back("reset " + m_sName); }
  void DebugDraw(zIDebugDrawer&, const zCVhDebugDrawSettings* pSettings) override {
    // The word "defaults" appears when settings were passed, with m_bGpn off and m_bDrawPath on. A
    // null pointer or other values leave the plain "debug <name>", so the one string checks both
    // the call and the settings.
    m_rJournal.push_back("debug " + m_sName + (pSettings && !pSettings->m_bGpn && pSettings->m_bDrawPath ? " defaults" : ""));
  }
  zCJournal& m_rJournal;
  std::string m_sName;
};

class zCTestGroup : public zCVhRunEntityGroup {};

// Writes the same "ship" line for each instance, so two ships cannot be told apart in the journal.
// Tests that need to know which ship is meant compare pointers instead.
class zCFakeShip : public zCVhAIShip {
 public:
  explicit zCFakeShip(zCJournal& journal) : zCVhAIShip(nullptr), m_rJournal(journal) {}
  void Update(const zSTimePair&) override { m_rJournal.push_back("ship"); }
  zCJournal& m_rJournal;
};

class zCFakeWindow : public zIVhRunWindow {
 public:
  zCFakeWindow(zCJournal& journal, std::string name) : m_rJournal(journal), m_sName(std::move(name)) {}
  void Update(const zSTimePair&) override { m_rJournal.push_back(m_sName); }
  zCJournal& m_rJournal;
  std::string m_sName;
};

class zCFakeAbility : public zIVhAbility {
 public:
  explicit zCFakeAbility(zCJournal& journal) : m_rJournal(journal) {}
  void Update(const zSTimePair&) override { m_rJournal.push_back("ability"); }
  zCJournal& m_rJournal;
};

class zCFakeBonus : public zCVhBonus {
 public:
  zCFakeBonus(zCJournal& journal, zCVhBonusSettings* settings, zCVhBonusManager* manager)
      : zCVhBonus(settings, manager), m_rJournal(journal) {}
  ~zCFakeBonus() override { m_rJournal.push_back("free bonus"); }
  // Writes the step it was given, not just that it ran, which is how the time factor test sees the
  // scaled step. std::to_string prints six decimals, so a step of 0.25 reads "bonus 0.250000".
  void Update(const zSTimePair& time) override {
    m_rJournal.push_back("bonus " + std::to_string(time.m_fDt));
    // Each update overwrites m_bCollected from m_bFinishes. At the default of false the bonus
    // stays uncollected, so an update does not mark it as finished.
    m_bCollected = m_bFinishes;
  }
  // The line is written before the base does its work, so "stop bonus" followed by "free bonus" in
  // a journal means that the visuals were taken down before the object was deleted.
  void DestroyVisuals() override {
    m_rJournal.push_back("stop bonus");
    zCVhBonus::DestroyVisuals();
  }
  zCJournal& m_rJournal;
  bool m_bFinishes = false;
};

// A bonus kind whose bonuses say what they are worth when they are made.
class zCFakeBonusSettings : public zCVhBonusSettings {
 public:
  zCFakeBonusSettings(zCJournal& journal, zFloat value) : m_rJournal(journal) { m_fBonusValue = value; }
  // Writes the value cut to a whole number, so a value of 10.0 reads "spawn 10". The bonus is made
  // with new and belongs to whoever receives it; it keeps a pointer back to these settings, which
  // therefore have to outlive it.
  zCVhBonus* CreateBonus(zCVhBonusManager* pManager) override {
    m_rJournal.push_back("spawn " + std::to_string(int(m_fBonusValue)));
    return new zCFakeBonus(m_rJournal, this, pManager);
  }
  zCJournal& m_rJournal;
};

// One laser at entry 0.
struct zSLaserLibrary : zIVhProjectileLibrary {
  // The interface method is const but returns a pointer to mutable settings, hence the cast on the
  // member. Every index but 0 gives null.
  zCVhProjectileSettings* GetProjectileSettings(zInt32 index) const override {
    return index == 0 ? const_cast<zCVhProjectileLaserSettings*>(&laser) : nullptr;
  }
  zCVhProjectileLaserSettings laser;
};

// Fetches the projectile and sound component meta classes first and runs the registered static
// constructors after that. Tests that build no zSRun but use the real library or projectiles call
// this themselves.
void PrepareRunClasses() {
  zCVhProjectile::GetStaticMetaClass();
  zCGoCptSound::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// A run in a scene with a library, initialised as the scene's start would.
struct zSRun {
  // The scene is given to the library, and the library to the manager, before Init runs, so Init
  // finds both in place.
  zSRun() {
    PrepareRunClasses();
    library.m_pScene = &scene;
    manager.m_pLibrary = &library;
    manager.Init(&scene);
  }
  // Stop sets m_pScene to null, as the Init and Stop test checks, so a run that a test has already
  // stopped is not stopped twice. A run initialised again after that is stopped here.
  ~zSRun() {
    if (manager.m_pScene) manager.Stop();
  }

  // Members are destroyed in reverse order, so the journal has to come first: the library holds a
  // reference to it, and bonuses freed while the manager goes still write into it. The manager
  // comes last, so that it goes while its scene and library exist.
  zCJournal journal;
  zCGameScene scene;
  zCFakeLibrary library{journal};
  zCVhRunManager manager;
};

TEST(zVhRunManager, TheFrameStepsRunInTheirOrder) {
  zSRun run;
  // A group with a dead member, a pending voice due this frame, the three run windows, an ability,
  // a bonus.
  zCTestGroup group;
  auto* dead = new zCFakeEntity(run.journal, "dead");
  group.AddEntity(dead);
  // The dead entity stays in the group until the manager's next update frees it. That makes "free
  // dead" the first line expected, ahead of the voice and the windows.
  group.MarkForRelease(dead);
  run.manager.AddEntityGroup(&group);
  run.manager.m_sPendingVoice = "eCrewHexDestroyed01";
  zCFakeWindow first(run.journal, "panel 1"), second(run.journal, "panel 2"), console(run.journal, "console");
  run.manager.m_apRunWindows[0] = &first;
  run.manager.m_apRunWindows[1] = &second;
  run.manager.m_apRunWindows[2] = &console;
  run.manager.m_oAbilityLauncher.Add(new zCFakeAbility(run.journal));
  run.manager.m_oBonusManager.Add(new zCFakeBonus(run.journal, nullptr, &run.manager.m_oBonusManager));

  // At a time factor of 1 the bonus gets the frame's step unchanged, 0.25. The journal is compared
  // as a whole, so a missing, repeated or moved step fails the test.
  run.manager.Update({0.25f, 1.0f, 1.0f});
  EXPECT_EQ(run.journal, (zCJournal{"free dead", "play eCrewHexDestroyed01", "panel 1", "panel 2", "console", "ability",
                                    "bonus 0.250000"}));
  // The group is a local declared after the run, so it is destroyed before the run is. It has to
  // leave the manager while it still exists.
  run.manager.DestroyEntityGroup(&group);
}

TEST(zVhRunManager, DebugDrawLetsTheMainEntityDrawWithDefaultSettings) {
  zSRun run;
  zCRecordingDrawer drawer;
  run.manager.DebugDraw(drawer);
  EXPECT_TRUE(run.journal.empty()) << "no main entity: nothing drawn";
  zCFakeEntity main(run.journal, "main");
  run.manager.m_pMainEntity = &main;
  run.manager.DebugDraw(drawer);
  EXPECT_EQ(run.journal, (zCJournal{"debug main defaults"}));
  // The entity is destroyed before the run's destructor calls Stop, so the pointer is cleared here
  // and Stop does not meet a dead object.
  run.manager.m_pMainEntity = nullptr;
}

TEST(zVhRunManager, TheWorldStepsRunInTheirOrder) {
  zSRun run;
  zCTestGroup group;
  auto* dead = new zCFakeEntity(run.journal, "dead");
  group.AddEntity(dead);
  // The dead entity is in the group and in the manager's own list. UpdateWorld therefore has to
  // detach it before it is freed, and both have to happen before the living entities are updated,
  // or the list would still lead to freed memory.
  run.manager.AddEntity(dead);
  group.MarkForRelease(dead);
  run.manager.AddEntityGroup(&group);
  zCFakeEntity main(run.journal, "main"), first(run.journal, "first"), second(run.journal, "second");
  run.manager.m_pMainEntity = &main;
  run.manager.AddEntity(&first);
  run.manager.AddEntity(&second);
  zCFakeShip ship(run.journal);
  run.manager.AddAiShip(&ship);
  // Two bodies on the first pair of layers, touching: the collision step tells each.
  zCVhCollisionSettings settings;
  settings.m_fRadius = 1.0f;
  zCVhCollisionBody a(nullptr, nullptr, &settings), b(nullptr, nullptr, &settings);
  // The callback is a function pointer with an untyped context, so the lambda captures nothing and
  // gets the journal through the void pointer; the plus sign turns it into a plain function
  // pointer. Body b has no callback, so the touching pair writes a single "contact".
  a.m_oContactCallback = {&run.journal, +[](void* journal, zCVhCollisionBody&) {
                            static_cast<zCJournal*>(journal)->push_back("contact");
                          }};
  run.manager.m_oCollisionManager.AddBody(zCVhRunCollisionManager::kLayerPairs[0][0], &a);
  run.manager.m_oCollisionManager.AddBody(zCVhRunCollisionManager::kLayerPairs[0][1], &b);
  // Adding entities to the manager writes "attach" lines. They are dropped here so that the
  // comparison below holds the lines of the world step alone.
  run.journal.clear();

  run.manager.UpdateWorld({0.02f, 1.0f});
  EXPECT_EQ(run.journal, (zCJournal{"detach dead", "free dead", "entity main", "entity first", "entity second", "ship",
                                    "contact"}));
  // Bodies, ships and entities are locals that go before the run does, so each is taken out of the
  // manager's lists by hand before the test ends.
  run.manager.m_oCollisionManager.RemoveBody(zCVhRunCollisionManager::kLayerPairs[0][0], &a);
  run.manager.m_oCollisionManager.RemoveBody(zCVhRunCollisionManager::kLayerPairs[0][1], &b);
  run.manager.RemoveAiShip(&ship);
  run.manager.RemoveEntity(&first);
  run.manager.RemoveEntity(&second);
  run.manager.DestroyEntityGroup(&group);
}

// Factions are 0 to 2. The cases -1 and 3 lie just outside that range on either side and must add
// nothing, while faction 1, for example, gets the roots 0 and 2 in rising order.
TEST(zVhRunManager, HostileRootsAreTheOtherTwoFactionsAndNoneForTheNeutralOne) {
  zSRun run;
  const struct {
    zInt32 faction;
    std::vector<int> roots;
  } cases[] = {{-1, {}}, {0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}, {3, {}}};
  for (const auto& c : cases) {
    zCVhGlobalPositioningNode::zCNodeArray roots;
    zCVhGlobalPositioningNode sentinel;
    // An entry is placed in the array beforehand, so a call that cleared or overwrote the array
    // would show. The expected roots therefore start at index 1, and the count is one more than
    // the number of roots.
    roots.Append(&sentinel);
    run.manager.GetHostileEntityLists(c.faction, roots);
    ASSERT_EQ(roots.GetCount(), c.roots.size() + 1) << c.faction;
    EXPECT_EQ(roots[0], &sentinel) << "appends, keeps what was there";
    for (size_t i = 0; i < c.roots.size(); ++i) {
      EXPECT_EQ(roots[zUInt32(i + 1)], run.manager.GetFactionRoot(c.roots[i])) << c.faction;
    }
  }
}

TEST(zVhRunManager, InitLinksTheFactionRootsAndStopUnlinksThemAndEmptiesTheRun) {
  zSRun run;
  EXPECT_EQ(run.manager.m_oWorldRoot.m_oChildren.m_uCount, 3u);
  for (const zCVhGlobalPositioningNode& root : run.manager.m_aoFactionRoots) {
    EXPECT_EQ(root.m_pParent, &run.manager.m_oWorldRoot);
  }
  EXPECT_EQ(run.manager.m_oBonusManager.m_pRunManager, &run.manager);
  EXPECT_EQ(run.manager.m_oProjectileManager.m_pRunManager, &run.manager);
  EXPECT_EQ(run.manager.m_oMessageBoxManager.m_pRunManager, &run.manager);
  EXPECT_EQ(run.manager.m_oAbilityLauncher.m_pRunManager, &run.manager);
  EXPECT_EQ(run.manager.m_oHudManager.m_pRunManager, &run.manager) << "the HUD is loaded for this run";

  // Each part of the run gets something to lose before Stop: a bonus, a debug line, a message box,
  // an ability, a projectile and a changed time factor. Without them the checks for emptiness
  // below would pass even if Stop did nothing.
  auto* bonus = new zCFakeBonus(run.journal, nullptr, &run.manager.m_oBonusManager);
  run.manager.m_oHudManager.AppendDebugLine("\nspeed {0}", 3);
  run.manager.m_oBonusManager.Add(bonus);
  run.manager.m_oMessageBoxManager.Show(5.0f);
  run.manager.m_oAbilityLauncher.Add(new zCVhRepairAbility());
  zSLaserLibrary projectiles;
  // Asserted rather than expected: if nothing were fired, the later count of zero projectiles
  // would prove nothing.
  ASSERT_NE(run.manager.m_oProjectileManager.Fire(0, &projectiles, {}, {0.0f, 0.0f, 1.0f}, 1, nullptr), nullptr);
  run.manager.SetTimeFactor(0.5f, true);
  run.manager.Stop();

  // Stop has to take the bonus's visuals down and also delete it, in that order. The bonus was
  // made with new and handed to the manager, so this is also where its ownership ends.
  EXPECT_EQ(run.journal, (zCJournal{"stop bonus", "free bonus"}));
  EXPECT_EQ(run.manager.m_oWorldRoot.m_oChildren.m_uCount, 0u);
  for (const zCVhGlobalPositioningNode& root : run.manager.m_aoFactionRoots) EXPECT_EQ(root.m_pParent, nullptr);
  EXPECT_EQ(run.manager.m_oBonusManager.m_apBonuses.GetCount(), 0u);
  EXPECT_EQ(run.manager.m_oProjectileManager.GetCount(), 0u);
  EXPECT_EQ(run.manager.m_oMessageBoxManager.GetShownCount(), 0u);
  EXPECT_TRUE(run.manager.m_oAbilityLauncher.GetAbilities().IsEmpty());
  EXPECT_TRUE(run.scene.m_oDeferredCalls.IsEmpty()) << "no call left aimed at a freed ability";
  EXPECT_EQ(run.scene.m_fTimeFactor, 1.0f);
  EXPECT_TRUE(run.manager.m_oHudManager.GetDebugText().IsEmpty()) << "the run's debug lines go with it";
  EXPECT_EQ(run.manager.m_pLibrary, nullptr);
  EXPECT_EQ(run.manager.m_pScene, nullptr);

  // The next run starts from the same state.
  run.manager.Init(&run.scene);
  EXPECT_EQ(run.manager.m_oWorldRoot.m_oChildren.m_uCount, 3u);
}

TEST(zVhRunManager, AtTimeFactorOneHalfBonusesAndCameraGetTwiceTheRunsStep) {
  zSRun run;
  run.manager.SetTimeFactor(0.5f, false);
  EXPECT_EQ(run.scene.m_fTimeFactor, 0.5f);
  run.manager.m_oBonusManager.Add(new zCFakeBonus(run.journal, nullptr, &run.manager.m_oBonusManager));
  zCVhRunCamera camera, reference;
  run.manager.AttachCamera(&camera);
  // The reference is reset by hand because it never passes through AttachCamera. The comparison
  // needs both cameras to start from the same state, since each height depends on the start as
  // well as on the step.
  reference.Reset(true);
  // Climbing to the run height, so that the step each camera got shows in its spring.
  camera.SetWarmup(false);
  reference.SetWarmup(false);
  run.journal.clear();

  run.manager.Update({0.05f, 1.0f, 0.5f});
  reference.Update({0.1f, 1.0f});
  EXPECT_EQ(run.journal, (zCJournal{"bonus 0.100000"}));
  EXPECT_FLOAT_EQ(camera.m_fHeight, reference.m_fHeight);
  EXPECT_FLOAT_EQ(camera.m_fHeightVelocity, reference.m_fHeightVelocity);
  // Two cameras that both stood still would agree whatever step they were given, so the equality
  // above counts only together with this check.
  EXPECT_NE(camera.m_fHeightVelocity, 0.0f) << "the camera moved, so the step it got shows";

  run.manager.ResetTimeFactor();
  EXPECT_EQ(run.scene.m_fTimeFactor, 1.0f);
  EXPECT_FALSE(run.manager.m_bTimeFactorHeld);
  // The camera is a local that is destroyed before the run, so it is detached while it still
  // exists.
  run.manager.DetachCamera();
}

// The two calls run on the same manager: without an argument the main entity is left alone and the
// journal stays empty, and with true it is reset exactly once.
TEST(zVhRunManager, TheRestartVariantOfTheResetAlsoResetsTheMainEntity) {
  zSRun run;
  zCFakeEntity main(run.journal, "main");
  run.manager.m_pMainEntity = &main;
  run.manager.ResetTimeFactor();
  EXPECT_TRUE(run.journal.empty());
  run.manager.ResetTimeFactor(true);
  EXPECT_EQ(run.journal, (zCJournal{"reset main"}));
}

// Entities are removed from the middle, then from the end, then as the last one left, so each way
// of relinking the list is covered. Removal also has to clear the entity's m_pRunManager and its
// listed state, not just lower the count.
TEST(zVhRunManager, EntitiesAndShipsLeaveTheirListsFromAnyPlace) {
  zSRun run;
  zCFakeEntity a(run.journal, "a"), b(run.journal, "b"), c(run.journal, "c");
  for (zCFakeEntity* e : {&a, &b, &c}) run.manager.AddEntity(e);
  EXPECT_EQ(b.m_pRunManager, &run.manager);
  run.manager.RemoveEntity(&b);
  EXPECT_EQ(b.m_pRunManager, nullptr);
  EXPECT_FALSE(b.IsListed());
  run.manager.RemoveEntity(&c);
  run.manager.RemoveEntity(&a);
  EXPECT_EQ(run.manager.m_oEntities.GetCount(), 0u);
  EXPECT_EQ(run.journal, (zCJournal{"attach a", "attach b", "attach c", "detach b", "detach c", "detach a"}));

  zCFakeShip first(run.journal), second(run.journal);
  run.manager.AddAiShip(&first);
  run.manager.AddAiShip(&second);
  EXPECT_EQ(second.m_pRunManager, &run.manager);
  // Here the head of the list goes, so the list's start has to move on to the second ship.
  run.manager.RemoveAiShip(&first);
  EXPECT_EQ(run.manager.m_oAiShips.GetCount(), 1u);
  EXPECT_EQ(run.manager.m_oAiShips.Begin(), &second);
  run.manager.RemoveAiShip(&second);
  EXPECT_TRUE(run.manager.m_oAiShips.IsEmpty());

  // The boarding list accepts the same ship twice. From first, second, first, one removal leaves
  // second, first: the count is 2 and the entry at index 0 is the second ship. Removing every
  // match would leave 1.
  run.manager.AddBoardingShip(&first);
  run.manager.AddBoardingShip(&second);
  run.manager.AddBoardingShip(&first);
  run.manager.RemoveBoardingShip(&first);
  ASSERT_EQ(run.manager.m_apBoardingShips.GetCount(), 2u);
  EXPECT_EQ(run.manager.m_apBoardingShips[0], &second) << "the first equal entry goes";
}

// ---------------------------------------------------------------------------------------------------
// Voices

struct zSVoiceRun : zSRun {
  // Runs after the base constructor, so these values are in place after Init and before any voice
  // is asked for. An acknowledgement delay of 0 lets lines follow each other at once, and the hex
  // and pirate delays differ so that a test can tell which of them was copied into a cooldown.
  zSVoiceRun() {
    library.m_fAcknowsDelay = 0.0f;
    library.m_fDestroyAcknowsWait = 1.0f;
    library.m_fHexDestroyedAcknowssDelay = 5.0f;
    library.m_fPirateDestroyedAcknowssDelay = 7.0f;
  }
};

// The numbers are the draws of a fresh manager, so they depend on each generator's starting state
// and on the order of calls. The two "ok" lines give 02 and 04. A changed seed or an extra draw
// shifts the names here and in the voice tests below.
TEST(zVhRunManager, EachKindOfLineDrawsFromItsOwnGenerator) {
  zSVoiceRun run;
  run.manager.PlayAckOk();
  run.manager.PlayAckOk();
  run.manager.PlayAckCantBuild();
  run.manager.PlayAckNoRivet();
  run.manager.PlayJobsDone();
  EXPECT_EQ(run.journal, (zCJournal{"play eCrewOk02", "play eCrewOk04", "play eCrewCantBuild02", "play eCrewNoRivet03",
                                    "play eCrewJobsDone02"}));
}

TEST(zVhRunManager, AcknowledgementsWaitForTheCooldownNoBoxAndNoHoldButStillDraw) {
  zSVoiceRun run;
  run.library.m_fAcknowsDelay = 1.0f;
  run.manager.PlayAckOk();
  run.manager.PlayAckOk();  // cooling down: silent, but the generator moves on
  run.manager.UpdateVoices(1.0f);
  run.manager.PlayAckOk();
  EXPECT_EQ(run.journal, (zCJournal{"play eCrewOk02", "play eCrewOk07"}));

  run.journal.clear();
  // Runs the cooldown down first, so that the box and then the hold are each the one reason for
  // silence. The box is cleared before the hold is set for the same reason.
  run.manager.UpdateVoices(1.0f);
  run.manager.m_oMessageBoxManager.Show(3.0f);
  run.manager.PlayAck("eCrewOk01"_zl);
  run.manager.m_oMessageBoxManager.Clear();
  run.manager.m_bHold = true;
  run.manager.PlayAck("eCrewOk01"_zl);
  run.manager.PlayJobsDone();  // no test at all
  EXPECT_EQ(run.journal, (zCJournal{"play eCrewJobsDone02"}));
}

// The first loss queues draw 06 and sets three cooldowns: hex 5, pirate 7 and the general one to
// the hex delay of 5. The second loss takes a draw but leaves the waiting voice as it is.
TEST(zVhRunManager, TwoHexLossesWithinTheCooldownGiveOneVoiceAndStillAdvanceTheGenerator) {
  zSVoiceRun run;
  run.manager.QueueHexDestroyedVoice();
  run.manager.QueueHexDestroyedVoice();
  EXPECT_EQ(std::string(run.manager.m_sPendingVoice.GetText()), "eCrewHexDestroyed06");
  EXPECT_EQ(run.manager.m_fHexDestroyedCooldown, 5.0f);
  EXPECT_EQ(run.manager.m_fPirateDestroyedCooldown, 7.0f);
  EXPECT_EQ(run.manager.m_fAckCooldown, 5.0f);

  // Cooldowns stand still while the voice waits; a box shown meanwhile does not hold it back.
  run.manager.m_oMessageBoxManager.Show(10.0f);
  // The wait is 1.0, so the first 0.6 leaves 0.4 and nothing plays; the second 0.6 passes the end
  // and the voice comes. After those 1.2 the hex cooldown still reads 5.0, and from here on it
  // runs down.
  run.manager.UpdateVoices(0.6f);
  EXPECT_TRUE(run.journal.empty());
  run.manager.UpdateVoices(0.6f);
  EXPECT_EQ(run.journal, (zCJournal{"play eCrewHexDestroyed06"}));
  EXPECT_EQ(run.manager.m_fHexDestroyedCooldown, 5.0f);
  run.manager.UpdateVoices(5.0f);
  EXPECT_LE(run.manager.m_fHexDestroyedCooldown, 0.0f);

  // The third draw of the generator: the second one was spent while cooling down.
  run.manager.QueueHexDestroyedVoice();
  EXPECT_EQ(std::string(run.manager.m_sPendingVoice.GetText()), "eCrewHexDestroyed11");
}

// The loss of a pirate sets the hex and pirate cooldowns each to its own delay, 5 and 7, and the
// general one to 7. The general cooldown therefore follows the kind of loss, where a hex loss
// gives 5.
TEST(zVhRunManager, APirateLossSetsBothCooldownsAndTheGeneralOneToItsDelay) {
  zSVoiceRun run;
  run.manager.QueuePirateDestroyedVoice();
  EXPECT_EQ(run.manager.m_fPirateDestroyedCooldown, 7.0f);
  EXPECT_EQ(run.manager.m_fHexDestroyedCooldown, 5.0f);
  EXPECT_EQ(run.manager.m_fAckCooldown, 7.0f);
  EXPECT_EQ(std::string(run.manager.m_sPendingVoice.GetText()), "eCrewPirateDestroyed07");

  // A second run is used because the first already has a voice waiting and its cooldowns set,
  // either of which could explain a queue that stays as it was.
  zSVoiceRun held;
  held.manager.m_bHold = true;
  held.manager.QueuePirateDestroyedVoice();
  EXPECT_TRUE(held.manager.m_sPendingVoice.IsEmpty());
}

TEST(zVhRunManager, AnUnlockedAchievementPlaysItsSoundThroughTheLibrary) {
  zSRun run;
  run.manager.CompleteAchievement(3);  // no player: nothing
  zCVhPlayer player;
  run.manager.m_pPlayer = &player;
  // The same achievement is completed twice and the journal holds one sound, so the sound belongs
  // to the unlocking and not to the call.
  run.manager.CompleteAchievement(3);
  run.manager.CompleteAchievement(3);
  EXPECT_EQ(run.journal, (zCJournal{"play eUI_Achievement"}));
}

TEST(zVhRunManager, TheLibraryPlaysTheSoundComponentOfThatName) {
  PrepareRunClasses();
  zCVhLibraryGo library;
  // The library's own components carry the names of the sound ids.
  EXPECT_EQ(library.FindSoundComponent("eCrewCantBuild01"_zl), library.GetSoundCpt(37));
  EXPECT_EQ(library.FindSoundComponent("eCrewOk01"_zl), library.GetSoundCpt(29));
  EXPECT_EQ(library.FindSoundComponent("eCrewPirateDestroyed07"_zl), library.GetSoundCpt(71));
  EXPECT_EQ(library.FindSoundComponent("eCrewOk09"_zl), nullptr);
  library.PlaySoundComponent("eCrewOk09"_zl);  // a missing line plays nothing
}

// ---------------------------------------------------------------------------------------------------
// Loot and music

TEST(zVhRunManager, LootIsPaidInTheLargestDenominationsFirst) {
  // Each case pays the value down from the largest denomination: 25 gives 10 and 10, leaving 5,
  // which gives one 5. With 10 replaced by 0, 12 gives 5 and 5, leaving 2, which gives 1 and 1.
  const struct {
    zFloat value;
    std::vector<zFloat> denominations;  // bonus entries 0, 1, 2 of the nut kind
    zCJournal spawned;
  } cases[] = {
      {25.0f, {1.0f, 5.0f, 10.0f}, {"spawn 10", "spawn 10", "spawn 5"}},
      {0.0f, {1.0f, 5.0f, 10.0f}, {}},
      {3.0f, {1.0f, 5.0f, 10.0f}, {"spawn 1", "spawn 1", "spawn 1"}},
      // A denomination worth nothing is skipped rather than divided by.
      {12.0f, {1.0f, 5.0f, 0.0f}, {"spawn 5", "spawn 5", "spawn 1", "spawn 1"}},
  };
  for (const auto& c : cases) {
    zSRun run;
    // Both lists hold pointers to single objects, so growing a vector does not move them. That
    // matters because the library slot is bound to the bonus object's address, and the bonus
    // object keeps the address of its settings.
    std::vector<std::unique_ptr<zCFakeBonusSettings>> settings;
    std::vector<std::unique_ptr<zCTestBonusGo>> bonuses;
    for (zFloat value : c.denominations) {
      settings.push_back(std::make_unique<zCFakeBonusSettings>(run.journal, value));
      settings.back()->m_fMagnetizeSpeed = 2.0f;
      bonuses.push_back(std::make_unique<zCTestBonusGo>(run.library, zInt32(bonuses.size()), settings.back().get()));
    }
    {
      zCFakeEntity pirate(run.journal, "pirate");
      run.manager.SpawnLoot(c.value, zCVhRunManager::kLootNut, &pirate, zCVec3(1.0f, 0.0f, 2.0f));
      // Keeps the spawn lines alone, so that other entries in the journal do not disturb the
      // comparison of denominations and their order.
      std::erase_if(run.journal, [](const std::string& line) { return line.rfind("spawn", 0) != 0; });
      EXPECT_EQ(run.journal, c.spawned) << c.value;
      const zCTArray<zCVhBonus*>& loot = run.manager.m_oBonusManager.m_apBonuses;
      ASSERT_EQ(loot.GetCount(), c.spawned.size());
      for (zCVhBonus* bonus : loot) {
        EXPECT_EQ(bonus->m_pBonusManager, &run.manager.m_oBonusManager);
        EXPECT_EQ(bonus->m_v3Position, zCVec3(1.0f, 0.0f, 2.0f));
        // Every bonus starts at the given position and leaves it at its kind's m_fMagnetizeSpeed,
        // set to 2 above, within the horizontal plane. The direction is random, so the length of
        // the velocity is tested here and the angle in the next test.
        EXPECT_NEAR(bonus->m_v3Velocity.GetNorm(), 2.0f, 1e-5f);
        EXPECT_EQ(bonus->m_v3Velocity.m_fY, 0.0f);
      }
    }
  }
}

TEST(zVhRunManager, LootThrowsEachBonusAtTheAngleOfOneSharedDraw) {
  zSRun run;
  zCFakeBonusSettings credit(run.journal, 1.0f);
  credit.m_fMagnetizeSpeed = 1.0f;
  zCTestBonusGo bonus(run.library, 3, &credit);  // space credits: 3, 4, 5; only 3 exists
  zCFakeEntity wreck(run.journal, "wreck");
  // The seed fixes the draw, which the test takes to be 41. The angle is then 0.041 of a full
  // turn, about 0.2576 radians, giving a velocity of about 0.2548 along X and 0.9670 along Z at
  // speed 1. A further draw taken before the angle would change both.
  zSrand(1);
  run.manager.SpawnLoot(1.0f, zCVhRunManager::kLootSpaceCredit, &wreck, zCVec3());
  const zCTArray<zCVhBonus*>& loot = run.manager.m_oBonusManager.m_apBonuses;
  ASSERT_EQ(loot.GetCount(), 1u);
  const zFloat angle = zFloat(41 % 1000) * 0.001f * 2.0f * zPI;
  EXPECT_NEAR(loot[0]->m_v3Velocity.m_fX, std::sin(angle), 1e-5f);
  EXPECT_NEAR(loot[0]->m_v3Velocity.m_fZ, std::cos(angle), 1e-5f);
}

// A music component holding a music of its own, playing or not by its flags alone.
// The handle's count does not free the music: the test owns it and lets the handle go first.
struct zSTestMusic {
  explicit zSTestMusic(zCGoCptMusic& played) : component(played) { component.m_oMusicRef.GetHandle() = &music; }
  // The destructor's body runs before the members are destroyed, so the handle lets go of the
  // music while it still exists.
  ~zSTestMusic() { component.m_oMusicRef.Release(); }
  bool Playing() const { return component.IsPlaying(); }
  zCMusic music;
  zCGoCptMusic& component;
};

TEST(zVhRunManager, TheFirstEngagedEnemyBringsCombatMusicAndTheLastOneLeavingTakesItAway) {
  zSRun run;
  zCGoCptMusic fight;
  // Combat music sits on a component of the test's own, and mission music on the library's
  // component 1, which the level's m_iMusicIndex of 1 selects. The mission is started by hand so
  // that its stopping can be seen.
  zSTestMusic combat(fight), mission(*run.library.GetMusicCpt(1));
  run.library.m_pCombatMusic = &combat.component;
  zCVhLevelSettingsGo level;
  level.m_iMusicIndex = 1;
  run.manager.m_pLevelSettings = &level;
  mission.component.Play();

  zCFakeShip a(run.journal), b(run.journal);
  run.manager.AddEngagedEnemy(&a);
  EXPECT_TRUE(combat.Playing());
  EXPECT_FALSE(mission.Playing());
  run.manager.AddEngagedEnemy(&b);
  run.manager.RemoveEngagedEnemy(&a);
  EXPECT_TRUE(combat.Playing()) << "one enemy is still engaged";
  // Ship a has already left, so this call must not count against b. A bare counter of enemies
  // would drop to zero here and end the combat music too early.
  run.manager.RemoveEngagedEnemy(&a);  // not listed any more: nothing
  EXPECT_TRUE(combat.Playing());
  run.manager.RemoveEngagedEnemy(&b);
  EXPECT_FALSE(combat.Playing());
  EXPECT_TRUE(mission.Playing());

  // A level without music: only the combat music turns.
  level.m_iMusicIndex = -1;
  // The mission music was started again when b left. It is stopped here so that finding it silent
  // at the end shows that index -1 started nothing.
  mission.component.Stop();
  run.manager.AddEngagedEnemy(&a);
  run.manager.RemoveEngagedEnemy(&a);
  EXPECT_FALSE(mission.Playing());
  EXPECT_FALSE(combat.Playing());
}

}  // namespace

TEST(zVhRunManager, TheInputRecordCopiesTheButtonsSwappedForAnInvertedPlayer) {
  zCInputModule& input = *zGetInputModule();
  // The input module is shared by the whole process, so the two keys pressed here are released
  // again at the end; otherwise later tests would see them held down.
  input.GetKey(zKEY_MOUSE_LEFT).m_bDown = 1;
  input.GetKey(zKEY_WHEEL_DOWN).m_bWentDown = 1;
  zCVhPlayer player;
  zCVhRunManager manager;
  manager.m_pPlayer = &player;
  // The left button is down in both rounds. Normally it reads as the primary button; with the
  // inversion on it reads as the secondary one and the primary reads 0. The wheel and the middle
  // button keep their places in both.
  for (const bool bInvert : {false, true}) {
    player.m_oControlSettings.m_bInvertMouseButton = bInvert;
    manager.UpdateInputRecord();
    EXPECT_EQ(manager.m_oInput.m_aoKeys[zSVhRunInput::kPrimary].m_bDown, !bInvert) << bInvert;
    EXPECT_EQ(manager.m_oInput.m_aoKeys[zSVhRunInput::kSecondary].m_bDown, bInvert) << bInvert;
    EXPECT_EQ(manager.m_oInput.m_aoKeys[zSVhRunInput::kWheelDown].m_bWentDown, 1);
    EXPECT_EQ(manager.m_oInput.m_aoKeys[zSVhRunInput::kMiddle].m_bDown, 0);
  }
  manager.m_pPlayer = nullptr;
  input.GetKey(zKEY_MOUSE_LEFT).m_bDown = 0;
  input.GetKey(zKEY_WHEEL_DOWN).m_bWentDown = 0;
}

TEST(zVhRunManager, ADyingEntityDropsItsBonusOnlyWhenThePlayersSideKilledIt) {
  zSRun run;
  zCFakeBonusSettings nut(run.journal, 5.0f);
  zCTestBonusGo bonus(run.library, 0, &nut);  // nuts: 0, 1, 2; only 0 exists
  zCVhRunEntitySettings settings;
  settings.m_fBonus = 10.0f;
  for (const bool byPlayer : {true, false}) {
    SCOPED_TRACE(byPlayer);
    zCVhRunEntity entity(&settings);
    entity.m_pRunManager = &run.manager;
    entity.m_fLife = 3.0f;
    entity.m_bKilledByPlayer = byPlayer;
    // Life goes from 3 to 1 and nothing may drop yet. The next hit of 1 brings it to exactly 0,
    // which counts as dead. The bonus of 10 is then paid in nuts worth 5, so two appear when
    // m_bKilledByPlayer is set and none otherwise.
    entity.TakeDamage(2.0f);
    EXPECT_EQ(run.manager.m_oBonusManager.m_apBonuses.GetCount(), 0u) << "still alive";
    entity.TakeDamage(1.0f);
    EXPECT_EQ(entity.m_fLife, 0.0f);
    EXPECT_EQ(run.manager.m_oBonusManager.m_apBonuses.GetCount(), byPlayer ? 2u : 0u);
    // Empties the list so that the second round counts from zero, and frees the bonuses while the
    // nut settings they point to still exist.
    run.manager.m_oBonusManager.Clear();
  }
}

namespace {

// A run-entity kind holding its settings, bound into a library slot.
class zCTestRunEntityGo : public zIVhRunEntityGo {
 public:
  zCTestRunEntityGo(zCVhLibraryGo& library, zInt32 slot) {
    m_pSettings = &m_oSettings;
    library.m_apRunEntities[slot].Bind(this, 0);
  }
  zCVhRunEntitySettings m_oSettings;
};

}  // namespace

TEST(zVhRunManager, AnEntitySpawnsFromItsLibrarySlotIntoTheGroupLookingAlongTheDirection) {
  zSRun run;
  zCTestRunEntityGo rock(run.library, 1);
  zCTestGroup group;
  // Slot 1 is the one bound here, so index 0 finds an empty slot and 99 lies outside the table.
  // Both must give null, and the later count of one entity shows that neither left anything in the
  // group.
  EXPECT_EQ(zVhSpawnRunEntity(run.manager, 0, group, zCVec3(), zCVec3(0, 0, 1)), nullptr) << "an empty slot";
  EXPECT_EQ(zVhSpawnRunEntity(run.manager, 99, group, zCVec3(), zCVec3(0, 0, 1)), nullptr) << "beyond the table";
  zCVhRunEntity* entity = zVhSpawnRunEntity(run.manager, 1, group, zCVec3(4, 0, 7), zCVec3(1, 0, 0));
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->m_pSettings, &rock.m_oSettings);
  EXPECT_EQ(entity->m_pGroup, &group);
  ASSERT_EQ(group.m_apEntities.GetCount(), 1u);
  EXPECT_EQ(group.m_apEntities[0], entity);
  EXPECT_EQ(entity->m_v3Position, zCVec3(4, 0, 7));
  zCVec3 forward;
  // The rotation is checked through its Z axis, which is the forward direction. A direction of (1,
  // 0, 0) has to turn that axis onto X, so X is 1 and Z is 0.
  zCQuaternion::GetAxisZ(entity->m_oRotation, forward);
  EXPECT_NEAR(forward.m_fX, 1.0f, 1e-5f);
  EXPECT_NEAR(forward.m_fZ, 0.0f, 1e-5f);
  EXPECT_EQ(entity->m_pLibrary, &run.library);
  ASSERT_NE(entity->m_pRootNode, nullptr) << "its visuals made";
  EXPECT_EQ(entity->m_pRootNode->GetParent(), &run.scene.m_oSceneGraph.m_oRoot);
  EXPECT_EQ(entity->m_pRootNode->GetPosition(), zCVec3(4, 0, 7));
  EXPECT_EQ(entity->m_pRootNode->m_qRotation, entity->m_oRotation);
  EXPECT_TRUE(entity->IsInState(&zCVhRunEntity::StateSpawning));
  // The entity stays in its spawning state until m_oSpawnedCall arrives. The test posts that call
  // by hand and lets the scene run it, which moves the entity to its alive state.
  zPostMemberCall(run.scene.m_oDeferredCalls, entity->m_oSpawnedCall, 0);
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(entity->IsInState(&zCVhRunEntity::StateAlive));
  // The spawned entity was handed to the group, which is a local, so it is destroyed here while
  // the group, the run and the scene it is attached to still exist.
  group.DestroyAllEntities();
}

// The point is where height reaches 0 on the line from a through b. From height 2 to -6 that is 2
// / 8 = 0.25 of the way, giving (1, 0, 2). From 10 to 5 it is twice the way, so the line goes on
// past b to X = 2. With equal heights there is no crossing and the origin comes back. The height
// is compared exactly, since the result has to lie on the plane.
TEST(zVhRunManager, TheCursorRayMeetsTheRunsPlaneOrGivesTheOrigin) {
  struct zSCase {
    const char* what;
    zCVec3 a, b, expected;
  };
  const zSCase cases[] = {
      {"straight down", zCVec3(3, 10, 4), zCVec3(3, -10, 4), zCVec3(3, 0, 4)},
      {"slanted, meeting the plane at its far end", zCVec3(0, 10, 0), zCVec3(10, 0, 0), zCVec3(10, 0, 0)},
      {"a quarter of the way", zCVec3(0, 2, 0), zCVec3(4, -6, 8), zCVec3(1, 0, 2)},
      {"beyond the far point", zCVec3(0, 10, 0), zCVec3(1, 5, 0), zCVec3(2, 0, 0)},
      {"parallel to the plane", zCVec3(0, 5, 0), zCVec3(10, 5, 3), zCVec3(0, 0, 0)},
      {"no ray at all", zCVec3(0, 0, 0), zCVec3(0, 0, 0), zCVec3(0, 0, 0)},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    const zCVec3 p = zVhGroundPointOnRay(c.a, c.b);
    EXPECT_NEAR(p.m_fX, c.expected.m_fX, 1e-5f);
    EXPECT_EQ(p.m_fY, 0.0f);
    EXPECT_NEAR(p.m_fZ, c.expected.m_fZ, 1e-5f);
  }
}

// ---------------------------------------------------------------------------------------------------
// The run as the ships read it

TEST(zVhRunManager, AProjectileHitReadsAsItsIonFlagItsFactionAndItsScaledDisableTime) {
  PrepareRunClasses();
  zCVhRunManager manager;
  const zIVhShipRun& run = manager;
  zCVhProjectileSettings plain, ion;
  plain.m_fOutOfOrderDuration = 2.0f;
  ion.m_bIonDamage = true;
  ion.m_fOutOfOrderDuration = 2.0f;
  zCVhProjectile shot(&plain, &manager.m_oProjectileManager);
  shot.m_iFaction = 2;
  shot.m_fDamageFactor = 1.5f;
  zCVhProjectile ionShot(&ion, &manager.m_oProjectileManager);
  ionShot.m_iFaction = 1;
  ionShot.m_fDamageFactor = 1.5f;
  zCVhProjectile bare(nullptr, &manager.m_oProjectileManager);
  zCVhProjectileLaserSettings laserKind;
  laserKind.m_fOutOfOrderDuration = 2.0f;
  zCVhProjectileLaser laser(&laserKind, &manager.m_oProjectileManager);
  laser.m_iFaction = 1;
  zCJournal journal;
  zCFakeEntity rock(journal, "rock");
  struct zSCase {
    const char* what;
    void* hitter;
    const zCMetaClass* hitterClass;
    bool read, ion;
    zFloat disable;
    zInt32 faction;
  };
  const zSCase cases[] = {
      {"a projectile", &shot, zCVhProjectile::GetStaticMetaClass(), true, false, 3.0f, 2},
      {"an ion projectile", &ionShot, zCVhProjectile::GetStaticMetaClass(), true, true, 3.0f, 1},
      {"a projectile of a derived kind", &laser, zCVhProjectileLaser::GetStaticMetaClass(), true, false, 2.0f, 1},
      {"a projectile without settings", &bare, zCVhProjectile::GetStaticMetaClass(), true, false, 0.0f, 0},
      {"a run entity", &rock, zCVhRunEntity::GetStaticMetaClass(), false, false, 0.0f, 0},
      {"a hitter of no class", &shot, nullptr, false, false, 0.0f, 0},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    const zSVhCollisionHit hit{c.hitter, c.hitterClass, zCVec3(), zCVec3(0.0f, 0.0f, 1.0f), 30.0f};
    zSVhShipProjectileHit read;
    // A faction that no case expects is put in first, so a read that succeeds without writing the
    // faction cannot pass by chance, not even where 0 is expected.
    read.m_iFaction = -7;
    ASSERT_EQ(run.ReadProjectileHit(hit, read), c.read);
    if (!c.read) continue;
    EXPECT_EQ(read.m_bIon, c.ion);
    EXPECT_FLOAT_EQ(read.m_fDisableTime, c.disable);
    EXPECT_EQ(read.m_iFaction, c.faction);
  }
  EXPECT_TRUE(run.IsRunEntityClass(zCVhRunEntity::GetStaticMetaClass()));
  EXPECT_FALSE(run.IsRunEntityClass(zCVhProjectile::GetStaticMetaClass()));
  EXPECT_FALSE(run.IsRunEntityClass(nullptr));
}

namespace {

// Hears the hexes one receiver of a tutorial objective is told of.
struct zSLessonEar {
  // The argument points at a hex pointer and not at the hex itself. The pointer is copied out at
  // once, so nothing here depends on the argument living on after the call.
  void Heard(const void* argument) { m_vHexes.push_back(*static_cast<zCVhShipHex* const*>(argument)); }
  std::vector<zCVhShipHex*> m_vHexes;
};

}  // namespace

// Lessons and receivers are listed in the same order, so lesson i belongs to receiver i. All three
// receivers are listened to in each round, which shows that the right one is called and that the
// other two stay silent.
TEST(zVhRunManager, AFinishedLessonReachesOnlyTheCurrentObjectivesMatchingReceiverWhenTheSceneRunsItsCalls) {
  const zEVhHexLesson lessons[] = {zEVhHexLesson::kBuilt, zEVhHexLesson::kRepaired, zEVhHexLesson::kRecycled};
  for (zUInt lesson = 0; lesson < 3; ++lesson) {
    SCOPED_TRACE(::testing::Message() << "lesson " << lesson);
    zSRun run;
    zCVhShipHex hex(nullptr);
    // The objective outlives the track: the track ends its current objective when it goes.
    zCVhTrackObjectiveGo objective;
    zCVhRunTrack track;
    zSLessonEar ears[3];
    zCMemberCallback* receivers[] = {&objective.m_oHexBuiltCall, &objective.m_oHexRepairedCall, &objective.m_oHexRecycledCall};
    for (zUInt i = 0; i < 3; ++i) *receivers[i] = zCMemberCallback::Make<zSLessonEar, &zSLessonEar::Heard>(&ears[i]);
    zIVhShipRun& shipRun = run.manager;

    // Told without a track, then without a current objective: neither posts anything.
    shipRun.TellObjective(lessons[lesson], &hex);
    run.manager.m_pTrack = &track;
    shipRun.TellObjective(lessons[lesson], &hex);
    track.m_pCurrentObjective = &objective;
    shipRun.TellObjective(lessons[lesson], &hex);
    EXPECT_TRUE(ears[lesson].m_vHexes.empty()) << "posted, not called";
    run.scene.FlushDeferredCalls();
    for (zUInt i = 0; i < 3; ++i) {
      // One hex in the matching receiver also proves that the two earlier calls, without a track
      // and without a current objective, posted nothing; otherwise it would have heard the hex
      // more than once.
      const std::vector<zCVhShipHex*> expected = i == lesson ? std::vector<zCVhShipHex*>{&hex} : std::vector<zCVhShipHex*>{};
      EXPECT_EQ(ears[i].m_vHexes, expected) << "receiver " << i;
    }
  }
}

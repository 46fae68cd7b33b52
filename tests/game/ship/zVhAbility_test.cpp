// The ability classes as the registry holds them, and the launcher that lets one ability at a time
// wait for the player: every transition runs from the scene's deferred calls, and a done ability is
// freed by the launcher's next update.

#include "game/ship/zVhAbility.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "game/ship/zVhLibraryGo.h"
#include "zTestSlotOf.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the ability classes in the registry, the order of their virtual functions, and the
// launcher's handling of abilities from request to release. In the launcher tests zSAbilityRun
// owns the scene, library and launcher, and zCTestAbility writes each owner callback and its own
// destruction into a shared journal. Requests only post calls to the scene; Frame runs those calls
// and then updates the launcher, which frees what is done. The journal therefore shows what
// happened and in which order. The classes must be registered here before they are looked up by
// id.
void PrepareAbilityClasses() {
  zIVhAbility::GetStaticMetaClass();
  zCVhBuildHexAbility::GetStaticMetaClass();
  zCVhZoneStrikeAbility::GetStaticMetaClass();
  zCVhReorientHexAbility::GetStaticMetaClass();
  zCVhRepairAbility::GetStaticMetaClass();
  zCVhDirSelectAbility::GetStaticMetaClass();
  zCVhAbilityLauncher::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// Tells at compile time whether GetClassId can be called on a type. Because T is a template
// parameter, a type without it gives false instead of a compile error, which lets the test below
// assert that it is absent.
template <class T>
constexpr bool kHasClassIdOperation = requires(const T& object) { object.GetClassId(); };

TEST(zVhAbility, TheKindsCarryTheirIdsAndTheirSharedLabels) {
  PrepareAbilityClasses();
  const struct {
    const zCMetaClass* meta;
    zUInt32 id;
    const char* label;
  } cases[] = {
      {zIVhAbility::GetStaticMetaClass(), 0x2bff0af, "Ability"},
      {zCVhBuildHexAbility::GetStaticMetaClass(), 0x2c0783b, "Repair Ability"},
      {zCVhZoneStrikeAbility::GetStaticMetaClass(), 0x2c80f97, "ZoneStrike Ability"},
      {zCVhReorientHexAbility::GetStaticMetaClass(), 0x2c06511, "Reorient Ability"},
      {zCVhRepairAbility::GetStaticMetaClass(), 0x2c35e6b, "Repair Ability"},
      {zCVhDirSelectAbility::GetStaticMetaClass(), 0x262a8f9, "Reorient Ability"},
      {zCVhAbilityLauncher::GetStaticMetaClass(), 0x2c60a03, "Ability Launcher"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The id is what tells the classes apart: "Repair Ability" and "Reorient Ability" each label
    // two of them.
    EXPECT_EQ(c.meta->GetId(), c.id);
    EXPECT_STREQ(c.meta->GetLabel().GetText(), c.label);
  }
  zCVhRepairAbility repair;
  EXPECT_EQ(repair.GetMetaClass(), zCVhRepairAbility::GetStaticMetaClass()) << "a kind answers its own class";
  EXPECT_TRUE(zCVhAbilityLauncher::GetStaticMetaClass()->HasFlag(2)) << "the launcher's registration sets class flag 4";
  static_assert(!kHasClassIdOperation<zCVhAbilityLauncher>,
                "the launcher has no class-id operation: its meta class answers for it");
  static_assert(kHasClassIdOperation<zCVhRepairAbility>);
}

// The operations the ship code calls through the table, in the order the table holds them; the
// destructor's two entries (complete and deleting) come first.
constexpr std::ptrdiff_t kFirstOperationSlot = 2;
// Has to match the number of entries in the slots array below. With two destructor entries in
// front, the operations fill slots 2 to 11 and a kind's two getters take 12 and 13. A virtual
// function added to the base ahead of the getters moves them.
constexpr std::ptrdiff_t kOperationCount = 10;

// A kind made by the registry from its id answers its class and id through the two getters that
// follow the base's operations.
template <class Kind>
void ExpectKindGetterSlots() {
  // Names the kind in a failure message, as the same checks run for five kinds.
  SCOPED_TRACE(Kind::GetStaticClassInfo().GetText());
  EXPECT_EQ(zTestSlotOf(&Kind::GetMetaClass), kFirstOperationSlot + kOperationCount);
  EXPECT_EQ(zTestSlotOf(&Kind::GetClassId), kFirstOperationSlot + kOperationCount + 1);
  // Goes full circle: from the id to the class, from the class to an object, and from the object
  // back to the same class and id.
  zCMetaClass* meta = zCMetaClassLister::Get().FindById(Kind::kClassId);
  ASSERT_NE(meta, nullptr);
  void* memory = meta->Alloc();
  ASSERT_NE(memory, nullptr);
  auto* ability = static_cast<Kind*>(meta->Construct(memory));
  ASSERT_NE(ability, nullptr);
  EXPECT_EQ(ability->GetMetaClass(), meta);
  EXPECT_EQ(ability->GetClassId(), Kind::kClassId);
  // Memory and object are handled separately, so teardown mirrors the setup: the destructor runs
  // first, then the memory is returned.
  meta->Destroy(ability);
  meta->Free(memory);
}

TEST(zVhAbility, TheOperationsHoldTheirSlotsAndEachKindAppendsItsTwoGetters) {
  PrepareAbilityClasses();
  const std::ptrdiff_t slots[kOperationCount] = {
      zTestSlotOf(&zIVhAbility::Setup),          zTestSlotOf(&zIVhAbility::Release),   zTestSlotOf(&zIVhAbility::Start),
      zTestSlotOf(&zIVhAbility::Stop),           zTestSlotOf(&zIVhAbility::Update),    zTestSlotOf(&zIVhAbility::Confirm),
      zTestSlotOf(&zIVhAbility::Cancel),         zTestSlotOf(&zIVhAbility::DrawDebug), zTestSlotOf(&zIVhAbility::StateSelecting),
      zTestSlotOf(&zIVhAbility::StateExecuting),
  };
  // The array lists the operations in table order, so entry i belongs in slot 2 + i: Setup in 2,
  // StateExecuting in 2 + 9 = 11. Swapping two declarations in the base fails here.
  for (std::ptrdiff_t i = 0; i < kOperationCount; ++i) EXPECT_EQ(slots[i], kFirstOperationSlot + i) << i;
  EXPECT_EQ(zTestSlotOf(&zIVhAbility::StateIdle), -1) << "the idle and done states are plain handlers";
  EXPECT_EQ(zTestSlotOf(&zIVhAbility::StateDone), -1);
  ExpectKindGetterSlots<zCVhBuildHexAbility>();
  ExpectKindGetterSlots<zCVhZoneStrikeAbility>();
  ExpectKindGetterSlots<zCVhReorientHexAbility>();
  ExpectKindGetterSlots<zCVhRepairAbility>();
  ExpectKindGetterSlots<zCVhDirSelectAbility>();
}

using zCJournal = std::vector<std::string>;

// An ability whose owner callbacks write into the journal under its name.
class zCTestAbility : public zIVhAbility {
 public:
  // The journal is kept by reference and must outlive the ability, whose destructor still writes
  // to it.
  zCTestAbility(zCJournal& journal, std::string name) : m_rJournal(journal), m_sName(std::move(name)) {
    // The callback is an object pointer and a plain function pointer; the plus sign turns the
    // lambda into the latter, which works only because it captures nothing. The object comes back
    // as void*, so the cast must name the very type stored here.
    m_oOnConfirmed = {this, +[](void* self, zIVhAbility*) { static_cast<zCTestAbility*>(self)->Note("confirmed"); }};
    m_oOnCancelled = {this, +[](void* self, zIVhAbility*) { static_cast<zCTestAbility*>(self)->Note("cancelled"); }};
  }
  // Makes the moment of release visible in the journal. The base's destructor is virtual, so this
  // runs as well when the ability is deleted through a base pointer.
  ~zCTestAbility() override { Note("freed"); }
  void Note(const char* what) { m_rJournal.push_back(m_sName + " " + what); }
  zCJournal& m_rJournal;
  std::string m_sName;
};

// A run's scene with its library and a launcher in it, initialised as the run manager does.
struct zSAbilityRun {
  zSAbilityRun() {
    PrepareAbilityClasses();
    library.m_pScene = &scene;
    launcher.Init(nullptr, &scene);
  }
  // Runs before any member is destroyed, so the abilities still held are freed while the scene and
  // the journal are alive.
  ~zSAbilityRun() { launcher.Stop(); }
  // The launcher owns the new ability and frees it in an update or in Stop; the returned pointer
  // is good only until then. The library is set first, because the launcher already starts the
  // ability when it is added.
  zCTestAbility* Add(const char* name) {
    auto* ability = new zCTestAbility(journal, name);
    ability->m_pLibrary = &library;
    launcher.Add(ability);
    return ability;
  }
  // The order matters: an ability that becomes done during the flush is freed by the update of the
  // same frame. The other way round it would live one frame longer.
  void Frame() {
    scene.FlushDeferredCalls();
    launcher.Update({0.1f, 0.0f});
  }

  // The journal is declared first and so destroyed last, after everything that may write to it.
  zCJournal journal;
  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhAbilityLauncher launcher;
};

TEST(zVhAbilityLauncher, ANewLauncherIsEmptyAndANewAbilityBecomesItsHead) {
  zSAbilityRun run;
  EXPECT_TRUE(run.launcher.GetAbilities().IsEmpty());
  EXPECT_EQ(run.launcher.m_pCurrent, nullptr);
  zCTestAbility* first = run.Add("first");
  zCTestAbility* second = run.Add("second");
  EXPECT_EQ(run.launcher.GetAbilities().GetCount(), 2u);
  // New abilities go in at the front, so the list runs from newest to oldest. The order in which
  // Stop frees them, checked further down, follows from this.
  EXPECT_EQ(run.launcher.GetAbilities().Begin(), second);
  EXPECT_EQ(run.launcher.GetAbilities().GetLast(), first);
  EXPECT_EQ(second->m_pLauncher, &run.launcher);
  // Adding also links the ability to the launcher and to its confirm callback, so a request made
  // on the ability can reach the launcher.
  EXPECT_EQ(second->m_pLauncherConfirm, &run.launcher.m_oConfirmCallback);
  EXPECT_TRUE(second->IsState(&zIVhAbility::StateIdle)) << "started, waiting for the launcher";
}

TEST(zVhAbilityLauncher, AConfirmedAbilityExecutesUntilItFinishesAndIsThenFreed) {
  zSAbilityRun run;
  zCTestAbility* ability = run.Add("build");
  EXPECT_TRUE(ability->IsState(&zIVhAbility::StateIdle)) << "nothing happens before the deferred calls run";
  run.Frame();
  EXPECT_EQ(run.launcher.m_pCurrent, ability);
  run.Frame();  // the activation the launcher posted
  EXPECT_TRUE(ability->IsState(&zIVhAbility::StateSelecting));

  ability->RequestConfirm();
  ability->RequestConfirm();  // a second request finds the launcher idle: it does nothing
  run.Frame();
  run.Frame();
  // One entry for two requests shows that the second had no effect.
  EXPECT_EQ(run.journal, (zCJournal{"build confirmed"}));
  EXPECT_TRUE(ability->IsState(&zIVhAbility::StateExecuting));
  EXPECT_EQ(run.launcher.m_pCurrent, nullptr) << "idle again, another ability may come";

  // Plays the part of the work that ends the execute phase. A single frame is enough: the flush
  // makes the ability done and the update frees it, so the pointer must not be used after that.
  zVhPostAbilityCallback(&run.scene, &ability->m_oFinishCallback, nullptr);
  run.Frame();
  EXPECT_EQ(run.journal, (zCJournal{"build confirmed", "build freed"}));
  EXPECT_TRUE(run.launcher.GetAbilities().IsEmpty());
}

TEST(zVhAbilityLauncher, AnAbilityWithoutExecutePhaseIsDoneAtItsConfirmation) {
  zSAbilityRun run;
  zCTestAbility* ability = run.Add("dir");
  // Set before the confirmation, which is where the choice between executing and done is made.
  // Abilities execute unless this is cleared, as the test above shows.
  ability->m_bHasExecutePhase = false;
  run.Frame();
  run.Frame();
  ability->Confirm();
  run.Frame();
  run.Frame();
  // No finish call was posted: the confirmation alone led to the release.
  EXPECT_EQ(run.journal, (zCJournal{"dir confirmed", "dir freed"}));
}

TEST(zVhAbilityLauncher, ASecondConfirmationInTheSameFrameDoesNothing) {
  // Each round builds its own run, so the journal starts empty and nothing is pending from the
  // round before.
  for (bool executes : {false, true}) {
    zSAbilityRun run;
    zCTestAbility* ability = run.Add("twice");
    ability->m_bHasExecutePhase = executes;
    run.Frame();
    // Both calls come before the next flush. If each of them counted, the second would act on an
    // ability that has already moved on and could end its execute phase at once.
    ability->Confirm();
    ability->Confirm();
    run.Frame();
    run.Frame();
    if (executes) {
      EXPECT_TRUE(ability->IsState(&zIVhAbility::StateExecuting)) << "confirmed once, not finished by the second";
      EXPECT_EQ(run.journal, (zCJournal{"twice confirmed"}));
    } else {
      EXPECT_EQ(run.journal, (zCJournal{"twice confirmed", "twice freed"}));
    }
  }
}

TEST(zVhAbilityLauncher, ASecondRequestCancelsTheFirstAndActivatesItself) {
  zSAbilityRun run;
  run.Add("first");
  run.Frame();
  run.Frame();
  // The first ability is still selecting and thus current. The new request takes its place, and
  // the owner of the first hears of the cancellation before the ability is freed.
  zCTestAbility* second = run.Add("second");
  run.Frame();
  EXPECT_EQ(run.launcher.m_pCurrent, second);
  run.Frame();
  EXPECT_EQ(run.journal, (zCJournal{"first cancelled", "first freed"}));
  EXPECT_TRUE(second->IsState(&zIVhAbility::StateSelecting));

  // The second ability leaves by the same path, this time at its own request and with no
  // successor.
  second->RequestCancel();
  run.Frame();
  run.Frame();
  EXPECT_EQ(run.journal, (zCJournal{"first cancelled", "first freed", "second cancelled", "second freed"}));
}

TEST(zVhAbilityLauncher, StoppingTheRunFreesEveryAbilityWithoutTellingItsOwner) {
  zSAbilityRun run;
  zCTestAbility* executing = run.Add("executing");
  run.Frame();
  run.Frame();
  executing->Confirm();
  run.Frame();
  run.Frame();
  run.Add("waiting");  // its request is still pending
  // Drops the "executing confirmed" entry, so that only what Stop causes is compared.
  run.journal.clear();

  // The run's destructor calls Stop once more, so it has to cope with a launcher that is already
  // empty.
  run.launcher.Stop();
  // Freed from the head of the list, newest first. Neither ability writes "cancelled", so the
  // owners are not called.
  EXPECT_EQ(run.journal, (zCJournal{"waiting freed", "executing freed"}));
  EXPECT_TRUE(run.launcher.GetAbilities().IsEmpty());
  EXPECT_TRUE(run.scene.m_oDeferredCalls.IsEmpty()) << "no call is left aimed at the launcher or a freed ability";
}

// Brings the ability from its request to its executing state; the launcher is idle afterwards.
void StartExecuting(zSAbilityRun& run, zCTestAbility* ability) {
  run.Frame();
  // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
  // its next line.
  ASSERT_TRUE(ability->IsState(&zIVhAbility::StateSelecting)) << "request, activation and selection in one flush";
  // The request goes through the launcher, which leaves it idle. That is why the next ability can
  // be added without cancelling this one, and several can execute side by side.
  ability->RequestConfirm();
  run.Frame();
  ASSERT_TRUE(ability->IsState(&zIVhAbility::StateExecuting));
}

TEST(zVhAbilityLauncher, AbilitiesDoneInOneFrameAreFreedInTheOrderTheyBecameDone) {
  zSAbilityRun run;
  zCTestAbility* a = run.Add("a");
  StartExecuting(run, a);
  zCTestAbility* b = run.Add("b");
  StartExecuting(run, b);
  zCTestAbility* c = run.Add("c");
  StartExecuting(run, c);
  // Each StartExecuting left a "confirmed" entry; they are dropped here to leave just the
  // releases.
  run.journal.clear();

  // Not the list's order (c, b, a) nor the creation order.
  for (zCTestAbility* ability : {b, c, a}) zVhPostAbilityCallback(&run.scene, &ability->m_oFinishCallback, nullptr);
  // All three finish calls run in one flush and one update frees the three abilities. The posting
  // order b, c, a has to come out again.
  run.Frame();
  EXPECT_EQ(run.journal, (zCJournal{"b freed", "c freed", "a freed"}));
  EXPECT_TRUE(run.launcher.GetAbilities().IsEmpty());
}

TEST(zVhAbilityLauncher, CallsPendingOnAFreedAbilityAreDroppedWithIt) {
  zSAbilityRun run;
  zCTestAbility* ability = run.Add("repair");
  StartExecuting(run, ability);
  zVhPostAbilityCallback(&run.scene, &ability->m_oFinishCallback, nullptr);
  // Only the flush, not a whole frame: the update would free the ability at once, and the test
  // needs it done but still alive to post more calls on it.
  run.scene.FlushDeferredCalls();
  ASSERT_TRUE(ability->IsState(&zIVhAbility::StateDone));
  // These slots are members of the ability, so a call left pending after its release would point
  // into freed memory.
  for (zCVhAbilityCallback* slot : {&ability->m_oActivateCallback, &ability->m_oConfirmCallback,
                                    &ability->m_oCancelCallback, &ability->m_oFinishCallback}) {
    zVhPostAbilityCallback(&run.scene, slot, nullptr);
  }
  zVhPostAbilityCallback(&run.scene, &run.launcher.m_oCancelCallback, nullptr);  // not aimed at the ability
  // Five calls are pending, four on the ability and one on the launcher. The update frees the
  // ability and removes its four, which leaves 5 - 4 = 1.
  run.launcher.Update({0.1f, 0.0f});
  EXPECT_EQ(run.scene.m_oDeferredCalls.GetCount(), 1u) << "only the launcher's own call is left";
  run.journal.clear();
  // The remaining call asks the launcher to cancel while nothing is current, and no ability may be
  // touched by it.
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(run.journal.empty());
}

TEST(zVhAbilityLauncher, CancellingTheCurrentAbilityNeedsOne) {
  zSAbilityRun run;
  run.launcher.CancelCurrent();
  // Without a current ability nothing is posted at all, so no stale cancel can hit the ability
  // added next.
  EXPECT_TRUE(run.scene.m_oDeferredCalls.IsEmpty());
  run.Add("repair");
  run.Frame();
  run.Frame();
  // With a current ability the cancel is posted to the scene, so it takes effect in the next frame
  // and not inside this call.
  run.launcher.CancelCurrent();
  run.Frame();
  run.Frame();
  EXPECT_EQ(run.journal, (zCJournal{"repair cancelled", "repair freed"}));
}

}  // namespace

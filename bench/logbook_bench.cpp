// The logbook's per-frame work in the campaign's shop: the Update of 60 list buttons (each module
// with three upgrades, its buy buttons, blink pictures, markers and locks written from the
// player's profile), against the same availability and upgrade states computed by a plain loop
// over the player's unlock records into an array of flags: "update_over_loop".
#include "common/reflection/zMetaClassLister.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhButtonKinds.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhToolTip.h"
#include "game/board/zVhLogbookListButton.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhModuleShop.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipHexSpecialAbility.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// More entries than the library's 42 slots, so entries 42 to 59 wrap round to slots 0 to 17 and
// read the same unlock records as entries 0 to 17.
constexpr int kEntries = 60;
constexpr int kUpgrades = 3;

// Each class is asked for its metaclass before the lister runs the static constructors. The
// benchmark does this before it makes the shop, whose entries are objects of these classes.
void StartClasses() {
  zCVhLogbookListButton::GetStaticMetaClass();
  zCVhBuyButton::GetStaticMetaClass();
  zCVhBlinkPicture::GetStaticMetaClass();
  zCVhToolTipZone::GetStaticMetaClass();
  zCUIPicture::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

struct zSFlags {
  bool m_bDiscovered, m_bModuleLocked, m_bModuleAffordable;
  bool m_abUpgradeLit[kUpgrades], m_abUpgradeAvailable[kUpgrades], m_abUpgradeLocked[kUpgrades];
};

// Sixty kinds over the library's slots (kinds past the 42 slots share them), a profile in which
// a third are owned at various levels, and one shop entry per kind.
struct zSShop {
  // Entries and kinds hold plain pointers into the other members, so a shop must stay where it was
  // built.
  zCVhRunManager run;
  zCVhLibraryGo library;
  zCVhPlayer player;
  std::vector<std::unique_ptr<zCVhShipHexSettings>> kinds;
  std::vector<std::unique_ptr<zCVhShipHexSpecialAbilitySettings>> abilities;
  std::vector<std::unique_ptr<zCVhLogbookListButton>> entries;
  std::vector<zSFlags> flags;

  zSShop() {
    run.m_pLibrary = &library;
    run.m_pPlayer = &player;
    run.m_oHudManager.m_pRunManager = &run;
    // Module prices run from 100 to 690 in steps of 10 and reach this balance at entry 40, so the
    // entries fall on both sides of it.
    player.m_uSpaceCredit = 500;
    for (int i = 0; i < kEntries; ++i) {
      auto kind = std::make_unique<zCVhShipHexSettings>();
      kind->m_iCategory = i % 3;
      kind->m_bLogbook = true;
      kind->m_uReputation = zUInt(i % 5);
      kind->m_fSpaceCredit = zFloat(100 + i * 10);
      kind->m_uPowerNeeded = zUInt(i % 2);
      for (int u = 0; u < kUpgrades; ++u) {
        abilities.push_back(std::make_unique<zCVhShipHexSpecialAbilitySettings>());
        abilities.back()->m_fSpaceCredit = zFloat(50 * (u + 1));
        abilities.back()->m_uPower = zUInt(u % 2);
        // The kind gets a plain pointer while the vector owns the ability. When the vector grows
        // it moves the owners, not the abilities, so earlier pointers hold.
        kind->m_apActiveAbilities.Append(abilities.back().get());
      }
      const int k = i % zCVhLibraryGo::kShipHexCount;
      if (i % 3 == 0) {
        player.m_aoShipHexUnlock[k].m_bUnlocked = true;
        // Of two entries sharing a slot the later one sets the level: entry 3 writes level 3 to
        // slot 3, then entry 45 writes 45 % 4 = 1 over it.
        player.m_aoShipHexUnlock[k].m_uUpgradeLevel = zUInt32(i % 4);
      }
      auto entry = std::make_unique<zCVhLogbookListButton>();
      entry->m_pHudManager = &run.m_oHudManager;
      entry->m_pModule = kind.get();
      entry->m_iModuleIndex = k;
      entry->m_eState = i == 7 ? zCVhButton::Active : zCVhButton::Standard;
      entry->BuildHexContent();
      entries.push_back(std::move(entry));
      kinds.push_back(std::move(kind));
    }
    // Sized once here, so the timed loop never allocates.
    flags.resize(kEntries);
  }
  // The entries go first, while the manager they point to still has its run; only then is that
  // link cut.
  ~zSShop() {
    entries.clear();
    run.m_oHudManager.m_pRunManager = nullptr;
  }

  void Updates(const zSTimePair& time) {
    for (auto& entry : entries) entry->Update(&time);
  }
  void Loop() {
    const zUInt32 uReputation = player.GetReputation();
    for (int i = 0; i < kEntries; ++i) {
      const zCVhShipHexUnlock& record = player.m_aoShipHexUnlock[i % zCVhLibraryGo::kShipHexCount];
      zCVhShipHexSettings& kind = *kinds[size_t(i)];
      zSFlags& f = flags[size_t(i)];
      f.m_bDiscovered = record.m_bUnlocked;
      f.m_bModuleLocked = zVhIsModuleLocked(run, kind);
      f.m_bModuleAffordable = zVhCanAffordModule(run, kind) && kind.m_uReputation <= uReputation;
      for (int u = 0; u < kUpgrades; ++u) {
        // The level counts the upgrades owned: at level 2, upgrades 0 and 1 are lit and only
        // upgrade 2 can be available; at level 3 all are lit and none is left to buy.
        f.m_abUpgradeLit[u] = record.m_uUpgradeLevel > zUInt32(u);
        // Must be set before the availability below, which reads it.
        f.m_abUpgradeLocked[u] = zVhIsUpgradeLocked(u, kind, run);
        f.m_abUpgradeAvailable[u] = record.m_bUnlocked && record.m_uUpgradeLevel == zUInt32(u) &&
                                    !f.m_abUpgradeLocked[u] && zVhCanAffordUpgrade(kind, run, u);
      }
    }
  }
};

void BM_LogbookEntriesFrame(benchmark::State& state) {
  StartClasses();
  zSShop shop;
  const zSTimePair time{1.0f / 60.0f, 0.0f};
  double updateTime = 0, loopTime = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    shop.Updates(time);
    // Placed before the clock is read, so pending writes to memory count as part of the update.
    benchmark::ClobberMemory();
    updateTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    shop.Loop();
    // Nothing else reads the flags; without this the compiler could drop the loop's work.
    benchmark::DoNotOptimize(shop.flags.data());
    benchmark::ClobberMemory();
    loopTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["update_us"] = 1e6 * updateTime / double(state.iterations());
  state.counters["loop_us"] = 1e6 * loopTime / double(state.iterations());
  state.counters["update_over_loop"] = updateTime / loopTime;
}
// The reported time per iteration covers both halves; only the counters tell them apart.
BENCHMARK(BM_LogbookEntriesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();

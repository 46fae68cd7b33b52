/*
 * Runs zCStoreLayer both without a store and against a file-backed one. The fixture installs a
 * zCTestFileStore as the backend; Receive then takes the layer through Start, RequestStats and
 * RunCallbacks, after which the achievement records are filled. The tests read or unlock those
 * records, post notifications by hand, or look at stats.txt in the test folder. The backend and
 * g_aIcons are shared by the whole process, so the fixture's destructor puts them back in a fixed
 * order.
 */
#include "engine/app/zStoreLayer.h"

#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr zUInt32 kAppId = 480;

// A texture stand-in: the renderer's in-memory texture arrives with the renderer.
class zCTestIcon : public zIResource {
 public:
  zCTestIcon(zUInt32 w, zUInt32 h) : m_uWidth(w), m_uHeight(h) {}
  // Made in memory by the store layer, never read from a file.
  bool LoadFromSource() override { return true; }
  zUInt32 m_uWidth;
  zUInt32 m_uHeight;
  std::vector<zUInt8> m_aPixels;
};

// Owns the icons made through kIconMaker: the records only refer to them, and the fixture's
// destructor deletes them.
std::vector<zCTestIcon*> g_aIcons;

const zSStoreIconMaker kIconMaker{
    [](zUInt32 w, zUInt32 h) -> zIResource* {
      g_aIcons.push_back(new zCTestIcon(w, h));
      return g_aIcons.back();
    },
    [](zIResource* pTexture, zUInt32 uBytes) -> zUInt8* {
      auto* pIcon = static_cast<zCTestIcon*>(pTexture);
      // The first request fixes the buffer's size; a later one gets the same buffer back, whatever
      // uBytes it passes.
      if (pIcon->m_aPixels.empty()) pIcon->m_aPixels.resize(uBytes);
      return pIcon->m_aPixels.data();
    }};

// Name and description are derived from the API name, so a test can predict them: "ACH_ZERO" gives
// "ACH_ZERO name" and "ACH_ZERO desc".
zstore::FileStore::Achievement Make(const char* api, const char* hidden, bool refuse = false) {
  zstore::FileStore::Achievement a;
  a.m_sApiName = api;
  a.m_sName = std::string(api) + " name";
  a.m_sDesc = std::string(api) + " desc";
  a.m_sHidden = hidden;
  a.m_bRefuseUnlock = refuse;
  return a;
}

class StoreLayerWithFileStore : public ::testing::Test {
 protected:
  StoreLayerWithFileStore() {
    auto withIcon = Make("ACH_ICON", "1");
    // Two pixels by one at four bytes each need the eight bytes given below.
    withIcon.m_uIconWidth = 2;
    withIcon.m_uIconHeight = 1;
    withIcon.m_aPixels = {1, 2, 3, 4, 5, 6, 7, 8};
    // The tests rely on this order and number: they index the records from 0 to 2, and Receive
    // expects four.
    m_pStore = new zCTestFileStore(m_folder / "stats.txt", kAppId,
                                     {Make("ACH_ZERO", "0"), Make("ACH_EMPTY", ""), withIcon, Make("ACH_REFUSED", "", true)});
    m_pOld = zstore::SetBackend(m_pStore);
  }
  ~StoreLayerWithFileStore() override {
    // The records hold the icons: they go first, the program layer's copies too.
    m_layer.m_aAchievements.Clear();
    m_pProgramLayer->m_aAchievements.Clear();
    // The old backend goes back before the store is deleted, so the backend pointer never names a
    // dead store. m_layer is still alive here: members are destroyed only after this body.
    zstore::SetBackend(m_pOld);
    delete m_pStore;
    for (zCTestIcon* p : g_aIcons) delete p;
    g_aIcons.clear();
  }
  // Started, statistics requested and delivered.
  void Receive() {
    // A failed ASSERT leaves only this helper; the calling test goes on with whatever the list
    // then holds.
    ASSERT_TRUE(m_layer.Start());
    ASSERT_TRUE(m_layer.RequestStats());
    m_layer.RunCallbacks();
    ASSERT_EQ(m_layer.GetAchievements().GetCount(), 4u);
  }

  zTestFolder m_folder;
  zCTestFileStore* m_pStore;
  zstore::Backend* m_pOld;
  // The program's own layer lives as long as the process and hears every notification, so it makes
  // icons as well; taken before m_layer exists, while Get still answers it.
  zCStoreLayer* m_pProgramLayer = zCStoreLayer::Get();
  zCStoreLayer m_layer;
  const zCTestHook<const zSStoreIconMaker*> m_oIconMaker{&zSetStoreIconMaker, &kIconMaker};
};

TEST(StoreLayer, without_a_store_nothing_is_requested_and_the_list_stays_empty) {
  zCStoreLayer layer;
  EXPECT_EQ(zCStoreLayer::Get(), &layer);
  EXPECT_FALSE(layer.Start());
  EXPECT_FALSE(layer.IsUp());
  EXPECT_FALSE(layer.RequestStats());
  // Callbacks and shutdown must be harmless on a layer whose Start was refused.
  layer.RunCallbacks();
  layer.Shutdown();
  EXPECT_TRUE(layer.GetAchievements().IsEmpty());
  EXPECT_FALSE(layer.IsUp());
}

TEST(StoreLayer, the_global_pointer_names_the_layer_while_it_lives) {
  {
    zCStoreLayer layer;
    EXPECT_EQ(zCStoreLayer::Get(), &layer);
  }
  // With the local layer destroyed, Get answers another layer instead of null or the dead one.
  EXPECT_NE(zCStoreLayer::Get(), nullptr);
}

TEST_F(StoreLayerWithFileStore, received_statistics_fill_the_records_with_names_flags_and_icons) {
  Receive();
  const auto& list = m_layer.GetAchievements();
  EXPECT_TRUE(list[0].m_sApiName.Equals("ACH_ZERO"_zl));
  EXPECT_TRUE(list[0].m_sDisplayName.Equals("ACH_ZERO name"_zl));
  EXPECT_TRUE(list[0].m_sDescription.Equals("ACH_ZERO desc"_zl));
  // "hidden" of "0" or empty is not hidden; only "1" is.
  EXPECT_FALSE(list[0].m_bHidden);
  EXPECT_FALSE(list[1].m_bHidden);
  EXPECT_TRUE(list[2].m_bHidden);
  // Made without pixels, so the record gets no icon at all rather than an empty one.
  EXPECT_TRUE(list[0].m_pIcon.IsEmpty());
  ASSERT_FALSE(list[2].m_pIcon.IsEmpty());
  auto* pIcon = static_cast<zCTestIcon*>(list[2].m_pIcon.Get());
  EXPECT_EQ(pIcon->m_uWidth, 2u);
  EXPECT_EQ(pIcon->m_aPixels, (std::vector<zUInt8>{1, 2, 3, 4, 5, 6, 7, 8}));
  // The single use is this record's own; the program layer's record holds a separate icon.
  EXPECT_EQ(pIcon->GetUseCount(), 1u);
  // Known achievements answer a second request at once.
  EXPECT_TRUE(m_layer.RequestStats());
}

TEST_F(StoreLayerWithFileStore, a_failed_or_foreign_notification_empties_a_filled_list) {
  Receive();
  // The application id matches, so the result 2 alone must make the layer drop its records.
  m_pStore->PostUserStatsReceived(kAppId, 2);
  m_layer.RunCallbacks();
  EXPECT_TRUE(m_layer.GetAchievements().IsEmpty());

  // Fills the list again, or the second half would prove nothing. Start has to succeed here on a
  // layer that is already up.
  Receive();
  // The result is the good one, but the id is 480 + 4294967296 = 4294967776. Its low 32 bits still
  // read 480, so a comparison cut to 32 bits would wrongly accept it.
  m_pStore->PostUserStatsReceived(zUInt64(kAppId) | (zUInt64(1) << 32), 1);
  m_layer.RunCallbacks();
  EXPECT_TRUE(m_layer.GetAchievements().IsEmpty());
}

TEST_F(StoreLayerWithFileStore, unlocking_marks_the_record_and_keeps_it_across_a_restart) {
  Receive();
  zSStoreAchievement* pZero = m_layer.FindAchievement("ACH_ZERO"_zl);
  ASSERT_NE(pZero, nullptr);
  // A prefix of a known name must not match.
  EXPECT_EQ(m_layer.FindAchievement("ACH_ZER"_zl), nullptr);
  EXPECT_TRUE(m_layer.Unlock(*pZero));
  EXPECT_TRUE(pZero->m_bAchieved);

  // Shutdown empties the list, so pZero is not used after this; the records are looked up again,
  // and the flag can only come back from the store.
  m_layer.Shutdown();
  EXPECT_FALSE(m_layer.IsUp());
  EXPECT_TRUE(m_layer.GetAchievements().IsEmpty());
  Receive();
  EXPECT_TRUE(m_layer.FindAchievement("ACH_ZERO"_zl)->m_bAchieved);
  EXPECT_FALSE(m_layer.FindAchievement("ACH_EMPTY"_zl)->m_bAchieved);
}

TEST_F(StoreLayerWithFileStore, a_refused_unlock_leaves_the_record_not_achieved) {
  Receive();
  zSStoreAchievement* pRefused = m_layer.FindAchievement("ACH_REFUSED"_zl);
  ASSERT_NE(pRefused, nullptr);
  // The store was told to refuse this one: the flag may be set only after the store has agreed.
  EXPECT_FALSE(m_layer.Unlock(*pRefused));
  EXPECT_FALSE(pRefused->m_bAchieved);
}

TEST_F(StoreLayerWithFileStore, nothing_is_requested_while_the_user_is_not_logged_on) {
  ASSERT_TRUE(m_layer.Start());
  // Logging off after a successful Start shows that RequestStats looks at the log-on state when it
  // is called.
  m_pStore->SetLoggedOn(false);
  EXPECT_FALSE(m_layer.RequestStats());
  m_layer.RunCallbacks();
  EXPECT_TRUE(m_layer.GetAchievements().IsEmpty());
}

TEST_F(StoreLayerWithFileStore, the_language_is_the_game_language_else_the_interface_language) {
  // The first argument is the interface language, the second the game language. The layer is not
  // started here, so GetLanguage must work without Start.
  m_pStore->SetLanguages("german", "");
  EXPECT_TRUE(m_layer.GetLanguage().Equals("german"_zl));
  m_pStore->SetLanguages("german", "french");
  EXPECT_TRUE(m_layer.GetLanguage().Equals("french"_zl));
}


// The statistics file shows whether the progress was stored: it is removed before each call.
TEST_F(StoreLayerWithFileStore, progress_is_shown_and_stored_unless_the_record_is_achieved_or_refused) {
  Receive();
  const std::string stats = m_folder / "stats.txt";
  zSStoreAchievement* pZero = m_layer.FindAchievement("ACH_ZERO"_zl);
  zSStoreAchievement* pEmpty = m_layer.FindAchievement("ACH_EMPTY"_zl);
  ASSERT_TRUE(m_layer.Unlock(*pZero));

  std::filesystem::remove(stats);
  // Progress of 9 out of 3 would be refused for an open record; true shows that the achieved flag
  // is looked at first.
  EXPECT_TRUE(m_layer.IndicateProgress(*pZero, 9, 3)) << "an achieved record answers at once";
  EXPECT_FALSE(std::filesystem::exists(stats));

  EXPECT_FALSE(m_layer.IndicateProgress(*pEmpty, 4, 3)) << "the platform refuses";
  EXPECT_FALSE(std::filesystem::exists(stats));

  // 1 of 3 is accepted and written to the file, but progress alone does not unlock the record.
  EXPECT_TRUE(m_layer.IndicateProgress(*pEmpty, 1, 3));
  EXPECT_TRUE(std::filesystem::exists(stats));
  EXPECT_FALSE(pEmpty->m_bAchieved);
}

}  // namespace

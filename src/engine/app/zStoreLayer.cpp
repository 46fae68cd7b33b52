/*
 * Mirrors the store platform's achievements in a local list and passes unlocks and progress back
 * to it. Start brings the platform up, RequestStats asks for the data, and RunCallbacks lets the
 * notification arrive, which rebuilds the list in OnUserStatsReceived. Unlock and IndicateProgress
 * then work on records of that list. The current layer and the icon maker are kept in plain
 * pointers, so the maker must outlive its installation.
 */
#include "engine/app/zStoreLayer.h"

namespace {

const zSStoreIconMaker* g_pIconMaker = nullptr;
zCStoreLayer* g_pStoreLayer = nullptr;

zCString TextOf(const char* pszText) { return zCString(pszText ? pszText : ""); }

}  // namespace

const zSStoreIconMaker* zSetStoreIconMaker(const zSStoreIconMaker* pMaker) {
  const zSStoreIconMaker* pOld = g_pIconMaker;
  g_pIconMaker = pMaker;
  return pOld;
}

zCStoreLayer::zCStoreLayer() {
  g_pStoreLayer = this;
  // The lambda captures nothing and gets the layer back through the user pointer. The platform
  // therefore holds the address of this object and of m_StatsCallback, and neither may move while
  // registered.
  m_StatsCallback = {zstore::kUserStatsReceived,
                     [](void* pUser, const zstore::UserStatsReceived& payload) {
                       static_cast<zCStoreLayer*>(pUser)->OnUserStatsReceived(payload);
                     },
                     this};
  zstore::RegisterCallback(&m_StatsCallback);
}

zCStoreLayer::~zCStoreLayer() {
  zstore::UnregisterCallback(&m_StatsCallback);
  // A layer constructed later has replaced the pointer, and destroying this one must not unset it.
  if (g_pStoreLayer == this) g_pStoreLayer = nullptr;
}

zCStoreLayer* zCStoreLayer::Get() {
  // The constructor sets the pointer, so a layer built elsewhere is preferred and the static one
  // is made only when none is current.
  if (g_pStoreLayer) return g_pStoreLayer;
  static zCStoreLayer s_Layer;
  return &s_Layer;
}

void zConstructStoreLayer() { zCStoreLayer::Get(); }

bool zCStoreLayer::Start() {
  // A repeated call after success does not initialise again, while one after a failure tries once
  // more.
  if (!m_bUp) m_bUp = zstore::Current().Init();
  return m_bUp;
}

bool zCStoreLayer::IsLoggedOn() const { return zstore::Current().IsLoggedOn(); }

void zCStoreLayer::RunCallbacks() {
  if (m_bUp) zstore::Current().RunCallbacks();
}

zCString zCStoreLayer::GetLanguage() const {
  zstore::Backend& platform = zstore::Current();
  const char* pszLanguage = platform.GetCurrentGameLanguage();
  // An empty game language counts as missing, just like null.
  if (!pszLanguage || !*pszLanguage) pszLanguage = platform.GetUILanguage();
  return TextOf(pszLanguage);
}

bool zCStoreLayer::RequestStats() {
  // An empty list means not known yet, so a game without achievements asks again on each call.
  if (!m_aAchievements.IsEmpty()) return true;
  if (!m_bUp || !IsLoggedOn()) return false;
  zstore::Current().RequestCurrentStats();
  return true;
}

zSStoreAchievement* zCStoreLayer::FindAchievement(const zCStringView& apiName) {
  for (zSStoreAchievement& achievement : m_aAchievements)
    if (achievement.m_sApiName.GetLength() == apiName.GetLength() && achievement.m_sApiName.Equals(apiName))
      return &achievement;
  return nullptr;
}

bool zCStoreLayer::Unlock(zSStoreAchievement& achievement) {
  zstore::Backend& platform = zstore::Current();
  if (!platform.SetAchievement(achievement.m_sApiName.GetText())) return false;
  // The local flag is set only after the platform accepts, and it makes later IndicateProgress
  // calls return early.
  achievement.m_bAchieved = true;
  platform.StoreStats();
  return true;
}

bool zCStoreLayer::IndicateProgress(zSStoreAchievement& achievement, zUInt32 uCurrent, zUInt32 uMax) {
  // An achievement already held needs no progress, so this counts as success without a platform
  // call.
  if (achievement.m_bAchieved) return true;
  zstore::Backend& platform = zstore::Current();
  if (!platform.IndicateAchievementProgress(achievement.m_sApiName.GetText(), uCurrent, uMax)) return false;
  platform.StoreStats();
  return true;
}

void zCStoreLayer::ResetAllStats() { zstore::Current().ResetAllStats(true); }

void zCStoreLayer::Shutdown() {
  if (!m_bUp) return;
  m_aAchievements.Clear();
  zstore::Current().Shutdown();
  m_bUp = false;
}

void zCStoreLayer::OnUserStatsReceived(const zstore::UserStatsReceived& payload) {
  // Clearing comes before the checks, so pointers from FindAchievement must not be kept across a
  // notification.
  m_aAchievements.Clear();
  zstore::Backend& platform = zstore::Current();
  // The low 32 bits must equal the application id and the high 32 must be zero; comparing the low
  // half alone would accept other ids that share it.
  const bool bOurs = zUInt32(payload.m_u64GameId) == platform.GetAppId() && (payload.m_u64GameId >> 32) == 0;
  if (!bOurs || payload.m_iResult != 1) return;

  const zUInt32 uCount = platform.GetNumAchievements();
  m_aAchievements.Resize(uCount);
  for (zUInt32 i = 0; i < uCount; ++i) {
    zSStoreAchievement& achievement = m_aAchievements[i];
    achievement.m_sApiName = TextOf(platform.GetAchievementName(i));
    const char* pszApiName = achievement.m_sApiName.GetText();
    achievement.m_sDisplayName = TextOf(platform.GetAchievementDisplayAttribute(pszApiName, "name"));
    achievement.m_sDescription = TextOf(platform.GetAchievementDisplayAttribute(pszApiName, "desc"));
    const char* pszHidden = platform.GetAchievementDisplayAttribute(pszApiName, "hidden");
    // Only the exact text "1" hides the achievement; "10" or a missing attribute does not.
    achievement.m_bHidden = pszHidden && pszHidden[0] == '1' && pszHidden[1] == 0;
    bool bAchieved = false;
    platform.GetAchievement(pszApiName, &bAchieved);
    achievement.m_bAchieved = bAchieved;
    ReadIcon(achievement, platform);
  }
}

void zCStoreLayer::ReadIcon(zSStoreAchievement& achievement, zstore::Backend& platform) {
  const zInt32 iImage = platform.GetAchievementIcon(achievement.m_sApiName.GetText());
  zUInt32 uWidth = 0;
  zUInt32 uHeight = 0;
  if (iImage == 0 || !platform.GetImageSize(iImage, &uWidth, &uHeight) || uWidth == 0 || uHeight == 0) return;
  // An icon whose byte count does not fit 32 bits is not one the platform can hand over.
  const zUInt64 u64Bytes = zUInt64(uWidth) * uHeight * 4;
  // Four bytes per pixel: a 64 x 64 icon asks the maker for 16384 bytes.
  if (!g_pIconMaker || u64Bytes > 0xFFFFFFFFu) return;
  zIResource* pTexture = g_pIconMaker->m_pfnCreate(uWidth, uHeight);
  if (!pTexture) return;
  zUInt8* pPixels = g_pIconMaker->m_pfnPixels(pTexture, zUInt32(u64Bytes));
  if (pPixels && platform.GetImageRGBA(iImage, pPixels, zUInt32(u64Bytes))) achievement.m_pIcon = pTexture;
}

/*
 * Routes store calls to one replaceable back end, passes notifications to registered handlers, and
 * implements a store that keeps unlocked achievements in a text file. Init must succeed first;
 * RequestCurrentStats then queues a notification, and RunCallbacks delivers it and opens the
 * listing, reading and setting of achievements. Unlocks change memory alone until StoreStats
 * writes them out. The flags in m_aAchieved run parallel to m_aAchievements, so one index serves
 * both.
 */
#include "platform/store/zstoreApi.h"

#include "platform/files/zsysFiles.h"

#include <string.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zstore {

namespace {

NotRunningBackend g_NotRunning;
Backend* g_pBackend = &g_NotRunning;
std::vector<Callback*> g_aCallbacks;

}  // namespace

Backend& Current() { return *g_pBackend; }

Backend* SetBackend(Backend* pBackend) {
  Backend* pOld = g_pBackend;
  g_pBackend = pBackend ? pBackend : &g_NotRunning;
  return pOld;
}

void RegisterCallback(Callback* pCallback) {
  // A pointer is listed once, however often it is registered; a second entry would run its handler
  // twice per notification.
  if (std::find(g_aCallbacks.begin(), g_aCallbacks.end(), pCallback) == g_aCallbacks.end())
    g_aCallbacks.push_back(pCallback);
}

void UnregisterCallback(Callback* pCallback) {
  g_aCallbacks.erase(std::remove(g_aCallbacks.begin(), g_aCallbacks.end(), pCallback), g_aCallbacks.end());
}

void DispatchUserStatsReceived(const UserStatsReceived& payload) {
  // A copy: a handler may register or unregister.
  const std::vector<Callback*> aCallbacks = g_aCallbacks;
  // A handler unregistered during this loop is still reached through the copy, so its Callback
  // object must outlive the dispatch.
  for (Callback* pCallback : aCallbacks)
    if (pCallback->m_iKind == kUserStatsReceived && pCallback->m_pfnRun) pCallback->m_pfnRun(pCallback->m_pUser, payload);
}

// m_aAchieved takes its size from the member m_aAchievements, as the parameter has been moved from
// by then; the members must stay declared in this order.
FileStore::FileStore(std::string path, std::uint32_t uAppId, std::vector<Achievement> achievements)
    : m_sPath(std::move(path)), m_uAppId(uAppId), m_aAchievements(std::move(achievements)),
      m_aAchieved(m_aAchievements.size(), false) {}

bool FileStore::Init() {
  std::fill(m_aAchieved.begin(), m_aAchieved.end(), false);
  std::ifstream file;
  if (!zsys::IsSpecialFile(m_sPath.c_str())) file.open(m_sPath);
  if (file.is_open()) {
    std::string line;
    while (std::getline(file, line)) {
      if (line.empty()) continue;
      // Searching from the right lets a name hold '=' itself: in "A=B=1" eq is 3 and the size 5,
      // so the name is "A=B" and the flag '1'. Exactly one character may follow the sign.
      const std::size_t eq = line.rfind('=');
      if (eq == std::string::npos || eq + 2 != line.size() || (line[eq + 1] != '0' && line[eq + 1] != '1')) return false;
      // Lines of achievements this build does not know are dropped.
      if (Achievement* pAchievement = Find(line.substr(0, eq).c_str()))
        m_aAchieved[std::size_t(IndexOf(pAchievement))] = line[eq + 1] == '1';
    }
    // The loop ends the same way at the end of the file and on a read error; bad() tells them
    // apart.
    if (file.bad()) return false;
  }
  m_bRunning = true;
  // A restarted store must receive its statistics again, and notifications left from the earlier
  // run are discarded.
  m_bStatsReceived = false;
  m_aQueue.clear();
  return true;
}

void FileStore::RunCallbacks() {
  if (!m_bRunning) return;
  std::vector<UserStatsReceived> aQueue;
  // Emptying the member queue first means a notification posted by a handler waits for the next
  // call and cannot disturb this loop.
  aQueue.swap(m_aQueue);
  for (const UserStatsReceived& payload : aQueue) {
    // The flag is set before the dispatch, so a handler can already query achievements. Failed
    // results and other games' payloads are still delivered but leave it unchanged.
    if (payload.m_iResult == 1 && payload.m_u64GameId == m_uAppId) m_bStatsReceived = true;
    DispatchUserStatsReceived(payload);
  }
}

bool FileStore::RequestCurrentStats() {
  if (!IsLoggedOn()) return false;
  PostUserStatsReceived(m_uAppId, 1);
  return true;
}

void FileStore::PostUserStatsReceived(std::uint64_t u64GameId, std::int32_t iResult) {
  UserStatsReceived payload{};
  payload.m_u64GameId = u64GameId;
  payload.m_iResult = iResult;
  payload.m_u64UserId = 1;
  m_aQueue.push_back(payload);
}

std::uint32_t FileStore::GetNumAchievements() { return m_bStatsReceived ? std::uint32_t(m_aAchievements.size()) : 0u; }

const char* FileStore::GetAchievementName(std::uint32_t uIndex) {
  if (!m_bStatsReceived || uIndex >= m_aAchievements.size()) return nullptr;
  return m_aAchievements[uIndex].m_sApiName.c_str();
}

// The texts were given to the constructor, so this answers even before the statistics arrive.
const char* FileStore::GetAchievementDisplayAttribute(const char* pszName, const char* pszKey) {
  const Achievement* pAchievement = Find(pszName);
  if (!pAchievement || !pszKey) return "";
  if (strcmp(pszKey, "name") == 0) return pAchievement->m_sName.c_str();
  if (strcmp(pszKey, "desc") == 0) return pAchievement->m_sDesc.c_str();
  if (strcmp(pszKey, "hidden") == 0) return pAchievement->m_sHidden.c_str();
  return "";
}

bool FileStore::GetAchievement(const char* pszName, bool* pbAchieved) {
  const Achievement* pAchievement = m_bStatsReceived ? Find(pszName) : nullptr;
  if (!pAchievement) return false;
  if (pbAchieved) *pbAchieved = m_aAchieved[std::size_t(IndexOf(pAchievement))];
  return true;
}

std::int32_t FileStore::GetAchievementIcon(const char* pszName) {
  const Achievement* pAchievement = m_bStatsReceived ? Find(pszName) : nullptr;
  if (!pAchievement || pAchievement->m_uIconWidth == 0 || pAchievement->m_uIconHeight == 0) return 0;
  // Handles are the index plus one, which keeps 0 free for "no icon": the third achievement gets
  // 3, and the image calls subtract 1 again.
  return IndexOf(pAchievement) + 1;
}

bool FileStore::SetAchievement(const char* pszName) {
  Achievement* pAchievement = m_bStatsReceived ? Find(pszName) : nullptr;
  if (!pAchievement || pAchievement->m_bRefuseUnlock) return false;
  m_aAchieved[std::size_t(IndexOf(pAchievement))] = true;
  return true;
}

bool FileStore::StoreStats() {
  if (!m_bRunning) return false;
  std::ostringstream text;
  for (std::size_t i = 0; i < m_aAchievements.size(); ++i)
    text << m_aAchievements[i].m_sApiName << '=' << (m_aAchieved[i] ? '1' : '0') << '\n';
  // Mode 0600 whatever the file had: the statistics are the player's alone.
  const std::string bytes = text.str();
  return zsys::WritePrivateFileAtomic(m_sPath.c_str(), bytes.data(), bytes.size());
}

bool FileStore::IndicateAchievementProgress(const char* pszName, std::uint32_t uCurrent, std::uint32_t uMax) {
  // Checks the request without recording it; reaching uMax does not unlock the achievement.
  return m_bStatsReceived && Find(pszName) != nullptr && uCurrent <= uMax;
}

bool FileStore::ResetAllStats(bool bAchievementsToo) {
  if (!m_bRunning) return false;
  if (bAchievementsToo) std::fill(m_aAchieved.begin(), m_aAchieved.end(), false);
  return StoreStats();
}

bool FileStore::GetImageSize(std::int32_t iImage, std::uint32_t* puWidth, std::uint32_t* puHeight) {
  if (iImage <= 0 || std::size_t(iImage) > m_aAchievements.size()) return false;
  const Achievement& achievement = m_aAchievements[std::size_t(iImage - 1)];
  if (puWidth) *puWidth = achievement.m_uIconWidth;
  if (puHeight) *puHeight = achievement.m_uIconHeight;
  return true;
}

bool FileStore::GetImageRGBA(std::int32_t iImage, std::uint8_t* pDest, std::uint32_t uSize) {
  if (iImage <= 0 || std::size_t(iImage) > m_aAchievements.size() || !pDest) return false;
  const Achievement& achievement = m_aAchievements[std::size_t(iImage - 1)];
  // Widened before multiplying: 65536 x 65536 x 4 would wrap to 0 in 32 bits. Both the caller's
  // size and the stored pixels must match exactly, so the copy stays within both buffers.
  const std::uint64_t u64Needed = std::uint64_t(achievement.m_uIconWidth) * achievement.m_uIconHeight * 4;
  if (uSize != u64Needed || achievement.m_aPixels.size() != u64Needed) return false;
  memcpy(pDest, achievement.m_aPixels.data(), uSize);
  return true;
}

FileStore::Achievement* FileStore::Find(const char* pszName) {
  if (!pszName) return nullptr;
  for (Achievement& achievement : m_aAchievements)
    if (achievement.m_sApiName == pszName) return &achievement;
  return nullptr;
}

// Valid only for a pointer into m_aAchievements, such as Find returns; callers rule out null
// first.
std::int32_t FileStore::IndexOf(const Achievement* pAchievement) const {
  return std::int32_t(pAchievement - m_aAchievements.data());
}

}  // namespace zstore

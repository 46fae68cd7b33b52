#pragma once
// The store platform as the store layer sees it: the player's achievements and statistics, the
// callback pump, the languages, the crash-dump comment and shut-down. The calls go to one back end.
// By default that is the "not running" back end: the platform never starts, so the store layer
// stays down and the game runs without a store. Tests install the file-backed store instead.

#include <cstddef>
#include <cstdint>

#include <string>
#include <vector>

namespace zstore {

// Notification kind "user statistics received" and its 24-byte payload.
inline constexpr std::int32_t kUserStatsReceived = 1101;
struct UserStatsReceived {
  std::uint64_t m_u64GameId;
  std::int32_t m_iResult;  // 1 success
  std::uint32_t m_uPadding;
  std::uint64_t m_u64UserId;
};
static_assert(sizeof(UserStatsReceived) == 24, "the platform's payload is 24 bytes");

// A registered handler of one notification kind.
struct Callback {
  std::int32_t m_iKind;
  void (*m_pfnRun)(void* pUser, const UserStatsReceived& payload);
  void* m_pUser;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Starts the platform for this process; false when it is not available.
  virtual bool Init() = 0;
  virtual void Shutdown() = 0;
  // Delivers the queued notifications to the registered callbacks (DispatchUserStatsReceived).
  virtual void RunCallbacks() = 0;

  virtual bool IsLoggedOn() = 0;
  virtual bool RequestCurrentStats() = 0;
  virtual std::uint32_t GetNumAchievements() = 0;
  // Null when there is no achievement i.
  virtual const char* GetAchievementName(std::uint32_t uIndex) = 0;
  // Empty text when the attribute is unknown.
  virtual const char* GetAchievementDisplayAttribute(const char* pszName, const char* pszKey) = 0;
  virtual bool GetAchievement(const char* pszName, bool* pbAchieved) = 0;
  // 0 when the achievement has no icon.
  virtual std::int32_t GetAchievementIcon(const char* pszName) = 0;
  virtual bool SetAchievement(const char* pszName) = 0;
  virtual bool StoreStats() = 0;
  virtual bool IndicateAchievementProgress(const char* pszName, std::uint32_t uCurrent, std::uint32_t uMax) = 0;
  virtual bool ResetAllStats(bool bAchievementsToo) = 0;

  virtual std::uint32_t GetAppId() = 0;
  virtual bool GetImageSize(std::int32_t iImage, std::uint32_t* puWidth, std::uint32_t* puHeight) = 0;
  // 8-bit RGBA, uSize bytes.
  virtual bool GetImageRGBA(std::int32_t iImage, std::uint8_t* pDest, std::uint32_t uSize) = 0;
  // Empty text when the platform gives none.
  virtual const char* GetUILanguage() = 0;
  virtual const char* GetCurrentGameLanguage() = 0;

  virtual void SetMiniDumpComment(const char* pszComment) = 0;
  virtual void WriteMiniDump(std::uint32_t uCode, void* pInfo, std::uint32_t uBuildId) = 0;
};

// The back end every call goes to. Installing null restores the "not running" one; answers the
// back end that was installed.
Backend& Current();
Backend* SetBackend(Backend* pBackend);

void RegisterCallback(Callback* pCallback);
void UnregisterCallback(Callback* pCallback);
// Runs every registered callback of the kind, in registration order.
void DispatchUserStatsReceived(const UserStatsReceived& payload);

// The platform when it is absent: it never starts and answers every call with nothing.
class NotRunningBackend final : public Backend {
 public:
  bool Init() override { return false; }
  void Shutdown() override {}
  void RunCallbacks() override {}
  bool IsLoggedOn() override { return false; }
  bool RequestCurrentStats() override { return false; }
  std::uint32_t GetNumAchievements() override { return 0; }
  const char* GetAchievementName(std::uint32_t) override { return nullptr; }
  const char* GetAchievementDisplayAttribute(const char*, const char*) override { return ""; }
  bool GetAchievement(const char*, bool*) override { return false; }
  std::int32_t GetAchievementIcon(const char*) override { return 0; }
  bool SetAchievement(const char*) override { return false; }
  bool StoreStats() override { return false; }
  bool IndicateAchievementProgress(const char*, std::uint32_t, std::uint32_t) override { return false; }
  bool ResetAllStats(bool) override { return false; }
  std::uint32_t GetAppId() override { return 0; }
  bool GetImageSize(std::int32_t, std::uint32_t*, std::uint32_t*) override { return false; }
  bool GetImageRGBA(std::int32_t, std::uint8_t*, std::uint32_t) override { return false; }
  const char* GetUILanguage() override { return ""; }
  const char* GetCurrentGameLanguage() override { return ""; }
  void SetMiniDumpComment(const char*) override {}
  void WriteMiniDump(std::uint32_t, void*, std::uint32_t) override {}
};

// A local store for tests: the achievements are given when it is made; which of them the player
// has is kept in a small file, replaced through a temporary file on every StoreStats.
class FileStore : public Backend {
 public:
  struct Achievement {
    std::string m_sApiName;
    std::string m_sName;
    std::string m_sDesc;
    std::string m_sHidden;
    // An icon when both are not 0; m_aPixels holds width x height x 4 bytes.
    std::uint32_t m_uIconWidth = 0;
    std::uint32_t m_uIconHeight = 0;
    std::vector<std::uint8_t> m_aPixels;
    // The platform refuses to set this one.
    bool m_bRefuseUnlock = false;
  };

  FileStore(std::string path, std::uint32_t uAppId, std::vector<Achievement> achievements);

  // Reads the file (a missing file: nothing achieved); false when it is unreadable or garbled.
  bool Init() override;
  void Shutdown() override { m_bRunning = false; }
  void RunCallbacks() override;
  bool IsLoggedOn() override { return m_bRunning; }
  // Queues a successful statistics notification for this application.
  bool RequestCurrentStats() override;
  std::uint32_t GetNumAchievements() override;
  const char* GetAchievementName(std::uint32_t uIndex) override;
  const char* GetAchievementDisplayAttribute(const char* pszName, const char* pszKey) override;
  bool GetAchievement(const char* pszName, bool* pbAchieved) override;
  std::int32_t GetAchievementIcon(const char* pszName) override;
  bool SetAchievement(const char* pszName) override;
  // Writes the file: one line "<api name>=<0|1>" per achievement.
  bool StoreStats() override;
  bool IndicateAchievementProgress(const char* pszName, std::uint32_t uCurrent, std::uint32_t uMax) override;
  bool ResetAllStats(bool bAchievementsToo) override;
  std::uint32_t GetAppId() override { return m_uAppId; }
  bool GetImageSize(std::int32_t iImage, std::uint32_t* puWidth, std::uint32_t* puHeight) override;
  bool GetImageRGBA(std::int32_t iImage, std::uint8_t* pDest, std::uint32_t uSize) override;
  const char* GetUILanguage() override { return "english"; }
  const char* GetCurrentGameLanguage() override { return ""; }
  // The comment only goes with a dump, and this platform writes none.
  void SetMiniDumpComment(const char*) override {}
  void WriteMiniDump(std::uint32_t, void*, std::uint32_t) override {}

  // Queues a notification as the platform would send it.
  void PostUserStatsReceived(std::uint64_t u64GameId, std::int32_t iResult);
  bool IsRunning() const { return m_bRunning; }

 private:
  Achievement* Find(const char* pszName);
  std::int32_t IndexOf(const Achievement* pAchievement) const;

  std::string m_sPath;
  std::uint32_t m_uAppId;
  std::vector<Achievement> m_aAchievements;
  std::vector<bool> m_aAchieved;
  std::vector<UserStatsReceived> m_aQueue;
  bool m_bRunning = false;
  bool m_bStatsReceived = false;
};

}  // namespace zstore

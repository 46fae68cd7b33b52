#pragma once
// The file-backed store with what a test decides of the user: whether they are logged on and the
// languages the store reports.

#include "platform/store/zstoreApi.h"

#include <string>
#include <utility>

class zCTestFileStore : public zstore::FileStore {
 public:
  using zstore::FileStore::FileStore;

  bool IsLoggedOn() override { return zstore::FileStore::IsLoggedOn() && m_bLoggedOn; }
  const char* GetUILanguage() override { return m_sUILanguage.c_str(); }
  const char* GetCurrentGameLanguage() override { return m_sGameLanguage.c_str(); }

  void SetLoggedOn(bool bLoggedOn) { m_bLoggedOn = bLoggedOn; }
  void SetLanguages(std::string ui, std::string game) {
    m_sUILanguage = std::move(ui);
    m_sGameLanguage = std::move(game);
  }

 private:
  bool m_bLoggedOn = true;
  std::string m_sUILanguage = "english";
  std::string m_sGameLanguage;
};

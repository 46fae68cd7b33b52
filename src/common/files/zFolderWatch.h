#pragma once
// The watch over the data root: the engine polls it once per frame, without waiting, and reloads
// changed resources when it answers true.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

namespace zsys {
class FolderWatch;
}

class zCFolderWatch {
 public:
  zCFolderWatch() = default;
  zCFolderWatch(const zCFolderWatch&) = delete;
  zCFolderWatch& operator=(const zCFolderWatch&) = delete;
  ~zCFolderWatch() { Close(); }

  // Watches the folder and everything below it for written, created, deleted and renamed
  // entries. The watch counts as armed even when the system refused it; it then never reports.
  bool Arm(const zCStringView& path);
  // True once for every batch of changes since the previous poll.
  bool Poll();
  void Close();

  bool IsArmed() const { return m_bArmed != 0; }
  const zCString& GetPath() const { return m_sPath; }

 private:
  zCString m_sPath;
  zUInt8 m_bArmed = 0;
  // Null while not armed.
  zsys::FolderWatch* m_pHandle = nullptr;
  zUInt32 m_uReserved = 0;
};

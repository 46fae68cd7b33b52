/*
 * Forwards to a heap-allocated zsys::FolderWatch that exists only from a successful Arm to the
 * next Close, so Poll tests the pointer and not m_bArmed.
 */
#include "common/files/zFolderWatch.h"

#include "platform/files/zsysFolderWatch.h"

bool zCFolderWatch::Arm(const zCStringView& path) {
  Close();
  m_bArmed = 1;
  auto* watch = new zsys::FolderWatch;
  if (!watch->Arm(path.GetText())) {
    delete watch;
    return false;
  }
  m_pHandle = watch;
  m_sPath.Assign(path);
  return true;
}

bool zCFolderWatch::Poll() { return m_pHandle != nullptr && m_pHandle->Poll(); }

void zCFolderWatch::Close() {
  delete m_pHandle;
  m_pHandle = nullptr;
  m_sPath.Clear();
  m_bArmed = 0;
}

#include "common/core/zFrameUpdater.h"

zIFrameUpdater::~zIFrameUpdater() {
  if (m_pOwner) zCFrameUpdaters::Unlink(this);
}

// ---------------------------------------------------------------------------------------------------
// zCFrameUpdaters

zCFrameUpdaters::~zCFrameUpdaters() {
  while (m_uCount != 0) PopFront();
}

void zCFrameUpdaters::Insert(zIFrameUpdater* pUpdater) {
  pUpdater->OnLink();
  zIFrameUpdater* p = m_pFirst;
  while (!AtEnd(p) && p->m_iPriority >= pUpdater->m_iPriority) p = p->m_pNext;
  InsertBefore(pUpdater, p);
}

void zCFrameUpdaters::Remove(zIFrameUpdater* pUpdater) {
  Unlink(pUpdater);
  pUpdater->OnUnlink();
}

void zCFrameUpdaters::Run(const zSTimePair* pTime) {
  zIFrameUpdater* p = m_pFirst;
  // An entry that took itself out of the list by other means than a request has no next: the pass
  // ends there rather than follow a null link.
  while (p && !AtEnd(p)) {
    m_pCurrent = p;
    p->m_bInUpdate = 1;
    p->Update(pTime);
    zIFrameUpdater* pNext = p->m_pNext;
    p->m_bInUpdate = 0;
    if (m_bRemoveRequest) {
      m_bRemoveRequest = 0;
      m_pCurrent = nullptr;
      Unlink(p);
      p->OnUnlink();
      zDeleteHeapObject(p);
    }
    p = pNext;
  }
  m_pCurrent = nullptr;
}

zIFrameUpdater* zCFrameUpdaters::FindById(zUInt32 uId) const {
  for (zIFrameUpdater* p = m_pFirst; !AtEnd(p); p = p->m_pNext)
    if (p->m_uId == uId) return p;
  return nullptr;
}

zIFrameUpdater* zCFrameUpdaters::FindByIdAndPriority(zUInt32 uId, zInt32 iPriority) const {
  for (zIFrameUpdater* p = m_pFirst; !AtEnd(p); p = p->m_pNext)
    if (p->m_uId == uId && p->m_iPriority == iPriority) return p;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Updater kinds

void zCFrameCallbackUpdater::Update(const zSTimePair* pTime) {
  const zUInt uCount = m_aCallbacks.GetCount();
  for (zUInt i = 0; i < uCount && i < m_aCallbacks.GetCount(); ++i) {
    const Callback callback = m_aCallbacks[i];  // a callback may move the entries
    callback.Invoke(pTime);
  }
}

void zCFrameCallbackUpdater::RemoveCallback(const Callback& callback) {
  zUInt uIndex;
  if (m_aCallbacks.Find(callback, &uIndex)) m_aCallbacks.RemoveAt(uIndex);
}

// ---------------------------------------------------------------------------------------------------
// The default global list

namespace {

constinit zCFrameUpdaters* g_pGlobalFrameUpdaters = nullptr;
// Set once the default list has been built; after it is gone at exit, asking for the global
// pointer must not build it again.
constinit bool g_bDefaultBuilt = false;

}  // namespace

zCDefaultFrameUpdaters::zCDefaultFrameUpdaters() {
  g_pGlobalFrameUpdaters = &m_oList;
  m_oList.Insert(&m_oCallbacks);
}

zCDefaultFrameUpdaters::~zCDefaultFrameUpdaters() {
  if (m_oCallbacks.GetList() == &m_oList) m_oList.Remove(&m_oCallbacks);
  if (g_pGlobalFrameUpdaters == &m_oList) g_pGlobalFrameUpdaters = nullptr;
}

zCDefaultFrameUpdaters& zGetDefaultFrameUpdaters() {
  // Built on first use, so that another unit's static initialiser may link an updater before this
  // unit's own initialisers have run.
  static zCDefaultFrameUpdaters s_Default;
  g_bDefaultBuilt = true;
  return s_Default;
}

zCFrameUpdaters** zGetGlobalFrameUpdaters() {
  if (!g_bDefaultBuilt) zGetDefaultFrameUpdaters();
  return &g_pGlobalFrameUpdaters;
}

namespace {

// The default list exists from static initialisation on, whether or not anything asked for it.
[[maybe_unused]] const bool s_bDefaultAtStartUp = (zGetDefaultFrameUpdaters(), true);

}  // namespace

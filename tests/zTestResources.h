// The resource tear-down of a test: every manager and every archive emptied, as the engine's
// shut-down leaves them, so that the next test starts with no resource loaded and no archive known.
#pragma once

#include "common/files/zArchive.h"
#include "common/files/zResource.h"

#include <cstdlib>

// Destroys the resources no handle holds, pass after pass: a resource destroyed (a mesh) lets go of
// those it held (its material, which holds its textures), so the managers need no order.
inline void zTestPurgeUnusedResources() {
  const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
  for (bool destroyed = true; destroyed;) {
    destroyed = false;
    for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
      destroyed |= manager->PurgeUnusedAll(true) != 0;
  }
}

// Static references let go first, then the unused resources go. What a handle still holds goes
// after that, whatever its count, as at the engine's shut-down: a test lets go of its handles before
// (a handle dropped later would count down in freed memory). The archives go last, after the
// resources that point into them; that also forgets the data root.
inline void zTestResetResources() {
  zReleaseStaticResourceRefs();
  zTestPurgeUnusedResources();
  const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
  for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext) {
    manager->DestroyAll();
    zTestPurgeUnusedResources();
  }
  zDestroyAllArchives();
  // Missing files are told once per process; each test starts with none told.
  zForgetUnresolvedResourceReports();
}

// The manager of resource class T, found as the resource system finds one: by the class it manages.
template <class T>
zIResourceManager& zTestResourceManager() {
  const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
  for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
    if (manager->GetResourceClass() == T::GetStaticMetaClass()) return *manager;
  std::abort();
}

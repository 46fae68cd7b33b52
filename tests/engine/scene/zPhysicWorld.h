// A brute-force partition for the physics tests and the benchmark: an enabled-proxy list whose
// query visits every enabled proxy whose bounds meet those of the asking proxy.
#pragma once

#include "common/math/zBox3.h"
#include "engine/scene/zPhysicEngine.h"

#include <algorithm>
#include <memory>
#include <vector>

// Reduces each shape to one box along the world axes. The box can be larger than the shape, so a
// query may name candidates that do not really touch; the exact test is up to the caller.
class zCListProxy : public zIPhysicProxy {
 public:
  void SetBox(const zCBox3& box) override { m_oBounds = box; }
  void SetOrientedBox(const zCOBox3& box, const zCMatrix4&) override { zCOBox3::GetWorldBox(box, m_oBounds); }
  void SetSphere(const zCVec3& centre, zFloat radius) override {
    const zCVec3 extent(radius, radius, radius);
    // A sphere at (1, 2, 3) with radius 0.75 gives the box from (0.25, 1.25, 2.25) to (1.75, 2.75,
    // 3.75).
    m_oBounds = zCBox3(centre - extent, centre + extent);
  }
  void Enable() override { m_bEnabled = true; }
  void Disable() override { m_bEnabled = false; }

  zCBox3 m_oBounds;
  // A new proxy is left out of queries until Enable is called.
  bool m_bEnabled = false;
};

class zCListPartition;

class zCListQuery : public zIPhysicQuery {
 public:
  explicit zCListQuery(zCListPartition& partition) : m_rPartition(partition) {}
  void Query(zFnCandidate callback, zIPhysicProxy* proxy, void* context) override;

  zCListPartition& m_rPartition;
};

// Owns proxies and queries through unique_ptr, so the raw pointers it hands out stay valid when
// the vectors grow, until the matching Destroy call.
class zCListPartition : public zIPhysicPartition {
 public:
  zIPhysicProxy* CreateProxy(zInt32 kind, zInt32) override {
    m_vProxies.push_back(std::make_unique<zCListProxy>());
    m_vProxies.back()->m_iKind = kind;
    return m_vProxies.back().get();
  }
  void DestroyProxy(zIPhysicProxy* proxy) override {
    ++m_iProxiesDestroyed;
    std::erase_if(m_vProxies, [&](const std::unique_ptr<zCListProxy>& p) { return p.get() == proxy; });
  }
  zIPhysicQuery* CreateQuery() override {
    m_vQueries.push_back(std::make_unique<zCListQuery>(*this));
    return m_vQueries.back().get();
  }
  void DestroyQuery(zIPhysicQuery* query) override {
    ++m_iQueriesDestroyed;
    // Notes how many proxies exist when a query goes, which lets a test check the order of
    // destruction; -1 means none has gone yet.
    m_iProxiesAtQueryDestroy = zInt32(m_vProxies.size());
    std::erase_if(m_vQueries, [&](const std::unique_ptr<zCListQuery>& q) { return q.get() == query; });
  }
  void Update() override { ++m_iUpdates; }

  std::vector<std::unique_ptr<zCListProxy>> m_vProxies;
  std::vector<std::unique_ptr<zCListQuery>> m_vQueries;
  zInt32 m_iUpdates = 0;
  zInt32 m_iProxiesDestroyed = 0;
  zInt32 m_iQueriesDestroyed = 0;
  zInt32 m_iProxiesAtQueryDestroy = -1;
};

inline void zCListQuery::Query(zFnCandidate callback, zIPhysicProxy* proxy, void* context) {
  // The asking proxy must be a zCListProxy. It is not skipped below, so when enabled it is
  // reported to itself and the callback has to expect that.
  const zCBox3& bounds = static_cast<zCListProxy*>(proxy)->m_oBounds;
  // Candidates may be disabled by the callback; the list itself does not change during a query.
  for (const std::unique_ptr<zCListProxy>& candidate : m_rPartition.m_vProxies) {
    if (!candidate->m_bEnabled) continue;
    const zCBox3& other = candidate->m_oBounds;
    // The comparisons include equality, so boxes that share just a face count as meeting, such as
    // 0 to 1 and 1 to 2 on each axis.
    const bool meets = bounds.m_v3Min.m_fX <= other.m_v3Max.m_fX && other.m_v3Min.m_fX <= bounds.m_v3Max.m_fX &&
                       bounds.m_v3Min.m_fY <= other.m_v3Max.m_fY && other.m_v3Min.m_fY <= bounds.m_v3Max.m_fY &&
                       bounds.m_v3Min.m_fZ <= other.m_v3Max.m_fZ && other.m_v3Min.m_fZ <= bounds.m_v3Max.m_fZ;
    if (meets) callback(context, candidate.get());
  }
}

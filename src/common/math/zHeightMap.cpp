#include "common/math/zHeightMap.h"

#include "common/math/zDebugDrawer.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"

#include <new>
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

zUInt64 HeightCountFor(const zCUInt2& count) { return (zUInt64(count.m_uX) + 1) * (zUInt64(count.m_uY) + 1); }

// Counts that a grid of that many heights can have: at least one tile per axis, and vertex indices
// that fit in 32 bits.
bool FitsCounts(const zCUInt2& count, zUInt64 heights) {
  const zUInt kMax = 0xFFFFFFFFu; // count + 1 must not wrap, nor the product of two such
  return count.m_uX != 0 && count.m_uY != 0 && count.m_uX < kMax && count.m_uY < kMax &&
         HeightCountFor(count) <= kMax && HeightCountFor(count) == heights;
}

// One axis of the cell lookup: true when the distance d from the corner lies outside [0, size).
zBool FindAxis(zFloat d, zFloat size, zFloat tile, zUInt count, zUInt& index, zFloat& fraction) {
  if (d < 0.0f) {
    index = 0;
    fraction = 0.0f;
    return true;
  }
  if (d < size) {
    const zFloat f = F(D(d) / tile);
    // Rounding (or a tile size that does not fit the size) can put f on or past the far edge: the
    // last cell is the farthest one there is.
    if (f >= 0.0f && f < zFloat(count)) {
      index = zUInt(f);
      fraction = F(D(f) - index);
    } else if (f >= zFloat(count)) {
      index = count - 1;
      fraction = 1.0f;
    } else {
      index = 0;
      fraction = 0.0f;
    }
    return false;
  }
  index = count - 1;
  fraction = 1.0f;
  return true;
}

zCBox3 CubeAround(const zCVec3& p, zFloat h) { return {p - zCVec3(h, h, h), p + zCVec3(h, h, h)}; }

zCHeightMap& MapOf(const zCMetaElementRef& e) { return zElementValueAs<zCHeightMap>(e); }

// The vertex an element reference names, when the map has a height for it.
bool HasVertex(const zCHeightMap& map, const zCMetaElementRef& e) {
  return e.m_iIndex >= 0 && zUInt(e.m_iIndex) < map.GetHeightCount();
}

} // namespace

zCHeightMap::zCHeightMap(const zCUInt2& tilesCount)
    : m_v2Size(F(D(1.0f) * tilesCount.m_uX), F(D(1.0f) * tilesCount.m_uY)), m_u2TilesCount(tilesCount.AtLeastOne()) {
  m_vfHeights.Resize(zUInt(HeightCountFor(m_u2TilesCount)));
  for (zFloat& h : m_vfHeights) h = 0.0f;
}

// The editor's members; the counts and heights are edited through the "Tiles count" property, which
// keeps the two in step.
Z_MEMBER_LIST(zCHeightMap,
  Z_SHOWN(m_v3Corner, 0, nullptr),
  zFlagsCleared(zMETA_TYPE, Z_SHOWN(m_v2TileSize, 0, nullptr)),
  zFlagsCleared(zMETA_TYPE, Z_SHOWN(m_u2TilesCount, 0, nullptr)),
  zFlagsCleared(zMETA_TYPE, Z_SHOWN(m_vfHeights, 0, nullptr)),
  Z_PROPERTY(GetTileSize, SetTileSize, 0, "Tile size"),
  Z_PROPERTY(GetTilesCount, _UiSetTilesCount, 0, "Tiles count"))

void zCHeightMap::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Heightmap"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
  // Without adapters on the class no editor tool finds the map's pick, draw and move.
  if (meta->GetAdapters().m_uCount != 0) return;
  zAttachAdapters<zCHeightMapPick3dAdapter, zCHeightMapDraw3dAdapter, zCHeightMapMove3dAdapter>(meta, nullptr);
  zAttachAdapters<zCHeightMapPtPick3dAdapter, zCHeightMapPtDraw3dAdapter, zCHeightMapPtMove3dAdapter>(
      meta, zGetNamedAspect(meta, zHEIGHTMAP_VERTEX_ASPECT));
}

void zCHeightMap::ResetToSingleTile() {
  m_v2TileSize = {1.0f, 1.0f};
  m_v2Size = {1.0f, 1.0f};
  m_u2TilesCount = zCUInt2::One;
  m_vfHeights.Clear();
  m_vfHeights.Resize(4);
  for (zFloat& h : m_vfHeights) h = 0.0f;
}

// Not the member list: the saved form holds the unnamed extent, checks the heights against the tile
// counts read before them, and version 1.0 files save the heights as a float array.
bool zCHeightMap::Serialize(zISerializer& serializer) {
  serializer.AddIndent(1);
  bool ok = m_v3Corner.Serialize(serializer) && m_v2Size.Serialize(serializer) && m_v2TileSize.Serialize(serializer) &&
            m_u2TilesCount.Serialize(serializer);
  if (ok) {
    const bool rawForm = serializer.IsSaving() || serializer.GetStoredClassVersion(kClassId).m_uMinor > 0;
    if (rawForm) {
      zUInt32 length = m_vfHeights.GetCount();
      serializer.AddIndent(1);
      ok = serializer.UInt32(length, "uLength");
      serializer.AddIndent(-1);
      if (ok && !serializer.IsSaving()) {
        // The length comes from the file: one that does not match the counts is refused before any
        // memory is asked for it.
        if (!FitsCounts(m_u2TilesCount, length)) {
          ok = false;
        } else {
          try {
            m_vfHeights.Clear();
            m_vfHeights.Resize(length);
          } catch (const std::bad_alloc&) {
            ok = false;
          }
        }
      }
      if (ok) ok = serializer.Bytes(m_vfHeights.GetItems(), length * zUInt32(sizeof(zFloat)), "Bytes");
    } else {
      ok = zSerializeFloatVector(serializer, m_vfHeights);
    }
  }
  serializer.AddIndent(-1);
  if (!serializer.IsSaving()) {
    if (!ok || !FitsCounts(m_u2TilesCount, m_vfHeights.GetCount())) {
      // Cell lookups index the heights by the counts: a map whose two disagree is not kept.
      ResetToSingleTile();
      zReportDamagedInput(serializer, "a height map is damaged or cut short");
      return false;
    }
  }
  return ok;
}

void zCHeightMap::CopyFrom(const zCHeightMap& other) {
  m_v3Corner = other.m_v3Corner;
  m_v2TileSize = other.m_v2TileSize;
  m_u2TilesCount = other.m_u2TilesCount;
  m_vfHeights = other.m_vfHeights;
  // The lookup measures the ground against the size: it must be the one of these counts.
  m_v2Size = {F(D(m_v2TileSize.m_fX) * m_u2TilesCount.m_uX), F(D(m_v2TileSize.m_fY) * m_u2TilesCount.m_uY)};
}

void zCHeightMap::SetTilesCount(const zCUInt2& count, zFloat fill) {
  m_u2TilesCount = count.AtLeastOne();
  m_v2Size = {F(D(m_v2TileSize.m_fX) * count.m_uX), F(D(m_v2TileSize.m_fY) * count.m_uY)};
  m_vfHeights.Resize(zUInt(HeightCountFor(m_u2TilesCount)));
  for (zFloat& h : m_vfHeights) h = fill;
}

void zCHeightMap::SetTileSize(const zCVec2& size) {
  m_v2TileSize.m_fX = size.m_fX > 0.1f ? size.m_fX : 0.1f;
  m_v2TileSize.m_fY = size.m_fY > 0.1f ? size.m_fY : 0.1f;
}

zBool zCHeightMap::FindCell(zFloat x, zFloat z, zSHeightMapCell& cell) const {
  const zFloat dx = F(D(x) - m_v3Corner.m_fX);
  const zFloat dz = F(D(z) - m_v3Corner.m_fZ);
  const zBool outX = FindAxis(dx, m_v2Size.m_fX, m_v2TileSize.m_fX, m_u2TilesCount.m_uX, cell.m_uColumn, cell.m_fFractionX);
  const zBool outZ = FindAxis(dz, m_v2Size.m_fY, m_v2TileSize.m_fY, m_u2TilesCount.m_uY, cell.m_uRow, cell.m_fFractionZ);
  const zUInt stride = m_u2TilesCount.m_uX + 1;
  cell.m_uI00 = stride * cell.m_uRow + cell.m_uColumn;
  cell.m_uI10 = cell.m_uI00 + 1;
  cell.m_uI01 = cell.m_uI00 + stride;
  cell.m_uI11 = cell.m_uI01 + 1;
  return outX || outZ;
}

zFloat zCHeightMap::GetHeightInCell(const zSHeightMapCell& cell) const {
  const D fx = cell.m_fFractionX, fz = cell.m_fFractionZ;
  const zFloat a = F((1.0 - fx) * HeightAt(cell.m_uI00) + fx * HeightAt(cell.m_uI10));
  const zFloat b = F((1.0 - fx) * HeightAt(cell.m_uI01) + fx * HeightAt(cell.m_uI11));
  return F(m_v3Corner.m_fY + (1.0 - fz) * a + fz * b);
}

zCVec2 zCHeightMap::GetSlopeInCell(const zSHeightMapCell& cell) const {
  const D fx = cell.m_fFractionX, fz = cell.m_fFractionZ;
  const D h00 = HeightAt(cell.m_uI00), h10 = HeightAt(cell.m_uI10);
  const D h01 = HeightAt(cell.m_uI01), h11 = HeightAt(cell.m_uI11);
  const zFloat gx = F(((1.0 - fz) * (h10 - h00) + fz * (h11 - h01)) / m_v2TileSize.m_fX);
  const zFloat gz = F(((1.0 - fx) * (h01 - h00) + fx * (h11 - h10)) / m_v2TileSize.m_fY);
  return {gx, gz};
}

zCVec3 zCHeightMap::GetNormalInCell(const zSHeightMapCell& cell) const {
  const zCVec2 g = GetSlopeInCell(cell);
  const D inv = 1.0 / std::sqrt(D(g.m_fX) * g.m_fX + 1.0 + D(g.m_fY) * g.m_fY);
  return {F(-D(g.m_fX) * inv), F(inv), F(-D(g.m_fY) * inv)};
}

void zCHeightMap::GetTangentsInCell(const zSHeightMapCell& cell, zCVec3& alongX, zCVec3& alongZ) const {
  const zCVec2 g = GetSlopeInCell(cell);
  const D nx = std::sqrt(D(g.m_fX) * g.m_fX + 1.0);
  const D nz = std::sqrt(D(g.m_fY) * g.m_fY + 1.0);
  alongX = {F(1.0 / nx), F(g.m_fX / nx), 0.0f};
  alongZ = {0.0f, F(g.m_fY / nz), F(1.0 / nz)};
}

zCVec3 zCHeightMap::GetVertexPosition(zUInt index) const {
  const zUInt stride = m_u2TilesCount.m_uX + 1;
  const zUInt i = index % stride, j = index / stride;
  return {F(m_v3Corner.m_fX + D(m_v2TileSize.m_fX) * i), F(D(m_v3Corner.m_fY) + HeightAt(index)),
          F(m_v3Corner.m_fZ + D(m_v2TileSize.m_fY) * j)};
}

zCVec3 zCHeightMap::GetVertexPosition(zUInt column, zUInt row) const {
  return GetVertexPosition(row * (m_u2TilesCount.m_uX + 1) + column);
}

void zCHeightMap::GetBounds(zCBox3& out) const {
  zFloat lo = m_vfHeights.IsEmpty() ? 0.0f : m_vfHeights[0];
  zFloat hi = lo;
  for (zUInt k = 1; k < m_vfHeights.GetCount(); ++k) {
    const zFloat h = m_vfHeights[k];
    if (h < lo) lo = h;
    else if (h > hi) hi = h;
  }
  out.m_v3Min = {m_v3Corner.m_fX, F(D(m_v3Corner.m_fY) + lo), m_v3Corner.m_fZ};
  out.m_v3Max = {F(m_v3Corner.m_fX + D(m_v2TileSize.m_fX) * m_u2TilesCount.m_uX), F(D(m_v3Corner.m_fY) + hi),
                 F(m_v3Corner.m_fZ + D(m_v2TileSize.m_fY) * m_u2TilesCount.m_uY)};
}

// ---------------------------------------------------------------------------------------------------
// Editor adapters

zBool zCHeightMapPick3dAdapter::GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) {
  MapOf(e).GetBounds(volume.m_b3Box);
  return true;
}

void zCHeightMapDraw3dAdapter::Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) {
  const zCHeightMap& map = MapOf(e);
  const zUInt nx = map.m_u2TilesCount.m_uX + 1, nz = map.m_u2TilesCount.m_uY + 1;
  zCTArray<zCVec3> strip;
  strip.Resize(nx > nz ? nx : nz);
  for (zUInt i = 0; i < nx; ++i) {
    for (zUInt j = 0; j < nz; ++j) strip[j] = map.GetVertexPosition(i, j);
    drawer.DrawLineStrip({strip.GetItems(), nz}, state.m_oDrawParams);
  }
  for (zUInt j = 0; j < nz; ++j) {
    for (zUInt i = 0; i < nx; ++i) strip[i] = map.GetVertexPosition(i, j);
    drawer.DrawLineStrip({strip.GetItems(), nx}, state.m_oDrawParams);
  }
}

void zCHeightMapMove3dAdapter::Move(const zCMetaElementRef& e, const zCVec3& delta) {
  MapOf(e).m_v3Corner += delta;
}

zBool zCHeightMapPtPick3dAdapter::GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) {
  const zCHeightMap& map = MapOf(e);
  if (!HasVertex(map, e)) {
    volume.m_b3Box = zCBox3::Empty;
    return false;
  }
  volume.m_b3Box = CubeAround(map.GetVertexPosition(zUInt(e.m_iIndex)), 0.2f);
  return true;
}

void zCHeightMapPtDraw3dAdapter::Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) {
  const zCHeightMap& map = MapOf(e);
  if ((!state.m_bSelected && !state.m_bHovered) || !HasVertex(map, e)) return;
  drawer.DrawBox(CubeAround(map.GetVertexPosition(zUInt(e.m_iIndex)), 0.1f), state.m_cColor, state.m_oDrawParams);
}

void zCHeightMapPtMove3dAdapter::GetEditAxes(zSEditAxes& out, const zCMetaElementRef&) { out = {0, 1, 0}; }

void zCHeightMapPtMove3dAdapter::Move(const zCMetaElementRef& e, const zCVec3& delta) {
  zCHeightMap& map = MapOf(e);
  if (HasVertex(map, e)) map.m_vfHeights[zUInt(e.m_iIndex)] += delta.m_fY;
}

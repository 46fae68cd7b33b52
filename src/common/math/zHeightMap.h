#pragma once
// zCHeightMap: a regular grid of tiles in the ground plane (x, z) with one height per grid vertex,
// edited in the editor and queried for heights, slopes and normals at ground points. Vertex (i, j)
// (i along x from 0 to count x, j along z from 0 to count z) lies at (corner x + tile x * i,
// corner y + height, corner z + tile z * j); its height is element i + j * (count x + 1).
//
// Construction, the count setter, copying and loading keep (count x + 1) * (count z + 1) heights, and
// a saved map whose heights do not match its counts is refused. The editor can still write the
// counts or the heights alone through their meta fields: every lookup by count takes a vertex
// without a height as height 0 rather than read past the array.

#include "common/core/zArray.h"
#include "common/math/zEditAccess.h"
#include "common/reflection/zSerializable.h"

// Where a ground point falls: the cell's column and row, the fractions inside it and the indices of
// its four corner heights.
struct zSHeightMapCell {
  zUInt m_uColumn = 0;
  zUInt m_uRow = 0;
  zFloat m_fFractionX = 0.0f;
  zFloat m_fFractionZ = 0.0f;
  zUInt m_uI00 = 0; // (column, row)
  zUInt m_uI10 = 0; // (column + 1, row)
  zUInt m_uI01 = 0; // (column, row + 1)
  zUInt m_uI11 = 0; // (column + 1, row + 1)
};

class zCHeightMap : public zISerializable {
  Z_REFLECT_OBJECT(zCHeightMap, zISerializable, 0x002442C8, concrete)
  Z_REFLECT_MEMBERS

public:
  // Declares the members and attaches the six adapters: the whole-map ones under the root aspect,
  // the vertex ones under zHEIGHTMAP_VERTEX_ASPECT.
  static void StaticConstructor(zCMetaClass* meta);

  zCVec3 m_v3Corner;
  // Tile size x count, saved with the map; the cell lookup measures the ground against it.
  zCVec2 m_v2Size;
  zCVec2 m_v2TileSize{1.0f, 1.0f};
  zCUInt2 m_u2TilesCount;
  zCTArray<zFloat> m_vfHeights;

  // The reflection's factory makes 4 x 4 tiles. A count of 0 is taken as 1 (a grid needs a tile to
  // look up), the size keeps the count as given.
  explicit zCHeightMap(const zCUInt2& tilesCount = zCUInt2(4, 4));
  zCHeightMap(const zCHeightMap&) = default;
  zCHeightMap& operator=(const zCHeightMap&) = default;
  ~zCHeightMap() override = default;

  // The saved form; a stored heights array that does not hold (count x + 1) x (count z + 1)
  // values, or a count of 0, fails the load and leaves a flat 1 x 1 map.
  bool Serialize(zISerializer& serializer) override;

  // Copies corner, tile size, counts and heights; the size is worked out again from the copied
  // tile size and counts (the other map's cached size may belong to other counts).
  virtual void CopyFrom(const zCHeightMap& other);
  // Counts of at least 1; the size from the counts as given; every height, old or new, set to fill.
  virtual void SetTilesCount(const zCUInt2& count, zFloat fill);
  // Older name used by the height-map queries.
  void SetTilesCountAndFill(const zCUInt2& count, zFloat fill) { SetTilesCount(count, fill); }

  const zCVec2& GetTileSize() const { return m_v2TileSize; }
  // Each axis at least 0.1; the size is left as it was.
  void SetTileSize(const zCVec2& size);
  const zCUInt2& GetTilesCount() const { return m_u2TilesCount; }
  // The editor's count setter: changing the count flattens the map.
  void _UiSetTilesCount(const zCUInt2& count) { SetTilesCount(count, 0.0f); }
  zUInt GetHeightCount() const { return m_vfHeights.GetCount(); }
  // The height of vertex index k; 0 for an index past the heights.
  zFloat HeightAt(zUInt k) const { return k < m_vfHeights.GetCount() ? m_vfHeights[k] : 0.0f; }

  // The cell under the ground point; true when the point lies outside the map on either axis (it is
  // then placed on the nearest border cell: column 0 with fraction 0 below, the last column with
  // fraction 1 at or beyond the far edge).
  zBool FindCell(zFloat x, zFloat z, zSHeightMapCell& cell) const;
  // Bilinear height over the cell, in world units.
  zFloat GetHeightInCell(const zSHeightMapCell& cell) const;
  // (dh/dx, dh/dz).
  zCVec2 GetSlopeInCell(const zSHeightMapCell& cell) const;
  zCVec3 GetNormalInCell(const zSHeightMapCell& cell) const;
  void GetTangentsInCell(const zSHeightMapCell& cell, zCVec3& alongX, zCVec3& alongZ) const;
  zCVec3 GetVertexPosition(zUInt index) const;
  zCVec3 GetVertexPosition(zUInt column, zUInt row) const;
  // Corner to far corner on the ground, lowest to highest height.
  void GetBounds(zCBox3& out) const;

private:
  // A flat 1 x 1 map at the corner: what a refused load leaves.
  void ResetToSingleTile();
};

// The aspect of the vertex adapters: an element reference under it names a vertex by its index.
inline constexpr zCStringView zHEIGHTMAP_VERTEX_ASPECT = "HeightMapVertex"_zl;

// The editor adapters of the height map. The whole-map adapters pick the bounds, draw the wire grid
// and move the corner; the vertex adapters (element index = vertex index, from the editor) pick and
// draw a small cube at the vertex and move its height; an index that names no height (a reference
// kept across an edit of the counts) picks, draws and moves nothing.
class zCHeightMapPick3dAdapter : public zCPick3dAccessAdapter {
  Z_REFLECT_OBJECT(zCHeightMapPick3dAdapter, zIPick3dAccess, 0x01D2B193, concrete)
public:
  zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) override;
};

class zCHeightMapDraw3dAdapter : public zCDraw3dAccessAdapter {
  Z_REFLECT_OBJECT(zCHeightMapDraw3dAdapter, zIDraw3dAccess, 0x01D2B187, concrete)
public:
  // Every column as a strip along z, then every row as a strip along x, whatever the state's flags.
  void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) override;
};

class zCHeightMapMove3dAdapter : public zCMove3dAccessAdapter {
  Z_REFLECT_OBJECT(zCHeightMapMove3dAdapter, zIMove3dAccess, 0x01D2B188, concrete)
public:
  void Move(const zCMetaElementRef& e, const zCVec3& delta) override;
};

class zCHeightMapPtPick3dAdapter : public zCPick3dAccessAdapter {
  Z_REFLECT_OBJECT(zCHeightMapPtPick3dAdapter, zIPick3dAccess, 0x01D2B189, concrete)
public:
  zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) override;
};

class zCHeightMapPtDraw3dAdapter : public zCDraw3dAccessAdapter {
  Z_REFLECT_OBJECT(zCHeightMapPtDraw3dAdapter, zIDraw3dAccess, 0x01D2B18A, concrete)
public:
  // Only while selected or hovered.
  void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) override;
};

class zCHeightMapPtMove3dAdapter : public zCMove3dAccessAdapter {
  Z_REFLECT_OBJECT(zCHeightMapPtMove3dAdapter, zIMove3dAccess, 0x01D2B18B, concrete)
public:
  // Y only: the height.
  void GetEditAxes(zSEditAxes& out, const zCMetaElementRef& e) override;
  void Move(const zCMetaElementRef& e, const zCVec3& delta) override;
};

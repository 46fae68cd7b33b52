/*
 * Lights the covered lumels of charts and writes the result into page images. AddChart turns each
 * covered lumel into a world-space patch, so the charts, lights and ray tester must be in place
 * before Bake. Bake then runs direct light, optional occlusion and optional gathering over the
 * shared patch array, each step changing the colours left by the one before, and finally packs the
 * charts and copies the patch colours out. Visibility tests go through the scene's IsBlocked to
 * the ray tester, which can be backed by the octree here. Charts refer to patches by index, in
 * row-major lumel order.
 */
#include "engine/render/zLmLighting.h"

#include "common/math/zRandom.h"

#include <algorithm>
#include <cmath>

namespace {

// Rays for each patch and shadow-casting point light, so visibility moves in steps of 1/1000.
constexpr zUInt kLmShadowRays = 1000;
constexpr zFloat kLmEpsilon = 0.00001f;

// ((draw mod 1000) x 0.001 - 0.5) x scale: a jitter in [-scale/2, scale/2).
zFloat LmJitter(zFloat scale) { return (zFloat(zRand() % 1000) * 0.001f - 0.5f) * scale; }

// Alpha is summed too, but WritePages ignores it and writes 255.
void LmAddScaled(zCColor& c, const zCColor& add, zFloat f) {
  c.m_fR += f * add.m_fR;
  c.m_fG += f * add.m_fG;
  c.m_fB += f * add.m_fB;
  c.m_fA += f * add.m_fA;
}

// Truncates instead of rounding, so 0.5 gives 127. The clamp comes before the cast because lights
// and gathering can push a channel past 1, and converting an out-of-range float to a byte is
// undefined.
zUInt8 LmToByte(zFloat c) {
  const zFloat v = std::trunc(c * 255.0f);
  return zUInt8(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

// A light-map page while the charts are packed.
struct zSLmPage {
  zUInt32 m_uWidth = 0;
  zUInt32 m_uHeight = 0;
  // zLmPackRect only proposes a position; the placed rectangle has to be appended here or the next
  // chart would land on it.
  zSLmPackRegion m_oRegion;
  // Borrowed pointers; the scene deletes the charts.
  zCTArray<zSLmChart*> m_apCharts;
};
Z_DECLARE_RELOCATABLE(zSLmPage);

// ---------------------------------------------------------------------------------------------------
// Rays and ray triangles

void zSLmRay::SetSegment(const zCVec3& origin, const zCVec3& end) {
  m_v3Origin = origin;
  m_v3End = end;
  m_v3Delta = end - origin;
  m_fLength = m_v3Delta.GetNorm();
  // A zero-length segment gets a zero direction instead of a division by zero.
  m_v3Direction = m_fLength > 0.0f ? m_v3Delta * (1.0f / m_fLength) : zCVec3();
  // The hit is cleared because callers reuse one ray object for many segments. The ignore index is
  // left as it was; Set writes it afterwards.
  m_v3HitPoint = zCVec3();
  m_fHitU = m_fHitV = 0.0f;
  m_pHitItem = nullptr;
}

void zSLmRay::Set(const zCVec3& point, const zSLmPatch& patch, zSLmRay& ray, zInt ignore) {
  ray.SetSegment(patch.m_v3Position, point);
  ray.m_iIgnore = ignore;
}

// Prepares the plane and a 2D inverse so that Hit needs no division for its inside test. Dropping
// the normal's dominant axis keeps the projection of a non-degenerate triangle from collapsing to
// a line.
void zSLmRayTriangle::Set(zSLmRayTriangle& item, const zCVec3 v[3], const zCVec3 n[3]) {
  zCVec3 normal = zCVec3::Cross(v[1] - v[0], v[2] - v[0]);
  const zFloat len = normal.GetNorm();
  item.m_v3Normal = len > 0.0f ? normal * (1.0f / len) : zCVec3();
  item.m_fPlaneDistance = zCVec3::Dot(item.m_v3Normal, v[0]);
  const zInt code = zLmDominantDirection(item.m_v3Normal);
  item.m_aiAxes[0] = zLmProjectionAxisU(code);
  item.m_aiAxes[1] = zLmProjectionAxisV(code);
  const zInt a = item.m_aiAxes[0], b = item.m_aiAxes[1];
  item.m_afOrigin[0] = v[0][a];
  item.m_afOrigin[1] = v[0][b];
  for (zInt k = 0; k < 3; ++k) item.m_av3Normals[k] = n[k];
  const zCVec3 e1 = v[1] - v[0], e2 = v[2] - v[0];
  // Inverts the 2x2 matrix whose columns are the projected edges, so an offset from v[0] maps to
  // the weights of v[1] and v[2]. With edges (2, 0) and (0, 4) det is 8 and the inverse is 0.5, 0,
  // 0, 0.25; the offset (1, 1) then gives u = 0.5 and v = 0.25. A degenerate triangle gets zeros,
  // which Hit rejects.
  const zFloat det = e1[a] * e2[b] - e2[a] * e1[b];
  const zFloat inv = det != 0.0f ? 1.0f / det : 0.0f;
  item.m_afInverse[0] = e2[b] * inv;
  item.m_afInverse[1] = -e2[a] * inv;
  item.m_afInverse[2] = -e1[b] * inv;
  item.m_afInverse[3] = e1[a] * inv;
  item.m_oBox = zCBox3(v[0]);
  for (zInt k = 1; k < 3; ++k) item.m_oBox.AddPoint(v[k]);
}

bool zSLmRayTriangle::Hit(zSLmRay& ray) const {
  const zFloat h = zCVec3::Dot(m_v3Normal, ray.m_v3Origin) - m_fPlaneDistance;
  const zFloat e = zCVec3::Dot(m_v3Normal, ray.m_v3End) - m_fPlaneDistance;
  // The ends must lie on opposite sides of the plane, each more than the epsilon away, so a
  // segment that starts or ends on the surface does not hit it.
  if (!((h > kLmEpsilon && e < -kLmEpsilon) || (e > kLmEpsilon && h < -kLmEpsilon))) return false;
  // Equals h - e, the drop in plane distance along the segment. It is positive only when the
  // origin is on the normal's side, which rejects back faces, and h / towards is the crossing's
  // fraction of the segment.
  const zFloat towards = -zCVec3::Dot(m_v3Normal, ray.m_v3Delta);
  if (towards < kLmEpsilon) return false;
  const zCVec3 p = ray.m_v3Origin + ray.m_v3Delta * (h / towards);
  const zFloat ox = p[m_aiAxes[0]] - m_afOrigin[0], oy = p[m_aiAxes[1]] - m_afOrigin[1];
  const zFloat u = m_afInverse[0] * ox + m_afInverse[1] * oy;
  const zFloat v = m_afInverse[2] * ox + m_afInverse[3] * oy;
  if (!(u > 0.0f && v > 0.0f && u + v <= 1.0f)) return false;
  ray.m_v3HitPoint = p;
  ray.m_fHitU = u;
  ray.m_fHitV = v;
  ray.m_pHitItem = this;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Octree

zCLmOctreeNode::~zCLmOctreeNode() { Clear(); }

void zCLmOctreeNode::Clear() {
  delete[] m_pChildren;
  m_pChildren = nullptr;
  m_aoItems.Clear();
}

void zCLmOctreeNode::Build(const zCTArray<zSLmRayTriangle>& items, const zCBox3* box, zInt depth) {
  Clear();
  zCBox3 bounds;  // the zero box: the bounds always hold the origin
  for (const zSLmRayTriangle& item : items) bounds.AddBox(item.m_oBox);
  bool subdivide = true;
  if (box) {
    m_oBox = *box;
    // Splitting goes on while the incoming items reach far beyond this box: their bounds must have
    // more than four times its radius.
    subdivide = bounds.GetBoundingRadius() > 4.0f * m_oBox.GetBoundingRadius();
  } else {
    m_oBox = bounds;
  }
  for (const zSLmRayTriangle& item : items)
    if (item.m_oBox.Overlaps(m_oBox)) m_aoItems.Append(item);
  if (!subdivide || m_aoItems.IsEmpty() || depth >= kMaxDepth) return;
  m_pChildren = new zCLmOctreeNode[8];
  const zFloat side = (m_oBox.m_v3Max.m_fX - m_oBox.m_v3Min.m_fX) * 0.5f;
  for (zInt i = 0; i < 2; ++i)
    for (zInt j = 0; j < 2; ++j)
      for (zInt k = 0; k < 2; ++k) {
        const zCVec3 min = m_oBox.m_v3Min + zCVec3(zFloat(i), zFloat(j), zFloat(k)) * side;
        const zCBox3 child(min, min + zCVec3(side, side, side));
        // Each child filters this node's list, not the full one, and an item that overlaps several
        // children is copied into each.
        m_pChildren[4 * i + 2 * j + k].Build(m_aoItems, &child, depth + 1);
      }
  // Only leaves keep items; Intersects reads the list only where there are no children.
  m_aoItems.Clear();
}

zInt zCLmOctreeNode::GetDepth() const {
  if (!m_pChildren) return 0;
  zInt deepest = 0;
  for (zInt i = 0; i < 8; ++i) deepest = std::max(deepest, m_pChildren[i].GetDepth());
  return deepest + 1;
}

bool zCLmOctreeNode::Intersects(zSLmRay& ray) const {
  // Slab test: the ray is inside the box between the latest entry and the earliest exit over the
  // three axes. The direction is unit length, so both are distances and can be compared with
  // m_fLength.
  zFloat enter = -1e30f, exit = 1e30f;
  for (zInt a = 0; a < 3; ++a) {
    const zFloat o = ray.m_v3Origin[a], d = ray.m_v3Direction[a];
    const zFloat lo = m_oBox.m_v3Min[a], hi = m_oBox.m_v3Max[a];
    // A ray parallel to this slab cannot be divided by d; it misses unless its origin is already
    // between the two planes.
    if (d == 0.0f) {
      if (o < lo || o > hi) return false;
      continue;
    }
    zFloat t0 = (lo - o) / d, t1 = (hi - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
  }
  if (!(enter < ray.m_fLength && exit > 0.0f && enter <= exit)) return false;
  if (m_pChildren) {
    for (zInt i = 0; i < 8; ++i)
      if (m_pChildren[i].Intersects(ray)) return true;
    return false;
  }
  for (const zSLmRayTriangle& item : m_aoItems)
    if (item.Hit(ray)) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------------
// Scene

zCLmScene::~zCLmScene() {
  // The lumel grids belong to the caller and are not deleted.
  for (zSLmChart* c : m_apCharts) delete c;
  for (zCLmImage* i : m_apImages) delete i;
}

// The grid must outlive the bake with its coverage unchanged, because WritePages walks it again to
// match lumels with patches.
zSLmChart* zCLmScene::AddChart(zCLmLumelGrid* grid, const zCMatrix4& world) {
  zSLmChart* chart = new zSLmChart;
  chart->m_pLumelGrid = grid;
  chart->m_m4World = world;
  m_apCharts.Append(chart);
  // Normals go through the inverse transpose so that scaled charts keep them perpendicular; they are
  // left unnormalised.
  zCMatrix4 transposed = world, normalMatrix;
  zCMatrix4::Transpose(transposed);
  zCMatrix4::Invert(transposed, normalMatrix);
  for (zInt y = 0; y < grid->GetHeight(); ++y)
    for (zInt x = 0; x < grid->GetWidth(); ++x) {
      const zSLmLumel& l = grid->GetLumel(x, y);
      if (!l.m_bCovered) continue;
      zSLmPatch& p = m_aoPatches.AppendDefault();
      zCMatrix4::TransformPoint(p.m_v3Position, l.m_v3Position, world);
      zCMatrix4::TransformDirection(p.m_v3Normal, l.m_v3Normal, normalMatrix);
      p.m_fPlaneDistance = zCVec3::Dot(p.m_v3Normal, p.m_v3Position);
      p.m_iTriangle = l.m_iTriangle;
      // An index, not a pointer, since the patch array may move as it grows.
      chart->m_aiPatches.Append(zInt(m_aoPatches.GetCount()) - 1);
    }
  return chart;
}

bool zCLmScene::IsBlocked(zSLmRay& ray) {
  // Counts each query, even when no tester is set.
  ++m_uRayCount;
  return m_pRayTester && m_pRayTester->IsBlocked(ray);
}

void zCLmScene::Bake(const zCLmSettings& settings) {
  m_pSettings = &settings;
  m_uRayCount = 0;
  LightPatches();
  WritePages();
}

void zCLmScene::LightPatches() {
  // Direct light assigns the colour outright, so it must come first; occlusion then scales it, and
  // gathering spreads the darkened result.
  for (zSLmPatch& p : m_aoPatches) DirectLight(p);
  if (m_pSettings->m_bAmbientOc)
    for (zSLmPatch& p : m_aoPatches) AmbientOcclusion(p);
  if (m_pSettings->m_bGlobalIllum) {
    BuildLinks();
    for (zUInt k = 0; k < m_pSettings->m_uGiPassCount; ++k) Gather(k);
  }
}

void zCLmScene::DirectLight(zSLmPatch& patch) {
  // Without lights the patches are plain white, so occlusion alone can still shade them.
  if (m_aoPointLights.IsEmpty() && m_aoDirLights.IsEmpty()) {
    patch.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
    return;
  }
  patch.m_cColor = zCColor(0.0f, 0.0f, 0.0f, 1.0f);
  zSLmRay ray;
  for (const zSLmPointLight& light : m_aoPointLights) {
    zFloat visibility = 1.0f;
    if (light.m_bCastsShadows) {
      zUInt visible = 0;
      for (zUInt r = 0; r < kLmShadowRays; ++r) {
        zCVec3 offset;
        do {
          const zFloat x = LmJitter(10.0f);
          const zFloat y = LmJitter(10.0f);
          const zFloat z = LmJitter(10.0f);
          offset = zCVec3(x, y, z);
        } while (offset.GetNorm() > 10.0f);
        // The ray runs from the patch to a jittered point around the light. Each offset axis lies
        // in [-5, 5), and the share of unblocked rays gives the soft shadow: 250 of 1000 gives
        // 0.25.
        zSLmRay::Set(light.m_v3Position + offset, patch, ray, patch.m_iTriangle);
        if (!IsBlocked(ray)) ++visible;
      }
      visibility = zFloat(visible) / zFloat(kLmShadowRays);
      // Fully shadowed: not even the ambient part reaches the patch.
      if (visible == 0) continue;
    }
    const zCVec3 toLight = light.m_v3Position - patch.m_v3Position;
    const zFloat d = toLight.GetNorm();
    const zCVec3 l = d > 0.0f ? toLight * (1.0f / d) : zCVec3();
    // Falls linearly from 1 at m_fDistMin to 0 at m_fDistMax: with a range of 0 to 20, a distance
    // of 5 gives 0.75. The range must not be empty, as its width is the divisor.
    const zFloat attenuation =
        (light.m_fDistMax - std::clamp(d, light.m_fDistMin, light.m_fDistMax)) / (light.m_fDistMax - light.m_fDistMin);
    const zFloat factor =
        (std::max(0.0f, zCVec3::Dot(patch.m_v3Normal, l)) * light.m_fDiffuseIntensity + light.m_fAmbientIntensity) *
        attenuation * visibility;
    LmAddScaled(patch.m_cColor, light.m_cColor, factor);
  }
  for (const zSLmDirLight& light : m_aoDirLights) {
    if (light.m_bCastsShadows) {
      // A directional light has no position, so the ray ends 10000 units back against its travel.
      // A single ray gives a hard shadow, and a blocked light adds no ambient part either.
      zSLmRay::Set(patch.m_v3Position - light.m_v3Direction * 10000.0f, patch, ray, patch.m_iTriangle);
      if (IsBlocked(ray)) continue;
    }
    const zFloat factor =
        std::max(0.0f, -zCVec3::Dot(light.m_v3Direction, patch.m_v3Normal)) * light.m_fDiffuseIntensity +
        light.m_fAmbientIntensity;
    LmAddScaled(patch.m_cColor, light.m_cColor, factor);
  }
}

void zCLmScene::AmbientOcclusion(zSLmPatch& patch) {
  const zUInt n = m_pSettings->m_uAoRaysCount;
  // No rays, no occlusion: the mean over zero rays would be 0 / 0.
  if (n == 0) return;
  const zFloat D = m_pSettings->m_fAoDistanceMax;
  zFloat sum = 0.0f;
  zSLmRay ray;
  for (zUInt r = 0; r < n; ++r) {
    zCVec3 dir;
    for (;;) {
      const zFloat x = LmJitter(2.0f);
      const zFloat y = LmJitter(2.0f);
      const zFloat z = LmJitter(2.0f);
      dir = zCVec3(x, y, z);
      // Rejection sampling: points of the cube outside the unit ball or below the surface are
      // redrawn, so directions do not bunch towards the cube's corners. The minimum dot also rules
      // out the zero vector, which could not be normalised.
      if (dir.GetSquaredNorm() <= 1.0f && zCVec3::Dot(patch.m_v3Normal, dir) >= 0.0001f) break;
    }
    dir.Normalize();
    zSLmRay::Set(patch.m_v3Position + dir * (D * 2.0f), patch, ray, patch.m_iTriangle);
    if (!IsBlocked(ray)) continue;
    const zFloat h = zCVec3::Distance(ray.m_v3HitPoint, ray.m_v3Origin);
    // The squared hit distance against the unsquared maximum, as the occlusion was tuned.
    const zFloat ratio = std::min(h * h, D) / D;
    zCVec3 hitNormal;
    if (const zSLmRayTriangle* item = ray.m_pHitItem) {
      const zFloat u = ray.m_fHitU, v = ray.m_fHitV;
      // u and v weigh the second and third corners, leaving 1 - u - v for the first.
      hitNormal = item->m_av3Normals[0] * (1.0f - u - v) + item->m_av3Normals[1] * u + item->m_av3Normals[2] * v;
      hitNormal.SafeNormalize();
    }
    const zFloat cp = std::clamp(zCVec3::Dot(patch.m_v3Normal, dir), 0.0f, 1.0f);
    const zFloat ch = std::clamp(-zCVec3::Dot(hitNormal, dir), 0.0f, 1.0f);
    // Unblocked rays add nothing, and a close hit adds nearly 1. With D = 4, a hit at distance 1
    // has ratio 0.25; for cp = 0.8 and ch = 0.5 it adds 0.9. If three more rays are free, k is 1 -
    // 0.9 / 4 = 0.775.
    sum += 1.0f - cp * ratio * ch;
  }
  const zFloat k = 1.0f - sum / zFloat(n);
  patch.m_cColor = zCColor(patch.m_cColor.m_fR * k, patch.m_cColor.m_fG * k, patch.m_cColor.m_fB * k,
                           patch.m_cColor.m_fA * k);
}

// Visits each pair once and stores the link on both sides, so ray casting happens here and Gather
// can repeat without it. The cost grows with the square of the patch count.
void zCLmScene::BuildLinks() {
  const zFloat E = m_pSettings->m_fGiEmissiveFactor, D = m_pSettings->m_fGiDistanceMax;
  const zFloat D2 = D * D;
  zSLmRay ray;
  for (zUInt i = 0; i < m_aoPatches.GetCount(); ++i)
    for (zUInt j = i + 1; j < m_aoPatches.GetCount(); ++j) {
      const zSLmPatch& pi = m_aoPatches[i];
      const zSLmPatch& pj = m_aoPatches[j];
      const zCVec3 d = pj.m_v3Position - pi.m_v3Position;
      const zFloat q = d.GetSquaredNorm();
      if (q <= 0.0f || q > D2) continue;
      const zFloat c = zCVec3::Dot(pi.m_v3Normal, d);
      const zFloat b = -zCVec3::Dot(pj.m_v3Normal, d);
      if (c <= 0.0f || b <= 0.0f) continue;
      // Both dots carry the length of d, so dividing by q leaves the product of the cosines when
      // the normals are unit length. For D = 10, q = 25, E = 1 and patches facing each other, w is
      // 0.75 * 0.0005 = 0.000375, which is kept.
      const zFloat w = (1.0f - std::clamp(q / D2, 0.0f, 1.0f)) * c * b * E / q * 0.0005f;
      // Drops negligible pairs before the costlier ray test.
      if (w <= kLmEpsilon) continue;
      zSLmRay::Set(pj.m_v3Position, pi, ray, pi.m_iTriangle);
      if (IsBlocked(ray)) continue;
      m_aoPatches[i].m_aiLinks.Append(zInt(j));
      m_aoPatches[j].m_aiLinks.Append(zInt(i));
    }
}

void zCLmScene::Gather(zUInt pass) {
  const zFloat E = m_pSettings->m_fGiEmissiveFactor, D = m_pSettings->m_fGiDistanceMax;
  const zFloat D2 = D * D;
  // The falloff widens with every pass while the cut at D stays.
  const zFloat soft = zFloat((pass + 1) * (pass + 1)) * D2;
  for (zSLmPatch& p : m_aoPatches) {
    // Sums go to m_cGathered while m_cColor stays untouched until the loop ends, so each patch
    // reads the previous pass's colours and patch order does not matter.
    p.m_cGathered = p.m_cColor;
    for (zInt link : p.m_aiLinks) {
      const zSLmPatch& r = m_aoPatches[zUInt(link)];
      const zCVec3 d = r.m_v3Position - p.m_v3Position;
      const zFloat q = d.GetSquaredNorm();
      const zFloat c = zCVec3::Dot(p.m_v3Normal, d);
      const zFloat b = -zCVec3::Dot(r.m_v3Normal, d);
      if (q <= 0.0f || q > D2 || c <= 0.0f || b <= 0.0f) continue;
      const zFloat w = (1.0f - std::clamp(q / soft, 0.0f, 1.0f)) * c * b * E / q * 0.0005f;
      if (w > 0.0f) LmAddScaled(p.m_cGathered, r.m_cColor, w);
    }
  }
  for (zSLmPatch& p : m_aoPatches) p.m_cColor = p.m_cGathered;
}

void zCLmScene::WritePages() {
  zCTArray<zSLmPage> pages;
  for (zSLmChart* chart : m_apCharts) {
    const zInt w = chart->m_pLumelGrid->GetWidth(), h = chart->m_pLumelGrid->GetHeight();
    bool done = false;
    // Tries to place the chart on one page and, on success, records its position there and its
    // offset as a fraction of the page: x = 64 on a width of 256 gives 0.25.
    auto tryPage = [&](zSLmPage& page) {
      zCInt2 at;
      if (!zLmPackRect(page.m_oRegion, w, h, at)) return false;
      page.m_oRegion.m_aoPlaced.Append(zCIntRect(at, zCInt2(w, h)));
      chart->m_iX = at.m_iX;
      chart->m_iY = at.m_iY;
      chart->m_fOffsetU = zFloat(at.m_iX) / zFloat(page.m_uWidth);
      chart->m_fOffsetV = zFloat(at.m_iY) / zFloat(page.m_uHeight);
      page.m_apCharts.Append(chart);
      return true;
    };
    // Earlier pages are tried first, so a small chart can fill a gap left by larger ones.
    for (zSLmPage& page : pages)
      if ((done = tryPage(page))) break;
    if (!done) {
      zSLmPage& page = pages.AppendDefault();
      // m_uReserved0 and m_uReserved1 serve as the page width and height in lumels.
      page.m_uWidth = m_pSettings->m_uReserved0;
      page.m_uHeight = m_pSettings->m_uReserved1;
      page.m_oRegion.m_oRegion = zCIntRect(0, 0, zInt(page.m_uWidth), zInt(page.m_uHeight));
      done = tryPage(page);
    }
  }
  for (const zSLmPage& page : pages) {
    zCLmImage* image = new zCLmImage;
    image->m_iWidth = zInt(pages[0].m_uWidth);
    image->m_iHeight = zInt(pages[0].m_uHeight);
    image->m_aPixels.Resize(zUInt(image->m_iWidth * image->m_iHeight * 4));
    // Uncovered lumels and unused space stay zero, alpha included, so alpha 255 marks the written
    // pixels.
    std::fill(image->m_aPixels.begin(), image->m_aPixels.end(), zUInt8(0));
    m_apImages.Append(image);
    const zInt index = zInt(m_apImages.GetCount()) - 1;
    for (zSLmChart* chart : page.m_apCharts) {
      // The index is into m_apImages, not into the local page list.
      chart->m_iPage = index;
      const zCLmLumelGrid& grid = *chart->m_pLumelGrid;
      zUInt next = 0;
      for (zInt y = 0; y < grid.GetHeight(); ++y)
        for (zInt x = 0; x < grid.GetWidth(); ++x) {
          if (!grid.GetLumel(x, y).m_bCovered) continue;
          // next advances only on covered lumels, in the same row-major walk as AddChart; changing
          // either loop alone would give lumels the wrong colours.
          const zCColor& c = m_aoPatches[zUInt(chart->m_aiPatches[next++])].m_cColor;
          // For a chart at (4, 2) on a page 256 wide, lumel (1, 0) starts at byte (2 * 256 + 4 +
          // 1) * 4 = 2068.
          zUInt8* px = &image->m_aPixels[zUInt(((chart->m_iY + y) * image->m_iWidth + chart->m_iX + x) * 4)];
          px[0] = LmToByte(c.m_fR);
          px[1] = LmToByte(c.m_fG);
          px[2] = LmToByte(c.m_fB);
          px[3] = 255;
        }
    }
  }
}

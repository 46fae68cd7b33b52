#pragma once
// Ribbon trails in a scene: a 3D object that owns a trail tank and a mesh buffer and turns the tank
// into a double-sided ribbon, and the trail object proper, whose heads follow moving emitters
// (projectiles, trail particles) and leave points behind that age, drift and die. While attached,
// the trail object's scene updater runs it once per frame; drawing goes through the view layer as
// one draw item of the mesh buffer.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "engine/particles/zClassUpdater.h"
#include "engine/particles/zTrailTank.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/z3dGraphNode.h"

#include <cfloat>

// One moving emitter's state, pushed into its trail every frame.
struct zSTrailHead {
  Z_HEAP_OPERATORS

  // Also the start position while that is still unset.
  void SetPosition(const zCVec3& position);

  zSTrailPoint m_oPoint;
  zCVec3 m_v3Start{FLT_MAX, FLT_MAX, FLT_MAX};  // unset while all three are FLT_MAX
  zFloat m_afUnused[3] = {1.0f, 1.0f, 0.1f};
  zFloat m_fMinDistance = 10.0f;
  zFloat m_fMinSideChange = 0.04f;
  zUInt32 m_uMaxPoints = 100;
  zSTrail* m_pTrail = nullptr;
};

class zITrailGraphic3dObject : public zI3dObject {
  Z_REFLECT_OBJECT(zITrailGraphic3dObject, zI3dObject, 0x4e65d04, concrete)

 public:
  // Stream bits the ribbon fills: positions, texture coordinates, colours and triangles.
  static constexpr zUInt32 kRibbonStreams =
      zMESH_STREAM_POSITIONS | zMESH_STREAM_TEXCOORDS | zMESH_STREAM_COLORS | zMESH_STREAM_INDICES;

  // A new unnamed mesh buffer whose render data is made at once; no material yet.
  zITrailGraphic3dObject();
  ~zITrailGraphic3dObject() override;

  void SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) override { Draw(layer, node); }
  // One draw item of the mesh buffer, boxed by the mesh bounds carried into the node's world;
  // nothing while the buffer has no triangle.
  void Draw(zCViewRenderLayer& layer, zI3dGraphNode& node);

  // Feeds the head's current state into its trail: a fresh trail gets the start and the head, a
  // head still near the last committed point only moves the last point, and a full trail drops its
  // oldest point as it takes the new one.
  static void UpdateTrailHead(zSTrailHead& head);
  // Two vertices per point and both windings of every segment's quad, for every trail of at least
  // two points; a dying first point is replaced by the point where the time crosses zero.
  static void BuildMesh(const zCTrailTank& tank, zCMeshBuffer& buffer, zCBox3& outBounds);
  // The box of every point's two edges.
  static void RecomputeBounds(zSTrail& trail);

  zCTrailTank& GetTank() { return m_oTank; }
  zCMeshBuffer* GetMeshBuffer() const { return zMeshBufferOf(m_hMeshBuffer); }
  zCTResourceRef<zCMaterial>& GetMaterial() { return m_rMaterial; }
  bool IsRegistered() const { return m_pUpdateList != nullptr; }

  zCBox3 m_oMeshBounds = zCBox3::Empty;
  zCBox3 m_oWorldBounds = zCBox3::Empty;

 protected:
  // Locks the buffer, declares and marks the ribbon's streams, rebuilds it and unlocks it, unless
  // there is nothing to draw and nothing drawn to clear. bAllStreams marks every stream changed.
  void RebuildMesh(bool hasTrails, bool bAllStreams);
  // The class's updater U in the scene's update list of the object's node: joined once, left at
  // once.
  template <class U, class T>
  void JoinUpdater(T* self) {
    if (m_pUpdateList) return;
    m_pUpdateList = FindUpdateList();
    if (m_pUpdateList) U::Register(*m_pUpdateList, self);
  }
  template <class U, class T>
  void LeaveUpdater(T* self) {
    if (!m_pUpdateList) return;
    U::Unregister(*m_pUpdateList, self);
    m_pUpdateList = nullptr;
  }
  zCFrameUpdaters* FindUpdateList() const;

  zCTrailTank m_oTank;
  zCResourceHandle m_hMeshBuffer;
  zCTResourceRef<zCMaterial> m_rMaterial;
  // The list whose updater holds the object; null while it is in none.
  zCFrameUpdaters* m_pUpdateList = nullptr;
};

class zCTrailGraphic3dObject : public zITrailGraphic3dObject {
  Z_REFLECT_OBJECT(zCTrailGraphic3dObject, zITrailGraphic3dObject, 0x12c3, concrete)

 public:
  static constexpr zInt32 kUpdaterPriority = -20000;

  zCTrailGraphic3dObject() = default;
  // Leaves the updater and frees the heads.
  ~zCTrailGraphic3dObject() override;

  void OnAttached() override;
  void OnDetached() override;

  // A head of the given life feeding a new trail of the tank; the caller places it.
  zSTrailHead* CreateTrail(zFloat life, zFloat damping);
  // The head's last push, then the head goes; its trail stays and fades out.
  void DestroyTrail(zSTrailHead* head);
  // Frees every head and every trail, without a last push, and empties both boxes; the ribbon
  // drawn so far goes with the next update.
  void Clear();

  // One frame: every point ages and drifts, a trail whose first two points are dead loses one, the
  // heads push, and the ribbon is rebuilt.
  void Update(const zSTimePair* time);

  zCTArray<zSTrailHead*> m_apHeads;  // owned
};

// The scenes' updater of trail objects.
using zCTrailGraphic3dObjectUpdater =
    zCTClassUpdater<zCTrailGraphic3dObject, zCTrailGraphic3dObject::kUpdaterPriority, &zCTrailGraphic3dObject::Update>;

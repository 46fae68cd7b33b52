#pragma once
// The game's glow layer: a view layer that draws only the meshes handed to it (the glow meshes of
// hexes and entities), into a target that shares the scene's depth, so that only glow in front of
// the scene survives. The pipeline blurs its result and adds it back over the scene.

#include "engine/render/zRenderLayer.h"
#include "engine/render/zPostFxRenderLayer.h"
#include "engine/render/zRenderPass.h"
#include "engine/render/zRenderTarget.h"

class zCVhGlowRenderLayer : public zCViewRenderLayer {
  Z_REFLECT_OBJECT(zCVhGlowRenderLayer, zCViewRenderLayer, 0x5022abc, concrete)

 public:
  // Named "glow", with its one pass of handed-in meshes (depth-tested, not depth-written, not
  // additive); the depth buffer it shares is kept, never cleared.
  zCVhGlowRenderLayer();

  // Refused (false) while culling is on, the mesh is not always visible and it lies outside the
  // layer's view; otherwise the glow pass takes it.
  bool AddMesh(const zSRenderItem& item, zSRenderRegistration* pRegistration);

  // A frame without a mesh to glow, cleared to black, leaves the target blank: it is cleared once and
  // then left as it is until a mesh comes.
  void Render(zCRenderLayerSet& set, zCGfxView& view) override;
  bool IsBlank() const override { return m_bBlank != 0; }

  zFloat m_fWeight = 1.0f;
  zCBucketRenderPass* m_pGlowPass = nullptr;
  zUInt8 m_bBlank = 0;
  zSRenderTargetStamp m_oBlankStamp;  // the target as the frame that left it blank left it
};

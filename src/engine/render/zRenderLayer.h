#pragma once
// Render layers: a window's frame is drawn as a set of layers held by its graphics view. The game
// builds its pipeline once, when the main window is created, by adding layers to the main view's
// set; a view layer draws a scene through a camera by its passes, in pass order.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"

class zCCamera;
class zCRenderLayerList;
class zCRenderLayerSet;
class zCSceneGraph;
class zIRenderLayer;

// What one sort of a layer set hands down the dependency walk: the layer array, one order value
// per layer (an input gets a lower value than every layer that reads it), and the marks the walk
// needs to end: which layers stand on the path being walked (meeting one of them again closes a
// cycle) and whose faults were already told.
struct zSRenderLayerOrder {
  // The index of the layer in the array; false when the set does not hold it.
  bool IndexOf(const zIRenderLayer* pLayer, zUInt* puIndex) const;

  const zCTArray<zIRenderLayer*>* m_papLayers = nullptr;
  zCTArray<zUInt32> m_auOrder;
  zCTArray<zUInt8> m_abOnPath;
  zCTArray<zUInt8> m_abReported;
};

// Material alpha modes a pass may take, as bits: 1 << mode.
enum zEAlphaModeBits : zUInt32 {
  zALPHA_OPAQUE_BIT = 1u << 0,
  zALPHA_BINARY_BIT = 1u << 1,
  zALPHA_BLEND_BIT = 1u << 2,
  zALPHA_TEXTURE_DEPENDENT_BIT = 1u << 3,
  zALPHA_ADDITIVE_BIT = 1u << 4,
};

// A pass of a view layer: a name and the alpha modes of the objects it takes.
class zCRenderPass {
 public:
  zCRenderPass(zIRenderLayer* pOwner, const zCStringView& name, zUInt32 uAlphaModes);
  zCRenderPass(const zCRenderPass&) = delete;
  zCRenderPass& operator=(const zCRenderPass&) = delete;
  virtual ~zCRenderPass();

  zIRenderLayer* m_pOwner;
  zCString m_sName;
  zUInt32 m_uAlphaModes;
};

// A pass that draws what immediate-mode debug drawing queued for the frame.
class zCImRenderPass : public zCRenderPass {
 public:
  zCImRenderPass(zIRenderLayer* pOwner, const zCStringView& name) : zCRenderPass(pOwner, name, 0) {}
};

class zIRenderLayer {
 public:
  explicit zIRenderLayer(const zCStringView& name);
  zIRenderLayer(const zIRenderLayer&) = delete;
  zIRenderLayer& operator=(const zIRenderLayer&) = delete;
  // Leaves the render order it stands in.
  virtual ~zIRenderLayer();

  // Gives the layer's inputs lower order values than the layer's own. The base has no inputs.
  virtual void OrderDependencies(zSRenderLayerOrder& order);

  // Links in the set's render order; all null while the layer stands in none.
  zIRenderLayer* m_pNext = nullptr;
  zIRenderLayer* m_pPrev = nullptr;
  zCRenderLayerList* m_pOwner = nullptr;
  zCRenderLayerSet* m_pLayerSet = nullptr;  // the set that holds the layer
  // When not 0, the layer's target follows the view size times this factor.
  zFloat m_fTargetScale = 0.0f;
  // The game's pipeline builder made the layer.
  zUInt8 m_bOwnedByPipeline = 0;
  // A root of the render order: its result is shown, or it is drawn even when nothing reads it.
  zUInt8 m_bOutput = 0;
  zInt32 m_iRenderVariant = 0;
  zCString m_sName;
  // The target the layer draws into (a zCRenderTarget); empty: the window.
  zCResourceHandle m_hRenderTarget;
};

// A layer that lists its inputs, the layers whose results it reads.
class zCDependantRenderLayer : public zIRenderLayer {
 public:
  explicit zCDependantRenderLayer(const zCStringView& name = "Render layer"_zl) : zIRenderLayer(name) {}
  ~zCDependantRenderLayer() override;

  // Each input ends below this layer, earlier inputs below later ones; then each input orders its
  // own. An input the set does not hold, or one that closes a cycle, is told once and left out.
  void OrderDependencies(zSRenderLayerOrder& order) override;

  zCTArray<zIRenderLayer*> m_apInputs;  // not owned, in the order they were added
};

// The scene seen through a camera.
class zCViewRenderLayer : public zCDependantRenderLayer {
 public:
  zCViewRenderLayer();
  // Destroys its passes.
  ~zCViewRenderLayer() override;

  // The standard passes, each appended to both pass lists: "Opaque" takes opaque and binary
  // alpha, "Transparent" blended alpha, "Additive" additive alpha.
  zCRenderPass* AddOpaquePass();
  zCRenderPass* AddTransparentPass();
  zCRenderPass* AddAdditivePass();
  // Appended to the drawing order only: it takes no objects by their material.
  zCRenderPass* AddImRenderPass(const zCStringView& name);

  zCSceneGraph* m_pScene = nullptr;               // not owned
  const zCCamera* m_pCamera = nullptr;            // the view is seen through it
  const zCCamera* m_pCullingCamera = nullptr;     // when set, its frustum culls instead
  zCTArray<zCRenderPass*> m_apPasses;             // owned, in drawing order
  zCTArray<zCRenderPass*> m_apAutomaticPasses;    // those that take objects by their alpha mode

 private:
  zCRenderPass* AddStandardPass(const zCStringView& name, zUInt32 uAlphaModes);
};

// The order in which a set's layers are drawn, first to last; it links the layers, never owns them.
class zCRenderLayerList : public zCTIntrusiveList<zIRenderLayer> {
 public:
  ~zCRenderLayerList() { Clear(); }
  // Unlinks every layer.
  void Clear() {
    while (!IsEmpty()) PopFront();
  }
};

// The layers of one graphics view; it owns them.
class zCRenderLayerSet {
 public:
  zCRenderLayerSet() = default;
  zCRenderLayerSet(const zCRenderLayerSet&) = delete;
  zCRenderLayerSet& operator=(const zCRenderLayerSet&) = delete;
  // Destroys its layers, pending ones too.
  ~zCRenderLayerSet();

  // Appends the layer and becomes its owner.
  void AddLayer(zIRenderLayer* pLayer);
  // Builds the render order: every input before the layers that read it, earlier inputs before
  // later ones; the layers with the output flag, and those no such layer reaches, come last.
  // Among equal places the layer added later is drawn first.
  void SortLayers();

  zCSceneGraph* m_pScene = nullptr;  // handed to the layer named "scene" every frame
  zCTArray<zIRenderLayer*> m_apLayers;         // owned, in the order they were added
  zCTArray<zIRenderLayer*> m_apPendingLayers;  // owned; added during a frame, joining at the next update
  zCRenderLayerList m_oRenderOrder;
};

// The first layer of the set whose name is the text, or null.
zIRenderLayer* zFindRenderLayer(const zCRenderLayerSet& set, const zCStringView& name);
// Takes the layer out of the set (its layers, pending ones, render order); the caller owns it then.
// Layers that read it find it missing at the next sort.
void zRemoveRenderLayer(zCRenderLayerSet& set, zIRenderLayer* pLayer);

// A layer set in the engine heap, where its layers live too; graphics views own theirs this way.
zCRenderLayerSet* zNewRenderLayerSet();
void zDeleteRenderLayerSet(zCRenderLayerSet* pSet);

#pragma once
// Render layers: a window's frame is drawn as a set of layers held by its graphics view. The game
// builds its pipeline once, when the main window is created, by adding layers to the main view's
// set; a view layer draws a scene through a camera by its passes, in pass order.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zFrustum.h"
#include "common/math/zMatrix4.h"
#include "common/reflection/zReflect.h"
#include "engine/render/zRenderPass.h"

class zCCamera;
class zCGfxView;
class zCRenderLayerList;
class zCRenderLayerSet;
class zCViewRenderLayer;
class zIDebugDrawer;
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

// What a view layer asks of the scene it draws; the 3D scene graph, a floor above, answers it.
class zIRenderScene {
 public:
  // From the layer's cameras for the viewport: near and far distances, view and projection
  // matrices, the culling frustum and the camera's clear colour.
  virtual void SetUpView(zCViewRenderLayer& layer, zUInt32 uWidth, zUInt32 uHeight) = 0;
  // The scene's lights that may reach the view, into the layer's light lists.
  virtual void GatherLights(zCViewRenderLayer& layer) = 0;
  // Every visible node's enabled objects, through the layer's SubmitObject.
  virtual void SubmitObjects(zCViewRenderLayer& layer) = 0;
  // The scene bounds view: the boxes of the scene's parts through the drawer, after the objects.
  virtual void DrawBounds(zIDebugDrawer& drawer) {}

 protected:
  ~zIRenderScene() = default;
};

class zIRenderLayer {
  // Layers are made by the pipeline builders only, never through the meta class.
  Z_REFLECT_OBJECT(zIRenderLayer, zCNullClass, 0x48278cb, abstract)

 public:
  explicit zIRenderLayer(const zCStringView& name);
  zIRenderLayer(const zIRenderLayer&) = delete;
  zIRenderLayer& operator=(const zIRenderLayer&) = delete;
  // Leaves the render order it stands in.
  virtual ~zIRenderLayer();

  // Offers one draw record; true when the layer took it. The base takes nothing.
  virtual bool SubmitObject(const zSRenderItem& item, zSRenderRegistration* pRegistration) { return false; }
  // Older name used by the lens and post-effect layers.
  bool Collect(const zSRenderItem& item, zSRenderRegistration* pRegistration) { return SubmitObject(item, pRegistration); }
  // Gives the layer's inputs lower order values than the layer's own. The base has no inputs.
  virtual void OrderDependencies(zSRenderLayerOrder& order);
  // Before any layer of the frame draws: the target follows the view size times the target scale
  // (a scale of 0 leaves it as it is).
  virtual void Update(zCGfxView& view);
  // Draws the layer; the base draws nothing.
  virtual void Render(zCRenderLayerSet& set, zCGfxView& view) {}
  // After its Render of the frame: the colour (red, green, blue) of every pixel of the layer's target
  // is zero, so that a layer reading it may know its own result without drawing. Alpha is what the
  // clear left. The base never knows it.
  virtual bool IsBlank() const { return false; }
  // At engine shut-down, before the resources are purged: the layer lets go of what it holds.
  virtual void ReleaseResources();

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

// The order in which a set's layers are drawn, first to last; it links the layers, never owns them.
class zCRenderLayerList : public zCTIntrusiveList<zIRenderLayer> {
 public:
  ~zCRenderLayerList() { Clear(); }
  // Unlinks every layer.
  void Clear() {
    while (!IsEmpty()) PopFront();
  }
};

// A layer that lists its inputs, the layers whose results it reads.
class zCDependantRenderLayer : public zIRenderLayer {
  Z_REFLECT_OBJECT(zCDependantRenderLayer, zIRenderLayer, 0x507f533, concrete)

 public:
  explicit zCDependantRenderLayer(const zCStringView& name = "Render layer"_zl) : zIRenderLayer(name) {}
  ~zCDependantRenderLayer() override;

  // Each input ends below this layer, earlier inputs below later ones; then each input orders its
  // own. An input the set does not hold, or one that closes a cycle, is told once and left out.
  void OrderDependencies(zSRenderLayerOrder& order) override;
  // Draws nothing: it only groups its inputs.
  void Render(zCRenderLayerSet& set, zCGfxView& view) override {}

  zCTArray<zIRenderLayer*> m_apInputs;  // not owned, in the order they were added
};

// The scene seen through a camera.
class zCViewRenderLayer : public zCDependantRenderLayer {
  Z_REFLECT_OBJECT(zCViewRenderLayer, zCDependantRenderLayer, 0x4827aae, concrete)

 public:
  zCViewRenderLayer();
  // Destroys its passes and its shadow layers.
  ~zCViewRenderLayer() override;

  // Culled objects are dropped; an object whose material forces a pass goes to that pass when it is
  // one of this layer's, else nowhere; any other object goes to every automatic pass that accepts
  // it, up to the first exclusive one.
  bool SubmitObject(const zSRenderItem& item, zSRenderRegistration* pRegistration) override;
  // The target; then, with a scene: the camera's view, the lights and the scene's objects.
  void Update(zCGfxView& view) override;
  // Clears as its flags say, then draws its passes in order into its target (the window without
  // one), with the scene bounds view after them when the settings ask for it, and binds the window
  // again.
  void Render(zCRenderLayerSet& set, zCGfxView& view) override;
  // No shadow this frame, and every pass a mesh list without an entry (a pass of another kind may
  // draw without meshes).
  bool HasNothingToDraw() const;

  // The target, the default material and the passes' materials.
  void ReleaseResources() override;

  // A gathered light: into the light list of its kind (a full list counts it as skipped), then its
  // shadow is requested. Null when the list was full.
  zSRenderLight* AddGatheredLight(const zSRenderLight& light);
  // Marks the light as without shadow when this view, the light or the render settings have shadows
  // off; else a shadow layer of the light's size factor serves it this frame.
  void RequestShadow(zSRenderLight& light);
  // The first pooled layer of that size factor moves to the front of the active list (of the
  // attached list while the view is busy); without one a new layer is made for the factor. Null
  // while the render module does not exist.
  class zCShadowRenderLayer* AcquireShadowLayer(zUInt32 uSizeFactor);

  // The standard passes, each appended to both pass lists: "Opaque" takes opaque and binary
  // alpha, "Transparent" blended alpha, "Additive" additive alpha.
  zCRenderPass* AddOpaquePass();
  zCRenderPass* AddTransparentPass();
  zCRenderPass* AddAdditivePass();
  // Older name used by the game's pipeline builders.
  zCRenderPass* zAddStandardPass(const zCStringView& name, zUInt32 uAlphaModes) { return AddStandardPass(name, uAlphaModes); }
  // The immediate-drawing pass "~ImRender", appended to the drawing order only: it takes no objects
  // and draws what was queued for immediate drawing.
  zCRenderPass* AddImmediatePass();
  // A pass of the program's own naming, drawn in order but fed only by materials that force it.
  zCBucketRenderPass* AddNamedPass(const zCStringView& name);
  // The first pass of the drawing order with the name, or null.
  zCRenderPass* FindPass(const zCStringView& name) const;

  zSRenderLightLists m_oLights;                   // of the frame
  zIRenderScene* m_pScene = nullptr;              // not owned
  const zCCamera* m_pCamera = nullptr;            // the view is seen through it
  const zCCamera* m_pCullingCamera = nullptr;     // when set, its frustum culls instead
  zCTArray<zCRenderPass*> m_apPasses;             // owned, in drawing order
  zCTArray<zCRenderPass*> m_apAutomaticPasses;    // those that take objects by their alpha mode
  zCRenderLayerList m_oActiveShadowLayers;        // hand their maps to this view this frame
  zCRenderLayerList m_oPooledShadowLayers;
  // Acquired while the view walks its active layers (m_bBusy): they join the active list after the
  // view has drawn, and are drawn from the next frame on.
  zCRenderLayerList m_oAttachedShadowLayers;
  zUInt8 m_bRenderVariantFlag = 0;
  zUInt8 m_bShadowsOff = 0;
  zUInt8 m_bKeepColor = 0;                        // the colour buffer is not cleared
  zUInt8 m_bUseOwnClearColor = 0;
  zCColor m_cClearColor{1.0f, 1.0f, 1.0f, 1.0f};
  zUInt8 m_bKeepDepth = 0;                        // the depth buffer is not cleared
  // No layer after this one reads its target's depth. A layer that keeps its colour and has nothing
  // to draw then leaves the target untouched: its depth clear would serve no draw.
  zUInt8 m_bDepthUnreadAfter = 0;
  zCMatrix4 m_mView;
  zCMatrix4 m_mProjection;
  zCFrustum m_oFrustum;
  zFloat m_fNear = 0.0f;
  zFloat m_fFar = 0.0f;
  zUInt8 m_bBusy = 0;                             // set while the shadow layers get work
  zUInt8 m_bUpdatedNotDrawn = 0;                  // an update since the last drawing
  zUInt32 m_uViewportWidth = 0;                   // either not 0: the viewport instead of the view's size
  zUInt32 m_uViewportHeight = 0;
  zCResourceHandle m_hDefaultMaterial;            // for mesh parts without a material
  // The camera's colour of the frame: its fog colour with the fog on, else its background.
  zCColor m_cCameraColor{0.0f, 0.0f, 0.0f, 0.0f};
  // The camera's fog of the frame, for the objects' programs.
  zUInt8 m_bFog = 0;
  zFloat m_fFogNear = 0.0f;
  zFloat m_fFogFar = 0.0f;
  // Objects the scene walk offered this frame, culled ones included.
  zUInt32 m_uSubmitted = 0;

 protected:
  zCRenderPass* AddStandardPass(const zCStringView& name, zUInt32 uAlphaModes);
  // The culling test of the view and of layers that submit like it.
  bool IsCulled(const zSRenderItem& item) const;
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

  zIRenderScene* m_pScene = nullptr;  // handed to the layer named "scene" every frame
  zCTArray<zIRenderLayer*> m_apLayers;         // owned, in the order they were added
  zCTArray<zIRenderLayer*> m_apPendingLayers;  // owned; added during a frame, joining at the next update
  zCRenderLayerList m_oRenderOrder;
};

// Every layer's Update in array order; then each layer added meanwhile joins the front of the
// array, gets the set as owner and is updated. They are drawn from the next sort on.
void zUpdateRenderLayers(zCRenderLayerSet& set, zCGfxView& view);
// Every layer's Render in render order.
void zRenderTopLayers(zCRenderLayerSet& set, zCGfxView& view);
// One frame of the view's layers: the scene goes to the layer named "scene", every layer updates,
// then renders.
void zRenderViewLayers(zCRenderLayerSet& set, zCGfxView& view);
// Every layer's ReleaseResources, pending ones too.
void zReleaseRenderLayerResources(zCRenderLayerSet& set);
// Older name used by the layer-set utilities.
inline void zOrderRenderLayers(zCRenderLayerSet& set) { set.SortLayers(); }
// "layer.pass" names a pass of the view layer of that name (the first of the name); a name without
// a dot the first pass of that name of any view layer, in layer order. Null when none matches.
zCRenderPass* zFindChildByPath(const zCRenderLayerSet& set, const zCStringView& path);
// Older name used by the materials' forced passes.
inline zCRenderPass* zFindRenderLayerItem(const zCRenderLayerSet& set, const zCStringView& path) {
  return zFindChildByPath(set, path);
}

// The first layer of the set whose name is the text, or null.
zIRenderLayer* zFindRenderLayer(const zCRenderLayerSet& set, const zCStringView& name);
// The first layer of the set (in the order they were added) whose meta class is the given one; a
// layer of a derived class does not count. Null when none is.
zIRenderLayer* zFindRenderLayerByClass(const zCRenderLayerSet& set, const zCMetaClass* pClass);
// Appends the non-empty name of every layer in array order; with bOnlyViewLayers only those of view
// layers (zCViewRenderLayer and its derived classes, the layers zFindChildByPath searches).
void zCollectRenderLayerNames(const zCRenderLayerSet& set, zCTArray<zCString>& names, bool bOnlyViewLayers);
// Calls the function once for every view layer of the set, in array order, with the argument.
using zFnViewLayerVisitor = void (*)(zCViewRenderLayer& layer, void* pArgument);
void zForEachViewLayer(const zCRenderLayerSet& set, zFnViewLayerVisitor pfnVisit, void* pArgument);
// Takes the layer out of the set (its layers, pending ones, render order); the caller owns it then.
// Layers that read it find it missing at the next sort.
void zRemoveRenderLayer(zCRenderLayerSet& set, zIRenderLayer* pLayer);

// A layer set in the engine heap, where its layers live too; graphics views own theirs this way.
zCRenderLayerSet* zNewRenderLayerSet();
void zDeleteRenderLayerSet(zCRenderLayerSet* pSet);

#pragma once
// The editor's view of a node graph (the shader graph is one): the graph on a tiled grid, its nodes
// as framed boxes with their plugs, its links as curves. The view pans and zooms, selects, moves
// and resizes nodes, drags links from plug to plug and edits float and bool plug values by
// dragging; every change is reported to the owner, who also decides which links are allowed.
// And a picture window that shows a texture made at run time by a source it owns.

#include "common/math/zVec.h"
#include "engine/render/zTexture.h"
#include "engine/shadergraph/z2dGraph.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"

// What the owner of a panel hears, in the order the panel's calls come.
class zI2dGraphPanelListener {
 public:
  virtual ~zI2dGraphPanelListener() = default;
  // Whether a link from one plug to the other is allowed; the owner may name an existing record
  // that the new link replaces.
  virtual bool CanConnect(zI2dGraphPlug* pFrom, zI2dGraphPlug* pTo, zC2dGraphConnector** ppReplaced) = 0;
  virtual void OnConnectionAdded(zC2dGraphConnector* pConnection) = 0;
  virtual void OnHoveredPlugChanged(zI2dGraphPlug* pPlug) = 0;
  virtual void OnSelectedPlugChanged(zI2dGraphPlug* pPlug) = 0;
  virtual void OnSelectedNodeChanged(zI2dGraphNode* pNode) = 0;
  virtual void OnGraphSet(zC2dGraph* pGraph) = 0;
  virtual void OnPlugValueChanged(zI2dGraphPlug* pPlug) = 0;
  virtual void OnGraphChanged() = 0;
  virtual void OnNodeMoved(zI2dGraphNode* pNode) = 0;
};

// The value truncated to a whole unit, then taken to the nearest multiple of 16: within 8 of zero
// it is zero, every other half goes away from zero.
zInt32 zSnapTo16(zFloat fValue);

class zC2dGraphPanel : public zCUILayoutWindow {
  Z_REFLECT_OBJECT(zC2dGraphPanel, zCUILayoutWindow, 0x6ca56d1, concrete)

 public:
  zC2dGraphPanel();
  void OnAttached() override;

  void SetGraph(zC2dGraph* pGraph);
  void UpdateGraphBounds();
  // The routing and drawing the panel binds as its window's mouse and custom render handlers.
  void RouteMouseEvent(zSUIEvent* pEvent);
  void DrawEvent(zSUIDrawEvent* pEvent);
  void DrawGraph(zSUIRenderContext* pContext);

  zCVec2 ToGraph(const zCVec2& window) const {
    return zCVec2((window.m_fX - m_v2Pan.m_fX) / m_fZoom, (window.m_fY - m_v2Pan.m_fY) / m_fZoom);
  }

  zC2dGraph* m_pGraph = nullptr;                   // not owned
  zI2dGraphPanelListener* m_pListener = nullptr;  // not owned
  zI2dGraphNode* m_pSelectedNode = nullptr;
  zI2dGraphPlug* m_pSelectedPlug = nullptr;
  zCVec2 m_v2LastMouse;
  zUInt8 m_bLinkAllowed = 0;
  zI2dGraphPlug* m_pHoveredPlug = nullptr;
  zUInt8 m_bLeftHeld = 0;
  zFloat m_fZoom = 1.0f;
  zCVec2 m_v2Pan;

 private:
  void HandleNodeHit(zI2dGraphNode* pNode, const zSUIMouseState& mouse, const zCVec2& delta);
  void AddLink(zC2dGraphConnector* pReplaced);
  void EditPlugValue(const zCVec2& delta);
  void DrawNode(const zS2dDrawContext& draw, const zI2dGraphNode& node);
  void DrawLink(const zS2dDrawContext& draw, const zCVec2& fromPoint,
                const zCVec2& fromTangent, const zCVec2& toPoint, const zCVec2& toTangent, zFloat fWidth,
                const zCColor& colour, bool bShadow);
  void DrawConnection(const zS2dDrawContext& draw, const zC2dGraphConnector& c, zFloat fWidth, const zCColor* pColour,
                      bool bShadow);
};

// A picture of a texture made at run time by an owned source; nothing in the toolkit sets one.
class zCUIGraph : public zCUIPicture {
  Z_REFLECT_OBJECT(zCUIGraph, zCUIPicture, 0x1687, concrete)

 public:
  // What fills the run-time texture.
  class zISource {
   public:
    virtual ~zISource() = default;
  };

  zCUIGraph();
  ~zCUIGraph() override;
  void Draw(zSUIRenderContext* pContext) override;

  bool HasSource() const { return m_pSource != nullptr; }
  void ClearSource();

  zISource* m_pSource = nullptr;  // owned
  std::uintptr_t m_auWords[2] = {};
  zUInt8 m_bDirty = 0;
  zCTResourceRef<zCTexture> m_rTexture;
};

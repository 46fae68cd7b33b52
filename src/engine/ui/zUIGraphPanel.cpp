/*
 * Turns mouse events into edits of a node graph and draws that graph through the same pan and
 * zoom. RouteMouseEvent converts the mouse to graph units, finds the topmost node and plug there
 * and lets HandleNodeHit select, move, resize or link; EditPlugValue changes the selected plug's
 * value. DrawGraph reads the selection, hover, pan, zoom and link flags that these leave behind.
 * Hover and link permission hold for one event and are worked out anew in the next. A separate
 * picture window at the end draws only while it holds a source.
 */
#include "engine/ui/zUIGraphPanel.h"

#include "engine/input/zInputModule.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/render/zRenderModule.h"
#include "engine/ui/zUICurve.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIUnit.h"

#include <cmath>

namespace {

bool zGraphPanelKeyDown(zInt32 iKey) {
  const zCInputModule* pInput = zGetInputModule();
  return pInput && pInput->m_aKeys[iKey].m_bDown;
}

// A plug of the node within 5 graph units of the point on both axes: inputs first.
zI2dGraphPlug* zGraphPanelPlugAt(const zI2dGraphNode& node, const zCVec2& m) {
  for (const zCTArray<zI2dGraphPlug*>& plugs : node.m_vpPlugs) {
    for (zUInt32 i = 0; i < plugs.GetCount(); ++i) {
      const zCVec2 p = plugs[i]->GetPosition();
      if (std::fabs(p.m_fX - m.m_fX) <= 5.0f && std::fabs(p.m_fY - m.m_fY) <= 5.0f) return plugs[i];
    }
  }
  return nullptr;
}

// The box reaches 5 units beyond each side, as far as the plug test. Plugs are looked for only on
// a node that passes here, so without the margin a plug centred on the border could be caught from
// inside alone.
bool zGraphPanelNodeHit(const zI2dGraphNode& node, const zCVec2& m) {
  const zCVec2& at = node.m_v2Position;
  const zCVec2& size = node.m_v2Size;
  return m.m_fX >= at.m_fX - 5.0f && m.m_fX <= at.m_fX + size.m_fX + 5.0f && m.m_fY >= at.m_fY - 5.0f &&
         m.m_fY <= at.m_fY + size.m_fY + 5.0f;
}

const zCColor kGraphPanelGreen(0.0f, 1.0f, 0.0f, 1.0f);
const zCColor kGraphPanelGrey(0.75f, 0.75f, 0.75f, 1.0f);
const zCColor kGraphPanelBlack(0.0f, 0.0f, 0.0f, 1.0f);
const zCColor kGraphPanelWhite(1.0f, 1.0f, 1.0f, 1.0f);

const zCResourceHandle* zGraphPanelPicture(zEUIPicture ePicture) {
  return zGetUIPicture(ePicture) ? &zGetUIPictureRef(ePicture).m_hResource : nullptr;
}

// Texts without a font of their own are drawn in the render module's default font; they are
// measured in it too.
zCVec2 zGraphPanelTextSize(const zCStringView& text) {
  zIRenderModule* pModule = zGetRenderModule();
  const zCFont* pFont = pModule ? static_cast<const zCFont*>(pModule->m_hDefaultFont.Peek()) : nullptr;
  zCVec2 size;
  if (pFont) zCFont::GetTextSize(text, *pFont, size, 1.0f, -1);
  return size;
}

}  // namespace

// The fraction is cut off first, so 8.9 becomes 8 and then 0. Above zero, 23 gives (15 & ~15) + 16
// = 16 and 24 gives (16 & ~15) + 16 = 32. Clearing the low four bits rounds downwards for negative
// numbers too: -23 gives -16, and -24 gives -17 & ~15 = -32.
zInt32 zSnapTo16(zFloat fValue) {
  const zInt32 v = zInt32(fValue);
  if (v >= 0) return v <= 8 ? 0 : ((v - 8) & ~15) + 16;
  return -v <= 8 ? 0 : (v + 7) & ~15;
}

// ---------------------------------------------------------------------------------------------------
// The panel

zC2dGraphPanel::zC2dGraphPanel() {
  m_pLayout = &zUIFixedLayout;
  m_bAutoWidth = 0;
  m_oOnDraw.Bind(zSTCallback<void(zSUIDrawEvent*)>::Bind<&zC2dGraphPanel::DrawEvent>(this));
  m_oOnMouse.Bind(zSTCallback<void(zSUIEvent*)>::Bind<&zC2dGraphPanel::RouteMouseEvent>(this));
}

void zC2dGraphPanel::OnAttached() {
  zCUILayoutWindow::OnAttached();
  FitToParent();
}

// Setting the same graph again does nothing. Null is accepted: the listener still hears of it, and
// the panel then ignores the mouse and draws nothing.
void zC2dGraphPanel::SetGraph(zC2dGraph* pGraph) {
  if (pGraph == m_pGraph) return;
  m_pGraph = pGraph;
  if (m_pListener) {
    m_pListener->OnGraphSet(pGraph);
    m_pListener->OnGraphChanged();
  }
  if (pGraph) pGraph->UpdateBounds();
}

void zC2dGraphPanel::UpdateGraphBounds() {
  if (m_pGraph) m_pGraph->UpdateBounds();
}

// Needs a graph and both plugs. A pair that is already linked returns before pReplaced is removed,
// so that link stays as well. Otherwise the replaced link goes first and the listener gets the
// connector that was added.
void zC2dGraphPanel::AddLink(zC2dGraphConnector* pReplaced) {
  if (m_pGraph->FindConnector(m_pSelectedPlug, m_pHoveredPlug)) return;
  m_pGraph->RemoveConnector(pReplaced);
  zC2dGraphConnector& link = m_pGraph->AddConnector(m_pSelectedPlug, m_pHoveredPlug);
  if (m_pListener) {
    m_pListener->OnConnectionAdded(&link);
    m_pListener->OnGraphChanged();
  }
}

// Reads m_pHoveredPlug, which must already be set for this event. A press only selects; later
// events with a button down or released either test a link between two plugs or change the
// selected node.
void zC2dGraphPanel::HandleNodeHit(zI2dGraphNode* pNode, const zSUIMouseState& mouse, const zCVec2& delta) {
  const zSUiMouseButton& left = mouse.m_aButtons[0];
  const zSUiMouseButton& right = mouse.m_aButtons[1];
  if (left.m_bPressed) {
    m_pSelectedNode = pNode;
    m_pSelectedPlug = m_pHoveredPlug;
    return;
  }
  if (!(left.m_bDown || right.m_bDown || left.m_bReleased || right.m_bReleased)) return;
  zC2dGraphConnector* pReplaced = nullptr;
  if (m_pSelectedPlug && m_pHoveredPlug) {
    m_bLinkAllowed = m_pListener ? m_pListener->CanConnect(m_pSelectedPlug, m_pHoveredPlug, &pReplaced) : 1;
  } else if (!m_pSelectedPlug && pNode == m_pSelectedNode && pNode != m_pGraph) {
    // Mouse movement is divided by the zoom so that the node keeps up with the cursor: at zoom 2 a
    // move of 10 is 5 graph units.
    const zCVec2 step(delta.m_fX / m_fZoom, delta.m_fY / m_fZoom);
    if (right.m_bDown) pNode->m_v2Size = pNode->m_v2Size + step;
    else pNode->m_v2Position = pNode->m_v2Position + step;
    if (m_pListener) m_pListener->OnNodeMoved(pNode);
    // The drag is free until the left button is let go. Then a node at x = 37.6 is cut to 37 and
    // lands on (29 & ~15) + 16 = 32.
    if (left.m_bReleased) {
      pNode->m_v2Position =
          zCVec2(zFloat(zSnapTo16(pNode->m_v2Position.m_fX)), zFloat(zSnapTo16(pNode->m_v2Position.m_fY)));
    }
    m_pGraph->UpdateBounds();
  }
  // RouteMouseEvent clears m_bLinkAllowed before the hit test, so it is set here only if this very
  // call found two plugs and the link was allowed.
  if (left.m_bReleased && m_bLinkAllowed) AddLink(pReplaced);
}

// The plug's type name decides which class it is cast to, so the two must agree. Types other than
// float and bool are left alone, and the listener hears only of values that changed.
void zC2dGraphPanel::EditPlugValue(const zCVec2& delta) {
  const zCStringView type = m_pSelectedPlug->GetTypeName();
  bool bChanged = false;
  if (type == "float"_zl) {
    zFloat& value = static_cast<zC2dGraphPlugFloat*>(m_pSelectedPlug)->m_tDefaultValue;
    // Moving right by 100 adds 0.2, moving down by 100 adds 0.1. With Shift the result goes to the
    // nearest quarter: 0.6 * 4 = 2.4 rounds to 2 and gives 0.5.
    zFloat next = value + delta.m_fX / 500.0f + delta.m_fY / 1000.0f;
    if (zGraphPanelKeyDown(zKEY_SHIFT)) next = std::round(next * 4.0f) / 4.0f;
    bChanged = next != value;
    value = next;
  } else if (type == "bool"_zl && delta.m_fX != 0.0f) {
    bool& value = static_cast<zC2dGraphPlugBool*>(m_pSelectedPlug)->m_tDefaultValue;
    const bool next = delta.m_fX > 0.0f;
    bChanged = next != value;
    value = next;
  }
  if (bChanged && m_pListener) {
    m_pListener->OnPlugValueChanged(m_pSelectedPlug);
    m_pListener->OnGraphChanged();
  }
}

void zC2dGraphPanel::RouteMouseEvent(zSUIEvent* pEvent) {
  if (!m_pGraph) return;
  const zSUIMouseState& mouse = pEvent->m_oMouse;
  const zCVec2 at(zFloat(pEvent->m_iX), zFloat(pEvent->m_iY));
  const zCVec2 delta = at - m_v2LastMouse;
  // Kept so that the listener is told only of real differences: a press on the selected node
  // clears the selection and sets it again, which counts as no change.
  zI2dGraphPlug* const pWasHovered = m_pHoveredPlug;
  zI2dGraphNode* const pWasNode = m_pSelectedNode;
  zI2dGraphPlug* const pWasPlug = m_pSelectedPlug;

  if (mouse.m_aButtons[0].m_bPressed) m_pSelectedNode = nullptr, m_pSelectedPlug = nullptr;
  m_bLeftHeld = mouse.m_aButtons[0].m_bDown;

  if (!zGraphPanelKeyDown(zKEY_ALT)) {
    if (mouse.m_aButtons[2].m_bDown) {
      m_v2Pan = m_v2Pan + delta;
      m_pGraph->UpdateBounds();
    }
    if (mouse.m_iWheel != 0) {
      // Only the sign of the wheel counts. One step in and one step out cancel, as 1.25 * 0.8 = 1.
      // The pan stays, so the zoom is centred on the graph's origin.
      m_fZoom *= mouse.m_iWheel > 0 ? 1.25f : 0.8f;
      m_pGraph->UpdateBounds();
    }
  }

  // The mouse's graph point after this event's pan and zoom.
  const zCVec2 m = ToGraph(at);
  m_bLinkAllowed = 0;
  m_pHoveredPlug = nullptr;
  // Topmost first: the nodes from the last drawn, then the graph itself, drawn under them all.
  for (zInt32 i = zInt32(m_pGraph->GetNodeCount()); i >= 0; --i) {
    // The counter runs one ahead of the list so that 0 can stand for the graph: with three nodes,
    // 3, 2, 1 mean nodes 2, 1, 0.
    zI2dGraphNode* pNode = i > 0 ? m_pGraph->GetNode(zUInt32(i - 1)) : m_pGraph;
    if (!zGraphPanelNodeHit(*pNode, m)) continue;
    m_pHoveredPlug = zGraphPanelPlugAt(*pNode, m);
    HandleNodeHit(pNode, mouse, delta);
    break;
  }

  if (mouse.m_aButtons[1].m_bDown && m_pSelectedPlug) EditPlugValue(delta);

  if (m_pListener) {
    if (m_pHoveredPlug != pWasHovered) m_pListener->OnHoveredPlugChanged(m_pHoveredPlug);
    if (m_pSelectedNode != pWasNode) m_pListener->OnSelectedNodeChanged(m_pSelectedNode);
    if (m_pSelectedPlug != pWasPlug) m_pListener->OnSelectedPlugChanged(m_pSelectedPlug);
  }
  // While panning the content moves with the mouse: the next step is measured from here.
  m_v2LastMouse = at;
}

// ---------------------------------------------------------------------------------------------------
// Drawing

void zC2dGraphPanel::DrawEvent(zSUIDrawEvent* pEvent) { DrawGraph(pEvent->m_pContext); }

// The curve runs from fromPoint to toPoint; the tangents only place the outer control points that
// bend it. A shadow is the same curve, moved one graph unit on both axes and one unit wider: at
// zoom 1.25 a width of 2 gives 2.5, its shadow 3.75.
void zC2dGraphPanel::DrawLink(const zS2dDrawContext& draw, const zCVec2& fromPoint,
                              const zCVec2& fromTangent, const zCVec2& toPoint, const zCVec2& toTangent,
                              zFloat fWidth, const zCColor& colour, bool bShadow) {
  zI2dRenderModule* pModule = draw.m_pModule;
  if (!pModule) return;
  zSCurveCoeffs coeffs;
  zCurveCoeffsCatmullRom(coeffs, fromPoint + fromTangent, fromPoint, toPoint, toPoint + toTangent);
  zSCurveSamples samples;
  zCurveSample10(coeffs, samples);
  zCVec2 points[10];
  const zFloat shift = bShadow ? 1.0f : 0.0f;
  for (int k = 0; k < 10; ++k)
    points[k] = draw.ToScreen(zCVec2(samples.m_af[2 * k] + shift, samples.m_af[2 * k + 1] + shift));
  const zFloat width = (bShadow ? fWidth + 1.0f : fWidth) * m_fZoom;
  const zCColor ink = bShadow ? zCColor(0.0f, 0.0f, 0.0f, 0.25f) : colour;
  pModule->DrawPolyline(points, 10, width, ink);
  pModule->DrawArrow(points[8], points[9], 5.0f * m_fZoom, width, ink);
}

void zC2dGraphPanel::DrawConnection(const zS2dDrawContext& draw, const zC2dGraphConnector& c, zFloat fWidth,
                                    const zCColor* pColour, bool bShadow) {
  // A connector with an open end is not drawn. Each plug is given the other's position to find its
  // own end of the curve.
  if (!c.m_pPlugFrom || !c.m_pPlugTo) return;
  const zI2dGraphPlug& a = *c.m_pPlugFrom;
  const zI2dGraphPlug& b = *c.m_pPlugTo;
  const zCVec2 pa = a.GetPosition(), pb = b.GetPosition();
  DrawLink(draw, a.GetCurvePoint(pb.m_fX, pb.m_fY), a.GetTangent(), b.GetCurvePoint(pa.m_fX, pa.m_fY),
           b.GetTangent(), fWidth, pColour ? *pColour : a.GetColor(), bShadow);
}

void zC2dGraphPanel::DrawNode(const zS2dDrawContext& draw, const zI2dGraphNode& node) {
  zI2dRenderModule* pModule = draw.m_pModule;
  const zCVec2& at = node.m_v2Position;
  const zCVec2& size = node.m_v2Size;
  // The graph's own box shows the grid instead of a frame.
  const zCResourceHandle* pFrame = &node == m_pGraph ? nullptr : zGraphPanelPicture(zEUIPicture::NodeSplitBg);
  if (pFrame) {
    const zCVec2 texels[4] = {{0, 0}, {9, 17}, {21, 21}, {32, 32}};
    pModule->DrawFrame(zResolve2dTexture(*pFrame), texels, draw.ToScreen(at), draw.ToScreen(at + size),
                       kGraphPanelWhite);
  }
  const zCVec2 title = zGraphPanelTextSize(node.m_sName);
  zDraw2dTextF(draw, nullptr, node.m_sName, at, zCVec2(size.m_fX, title.m_fY), kGraphPanelBlack, 1.0f, 1, 1, false);
  const zCResourceHandle* pMarker = zGraphPanelPicture(zEUIPicture::NodePlugBg);
  for (const zCTArray<zI2dGraphPlug*>& plugs : node.m_vpPlugs) {
    for (zUInt32 i = 0; i < plugs.GetCount(); ++i) {
      const zI2dGraphPlug& plug = *plugs[i];
      const zCVec2 p = plug.GetPosition(), s = plug.GetSize();
      const zCVec2 corner(p.m_fX - s.m_fX * 0.5f, p.m_fY - s.m_fY * 0.5f);
      if (pMarker) zDraw2dTextureAt(draw, plug.GetColor(), corner, s, *pMarker);
      const zCVec2 name = zGraphPanelTextSize(plug.m_sName);
      // On side 1 the name ends left of the marker: a plug at x = 100 with size 10 and a name 40
      // wide puts the text from 50 to 90.
      const zFloat nameX = plug.m_eSide == 1 ? p.m_fX - s.m_fX - name.m_fX : p.m_fX + s.m_fX;
      zDraw2dTextAtF(draw, nullptr, plug.m_sName, zCVec2(nameX, p.m_fY - name.m_fY * 0.5f), kGraphPanelBlack, 1.0f);
    }
  }
}

void zC2dGraphPanel::DrawGraph(zSUIRenderContext* pContext) {
  if (!m_pGraph || !pContext->GetModule()) return;
  // Pan and zoom go into a copy, so the context keeps its own transform. They mirror ToGraph: with
  // pan (100, 50) and zoom 2, graph point (30, 10) lies at (160, 70) in the content area.
  zS2dDrawContext draw = pContext->m_oDraw;
  const zCVec2 origin = pContext->m_oDraw.ToScreen(
      zCVec2(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY)));
  draw.m_v2Offset = origin + m_v2Pan;
  draw.m_fScale = m_fZoom;

  const zC2dGraph& graph = *m_pGraph;
  zDraw2dRectF(draw, graph.m_v2Position, graph.m_v2Size, 1.0f, kGraphPanelBlack);
  if (const zCResourceHandle* pGrid = zGraphPanelPicture(zEUIPicture::Grid64))
    zDraw2dTextureWhite(draw, graph.m_v2Position, graph.m_v2Position + graph.m_v2Size, *pGrid, zCVec2(),
                        graph.m_v2Size);
  DrawNode(draw, graph);
  // Every shadow is drawn before the first link, so none darkens a link. The nodes then cover the
  // links in list order, the last on top, as the hit test expects.
  for (zUInt32 i = 0; i < graph.m_aConnectors.GetCount(); ++i)
    DrawConnection(draw, graph.m_aConnectors[i], 2.0f, nullptr, true);
  for (zUInt32 i = 0; i < graph.m_aConnectors.GetCount(); ++i)
    DrawConnection(draw, graph.m_aConnectors[i], 2.0f, nullptr, false);
  for (zUInt32 i = 0; i < graph.GetNodeCount(); ++i) DrawNode(draw, *graph.GetNode(i));

  // A press on a plug selects its node too, so the node is highlighted only while no plug is
  // selected.
  if (m_pSelectedNode && m_pSelectedNode != m_pGraph && !m_pSelectedPlug) {
    zDraw2dRectF(draw, m_pSelectedNode->m_v2Position, m_pSelectedNode->m_v2Size, 2.0f, kGraphPanelGreen);
    for (zUInt32 i = 0; i < graph.m_aConnectors.GetCount(); ++i)
      if (graph.m_aConnectors[i].Touches(m_pSelectedNode))
        DrawConnection(draw, graph.m_aConnectors[i], 2.0f, &kGraphPanelGreen, false);
  }
  if (m_pSelectedPlug) {
    const zI2dGraphPlug& plug = *m_pSelectedPlug;
    const zCVec2 p = plug.GetPosition(), s = plug.GetSize();
    zDraw2dRectF(draw, zCVec2(p.m_fX - s.m_fX * 0.5f, p.m_fY - s.m_fY * 0.5f), s, 1.0f, kGraphPanelGreen);
    // While the left button is held, a loose link follows the mouse, thicker when letting go would
    // be allowed to connect.
    if (m_bLeftHeld) {
      const zCVec2 m = ToGraph(m_v2LastMouse);
      DrawLink(draw, plug.GetCurvePoint(m.m_fX, m.m_fY), plug.GetTangent(), m, zCVec2(),
               m_bLinkAllowed ? 5.0f : 2.0f, plug.GetColor(), false);
      if (m_bLinkAllowed && m_pHoveredPlug && m_pHoveredPlug != m_pSelectedPlug) {
        for (zUInt32 i = 0; i < graph.m_aConnectors.GetCount(); ++i) {
          const zC2dGraphConnector& c = graph.m_aConnectors[i];
          if (c.m_pPlugTo == m_pHoveredPlug && c.m_pPlugFrom != m_pSelectedPlug)
            DrawConnection(draw, c, 2.0f, &kGraphPanelGrey, false);
        }
      }
    } else {
      for (zUInt32 i = 0; i < graph.m_aConnectors.GetCount(); ++i) {
        const zC2dGraphConnector& c = graph.m_aConnectors[i];
        if (c.m_pPlugFrom == m_pSelectedPlug || c.m_pPlugTo == m_pSelectedPlug)
          DrawConnection(draw, c, 2.0f, &kGraphPanelGreen, false);
      }
    }
    if (plug.m_eSide == 0) {
      const zCString text = plug.GetDefaultValueText();
      zDraw2dTextAtF(draw, nullptr, text, zCVec2(p.m_fX + 1.0f, p.m_fY + 1.0f), kGraphPanelBlack, 1.0f);
      zDraw2dTextAtF(draw, nullptr, text, p, kGraphPanelWhite, 1.0f);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// The run-time picture

zCUIGraph::zCUIGraph() : m_rTexture(">DYN"_zl, ""_zl) {}

zCUIGraph::~zCUIGraph() { delete m_pSource; }

// The pointer is cleared so that Draw skips the picture and the destructor does not delete the
// source again.
void zCUIGraph::ClearSource() {
  delete m_pSource;
  m_pSource = nullptr;
  m_bDirty = 1;
}

void zCUIGraph::Draw(zSUIRenderContext* pContext) {
  if (!m_pSource) return;
  m_bDirty = 0;
  zCUIPicture::Draw(pContext);
}

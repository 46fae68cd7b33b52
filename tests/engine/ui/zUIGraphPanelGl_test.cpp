// The node-graph panel drawn by the GL 2D module and read back: the grid under the graph, the node
// frames and a link between two nodes.

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUICurve.h"
#include "engine/ui/zUIGraphPanel.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIUnit.h"
#include "zTestGlWindow.h"
#include "zUIGlTestScene.h"
#include "zTestRegistry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kGraphGlWidth = 240;
constexpr int kGraphGlHeight = 160;

// One flat colour per picture lets a single pixel tell which picture it came from. Red sits in the
// lowest byte: 0xFF0000FF reads back as (255, 0, 0).
void MakeGraphGlTexture(zCResourceHandle& handle, zUInt32 size, zUInt32 colour) {
  zTestMakeGlTexture(handle, size, size, std::vector<zUInt32>(size * size, colour));
}

// Nodes whose plugs are made and destroyed here.
class zCGraphGlNode : public zI2dGraphNode {};

}  // namespace

class zUIGraphPanelGl : public zCUIGlTestScene {
 protected:
  zUIGraphPanelGl() : zCUIGlTestScene(kGraphGlWidth, kGraphGlHeight) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zResetRenderSettings();
    // An ASSERT inside OpenUiScene returns from that function alone. This wrapper ends SetUp as
    // well, so no texture is made after the window failed to open.
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
    // The shared pictures, bound by hand: a green grid, red node frames, white plug markers.
    MakeGraphGlTexture(zGetUIPictureRef(zEUIPicture::Grid64).m_hResource, 64, 0xFF00FF00u);
    MakeGraphGlTexture(zGetUIPictureRef(zEUIPicture::NodeSplitBg).m_hResource, 32, 0xFF0000FFu);
    MakeGraphGlTexture(zGetUIPictureRef(zEUIPicture::NodePlugBg).m_hResource, 8, 0xFFFFFFFFu);
  }
  // The picture references are shared and outlive the fixture, so their textures are released
  // here, before CloseUiScene closes the GL window.
  void TearDown() override {
    for (zEUIPicture e : {zEUIPicture::Grid64, zEUIPicture::NodeSplitBg, zEUIPicture::NodePlugBg})
      zGetUIPictureRef(e).m_hResource.Release();
    CloseUiScene();
  }
};

TEST_F(zUIGraphPanelGl, TheGridTwoNodeFramesAndALinkAreDrawn) {
  zCGraphGlNode a, b;
  a.m_v2Position = zCVec2(20, 20);
  b.m_v2Position = zCVec2(160, 60);
  a.m_v2Size = b.m_v2Size = zCVec2(60, 60);
  zC2dGraphPlugFloat* out = new zC2dGraphPlugFloat;
  zC2dGraphPlugFloat* in = new zC2dGraphPlugFloat;
  // The side also picks the node's plug list: 1 holds outputs and 0 inputs, so each plug goes into
  // the list of its own side.
  out->m_eSide = 1, out->m_pNode = &a;
  in->m_eSide = 0, in->m_pNode = &b;
  a.m_vpPlugs[1].Append(out);
  b.m_vpPlugs[0].Append(in);
  zC2dGraph graph;
  graph.m_vpNodes.Append(&a);
  graph.m_vpNodes.Append(&b);
  zC2dGraphConnector& link = graph.m_aConnectors.AppendDefault();
  link.m_pPlugFrom = out;
  link.m_pPlugTo = in;

  zC2dGraphPanel* panel = new zC2dGraphPanel;
  panel->m_iMarginLeft = panel->m_iMarginRight = panel->m_iMarginTop = panel->m_iMarginBottom = 0;
  zCUIWindow::SetParent(panel, m_pDesktop);
  panel->SetPosition(0, 0);
  panel->SetSizeRaw(kGraphGlWidth, kGraphGlHeight);
  panel->SetGraph(&graph);
  DrawUiFrame();

  const std::array<int, 3> grid{0, 255, 0}, frame{255, 0, 0};
  // Node a covers 20 to 80 both ways, and b covers 160 to 220 across and 60 to 120 down. (120, 10)
  // misses both, while (50, 50) and (190, 90) are their centres.
  EXPECT_EQ(UiPixel(120, 10), grid);
  EXPECT_EQ(UiPixel(50, 50), frame);
  EXPECT_EQ(UiPixel(190, 90), frame);

  zSCurveCoeffs coeffs;
  const zCVec2 from = out->GetPosition(), to = in->GetPosition();
  zCurveCoeffsCatmullRom(coeffs, from + out->GetTangent(), from, to, to + in->GetTangent());
  zSCurveSamples samples;
  zCurveSample10(coeffs, samples);
  // The samples serve directly as window pixels because the panel sits at (0, 0) without margins
  // and keeps its default zoom and pan. The two samples at each end are left out: they lie nearest
  // the plugs, where a marker or frame could hide the grid even without a link.
  for (int k = 2; k <= 7; ++k) {
    SCOPED_TRACE(k);
    const int x = int(std::lround(samples.m_af[2 * k])), y = int(std::lround(samples.m_af[2 * k + 1]));
    EXPECT_NE(UiPixel(x, y), grid);
  }

  // The panel leaves the desktop before it is deleted, so the desktop keeps no pointer to it. The
  // graph's lists are emptied next, before the plugs they refer to go.
  zCUIWindow::SetParent(panel, nullptr);
  delete panel;
  graph.m_vpNodes.Clear();
  graph.m_aConnectors.Clear();
  for (zCGraphGlNode* n : {&a, &b}) {
    for (zCTArray<zI2dGraphPlug*>& plugs : n->m_vpPlugs) {
      for (zI2dGraphPlug* p : plugs) delete p;
      plugs.Clear();
    }
  }
}

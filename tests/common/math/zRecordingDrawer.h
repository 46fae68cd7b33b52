/*
 * Turns each overridden drawing call into an entry of one list, in call order, so a test can run a
 * composite routine and then read back the names, points and colours it produced. The overrides
 * pass their arguments to Log, which fits them into one common record, and Ops and Count read the
 * list by name. Nothing empties the list, so a drawer used twice holds the entries of both runs.
 */
#pragma once
// A drawer that implements the primitives by logging them, so that tests see which primitive calls
// a composite drawing routine makes and with what.

#include "common/math/zDebugDrawer.h"

#include <string>
#include <vector>

class zCRecordingDrawer : public zIDebugDrawer {
public:
  // One record serves all primitives, so the meaning of points and value depends on op: value is a
  // radius for Sphere but a width for Line. Fields that a primitive does not supply keep their
  // defaults.
  struct zSCall {
    std::string op;
    std::vector<zCVec3> points;
    zFloat value = 0.0f;
    zCColor colour;
    zCMatrix4 matrix;
    zSDrawParams params;
  };
  std::vector<zSCall> calls;

  // The colour is passed apart from params because some primitives take their own colour argument,
  // which may differ from params.m_cColor; both stay readable in the entry.
  void Log(const char* op, std::vector<zCVec3> points = {}, zFloat value = 0.0f, const zCColor& colour = {},
           const zCMatrix4& matrix = {}, const zSDrawParams& params = {}) {
    zSCall c;
    c.op = op;
    c.points = std::move(points);
    c.value = value;
    c.colour = colour;
    c.matrix = matrix;
    c.params = params;
    calls.push_back(std::move(c));
  }

  std::vector<std::string> Ops() const {
    std::vector<std::string> out;
    for (const zSCall& c : calls) out.push_back(c.op);
    return out;
  }
  zSize Count(const std::string& op) const {
    zSize n = 0;
    // The comparison adds 1 or 0, and the match is on the whole name, so "Line" does not count
    // "LineColoured".
    for (const zSCall& c : calls) n += c.op == op;
    return n;
  }

  void DrawSphere(const zCMatrix4& m, zFloat radius, const zSDrawParams& params) override {
    Log("Sphere", {m.GetTranslation()}, radius, params.m_cColor, m, params);
  }
  void DrawTriangleMeshAt(const zSTriangleMesh&, const zCMatrix4& m, const zSDrawParams& params) override {
    Log("TriangleMeshAt", {}, 0.0f, params.m_cColor, m, params);
  }
  void DrawModelAt(const zCMesh&, const zCMatrix4& m, const zSDrawParams& params) override {
    Log("ModelAt", {}, 0.0f, params.m_cColor, m, params);
  }
  void DrawCircleAxes(const zCVec3& c, zFloat radius, const zCVec3& u, const zCVec3& v,
                      const zSDrawParams& params) override {
    Log("CircleAxes", {c, u, v}, radius, params.m_cColor, {}, params);
  }
  using zIDebugDrawer::DrawArc;
  // The sine axis is stored before the cosine axis. The using declaration above keeps base
  // overloads of DrawArc visible, which this override would otherwise hide.
  void DrawArc(const zSArc& arc, const zSDrawParams& params) override {
    Log("Arc", {arc.m_v3Centre, arc.m_v3AxisSin, arc.m_v3AxisCos}, arc.m_fRadius, params.m_cColor, {}, params);
  }
  void DrawSector(const zSArc&) override { Log("Sector"); }
  // The two heights share one entry of points: top 3 and bottom -3 are logged as the point (3, -3,
  // 0), which is not a position.
  void DrawCylinder(zFloat radius, zFloat top, zFloat bottom, const zCMatrix4& m, const zSDrawParams& params) override {
    Log("Cylinder", {{top, bottom, 0.0f}}, radius, params.m_cColor, m, params);
  }
  void DrawQuad(const zCVec3& a, const zCVec3& b, const zCVec3& c, const zCVec3& d,
                const zSDrawParams& params) override {
    Log("Quad", {a, b, c, d}, 0.0f, params.m_cColor, {}, params);
  }
  void DrawIcon(const zCString&, const zCVec3& c, zFloat size) override { Log("Icon", {c}, size); }
  // The head size goes into value; the unnamed float after it is not recorded.
  void DrawArrow(const zCVec3& from, const zCVec3& to, const zCColor& colour, zFloat head, zFloat,
                 const zSDrawParams& params) override {
    Log("Arrow", {from, to}, head, colour, {}, params);
  }
  // The width comes from params here, whereas DrawLineColoured logs its own width argument.
  void DrawLine(const zCVec3& from, const zCVec3& to, const zSDrawParams& params) override {
    Log("Line", {from, to}, params.m_fWidth, params.m_cColor, {}, params);
  }
  void DrawLineColoured(const zCVec3& from, const zCVec3& to, zFloat width, const zCColor& colour,
                        const zSDrawParams& params) override {
    Log("LineColoured", {from, to}, width, colour, {}, params);
  }
  void DrawPoints(const zSPointArray& p, const zSDrawParams& params) override {
    // The pointer pair copies m_uCount points into the entry, so the log stays valid after the
    // caller's array is gone. A count of 0 gives an empty list.
    Log("Points", {p.m_pPoints, p.m_pPoints + p.m_uCount}, 0.0f, params.m_cColor, {}, params);
  }
  void DrawBoxCornersAt(const zCVec3& min, const zCVec3& max, const zCMatrix4& m,
                        const zSDrawParams& params) override {
    Log("BoxCornersAt", {min, max}, 0.0f, params.m_cColor, m, params);
  }
  void DrawBoxCorners(const zCVec3& min, const zCVec3& max, const zCColor& colour,
                      const zSDrawParams& params) override {
    Log("BoxCorners", {min, max}, 0.0f, colour, {}, params);
  }
  void DrawBoxCornersWide(const zCVec3& min, const zCVec3& max, const zCColor& colour, zFloat width,
                          const zSDrawParams& params) override {
    Log("BoxCornersWide", {min, max}, width, colour, {}, params);
  }
  void DrawTextRef(const zSDebugText& text, const zCTResourceRef<zCFont>&) override {
    Log("TextRef", {text.m_v3Position}, text.m_fSize, text.m_cColor);
    // The string is kept outside the entry, so the nth text belongs to the nth TextRef entry, not
    // to the nth call.
    texts.push_back(text.m_sText.GetText());
  }
  // The texts of DrawTextRef, in call order.
  std::vector<std::string> texts;
  // Only the name is logged here and in the two methods below; their text does not reach texts.
  void DrawText(const zSDebugText&, zCFont&) override { Log("Text"); }
  void DrawTextEx(const zSDebugTextEx&, zCFont&) override { Log("TextEx"); }
  void DrawTextExRef(const zSDebugTextEx&, const zCTResourceRef<zCFont>&) override { Log("TextExRef"); }
};

// The same drawer with the renderer's single-strip replacement, to see strips as one call.
class zCStripRecordingDrawer : public zCRecordingDrawer {
public:
  // The parent class does not override this method, so there a strip runs the base drawer's own
  // routine. Here a strip of four points gives one entry with four points.
  void DrawLineStrip(const zSPointArray& p, const zSDrawParams& params) override {
    Log("LineStrip", {p.m_pPoints, p.m_pPoints + p.m_uCount}, 0.0f, params.m_cColor, {}, params);
  }
};

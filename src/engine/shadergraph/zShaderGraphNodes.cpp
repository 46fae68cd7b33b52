/*
 * Declares the plugs of the shader graph's nodes and appends each node's shader text to the code
 * generation context. Constructors add inputs and outputs in a fixed order; when a body is
 * generated, a format string is filled with the names the plugs hold at that moment. Which plug
 * feeds which "%s" is worked out once per class from a freshly built node and kept as positions,
 * so the constructors and the reference lists must agree. The kernel based texture node writes its
 * terms directly instead, after the same check for missing plugs.
 */
#include "engine/shadergraph/zShaderGraphNodes.h"

#include "engine/shadergraph/zCodeGenContext.h"

#include <vector>

namespace {

const zCColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The default of 1 is neutral in a product; nodes that need another starting value pass it.
void InFloat(zI2dGraphNode& node, zSz name, zFloat value = 1.0f) {
  node.AddInput(zNewGraphPlug<zC2dGraphPlugFloat>(value), zCStringView::FromSz(name));
}
void InFloat2(zI2dGraphNode& node, zSz name, zFloat x = 0.0f, zFloat y = 0.0f) {
  node.AddInput(zNewGraphPlug<zC2dGraphPlugFloat2>(zCVec2(x, y)), zCStringView::FromSz(name));
}
void InFloat3(zI2dGraphNode& node, zSz name) {
  node.AddInput(zNewGraphPlug<zC2dGraphPlugFloat3>(zCVec3(0.0f, 0.0f, 0.0f)), zCStringView::FromSz(name));
}
void InColor(zI2dGraphNode& node, zSz name) {
  node.AddInput(zNewGraphPlug<zC2dGraphPlugColor>(kWhite), zCStringView::FromSz(name));
}
void InTexture(zI2dGraphNode& node, zSz name) {
  node.AddInput(zNewGraphPlug<zCShaderGraphPlugTexture>(), zCStringView::FromSz(name));
}
void OutFloat(zI2dGraphNode& node, zSz name) {
  node.AddOutput(zNewGraphPlug<zC2dGraphPlugFloat>(0.0f), zCStringView::FromSz(name));
}
void OutFloat2(zI2dGraphNode& node, zSz name) {
  node.AddOutput(zNewGraphPlug<zC2dGraphPlugFloat2>(zCVec2(0.0f, 0.0f)), zCStringView::FromSz(name));
}
void OutFloat3(zI2dGraphNode& node, zSz name) {
  node.AddOutput(zNewGraphPlug<zC2dGraphPlugFloat3>(zCVec3(0.0f, 0.0f, 0.0f)), zCStringView::FromSz(name));
}
void OutColor(zI2dGraphNode& node, zSz name) {
  node.AddOutput(zNewGraphPlug<zC2dGraphPlugColor>(kWhite), zCStringView::FromSz(name));
}

// What a class's body reads: how many plugs its constructor declares on each side, and the plug
// position (side, index) behind each "%s" of its format.
struct zSBodyPlan {
  zUInt32 m_auDeclared[2] = {0, 0};
  std::vector<std::pair<zUInt32, zUInt32>> m_aRefs;
};

// The plan from a node as its class constructs it; refs names its plugs, separated by blanks.
zSBodyPlan MakePlan(const zI2dGraphNode& proto, zSz refs) {
  // Positions are taken from a fresh node because its plugs still carry the names given in the
  // constructor, while the node being generated may carry others.
  zSBodyPlan plan;
  plan.m_auDeclared[0] = proto.GetInputCount();
  plan.m_auDeclared[1] = proto.GetOutputCount();
  zCString all(zCStringView::FromSz(refs));
  zCTArray<zCString> names;
  zCString::Split(names, all, ' ', false);
  for (const zCString& name : names) {
    bool found = false;
    // Inputs are searched before outputs and the first match wins, so a name used on both sides
    // would resolve to the input. A name that matches no plug adds no reference and would shift
    // the later ones to the wrong "%s", hence refs must spell the plug names exactly.
    for (zUInt32 side = 0; side < 2 && !found; ++side) {
      for (zUInt32 i = 0; i < proto.m_vpPlugs[side].GetCount() && !found; ++i) {
        if (proto.m_vpPlugs[side][i]->m_sName == name) {
          plan.m_aRefs.push_back({side, i});
          found = true;
        }
      }
    }
  }
  return plan;
}

// A loaded node may hold fewer plugs than its class declares; its body would read past them.
bool HasDeclaredPlugs(zCCodeGenContext& context, const zI2dGraphNode& node, const zUInt32 (&declared)[2]) {
  // Extra plugs are accepted, since the planned positions lie within the declared counts; a
  // shortfall on either side refuses the node.
  if (node.GetInputCount() >= declared[0] && node.GetOutputCount() >= declared[1]) return true;
  zCString why;
  why.Format("node \"%s\" of class %s has %u inputs and %u outputs, fewer than its class's %u and %u; it emits nothing",
             node.m_sName.GetText(), node.GetMetaClass()->GetName().GetText(), unsigned(node.GetInputCount()),
             unsigned(node.GetOutputCount()), unsigned(declared[0]), unsigned(declared[1]));
  return context.Refuse(why);
}

// The format with each "%s" filled by the current name of the plug at its planned position, cut
// as one formatting call of the engine string is.
bool AppendPlanned(zCCodeGenContext& context, const zI2dGraphNode& node, const zSBodyPlan& plan, zSz format) {
  // This has to come first, because the loop below indexes the plugs by planned position without a
  // bounds test.
  if (!HasDeclaredPlugs(context, node, plan.m_auDeclared)) return false;
  zCString text;
  size_t ref = 0;
  for (zSz p = format; *p; ++p) {
    // Only "%s" is a placeholder, and only while references remain; other characters, a lone
    // percent sign included, are copied as they are. Names go straight into the result and are not
    // scanned again, so a "%s" inside a name stays text.
    if (p[0] == '%' && p[1] == 's' && ref < plan.m_aRefs.size()) {
      const auto& at = plan.m_aRefs[ref++];
      text += node.m_vpPlugs[at.first][at.second]->m_sName;
      ++p;
    } else {
      text += *p;
    }
  }
  constexpr zUInt32 kFormatLimit = 2047;
  // The cut comes after the names are filled in, so long plug names use up the limit too, and
  // whatever exceeds 2047 is lost from the end of the body.
  if (text.GetLength() > kFormatLimit) text.DropEnd(text.GetLength() - kFormatLimit);
  context.GetCode() += text;
  return true;
}

// The plan of class T, made once from a node of T.
template <class T>
bool AppendBody(zCCodeGenContext& context, const T& node, zSz format, zSz refs) {
  // A static in a template exists once per T, so the first call's refs decide the plan and later
  // ones are ignored; a class must therefore keep to a single reference list. T also needs a
  // default constructor.
  static const zSBodyPlan plan = [refs] {
    T proto;
    return MakePlan(proto, refs);
  }();
  return AppendPlanned(context, node, plan, format);
}

// View distance from a perspective depth sample, near plane 0.1 and far plane 5000.
#define Z_VIEW_Z(SAMPLE) "(-2*5000*0.1 / (" SAMPLE " * (5000-0.1) - (5000+0.1)))"

// The sampling radius shrinks with depth: with distance 20 and a pixel 10 away, fRadius is 20 / 10
// = 2. A neighbour occludes when it is nearer to the viewer by more than 1% of the radius but less
// than the whole radius, here by 0.02 to 2, which leaves out surfaces far in front. The weights
// add up to 8.4, so the result stays at 1 until half of that, 4.2, occludes; at 6.3 it is 0.5 and
// at 8.4 it is 0.
constexpr zSz kSsaoFormat =
    "const vec3 points[12] = {//sampling positions: (x,y,weight)\n"
    "vec3(-1,1,0.7),vec3(0,1,1),vec3(1,1,0.7),vec3(1,0,1),vec3(1,-1,0.7),vec3(0,-1,1),vec3(-1,-1,0.7),vec3(-1,0,1), "
    "vec3(-2,0,0.4),vec3(2,0,0.4),vec3(0,-2,0.4),vec3(0,2,0.4)};\n"
    "float fNbOccluding = 0;\n"
    "float fMyZ = " Z_VIEW_Z("tex2D(%s, %s).x") ";\n"
    "float fRadius = %s / fMyZ;\n"
    "for(int i=0;i<12;i++) {\n"
    "float fOtherZ = " Z_VIEW_Z("tex2D(%s, %s + %s * points[i].xy * fRadius).x") " - fMyZ;\n"
    "if(fOtherZ < -fRadius * 0.01 &&  fOtherZ >-fRadius) fNbOccluding += points[i].z;\n"
    "}\n"
    "%s = 2*min(0.5, 1 - fNbOccluding / (0.7*4+0.4*4+1*4) );\n";
// Seven names for the seven "%s" above. Two node classes share this pair although their plugs sit
// at different positions, which works because the names are resolved separately for each class.
constexpr zSz kSsaoRefs = "inZBuff inUVs distance inZBuff inUVs inPixSize outClr";

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Operator bases

zCShaderGraphNodeFloatOp::zCShaderGraphNodeFloatOp() {
  // Plugs that a derived constructor adds come after these, so A keeps input position 0 and R
  // output position 0.
  InFloat(*this, "A");
  OutFloat(*this, "R");
}
zCShaderGraphNodeFloatOp2::zCShaderGraphNodeFloatOp2() {
  InFloat(*this, "A");
  InFloat(*this, "B");
  OutFloat(*this, "R");
}
// Pairs start at (0, 0) whereas the single floats above start at 1, so an untouched B is neutral
// in a sum of pairs but not in a product of them.
zCShaderGraphNodeFloat2Op::zCShaderGraphNodeFloat2Op() {
  InFloat2(*this, "A");
  OutFloat2(*this, "R");
}
zCShaderGraphNodeFloat2Op2::zCShaderGraphNodeFloat2Op2() {
  InFloat2(*this, "A");
  InFloat2(*this, "B");
  OutFloat2(*this, "R");
}
zCShaderGraphNodeColorOp::zCShaderGraphNodeColorOp() {
  InColor(*this, "A");
  OutColor(*this, "R");
}
zCShaderGraphNodeColorOp2::zCShaderGraphNodeColorOp2() {
  InColor(*this, "A");
  InColor(*this, "B");
  OutColor(*this, "R");
}

// ---------------------------------------------------------------------------------------------------
// Nodes whose body is one format

// A node whose constructor adds nothing to its base's plugs.
#define Z_NODE_PLUGS(Class) Class::Class()
// Each "%s" takes the next name of Refs, so a plug used twice is listed twice and both counts must
// match. Passing *this from inside Class makes T that very class, which gives each class its own
// plan.
#define Z_NODE_BODY(Class, Format, Refs) \
  bool Class::GenerateBody(zCCodeGenContext& context) { return AppendBody(context, *this, Format, Refs); }

Z_NODE_PLUGS(zCShaderGraphNodeFloatConstant) {}
Z_NODE_BODY(zCShaderGraphNodeFloatConstant, "%s = %s;", "R A")

Z_NODE_PLUGS(zCShaderGraphNodeFloatClamp) {
  InFloat(*this, "inMin", 0.0f);
  InFloat(*this, "inMax", 1.0f);
}
Z_NODE_BODY(zCShaderGraphNodeFloatClamp, "%s = clamp(%s, %s, %s);\n", "R A inMin inMax")

Z_NODE_PLUGS(zCShaderGraphNodeFloatZBuff) {}
// A is the raw depth sample, and the mapping is far from linear: 0.5 gives 1000 / 2500.15, about
// 0.4, while 1 gives 1000 / 0.2 = 5000.
Z_NODE_BODY(zCShaderGraphNodeFloatZBuff, "%s = " Z_VIEW_Z("%s") ";\n", "R A")

Z_NODE_PLUGS(zCShaderGraphNodeSinFloat) {
  InFloat(*this, "inFreq", 3.1415f);
  InFloat(*this, "inMin", 0.0f);
  InFloat(*this, "inMax", 1.0f);
}
Z_NODE_BODY(zCShaderGraphNodeSinFloat, "%s = %s + (%s-%s) * sin(%s * %s);\n", "R inMin inMax inMin A inFreq")

Z_NODE_PLUGS(zCShaderGraphNodeIfFloatLower) {
  InFloat(*this, "inTestVal", 0.5f);
  InFloat(*this, "inIfLower", 0.0f);
  InFloat(*this, "inIfUpper", 1.0f);
}
// The comparison is strict, so a value equal to inTestVal takes inIfUpper.
Z_NODE_BODY(zCShaderGraphNodeIfFloatLower, "%s = (%s < %s) ? %s : %s;\n", "R A inTestVal inIfLower inIfUpper")

Z_NODE_PLUGS(zCShaderGraphNodeMultiplyFloat) {}
Z_NODE_BODY(zCShaderGraphNodeMultiplyFloat, "%s = %s * %s;\n", "R A B")
Z_NODE_PLUGS(zCShaderGraphNodeAddFloat) {}
Z_NODE_BODY(zCShaderGraphNodeAddFloat, "%s = %s + %s;\n", "R A B")
Z_NODE_PLUGS(zCShaderGraphNodeSubFloat) {}
Z_NODE_BODY(zCShaderGraphNodeSubFloat, "%s = %s - %s;\n", "R A B")

Z_NODE_PLUGS(zCShaderGraphNodeRotateFloat2) {
  InFloat(*this, "angle", 0.0f);
  InFloat2(*this, "center", 0.5f, 0.5f);
}
// The angle is in radians, as sin and cos expect. With center (0.5, 0.5) and a quarter turn, (1,
// 0.5) becomes (0.5, 1).
Z_NODE_BODY(zCShaderGraphNodeRotateFloat2,
            "%s = float2(%s.x + cos(%s) * (%s.x-%s.x) - sin(%s) * (%s.y-%s.y) , %s.y + sin(%s) * (%s.x-%s.x) + cos(%s) * "
            "(%s.y-%s.y));\n",
            "R center angle A center angle A center center angle A center angle A center")

Z_NODE_PLUGS(zCShaderGraphNodeZoomFloat2) {
  InFloat(*this, "factor", 1.0f);
  InFloat2(*this, "center", 0.5f, 0.5f);
}
// The factor scales the distance from the center: 0.75 around 0.5 becomes 1.0 with factor 2 and
// 0.625 with factor 0.5. Used as texture coordinates, a factor above 1 therefore makes the picture
// smaller.
Z_NODE_BODY(zCShaderGraphNodeZoomFloat2, "%s = float2(%s.x + (%s.x-%s.x) * %s, %s.y + (%s.y-%s.y) * %s);\n",
            "R center A center factor center A center factor")

Z_NODE_PLUGS(zCShaderGraphNodeMultiplyFloat2) {}
Z_NODE_BODY(zCShaderGraphNodeMultiplyFloat2, "%s = %s * %s;\n", "R A B")
Z_NODE_PLUGS(zCShaderGraphNodeAddFloat2) {}
Z_NODE_BODY(zCShaderGraphNodeAddFloat2, "%s = %s + %s;\n", "R A B")

Z_NODE_PLUGS(zCShaderGraphNodeContrast) { InFloat(*this, "inPower", 0.0f); }
Z_NODE_BODY(zCShaderGraphNodeContrast, "%s = pow(%s, %s);\n", "R A inPower")

Z_NODE_PLUGS(zCShaderGraphNodeBlackWhite) { InFloat(*this, "inBias", 0.5f); }
// The test uses the length of the colour vector, not its mean: a grey of 0.3 has length 0.52 and
// turns white at the default bias of 0.5, while 0.28 has 0.48 and turns black. The input's alpha
// plays no part.
Z_NODE_BODY(zCShaderGraphNodeBlackWhite, "%s = length(%s.xyz)>(%s) ? float4(1,1,1,1) : float4(0,0,0,1);\n", "R A inBias")

Z_NODE_PLUGS(zCShaderGraphNodeColorClamp) {
  InFloat(*this, "inMin", 0.0f);
  InFloat(*this, "inMax", 1.0f);
}
Z_NODE_BODY(zCShaderGraphNodeColorClamp, "%s = clamp(%s, %s, %s);\n", "R A inMin inMax")

Z_NODE_PLUGS(zCShaderGraphNodeDesaturate) { InFloat(*this, "amount", 0.5f); }
// The temporary's name is A's current name with "_mono" pasted on, so that name must be a plain
// identifier. The weights add up to 1, which keeps greys unchanged. Alpha does not count towards
// the grey value, but lerp moves all four components, so alpha drifts towards it as well.
Z_NODE_BODY(zCShaderGraphNodeDesaturate,
            "float %s_mono = dot(%s, float4(0.2125f, 0.7154f, 0.0721f, 0.0f));\n%s = lerp(%s, %s_mono, %s);\n",
            "A A R A A amount")

Z_NODE_PLUGS(zCShaderGraphNodePaletize) { InFloat(*this, "colorCount", 5.0f); }
// Each channel falls to the step below it of colorCount equal steps.
Z_NODE_BODY(zCShaderGraphNodePaletize, "%s = floor(%s * %s) / %s;\n", "R A colorCount colorCount")

Z_NODE_PLUGS(zCShaderGraphNodeMixColor) { InFloat(*this, "amount", 0.5f); }
// An amount of 0 gives A and 1 gives B.
Z_NODE_BODY(zCShaderGraphNodeMixColor, "%s = lerp(%s, %s, %s);\n", "R A B amount")

Z_NODE_PLUGS(zCShaderGraphNodeAddColor) { InFloat(*this, "amount", 1.0f); }
// Only B is scaled, and the sum is not clamped, so it can exceed 1.
Z_NODE_BODY(zCShaderGraphNodeAddColor, "%s = %s + %s * %s;\n", "R A B amount")

Z_NODE_PLUGS(zCShaderGraphNodeSphericalUv) {
  InFloat3(*this, "WorldPos");
  InFloat3(*this, "WorldNormal");
  OutFloat2(*this, "R");
}
// Sphere mapping: the reflected direction picks a point in a round environment picture. A
// reflection of (0, 0, 1) gives m = 4 and the middle (0.5, 0.5); (1, 0, 0) gives m = 2.83 and x =
// 0.85. The name viewPos is not a plug, so the surrounding shader has to supply it.
Z_NODE_BODY(zCShaderGraphNodeSphericalUv,
            "float3 u = normalize(viewPos - %s.xyz);float3 n = normalize( %s );\nfloat3 r = reflect( u, n );float m = 2.0 * "
            "sqrt( r.x*r.x + r.y*r.y + (r.z+1.0)*(r.z+1.0) );\n%s.x = r.x/m + 0.5;\n%s.y = r.y/m + 0.5;\n",
            "WorldPos WorldNormal R R")

Z_NODE_PLUGS(zCShaderGraphNodeTexPixel) {
  InTexture(*this, "inTexture");
  InFloat2(*this, "inUVs");
  OutColor(*this, "outClr");
}
Z_NODE_BODY(zCShaderGraphNodeTexPixel, "%s = tex2D(%s, %s);\n", "outClr inTexture inUVs")

Z_NODE_PLUGS(zCShaderGraphNodeZTexPixel) {
  InTexture(*this, "inZBuff");
  InFloat2(*this, "inUVs");
  InFloat2(*this, "inUvOffset");
  OutFloat(*this, "outClr");
}
// The offset is added to the coordinates before sampling. Despite its name, outClr is a single
// float holding the view distance.
Z_NODE_BODY(zCShaderGraphNodeZTexPixel, "%s = " Z_VIEW_Z("tex2D(%s, %s + %s).x") ";\n", "outClr inZBuff inUVs inUvOffset")

Z_NODE_PLUGS(zCShaderGraphNodeDOF) {
  InTexture(*this, "inTexture");
  InTexture(*this, "inZBuff");
  InFloat2(*this, "inUVs");
  InFloat2(*this, "inPixSize", 1.0f, 1.0f);
  InFloat(*this, "aperture", 0.1f);
  InFloat(*this, "focalLen", 10.0f);
  InFloat(*this, "focusDist", 15.0f);
  OutColor(*this, "outClr");
}
// Each tap consumes three names, texture, coordinates and pixel size, so adding or removing one
// needs the same change in the reference list.
#define Z_DOF_TAP(W, X, Y) "\t+ " W " * tex2D(%s, %s+%s*float2(" X ", " Y "))\n"
Z_NODE_BODY(zCShaderGraphNodeDOF,
            "float n = 0.1;\nfloat f = 5000;\nfloat fFocusDist = %s * 2;\nfloat w = tex2D(%s, %s).x;\n"
            "float z = -2*f*n / (w * (f-n) - (f+n));\n"
            "\tfloat fBlur = min(10, 50 * abs(%s * (%s * (z - fFocusDist)) / (z * (fFocusDist - %s))));\n"
            "\t%s =  0.1 * tex2D(%s, %s+%s*float2(fBlur, 0))\n" Z_DOF_TAP("0.1", "-fBlur", "0") Z_DOF_TAP("0.1", "0", "fBlur")
                Z_DOF_TAP("0.1", "0", "-fBlur") Z_DOF_TAP("0.1", "fBlur", "fBlur") Z_DOF_TAP("0.1", "-fBlur", "fBlur")
                    Z_DOF_TAP("0.1", "fBlur", "-fBlur") Z_DOF_TAP("0.1", "-fBlur", "-fBlur")
                        Z_DOF_TAP("0.05", "fBlur*0.5", "0") Z_DOF_TAP("0.05", "-fBlur*0.5", "0")
                            Z_DOF_TAP("0.05", "0", "fBlur*0.5") Z_DOF_TAP("0.05", "0", "-fBlur*0.5")
                                Z_DOF_TAP("0.05", "fBlur*0.5", "fBlur*0.5") Z_DOF_TAP("0.05", "-fBlur*0.5", "fBlur*0.5")
                                    Z_DOF_TAP("0.05", "fBlur*0.5", "-fBlur*0.5")
                                        "\t+ 0.05 * tex2D(%s, %s+%s*float2(-fBlur*0.5, -fBlur*0.5));\n",
            "focusDist inZBuff inUVs aperture focalLen focalLen outClr"
            " inTexture inUVs inPixSize inTexture inUVs inPixSize inTexture inUVs inPixSize inTexture inUVs inPixSize"
            " inTexture inUVs inPixSize inTexture inUVs inPixSize inTexture inUVs inPixSize inTexture inUVs inPixSize"
            " inTexture inUVs inPixSize inTexture inUVs inPixSize inTexture inUVs inPixSize inTexture inUVs inPixSize"
            " inTexture inUVs inPixSize inTexture inUVs inPixSize inTexture inUVs inPixSize inTexture inUVs inPixSize")
#undef Z_DOF_TAP

Z_NODE_PLUGS(zCShaderGraphNodeSSAO) {
  InTexture(*this, "inZBuff");
  InFloat2(*this, "inUVs");
  InFloat2(*this, "inPixSize", 1.0f, 1.0f);
  InFloat(*this, "distance", 20.0f);
  OutColor(*this, "outClr");
}
Z_NODE_BODY(zCShaderGraphNodeSSAO, kSsaoFormat, kSsaoRefs)

Z_NODE_PLUGS(zCShaderGraphNodeToonBorder) {
  InTexture(*this, "inZBuff");
  InFloat2(*this, "inUVs");
  InFloat2(*this, "inPixSize", 1.0f, 1.0f);
  InFloat(*this, "radius", 1.0f);
  InFloat(*this, "bias", 2.0f);
  OutColor(*this, "outClr");
}
// Black where the view distance jumps by more than bias between the pixel and a neighbour radius
// pixels away, white elsewhere.
#define Z_TOON_TAP(X, Y) \
  "fToonEdge = max(fToonEdge, abs(" Z_VIEW_Z("tex2D(%s, %s + %s * float2(" X ", " Y ") * %s).x") " - fToonZ));\n"
// The largest of the four differences decides, whichever neighbour it comes from. The list holds
// two names for the centre sample, four for each neighbour, then the output and bias; a difference
// equal to bias stays white.
Z_NODE_BODY(zCShaderGraphNodeToonBorder,
            "float fToonZ = " Z_VIEW_Z("tex2D(%s, %s).x") ";\nfloat fToonEdge = 0;\n" Z_TOON_TAP("1", "0") Z_TOON_TAP("-1", "0")
                Z_TOON_TAP("0", "1") Z_TOON_TAP("0", "-1") "%s = (fToonEdge > %s) ? float4(0,0,0,1) : float4(1,1,1,1);\n",
            "inZBuff inUVs inZBuff inUVs inPixSize radius inZBuff inUVs inPixSize radius inZBuff inUVs inPixSize radius"
            " inZBuff inUVs inPixSize radius outClr bias")
#undef Z_TOON_TAP

Z_NODE_PLUGS(zCShaderGraphNodeTexHiQBlur) {
  InTexture(*this, "inTexture");
  InFloat2(*this, "inUVs");
  InFloat2(*this, "inPixSize", 1.0f, 1.0f);
  InFloat(*this, "blur", 4.0f);
  OutColor(*this, "outClr");
}
// Unlike the depth of field taps, these take two names each, since the pixel size is already part
// of fBlurX and fBlurY.
#define Z_HIQ_TAP(W, X, Y) "\t+ " W " * tex2D(%s, %s+float2(" X ", " Y "))\n"
// Eight outer samples of weight 1 and eight inner ones of weight 0.5, at half the distance, add up
// to 8 + 4 = 12; the division by 12 keeps the brightness. Changing a tap or its weight means
// changing that divisor too.
Z_NODE_BODY(zCShaderGraphNodeTexHiQBlur,
            "\tfloat fBlurX = %s * %s.x;\n\tfloat fBlurY = %s * %s.y;\n\tfloat fBlurX2 = fBlurX * 0.5;\n"
            "\tfloat fBlurY2 = fBlurY * 0.5;\n\t%s =  (1 * tex2D(%s, %s+float2(fBlurX, 0))\n" Z_HIQ_TAP("1", "-fBlurX", "0")
                Z_HIQ_TAP("1", "0", "fBlurY") Z_HIQ_TAP("1", "0", "-fBlurY") Z_HIQ_TAP("1", "fBlurX", "fBlurY")
                    Z_HIQ_TAP("1", "-fBlurX", "fBlurY") Z_HIQ_TAP("1", "fBlurX", "-fBlurY") Z_HIQ_TAP("1", "-fBlurX", "-fBlurY")
                        Z_HIQ_TAP("0.5", "fBlurX2", "0") Z_HIQ_TAP("0.5", "-fBlurX2", "0") Z_HIQ_TAP("0.5", "0", "fBlurY2")
                            Z_HIQ_TAP("0.5", "0", "-fBlurY2") Z_HIQ_TAP("0.5", "fBlurX2", "fBlurY2")
                                Z_HIQ_TAP("0.5", "-fBlurX2", "fBlurY2") Z_HIQ_TAP("0.5", "fBlurX2", "-fBlurY2")
                                    "\t+ 0.5 * tex2D(%s, %s+float2(-fBlurX2, -fBlurY2)))/12;\n",
            "blur inPixSize blur inPixSize outClr inTexture inUVs inTexture inUVs inTexture inUVs inTexture inUVs"
            " inTexture inUVs inTexture inUVs inTexture inUVs inTexture inUVs inTexture inUVs inTexture inUVs"
            " inTexture inUVs inTexture inUVs inTexture inUVs inTexture inUVs inTexture inUVs inTexture inUVs")
#undef Z_HIQ_TAP

Z_NODE_PLUGS(zCShaderGraphNodeFloat2_XY) {
  InFloat2(*this, "Float2");
  OutFloat(*this, "X");
  OutFloat(*this, "Y");
}
Z_NODE_BODY(zCShaderGraphNodeFloat2_XY, "%s = %s.x;\n%s = %s.y;\n", "X Float2 Y Float2")

Z_NODE_PLUGS(zCShaderGraphNodeXY_Float2) {
  InFloat(*this, "X");
  InFloat(*this, "Y");
  OutFloat2(*this, "Float2");
}
Z_NODE_BODY(zCShaderGraphNodeXY_Float2, "%s = float2(%s, %s);\n", "Float2 X Y")

Z_NODE_PLUGS(zCShaderGraphNodeFloat3_XYZ) {
  InFloat3(*this, "Float3");
  OutFloat(*this, "X");
  OutFloat(*this, "Y");
  OutFloat(*this, "Z");
}
Z_NODE_BODY(zCShaderGraphNodeFloat3_XYZ, "%s = %s.x;\n%s = %s.y;\n%s = %s.z;\n", "X Float3 Y Float3 Z Float3")

Z_NODE_PLUGS(zCShaderGraphNodeXYZ_Float3) {
  InFloat(*this, "X");
  InFloat(*this, "Y");
  InFloat(*this, "Z");
  OutFloat3(*this, "Float3");
}
Z_NODE_BODY(zCShaderGraphNodeXYZ_Float3, "%s = float3(%s, %s, %s);\n", "Float3 X Y Z")

Z_NODE_PLUGS(zCShaderGraphNodeColor_RGBA) {
  InColor(*this, "Clr");
  OutFloat(*this, "R");
  OutFloat(*this, "G");
  OutFloat(*this, "B");
  OutFloat(*this, "A");
}
// R and A are outputs here, unlike A in the operator nodes. MakePlan still finds them because the
// sole input is called Clr.
Z_NODE_BODY(zCShaderGraphNodeColor_RGBA, "%s = %s.x;\n%s = %s.y;\n%s = %s.z;\n%s = %s.w;\n", "R Clr G Clr B Clr A Clr")

Z_NODE_PLUGS(zCShaderGraphNodeRGBA_Color) {
  InFloat(*this, "R");
  InFloat(*this, "G");
  InFloat(*this, "B");
  InFloat(*this, "A");
  OutColor(*this, "Clr");
}
Z_NODE_BODY(zCShaderGraphNodeRGBA_Color, "%s = float4(%s, %s, %s, %s);\n", "Clr R G B A")

// ---------------------------------------------------------------------------------------------------
// Nodes that write their own text

bool zCShaderGraphNodeMultiplyColor::GenerateCode(zCCodeGenContext& context) {
  // Emits a macro rather than a function, so the arguments are pasted in as text. They carry no
  // brackets and should be plain names: with "a + b" as c1, only b would be multiplied.
  context.GetCode().AppendFormat("#define %s(c1, c2, r) r = c1 * c2;\n", context.GetNodeName(this).GetText());
  return true;
}

zCShaderGraphNodeTexMatrix::zCShaderGraphNodeTexMatrix() {
  InTexture(*this, "inTexture");
  InFloat2(*this, "inUVs");
  InFloat2(*this, "inPixSize", 1.0f, 1.0f);
  InFloat(*this, "inPixSizeMul", 1.0f);
  OutColor(*this, "outClr");
}

bool zCShaderGraphNodeTexMatrix::GenerateBody(zCCodeGenContext& context) {
  // Written by hand, as this node has no plan: four inputs and one output, to be kept in step with
  // the constructor. The check guards the GetInput calls by position below.
  static const zUInt32 declared[2] = {4, 1};
  if (!HasDeclaredPlugs(context, *this, declared)) return false;
  zSz texture = GetInput(0)->m_sName.GetText();
  zSz uvs = GetInput(1)->m_sName.GetText();
  zSz pixSize = GetInput(2)->m_sName.GetText();
  zSz mul = GetInput(3)->m_sName.GetText();
  zCString& code = context.GetCode();
  code.AppendFormat("%s = ", GetOutput(0)->m_sName.GetText());
  bool empty = true;
  // The bias is the first term when there is one, and it brings an alpha of 1 with it. From then
  // on, empty being false tells the loop to put a "+" before the next term.
  if (m_fBias != 0.0f) {
    code.AppendFormat("float4(%f, %f, %f, 1.0f)", double(m_fBias), double(m_fBias), double(m_fBias));
    empty = false;
  }
  static const double kOffsets[3] = {-1.0, 0.0, 1.0};
  for (zUInt32 row = 0; row < 3; ++row) {
    for (zUInt32 column = 0; column < 3; ++column) {
      // The row selects the x offset and the column the y offset, so entry 1 samples (-1, 0),
      // entry 4 the pixel itself and entry 5 (0, 1). Zero weights are skipped, which saves a
      // texture read for each.
      const zFloat w = m_afKernel[row * 3 + column];
      if (w == 0.0f) continue;
      if (!empty) code += "+ "_zl;
      empty = false;
      // The brackets around the weight keep a negative one readable after the "+", as in "+
      // (-1.000000) * tex2D". Offsets are counted in pixels and scaled by inPixSizeMul.
      code.AppendFormat("(%f) * tex2D(%s, %s+float2(%s.x * %s * %f, %s.y * %s * %f))\n", double(w), texture, uvs, pixSize,
                        mul, kOffsets[row], pixSize, mul, kOffsets[column]);
    }
  }
  code += ";\n"_zl;
  return true;
}

zCShaderGraphNodeTexEmboss::zCShaderGraphNodeTexEmboss() {
  // The weights along this diagonal add up to 2 - 1 - 1 = 0. With the other entries at 0, an even
  // area cancels out and shows only the bias, a mid grey of 0.5.
  m_afKernel[0] = 2.0f;
  m_afKernel[4] = -1.0f;
  m_afKernel[8] = -1.0f;
  m_fBias = 0.5f;
}

zCShaderGraphNodeTexOutline::zCShaderGraphNodeTexOutline() {
  // These weights add up to 4 - 4 * 1 = 0, so an even area contributes nothing.
  m_afKernel[0] = 4.0f;
  m_afKernel[1] = m_afKernel[3] = m_afKernel[5] = m_afKernel[7] = -1.0f;
}

zCShaderGraphNodeTexBlur::zCShaderGraphNodeTexBlur() {
  // Five weights of 0.2 add up to 1, so the overall brightness is kept.
  m_afKernel[0] = m_afKernel[1] = m_afKernel[3] = m_afKernel[5] = m_afKernel[7] = 0.2f;
}

zCShaderGraphNodeExtBase::zCShaderGraphNodeExtBase() {
  InTexture(*this, "inTexture");
  InTexture(*this, "inZBuff");
  InFloat2(*this, "inUVs", 0.5f, 0.5f);
  InFloat2(*this, "inPixSize", 0.01f, 0.01f);
  OutColor(*this, "outClr");
}
// Passes the texture through unchanged; a derived node that brings no body of its own would emit
// this one.
Z_NODE_BODY(zCShaderGraphNodeExtBase, "%s = tex2D(%s, %s);\n", "outClr inTexture inUVs")

Z_NODE_PLUGS(zCShaderGraphNodeSunRay) {
  m_sExternalName = "zCShaderGraphNodeSunRay"_zl;
  // Becomes input 4, behind the four of the base. The sampling below starts at the pixel and its
  // last step, i = 15, ends one sixteenth short of this position.
  InFloat2(*this, "sunPosition", 0.5f, 0.5f);
}
// Sixteen samples on the way from the pixel to the sun, averaged.
Z_NODE_BODY(zCShaderGraphNodeSunRay,
            "float2 fSunRayStep = (%s - %s) / 16.0;\nfloat4 fSunRaySum = float4(0, 0, 0, 0);\n"
            "for(int i=0;i<16;i++) fSunRaySum += tex2D(%s, %s + fSunRayStep * i);\n%s = fSunRaySum / 16.0;\n",
            "sunPosition inUVs inTexture inUVs outClr")

Z_NODE_PLUGS(zCShaderGraphNodeSSAOExt) {
  m_sExternalName = "zCShaderGraphNodeSSAOExt"_zl;
  InFloat(*this, "distance", 20.0f);
}
// Here inTexture comes first, so inZBuff is input 1 and distance input 4, against 0 and 3 in
// zCShaderGraphNodeSSAO. The plan made for this class takes care of the difference.
Z_NODE_BODY(zCShaderGraphNodeSSAOExt, kSsaoFormat, kSsaoRefs)

#undef Z_NODE_PLUGS
#undef Z_NODE_BODY
#undef Z_VIEW_Z

#include "tools/zSamplePaint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zsamplepaint {

constexpr zUInt8 kText[4] = {0, 255, 237, 255};   // the game's text colour
// This is the light end that Shade mixes towards, so even a full lightening stops at 245, 248, 255
// and not at pure white. The palette entries have alpha 255, which leaves coverage and opacity
// alone to decide how strongly Blend applies them.
constexpr zUInt8 kWhite[4] = {245, 248, 255, 255};
constexpr zUInt8 kGold[4] = {242, 209, 66, 255};
constexpr zUInt8 kRed[4] = {235, 60, 50, 255};
constexpr zUInt8 kGreen[4] = {70, 220, 110, 255};
// Serves as the dark lettering on gold discs and, at opacity 0.7, as the shadow under text.
constexpr zUInt8 kInk[4] = {12, 16, 28, 255};
constexpr zUInt8 kDim[4] = {90, 90, 100, 255};
constexpr zUInt8 kDull[4] = {120, 122, 130, 255};

// Linear mix of the three colour channels: t = 0 gives a, t = 1 gives b. Keep t within 0 to 1,
// since outside it a channel can leave the range of a byte. Alpha is taken from a and is not
// mixed. For example 100 towards 200 at t = 0.3 gives 130.
void Mix(const zUInt8 (&a)[4], const zUInt8 (&b)[4], float t, zUInt8 (&out)[4]) {
  for (int k = 0; k < 3; ++k) out[k] = zUInt8(std::lround(float(a[k]) + (float(b[k]) - float(a[k])) * t));
  out[3] = a[3];
}

// The colour's light and dark neighbours, for bevels and rims.
void Shade(const zUInt8 (&c)[4], float t, zUInt8 (&out)[4]) {
  constexpr zUInt8 kBlack[4] = {0, 0, 0, 255};
  // The sign of t picks the direction and its size the amount: 0.45 goes 45 percent of the way to
  // kWhite, -0.45 the same way to black. Black is passed as the second colour, so alpha still
  // comes from c.
  if (t >= 0.0f)
    Mix(c, kWhite, t, out);
  else
    Mix(c, kBlack, -t, out);
}

// Turns a signed distance from a shape's edge, in texels, into antialiased opacity over a ramp one
// texel wide: -0.5 or less gives 1, a centre exactly on the edge gives 0.5, and 0.5 or more gives
// 0.
float Coverage(float distanceOutside) { return std::clamp(0.5f - distanceOutside, 0.0f, 1.0f); }

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which plain char can hold for bytes above 127.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A plain substring test, so a word also matches inside a longer one: "time" matches "timer". The
// word must be lower case, since the names tested with it have been through Lower.
bool Has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// A convex polygon's coverage of a texel centre, by its edges' signed distances (points clockwise
// on screen, y down).
void FillConvex(const zSSampleCanvas& c, const std::vector<std::pair<float, float>>& points, const zUInt8 (&colour)[4]) {
  // The bounds start inverted, so the first point sets all four; with no points they stay inverted
  // and the loops below do not run.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& p : points) {
    x0 = std::min(x0, p.first), y0 = std::min(y0, p.second);
    x1 = std::max(x1, p.first), y1 = std::max(y1, p.second);
  }
  // The box is one texel wider on each side to take in the soft edge that Coverage spreads past
  // the outline.
  for (zInt32 y = zInt32(std::floor(y0)) - 1; y <= zInt32(std::ceil(y1)) + 1; ++y)
    for (zInt32 x = zInt32(std::floor(x0)) - 1; x <= zInt32(std::ceil(x1)) + 1; ++x) {
      if (!c.Inside(x, y)) continue;
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // Inside a convex shape the distance to each edge line is negative, so the largest of them
      // is the distance to the nearest edge, and a single positive one puts the texel outside.
      // This holds only for convex shapes; concave ones have to be split into several calls, as
      // Star and Bolt do.
      float outside = -1e9f;
      for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        // The modulo closes the outline by joining the last point to the first.
        const auto& b = points[(i + 1) % points.size()];
        const float ex = b.first - a.first, ey = b.second - a.second;
        const float len = std::sqrt(ex * ex + ey * ey);
        // Two equal neighbouring points make an edge without direction; skipping it avoids a
        // division by zero.
        if (len <= 0.0f) continue;
        // Positive outside for clockwise points.
        outside = std::max(outside, ((px - a.first) * ey - (py - a.second) * ex) / len);
      }
      c.Blend(x, y, colour, Coverage(outside));
    }
}

// A five-pointed star.
void Star(const zSSampleCanvas& c, float cx, float cy, float r, const zUInt8 (&colour)[4]) {
  constexpr float kPi = 3.14159265f;
  std::vector<std::pair<float, float>> inner;
  for (int i = 0; i < 5; ++i) {
    // With y pointing down, -90 degrees is straight up, so the first point stands on top and the
    // others follow clockwise in steps of 72 degrees. b is the notch 36 degrees further on, at 0.4
    // of the radius.
    const float a = -kPi / 2.0f + float(i) * 2.0f * kPi / 5.0f;
    const float b = a + kPi / 5.0f;
    // Each point's triangle and the pentagon in the middle: all convex.
    FillConvex(c,
               {{cx + std::cos(a - kPi / 5.0f) * r * 0.4f, cy + std::sin(a - kPi / 5.0f) * r * 0.4f},
                {cx + std::cos(a) * r, cy + std::sin(a) * r},
                {cx + std::cos(b) * r * 0.4f, cy + std::sin(b) * r * 0.4f}},
               colour);
    // Each turn adds one notch, in clockwise order, so after five turns the list is the middle
    // pentagon in the winding FillConvex needs.
    inner.push_back({cx + std::cos(b) * r * 0.4f, cy + std::sin(b) * r * 0.4f});
  }
  FillConvex(c, inner, colour);
}

void Bolt(const zSSampleCanvas& c, float cx, float cy, float s, const zUInt8 (&colour)[4]) {
  // The zigzag is concave, so it is drawn as two thin triangles, one reaching up and one down,
  // that overlap around the centre. Both list their points clockwise; reversed, the distances in
  // FillConvex would change sign and the triangle would stay unfilled.
  FillConvex(c, {{cx + 0.15f * s, cy - 0.5f * s}, {cx + 0.1f * s, cy - 0.02f * s}, {cx - 0.3f * s, cy + 0.05f * s}}, colour);
  FillConvex(c, {{cx - 0.1f * s, cy + 0.02f * s}, {cx + 0.3f * s, cy - 0.05f * s}, {cx - 0.15f * s, cy + 0.5f * s}}, colour);
}

// (dx, dy) is used as given and not normalised. A unit vector gives an arrow 0.9 s long from tail
// to tip, centred on (cx, cy); a diagonal such as (1, -1) comes out about 1.41 times longer.
void Arrow(const zSSampleCanvas& c, float cx, float cy, float s, float dx, float dy, const zUInt8 (&colour)[4]) {
  // Head at (cx, cy) + 0.45 s along the direction, shaft behind it.
  const float px = -dy, py = dx;
  // (hx, hy) is the tip and (bx, by) the middle of the head's base, which is the centre itself.
  // The base reaches 0.35 s to either side along the perpendicular (px, py).
  const float hx = cx + dx * 0.45f * s, hy = cy + dy * 0.45f * s;
  const float bx = cx + dx * 0.0f * s, by = cy + dy * 0.0f * s;
  std::vector<std::pair<float, float>> head = {{hx, hy}, {bx + px * 0.35f * s, by + py * 0.35f * s}, {bx - px * 0.35f * s, by - py * 0.35f * s}};
  // Clockwise order depends on the direction: try both windings by area sign.
  const float area = (head[1].first - head[0].first) * (head[2].second - head[0].second) -
                     (head[1].second - head[0].second) * (head[2].first - head[0].first);
  if (area < 0.0f) std::swap(head[1], head[2]);
  FillConvex(c, head, colour);
  // The shaft ends at the head's base, where its round cap disappears under the equally coloured
  // head.
  c.Segment(cx - dx * 0.45f * s, cy - dy * 0.45f * s, bx, by, 0.22f * s, colour);
}

// What a picture's name says it shows, drawn in a square of side s about the centre.
void Symbol(const zSSampleCanvas& c, const std::string& name, float cx, float cy, float s, const zUInt8 (&ink)[4]) {
  // Strokes scale with the symbol but keep a floor of 1.5 texels so small icons stay visible: s =
  // 32 gives 2.88, while s = 16 would give 1.44 and is raised to 1.5.
  const float t = std::max(1.5f, s * 0.09f);
  // The first matching test wins, so the order of this chain is part of its meaning and a new word
  // must be placed with care. A name holding both "laser" and "shield" gets the laser. Sizes are
  // fractions of s, and several branches use fixed colours in place of ink.
  if (Has(name, "laser") || Has(name, "offensive") || Has(name, "weapon")) {
    c.Segment(cx - 0.42f * s, cy + 0.3f * s, cx + 0.42f * s, cy - 0.3f * s, t * 1.3f, ink);
    c.Disc(cx + 0.42f * s, cy - 0.3f * s, t * 1.6f, kRed);
    c.Disc(cx - 0.3f * s, cy + 0.21f * s, t * 2.2f, ink);
  } else if (Has(name, "torpedo") || Has(name, "missile") || Has(name, "ionshot")) {
    c.Segment(cx - 0.35f * s, cy, cx + 0.25f * s, cy, t * 2.4f, ink);
    c.Disc(cx + 0.28f * s, cy, t * 1.2f, kRed);
    FillConvex(c, {{cx - 0.45f * s, cy - 0.25f * s}, {cx - 0.2f * s, cy}, {cx - 0.45f * s, cy + 0.25f * s}}, ink);
  } else if (Has(name, "shield") || Has(name, "defens")) {
    c.Ring(cx, cy, 0.38f * s, t, ink);
    FillConvex(c, {{cx - 0.22f * s, cy - 0.2f * s}, {cx + 0.22f * s, cy - 0.2f * s}, {cx + 0.18f * s, cy + 0.05f * s},
                   {cx, cy + 0.26f * s}, {cx - 0.18f * s, cy + 0.05f * s}},
               ink);
  } else if (Has(name, "generator") || Has(name, "energy") || Has(name, "power")) {
    Bolt(c, cx, cy, s * 0.9f, Has(name, "off") || Has(name, "needs") ? kRed : kGold);
  } else if (Has(name, "thruster")) {
    FillConvex(c, {{cx - 0.3f * s, cy - 0.35f * s}, {cx + 0.3f * s, cy - 0.35f * s}, {cx + 0.18f * s, cy - 0.05f * s},
                   {cx - 0.18f * s, cy - 0.05f * s}},
               ink);
    FillConvex(c, {{cx - 0.16f * s, cy}, {cx + 0.16f * s, cy}, {cx, cy + 0.45f * s}}, kGold);
  } else if (Has(name, "cargo")) {
    // FillRect takes whole texels and the casts cut off the fraction, so at small sizes such parts
    // can shift by a texel against the antialiased shapes.
    c.FillRect(zInt32(cx - 0.34f * s), zInt32(cy - 0.26f * s), zInt32(cx + 0.34f * s), zInt32(cy + 0.3f * s), ink);
    const zUInt8 band[4] = {kGold[0], kGold[1], kGold[2], 255};
    c.FillRect(zInt32(cx - 0.34f * s), zInt32(cy - 0.04f * s), zInt32(cx + 0.34f * s), zInt32(cy + 0.06f * s), band);
    // The mark sits above the crate, centred 0.42 s over the middle, and its scale never drops to
    // 0, for which Text would draw nothing.
    if (Has(name, "needs")) c.Text("?", cx, cy - 0.42f * s, std::max(1u, zUInt32(s / 24.0f)), kRed);
  } else if (Has(name, "repair") || Has(name, "tool") || Has(name, "construction")) {
    c.Segment(cx - 0.3f * s, cy + 0.3f * s, cx + 0.12f * s, cy - 0.12f * s, t * 1.6f, ink);
    c.Ring(cx + 0.2f * s, cy - 0.2f * s, 0.16f * s, t * 1.2f, ink);
  } else if (Has(name, "recycle") || Has(name, "reset")) {
    c.Ring(cx, cy, 0.32f * s, t * 1.2f, ink);
    Arrow(c, cx + 0.32f * s, cy - 0.05f * s, 0.4f * s, 0.0f, 1.0f, ink);
  } else if (Has(name, "timer") || Has(name, "time") || Has(name, "cooldown") || Has(name, "chrono")) {
    // A clock face: the ring, then one hand up and a shorter one to the right, both starting from
    // the centre.
    c.Ring(cx, cy, 0.38f * s, t, ink);
    c.Segment(cx, cy, cx, cy - 0.28f * s, t, ink);
    c.Segment(cx, cy, cx + 0.2f * s, cy, t, ink);
  } else if (Has(name, "rivet") || Has(name, "hexnut")) {
    c.Hexagon(cx, cy, 0.42f * s, 0.0f, ink);
    c.Disc(cx, cy, 0.16f * s, kGold);
  } else if (Has(name, "scredit") || Has(name, "-sc")) {
    c.Disc(cx, cy, 0.42f * s, kGold);
    // Text scale is a whole number of texels per glyph pixel. At s = 32 it is 2, so "SC" is 14
    // texels wide and 10 high, well within the disc of radius 13.4.
    c.Text("SC", cx, cy, std::max(1u, zUInt32(s / 16.0f)), kInk);
  } else if (Has(name, "star")) {
    Star(c, cx, cy, 0.48f * s, Has(name, "off") ? kDim : kGold);
  } else if (Has(name, "life") || Has(name, "hexalife")) {
    c.FillRect(zInt32(cx - 0.1f * s), zInt32(cy - 0.34f * s), zInt32(cx + 0.1f * s), zInt32(cy + 0.34f * s), kGreen);
    c.FillRect(zInt32(cx - 0.34f * s), zInt32(cy - 0.1f * s), zInt32(cx + 0.34f * s), zInt32(cy + 0.1f * s), kGreen);
  } else if (Has(name, "warning") || Has(name, "alarm") || Has(name, "no_repair")) {
    FillConvex(c, {{cx, cy - 0.42f * s}, {cx + 0.45f * s, cy + 0.36f * s}, {cx - 0.45f * s, cy + 0.36f * s}}, kGold);
    c.Text("!", cx, cy + 0.04f * s, std::max(1u, zUInt32(s / 14.0f)), kInk);
  } else if (Has(name, "radioactive")) {
    c.Disc(cx, cy, 0.1f * s, kGold);
    // The angles are -90, 30 and 150 degrees in radians, which puts three blobs 120 degrees apart
    // around the middle one.
    for (float a : {-1.5708f, 0.5236f, 2.618f}) c.Disc(cx + std::cos(a) * 0.27f * s, cy + std::sin(a) * 0.27f * s, 0.14f * s, kGold);
  } else if (Has(name, "range") || Has(name, "target") || Has(name, "radar") || Has(name, "sentry")) {
    c.Ring(cx, cy, 0.36f * s, t, ink);
    c.Segment(cx - 0.46f * s, cy, cx + 0.46f * s, cy, t * 0.8f, ink);
    c.Segment(cx, cy - 0.46f * s, cx, cy + 0.46f * s, t * 0.8f, ink);
  } else if (Has(name, "enemy") || Has(name, "pirate") || Has(name, "collision")) {
    c.Disc(cx, cy - 0.06f * s, 0.32f * s, ink);
    c.Disc(cx - 0.12f * s, cy - 0.08f * s, 0.08f * s, kRed);
    c.Disc(cx + 0.12f * s, cy - 0.08f * s, 0.08f * s, kRed);
    c.FillRect(zInt32(cx - 0.16f * s), zInt32(cy + 0.2f * s), zInt32(cx + 0.16f * s), zInt32(cy + 0.36f * s), ink);
  } else if (Has(name, "locker") || Has(name, "lock")) {
    // The shackle is a full ring drawn first; the body painted after it covers the ring's lower
    // part.
    c.Ring(cx, cy - 0.12f * s, 0.18f * s, t * 1.2f, ink);
    c.FillRect(zInt32(cx - 0.28f * s), zInt32(cy - 0.05f * s), zInt32(cx + 0.28f * s), zInt32(cy + 0.36f * s), ink);
  } else if (Has(name, "sound")) {
    c.FillRect(zInt32(cx - 0.36f * s), zInt32(cy - 0.12f * s), zInt32(cx - 0.16f * s), zInt32(cy + 0.12f * s), ink);
    FillConvex(c, {{cx - 0.18f * s, cy - 0.12f * s}, {cx + 0.02f * s, cy - 0.32f * s}, {cx + 0.02f * s, cy + 0.32f * s},
                   {cx - 0.18f * s, cy + 0.12f * s}},
               ink);
    c.Ring(cx + 0.05f * s, cy, 0.22f * s, t * 0.8f, ink);
    c.Ring(cx + 0.05f * s, cy, 0.38f * s, t * 0.8f, ink);
  } else if (Has(name, "visual") || Has(name, "view")) {
    c.FillRect(zInt32(cx - 0.42f * s), zInt32(cy - 0.3f * s), zInt32(cx + 0.42f * s), zInt32(cy + 0.2f * s), ink);
    // The screen area goes over the solid frame, leaving a border of 0.08 s; the stand and the
    // foot are added below it.
    c.FillRect(zInt32(cx - 0.34f * s), zInt32(cy - 0.22f * s), zInt32(cx + 0.34f * s), zInt32(cy + 0.12f * s), kText);
    c.FillRect(zInt32(cx - 0.08f * s), zInt32(cy + 0.2f * s), zInt32(cx + 0.08f * s), zInt32(cy + 0.34f * s), ink);
    c.FillRect(zInt32(cx - 0.24f * s), zInt32(cy + 0.32f * s), zInt32(cx + 0.24f * s), zInt32(cy + 0.4f * s), ink);
  } else if (Has(name, "control") || Has(name, "clavier")) {
    c.FillRect(zInt32(cx - 0.44f * s), zInt32(cy - 0.22f * s), zInt32(cx + 0.44f * s), zInt32(cy + 0.24f * s), ink);
    for (int row = 0; row < 2; ++row)
      for (int k = 0; k < 5; ++k) {
        // Keys are 0.1 s wide at a pitch of 0.16 s, so the five run from -0.36 s to 0.38 s and
        // stay inside the body, which ends at 0.44 s.
        const float kx = cx - 0.36f * s + float(k) * 0.16f * s, ky = cy - 0.14f * s + float(row) * 0.18f * s;
        c.FillRect(zInt32(kx), zInt32(ky), zInt32(kx + 0.1f * s), zInt32(ky + 0.1f * s), kWhite);
      }
  } else if (Has(name, "track")) {
    c.Segment(cx - 0.42f * s, cy + 0.3f * s, cx + 0.42f * s, cy - 0.3f * s, t, ink);
    // f is the position along the line just drawn: 0.5 lands on the centre, 0.1 and 0.9 close to
    // the ends.
    for (float f : {0.1f, 0.5f, 0.9f}) c.Disc(cx - 0.42f * s + f * 0.84f * s, cy + 0.3f * s - f * 0.6f * s, 0.08f * s, kGold);
  } else if (Has(name, "arrow")) {
    Arrow(c, cx, cy, s, 1.0f, 0.0f, ink);
  } else if (Has(name, "economy") || Has(name, "credit")) {
    c.Disc(cx, cy, 0.4f * s, kGold);
    c.Text("$", cx, cy, std::max(1u, zUInt32(s / 12.0f)), kInk);
  } else if (Has(name, "action") || Has(name, "special")) {
    Star(c, cx, cy, 0.45f * s, ink);
  } else if (Has(name, "help")) {
    c.Text("?", cx, cy, std::max(1u, zUInt32(s / 8.0f)), ink);
  } else if (Has(name, "split") || Has(name, "small")) {
    c.Hexagon(cx - 0.2f * s, cy, 0.2f * s, 0.0f, ink);
    c.Hexagon(cx + 0.2f * s, cy, 0.2f * s, 0.0f, ink);
  } else if (Has(name, "arc")) {
    // The ink is ignored here, because the name itself chooses between dark, light and the text
    // colour.
    c.Ring(cx, cy, 0.38f * s, t * 1.6f, Has(name, "black") ? kInk : Has(name, "white") ? kWhite : kText);
  } else if (Has(name, "outoforder") || Has(name, "mask") || Has(name, "disable")) {
    c.Segment(cx - 0.34f * s, cy - 0.34f * s, cx + 0.34f * s, cy + 0.34f * s, t * 1.4f, kRed);
    c.Segment(cx - 0.34f * s, cy + 0.34f * s, cx + 0.34f * s, cy - 0.34f * s, t * 1.4f, kRed);
  } else if (Has(name, "orientable")) {
    c.Ring(cx, cy, 0.32f * s, t, ink);
    Arrow(c, cx, cy - 0.32f * s, 0.34f * s, 1.0f, 0.0f, ink);
  } else if (Has(name, "empty") || Has(name, "std")) {
    c.Hexagon(cx, cy, 0.4f * s, t, ink);
  } else {
    // A name the drawings do not know: its first letters.
    std::string letters;
    // Takes at most two letters and skips digits and punctuation, so "02_foo" gives "FO". A name
    // without letters leaves the string empty, and Text then draws nothing.
    for (char ch : name)
      if (std::isalpha(static_cast<unsigned char>(ch)) && letters.size() < 2) letters += char(std::toupper(static_cast<unsigned char>(ch)));
    c.Text(letters, cx, cy, std::max(1u, zUInt32(s / 14.0f)), ink);
  }
}

// The file name without its folder and ending, lower case.
std::string NameOf(const std::string& stream) {
  // Only the backslash counts as a folder separator. From "UI\Foo_1.TGA" the result is "foo_1";
  // with several dots only the part after the last one goes, and a name without a dot stays whole.
  const size_t slash = stream.find_last_of('\\');
  std::string name = stream.substr(slash == std::string::npos ? 0 : slash + 1);
  const size_t dot = name.rfind('.');
  return Lower(dot == std::string::npos ? name : name.substr(0, dot));
}

// A rim of the given thickness, light on the top and left, dark on the bottom and right (raised);
// the other way round when sunk.
void Bevel(const zSSampleCanvas& c, zInt32 thickness, const zUInt8 (&colour)[4], bool sunk) {
  zUInt8 light[4], dark[4], edge[4];
  Shade(colour, 0.45f, light);
  Shade(colour, -0.45f, dark);
  Shade(colour, -0.7f, edge);
  const zInt32 w = zInt32(c.m_uWidth), h = zInt32(c.m_uHeight);
  for (zInt32 y = 0; y < h; ++y)
    for (zInt32 x = 0; x < w; ++x) {
      // d is the distance in texels to the nearest side, 0 on the outermost line, so the rim is
      // made of nested frames.
      const zInt32 d = std::min({x, y, w - 1 - x, h - 1 - y});
      if (d >= thickness) continue;
      // A texel belongs to the lit side when its nearest side is the top or the left. In a 48 by
      // 48 picture (10, 2) has d = 2 from the top and is light, while (45, 20) has d = 2 from the
      // right and is dark. Ties on the diagonals of the shared corners go to the top and left.
      const bool topLeft = std::min(x, y) == d && (x < w - 1 - x || y < h - 1 - y) && (x == d ? x <= w - 1 - x : y <= h - 1 - y);
      // Sinking the rim swaps light and dark while the outermost line stays in the darkest shade.
      const bool lit = topLeft != sunk;
      // Writes straight into the canvas without blending and copies three bytes only, so the alpha
      // of the texel is kept.
      std::memcpy(c.At(x, y), d == 0 ? edge : lit ? light : dark, 3);
    }
}

void Outline(const zSSampleCanvas& c, zInt32 inset, zInt32 thickness, const zUInt8 (&colour)[4], float opacity = 1.0f) {
  const zInt32 w = zInt32(c.m_uWidth), h = zInt32(c.m_uHeight);
  // The top and bottom bars take the full width and the side bars are shortened by the thickness.
  // No corner is then blended twice, which would show as darker or lighter squares at an opacity
  // below 1.
  c.FillRect(inset, inset, w - inset, inset + thickness, colour, opacity);
  c.FillRect(inset, h - inset - thickness, w - inset, h - inset, colour, opacity);
  c.FillRect(inset, inset + thickness, inset + thickness, h - inset - thickness, colour, opacity);
  c.FillRect(w - inset - thickness, inset + thickness, w - inset, h - inset - thickness, colour, opacity);
}

void PaintButton(const zSSampleCanvas& c, const std::string& name, zInt32 state, const zUInt8 (&colour)[4]) {
  // state is the number zSampleButtonState found, or -1 when the name has none. As treated here, 1
  // gets a white inner line, 2 a sunk rim, 3 a line in the text colour, 4 a grey rim and dull ink,
  // and 5 a red hexagon on "hexmenu" buttons; other values leave the plain look.
  const zInt32 side = zInt32(std::min(c.m_uWidth, c.m_uHeight));
  if (Has(name, "logbooklistbutton") && !Has(name, "arrow")) {
    // A list entry holds pictures and buy buttons of its own: a thin line round it.
    zUInt8 line[4];
    Shade(colour, state == 1 || state == 3 ? 0.6f : 0.3f, line);
    Outline(c, 0, 1, line);
    return;
  }
  // A twelfth of the shorter side, at least 2: a 48-texel button gets a rim of 4, and the lines
  // for states 1 and 3 begin just inside it.
  const zInt32 rim = std::max(2, side / 12);
  Bevel(c, rim, colour, state == 2);
  if (state == 1) Outline(c, rim, std::max(1, rim / 2), kWhite, 0.8f);
  if (state == 3) Outline(c, rim, std::max(2, rim), kText);
  if (state == 4) {
    // Disabled: a dull rim and faint diagonal hatching in the band inside it.
    const zUInt8 grey[4] = {110, 112, 120, 255};
    // Starts at inset 0 and is as thick as the rim, so it replaces the bevel drawn above.
    Outline(c, 0, rim, grey);
  }
  const float cx = float(c.m_uWidth) * 0.5f, cy = float(c.m_uHeight) * 0.5f, s = float(side) * 0.62f;
  const zUInt8(&ink)[4] = state == 4 ? kDull : kWhite;
  // Earlier words win here too. "left" is tested before "arrow", so a left arrow turns the right
  // way and a bare "arrow" points right; "48x48" comes late, so square buttons with a telling name
  // keep their own drawing.
  if (Has(name, "check")) {
    // A box, ticked when active.
    const float b = s * 0.3f, t = std::max(1.0f, s * 0.07f);
    zUInt8 box[4];
    Shade(colour, -0.55f, box);
    c.FillRect(zInt32(cx - b), zInt32(cy - b), zInt32(cx + b), zInt32(cy + b), box);
    const zUInt8 frame[4] = {ink[0], ink[1], ink[2], 255};
    // Four bars laid over the filled box form its frame; the tick is drawn last and may reach over
    // them.
    c.FillRect(zInt32(cx - b), zInt32(cy - b), zInt32(cx + b), zInt32(cy - b + t), frame);
    c.FillRect(zInt32(cx - b), zInt32(cy + b - t), zInt32(cx + b), zInt32(cy + b), frame);
    c.FillRect(zInt32(cx - b), zInt32(cy - b), zInt32(cx - b + t), zInt32(cy + b), frame);
    c.FillRect(zInt32(cx + b - t), zInt32(cy - b), zInt32(cx + b), zInt32(cy + b), frame);
    if (state == 3) {
      // The two strokes meet at the same low point, where their round caps make a clean corner.
      c.Segment(cx - b * 0.7f, cy, cx - b * 0.15f, cy + b * 0.6f, b * 0.35f, kText);
      c.Segment(cx - b * 0.15f, cy + b * 0.6f, cx + b * 0.85f, cy - b * 0.7f, b * 0.35f, kText);
    }
  } else if (Has(name, "left") || Has(name, "back")) {
    Arrow(c, cx, cy, s, -1.0f, 0.0f, ink);
  } else if (Has(name, "right") || Has(name, "arrow")) {
    Arrow(c, cx, cy, s, 1.0f, 0.0f, ink);
  } else if (Has(name, "reset")) {
    Symbol(c, "reset", cx, cy, s, ink);
  } else if (Has(name, "help")) {
    c.Text("?", cx, cy, std::max(1u, zUInt32(s / 6.0f)), ink);
  } else if (Has(name, "settings")) {
    c.Ring(cx, cy, s * 0.28f, s * 0.14f, ink);
    constexpr float kPi = 3.14159265f;
    for (int k = 0; k < 8; ++k) {
      const float a = float(k) * kPi / 4.0f;
      // Eight short spokes, 45 degrees apart, start inside the ring's band and reach beyond it,
      // which turns the ring into a cog.
      c.Segment(cx + std::cos(a) * s * 0.3f, cy + std::sin(a) * s * 0.3f, cx + std::cos(a) * s * 0.46f,
                cy + std::sin(a) * s * 0.46f, s * 0.12f, ink);
    }
  } else if (Has(name, "48x48")) {
    // The square buttons without a title close or delete: a cross.
    c.Segment(cx - s * 0.3f, cy - s * 0.3f, cx + s * 0.3f, cy + s * 0.3f, s * 0.14f, ink);
    c.Segment(cx - s * 0.3f, cy + s * 0.3f, cx + s * 0.3f, cy - s * 0.3f, s * 0.14f, ink);
  } else if (Has(name, "hexmenu")) {
    c.Hexagon(cx, cy, float(side) * 0.42f, std::max(2.0f, float(side) * 0.05f), state == 5 ? kRed : kText);
  }
}

// A panel with a frame the text reads inside: a double line and corner brackets in the text colour.
void PaintPanel(const zSSampleCanvas& c, const zUInt8 (&colour)[4]) {
  const zInt32 w = zInt32(c.m_uWidth), h = zInt32(c.m_uHeight);
  const zInt32 side = std::min(w, h);
  // Brackets grow with the panel from fixed minimums: a shorter side of 640 gives arms of 64 and a
  // thickness of 4, one of 256 gives 25 and 2.
  const zInt32 arm = std::max(8, side / 10), t = std::max(2, side / 160);
  const zInt32 in = 16 + 4 + 6;  // inside the frame line the family draws
  // Low strips keep to the family's frame alone: their probe lies close to it.
  if (w < 256 || h < 256) return;
  zUInt8 line[4];
  Mix(colour, kText, 0.35f, line);
  Outline(c, in, 1, line);
  for (zInt32 cxSide : {0, 1})
    for (zInt32 cySide : {0, 1}) {
      // Each corner takes two bars, one along and one across. On the right or bottom side the
      // start is moved back by the bar's own length or thickness, so that it ends exactly at the
      // inset.
      const zInt32 x0 = cxSide ? w - in - arm : in, y0 = cySide ? h - in - t : in;
      c.FillRect(x0, y0, x0 + arm, y0 + t, kText);
      const zInt32 x1 = cxSide ? w - in - t : in, y1 = cySide ? h - in - arm : in;
      c.FillRect(x1, y1, x1 + t, y1 + arm, kText);
    }
}

// The run console's boards and the warm-up's top board: a lit line along the edge that faces the
// screen's middle, darker away from it. The two mission panels leave their first 200 units clear, where the
// bottom board's container grid shows through; the ranking panel draws the track its cursors run
// along (472 to 1176 units) with the finish at its end.
// The console's frame pieces hold nothing: a trim along the screen's edge, bevelled at its inner
// end, with a line of the text colour on the side facing the play; the rest is clear, so the run
// shows through and the pieces never read as empty panels. The top piece hangs from the top edge,
// the corner pieces stand on their outer side.
void PaintConsoleTrim(const zSSampleCanvas& c, const std::string& name, const zUInt8 (&colour)[4]) {
  const zInt32 w = zInt32(c.m_uWidth), h = zInt32(c.m_uHeight);
  // Clears colour and alpha of the whole picture, so what is not painted below stays transparent.
  // The size assumes rows packed without padding, four bytes per texel.
  std::memset(c.m_pRgba, 0, std::size_t(w) * std::size_t(h) * 4);
  zUInt8 dark[4];
  Shade(colour, -0.3f, dark);
  if (Has(name, "haut")) {
    // Only the top quarter is painted, at least 4 rows. With h = 64 the band is 16 rows: 0 to 7 in
    // the plain colour, 8 to 12 darker and 13 to 15 in the text colour.
    const zInt32 band = std::max<zInt32>(4, h / 4);
    for (zInt32 y = 0; y < band; ++y) {
      // Every row starts and ends y texels further in, which cuts both ends of the band at 45
      // degrees.
      if (y >= band - 3) c.FillRect(y, y, w - y, y + 1, kText);
      else if (y >= band / 2) c.FillRect(y, y, w - y, y + 1, dark);
      else c.FillRect(y, y, w - y, y + 1, colour);
    }
    return;
  }
  // A name without "droit" is treated as the left piece.
  const bool bRight = Has(name, "droit");
  const zInt32 strip = std::max<zInt32>(4, w / 5);
  for (zInt32 y = 0; y < h; ++y) {
    // The inner side rises at 45 degrees to the strip's top.
    const zInt32 reach = std::min(strip, y + 1);
    const zInt32 x0 = bRight ? w - reach : 0, x1 = bRight ? w : reach;
    c.FillRect(x0, y, x1, y + 1, colour);
    // The bright line follows the inner side, slope included. In the first rows it is wider than
    // the piece and reaches past the picture's edge, where FillRect cuts it off.
    c.FillRect(bRight ? x0 : x1 - 3, y, bRight ? x0 + 3 : x1, y + 1, kText);
  }
}

void PaintConsole(const zSSampleCanvas& c, const std::string& name, const zUInt8 (&colour)[4]) {
  const zInt32 w = zInt32(c.m_uWidth), h = zInt32(c.m_uHeight);
  // This test has to come first: "pupitre-haut" also contains "haut" and would otherwise be
  // painted as a full board.
  if (Has(name, "pupitre-haut") || Has(name, "bord-")) return PaintConsoleTrim(c, name, colour);
  const bool bMission = Has(name, "ranking") || Has(name, "objective");
  const bool bTop = Has(name, "haut") || Has(name, "top");
  for (zInt32 y = 0; y < h; ++y) {
    // 0 at the lit edge, 1 at the far one: the board's colour, darkening over the far half.
    const float f = float(bTop ? h - 1 - y : y) / float(std::max(1, h - 1));
    // Nothing is painted in the near half, so the canvas must already hold the board's colour.
    // From the middle on the shade deepens evenly, up to -0.2 at the far edge.
    if (f <= 0.5f) continue;
    zUInt8 row[4];
    Shade(colour, -0.4f * (f - 0.5f), row);
    c.FillRect(0, y, w, y + 1, row);
  }
  const zInt32 edge = bTop ? h - 3 : 0;
  c.FillRect(0, edge, w, edge + 3, kText);
  // Positions are given in a layout of 1232 by 144 units and scaled to the picture: at w = 616 the
  // clear part is 100 texels wide. Multiplying before dividing keeps the whole-number result exact
  // to the texel.
  const zInt32 x0 = bMission ? w * 200 / 1232 : 0;
  if (bMission) {
    // Has to follow the board and its lit edge, since it wipes the left part of both, row by row,
    // back to transparent.
    for (zInt32 y = 0; y < h; ++y) std::memset(c.m_pRgba + (std::size_t(y) * c.m_uWidth) * 4, 0, std::size_t(x0) * 4);
    c.FillRect(x0, 0, x0 + 3, h, kText);
  }
  if (Has(name, "ranking")) {
    const zInt32 x1 = w * 472 / 1232, x2 = w * 1176 / 1232, y = h * 60 / 144;
    c.FillRect(x1, y - 2, x2, y + 2, kText);
    for (zInt32 k = 0; k <= 8; ++k) {
      // Nine ticks split the track into eight equal parts; at w = 1232 they stand 88 texels apart,
      // from 472 to 1176.
      const zInt32 x = x1 + (x2 - x1) * k / 8;
      c.FillRect(x - 1, y - 8, x + 1, y + 8, kText);
    }
    // A chequered finish.
    for (zInt32 j = 0; j < 4; ++j)
      for (zInt32 i = 0; i < 2; ++i)
        c.FillRect(x2 + 4 + 8 * i, y - 16 + 8 * j, x2 + 12 + 8 * i, y - 8 + 8 * j, (i + j) % 2 ? kInk : kWhite);
  }
}

void PaintBackdrop(const zSSampleCanvas& c, const std::string& name, const zUInt8 (&colour)[4]) {
  const zInt32 w = zInt32(c.m_uWidth), h = zInt32(c.m_uHeight);
  // Stars, placed by a fixed sequence so that every run paints the same picture, faint and bright.
  zUInt32 seed = 2166136261u;
  // Folds each character of the name into the seed, so different pictures generally get different
  // skies while one name repeats exactly. Unsigned arithmetic wraps around on overflow, which this
  // relies on.
  for (char ch : name) seed = (seed ^ zUInt8(ch)) * 16777619u;
  // One star for every 300 texels. A picture without area gives no turns, so the divisions by w
  // and h below are not reached with zero.
  for (zInt32 i = 0; i < w * h / 300; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The shift drops the low bits, which repeat quickly in this kind of generator, and keeps the
    // value below 2^24, so it stays positive as a signed number.
    const zInt32 x = zInt32(seed >> 8) % w;
    seed = seed * 1664525u + 1013904223u;
    const zInt32 y = zInt32(seed >> 8) % h;
    // A square of 7 by 7 texels around the point a quarter in and a quarter down stays free of
    // stars. The seed has moved on before the test, so a skipped star does not change the ones
    // after it. Opacity runs from 0.25 to about 0.89.
    if (std::abs(x - w / 4) > 3 || std::abs(y - h / 4) > 3) c.Blend(x, y, kWhite, 0.25f + float(seed & 0xff) / 400.0f);
  }
  // A planet low on one side, lit along its upper rim, and a darker moon.
  zUInt8 planet[4], lit[4], moon[4];
  Shade(colour, -0.35f, planet);
  Shade(colour, 0.6f, lit);
  Shade(colour, -0.6f, moon);
  const float r = float(h) * 0.32f;
  // Each generator step flips the lowest bit, as multiplier and increment are both odd, and each
  // star takes two steps. The bit is therefore still that of the name's seed, and the side does
  // not depend on the picture's size.
  const bool right = (seed & 1) != 0;
  const float px = right ? float(w) * 0.8f : float(w) * 0.2f, py = float(h) * 0.95f;
  // Drawn after the stars so that it hides those behind it. The centre lies at 0.95 of the height
  // with a radius of 0.32, so the lower part is cut off by the picture's edge.
  c.Disc(px, py, r, planet);
  c.Ring(px, py, r, std::max(1.0f, r * 0.03f), lit);
  c.Disc(right ? float(w) * 0.15f : float(w) * 0.85f, float(h) * 0.22f, r * 0.18f, moon);
}

// A help page: a heading bar, lines of text and a drawing of what the page is about.
void PaintHelpPage(const zSSampleCanvas& c, const std::string& name, const zUInt8 (&colour)[4]) {
  const zInt32 w = zInt32(c.m_uWidth), h = zInt32(c.m_uHeight);
  zUInt8 bar[4], line[4];
  Shade(colour, -0.35f, bar);
  Shade(colour, 0.35f, line);
  c.FillRect(w / 16, h / 14, w - w / 16, h / 14 + std::max(2, h / 14), bar);
  for (zInt32 k = 0; k < 5; ++k) {
    const zInt32 y = h * 2 / 7 + k * h / 10;
    // Odd lines are shorter by a twelfth of the width, which gives the block the ragged right edge
    // of text.
    c.FillRect(w / 16, y, w / 2 - w / 16 - (k % 2) * w / 12, y + std::max(1, h / 40), line);
  }
  const size_t underscore = name.rfind('_');
  // The part after the last underscore names the subject, so a page ending in "_shield" shows the
  // shield drawing in the right half.
  Symbol(c, underscore == std::string::npos ? name : name.substr(underscore + 1), float(w) * 0.74f, float(h) * 0.58f,
         float(std::min(w / 2, h * 2 / 3)) * 0.8f, kWhite);
}

// A company's emblem: a disc, a ring and the company's letters.
void PaintLogo(const zSSampleCanvas& c, const std::string& name, const zUInt8 (&colour)[4]) {
  const float cx = float(c.m_uWidth) * 0.5f, cy = float(c.m_uHeight) * 0.5f;
  const float r = float(std::min(c.m_uWidth, c.m_uHeight)) * 0.46f;
  zUInt8 dark[4];
  Shade(colour, -0.5f, dark);
  if (Has(name, "lock")) {
    // A closed company: a padlock.
    c.Ring(cx, cy - 0.2f * r, 0.3f * r, 0.1f * r, dark);
    c.FillRect(zInt32(cx - 0.42f * r), zInt32(cy - 0.1f * r), zInt32(cx + 0.42f * r), zInt32(cy + 0.5f * r), dark);
    c.Disc(cx, cy + 0.15f * r, 0.09f * r, kGold);
    return;
  }
  c.Disc(cx, cy, r * 0.56f, dark);
  c.Ring(cx, cy, r * 0.52f, r * 0.08f, kGold);
  std::string letters = name;
  const size_t underscore = letters.rfind('_');
  if (underscore != std::string::npos) letters = letters.substr(underscore + 1);
  if (letters.size() > 3) letters = letters.substr(0, 3);
  // Letters take 4 glyph pixels each, including the gap, and should span about 0.8 r. With a
  // shorter side of 128, r is 58.9 and three letters give 47.1 / 12, cut to a scale of 3 and 33
  // texels of width.
  const zUInt32 scale = std::max(1u, zUInt32(r * 0.8f / (float(letters.size()) * 4.0f)));
  c.Text(letters, cx, cy, scale, kWhite);
}

// A head and shoulders against the picture's colour.
void PaintPortrait(const zSSampleCanvas& c, const zUInt8 (&colour)[4]) {
  const float w = float(c.m_uWidth), h = float(c.m_uHeight);
  zUInt8 suit[4], skin[4] = {226, 180, 140, 255};
  Shade(colour, -0.55f, suit);
  // The centre lies just below the lower edge, so only the top of the disc shows, as shoulders.
  // The head and then the dark band across its upper part are painted over it.
  c.Disc(w * 0.5f, h * 1.02f, w * 0.42f, suit);
  c.Disc(w * 0.5f, h * 0.42f, std::min(w, h) * 0.2f, skin);
  c.Segment(w * 0.36f, h * 0.3f, w * 0.64f, h * 0.3f, h * 0.06f, kInk);
}

// An off-screen marker: a pointer to what lies outside, ringed, in the kind's colour; dimmed when
// disabled, rimmed in white when selected.
void PaintMarker(const zSSampleCanvas& c, const std::string& name, const zUInt8 (&colour)[4]) {
  const float cx = float(c.m_uWidth) * 0.5f, cy = float(c.m_uHeight) * 0.5f;
  const float r = float(std::min(c.m_uWidth, c.m_uHeight)) * 0.5f;
  const bool selected = Has(name, "select");
  // Both spellings are accepted.
  const bool disabled = Has(name, "disab") || Has(name, "diable");
  zUInt8 ring[4];
  Shade(colour, disabled ? -0.5f : 0.4f, ring);
  // Selection outranks the disabled look: a name with both words gets the white ring. The hexagon
  // inside follows the same choice.
  c.Ring(cx, cy, r * 0.56f, r * 0.1f, selected ? kWhite : ring);
  if (Has(name, "hex")) c.Hexagon(cx, cy, r * 0.4f, r * 0.1f, selected ? kWhite : ring);
}

}  // namespace zsamplepaint

using namespace zsamplepaint;

// All shape drawing ends here, so this test alone lets callers pass coordinates off the canvas,
// and texels without coverage are left untouched.
void zSSampleCanvas::Blend(zInt32 x, zInt32 y, const zUInt8 (&colour)[4], float opacity) const {
  if (!Inside(x, y) || opacity <= 0.0f) return;
  zUInt8* p = At(x, y);
  // Effective opacity is the product of the given one and the colour's alpha, capped at 1.
  const float a = std::min(1.0f, opacity * float(colour[3]) / 255.0f);
  for (int k = 0; k < 3; ++k) p[k] = zUInt8(std::lround(float(p[k]) + (float(colour[k]) - float(p[k])) * a));
  // Alpha can only rise, so soft edges leave an opaque picture opaque. On a cleared texel an
  // opacity of 0.5 stores alpha 128, with the colour mixed halfway up from the zeros already
  // there.
  p[3] = std::max(p[3], zUInt8(std::lround(a * 255.0f)));
}

void zSSampleCanvas::FillRect(zInt32 x0, zInt32 y0, zInt32 x1, zInt32 y1, const zUInt8 (&colour)[4], float opacity) const {
  // The rectangle includes x0 and y0 but not x1 and y1, so neighbours sharing an edge do not
  // overlap. Clamping keeps the loops on the canvas, and reversed or empty bounds draw nothing.
  for (zInt32 y = std::max(0, y0); y < std::min(zInt32(m_uHeight), y1); ++y)
    for (zInt32 x = std::max(0, x0); x < std::min(zInt32(m_uWidth), x1); ++x) Blend(x, y, colour, opacity);
}

void zSSampleCanvas::Disc(float cx, float cy, float r, const zUInt8 (&colour)[4]) const {
  // The casts round towards zero, so the extra texel on each side both corrects that for negative
  // bounds and makes room for the soft edge.
  for (zInt32 y = zInt32(cy - r) - 1; y <= zInt32(cy + r) + 1; ++y)
    for (zInt32 x = zInt32(cx - r) - 1; x <= zInt32(cx + r) + 1; ++x) {
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      Blend(x, y, colour, Coverage(std::sqrt(dx * dx + dy * dy) - r));
    }
}

void zSSampleCanvas::Ring(float cx, float cy, float r, float thickness, const zUInt8 (&colour)[4]) const {
  // r is the radius of the band's middle line, with half the thickness on either side: r = 10 and
  // thickness 2 cover 9 to 11.
  const float outer = r + thickness * 0.5f;
  for (zInt32 y = zInt32(cy - outer) - 1; y <= zInt32(cy + outer) + 1; ++y)
    for (zInt32 x = zInt32(cx - outer) - 1; x <= zInt32(cx + outer) + 1; ++x) {
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      Blend(x, y, colour, Coverage(std::fabs(std::sqrt(dx * dx + dy * dy) - r) - thickness * 0.5f));
    }
}

void zSSampleCanvas::Segment(float x0, float y0, float x1, float y1, float thickness, const zUInt8 (&colour)[4]) const {
  const float half = thickness * 0.5f;
  // The lower limit keeps the division below valid when both ends coincide; the stroke then
  // becomes a round dot.
  const float ex = x1 - x0, ey = y1 - y0, len2 = std::max(1e-6f, ex * ex + ey * ey);
  for (zInt32 y = zInt32(std::min(y0, y1) - half) - 1; y <= zInt32(std::max(y0, y1) + half) + 1; ++y)
    for (zInt32 x = zInt32(std::min(x0, x1) - half) - 1; x <= zInt32(std::max(x0, x1) + half) + 1; ++x) {
      const float px = float(x) + 0.5f - x0, py = float(y) + 0.5f - y0;
      // t is the place of the nearest point on the segment, 0 at the start and 1 at the end.
      // Clamping it measures texels beyond an end from that end point, which gives round caps.
      const float t = std::clamp((px * ex + py * ey) / len2, 0.0f, 1.0f);
      const float dx = px - t * ex, dy = py - t * ey;
      Blend(x, y, colour, Coverage(std::sqrt(dx * dx + dy * dy) - half));
    }
}

void zSSampleCanvas::Hexagon(float cx, float cy, float r, float thickness, const zUInt8 (&colour)[4]) const {
  constexpr float kPi = 3.14159265f;
  std::vector<std::pair<float, float>> points;
  for (int k = 0; k < 6; ++k) {
    // Starts at the top and goes clockwise in steps of 60 degrees, so the hexagon stands on a
    // point and its points already have the order FillConvex expects.
    const float a = -kPi / 2.0f + float(k) * kPi / 3.0f;
    points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  // A thickness of 0 or less means a filled hexagon; otherwise six strokes are drawn on the
  // outline, half their width outside r, and their round caps close the corners.
  if (thickness <= 0.0f) {
    FillConvex(*this, points, colour);
    return;
  }
  for (int k = 0; k < 6; ++k)
    Segment(points[k].first, points[k].second, points[(k + 1) % 6].first, points[(k + 1) % 6].second, thickness, colour);
}

void zSSampleCanvas::Text(const std::string& text, float cx, float cy, zUInt32 scale, const zUInt8 (&colour)[4]) const {
  const zInt32 count = zInt32(text.size());
  if (count == 0 || scale == 0) return;
  const zInt32 k = zInt32(scale);
  // Each glyph is 3 wide and 5 high with a gap of 1, and the gap after the last one is taken off:
  // two characters at scale 2 give (8 - 1) * 2 = 14 by 10 texels, centred on the given point.
  const zInt32 width = (count * 4 - 1) * k, height = 5 * k;
  const zInt32 left = zInt32(std::lround(cx)) - width / 2, top = zInt32(std::lround(cy)) - height / 2;
  // A dark shadow one glyph pixel down and right keeps the letters readable on any fill.
  for (int pass = 0; pass < 2; ++pass) {
    // The whole string's shadow is painted before any letter, so no shadow falls on a neighbouring
    // letter. The shift is half the scale rounded down, at least one texel.
    const zInt32 shift = pass == 0 ? std::max(1, k / 2) : 0;
    for (zInt32 i = 0; i < count; ++i) {
      const char* rows = zSampleGlyphRows(text[size_t(i)]);
      // A character without a glyph is passed over but keeps its width, so the others stay in
      // place.
      if (!rows) continue;
      for (zInt32 p = 0; p < 15 && rows[p]; ++p) {
        if (rows[p] != '#') continue;
        // The pattern is 15 marks, row by row: mark 7 is column 1 of row 2, the glyph's centre.
        // Each '#' becomes a square of k by k texels.
        const zInt32 x0 = left + (i * 4 + p % 3) * k + shift, y0 = top + p / 3 * k + shift;
        FillRect(x0, y0, x0 + k, y0 + k, pass == 0 ? kInk : colour, pass == 0 ? 0.7f : 1.0f);
      }
    }
  }
}

void zPaintSampleBackdrop(const zSSampleCanvas& canvas, const std::string& name, const zUInt8 (&colour)[4]) {
  zsamplepaint::PaintBackdrop(canvas, name, colour);
}

bool zSampleIsHexIcon(const std::string& stream) {
  const std::string path = Lower(stream);
  // Matches fragments of the path, not just the file name, so a picture counts by the folder it
  // lies in.
  return Has(path, "hexicons\\") || Has(path, "pictoshex") || Has(path, "shipgridpictos\\") || Has(path, "tooltip\\hexalife");
}

zInt32 zSampleButtonState(const std::string& stream) {
  const std::string name = NameOf(stream);
  // Looks for an underscore and a digit from 0 to 5 that ends the name or is followed by a letter.
  // In "button_48x48_1" the "_4" is refused because another digit follows, and "_1" gives 1. The
  // first fit wins, and -1 means none was found.
  for (size_t i = 0; i + 1 < name.size(); ++i)
    if (name[i] == '_' && name[i + 1] >= '0' && name[i + 1] <= '5' && (i + 2 == name.size() || std::isalpha(static_cast<unsigned char>(name[i + 2]))))
      return name[i + 1] - '0';
  return -1;
}

void zSampleStateColour(zInt32 state, const zUInt8 (&base)[4], zUInt8 (&out)[4]) {
  // Copying first gives states without a rule of their own, such as 0, 5 and -1, the base colour
  // unchanged. base and out must be separate arrays.
  std::memcpy(out, base, 4);
  if (state == 1) Shade(base, 0.3f, out);
  if (state == 2) Shade(base, -0.3f, out);
  if (state == 3) Mix(base, kText, 0.3f, out);
  if (state == 4) {
    // The sum is taken in int because three bytes can exceed 255. A base of (70, 110, 180)
    // averages to 120, gets a slight blue tint as (120, 120, 130) and is darkened to (84, 84, 91).
    const zUInt8 grey = zUInt8((int(base[0]) + int(base[1]) + int(base[2])) / 3);
    const zUInt8 flat[4] = {grey, grey, zUInt8(std::min(255, grey + 10)), base[3]};
    Shade(flat, -0.3f, out);
  }
}

void zPaintSampleLook(const zSSampleCanvas& canvas, const std::string& stream, const zUInt8 (&colour)[4]) {
  const std::string path = Lower(stream);
  const std::string name = NameOf(stream);
  const zUInt32 side = std::min(canvas.m_uWidth, canvas.m_uHeight);
  const float cx = float(canvas.m_uWidth) * 0.5f, cy = float(canvas.m_uHeight) * 0.5f;
  zUInt8 ink[4];
  Shade(colour, 0.75f, ink);
  // Buttons come first, so words further down the chain, such as "check" or "bkg", do not take a
  // picture out of a buttons folder.
  if (Has(path, "\\buttons\\")) {
    PaintButton(canvas, name, zSampleButtonState(stream), colour);
  } else if (Has(name, "defaultbutton")) {
    // The scroll and slider bars: a dark groove for the track, a lit knob with grip lines.
    if (Has(name, "disabled")) {
      zUInt8 groove[4];
      Shade(colour, -0.6f, groove);
      Bevel(canvas, std::max<zInt32>(1, zInt32(side) / 6), groove, true);
    } else {
      const zInt32 edge = std::max<zInt32>(1, zInt32(canvas.m_uWidth) / 8);
      canvas.FillRect(0, 0, edge, zInt32(canvas.m_uHeight), kInk, 0.5f);
      canvas.FillRect(zInt32(canvas.m_uWidth) - edge, 0, zInt32(canvas.m_uWidth), zInt32(canvas.m_uHeight), kInk, 0.5f);
      for (float f : {0.4f, 0.5f, 0.6f})
        canvas.FillRect(zInt32(float(canvas.m_uWidth) * 0.2f), zInt32(float(canvas.m_uHeight) * f),
                        zInt32(float(canvas.m_uWidth) * 0.8f), zInt32(float(canvas.m_uHeight) * f) + std::max<zInt32>(1, zInt32(side) / 16), kInk);
    }
  } else if (Has(name, "check")) {
    // These pictures carry words in place of a state number: "validated" becomes state 3, which
    // draws the tick.
    PaintButton(canvas, "check", Has(name, "validated") ? 3 : 0, colour);
  } else if (zSampleIsHexIcon(stream)) {
    zUInt8 rim[4];
    Shade(colour, 0.5f, rim);
    canvas.Hexagon(cx, cy, float(side) * 0.48f, std::max(1.5f, float(side) * 0.06f), rim);
    if (Has(name, "rank-")) {
      // The last character is read as the number of chevrons, and the loop stops at 3 whatever it
      // is. Each chevron stands 0.15 of the side above the previous one.
      const zInt32 rank = name.back() - '0';
      for (zInt32 k = 0; k < rank && k < 3; ++k)
        canvas.Segment(cx - float(side) * 0.2f, cy + float(side) * (0.15f - 0.15f * float(k)), cx,
                       cy + float(side) * (0.0f - 0.15f * float(k)), float(side) * 0.07f, kGold),
            canvas.Segment(cx, cy + float(side) * (0.0f - 0.15f * float(k)), cx + float(side) * 0.2f,
                           cy + float(side) * (0.15f - 0.15f * float(k)), float(side) * 0.07f, kGold);
    } else {
      Symbol(canvas, name, cx, cy, float(side) * 0.6f, ink);
    }
  } else if (Has(name, "bkg")) {
    PaintBackdrop(canvas, name, colour);
  } else if (Has(path, "companies-logo\\") || Has(name, "companie_")) {
    PaintLogo(canvas, name, colour);
  } else if (Has(path, "ui\\portrait\\") || Has(path, "ui\\crew\\") || Has(name, "picto_pirate")) {
    PaintPortrait(canvas, colour);
  } else if (Has(path, "offscreenicons\\")) {
    PaintMarker(canvas, name, colour);
  } else if (Has(name, "ui_helpbook_0")) {
    PaintHelpPage(canvas, name, colour);
  } else if (Has(path, "tutorial\\")) {
    // The two axes are read separately, so "top" with "right" gives a diagonal. With none of the
    // words both stay 0 and only a dot in the middle remains.
    const float dx = Has(name, "left") ? -1.0f : Has(name, "right") ? 1.0f : 0.0f;
    const float dy = Has(name, "top") ? -1.0f : Has(name, "bottom") ? 1.0f : 0.0f;
    Arrow(canvas, cx, cy, float(side) * 0.8f, dx, dy, ink);
  } else if (Has(path, "grades\\")) {
    for (zInt32 k = 0; k < 3; ++k)
      canvas.Segment(cx - float(side) * 0.3f, cy + float(side) * (0.2f - 0.18f * float(k)), cx + float(side) * 0.3f,
                     cy + float(side) * (0.2f - 0.18f * float(k)), float(side) * 0.08f, kGold);
  } else if (Has(path, "indicators\\") || Has(path, "pictos") || Has(name, "icon-profil") || Has(path, "newpanel\\cursor") ||
             Has(path, "newpanel\\fleche")) {
    // Symbol does not know "fleche", so the whole name is replaced by "arrow", which draws one
    // pointing right.
    Symbol(canvas, Has(name, "fleche") ? "arrow" : name, cx, cy, float(side) * 0.7f, ink);
  } else if (Has(path, "newpanel\\pupitre-") || Has(path, "newpanel\\bord-") || Has(name, "warmup-top-panel")) {
    PaintConsole(canvas, name, colour);
  } else if (Has(name, "mission&crew_mainpanel")) {
    // The campaign panel: the star and the credit coin left of the reputation and credit figures it
    // writes at (974, 112) and (974, 168).
    PaintPanel(canvas, colour);
    // The coordinates are fixed texels of the picture. The two names are chosen for Symbol's
    // "star" and "-sc" tests; both drawings bring their own gold, so ink has no effect on them.
    Symbol(canvas, "icon-profil-star", 950.0f, 132.0f, 32.0f, ink);
    Symbol(canvas, "icon-profil-sc", 950.0f, 188.0f, 32.0f, ink);
  } else if (Has(path, "mission&crew\\company_") && Has(name, "_panel")) {
    // A company's panel on the mission board: its logo in the upper left, clear of the description
    // the board writes over the lower part.
    std::string letters = name.substr(std::string("company_").size());
    // Keeps what stands between "company_" and the next underscore, at most three letters:
    // "company_abc_panel" gives "abc".
    letters = letters.substr(0, letters.find('_'));
    if (letters.size() > 3) letters = letters.substr(0, 3);
    // These hide the outer cx and cy: the emblem has a fixed place and size instead of following
    // the canvas.
    const float cx = 80.0f, cy = 75.0f, r = 42.0f;
    zUInt8 dark[4];
    Shade(colour, -0.5f, dark);
    canvas.Disc(cx, cy, r, dark);
    canvas.Ring(cx, cy, r * 0.92f, r * 0.14f, kGold);
    canvas.Text(letters, cx, cy, std::max(1u, zUInt32(r * 1.1f / (float(letters.size()) * 4.0f))), kWhite);
  } else if (Has(name, "touche-clavier")) {
    Outline(canvas, 0, 2, kDim);
  } else if (Has(name, "id_card")) {
    // The score screen's identity card: the star and the coin left of the reputation and credits it
    // writes at (302, 112) and (302, 168).
    Symbol(canvas, "icon-profil-star", 282.0f, 132.0f, 32.0f, ink);
    Symbol(canvas, "icon-profil-sc", 282.0f, 188.0f, 32.0f, ink);
  } else if (Has(name, "menuprofilmain")) {
    // The selected profile's frame (at (54, 112) of the main panel): a line round it, and the star
    // and the credit coin left of the reputation and credit figures the panel writes at (412, 174)
    // and (412, 222), as a profile's button shows them.
    Outline(canvas, 4, 3, kText);
    // Screen positions less the frame's own corner: 412 - 54 = 358 and 174 - 112 = 62, then 20 to
    // the left and 21 down to centre the symbol beside its figure, which gives (338, 83).
    Symbol(canvas, "icon-profil-star", 338.0f, 83.0f, 32.0f, ink);
    Symbol(canvas, "icon-profil-sc", 338.0f, 131.0f, 32.0f, ink);
  } else if (Has(name, "menuprofilcreate")) {
    // The name prompt's frame: the slot the name field stands in (304 x 48 units at (168, 352) of a
    // panel that puts this picture at (64, 128)), dark behind a line of the text colour.
    zUInt8 slot[4];
    Shade(colour, -0.6f, slot);
    // The slot in the picture's own coordinates: 168 - 64 = 104 and 352 - 128 = 224, plus 304 and
    // 48 for the far corner, then widened by 8 on each side. If the panel or the field moves,
    // these numbers must follow.
    const zInt32 x0 = 104 - 8, y0 = 224 - 8, x1 = 408 + 8, y1 = 272 + 8;
    canvas.FillRect(x0, y0, x1, y1, kText);
    // Filling again 3 texels further in leaves the first rectangle visible as a line of that
    // width.
    canvas.FillRect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, slot);
  } else if (canvas.m_uWidth >= 160 && canvas.m_uHeight >= 96) {
    PaintPanel(canvas, colour);
  }
}

// Layout of a 10,021-window tree (a vertical root, 20 horizontal rows, 20 vertical columns in each,
// 24 automatically sized leaves in each column), and the relayout after one leaf's content size
// changed, against a plain recursive function that computes the same placements over a
// std::vector of rectangles (preferred sizes bottom-up once, then the placements top-down). Each
// iteration times both in turn; the counters "*_over_plain" are the toolkit's time over the plain
// function's.
#include "zBenchTime.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Builds one tree twice in lockstep, as toolkit windows and as plain nodes under the same indices,
// then times the layout of both. The plain side finds preferred sizes from the leaves up and
// places from the root down. The rectangles are compared before the timing in the whole-tree case
// and after it in the one-leaf case, and a difference ends in an error.
constexpr int kRows = 20, kColumns = 20, kLeaves = 24;
constexpr int kMargin = 5, kAnchor = 1;

enum class Kind { Vertical, Horizontal, Leaf };

// x and y count from the parent's inner area, past its margin. prefW and prefH include the node's
// own margins but not its anchors, which the parent adds.
struct PlainNode {
  Kind kind = Kind::Leaf;
  int contentW = 0, contentH = 0;
  std::vector<int> children;
  int x = 0, y = 0, w = 0, h = 0;
  int prefW = 0, prefH = 0;
};

// The placements the toolkit's rules give, computed directly.
struct PlainTree {
  std::vector<PlainNode> nodes;

  // Recurses before reading a child's size, since the parent's is built from it. A leaf with
  // content 16 x 8 prefers 26 x 18 and takes up 28 x 20 in its column.
  void Prefer(int i) {
    PlainNode& n = nodes[size_t(i)];
    int w = 0, h = 0;
    if (n.kind == Kind::Leaf) {
      w = n.contentW, h = n.contentH;
    } else {
      for (int c : n.children) {
        Prefer(c);
        const PlainNode& k = nodes[size_t(c)];
        if (n.kind == Kind::Vertical) w = std::max(w, k.prefW + 2 * kAnchor), h += k.prefH + 2 * kAnchor;
        else w += k.prefW + 2 * kAnchor, h = std::max(h, k.prefH + 2 * kAnchor);
      }
      w = std::max(w, 2 * kMargin), h = std::max(h, 2 * kMargin);
    }
    n.prefW = w + 2 * kMargin, n.prefH = h + 2 * kMargin;
  }
  // Needs the sizes from Prefer and this node's own w and h, so each child gets its rectangle
  // before the recursion enters it.
  void Place(int i) {
    PlainNode& n = nodes[size_t(i)];
    int at = 0;
    for (int c : n.children) {
      PlainNode& k = nodes[size_t(c)];
      if (n.kind == Kind::Vertical) {
        // Children are stretched to the inner width: a column 38 wide gives its leaves 38 - 10 - 2
        // = 26.
        k.x = kAnchor, k.y = at + kAnchor, k.w = n.w - 2 * kMargin - 2 * kAnchor, k.h = k.prefH;
        at += k.prefH + 2 * kAnchor;
      } else {
        at += kAnchor;
        // Centred vertically and two anchors shorter than preferred. If the tallest column prefers
        // H, the row is H + 12 high, so that column gets y = 1 + 2 / 2 = 2 and height H - 2.
        k.x = at, k.y = kAnchor + (n.h - 2 * kMargin - k.prefH) / 2, k.w = k.prefW, k.h = k.prefH - 2 * kAnchor;
        at += k.prefW + kAnchor;
      }
      Place(c);
    }
  }
  void LayOut() {
    Prefer(0);
    nodes[0].w = nodes[0].prefW, nodes[0].h = nodes[0].prefH;
    Place(0);
  }
};

struct Trees {
  std::unique_ptr<zCUIWindow> root;
  std::vector<zCUIWindow*> windows;  // in the plain tree's order
  PlainTree plain;

  // Appends to both lists together, which keeps an index valid for both. A null parent makes the
  // window the root, owned by the unique_ptr.
  int Add(zCUIWindow* parent, Kind kind, int parentIndex, int leafNumber) {
    zCUIWindow* w = zNewUIWindow();
    if (kind == Kind::Vertical) w->m_pLayout = &zUIVerticalLayout;
    if (kind == Kind::Horizontal) w->m_pLayout = &zUIHorizontalLayout;
    w->m_iAnchorLeft = w->m_iAnchorRight = w->m_iAnchorTop = w->m_iAnchorBottom = kAnchor;
    PlainNode node;
    node.kind = kind;
    if (kind == Kind::Leaf) {
      // Widths cycle through 10 to 16 and heights through 8 to 12, so 24 leaves in a row always
      // include the widest.
      node.contentW = w->m_iContentMinWidth = 10 + leafNumber % 7;
      node.contentH = w->m_iContentMinHeight = 8 + leafNumber % 5;
    }
    if (parent) zCUIWindow::SetParent(w, parent);
    else root.reset(w);
    windows.push_back(w);
    plain.nodes.push_back(node);
    const int index = int(plain.nodes.size()) - 1;
    if (parentIndex >= 0) plain.nodes[size_t(parentIndex)].children.push_back(index);
    return index;
  }

  Trees() {
    Add(nullptr, Kind::Vertical, -1, 0);
    root->SuspendLayout();
    int leafNumber = 0;
    for (int r = 0; r < kRows; ++r) {
      zCUIWindow* rowParent = root.get();
      const int row = Add(rowParent, Kind::Horizontal, 0, 0);
      // Taken before the columns are added, because each Add changes windows.back().
      zCUIWindow* rowWindow = windows.back();
      for (int c = 0; c < kColumns; ++c) {
        const int column = Add(rowWindow, Kind::Vertical, row, 0);
        zCUIWindow* columnWindow = windows.back();
        for (int l = 0; l < kLeaves; ++l) Add(columnWindow, Kind::Leaf, column, leafNumber++);
      }
    }
    root->m_bLayoutSuspended = 0;
  }

  bool Agree() const {
    // Starts at 1 because the root has no parent to place it; LayOut gives it only a size.
    for (size_t i = 1; i < windows.size(); ++i) {
      const PlainNode& n = plain.nodes[i];
      if (windows[i]->m_oRect != zCIntRect(n.x, n.y, n.w, n.h)) return false;
    }
    return true;
  }
};

void BM_LayOutTree(benchmark::State& state) {
  Trees t;
  t.root->UpdateLayout();
  t.plain.LayOut();
  if (!t.Agree()) {
    state.SkipWithError("the plain function places differently");
    return;
  }
  double toolkit = 0, plain = 0;
  for (auto _ : state) {
    toolkit += zbench::Seconds([&] {
      t.root->UpdateLayout();
      benchmark::DoNotOptimize(t.windows.back()->m_oRect);
    });
    plain += zbench::Seconds([&] {
      t.plain.LayOut();
      benchmark::DoNotOptimize(t.plain.nodes.back().y);
    });
  }
  state.counters["layout_over_plain"] = plain > 0 ? toolkit / plain : 0;
  state.counters["windows"] = double(t.windows.size());
}
BENCHMARK(BM_LayOutTree)->Unit(benchmark::kMillisecond);

void BM_UpdateOneLeaf(benchmark::State& state) {
  Trees t;
  t.root->UpdateLayout();
  // 10021 / 2 + 3 = 5013. A row takes 501 entries, so row 10 is at 5011, its first column at 5012,
  // and this is that column's first leaf.
  const size_t leaf = t.windows.size() / 2 + 3;
  zCUIWindow* window = t.windows[leaf];
  double toolkit = 0, plain = 0;
  int step = 0;
  for (auto _ : state) {
    // Alternates 19 and 10. The widest other leaf in the column has 16, so the column's preferred
    // width switches between 41 and 38 and every step shifts the columns after it.
    const int width = 10 + (++step % 2) * 9;
    toolkit += zbench::Seconds([&] {
      window->m_iContentMinWidth = width;
      window->UpdateLayout();
      benchmark::DoNotOptimize(t.windows.back()->m_oRect);
    });
    plain += zbench::Seconds([&] {
      t.plain.nodes[leaf].contentW = width;
      t.plain.LayOut();
      benchmark::DoNotOptimize(t.plain.nodes.back().y);
    });
  }
  // Compared outside the timed parts, when both sides hold the last step's width.
  if (!t.Agree()) state.SkipWithError("the plain function places differently");
  state.counters["update_leaf_over_plain"] = plain > 0 ? toolkit / plain : 0;
}
BENCHMARK(BM_UpdateOneLeaf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Cg generation of node graphs: node functions, the graph function and the connection rule.

#include "engine/shadergraph/z2dGraph.h"
#include "engine/shadergraph/zCodeGenContext.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

bool zI2dShaderGraphNode::GenerateCode(zCCodeGenContext& context) {
  zCString& code = context.GetCode();
  code += "void "_zl;
  code += context.GetNodeName(this);
  code += "("_zl;
  bool first = true;
  for (zUInt32 side = 0; side < 2; ++side) {
    for (const zI2dGraphPlug* plug : m_vpPlugs[side]) {
      if (!first) code += ", "_zl;
      first = false;
      code += side == 0 ? "in "_zl : "out "_zl;
      code += plug->GetTypeName();
      code += " "_zl;
      code += plug->m_sName;
    }
  }
  code += ")\n{\n"_zl;
  const bool ok = GenerateBody(context);
  context.GetCode() += "}\n"_zl;
  return ok;
}

bool zC2dGraph::GenerateCode(zCCodeGenContext& context) {
  std::unordered_set<std::string> done;
  for (zI2dGraphNode* node : m_vpNodes) {
    const zCString& name = context.GetNodeName(node);
    if (!done.insert(std::string(name.GetText(), name.GetLength())).second) continue;
    if (!node->GenerateCode(context)) return false;
    context.GetCode() += "\n"_zl;
  }
  return zI2dShaderGraphNode::GenerateCode(context);
}

namespace {

// The nodes the graph's outputs depend on, in the order their calls are written.
class zCCallOrder {
 public:
  zCCallOrder(zC2dGraph& graph) : m_rGraph(graph) {}

  // The node whose output feeds the plug, or null: unwired, or fed by the graph's own input.
  zI2dGraphNode* SourceNode(const zI2dGraphPlug* to) const {
    const zI2dGraphPlug* from = m_rGraph.FindSource(to);
    if (!from || from->m_pNode == &m_rGraph) return nullptr;
    return from->m_pNode;
  }

  // A node of a cycle among the nodes reached from the outputs, or null when there is none: the
  // ordering below never settles on a cycle.
  zI2dGraphNode* FindCycle() const {
    enum { kOpen = 1, kDone = 2 };
    std::unordered_map<zI2dGraphNode*, int> state;
    struct Frame {
      zI2dGraphNode* node;
      zUInt32 next;
    };
    for (zI2dGraphPlug* out : m_rGraph.m_vpPlugs[1]) {
      zI2dGraphNode* seed = SourceNode(out);
      if (!seed || state[seed] == kDone) continue;
      std::vector<Frame> stack{{seed, 0}};
      state[seed] = kOpen;
      while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.node->GetInputCount()) {
          state[top.node] = kDone;
          stack.pop_back();
          continue;
        }
        zI2dGraphNode* source = SourceNode(top.node->GetInput(top.next++));
        if (!source) continue;
        int& s = state[source];
        if (s == kOpen) return source;
        if (s == kDone) continue;
        s = kOpen;
        stack.push_back({source, 0});
      }
    }
    return nullptr;
  }

  // Sources are put in front of the nodes they feed, pass after pass, until a pass adds no node.
  // False when the passes run past a bound that a graph without cycles stays far below: a wrong
  // order must not hang the editor.
  bool Order(std::vector<zI2dGraphNode*>& list) const {
    list.clear();
    const auto position = [&list](zI2dGraphNode* node) -> long {
      auto it = std::find(list.begin(), list.end(), node);
      return it == list.end() ? -1 : long(it - list.begin());
    };
    for (zI2dGraphPlug* out : m_rGraph.m_vpPlugs[1]) {
      zI2dGraphNode* node = SourceNode(out);
      if (node && position(node) < 0) list.push_back(node);
    }
    const zUInt64 nodes = m_rGraph.GetNodeCount() + 1;
    const zUInt64 bound = nodes * nodes * nodes * 16 + 1024;
    zUInt64 steps = 0;
    bool added = true;
    while (added) {
      added = false;
      long i = 0;
      while (i < long(list.size())) {
        if (++steps > bound) return false;
        zI2dGraphNode* n = list[size_t(i)];
        for (const zI2dGraphPlug* in : n->m_vpPlugs[0]) {
          zI2dGraphNode* s = SourceNode(in);
          if (!s) continue;
          const long at = position(s);
          if (at < 0) {
            list.insert(list.begin(), s);
            ++i;
            added = true;
          } else if (i >= 0 && at > i) {
            // The source is examined next; at -1 no node moves for the rest of n's inputs.
            list.erase(list.begin() + at);
            list.insert(list.begin() + i, s);
            --i;
          }
        }
        ++i;
      }
    }
    return true;
  }

 private:
  zC2dGraph& m_rGraph;
};

}  // namespace

bool zC2dGraph::GenerateBody(zCCodeGenContext& context) {
  zCCallOrder order(*this);
  if (zI2dGraphNode* node = order.FindCycle()) {
    zCString why;
    why.Format("the nodes of graph \"%s\" feed one another in a cycle through node \"%s\"", m_sName.GetText(),
               node->m_sName.GetText());
    return context.Refuse(why);
  }
  std::vector<zI2dGraphNode*> calls;
  if (!order.Order(calls)) {
    zCString why;
    why.Format("the call order of graph \"%s\" did not settle", m_sName.GetText());
    return context.Refuse(why);
  }
  zCString text;
  // The variable a wired input reads: a node output's, or the graph input's own parameter.
  const auto argument = [&](const zI2dGraphPlug* to, zCString& into) {
    const zI2dGraphPlug* from = FindSource(to);
    if (from && from->m_pNode == this) {
      into += from->m_sName;
    } else if (from && from->m_pNode) {
      into += context.GetNodeName(from->m_pNode);
      into += "_"_zl;
      into += from->m_sName;
    } else {
      into += to->GetDefaultValueText();
    }
  };
  for (zI2dGraphNode* node : calls) {
    const zCString& x = context.GetNodeName(node);
    for (const zI2dGraphPlug* out : node->m_vpPlugs[1]) {
      text.AppendFormat("%s %s_%s;\n", zCString(out->GetTypeName()).GetText(), x.GetText(), out->m_sName.GetText());
    }
    text += x;
    text += "("_zl;
    bool first = true;
    for (const zI2dGraphPlug* in : node->m_vpPlugs[0]) {
      if (!first) text += ", "_zl;
      first = false;
      argument(in, text);
    }
    for (const zI2dGraphPlug* out : node->m_vpPlugs[1]) {
      if (!first) text += ", "_zl;
      first = false;
      text += x;
      text += "_"_zl;
      text += out->m_sName;
    }
    text += ");\n\n"_zl;
  }
  for (const zI2dGraphPlug* out : m_vpPlugs[1]) {
    zCString value;
    argument(out, value);
    text.AppendFormat("%s = %s;\n", out->m_sName.GetText(), value.GetText());
  }
  context.GetCode() += text;
  return true;
}

#pragma once
// The generation context of shader graphs: the Cg text that every node appends to, and the names
// that nodes and their variables go by in that text.

#include "common/core/zString.h"

#include <unordered_map>

class zI2dGraphNode;

class zCCodeGenContext {
 public:
  // A context with a parent leaves naming to it, so that text generated into either refers to the
  // same functions and variables.
  explicit zCCodeGenContext(zCCodeGenContext* parent = nullptr) : m_pParent(parent) {}
  virtual ~zCCodeGenContext() = default;
  zCCodeGenContext(const zCCodeGenContext&) = delete;
  zCCodeGenContext& operator=(const zCCodeGenContext&) = delete;

  // "Node_<n>_<name without blanks>", n counting the nodes named so far (1 for the first). The
  // same node keeps its name for the context's lifetime; the text stays valid as long.
  virtual const zCString& GetNodeName(const zI2dGraphNode* node);

  zCString& GetCode() { return m_sCode; }
  const zCString& GetCode() const { return m_sCode; }

  // Keeps why the generation into this context is refused and logs it. Answers false, for the
  // callers to pass on.
  bool Refuse(const zCString& why);

  zCCodeGenContext* m_pParent;
  zCString m_sCode;
  std::unordered_map<const zI2dGraphNode*, zCString> m_mNodeNames;
  // Why the last generation into this context was refused (empty while none was).
  zCString m_sRefusal;
};

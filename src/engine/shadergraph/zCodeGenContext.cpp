#include "engine/shadergraph/zCodeGenContext.h"

#include "common/core/zLog.h"
#include "engine/shadergraph/z2dGraph.h"

const zCString& zCCodeGenContext::GetNodeName(const zI2dGraphNode* node) {
  if (m_pParent) return m_pParent->GetNodeName(node);
  zCString& name = m_mNodeNames[node];
  if (name.GetLength() == 0) {
    zCString bare = node->m_sName;
    bare.RemoveChar(' ');
    // Appended, not formatted: a long name would be cut at the formatting limit.
    name.Format("Node_%u_", unsigned(m_mNodeNames.size()));
    name.Append(bare);
  }
  return name;
}

bool zCCodeGenContext::Refuse(const zCString& why) {
  m_sRefusal = why;
  // The root context tells the log; a child only keeps the reason for its own caller.
  if (m_pParent) return m_pParent->Refuse(why);
  zLogF(zSLogLevel::Warn, "shader graph: %s", why.GetText());
  return false;
}

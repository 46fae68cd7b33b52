/*
 * Keeps a separate invocation chain head per thread.
 */
#include "common/core/zCallbackList.h"

zSCallbackInvocation*& zCallbackInvocations() {
  thread_local zSCallbackInvocation* t_pTop = nullptr;
  // By reference, since Invoke relinks the head.
  return t_pTop;
}

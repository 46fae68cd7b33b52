#include "common/core/zInputAccept.h"

zFnInputAcceptPredicate zInputAcceptPredicate = nullptr;

bool zIsInputAccepted() { return !zInputAcceptPredicate || zInputAcceptPredicate(); }
void zSetInputAcceptPredicate(zFnInputAcceptPredicate pfnPredicate) { zInputAcceptPredicate = pfnPredicate; }

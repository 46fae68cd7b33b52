#pragma once
// Static units: how the program's static registrations get their order.
//
// Several registries take their order from the order in which static objects come into being:
//   - init-terms: records of equal priority run in registration order at start-up and in the reverse
//     order at shut-down;
//   - meta-class announcements: the meta-class lister builds the classes in the order they were queued;
//   - engine modules and resource managers: each links itself at the front of its global list, so the
//     lists hold them in reverse registration order.
// C++ leaves the order of static initialisation across translation units unspecified, and a static
// library drops an object file that nothing references, registrations included. So nothing here
// registers from a namespace-scope static initialiser. Each unit (a subsystem library, or a part of
// one) instead has a construct routine that builds its static objects as function-local statics and
// registers them, in declaration order; the program passes the ordered list of its units to
// zConstructStaticUnits before its entry routine runs anything else: the engine's units first, lowest
// library first, the game's units last. Function-local statics are destroyed at exit in the reverse
// order of their construction, so the game's static objects go before the engine's, and a unit's
// init-term records unlink themselves after every init-term has run with false.

#include "common/core/zTypes.h"

struct zSStaticUnit {
  const zCharA* m_pszName;
  void (*m_pfnConstruct)();
};

// Runs the construct routine of every unit, first to last. A unit constructs its statics once: a
// second call finds them built and registers nothing again.
void zConstructStaticUnits(const zSStaticUnit* pUnits, zUInt32 uCount);

template <zSize N>
void zConstructStaticUnits(const zSStaticUnit (&aUnits)[N]) {
  zConstructStaticUnits(aUnits, zUInt32(N));
}

#pragma once
// What the run's debug drawings show. For now the attack switch the guns read; the saved record
// joins it with the main entity.

class zCVhDebugDrawSettings {
 public:
  // The guns' firing arcs.
  bool m_bAttack = false;
};

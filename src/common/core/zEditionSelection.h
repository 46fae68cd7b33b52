#pragma once
// The editor's selection service: one object in a single global slot while the editor runs, none in
// the game. Code that draws editor feedback asks it only when one is registered.

class zIEditionSelection {
 public:
  virtual ~zIEditionSelection() = default;
  // Whether the object is part of the editor's current selection.
  virtual bool IsSelected(const void* pObject) const = 0;
};

// Null while no editor runs.
zIEditionSelection* zGetEditionSelection();
// Registers the service (null removes it); the caller keeps it alive while it is registered.
void zSetEditionSelection(zIEditionSelection* pSelection);

#pragma once
// Game atoms: the base of everything that lives in a game-object tree (game objects, their
// components, the other parts of a level). An atom has one lifecycle (register, post-register,
// start, per-frame update, stop, reset, unregister), a validation hook, two state flags, a link
// through which it sits in at most one parent's child list, and the game variables that go back
// to their initial values whenever it starts. A composite forwards the lifecycle to its children;
// a leaf has none. The atom layer saves nothing: flags and lists are run-time state only.
//
// Overrides of Register, Unregister, Start and Stop call the base operation (the composite's for
// composites) before their own work, so that flags, children and variables stay in step. An
// override of Reset brings the object back to its initial state and may run on an object that
// never started. Destroying an atom touches neither its parent's list, nor its children, nor its
// variables: whoever destroys it takes it out of its parent's list first.

#include "common/core/zFrameUpdater.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zSList.h"

class zCValidationReport;
class zIGameVar;

class zIGameAtom : public zISerializable, public zCSListMember {
  Z_REFLECT_OBJECT(zIGameAtom, zISerializable, 0xb174, abstract)

 public:
  zIGameAtom() = default;
  // Nothing in the system copies an atom, and a copy would share its original's lists.
  zIGameAtom(const zIGameAtom&) = delete;
  zIGameAtom& operator=(const zIGameAtom&) = delete;
  ~zIGameAtom() override = default;

  // Sets the registered flag.
  virtual void Register();
  virtual void PostRegister() {}
  // Clears the registered flag.
  virtual void Unregister();
  // Appends this atom's warnings (severity 1) and errors (severity 2) to the report, with the atom
  // as their source; a nonzero mode is one mode, whatever its value. Adds nothing here.
  virtual void Validate(zInt32 mode, zCValidationReport* report) {}
  // Resets every attached variable, first to last, then sets the started flag.
  virtual void Start();
  // Clears the started flag.
  virtual void Stop();
  virtual void Reset() {}
  // Reaches only atoms whose owner linked them for per-frame work, after asking NeedsUpdate once.
  virtual void Update(const zSTimePair* time) {}
  virtual bool NeedsUpdate() { return false; }

  bool IsRegistered() const { return m_bRegistered; }
  bool IsStarted() const { return m_bStarted; }

  // The attached game variables (zIGameVar attaches and detaches itself).
  zCTSList<zIGameVar> m_oVars;
  bool m_bRegistered = false;
  bool m_bStarted = false;
};

// An atom with an ordered list of child atoms, to which it forwards register, post-register,
// unregister, start, stop and reset; validation and per-frame updates are left to the overrides
// of a composite that needs them. A forwarded call may take a child out of the list, its own or
// the next one, without breaking the walk.
class zIGameComposite : public zIGameAtom {
  Z_REFLECT_OBJECT(zIGameComposite, zIGameAtom, 0xb173, abstract)

 public:
  zIGameComposite() = default;
  ~zIGameComposite() override = default;

  // Sets the flag, then registers the children.
  void Register() override;
  void PostRegister() override;
  // Unregisters the children, then clears the flag.
  void Unregister() override;
  // Resets the composite's own variables and sets its flag, then starts the children.
  void Start() override;
  // Stops the children, then clears the flag.
  void Stop() override;
  // Resets the children; the composite's own variables are not touched.
  void Reset() override;

  zCTSList<zIGameAtom> m_oChildren;
};

class zIGameLeaf : public zIGameAtom {
  Z_REFLECT_OBJECT(zIGameLeaf, zIGameAtom, 0xb17e, abstract)

 public:
  explicit zIGameLeaf(zUInt32 value = 0) : m_uLeafValue(value) {}
  ~zIGameLeaf() override = default;

  // Stored for the derived class; no operation of the leaf reads it.
  zUInt32 m_uLeafValue;
};

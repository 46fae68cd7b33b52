/*
 * Walks a tree of atoms depth first: a parent is set up before its children and taken down after
 * them, so its registered or started flag is set during their calls.
 */
#include "engine/game/zGameAtom.h"

#include "engine/game/zGameVar.h"

void zIGameAtom::Register() { m_bRegistered = true; }

void zIGameAtom::Unregister() { m_bRegistered = false; }

void zIGameAtom::Start() {
  m_oVars.ForEach([](zIGameVar* var) { var->Reset(); });
  m_bStarted = true;
}

void zIGameAtom::Stop() { m_bStarted = false; }

void zIGameComposite::Register() {
  zIGameAtom::Register();
  m_oChildren.ForEach([](zIGameAtom* child) { child->Register(); });
}

// The base call is left out because the plain atom's PostRegister does nothing; Reset below does
// the same.
void zIGameComposite::PostRegister() {
  m_oChildren.ForEach([](zIGameAtom* child) { child->PostRegister(); });
}

void zIGameComposite::Unregister() {
  m_oChildren.ForEach([](zIGameAtom* child) { child->Unregister(); });
  zIGameAtom::Unregister();
}

void zIGameComposite::Start() {
  zIGameAtom::Start();
  m_oChildren.ForEach([](zIGameAtom* child) { child->Start(); });
}

void zIGameComposite::Stop() {
  m_oChildren.ForEach([](zIGameAtom* child) { child->Stop(); });
  zIGameAtom::Stop();
}

void zIGameComposite::Reset() {
  m_oChildren.ForEach([](zIGameAtom* child) { child->Reset(); });
}

#pragma once
// "Invoke GO method": the game call through which a signal of one object runs a script method of
// another. The call binds its target and method when its signal registers it, and running it only
// uses what was bound: a target that does not resolve, or a method its class lacks, leaves a call
// that does nothing. The argument record stores one basic value with its type's class id; no call
// reads it, levels only keep it.

#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zGoDelegate.h"

class zCGoDelegateCall : public zIGameCall {
  Z_REFLECT_OBJECT(zCGoDelegateCall, zIGameCall, 0x202c, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Invoke GO method", its icon and the delegate.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoDelegateCall();
  // The delay and the delegate's method id and target name, unbound and unattached.
  zCGoDelegateCall(const zCGoDelegateCall& other);
  zCGoDelegateCall& operator=(const zCGoDelegateCall&) = delete;
  ~zCGoDelegateCall() override;

  // m_fDelay, then the delegate one level deeper; a load that fails leaves the call as it was.
  bool Serialize(zISerializer& serializer) override;
  // Appends "[not found]" when the target does not resolve now, the target name, "." and the
  // bound method's name.
  void GetDebugName(zCString& out) const override;
  // The bound method on the bound target, without arguments, its result dropped.
  void Execute() override;
  // Once attached, the delegate resolves names through the signal's owner.
  void AttachToSignal(zCSerializableCallSignal0* signal) override;
  // The delegate lets go of its target and method first.
  zCGameCallSignal* DetachFromSignal() override;
  // Mode 0: an invalid delegate gives the warning "Error on GameSignal <debug name>".
  void Validate(zInt32 mode, zCValidationReport* report) override;
  // Binds the target and looks the method up by its id.
  void Start() override { m_oDelegate.Bind(); }
  void Stop() override { m_oDelegate.Unbind(); }
  // Unbinds and binds again: the target's level may have registered meanwhile.
  void Refresh() override { m_oDelegate.Rebind(); }

  zCGoDelegate m_oDelegate;
};

// One argument value of a basic type, saved with its type's class id. Only the unsigned and
// signed 8- to 32-bit integers, the boolean and the float are held; 0 stands for no value.
class zCGoDelegateCallArgument : public zISerializable {
  Z_REFLECT_OBJECT(zCGoDelegateCallArgument, zISerializable, 0x202f, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // "uClassId", then the value under the name that spells its type. Written by hand: the value's
  // kind is known only from the id read before it. A load that names another type, or fails,
  // constructs nothing and leaves the held value as it was.
  bool Serialize(zISerializer& serializer) override;

  // The held value; a copy of the argument owns a copy of it.
  zCValueHolder m_vValue;
};

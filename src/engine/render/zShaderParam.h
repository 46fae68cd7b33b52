#pragma once
// Shader parameters: named, typed values that feed one uniform input of a compiled shader program.
// This is the reflected base every parameter kind derives from: the program handles the value was
// last resolved for, the changed flag and the name record.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zSerializable.h"

// The name of a parameter with its id (the hash of the name; 0 for the empty name). Two parameters
// with equal ids feed the same uniform.
struct zSShaderParamName {
  zUInt32 m_uId = 0;
  zCString m_sName;
};

class zIShaderParam : public zISerializable {
  Z_REFLECT_OBJECT(zIShaderParam, zISerializable, 0x1DA1DD, abstract)

 public:
  // Label "Shaders param", version 1.1; the kinds declare their own value member.
  static void StaticConstructor(zCMetaClass* meta);

  zIShaderParam() = default;
  // The name string is released with the parameter.
  ~zIShaderParam() override = default;

  // Gives the parameter its kind's initial value.
  virtual void Reset() = 0;

  // Uniform handles for the vertex (0) and fragment (1) program; 0: the program has no such uniform.
  zUInt32 m_auParamHandles[2] = {0, 0};
  // The vertex and fragment program the handles were last resolved for (0 before the first time).
  zUInt32 m_auProgramHandles[2] = {0, 0};
  // The parameter holds a value to upload; only such parameters are uploaded.
  zUInt8 m_bChanged = 0;
  zSShaderParamName m_oName;
};

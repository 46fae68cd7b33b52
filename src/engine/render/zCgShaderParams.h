#pragma once
// The upload of a parameter set into a Cg program pair, written against the few Cg runtime calls it
// makes. The Cg module hands in the runtime; tests hand in a recorder. Handles are the 32-bit ids
// the runtime issues, never pointers; 0 means "no such parameter".

#include "common/core/zTypes.h"

class zCShaderParamSet;
class zCTexture;

class zICgParamCalls {
 public:
  virtual ~zICgParamCalls() = default;
  virtual void SetParameter1f(zUInt32 param, zFloat value) = 0;
  virtual void SetParameter1i(zUInt32 param, zInt32 value) = 0;
  virtual void SetParameter2fv(zUInt32 param, const zFloat* values) = 0;
  virtual void SetParameter3fv(zUInt32 param, const zFloat* values) = 0;
  virtual void SetParameter4fv(zUInt32 param, const zFloat* values) = 0;
  // 16 floats, column-major.
  virtual void SetMatrixParameterfc(zUInt32 param, const zFloat* values) = 0;
  virtual void SetTextureParameter(zUInt32 param, zUInt32 glTexture) = 0;
  virtual void EnableTextureParameter(zUInt32 param) = 0;
  // components: 1 to 4 floats per element.
  virtual void SetParameterArrayf(zUInt32 components, zUInt32 param, zInt32 offset, zInt32 count, const zFloat* values) = 0;
  virtual void SetMatrixParameterArrayfc(zUInt32 param, zInt32 offset, zInt32 count, const zFloat* values) = 0;
  // The element parameter k of an array parameter.
  virtual zUInt32 GetArrayParameter(zUInt32 param, zInt32 index) = 0;
};

// The compiled programs of a variant: vertex, then fragment; both 0 when it has none.
struct zSCgProgramPair {
  zUInt32 m_auProgram[2] = {0, 0};
  bool IsEmpty() const { return m_auProgram[0] == 0 && m_auProgram[1] == 0; }
};

// Uploads every changed parameter of the set into the pair. A parameter resolves its two handles
// once per pair, from the parameter of its id that the pair declares (0 for both when none), so a
// second upload against the same pair looks nothing up. A texture parameter without a texture that
// is loaded and built binds the default texture (none when that is null).
void zUploadCgShaderParams(zICgParamCalls& cg, const zSCgProgramPair& pair, zCShaderParamSet& declared,
                           zCShaderParamSet& set, const zCTexture* defaultTexture);

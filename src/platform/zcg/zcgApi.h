#pragma once
// zcg: the program's stand-in for the Cg runtime and its GL binding. It speaks the vocabulary the Cg
// render module expects (contexts, programs, profiles, parameters enumerated with Cg types, array
// and texture parameters, client states) so that the module reads as a list of Cg calls.
//
// A program is Cg source compiled through glslang's HLSL front end to SPIR-V and from there, through
// SPIRV-Cross, to a separable GLSL 4.10 compatibility program. Semantics are mapped onto the
// compatibility built-ins as Cg's ARB profiles do, so immediate-mode glVertex, glNormal, glColor
// and glTexCoord reach a bound vertex program, and a fixed-function vertex stage feeds gl_TexCoord
// to a bound fragment program. The two stages are the two stages of one program pipeline, each
// enabled and disabled on its own; a disabled stage is fixed function.
//
// Handles are 32-bit ids, 0 meaning none. Main thread only; the GL calls need a current context.

#include <cstdint>

namespace zcg {

using Context = std::uint32_t;
using Program = std::uint32_t;
using Parameter = std::uint32_t;

enum Profile : int {
  CG_PROFILE_UNKNOWN = 0,
  CG_PROFILE_GLSLV = 7008,  // vertex
  CG_PROFILE_GLSLF = 7009,  // fragment
};

enum ProfileClass : int { CG_GL_VERTEX = 8, CG_GL_FRAGMENT = 9 };

enum ProgramType : int { CG_SOURCE = 4112 };

enum NameSpace : int { CG_GLOBAL = 4108, CG_PROGRAM = 4109 };

enum Variability : int { CG_VARYING = 4101, CG_UNIFORM = 4102, CG_CONSTANT = 4103 };

enum LockingPolicy : int { CG_NO_LOCKS_POLICY = 4134, CG_THREAD_SAFE_POLICY = 4135 };

enum Type : int {
  CG_UNKNOWN_TYPE = 0,
  CG_STRUCT = 1,
  CG_ARRAY = 2,
  CG_FLOAT = 1045,
  CG_FLOAT2 = 1046,
  CG_FLOAT3 = 1047,
  CG_FLOAT4 = 1048,
  CG_FLOAT2x2 = 1054,
  CG_FLOAT3x3 = 1059,
  CG_FLOAT3x4 = 1060,
  CG_FLOAT4x4 = 1064,
  CG_INT = 1093,
  CG_INT2 = 1094,
  CG_INT3 = 1095,
  CG_INT4 = 1096,
  CG_BOOL = 1114,
  CG_SAMPLER2D = 1066,
  CG_SAMPLER3D = 1067,
  CG_SAMPLERCUBE = 1069,
};

// The one context of the process (a second call returns the same one).
Context CreateContext();
// "glslv" or "glslf".
Profile GLGetLatestProfile(ProfileClass profileClass);
// The translator has no options to choose and the runtime no locks to take: both do nothing.
void GLSetOptimalOptions(Profile profile);
void SetLockingPolicy(LockingPolicy policy);
LockingPolicy GetLockingPolicy();

// Compiles the source for the profile with the entry; args are "-DNAME=value" (or "-DNAME")
// options ending with a null, passed to the compiler's preprocessor. 0 on failure, with the
// compiler's listing in GetLastListing. No GL call is made.
Program CreateProgram(Context context, ProgramType type, const char* text, Profile profile, const char* entry,
                      const char** args);
// The listing of the last failed compile or load (empty after a clean one); never null.
const char* GetLastListing(Context context);
// Builds the GL program: false (with the GL log in the listing) when it does not link.
bool GLLoadProgram(Program program);
// Unbinds the program from its stage and frees it with its parameters.
void DestroyProgram(Program program);
// The GLSL text the program runs (for logs and tests).
const char* GetProgramTranslation(Program program);

// Parameters. The uniform parameters of the program come in the CG_PROGRAM walk; after the cross
// compilation entry uniforms and globals cannot be told apart, so all of them come there and the
// CG_GLOBAL walk has none. Vertex inputs come in the CG_PROGRAM walk as varying parameters.
Parameter GetFirstParameter(Program program, NameSpace space);
Parameter GetNextParameter(Parameter param);
// A uniform or vertex input by its Cg name.
Parameter GetNamedParameter(Program program, const char* name);
Variability GetParameterVariability(Parameter param);
const char* GetParameterName(Parameter param);
Type GetParameterType(Parameter param);
int GetArrayDimension(Parameter param);
int GetArraySize(Parameter param, int dimension);
Type GetArrayType(Parameter param);
// Element k of an array parameter; 0 out of range.
Parameter GetArrayParameter(Parameter param, int index);

// Stages. A stage draws with the program bound to it only while its profile is enabled.
void GLEnableProfile(Profile profile);
void GLDisableProfile(Profile profile);
void GLBindProgram(Program program);
// The program bound to the profile's stage while it is enabled, else 0.
Program GLGetActiveProgram(Profile profile);

// Uniform values, into the parameter's own program.
void SetParameter1f(Parameter param, float value);
void SetParameter1i(Parameter param, int value);
void SetParameter2fv(Parameter param, const float* values);
void SetParameter3fv(Parameter param, const float* values);
void SetParameter4fv(Parameter param, const float* values);
// 16 floats read column by column.
void GLSetMatrixParameterfc(Parameter param, const float* values);
// count elements from element offset, 1 to 4 floats each.
void GLSetParameterArray1f(Parameter param, long offset, long count, const float* values);
void GLSetParameterArray2f(Parameter param, long offset, long count, const float* values);
void GLSetParameterArray3f(Parameter param, long offset, long count, const float* values);
void GLSetParameterArray4f(Parameter param, long offset, long count, const float* values);
// 16 floats per matrix, column by column (fc) or row by row (fr).
void GLSetMatrixParameterArrayfc(Parameter param, long offset, long count, const float* values);
void GLSetMatrixParameterArrayfr(Parameter param, long offset, long count, const float* values);

// Samplers: each has its own texture unit, fixed when its program is loaded. Set records the
// texture; Enable binds it on the unit.
void GLSetTextureParameter(Parameter param, unsigned int glTexture);
void GLEnableTextureParameter(Parameter param);

// Vertex inputs: the array call that matches where the input's values come from (glVertexPointer,
// glNormalPointer, glColorPointer, glTexCoordPointer on its unit, or glVertexAttribPointer).
void GLEnableClientState(Parameter param);
void GLDisableClientState(Parameter param);
void GLSetParameterPointer(Parameter param, int size, unsigned int type, int stride, const void* pointer);

}  // namespace zcg

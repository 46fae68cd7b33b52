#pragma once
// The translator behind zcg's program creation: Cg source through glslang's HLSL front end to
// SPIR-V, then through SPIRV-Cross to a GLSL 4.10 compatibility program whose main feeds the Cg
// entry from the fixed-function built-ins and back, with the table of its uniforms and inputs. It
// touches no GL, so the tables can be checked without a context.

#include "platform/zcg/zcgApi.h"

#include <string>
#include <vector>

namespace zcg {

// Where a vertex input's values come from: a conventional array (as Cg's ARB profiles feed them)
// or a generic attribute.
enum InputSource {
  INPUT_VERTEX,
  INPUT_NORMAL,
  INPUT_COLOR,
  INPUT_SECONDARY_COLOR,
  INPUT_TEXCOORD,  // unit m_iIndex
  INPUT_GENERIC,   // attribute m_iIndex
};

struct TranslatedParam {
  std::string m_sName;    // the Cg name
  std::string m_sGlName;  // the name GL knows it by; arrays without their index
  Variability m_eVariability = CG_UNIFORM;
  Type m_eType = CG_UNKNOWN_TYPE;         // CG_ARRAY for arrays
  Type m_eElementType = CG_UNKNOWN_TYPE;  // arrays only
  int m_iArraySize = 0;
  // Vertex inputs only.
  InputSource m_eSource = INPUT_GENERIC;
  int m_iIndex = 0;
  int m_iComponents = 4;
};

struct TranslatedProgram {
  std::string m_sGlsl;
  std::vector<TranslatedParam> m_aParams;  // uniforms first, then vertex inputs
};

// Compiles the text for the stage with the entry and the "-DNAME=value" options (null-terminated
// list, may be null). False with the reason in listing.
bool Translate(bool vertex, const char* text, const char* entry, const char** args, TranslatedProgram& out,
               std::string& listing);

}  // namespace zcg

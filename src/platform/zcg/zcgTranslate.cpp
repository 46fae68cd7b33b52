/*
 * Turns one entry function of a Cg program into GLSL 4.10 text and a list of its parameters.
 * glslang reads the source as HLSL and produces SPIR-V, SPIRV-Cross turns that into GLSL, and text
 * edits then connect inputs and outputs to compatibility built-ins chosen by semantic. The list
 * holds uniform block members first, then samplers, then the inputs of a vertex program. Names and
 * decorations have to be set before SPIRV-Cross compiles, while the final GLSL names are read
 * after it. A failure returns false with the reason in the listing.
 */
#include "platform/zcg/zcgTranslate.h"

// glslang's headers declare the HLSL front end only with ENABLE_HLSL, which the library defines.
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_glsl.hpp>

#include <cctype>
#include <cstring>
#include <mutex>
#include <sstream>

namespace zcg {

namespace {

// Cg accepts type names and words that HLSL reserves; the prelude maps them before glslang sees
// the text. Renamed identifiers carry kRenamed in front and lose it again in the parameter names.
constexpr const char* kRenamed = "zcg_kw_";
// A macro replaces whole tokens only, so each vector width needs its own line. A uniform called
// texture reaches glslang as zcg_kw_texture. The last line ends with a newline because
// AppendDefines adds its own lines directly behind it.
constexpr const char* kPrelude =
    "#define fixed half\n#define fixed2 half2\n#define fixed3 half3\n#define fixed4 half4\n"
    "#define fixed3x3 half3x3\n#define fixed4x4 half4x4\n"
    "#define vec2 float2\n#define vec3 float3\n#define vec4 float4\n"
    "#define ivec2 int2\n#define ivec3 int3\n#define ivec4 int4\n"
    "#define mat3 float3x3\n#define mat4 float4x4\n"
    "#define texture zcg_kw_texture\n#define point zcg_kw_point\n#define line zcg_kw_line\n"
    "#define triangle zcg_kw_triangle\n#define linear zcg_kw_linear\n#define centroid zcg_kw_centroid\n"
    "#define shared zcg_kw_shared\n#define noperspective zcg_kw_noperspective\n";

// glslang needs InitializeProcess before its first use in the process; call_once also makes a
// second thread wait until it has finished.
void InitGlslangOnce() {
  static std::once_flag once;
  std::call_once(once, [] { glslang::InitializeProcess(); });
}

// Cuts the prefix only at the very front: zcg_kw_point becomes point, and other names come back
// unchanged.
std::string CgName(const std::string& name) {
  const size_t n = std::strlen(kRenamed);
  return name.compare(0, n, kRenamed) == 0 ? name.substr(n) : name;
}

// "-DNAME=value" becomes "#define NAME value", "-DNAME" "#define NAME 1", as a C compiler reads
// them; other options are not the preprocessor's and are ignored.
void AppendDefines(std::string& preamble, const char** args) {
  // The list ends at a null pointer, and a null list means no options.
  for (; args && *args; ++args) {
    const char* arg = *args;
    if (std::strncmp(arg, "-D", 2) != 0 || !arg[2]) continue;
    std::string define(arg + 2);
    // The first equals sign separates name and value, so -DA=b=c defines A as b=c, and -DA=
    // defines A as nothing.
    const size_t eq = define.find('=');
    preamble += "#define ";
    if (eq == std::string::npos) {
      preamble += define + " 1\n";
    } else {
      preamble += define.substr(0, eq) + " " + define.substr(eq + 1) + "\n";
    }
  }
}

Type ScalarOrVectorType(const spirv_cross::SPIRType& t) {
  using B = spirv_cross::SPIRType::BaseType;
  // The switch below looks at vecsize alone and would take a 4x4 matrix for a vector of four, so
  // matrices are settled before it. Shapes not listed here, and matrices of other base types, are
  // CG_UNKNOWN_TYPE.
  if (t.columns == 4 && t.vecsize == 4 && t.basetype == B::Float) return CG_FLOAT4x4;
  if (t.columns == 3 && t.vecsize == 3 && t.basetype == B::Float) return CG_FLOAT3x3;
  if (t.columns == 2 && t.vecsize == 2 && t.basetype == B::Float) return CG_FLOAT2x2;
  if (t.columns == 4 && t.vecsize == 3 && t.basetype == B::Float) return CG_FLOAT3x4;
  if (t.columns != 1) return CG_UNKNOWN_TYPE;
  switch (t.basetype) {
    case B::Float:
    case B::Half: {
      static const Type kFloats[] = {CG_FLOAT, CG_FLOAT2, CG_FLOAT3, CG_FLOAT4};
      // vecsize runs from 1 to 4, so a vector of three reads entry 2, CG_FLOAT3.
      return kFloats[t.vecsize - 1];
    }
    // Signed and unsigned integers share the CG_INT types, so the difference is lost to the
    // caller.
    case B::Int:
    case B::UInt: {
      static const Type kInts[] = {CG_INT, CG_INT2, CG_INT3, CG_INT4};
      return kInts[t.vecsize - 1];
    }
    case B::Boolean: return t.vecsize == 1 ? CG_BOOL : CG_UNKNOWN_TYPE;
    case B::SampledImage:
      switch (t.image.dim) {
        case spv::Dim2D: return CG_SAMPLER2D;
        case spv::Dim3D: return CG_SAMPLER3D;
        case spv::DimCube: return CG_SAMPLERCUBE;
        default: return CG_UNKNOWN_TYPE;
      }
    default: return CG_UNKNOWN_TYPE;
  }
}

// The parameter's type fields from a SPIR-V type: one-dimensional arrays keep their element type
// and size; structs and deeper arrays are CG_STRUCT and CG_UNKNOWN_TYPE, which the engine skips.
void SetParamType(TranslatedParam& p, const spirv_cross::SPIRType& t) {
  // Tested before the array dimensions, so an array of structs is CG_STRUCT as well.
  if (t.basetype == spirv_cross::SPIRType::Struct) {
    p.m_eType = CG_STRUCT;
    return;
  }
  if (t.array.empty()) {
    p.m_eType = ScalarOrVectorType(t);
    return;
  }
  // Without the literal flag, array[0] holds the id of a constant and not a size. Whatever is
  // refused here keeps the default type fields.
  if (t.array.size() == 1 && t.array_size_literal[0]) {
    p.m_eType = CG_ARRAY;
    // ScalarOrVectorType does not look at the array dimensions, so the array's own type yields the
    // element type.
    p.m_eElementType = ScalarOrVectorType(t);
    p.m_iArraySize = int(t.array[0]);
  }
}

std::string Upper(std::string s) {
  // toupper is undefined for negative values other than EOF, which a plain char may hold, hence
  // the cast.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The semantic without its index, and the index (0 when none is written).
void SplitSemantic(const std::string& semantic, std::string& name, int& index) {
  // Steps back over the digits at the end: texcoord12 gives TEXCOORD and 12, COLOR gives COLOR and
  // 0.
  size_t end = semantic.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(semantic[end - 1]))) --end;
  // Semantics are not case sensitive, so Translate compares them in upper case.
  name = Upper(semantic.substr(0, end));
  index = end < semantic.size() ? std::atoi(semantic.c_str() + end) : 0;
}

// An expression of n components from one of m components: cut by swizzle, or padded as Cg pads a
// vector that feeds a wider one (zeros, then 1 in w).
std::string Convert(const std::string& expr, int from, int to) {
  static const char* kSwizzles[] = {"", ".x", ".xy", ".xyz"};
  // From four components to two gives expr.xy, from two to four gives vec4(expr, 0.0, 1.0), and
  // from three to four adds only the 1.0.
  if (from == to) return expr;
  if (from > to) return expr + kSwizzles[to];
  static const char* kVecs[] = {"", "float", "vec2", "vec3", "vec4"};
  std::string pad;
  // i is the component being filled, and 3 is w.
  for (int i = from; i < to; ++i) pad += (i == 3) ? ", 1.0" : ", 0.0";
  return std::string(kVecs[to]) + "(" + expr + pad + ")";
}

// One copy between a shader variable and a GLSL built-in, which Translate writes into the new
// main. The two component counts tell Convert whether to cut or to pad.
struct Rewire {
  std::string m_sName;  // the GLSL variable
  std::string m_sExpr;  // the built-in it is copied from (input) or to (output)
  int m_iVarComponents = 4;
  int m_iBuiltinComponents = 4;
};

// Turns "layout(location = 0) in vec2 name;" (with any qualifiers) into "vec2 name;".
bool MakeGlobal(std::string& glsl, const std::string& name) {
  std::istringstream in(glsl);
  std::string line, outText;
  bool done = false;
  while (std::getline(in, line)) {
    if (!done) {
      // The leading space and the semicolon make the match exact, so a search for zcg_in1 does not
      // hit zcg_in10.
      const std::string tail = " " + name + ";";
      // The direction may follow other qualifiers, such as a layout, or open the line. startsIo
      // covers the second case, where no space stands in front of it.
      const size_t io = line.find(" in ") != std::string::npos ? line.find(" in ") : line.find(" out ");
      const bool startsIo = line.rfind("in ", 0) == 0 || line.rfind("out ", 0) == 0;
      if (line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0 &&
          (io != std::string::npos || startsIo)) {
        // Goes past the direction word and the space behind it. In "layout(location = 0) in vec2
        // zcg_in0;" the type starts at vec2, and all before it is dropped.
        const size_t typeStart = startsIo ? line.find(' ') + 1 : line.find(' ', io + 1) + 1;
        const size_t typeEnd = line.size() - tail.size();
        line = line.substr(typeStart, typeEnd - typeStart) + " " + name + ";";
        done = true;
      }
    }
    outText += line;
    outText += '\n';
  }
  // When no declaration matched, the lines are unchanged and the result is false, which tells the
  // caller to leave out the copy.
  glsl.swap(outText);
  return done;
}

int Components(const spirv_cross::SPIRType& t) { return int(t.vecsize); }

}  // namespace

// After a failure out may already hold parameters, but its GLSL stays empty because that is filled
// in the last step. No GL context is needed.
bool Translate(bool vertex, const char* text, const char* entry, const char** args, TranslatedProgram& out,
               std::string& listing) {
  listing.clear();
  out = TranslatedProgram();
  if (!text || !entry) {
    listing = "no source or no entry";
    return false;
  }
  InitGlslangOnce();
  const EShLanguage stage = vertex ? EShLangVertex : EShLangFragment;
  std::string preamble = kPrelude;
  AppendDefines(preamble, args);

  std::vector<unsigned int> spirv;
  {
    // The enclosing block releases the glslang objects as soon as the SPIR-V words have been taken
    // out.
    glslang::TShader shader(stage);
    shader.setStrings(&text, 1);
    shader.setPreamble(preamble.c_str());
    // One call names the entry in the SPIR-V and the other the function in the source; here both
    // get the same name.
    shader.setEntryPoint(entry);
    shader.setSourceEntryPoint(entry);
    shader.setEnvInput(glslang::EShSourceHlsl, stage, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    // Keeps every semantic as a decoration string, which the mapping onto the built-ins reads.
    shader.setEnvTargetHlslFunctionality1();
    // Resources without a binding or location in the source get one from mapIO below.
    shader.setAutoMapBindings(true);
    shader.setAutoMapLocations(true);
    // The DX9 mode makes glslang read samplers and semantics in the older style that Cg source
    // uses.
    const EShMessages messages = EShMessages(EShMsgSpvRules | EShMsgReadHlsl | EShMsgHlslDX9Compatible);
    if (!shader.parse(GetDefaultResources(), 100, false, messages)) {
      listing = std::string(shader.getInfoLog()) + shader.getInfoDebugLog();
      return false;
    }
    // Declared after the shader and therefore destroyed before it, which matters because the
    // program keeps a pointer to the shader.
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(messages) || !program.mapIO()) {
      listing = std::string(program.getInfoLog()) + program.getInfoDebugLog();
      return false;
    }
    spv::SpvBuildLogger logger;
    glslang::SpvOptions options;
    // Without the optimiser the HLSL legalisation passes do not run, and local sampler variables
    // stay in the SPIR-V where GLSL cannot express them.
    options.disableOptimizer = false;
    glslang::GlslangToSpv(*program.getIntermediate(stage), spirv, &logger, &options);
    const std::string messagesText = logger.getAllMessages();
    // GlslangToSpv has no return value, so an empty word list is the sign of failure.
    if (spirv.empty()) {
      listing = messagesText.empty() ? "no SPIR-V produced" : messagesText;
      return false;
    }
  }

  try {
    // SPIRV-Cross reports errors by throwing, and the handler at the end turns them into listing
    // text. The words are moved in, so spirv must not be read from here on.
    spirv_cross::CompilerGLSL glsl(std::move(spirv));
    spirv_cross::CompilerGLSL::Options options;
    // GLSL 4.10 belongs to the first GL version with separate shader objects in core, on which the
    // runtime's loading and pipelines rest.
    options.version = 410;
    options.es = false;
    // A uniform block comes out as a plain uniform struct, so its members can be set one at a time
    // by location, without a buffer object.
    options.emit_uniform_buffer_as_plain_uniforms = true;
    glsl.set_common_options(options);
    const spirv_cross::ShaderResources resources = glsl.get_shader_resources();

    // Ties a parameter to its block member, so that its GLSL name can be filled in once compile
    // has settled it.
    struct Member {
      size_t m_uParam;
      spirv_cross::TypeID m_uType;
      uint32_t m_uIndex;
      uint32_t m_uVariable;
    };
    std::vector<Member> members;
    int block = 0;
    for (const spirv_cross::Resource& r : resources.uniform_buffers) {
      const spirv_cross::SPIRType& type = glsl.get_type(r.base_type_id);
      glsl.set_name(r.id, "zcg_u" + std::to_string(block++));
      for (uint32_t i = 0; i < uint32_t(type.member_types.size()); ++i) {
        TranslatedParam p;
        // The Cg name is taken now because compile may rename members that clash with GLSL words.
        p.m_sName = CgName(glsl.get_member_name(r.base_type_id, i));
        SetParamType(p, glsl.get_type(type.member_types[i]));
        // The data arrives in Cg's order and the upload chooses the transpose flag.
        glsl.unset_member_decoration(r.base_type_id, i, spv::DecorationRowMajor);
        glsl.set_member_decoration(r.base_type_id, i, spv::DecorationColMajor);
        // The list size before the push_back is the index that the new parameter will have.
        members.push_back({out.m_aParams.size(), r.base_type_id, i, r.id});
        out.m_aParams.push_back(p);
      }
    }
    std::vector<std::pair<size_t, uint32_t>> samplers;
    int samplerCount = 0;
    for (const spirv_cross::Resource& r : resources.sampled_images) {
      TranslatedParam p;
      p.m_sName = CgName(glsl.get_name(r.id));
      SetParamType(p, glsl.get_type(r.type_id));
      // glslang gives every sampler binding 0; the units are set when the program is loaded.
      glsl.unset_decoration(r.id, spv::DecorationBinding);
      glsl.set_name(r.id, "zcg_s" + std::to_string(samplerCount++));
      samplers.push_back({out.m_aParams.size(), r.id});
      out.m_aParams.push_back(p);
    }

    std::vector<Rewire> ins, outs;
    // Vertex inputs whose semantic has no fixed place below take generic attributes 8, 9 and so
    // on, in the order they come.
    int nextGeneric = 8;
    // Counts inputs and outputs together, so after two inputs the first output is zcg_out2.
    int interfaceCount = 0;
    for (const spirv_cross::Resource& r : resources.stage_inputs) {
      const spirv_cross::SPIRType& type = glsl.get_type(r.type_id);
      std::string semantic;
      int index = 0;
      SplitSemantic(glsl.get_decoration_string(r.id, spv::DecorationUserSemantic), semantic, index);
      // Saved before the variable receives the generated name, which MakeGlobal later looks for in
      // the text.
      const std::string cgName = CgName(glsl.get_name(r.id));
      const std::string name = "zcg_in" + std::to_string(interfaceCount++);
      glsl.set_name(r.id, name);
      const int n = Components(type);
      if (vertex) {
        TranslatedParam p;
        p.m_sName = cgName;
        p.m_eVariability = CG_VARYING;
        SetParamType(p, type);
        p.m_iComponents = n;
        std::string builtin;
        int builtinComponents = 4;
        // The conventional arrays carry floats; anything else comes through a generic attribute.
        const bool floats = type.basetype == spirv_cross::SPIRType::Float;
        if (floats && (semantic == "POSITION" || semantic == "SV_POSITION")) {
          p.m_eSource = INPUT_VERTEX;
          builtin = "gl_Vertex";
        } else if (floats && semantic == "NORMAL") {
          p.m_eSource = INPUT_NORMAL;
          builtin = "gl_Normal";
          // gl_Normal is a vec3, while the other built-ins used for vertex inputs are vec4.
          builtinComponents = 3;
        } else if (floats && semantic == "COLOR" && index == 0) {
          p.m_eSource = INPUT_COLOR;
          builtin = "gl_Color";
        } else if (floats && semantic == "COLOR" && index == 1) {
          p.m_eSource = INPUT_SECONDARY_COLOR;
          builtin = "gl_SecondaryColor";
        } else if (floats && semantic == "TEXCOORD" && index < 8) {
          p.m_eSource = INPUT_TEXCOORD;
          p.m_iIndex = index;
          builtin = "gl_MultiTexCoord" + std::to_string(index);
        } else {
          p.m_eSource = INPUT_GENERIC;
          if (semantic == "ATTR") p.m_iIndex = index;
          else if (semantic == "BLENDWEIGHT") p.m_iIndex = 1;
          else if (semantic == "BLENDINDICES") p.m_iIndex = 7;
          else if (semantic == "TANGENT") p.m_iIndex = 14;
          else if (semantic == "BINORMAL") p.m_iIndex = 15;
          else p.m_iIndex = nextGeneric++;
          // GLSetParameterPointer hands the same m_iIndex to glVertexAttribPointer, so the
          // location in the shader has to equal it; ATTR3 uses 3 on both sides.
          glsl.set_decoration(r.id, spv::DecorationLocation, uint32_t(p.m_iIndex));
          p.m_sGlName = name;
        }
        // A float2 input with TEXCOORD0 is filled from gl_MultiTexCoord0.xy. Generic inputs have
        // no built-in and stay declared as in variables.
        if (!builtin.empty()) ins.push_back({name, builtin, n, builtinComponents});
        out.m_aParams.push_back(p);
      } else {
        // Fragment inputs come from the stage before and are not listed as parameters. One whose
        // semantic has no built-in here stays an ordinary in variable.
        std::string builtin;
        if (semantic == "TEXCOORD" && index < 8) builtin = "gl_TexCoord[" + std::to_string(index) + "]";
        else if (semantic == "COLOR" && index == 0) builtin = "gl_Color";
        else if (semantic == "COLOR" && index == 1) builtin = "gl_SecondaryColor";
        else if (semantic == "VPOS" || semantic == "SV_POSITION") builtin = "gl_FragCoord";
        if (!builtin.empty()) ins.push_back({name, builtin, n, 4});
      }
    }
    for (const spirv_cross::Resource& r : resources.stage_outputs) {
      const spirv_cross::SPIRType& type = glsl.get_type(r.type_id);
      std::string semantic;
      int index = 0;
      SplitSemantic(glsl.get_decoration_string(r.id, spv::DecorationUserSemantic), semantic, index);
      const std::string name = "zcg_out" + std::to_string(interfaceCount++);
      glsl.set_name(r.id, name);
      const int n = Components(type);
      // Vertex outputs must land where the fragment inputs above read: TEXCOORD2 passes through
      // gl_TexCoord[2] on both sides, and COLOR0 goes out by gl_FrontColor and comes in as
      // gl_Color. Using built-ins also lets one stage work beside a fixed-function one.
      std::string builtin;
      int builtinComponents = 4;
      if (vertex) {
        if (semantic == "POSITION" || semantic == "SV_POSITION") builtin = "gl_Position";
        else if (semantic == "COLOR" && index == 0) builtin = "gl_FrontColor";
        else if (semantic == "COLOR" && index == 1) builtin = "gl_FrontSecondaryColor";
        else if (semantic == "TEXCOORD" && index < 8) builtin = "gl_TexCoord[" + std::to_string(index) + "]";
        else if (semantic == "PSIZE") builtin = "gl_PointSize", builtinComponents = 1;
        else if (semantic == "FOG") builtin = "gl_FogFragCoord", builtinComponents = 1;
      } else {
        // Depth is a single float built-in. Colour outputs stay declared variables, and the
        // semantic's index becomes their location, so COLOR1 writes to location 1.
        if (semantic == "DEPTH" || semantic == "SV_DEPTH") builtin = "gl_FragDepth", builtinComponents = 1;
        else if (semantic == "COLOR" || semantic == "SV_TARGET")
          glsl.set_decoration(r.id, spv::DecorationLocation, uint32_t(index));
      }
      if (!builtin.empty()) outs.push_back({name, builtin, n, builtinComponents});
    }

    // The names and decorations set so far go into this text; a later change to them would not
    // reach it.
    std::string source = glsl.compile();

    // GLLoadProgram passes these names to glGetUniformLocation, so they have to match the text
    // exactly. A member tint of the first block becomes zcg_u0.tint.
    for (const Member& m : members) {
      out.m_aParams[m.m_uParam].m_sGlName =
          glsl.get_name(m.m_uVariable) + "." + glsl.get_member_name(m.m_uType, m.m_uIndex);
    }
    for (const auto& s : samplers) out.m_aParams[s.first].m_sGlName = glsl.get_name(s.second);

    // The entry runs inside a main that copies the built-ins in and out around it.
    const size_t mainAt = source.find("void main()");
    if (mainAt == std::string::npos) {
      listing = "the cross-compiled program has no main";
      return false;
    }
    // The wrapper needs the name main for itself, so the translated entry gives it up.
    source.replace(mainAt, std::strlen("void main()"), "void zcg_main()");
    std::string wrapper = "\nvoid main()\n{\n";
    for (const Rewire& w : ins) {
      // An in variable is read-only, so it has to become a plain global before main can fill it.
      // One with no declaration in the text is skipped, as a copy into it would not compile.
      if (!MakeGlobal(source, w.m_sName)) continue;
      if (!w.m_sExpr.empty())
        wrapper += "    " + w.m_sName + " = " + Convert(w.m_sExpr, w.m_iBuiltinComponents, w.m_iVarComponents) + ";\n";
    }
    wrapper += "    zcg_main();\n";
    for (const Rewire& w : outs) {
      // Outputs are copied after the call, once the entry has written them. A four-component
      // position in zcg_out2 is assigned to gl_Position as it is, while a three-component one
      // becomes vec4(zcg_out2, 1.0).
      if (!MakeGlobal(source, w.m_sName)) continue;
      wrapper += "    " + w.m_sExpr + " = " + Convert(w.m_sName, w.m_iVarComponents, w.m_iBuiltinComponents) + ";\n";
    }
    wrapper += "}\n";
    source += wrapper;
    const size_t version = source.find("#version 410");
    // gl_Vertex, gl_TexCoord and the other fixed-function built-ins exist only in the
    // compatibility profile, so the plain version line would make the wrapper fail to compile.
    if (version != std::string::npos) source.replace(version, std::strlen("#version 410"), "#version 410 compatibility");
    out.m_sGlsl.swap(source);
  } catch (const std::exception& e) {
    listing = std::string("cross-compilation failed: ") + e.what();
    return false;
  }
  return true;
}

}  // namespace zcg

/*
 * Turns shader files into GLSL programs in two stages. Creating a variant derives its vertex and
 * fragment paths, preprocesses and compiles both, and stores the two shaders with program name 0.
 * The first bind links them, records the program as current and declares its active uniforms as
 * the variant's parameters; later binds just use it. Failures at either stage go through one
 * reporter that maps compiler lines back to the source file and logs a single line. Releasing
 * undoes both stages and may be called on a variant that was never compiled or linked.
 */
#include "engine/glrender/zGlRenderModule.h"

#include "common/core/zLog.h"
#include "common/core/zPathText.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/shadergraph/zShaderDefines.h"
#include "engine/shadergraph/zShaderPreprocessor.h"

#include <GL/glew.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// Counts attempts, so files that are missing or fail to preprocess are included.
zUInt32 g_uPreprocessedSources = 0;

// Compiles one shader of the kind from the preprocessed file; 0 on failure, with nothing left.
GLuint CompileGlslFile(GLenum kind, const zCStringView& path, const zSShaderVariantKey& key) {
  zCString source;
  // Filled by the preprocessor and used on failure to translate line numbers of the expanded text
  // into the file's own.
  zCTArray<zUInt32> lines;
  if (!zPreprocessShaderSource(path, key, source, &lines)) return 0;
  const GLuint shader = glCreateShader(kind);
  const GLchar* text = source.GetText();
  // With an explicit length GL does not look for a terminating zero.
  const GLint length = GLint(source.GetLength());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint logLength = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  char log[2048] = {};
  // The reported length includes the terminating zero, so 0 or 1 means an empty log. A longer log
  // is cut to the buffer and still terminated.
  if (logLength >= 2) glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
  zTellShaderFailure(path, "does not compile", zCStringView::FromSz(log), &lines);
  glDeleteShader(shader);
  return 0;
}

// Every active uniform of a type the parameter upload knows becomes a parameter of the variant.
void DeclareUniforms(zCShaderVariant& variant, GLuint program) {
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[512] = {};
    GLint size = 0;
    GLenum type = 0;
    // GL writes at most 511 bytes including the terminator, so a longer uniform name arrives cut
    // short.
    glGetActiveUniform(program, GLuint(i), 511, nullptr, &size, &type, name);
    const zSShaderParamName id = zMakeShaderParamName(zCStringView::FromSz(name));
    switch (type) {
      case GL_FLOAT: variant.m_oParams.AddFloatParam(id); break;
      case GL_INT: variant.m_oParams.AddIntParam(id); break;
      case GL_FLOAT_VEC2: variant.m_oParams.AddVec2Param(id); break;
      case GL_FLOAT_VEC3: variant.m_oParams.AddVec3Param(id); break;
      case GL_FLOAT_VEC4: variant.m_oParams.AddVec4Param(id); break;
      case GL_FLOAT_MAT4: variant.m_oParams.AddMatrix4Param(id); break;
      case GL_SAMPLER_2D: variant.m_oParams.AddTextureParam(id); break;
      // Uniforms of other types, such as matrices that are not 4 x 4, get no parameter and cannot
      // be set through the variant.
      default: break;
    }
  }
}

}  // namespace

bool zPreprocessShaderSource(const zCStringView& path, const zSShaderVariantKey& key, zCString& output,
                             zCTArray<zUInt32>* lineMap) {
  ++g_uPreprocessedSources;
  if (zPreprocessShaderFile(path, key, output, lineMap)) return true;
  const zCString shown = zEscapedForLine(zPathFromDataRoot(path));
  // The file is looked up only after the failure, to tell a missing file from one with faulty
  // content.
  zLogErrorOnce("%s: %s; %s", shown.GetText(), zIsFile(path) ? "cannot be preprocessed" : "is missing", kShaderStandIn);
  return false;
}

void zTellShaderFailure(const zCStringView& path, zSz what, const zCStringView& listing, const zCTArray<zUInt32>* lineMap) {
  const zCStringView shown = zPathFromDataRoot(path);
  // The HLSL parser names a line of the text it was given as "(N)", the others as "0:N": both are
  // put into the form the line map turns into the file's own lines.
  std::string named;
  // First pass: "(12): error" becomes "0:12: error". Digits must run right up to the closing
  // bracket, so "(12,5)" is copied unchanged.
  for (zUInt32 i = 0; i < listing.GetLength(); ++i) {
    const char c = listing.GetText()[i];
    zUInt32 end = i + 1;
    while (c == '(' && end < listing.GetLength() && std::isdigit(static_cast<unsigned char>(listing.GetText()[end]))) ++end;
    if (c == '(' && end > i + 1 && end < listing.GetLength() && listing.GetText()[end] == ')') {
      named += "0:";
      named.append(listing.GetText() + i + 1, end - i - 1);
      // Continues at the closing bracket, which the loop's increment then steps over.
      i = end;
      continue;
    }
    named += c;
  }
  const zCStringView namedView(named.data(), zUInt32(named.size()));
  const zCString mapped = lineMap ? zMapShaderListingLines(namedView, *lineMap, shown) : zCString(namedView);
  // One line: the compiler's lines joined, without blank ones and its closing count of errors.
  std::string text;
  const char* at = mapped.GetText();
  // Second pass: takes one line at a time, trims it and joins what is left, so "a", an empty line
  // and "b" become "a; b".
  for (const char* end = at; *at; at = end) {
    end = at;
    while (*end && *end != '\n') ++end;
    std::string part(at, end);
    // Steps over the line break; at the end of the text it stays on the terminator, which ends the
    // outer loop.
    if (*end) ++end;
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.pop_back();
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.erase(0, 1);
    if (part.empty() || part.find("compilation errors") != std::string::npos) continue;
    if (!text.empty()) text += "; ";
    text += part;
  }
  // Reached when the log was empty or held nothing but dropped lines, so the message still has a
  // reason part.
  if (text.empty()) text = "no reason given";
  zLogErrorOnce("%s: %s: %s; %s", zEscapedForLine(shown).GetText(), what,
                zEscapedForLine(zCStringView(text.data(), zUInt32(text.size()))).GetText(), kShaderStandIn);
}

zUInt32 zGetPreprocessedShaderSourceCount() { return g_uPreprocessedSources; }

void zUseDefaultVertexSourceIfMissing(zCString& vertex, const zCStringView& defaultName) {
  // An existing vertex file is kept. Otherwise the path becomes the default's name in the folder
  // of the "shaders" archive, or the bare name when no such archive is found.
  if (zIsFile(vertex)) return;
  const zCArchive* archive = zFindArchive("shaders"_zl, true);
  vertex.AssignJoin({archive ? zCStringView(archive->GetFolder()) : zEmptyViewA, defaultName});
}

void zGetGlslSourcePaths(const zCStringView& shaderPath, zCString& vertex, zCString& fragment) {
  zCString base(shaderPath);
  // For example "wall.cg.px" becomes "wall.gl.px", then "wall.gl", which gives "wall.gl.px" for
  // the fragment and "wall.gl.vx" for the vertex source.
  base.ReplaceText(".cg."_zl, ".gl."_zl);
  base.RemoveAll(".vx"_zl);
  base.RemoveAll(".px"_zl);
  fragment.AssignJoin({base, ".px"_zl});
  vertex.AssignJoin({base, ".vx"_zl});
  zUseDefaultVertexSourceIfMissing(vertex, "_default_vx.gl.vx"_zl);
}

bool zCompileGlslVariant(zCShaderVariant& variant, const zCStringView& vertexPath, const zCStringView& fragmentPath) {
  const GLuint vertex = CompileGlslFile(GL_VERTEX_SHADER, vertexPath, variant.m_oKey);
  if (!vertex) return false;
  const GLuint fragment = CompileGlslFile(GL_FRAGMENT_SHADER, fragmentPath, variant.m_oKey);
  if (!fragment) {
    // The vertex shader has no owner yet, so it must be deleted here or it would leak.
    glDeleteShader(vertex);
    return false;
  }
  // Already null when CreateShaderVariant calls, because that releases the former program first.
  delete variant.m_pGlProgram;
  // Program name 0 marks the pair as not linked yet; BindShaderVariant links it on first use.
  variant.m_pGlProgram = new zSGlslProgram{fragment, vertex, 0};
  return true;
}

bool zCGlRenderModule::CreateShaderVariant(zCShaderVariant* variant) {
  if (!variant->m_pShader) return true;
  // Released before compiling, so a failed compile leaves the variant without a program, and
  // binding it does nothing.
  ReleaseShaderVariant(variant);
  zCString path, vertex, fragment;
  variant->m_pShader->GetRef().GetFilePath(path);
  zGetGlslSourcePaths(path, vertex, fragment);
  return zCompileGlslVariant(*variant, vertex, fragment);
}

bool zCGlRenderModule::ReleaseShaderVariant(zCShaderVariant* variant) {
  zSGlslProgram* object = variant->m_pGlProgram;
  if (!object) return true;
  if (object->m_uProgram) {
    // Unbound first, so that m_uCurrentProgram does not keep the name of a deleted program, which
    // GL may give out again.
    if (m_uCurrentProgram == object->m_uProgram) UnbindShader();
    glDeleteProgram(object->m_uProgram);
  }
  glDeleteShader(object->m_uVertexShader);
  glDeleteShader(object->m_uFragmentShader);
  delete object;
  variant->m_pGlProgram = nullptr;
  return true;
}

void zCGlRenderModule::BindShaderVariant(zCShaderVariant* variant) {
  zSGlslProgram* object = variant ? variant->m_pGlProgram : nullptr;
  // Nothing to bind: the program bound before stays in use.
  if (!object) return;
  if (object->m_uProgram) {
    glUseProgram(object->m_uProgram);
    m_uCurrentProgram = object->m_uProgram;
    return;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, object->m_uVertexShader);
  glAttachShader(program, object->m_uFragmentShader);
  glLinkProgram(program);
  // GL hands out one pending error per call, so this empties the queue; success is judged by the
  // link status alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    // Tried again at every bind: told once.
    zCString path;
    if (variant->m_pShader) variant->m_pShader->GetRef().GetFilePath(path);
    zTellShaderFailure(path, "does not link", zCStringView::FromSz(log), nullptr);
    // The stored program name stays 0, and the program bound before this call stays current.
    glDeleteProgram(program);
    return;
  }
  object->m_uProgram = program;
  glUseProgram(program);
  m_uCurrentProgram = program;
  // Active uniforms are known only after a successful link, so parameters are declared here, once
  // per linked program.
  DeclareUniforms(*variant, program);
}

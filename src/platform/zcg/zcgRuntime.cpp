/*
 * Runs translated shader programs as OpenGL separable programs in a program pipeline, behind an
 * API of numeric handles. CreateProgram translates the text and makes parameter handles,
 * GLLoadProgram links the GLSL and looks up locations and texture units, and a bound program whose
 * profile is enabled enters the current context's pipeline through ApplyStages. Handles are looked
 * up in one shared State, and an unknown one is ignored or answered with 0 or another neutral
 * value. Load a program before setting its uniforms or binding it: uniform values set earlier are
 * dropped, and loading alone does not update the pipeline.
 */
#include "platform/zcg/zcgApi.h"
#include "platform/zcg/zcgTranslate.h"

#include <GL/glew.h>
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zcg {

namespace {

// Both stages draw on one set of texture units, so the two ranges must not overlap, or a vertex
// sampler could replace the texture of a fragment sampler.
constexpr int kFragmentUnits = 0;  // fragment samplers take units 0 to 15
constexpr int kVertexUnits = 16;   // vertex samplers 16 to 31
constexpr int kUnitsPerStage = 16;

// Lives from a successful CreateProgram to DestroyProgram. Entry i of m_aParams is the handle for
// entry i of the translated parameters, so neither list may be reordered or resized alone.
struct ProgramRecord {
  Profile m_eProfile = CG_PROFILE_UNKNOWN;
  TranslatedProgram m_oTranslated;
  std::vector<Parameter> m_aParams;  // one per translated parameter, same order
  GLuint m_uGl = 0;                  // the separable GL program once loaded
};

struct ParamRecord {
  Program m_uProgram = 0;
  // An element handle carries the index of its array, so Resolve finds the array's description for
  // both kinds of handle.
  int m_iIndex = 0;     // into the program's translated parameters
  int m_iElement = -1;  // element of an array, or -1 for the whole parameter
  // Stays empty for varying parameters and for element handles; Location reads an element's
  // location from the record of the whole array.
  std::vector<GLint> m_aLocations;  // per element for arrays, one otherwise; filled at load
  std::vector<Parameter> m_aElements;  // made on first request
  int m_iUnit = -1;     // samplers: the texture unit
  // Kept until GLEnableTextureParameter binds it, so it may be set before the program is loaded.
  GLuint m_uTexture = 0;
};

// The data behind all handles. Nothing here takes a lock, so calls must not overlap between
// threads.
struct State {
  LockingPolicy m_ePolicy = CG_THREAD_SAFE_POLICY;
  std::string m_sListing;
  std::unordered_map<Program, std::unique_ptr<ProgramRecord>> m_oPrograms;
  // Resolve hands out pointers into this map. An unordered_map does not move its entries when it
  // grows, so the pointers survive new handles and end only when their entry is erased.
  std::unordered_map<Parameter, ParamRecord> m_oParams;
  // Handles count up from 1 because 0 means no program, both as a return value and in m_auBound.
  std::uint32_t m_uNextProgram = 1;
  std::uint32_t m_uNextParam = 1;
  // Per stage (0 vertex, 1 fragment): the bound program and whether the profile is enabled.
  Program m_auBound[2] = {0, 0};
  bool m_abEnabled[2] = {false, false};
  // Pipelines are container objects that contexts do not share: one per context.
  std::map<void*, GLuint> m_oPipelines;
};

State& S() {
  static State state;
  return state;
}

// The result indexes m_auBound and m_abEnabled, so -1 has to be turned away before it is used.
int StageOf(Profile profile) { return profile == CG_PROFILE_GLSLV ? 0 : profile == CG_PROFILE_GLSLF ? 1 : -1; }

ProgramRecord* FindProgram(Program program) {
  auto it = S().m_oPrograms.find(program);
  return it == S().m_oPrograms.end() ? nullptr : it->second.get();
}

ParamRecord* FindParam(Parameter param) {
  auto it = S().m_oParams.find(param);
  return it == S().m_oParams.end() ? nullptr : &it->second;
}

// The parameter's record, its program and its translated description, all or none.
struct Resolved {
  ParamRecord* m_pParam = nullptr;
  ProgramRecord* m_pProgram = nullptr;
  const TranslatedParam* m_pInfo = nullptr;
  explicit operator bool() const { return m_pParam != nullptr; }
};

// An element handle resolves to the description of its whole array; callers for whom the
// difference matters look at m_iElement.
Resolved Resolve(Parameter param) {
  Resolved r;
  ParamRecord* p = FindParam(param);
  ProgramRecord* program = p ? FindProgram(p->m_uProgram) : nullptr;
  if (!program) return r;
  r.m_pParam = p;
  r.m_pProgram = program;
  r.m_pInfo = &program->m_oTranslated.m_aParams[size_t(p->m_iIndex)];
  return r;
}

// The location of a uniform (element offset of an array), -1 when GL has none or the program is
// not loaded.
GLint Location(const Resolved& r, long offset = 0) {
  if (!r || !r.m_pProgram->m_uGl) return -1;
  // Only the whole parameter holds locations, so an element goes through its array's record. That
  // record lives as long as the element, since DestroyProgram erases both.
  const ParamRecord& whole = r.m_pParam->m_iElement < 0 ? *r.m_pParam : *FindParam(r.m_pProgram->m_aParams[size_t(r.m_pParam->m_iIndex)]);
  // Element 2 with offset 1 reads entry 3 of the array's list. A parameter that is not an array
  // has at most one entry, so any offset other than 0 gives -1.
  const long element = (r.m_pParam->m_iElement < 0 ? 0 : r.m_pParam->m_iElement) + offset;
  if (element < 0 || size_t(element) >= whole.m_aLocations.size()) return -1;
  return whole.m_aLocations[size_t(element)];
}

// Elements that fit from the offset on.
long Fit(const Resolved& r, long offset, long count) {
  // In an array of 8, element 2 with offset 1 leaves 8 - 2 - 1 = 5, so a count of 10 becomes 5. An
  // offset past the end gives zero or less, which the caller must reject. The handle must already
  // be resolved.
  const long size = r.m_pInfo->m_eType == CG_ARRAY ? r.m_pInfo->m_iArraySize : 1;
  const long base = r.m_pParam->m_iElement < 0 ? 0 : r.m_pParam->m_iElement;
  const long left = size - base - offset;
  return count < left ? count : left;
}

// A destroyed context's address may come back for a new one, which does not know the old name:
// a name the context does not hold as a pipeline is made anew (and bound once, which is what makes
// it a pipeline).
GLuint Pipeline() {
  void* context = SDL_GL_GetCurrentContext();
  // A context seen for the first time gets an entry of 0 here, and the reference lets the new name
  // be written straight into the map.
  GLuint& pipeline = S().m_oPipelines[context];
  if (!pipeline || !glIsProgramPipeline(pipeline)) {
    glGenProgramPipelines(1, &pipeline);
    glBindProgramPipeline(pipeline);
  }
  return pipeline;
}

// Sets both stages of the current context's pipeline (another context's pipeline may hold older
// stages), then binds it while any stage runs a program, else unbinds it so that both stages are
// fixed function.
void ApplyStages() {
  State& s = S();
  // GLEW leaves this pointer null when the context has no separate shader objects, and then there
  // is no pipeline to set.
  if (!glUseProgramStages) return;
  const GLuint pipeline = Pipeline();
  bool any = false;
  for (int stage = 0; stage < 2; ++stage) {
    const ProgramRecord* program = s.m_abEnabled[stage] ? FindProgram(s.m_auBound[stage]) : nullptr;
    // A bound program that is not loaded counts as none, and 0 clears the stage.
    const GLuint gl = program ? program->m_uGl : 0;
    glUseProgramStages(pipeline, stage == 0 ? GL_VERTEX_SHADER_BIT : GL_FRAGMENT_SHADER_BIT, gl);
    any = any || gl;
  }
  glBindProgramPipeline(any ? pipeline : 0);
}

// An element of -1 makes a handle for the whole parameter. The counter does not go back when a
// program is destroyed, so an old handle finds nothing instead of another parameter.
Parameter NewParam(Program program, int index, int element) {
  const Parameter id = S().m_uNextParam++;
  ParamRecord& p = S().m_oParams[id];
  p.m_uProgram = program;
  p.m_iIndex = index;
  p.m_iElement = element;
  return id;
}

bool IsSampler(Type type) { return type == CG_SAMPLER2D || type == CG_SAMPLER3D || type == CG_SAMPLERCUBE; }

GLenum TargetOf(Type type) {
  return type == CG_SAMPLER3D ? GL_TEXTURE_3D : type == CG_SAMPLERCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

}  // namespace

// One State serves the whole process, so the handle carries no data; it only has to be nonzero,
// because CreateProgram refuses 0.
Context CreateContext() {
  return 1;
}

Profile GLGetLatestProfile(ProfileClass profileClass) {
  return profileClass == CG_GL_VERTEX ? CG_PROFILE_GLSLV : profileClass == CG_GL_FRAGMENT ? CG_PROFILE_GLSLF : CG_PROFILE_UNKNOWN;
}

void GLSetOptimalOptions(Profile profile) {}
void SetLockingPolicy(LockingPolicy policy) { S().m_ePolicy = policy; }
LockingPolicy GetLockingPolicy() { return S().m_ePolicy; }

// Returns 0 on failure, with the reason in the listing. Handles are made only after the
// translation succeeds, so a failure leaves no parameters behind. No GL call is made, so no
// context has to be current.
Program CreateProgram(Context context, ProgramType type, const char* text, Profile profile, const char* entry,
                      const char** args) {
  State& s = S();
  s.m_sListing.clear();
  if (!context || type != CG_SOURCE || StageOf(profile) < 0) {
    s.m_sListing = "invalid context, program type or profile";
    return 0;
  }
  auto record = std::make_unique<ProgramRecord>();
  record->m_eProfile = profile;
  if (!Translate(profile == CG_PROFILE_GLSLV, text, entry, args, record->m_oTranslated, s.m_sListing)) {
    if (s.m_sListing.empty()) s.m_sListing = "compilation failed";
    return 0;
  }
  const Program id = s.m_uNextProgram++;
  for (size_t i = 0; i < record->m_oTranslated.m_aParams.size(); ++i) record->m_aParams.push_back(NewParam(id, int(i), -1));
  s.m_oPrograms[id] = std::move(record);
  return id;
}

// The pointer leads into the shared string, so copy the text before the next CreateProgram or
// GLLoadProgram, which may replace it.
const char* GetLastListing(Context context) { return S().m_sListing.c_str(); }

// Needs a current context. A second call for a loaded program returns true at once, so locations
// and units are assigned a single time.
bool GLLoadProgram(Program program) {
  State& s = S();
  ProgramRecord* record = FindProgram(program);
  if (!record) return false;
  if (record->m_uGl) return true;
  // Without separable programs nothing loads, and every draw stays fixed function.
  if (!glCreateShaderProgramv || !glGenProgramPipelines || !glProgramUniform1f) {
    s.m_sListing = "the GL context has no separate shader objects";
    return false;
  }
  const char* text = record->m_oTranslated.m_sGlsl.c_str();
  const GLenum kind = record->m_eProfile == CG_PROFILE_GLSLV ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
  // Compiles and links in one step and marks the program separable, as glUseProgramStages
  // requires. A compile error also appears as a failed link, with the shader's log in the
  // program's log; 0 means that no program was made.
  const GLuint gl = glCreateShaderProgramv(kind, 1, &text);
  GLint linked = GL_FALSE;
  if (gl) glGetProgramiv(gl, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    char log[4096] = {};
    if (gl) glGetProgramInfoLog(gl, sizeof(log), nullptr, log);
    s.m_sListing = std::string("GL link failed:\n") + log;
    if (gl) glDeleteProgram(gl);
    return false;
  }
  record->m_uGl = gl;
  // Units go out in parameter order: the third fragment sampler with a location gets unit 2, the
  // second vertex sampler unit 17. Samplers beyond the sixteenth keep -1, and
  // GLEnableTextureParameter passes over them.
  int unit = record->m_eProfile == CG_PROFILE_GLSLV ? kVertexUnits : kFragmentUnits;
  const int lastUnit = unit + kUnitsPerStage;
  for (size_t i = 0; i < record->m_aParams.size(); ++i) {
    const TranslatedParam& info = record->m_oTranslated.m_aParams[i];
    ParamRecord& p = *FindParam(record->m_aParams[i]);
    // Varying parameters are fed from vertex arrays. Their empty location list makes the uniform
    // setters ignore them.
    if (info.m_eVariability != CG_UNIFORM || info.m_sGlName.empty()) continue;
    if (info.m_eType == CG_ARRAY) {
      // Each element is looked up by name because the linker may drop unused ones; those get -1,
      // and a setter that starts at one does nothing.
      for (int k = 0; k < info.m_iArraySize; ++k)
        p.m_aLocations.push_back(glGetUniformLocation(gl, (info.m_sGlName + "[" + std::to_string(k) + "]").c_str()));
    } else {
      p.m_aLocations.push_back(glGetUniformLocation(gl, info.m_sGlName.c_str()));
    }
    // A sampler that the linker removed has location -1 and uses up no unit.
    if (IsSampler(info.m_eType) && p.m_aLocations[0] >= 0 && unit < lastUnit) {
      p.m_iUnit = unit++;
      glProgramUniform1i(gl, p.m_aLocations[0], p.m_iUnit);
    }
  }
  return true;
}

void DestroyProgram(Program program) {
  State& s = S();
  ProgramRecord* record = FindProgram(program);
  if (!record) return;
  // The program leaves its stage before it is deleted. With the bound handle at 0, ApplyStages
  // finds no program and clears the stage; a program that was not loaded is in no pipeline, so GL
  // is left alone.
  for (int stage = 0; stage < 2; ++stage) {
    if (s.m_auBound[stage] != program) continue;
    s.m_auBound[stage] = 0;
    if (record->m_uGl) ApplyStages();
  }
  // Elements are erased before their array because the list of them sits in the array's record.
  // The program record goes last, since this loop walks its m_aParams.
  for (Parameter param : record->m_aParams) {
    if (ParamRecord* p = FindParam(param))
      for (Parameter element : p->m_aElements) s.m_oParams.erase(element);
    s.m_oParams.erase(param);
  }
  if (record->m_uGl) glDeleteProgram(record->m_uGl);
  s.m_oPrograms.erase(program);
}

// The text belongs to the program and stays valid until DestroyProgram.
const char* GetProgramTranslation(Program program) {
  const ProgramRecord* record = FindProgram(program);
  return record ? record->m_oTranslated.m_sGlsl.c_str() : "";
}

// Uniforms and vertex inputs share one list, so a walk that starts here meets both;
// GetParameterVariability tells them apart.
Parameter GetFirstParameter(Program program, NameSpace space) {
  const ProgramRecord* record = FindProgram(program);
  if (!record || space != CG_PROGRAM || record->m_aParams.empty()) return 0;
  return record->m_aParams[0];
}

// Array elements are not part of the walk, so an element handle ends it with 0.
Parameter GetNextParameter(Parameter param) {
  const Resolved r = Resolve(param);
  if (!r || r.m_pParam->m_iElement >= 0) return 0;
  const size_t next = size_t(r.m_pParam->m_iIndex) + 1;
  return next < r.m_pProgram->m_aParams.size() ? r.m_pProgram->m_aParams[next] : 0;
}

// Compares the whole name, so an array is found by its plain name and its elements through
// GetArrayParameter.
Parameter GetNamedParameter(Program program, const char* name) {
  const ProgramRecord* record = FindProgram(program);
  if (!record || !name) return 0;
  for (size_t i = 0; i < record->m_aParams.size(); ++i)
    if (record->m_oTranslated.m_aParams[i].m_sName == name) return record->m_aParams[i];
  return 0;
}

// An unknown handle also reads as CG_UNIFORM, so that answer does not prove that the parameter
// exists.
Variability GetParameterVariability(Parameter param) {
  const Resolved r = Resolve(param);
  return r ? r.m_pInfo->m_eVariability : CG_UNIFORM;
}

const char* GetParameterName(Parameter param) {
  const Resolved r = Resolve(param);
  return r ? r.m_pInfo->m_sName.c_str() : "";
}

// An element reports the array's element type, which is why the array queries below treat element
// handles as not being arrays.
Type GetParameterType(Parameter param) {
  const Resolved r = Resolve(param);
  if (!r) return CG_UNKNOWN_TYPE;
  return r.m_pParam->m_iElement >= 0 ? r.m_pInfo->m_eElementType : r.m_pInfo->m_eType;
}

int GetArrayDimension(Parameter param) { return GetParameterType(param) == CG_ARRAY ? 1 : 0; }

int GetArraySize(Parameter param, int dimension) {
  const Resolved r = Resolve(param);
  return r && dimension == 0 && GetParameterType(param) == CG_ARRAY ? r.m_pInfo->m_iArraySize : 0;
}

Type GetArrayType(Parameter param) {
  const Resolved r = Resolve(param);
  return r && GetParameterType(param) == CG_ARRAY ? r.m_pInfo->m_eElementType : CG_UNKNOWN_TYPE;
}

Parameter GetArrayParameter(Parameter param, int index) {
  const Resolved r = Resolve(param);
  if (!r || r.m_pParam->m_iElement >= 0 || r.m_pInfo->m_eType != CG_ARRAY || index < 0 ||
      index >= r.m_pInfo->m_iArraySize)
    return 0;
  // The elements are made on the first request, all at once.
  if (r.m_pParam->m_aElements.empty())
    for (int k = 0; k < r.m_pInfo->m_iArraySize; ++k)
      r.m_pParam->m_aElements.push_back(NewParam(r.m_pParam->m_uProgram, r.m_pParam->m_iIndex, k));
  // The index was checked against the array size above, and by now every element has a handle.
  // Asking again for the same index gives the same handle.
  return r.m_pParam->m_aElements[size_t(index)];
}

void GLEnableProfile(Profile profile) {
  const int stage = StageOf(profile);
  if (stage < 0) return;
  S().m_abEnabled[stage] = true;
  ApplyStages();
}

// The binding is kept, so enabling the profile again brings the same program back.
void GLDisableProfile(Profile profile) {
  const int stage = StageOf(profile);
  if (stage < 0) return;
  S().m_abEnabled[stage] = false;
  ApplyStages();
}

// An unknown handle, 0 included, leaves the old binding in place; a stage is turned off by
// disabling its profile. While the profile is disabled the binding is only remembered.
void GLBindProgram(Program program) {
  const ProgramRecord* record = FindProgram(program);
  if (!record) return;
  // CreateProgram accepts only profiles that have a stage, so this is 0 or 1.
  const int stage = StageOf(record->m_eProfile);
  S().m_auBound[stage] = program;
  if (S().m_abEnabled[stage]) ApplyStages();
}

// Gives 0 while the profile is disabled, even if a program is bound to it.
Program GLGetActiveProgram(Profile profile) {
  const int stage = StageOf(profile);
  return stage >= 0 && S().m_abEnabled[stage] ? S().m_auBound[stage] : 0;
}

void SetParameter1f(Parameter param, float value) {
  const Resolved r = Resolve(param);
  const GLint location = Location(r);
  // The value goes into the program object itself, so the program need not be bound. An unresolved
  // handle gives location -1, so m_pProgram is not read then.
  if (location >= 0) glProgramUniform1f(r.m_pProgram->m_uGl, location, value);
}

void SetParameter1i(Parameter param, int value) {
  const Resolved r = Resolve(param);
  const GLint location = Location(r);
  if (location >= 0) glProgramUniform1i(r.m_pProgram->m_uGl, location, value);
}

void SetParameter2fv(Parameter param, const float* values) { GLSetParameterArray2f(param, 0, 1, values); }
void SetParameter3fv(Parameter param, const float* values) { GLSetParameterArray3f(param, 0, 1, values); }
void SetParameter4fv(Parameter param, const float* values) { GLSetParameterArray4f(param, 0, 1, values); }

namespace {

// Arrays of basic types have consecutive locations, so one call sets the run of elements.
void SetFloats(Parameter param, int components, long offset, long count, const float* values) {
  const Resolved r = Resolve(param);
  // Fit reads through the resolved pointers, so the handle has to be checked before it.
  if (!r || !values) return;
  const GLint location = Location(r, offset);
  // With ten elements, an offset of 8 and a count of 4, only elements 8 and 9 are written.
  count = Fit(r, offset, count);
  if (location < 0 || count <= 0) return;
  const GLuint gl = r.m_pProgram->m_uGl;
  // The component count must match the uniform's GLSL type; on a mismatch GL records an error and
  // stores nothing.
  switch (components) {
    case 1: glProgramUniform1fv(gl, location, GLsizei(count), values); break;
    case 2: glProgramUniform2fv(gl, location, GLsizei(count), values); break;
    case 3: glProgramUniform3fv(gl, location, GLsizei(count), values); break;
    default: glProgramUniform4fv(gl, location, GLsizei(count), values); break;
  }
}

// The translated program multiplies the vector on the left (mul(M, v) becomes v * M), so a matrix
// read column by column goes up transposed and one read row by row as it stands.
void SetMatrices(Parameter param, bool columns, long offset, long count, const float* values) {
  const Resolved r = Resolve(param);
  if (!r || !values) return;
  const GLint location = Location(r, offset);
  count = Fit(r, offset, count);
  if (location < 0 || count <= 0) return;
  // Each matrix is 4x4, so values must hold 16 floats for every one of them, packed without gaps.
  glProgramUniformMatrix4fv(r.m_pProgram->m_uGl, location, GLsizei(count), columns ? GL_TRUE : GL_FALSE, values);
}

}  // namespace

void GLSetMatrixParameterfc(Parameter param, const float* values) { SetMatrices(param, true, 0, 1, values); }
void GLSetParameterArray1f(Parameter param, long offset, long count, const float* values) {
  SetFloats(param, 1, offset, count, values);
}
void GLSetParameterArray2f(Parameter param, long offset, long count, const float* values) {
  SetFloats(param, 2, offset, count, values);
}
void GLSetParameterArray3f(Parameter param, long offset, long count, const float* values) {
  SetFloats(param, 3, offset, count, values);
}
void GLSetParameterArray4f(Parameter param, long offset, long count, const float* values) {
  SetFloats(param, 4, offset, count, values);
}
void GLSetMatrixParameterArrayfc(Parameter param, long offset, long count, const float* values) {
  SetMatrices(param, true, offset, count, values);
}
void GLSetMatrixParameterArrayfr(Parameter param, long offset, long count, const float* values) {
  SetMatrices(param, false, offset, count, values);
}

// Only stores the name. After a change of texture, GLEnableTextureParameter has to be called again
// for GL to see it.
void GLSetTextureParameter(Parameter param, unsigned int glTexture) {
  if (ParamRecord* p = FindParam(param)) p->m_uTexture = glTexture;
}

void GLEnableTextureParameter(Parameter param) {
  const Resolved r = Resolve(param);
  // The unit is -1 for parameters that are not samplers and for samplers whose program is not
  // loaded.
  if (!r || r.m_pParam->m_iUnit < 0) return;
  glActiveTexture(GLenum(GL_TEXTURE0 + r.m_pParam->m_iUnit));
  // This is the unit that GLLoadProgram wrote into the sampler uniform. The target has to follow
  // the sampler's type, since a unit keeps a separate binding for each target.
  glBindTexture(TargetOf(r.m_pInfo->m_eType), r.m_pParam->m_uTexture);
  // The fixed-function paths bind their textures on unit 0.
  glActiveTexture(GL_TEXTURE0);
}

namespace {

// Gives null for uniforms and unknown handles, which keeps the vertex array calls from acting on
// them.
const TranslatedParam* InputOf(Parameter param) {
  const Resolved r = Resolve(param);
  return r && r.m_pInfo->m_eVariability == CG_VARYING ? r.m_pInfo : nullptr;
}

// Generic attributes must be handled before this, as SwitchClientState does, because the default
// would take them for texture coordinates.
GLenum ArrayOf(InputSource source) {
  switch (source) {
    case INPUT_VERTEX: return GL_VERTEX_ARRAY;
    case INPUT_NORMAL: return GL_NORMAL_ARRAY;
    case INPUT_COLOR: return GL_COLOR_ARRAY;
    case INPUT_SECONDARY_COLOR: return GL_SECONDARY_COLOR_ARRAY;
    default: return GL_TEXTURE_COORD_ARRAY;
  }
}

void SwitchClientState(Parameter param, bool on) {
  const TranslatedParam* input = InputOf(param);
  if (!input) return;
  if (input->m_eSource == INPUT_GENERIC) {
    if (on) glEnableVertexAttribArray(GLuint(input->m_iIndex));
    else glDisableVertexAttribArray(GLuint(input->m_iIndex));
    return;
  }
  // GL switches the texture coordinate array of the selected client unit, so TEXCOORD3 selects
  // GL_TEXTURE3 first. The selection then returns to unit 0, so later calls do not land on another
  // unit.
  if (input->m_eSource == INPUT_TEXCOORD) glClientActiveTexture(GLenum(GL_TEXTURE0 + input->m_iIndex));
  if (on) glEnableClientState(ArrayOf(input->m_eSource));
  else glDisableClientState(ArrayOf(input->m_eSource));
  if (input->m_eSource == INPUT_TEXCOORD) glClientActiveTexture(GL_TEXTURE0);
}

}  // namespace

void GLEnableClientState(Parameter param) { SwitchClientState(param, true); }
void GLDisableClientState(Parameter param) { SwitchClientState(param, false); }

// Sets the source of the data only; GLEnableClientState switches the array on. While a buffer is
// bound to GL_ARRAY_BUFFER, the pointer is an offset into it.
void GLSetParameterPointer(Parameter param, int size, unsigned int type, int stride, const void* pointer) {
  const TranslatedParam* input = InputOf(param);
  if (!input) return;
  switch (input->m_eSource) {
    case INPUT_VERTEX: glVertexPointer(size, type, stride, pointer); break;
    case INPUT_NORMAL: glNormalPointer(type, stride, pointer); break;
    case INPUT_COLOR: glColorPointer(size, type, stride, pointer); break;
    // GL takes only three components for the secondary colour, so the caller's size is not used.
    case INPUT_SECONDARY_COLOR: glSecondaryColorPointer(3, type, stride, pointer); break;
    case INPUT_TEXCOORD:
      glClientActiveTexture(GLenum(GL_TEXTURE0 + input->m_iIndex));
      glTexCoordPointer(size, type, stride, pointer);
      glClientActiveTexture(GL_TEXTURE0);
      break;
    // GL_FALSE leaves integer data unscaled, so a byte of 255 arrives as 255.0 and not as 1.0.
    case INPUT_GENERIC: glVertexAttribPointer(GLuint(input->m_iIndex), size, type, GL_FALSE, stride, pointer); break;
  }
}

}  // namespace zcg

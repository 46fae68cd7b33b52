/*
 * Turns the text of an event project into a tree of descriptions and answers queries about it; the
 * methods here store and report values and play nothing themselves. EventSystem::load reads the
 * file, has EvParser fill a ProjectDesc and then builds groups that point into that description,
 * while events are created when first asked for. The project owns the description, so groups,
 * events, parameters and the names they hand out live only until it is unloaded. Categories belong
 * to the system instead and are shared between projects by counting definitions. Failures come
 * back as result codes, with the text of a failed load kept in m_sLastError.
 */
#include "platform/audio/zsndEvents.h"

#include "platform/debug/zsysLog.h"
#include "platform/files/zsysFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string_view>

namespace zsnd {

namespace {

// The standard environments: room, room high-frequency (both mB), decay time (s) and the
// high-frequency decay ratio, as the published environment presets give them.
struct EvStandardReverb {
  float room, roomHF, decayTime, decayHFRatio;
};
// The row number is the environment number: StandardReverbProperties uses it directly as a
// subscript, so rows must not be reordered or removed from the middle.
constexpr EvStandardReverb kEvStandardReverbs[kStandardReverbCount] = {
    {-1000, -100, 1.49f, 0.83f},  {-1000, -6000, 0.17f, 0.10f}, {-1000, -454, 0.40f, 0.83f},
    {-1000, -1200, 1.49f, 0.54f}, {-1000, -6000, 0.50f, 0.10f}, {-1000, -300, 2.31f, 0.64f},
    {-1000, -476, 4.32f, 0.59f},  {-1000, -500, 3.92f, 0.70f},  {-1000, 0, 2.91f, 1.30f},
    {-1000, -698, 7.24f, 0.33f},  {-1000, -1000, 10.05f, 0.23f}, {-1000, -4000, 0.30f, 0.10f},
    {-1000, -300, 1.49f, 0.59f},  {-1000, -237, 2.70f, 0.79f},  {-1000, -270, 1.49f, 0.86f},
    {-1000, -3300, 1.49f, 0.54f}, {-1000, -800, 1.49f, 0.67f},  {-1000, -2500, 1.49f, 0.21f},
    {-1000, -1000, 1.49f, 0.83f}, {-1000, -2000, 1.49f, 0.50f}, {-1000, 0, 1.65f, 1.50f},
    {-1000, -1000, 2.81f, 0.14f}, {-1000, -4000, 1.49f, 0.10f},
};

// Returns a view into the caller's text, not a copy. Trimming '\r' lets files with CRLF line ends
// parse, since Run splits at '\n' only.
std::string_view EvTrim(std::string_view text) {
  const char* kSpace = " \t\r";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

// A whole, finite decimal number.
bool EvParseFloat(std::string_view text, float* value) {
  // The length limit keeps the copy small; the copy is needed because strtof wants a terminating
  // NUL, which a view into a line does not have.
  if (text.empty() || text.size() > 64) return false;
  const std::string copy(text);
  char* end = nullptr;
  const float v = std::strtof(copy.c_str(), &end);
  // The end must be that of the whole text, so "1.5x" is refused. A number too large for a float
  // comes back as infinity and is refused too, as are "inf" and "nan".
  if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// A whole decimal integer, an optional minus sign first, within +-limit.
bool EvParseInt(std::string_view text, long limit, int* value) {
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // A lone "-" is empty by now and is refused. At most nine digits, so the largest sum is
  // 999999999, which fits even a 32-bit long; the loop below cannot overflow.
  if (text.empty() || text.size() > 9) return false;
  long v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // The limit is compared with the magnitude before the sign is put back, so it holds equally on
  // both sides of zero. Callers that want no negative values test for them separately.
  if (v > limit) return false;
  *value = int(negative ? -v : v);
  return true;
}

// "a/b/c" into its parts; empty parts and nesting deeper than the limit are refused.
bool EvSplitPath(std::string_view path, std::vector<std::string>* parts) {
  // Parts found before a refusal stay in the list, so callers use it only when the answer is true.
  parts->clear();
  while (true) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // Tested before the part is added, so exactly kMaxGroupDepth parts still pass. "/a", "a//b"
    // and "a/" each produce an empty part and fail here.
    if (part.empty() || parts->size() >= std::size_t(kMaxGroupDepth)) return false;
    parts->emplace_back(part);
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

// Walks down the first `count` parts and creates each group that is missing. The pointer goes into
// a vector, so it holds only until another group is added beside it; a count of zero gives null.
GroupDesc* EvFindOrAddGroup(std::vector<GroupDesc>& groups, const std::vector<std::string>& parts, std::size_t count) {
  std::vector<GroupDesc>* level = &groups;
  GroupDesc* group = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    auto it = std::find_if(level->begin(), level->end(), [&](const GroupDesc& g) { return g.name == parts[i]; });
    if (it == level->end()) {
      level->push_back(GroupDesc{parts[i], {}, {}});
      group = &level->back();
    } else {
      group = &*it;
    }
    level = &group->groups;
  }
  return group;
}

// Wave-bank names become file names beside the project: nothing in them may lead elsewhere.
bool EvIsSafeBankName(std::string_view name) {
  // Strictly shorter than the name field, which leaves room for the NUL: Event::getInfo can then
  // copy a bank name without cutting it.
  return !name.empty() && name.size() < sizeof(EventWaveBankInfo::name) && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// A line-by-line parser whose state is the section it is in. Section opens one, the key handlers
// fill it, and EndSection completes it. The first error stops the run and leaves the project
// partly filled.
class EvParser {
 public:
  EvParser(const std::string& fileName, ProjectDesc* project, std::string* error)
      : m_sFile(fileName), m_pProject(project), m_pError(error) {}

  // Skips a UTF-8 byte order mark, then feeds the lines one at a time. The loop runs while start
  // equals the size, so a last line without '\n' is read: for "a\nb" start goes 0, 2, 4 and stops
  // past the size of 3. Empty text counts as one empty line.
  bool Run(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t start = 0;
    while (start <= text.size()) {
      ++m_iLine;
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      if (!Line(text.substr(start, end - start))) return false;
      start = end + 1;
    }
    // No header follows the last section, so it is closed here; without this its banks and
    // parameters would be lost and a missing Env= would go unnoticed.
    return EndSection();
  }

 private:
  enum class Kind { None, Project, Group, Event, Category, Reverb };

  // Returns false in every case so that callers can report and leave in one statement. The message
  // takes the current m_iLine, which EndSection changes when the fault lies in the header.
  bool Fail(const std::string& what) {
    *m_pError = m_sFile + ":" + std::to_string(m_iLine) + ": " + what;
    return false;
  }

  bool Line(std::string_view raw) {
    if (raw.find('\0') != std::string_view::npos) return Fail("NUL character");
    const std::string_view line = EvTrim(raw);
    // Comment marks count only at the start of a line. Further on a ';' belongs to the value,
    // where the Param keys use it as a separator.
    if (line.empty() || line[0] == ';' || line[0] == '#') return true;
    if (line[0] == '[') return Section(line);
    // The first '=' divides the line, so a value may itself contain more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return Fail("neither a section nor key=value");
    const std::string_view key = EvTrim(line.substr(0, equals));
    const std::string_view value = EvTrim(line.substr(equals + 1));
    if (key.empty()) return Fail("key=value without a key");
    switch (m_eKind) {
      case Kind::None:
        return Fail("key outside a section");
      case Kind::Project:
        if (key != "Name") return Unknown(key);
        m_pProject->name = std::string(value);
        return true;
      case Kind::Group:
        return Unknown(key);
      case Kind::Event:
        return EventKey(key, value);
      case Kind::Category:
        return CategoryKey(key, value);
      case Kind::Reverb:
        return ReverbKey(key, value);
    }
    return Unknown(key);
  }

  bool Unknown(std::string_view key) { return Fail("unknown key \"" + std::string(key) + "\""); }

  bool Section(std::string_view line) {
    // The previous section is completed before anything is added to the project: its event is
    // still reached through m_pEvent, which points into a vector that the new section may enlarge.
    if (!EndSection()) return false;
    // A line holding only "[" fails here, because its last character is the bracket itself. That
    // guarantees at least two characters for the substr below; "[]" then gives an empty kind and
    // is refused as unknown.
    if (line.back() != ']') return Fail("section header without ']'");
    const std::string_view inside = EvTrim(line.substr(1, line.size() - 2));
    const std::size_t space = inside.find_first_of(" \t");
    const std::string_view kind = inside.substr(0, space);
    // Everything after the first blank is the name, so names may contain blanks: "[Event ui/big
    // door]" has the name "ui/big door".
    const std::string_view name = space == std::string_view::npos ? std::string_view() : EvTrim(inside.substr(space));
    m_iSectionLine = m_iLine;
    if (kind == "Project") {
      if (!name.empty()) return Fail("the project section takes no name");
      m_eKind = Kind::Project;
      return true;
    }
    if (kind != "Group" && kind != "Event" && kind != "Category" && kind != "Reverb")
      return Fail("unknown section \"" + std::string(kind) + "\"");
    if (name.empty()) return Fail("section without a name");
    if (kind == "Reverb") {
      // Reverb names are compared whole and not split as paths, so a '/' in them has no meaning.
      // Uniqueness holds within one project only.
      for (const ReverbDesc& r : m_pProject->reverbs)
        if (r.name == name) return Fail("reverb \"" + std::string(name) + "\" defined twice");
      m_pProject->reverbs.push_back(ReverbDesc{std::string(name), {}});
      m_bHasEnv = false;
      m_eKind = Kind::Reverb;
      return true;
    }
    std::vector<std::string> parts;
    if (!EvSplitPath(name, &parts)) return Fail("bad path \"" + std::string(name) + "\"");
    if (kind == "Group") {
      // Creates the whole chain of groups. Naming a group again is not an error, because events
      // may already have created it.
      EvFindOrAddGroup(m_pProject->groups, parts, parts.size());
      m_eKind = Kind::Group;
      return true;
    }
    if (kind == "Category") {
      // The system holds the master category outside its map and getCategory answers that name
      // first, so an entry called "master" in a project could not be reached.
      if (parts[0] == "master") return Fail("category paths lie below the master category");
      for (const CategoryDesc& c : m_pProject->categories)
        if (c.path == name) return Fail("category \"" + std::string(name) + "\" defined twice");
      m_pProject->categories.emplace_back();
      m_pProject->categories.back().path = std::string(name);
      m_eKind = Kind::Category;
      return true;
    }
    // The last part names the event and the parts before it name its group: "ui/menu/open" is the
    // event "open" in group "menu" below "ui". A single part would leave no group to put it in.
    if (parts.size() < 2) return Fail("event \"" + std::string(name) + "\" outside a group");
    GroupDesc* group = EvFindOrAddGroup(m_pProject->groups, parts, parts.size() - 1);
    for (const EventDesc& e : group->events)
      if (e.name == parts.back()) return Fail("event \"" + std::string(name) + "\" defined twice");
    group->events.emplace_back();
    group->events.back().name = parts.back();
    // Stays valid while the section is open, since groups and events are added only by Section,
    // which closes the open section first.
    m_pEvent = &group->events.back();
    // One empty entry for each possible slot, so that banks can be given in any order and still
    // end up sorted by slot number.
    m_aBanks.assign(kMaxEventWaveBanks, std::string());
    m_aParameters.clear();
    m_eKind = Kind::Event;
    return true;
  }

  // Puts the collected banks and parameters into the event; checks what needs the whole section.
  bool EndSection() {
    // Unused bank slots are dropped, so Bank and Bank3 alone become banks 0 and 1. The map hands
    // over parameters by ascending number: Param5 and Param2 become indices 1 and 0, whatever
    // their order in the file.
    if (m_eKind == Kind::Event) {
      for (std::string& bank : m_aBanks)
        if (!bank.empty()) m_pEvent->banks.push_back(std::move(bank));
      for (auto& entry : m_aParameters) m_pEvent->parameters.push_back(std::move(entry.second));
    } else if (m_eKind == Kind::Reverb && !m_bHasEnv) {
      // The missing key has no line of its own, so the error is reported at the section's header
      // rather than where the section ended.
      m_iLine = m_iSectionLine;
      return Fail("reverb without Env=");
    }
    m_eKind = Kind::None;
    return true;
  }

  bool Number(std::string_view key, std::string_view value, float* out) {
    if (!EvParseFloat(value, out)) return Fail(std::string(key) + " is not a number");
    return true;
  }

  bool EventKey(std::string_view key, std::string_view value) {
    // Plain "Bank" is slot 1 and numbered keys start at "Bank2"; "Bank1" and "BankX" are unknown
    // keys. Giving a slot again replaces its earlier name.
    if (key.substr(0, 4) == "Bank") {
      int slot = 1;
      if (key.size() > 4 && !EvParseInt(key.substr(4), 1000, &slot)) return Unknown(key);
      if (key.size() > 4 && slot < 2) return Unknown(key);
      if (slot > kMaxEventWaveBanks) return Fail("more than 4 wave banks");
      if (!EvIsSafeBankName(value)) return Fail("bad wave-bank name \"" + std::string(value) + "\"");
      m_aBanks[std::size_t(slot - 1)] = std::string(value);
      return true;
    }
    // Numbers run from 0 to 255 and serve only for ordering and for finding duplicates. "Param1"
    // and "Param01" are the same number, so having both is an error; "Param" without a number
    // falls through to the unknown keys.
    if (key.substr(0, 5) == "Param" && key.size() > 5) {
      int index = 0;
      if (!EvParseInt(key.substr(5), 255, &index) || index < 0) return Unknown(key);
      std::vector<std::string_view> fields;
      std::string_view rest = value;
      // Cuts one field off the front at each ';', and what remains after the last one is the final
      // field. "speed; 0; 100" gives "speed", "0" and "100"; a missing or extra ';' fails the
      // count below.
      for (std::size_t semi; (semi = rest.find(';')) != std::string_view::npos; rest.remove_prefix(semi + 1))
        fields.push_back(EvTrim(rest.substr(0, semi)));
      fields.push_back(EvTrim(rest));
      if (fields.size() != 3) return Fail(std::string(key) + " needs name;min;max");
      ParameterDesc parameter;
      parameter.name = std::string(fields[0]);
      if (parameter.name.empty()) return Fail(std::string(key) + " without a name");
      if (!EvParseFloat(fields[1], &parameter.minimum) || !EvParseFloat(fields[2], &parameter.maximum))
        return Fail(std::string(key) + " range is not numeric");
      if (m_aParameters.count(index)) return Fail(std::string(key) + " given twice");
      // Names must differ as well as numbers, because Event::getParameter looks a parameter up by
      // name and returns the first match.
      for (const auto& entry : m_aParameters)
        if (entry.second.name == parameter.name) return Fail("parameter \"" + parameter.name + "\" given twice");
      m_aParameters.emplace(index, std::move(parameter));
      return true;
    }
    if (key == "LengthMs") {
      // 999999999 is the largest value EvParseInt can read, so the limit itself excludes nothing;
      // negative lengths are what the second test refuses.
      if (!EvParseInt(value, 999999999, &m_pEvent->lengthMs) || m_pEvent->lengthMs < 0)
        return Fail("LengthMs is not a length");
      return true;
    }
    if (key == "Mode") {
      if (value == "2D")
        m_pEvent->mode = MODE_2D;
      else if (value == "3D")
        m_pEvent->mode = MODE_3D;
      else
        return Fail("Mode is neither 2D nor 3D");
      return true;
    }
    if (key == "RollOff") {
      if (value == "Logarithmic")
        m_pEvent->rollOff = MODE_3D_LOGROLLOFF;
      else if (value == "Linear")
        m_pEvent->rollOff = MODE_3D_LINEARROLLOFF;
      else
        return Fail("RollOff is neither Logarithmic nor Linear");
      return true;
    }
    if (key == "MinDistance" || key == "MaxDistance") {
      float distance = 0.0f;
      if (!Number(key, value, &distance)) return false;
      if (distance < 0.0f) return Fail(std::string(key) + " below zero");
      (key == "MinDistance" ? m_pEvent->minDistance : m_pEvent->maxDistance) = distance;
      return true;
    }
    return Unknown(key);
  }

  bool CategoryKey(std::string_view key, std::string_view value) {
    // Section has just appended this category, so the last element is the one being filled.
    // ReverbKey relies on the same order.
    CategoryDesc& category = m_pProject->categories.back();
    if (key == "Volume") return Number(key, value, &category.volume);
    if (key == "Pitch") return Number(key, value, &category.pitch);
    return Unknown(key);
  }

  bool ReverbKey(std::string_view key, std::string_view value) {
    ReverbProperties& properties = m_pProject->reverbs.back().properties;
    if (key == "Env") {
      if (!EvParseInt(value, 1000, &properties.environment)) return Fail("Env is not an environment index");
      m_bHasEnv = true;
      return true;
    }
    // Values other than Env are kept by position and their key names are dropped, so the order of
    // lines in the file decides which value is which. StandardReverbProperties uses the order
    // room, roomHF, decay time, decay ratio.
    float v = 0.0f;
    if (!Number(key, value, &v)) return false;
    properties.values.push_back(v);
    return true;
  }

  // A reference, so the caller's string has to outlive the parser.
  const std::string& m_sFile;
  ProjectDesc* m_pProject;
  std::string* m_pError;
  // Raised before each line is handled, so the first line is number 1 in messages.
  int m_iLine = 0;
  int m_iSectionLine = 0;
  Kind m_eKind = Kind::None;
  EventDesc* m_pEvent = nullptr;
  std::vector<std::string> m_aBanks;
  std::map<int, ParameterDesc> m_aParameters;
  bool m_bHasEnv = false;
};

// Cuts text that does not fit and still terminates it: "english" into a size of 4 copies min(7, 3)
// characters and gives "eng".
void EvCopyName(const std::string& text, char* name, int size) {
  if (!name || size <= 0) return;
  const std::size_t n = std::min(text.size(), std::size_t(size - 1));
  std::memcpy(name, text.data(), n);
  name[n] = '\0';
}

}  // namespace

// A number outside the table gives the "off" properties, whose environment is -1, instead of an
// error.
ReverbProperties StandardReverbProperties(int environment) {
  if (environment < 0 || environment >= kStandardReverbCount) return ReverbOffProperties();
  const EvStandardReverb& r = kEvStandardReverbs[environment];
  return ReverbProperties{environment, {r.room, r.roomHF, r.decayTime, r.decayHFRatio}};
}

// The values stand in the same order as in the table: room, room high-frequency, decay time and
// decay ratio.
ReverbProperties ReverbOffProperties() { return ReverbProperties{-1, {-10000.0f, -10000.0f, 1.0f, 1.0f}}; }

bool ParseEventProject(const char* text, std::size_t size, const std::string& fileName, ProjectDesc* project,
                       std::string* error) {
  *project = ProjectDesc();
  // The default name is the file name without directories and without its last extension:
  // "media/ui.old.txt" gives "ui.old". It is set before parsing so that a Name= key can replace
  // it.
  const std::size_t slash = fileName.find_last_of("/\\");
  std::string base = fileName.substr(slash == std::string::npos ? 0 : slash + 1);
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  project->name = base;
  EvParser parser(fileName, project, error);
  // Null text is read as empty, which succeeds and gives a project with a name and nothing in it.
  return parser.Run(std::string_view(text ? text : "", text ? size : 0));
}

// --- Parameters and events

Result EventParameter::getInfo(int* index, const char** name) const {
  if (index) *index = m_iIndex;
  // The string belongs to the project's description, so the pointer is good until the project is
  // unloaded.
  if (name) *name = m_pDesc->name.c_str();
  return OK;
}

Result EventParameter::getRange(float* minimum, float* maximum) const {
  if (minimum) *minimum = m_pDesc->minimum;
  if (maximum) *maximum = m_pDesc->maximum;
  return OK;
}

// Stores the value as given; the range from getRange is information for the caller and is not
// applied here.
Result EventParameter::setValue(float value) {
  m_fValue = value;
  return OK;
}

Result EventParameter::getValue(float* value) const {
  if (!value) return ERR_INVALID_PARAM;
  *value = m_fValue;
  return OK;
}

// Keeps a pointer to the description, which must outlive the event. The parameters are sized once,
// before any pointer to one is handed out, since resizing later could move them.
Event::Event(const EventDesc* desc, int index) : m_pDesc(desc), m_iIndex(index) {
  m_aParameters.resize(desc->parameters.size());
  for (std::size_t i = 0; i < m_aParameters.size(); ++i) {
    m_aParameters[i].m_pDesc = &desc->parameters[i];
    m_aParameters[i].m_iIndex = int(i);
    // A parameter starts at its minimum, so getValue has a defined answer before the first
    // setValue.
    m_aParameters[i].m_fValue = desc->parameters[i].minimum;
  }
}

Result Event::getInfo(int* index, const char** name, EventInfo* info) const {
  if (index) *index = m_iIndex;
  if (name) *name = m_pDesc->name.c_str();
  if (info) {
    info->lengthMs = m_pDesc->lengthMs;
    info->instancesActive = 0;
    // maxWaveBanks works both ways: on entry it is the room in waveBankInfo, on return the number
    // of entries filled. Room for 2 with 3 banks gives 2; a null array or a negative count gives
    // 0.
    const int room = info->waveBankInfo ? std::max(info->maxWaveBanks, 0) : 0;
    const int n = std::min(room, int(m_pDesc->banks.size()));
    for (int i = 0; i < n; ++i) {
      info->waveBankInfo[i] = EventWaveBankInfo();
      EvCopyName(m_pDesc->banks[std::size_t(i)], info->waveBankInfo[i].name, int(sizeof info->waveBankInfo[i].name));
    }
    info->maxWaveBanks = n;
  }
  return OK;
}

Result Event::getNumParameters(int* count) const {
  if (!count) return ERR_INVALID_PARAM;
  *count = int(m_aParameters.size());
  return OK;
}

// The output is cleared before the index is checked, so a failed call leaves null and not an old
// pointer. The other lookups follow the same rule.
Result Event::getParameterByIndex(int index, EventParameter** parameter) {
  if (!parameter) return ERR_INVALID_PARAM;
  *parameter = nullptr;
  if (index < 0 || std::size_t(index) >= m_aParameters.size()) return ERR_INVALID_PARAM;
  *parameter = &m_aParameters[std::size_t(index)];
  return OK;
}

Result Event::getParameter(const char* name, EventParameter** parameter) {
  if (!parameter) return ERR_INVALID_PARAM;
  *parameter = nullptr;
  if (!name) return ERR_INVALID_PARAM;
  for (EventParameter& p : m_aParameters) {
    if (p.m_pDesc->name == name) {
      *parameter = &p;
      return OK;
    }
  }
  return ERR_INVALID_PARAM;
}

// The type of the output pointer selects the overload: mode and roll-off are read as int, the two
// distances as float. Asking for a property through the wrong type gives ERR_INVALID_PARAM.
Result Event::getPropertyByIndex(int property, int* value) const {
  if (!value) return ERR_INVALID_PARAM;
  if (property == EVENTPROPERTY_MODE) {
    *value = int(m_pDesc->mode);
  } else if (property == EVENTPROPERTY_3D_ROLLOFF) {
    *value = int(m_pDesc->rollOff);
  } else {
    return ERR_INVALID_PARAM;
  }
  return OK;
}

Result Event::getPropertyByIndex(int property, float* value) const {
  if (!value) return ERR_INVALID_PARAM;
  if (property == EVENTPROPERTY_3D_MINDISTANCE) {
    *value = m_pDesc->minDistance;
  } else if (property == EVENTPROPERTY_3D_MAXDISTANCE) {
    *value = m_pDesc->maxDistance;
  } else {
    return ERR_INVALID_PARAM;
  }
  return OK;
}

Result Event::setVolume(float volume) {
  m_fVolume = volume;
  return OK;
}

Result Event::getVolume(float* volume) const {
  if (!volume) return ERR_INVALID_PARAM;
  *volume = m_fVolume;
  return OK;
}

// --- Groups and projects

std::unique_ptr<EventGroup> EventGroup::Make(const GroupDesc& desc, int index) {
  std::unique_ptr<EventGroup> group(new EventGroup());
  // Only a pointer is kept, so the description must be complete and in its final place before
  // groups are made; adding to its vectors afterwards could leave this dangling.
  group->m_pDesc = &desc;
  group->m_iIndex = index;
  // Child groups are made in description order, so an index into m_apGroups is also the index in
  // the description and the one getInfo reports.
  for (std::size_t i = 0; i < desc.groups.size(); ++i) group->m_apGroups.push_back(Make(desc.groups[i], int(i)));
  return group;
}

Result EventGroup::getInfo(int* index, const char** name) const {
  if (index) *index = m_iIndex;
  if (name) *name = m_pDesc->name.c_str();
  return OK;
}

Result EventGroup::getNumGroups(int* count) const {
  if (!count) return ERR_INVALID_PARAM;
  *count = int(m_apGroups.size());
  return OK;
}

Result EventGroup::getGroupByIndex(int index, bool, EventGroup** group) {
  if (!group) return ERR_INVALID_PARAM;
  *group = nullptr;
  if (index < 0 || std::size_t(index) >= m_apGroups.size()) return ERR_INVALID_PARAM;
  *group = m_apGroups[std::size_t(index)].get();
  return OK;
}

Result EventGroup::getNumEvents(int* count) const {
  if (!count) return ERR_INVALID_PARAM;
  *count = int(m_pDesc->events.size());
  return OK;
}

// With EVENT_INFOONLY, repeated requests share one event per index, so a value set on it is seen
// by all who asked. Otherwise each call makes a new instance with its own volume and parameters.
// The group owns both kinds; callers must have checked the index.
Event* EventGroup::MakeEvent(int index, EventMode mode) {
  const EventDesc* desc = &m_pDesc->events[std::size_t(index)];
  if (mode & EVENT_INFOONLY) {
    // The slots are made on the first info request. The number of events is fixed once the project
    // is loaded, so this happens once and existing entries keep their places.
    if (m_apInfoEvents.size() != m_pDesc->events.size()) m_apInfoEvents.resize(m_pDesc->events.size());
    std::unique_ptr<Event>& event = m_apInfoEvents[std::size_t(index)];
    if (!event) event.reset(new Event(desc, index));
    return event.get();
  }
  m_apInstances.emplace_back(new Event(desc, index));
  return m_apInstances.back().get();
}

Result EventGroup::getEventByIndex(int index, EventMode mode, Event** event) {
  if (!event) return ERR_INVALID_PARAM;
  *event = nullptr;
  if (index < 0 || std::size_t(index) >= m_pDesc->events.size()) return ERR_INVALID_PARAM;
  *event = MakeEvent(index, mode);
  return OK;
}

Result EventGroup::getEvent(const char* name, EventMode mode, Event** event) {
  if (!event) return ERR_INVALID_PARAM;
  *event = nullptr;
  if (!name) return ERR_INVALID_PARAM;
  for (std::size_t i = 0; i < m_pDesc->events.size(); ++i) {
    if (m_pDesc->events[i].name == name) {
      *event = MakeEvent(int(i), mode);
      return OK;
    }
  }
  // An unknown name has its own code, while a null argument gives ERR_INVALID_PARAM, so callers
  // can tell the two apart.
  return ERR_EVENT_NOTFOUND;
}

Result EventProject::getInfo(const char** name) const {
  if (name) *name = m_oDesc.name.c_str();
  return OK;
}

Result EventProject::getNumGroups(int* count) const {
  if (!count) return ERR_INVALID_PARAM;
  *count = int(m_apGroups.size());
  return OK;
}

Result EventProject::getGroupByIndex(int index, bool, EventGroup** group) {
  if (!group) return ERR_INVALID_PARAM;
  *group = nullptr;
  if (index < 0 || std::size_t(index) >= m_apGroups.size()) return ERR_INVALID_PARAM;
  *group = m_apGroups[std::size_t(index)].get();
  return OK;
}

Result EventProject::getEvent(const char* fullName, EventMode mode, Event** event) {
  if (!event) return ERR_INVALID_PARAM;
  *event = nullptr;
  if (!fullName) return ERR_INVALID_PARAM;
  std::vector<std::string> parts;
  // Uses the same path rules as the parser, so a path the parser would refuse is simply not found.
  // At least one group and the event name are needed.
  if (!EvSplitPath(fullName, &parts) || parts.size() < 2) return ERR_EVENT_NOTFOUND;
  const std::vector<std::unique_ptr<EventGroup>>* level = &m_apGroups;
  EventGroup* group = nullptr;
  // Stops one short of the end: the parts before the last select groups, and the last goes to the
  // group's own getEvent. For "ui/menu/open" the loop visits "ui" and "menu".
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    group = nullptr;
    for (const auto& g : *level)
      if (g->m_pDesc->name == parts[i]) group = g.get();
    if (!group) return ERR_EVENT_NOTFOUND;
    level = &group->m_apGroups;
  }
  return group->getEvent(parts.back().c_str(), mode, event);
}

// Unload destroys this object, so nothing of it may be touched after that call, and the caller's
// pointer is dead as well.
Result EventProject::release() {
  m_pSystem->Unload(this);
  return OK;
}

// --- Categories

Result EventCategory::getInfo(const char** name) const {
  if (name) *name = m_sPath.c_str();
  return OK;
}

// Leaves a record in `calls` and changes no other state; the setters below record the call and,
// apart from setMute, also store the value.
Result EventCategory::stopAllEvents() {
  calls.push_back("stop");
  return OK;
}

Result EventCategory::setMute(bool mute) {
  calls.push_back(mute ? "mute" : "unmute");
  return OK;
}

Result EventCategory::setPaused(bool paused) {
  calls.push_back(paused ? "pause" : "resume");
  m_bPaused = paused;
  return OK;
}

Result EventCategory::getPaused(bool* paused) const {
  if (!paused) return ERR_INVALID_PARAM;
  *paused = m_bPaused;
  return OK;
}

Result EventCategory::setPitch(float pitch, int units) {
  // Relies on RAW and TONES being the lowest and highest unit constants. A refused call is neither
  // recorded nor stored.
  if (units < PITCHUNITS_RAW || units > PITCHUNITS_TONES) return ERR_INVALID_PARAM;
  calls.push_back("pitch");
  m_fPitch = pitch;
  m_iPitchUnits = units;
  return OK;
}

// Gives back the pitch in the units it was set with; nothing is converted.
Result EventCategory::getPitch(float* pitch, int* units) const {
  if (pitch) *pitch = m_fPitch;
  if (units) *units = m_iPitchUnits;
  return OK;
}

Result EventCategory::setVolume(float volume) {
  calls.push_back("volume");
  m_fVolume = volume;
  return OK;
}

Result EventCategory::getVolume(float* volume) const {
  if (!volume) return ERR_INVALID_PARAM;
  *volume = m_fVolume;
  return OK;
}

// --- The event system

Result EventSystem_Create(EventSystem** eventSystem) {
  // The caller owns the new system and ends it with release(), which deletes it.
  if (!eventSystem) return ERR_INVALID_PARAM;
  *eventSystem = new EventSystem();
  return OK;
}

EventSystem::EventSystem() { m_oMaster.m_sPath = "master"; }

EventSystem::~EventSystem() = default;

Result EventSystem::init(int, unsigned, void*) {
  m_bInitialised = true;
  return OK;
}

Result EventSystem::setMediaPath(const char* path) {
  // load puts this directly in front of the file name without adding a separator, so the path has
  // to end in one: "media/" and "ui.txt" give "media/ui.txt".
  m_sMediaPath = path ? path : "";
  return OK;
}

// Counts how many loaded projects define the path. Volume and pitch are taken from a description
// only when the count was zero, so loading a second project does not overwrite values set in the
// meantime. Category objects stay in the map after the count drops, and pointers to them stay
// valid.
EventCategory* EventSystem::DefineCategory(const std::string& path, const CategoryDesc* desc) {
  std::unique_ptr<EventCategory>& category = m_oCategories[path];
  if (!category) {
    category.reset(new EventCategory());
    category->m_sPath = path;
  }
  if (category->m_iDefinitions++ == 0 && desc) {
    category->m_fVolume = desc->volume;
    category->m_fPitch = desc->pitch;
  }
  return category.get();
}

Result EventSystem::load(const char* name, void*, EventProject** project) {
  if (project) *project = nullptr;
  if (!name) return ERR_INVALID_PARAM;
  const std::string path = m_sMediaPath + name;
  // A FIFO or device in place of the project would hold the open for ever.
  std::ifstream file;
  if (zsys::IsSpecialFile(path.c_str())) file.setstate(std::ios::failbit);
  else file.open(path, std::ios::binary);
  std::string text;
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // A special file or a failed open ends here. An empty file does not: it gives empty text, which
  // parses as an empty project.
  if (!file && !file.eof()) {
    m_sLastError = path + ": cannot be read";
    zsys::LogLine("%s", m_sLastError.c_str());
    return ERR_FILE_NOTFOUND;
  }
  std::unique_ptr<EventProject> loaded(new EventProject());
  // On failure the unique_ptr discards the partly filled project. Nothing has been added to the
  // system or to the category counts yet, so a failed load leaves those as they were.
  if (!ParseEventProject(text.data(), text.size(), path, &loaded->m_oDesc, &m_sLastError)) {
    zsys::LogLine("%s", m_sLastError.c_str());
    return ERR_FILE_BAD;
  }
  // From here on the description stays where it is. Groups point into it, and the move into
  // m_apProjects below moves only the owning pointer, not the project.
  loaded->m_pSystem = this;
  for (std::size_t i = 0; i < loaded->m_oDesc.groups.size(); ++i)
    loaded->m_apGroups.push_back(EventGroup::Make(loaded->m_oDesc.groups[i], int(i)));
  // Paths this project has already counted. Each may raise its category's count only once, because
  // Unload lowers it once per entry in m_apCategories.
  std::set<std::string> defined;
  for (const CategoryDesc& category : loaded->m_oDesc.categories) {
    // Defines the parents first: "a/b/c" defines "a", then "a/b", and after the loop itself.
    // Parents reached this way have no description and bring no volume or pitch.
    for (std::size_t slash = category.path.find('/'); slash != std::string::npos;
         slash = category.path.find('/', slash + 1)) {
      const std::string parent = category.path.substr(0, slash);
      if (defined.insert(parent).second) loaded->m_apCategories.push_back(DefineCategory(parent, nullptr));
    }
    if (defined.insert(category.path).second) loaded->m_apCategories.push_back(DefineCategory(category.path, &category));
  }
  m_apProjects.push_back(std::move(loaded));
  if (project) *project = m_apProjects.back().get();
  return OK;
}

void EventSystem::Unload(EventProject* project) {
  for (auto it = m_apProjects.begin(); it != m_apProjects.end(); ++it) {
    if (it->get() != project) continue;
    // Must come before the erase, which destroys the project and this list with it.
    for (EventCategory* category : project->m_apCategories) --category->m_iDefinitions;
    m_apProjects.erase(it);
    // The erase invalidated the iterator, so the loop may not go on. A project that is not in the
    // list is left alone.
    return;
  }
}

Result EventSystem::getNumProjects(int* count) const {
  if (!count) return ERR_INVALID_PARAM;
  *count = int(m_apProjects.size());
  return OK;
}

Result EventSystem::getCategory(const char* name, EventCategory** category) {
  if (!category) return ERR_INVALID_PARAM;
  *category = nullptr;
  if (!name) return ERR_INVALID_PARAM;
  if (std::strcmp(name, "master") == 0) {
    *category = &m_oMaster;
    return OK;
  }
  const auto it = m_oCategories.find(name);
  // A category whose projects have all been unloaded is still in the map but counts as unknown
  // until a project defines it again.
  if (it == m_oCategories.end() || it->second->m_iDefinitions <= 0) return ERR_INVALID_PARAM;
  *category = it->second.get();
  return OK;
}

Result EventSystem::getReverbPreset(const char* name, ReverbProperties* properties, int* index) {
  if (!name || !properties) return ERR_INVALID_PARAM;
  // Projects are searched in load order and the first match wins. The index is the position within
  // that project, not across all of them; when nothing matches, both outputs stay unchanged.
  for (const auto& project : m_apProjects) {
    const std::vector<ReverbDesc>& reverbs = project->m_oDesc.reverbs;
    for (std::size_t i = 0; i < reverbs.size(); ++i) {
      if (reverbs[i].name != name) continue;
      *properties = reverbs[i].properties;
      if (index) *index = int(i);
      return OK;
    }
  }
  return ERR_INVALID_PARAM;
}

Result EventSystem::getMusicSystem(MusicSystem** musicSystem) {
  // The music system is part of this object, so the pointer ends with the event system and must
  // not be deleted by the caller.
  if (!musicSystem) return ERR_INVALID_PARAM;
  *musicSystem = &m_oMusicSystem;
  return OK;
}

Result EventSystem::update() { return m_bInitialised ? OK : ERR_UNINITIALIZED; }

Result EventSystem::set3DListenerAttributes(int listener, const Vector* position, const Vector*, const Vector* forward,
                                            const Vector* up) {
  // There is one listener, number 0. A null vector keeps the previous value, and the unnamed
  // vector parameter is ignored.
  if (listener != 0) return ERR_INVALID_PARAM;
  if (position) listenerPosition = *position;
  if (forward) listenerForward = *forward;
  if (up) listenerUp = *up;
  return OK;
}

Result EventSystem::getLanguage(char* language, int size) const {
  if (!language || size <= 0) return ERR_INVALID_PARAM;
  // A buffer that is too small gets a shortened, terminated text and the call still answers OK.
  EvCopyName(m_sLanguage, language, size);
  return OK;
}

Result EventSystem::setLanguage(const char* language) {
  m_sLanguage = language ? language : "";
  return OK;
}

Result EventSystem::setReverbProperties(const ReverbProperties& properties) {
  m_oReverb = properties;
  return OK;
}

Result EventSystem::getReverbProperties(ReverbProperties* properties) const {
  if (!properties) return ERR_INVALID_PARAM;
  *properties = m_oReverb;
  return OK;
}

// Unload removes the project it is given from the list, which is what ends the loop. Pointers to
// projects, groups and events are dead afterwards, while category objects remain with a count of
// zero.
Result EventSystem::unload() {
  while (!m_apProjects.empty()) Unload(m_apProjects.back().get());
  return OK;
}

Result EventSystem::release() {
  unload();
  // The object must come from EventSystem_Create, that is from new. Its categories and music
  // system go with it, so no pointer obtained from it may be used afterwards.
  delete this;
  return OK;
}

Result MusicSystem::setVolume(float volume) {
  m_fVolume = volume;
  return OK;
}

Result MusicSystem::getVolume(float* volume) const {
  if (!volume) return ERR_INVALID_PARAM;
  *volume = m_fVolume;
  return OK;
}

// The three network calls ignore their arguments and report success, so callers need no special
// case for them.
Result NetEventSystem_Init(EventSystem*, unsigned short) { return OK; }
Result NetEventSystem_Update() { return OK; }
Result NetEventSystem_Shutdown() { return OK; }

}  // namespace zsnd

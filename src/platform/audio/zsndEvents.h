#pragma once
// zsnd's event system: event projects read from the program's own text format, their groups,
// events, parameters, categories and reverb presets, the reverb property set, the language and the
// music system's volume. Events are only described here (the mixer plays samples, not events), so
// an event gives its information, parameters and properties, and event instances keep the values
// set on them.
//
// An event project (".fev") is UTF-8 text of mini-INI form:
//   [Project]            Name=...
//   [Group a/b]          a group and, implicitly, its parents
//   [Event a/b/name]     Bank=, Bank2= ... Bank4= (wave banks, files "<name>.fsb" beside the project),
//                        LengthMs=, Mode=2D|3D, MinDistance=, MaxDistance=, RollOff=Logarithmic|Linear,
//                        Param0=name;min;max, Param1=... (the event's parameters in index order)
//   [Category a/b]       Volume=, Pitch=   (a category below the master category, parents implicit)
//   [Reverb name]        Env= (environment index), then any further numeric values, in file order
// Lines starting with ';' or '#' are comments. Any fault fails the whole load with one line naming
// the file and the line; nothing of a failed project is kept.

#include "platform/audio/zsndSystem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zsnd {

inline constexpr Result ERR_FILE_BAD = 19;
inline constexpr Result ERR_EVENT_NOTFOUND = 74;

// Event modes: an info-only event describes the event and is shared; any other mode makes an
// instance that keeps its own volume and parameter values.
using EventMode = unsigned;
inline constexpr EventMode EVENT_DEFAULT = 0;
inline constexpr EventMode EVENT_INFOONLY = 0x4;

// Event properties by index.
inline constexpr int EVENTPROPERTY_MODE = 14;            // int: MODE_2D or MODE_3D
inline constexpr int EVENTPROPERTY_3D_ROLLOFF = 16;      // int: MODE_3D_LOGROLLOFF or MODE_3D_LINEARROLLOFF
inline constexpr int EVENTPROPERTY_3D_MINDISTANCE = 17;  // float
inline constexpr int EVENTPROPERTY_3D_MAXDISTANCE = 18;  // float
inline constexpr Mode MODE_3D_LINEARROLLOFF = 0x200000;

// Pitch units of the category interface.
inline constexpr int PITCHUNITS_RAW = 0;
inline constexpr int PITCHUNITS_OCTAVES = 1;
inline constexpr int PITCHUNITS_SEMITONES = 2;
inline constexpr int PITCHUNITS_TONES = 3;

// An event has at most this many wave banks.
inline constexpr int kMaxEventWaveBanks = 4;
// Group nesting deeper than this is refused: walks over the groups recurse once per level.
inline constexpr int kMaxGroupDepth = 32;

// One wave bank of an event's information.
struct EventWaveBankInfo {
  char name[256] = {};
  int streamRefCount = 0;
  int sampleRefCount = 0;
};

// What Event::getInfo reports. The caller gives room for maxWaveBanks records in waveBankInfo (none
// when null); the event fills as many as it has room for and sets maxWaveBanks to that number.
struct EventInfo {
  int lengthMs = 0;
  int instancesActive = 0;
  int maxWaveBanks = 0;
  EventWaveBankInfo* waveBankInfo = nullptr;
};

// A reverb property set: the environment index (-1: reverb off) and its parameter values.
struct ReverbProperties {
  int environment = -1;
  std::vector<float> values;
};

// The standard reverb environments 0 to 22; the set for another index is reverb off.
inline constexpr int kStandardReverbCount = 23;
ReverbProperties StandardReverbProperties(int environment);
ReverbProperties ReverbOffProperties();

// --- What a project file describes (the parser's result).

struct ParameterDesc {
  std::string name;
  float minimum = 0.0f;
  float maximum = 0.0f;
};

struct EventDesc {
  std::string name;  // the event's own name
  std::vector<std::string> banks;
  int lengthMs = 0;
  Mode mode = MODE_2D;
  Mode rollOff = MODE_3D_LOGROLLOFF;
  float minDistance = 1.0f;
  float maxDistance = 10000.0f;
  std::vector<ParameterDesc> parameters;
};

struct GroupDesc {
  std::string name;
  std::vector<GroupDesc> groups;
  std::vector<EventDesc> events;
};

struct CategoryDesc {
  std::string path;
  float volume = 1.0f;
  float pitch = 0.0f;
};

struct ReverbDesc {
  std::string name;
  ReverbProperties properties;
};

struct ProjectDesc {
  std::string name;
  std::vector<GroupDesc> groups;
  std::vector<CategoryDesc> categories;
  std::vector<ReverbDesc> reverbs;
};

// Reads a project file held in memory. False, with error set to "<fileName>:<line>: <fault>", when
// the text is not a valid project; the description is then unspecified.
bool ParseEventProject(const char* text, std::size_t size, const std::string& fileName, ProjectDesc* project,
                       std::string* error);

class EventSystem;
class EventProject;
class EventGroup;
class Event;
class EventCategory;

class EventParameter {
 public:
  // The parameter's index in its event and its name (valid while the project is loaded).
  Result getInfo(int* index, const char** name) const;
  Result getRange(float* minimum, float* maximum) const;
  Result setValue(float value);
  Result getValue(float* value) const;

 private:
  friend class Event;
  const ParameterDesc* m_pDesc = nullptr;
  int m_iIndex = 0;
  float m_fValue = 0.0f;
};

class Event {
 public:
  Result getInfo(int* index, const char** name, EventInfo* info) const;
  Result getNumParameters(int* count) const;
  Result getParameterByIndex(int index, EventParameter** parameter);
  // Exact, case-sensitive names.
  Result getParameter(const char* name, EventParameter** parameter);
  // The int properties (mode, roll-off) and the float ones (distances); another index, or the
  // other type, is ERR_INVALID_PARAM.
  Result getPropertyByIndex(int property, int* value) const;
  Result getPropertyByIndex(int property, float* value) const;
  Result setVolume(float volume);
  Result getVolume(float* volume) const;

 private:
  friend class EventGroup;
  Event(const EventDesc* desc, int index);
  const EventDesc* m_pDesc;
  int m_iIndex;
  float m_fVolume = 1.0f;
  std::vector<EventParameter> m_aParameters;
};

class EventGroup {
 public:
  Result getInfo(int* index, const char** name) const;
  Result getNumGroups(int* count) const;
  // cacheEvents asks to keep the group's events ready; here it changes nothing.
  Result getGroupByIndex(int index, bool cacheEvents, EventGroup** group);
  Result getNumEvents(int* count) const;
  Result getEventByIndex(int index, EventMode mode, Event** event);
  // The name is the event's own name inside this group.
  Result getEvent(const char* name, EventMode mode, Event** event);

 private:
  friend class EventProject;
  friend class EventSystem;
  EventGroup() = default;
  static std::unique_ptr<EventGroup> Make(const GroupDesc& desc, int index);
  Event* MakeEvent(int index, EventMode mode);
  const GroupDesc* m_pDesc = nullptr;
  int m_iIndex = 0;
  std::vector<std::unique_ptr<EventGroup>> m_apGroups;
  std::vector<std::unique_ptr<Event>> m_apInfoEvents;
  std::vector<std::unique_ptr<Event>> m_apInstances;
};

class EventProject {
 public:
  Result getInfo(const char** name) const;
  Result getNumGroups(int* count) const;
  Result getGroupByIndex(int index, bool cacheEvents, EventGroup** group);
  // The full name "group/.../event" inside this project, letter case counting.
  Result getEvent(const char* fullName, EventMode mode, Event** event);
  // Unloads the project from its system; the object and everything it gave out are gone.
  Result release();

 private:
  friend class EventSystem;
  EventProject() = default;
  EventSystem* m_pSystem = nullptr;
  ProjectDesc m_oDesc;
  std::vector<std::unique_ptr<EventGroup>> m_apGroups;
  // The categories the project defines, each once (parents included).
  std::vector<EventCategory*> m_apCategories;
};

class EventCategory {
 public:
  Result getInfo(const char** name) const;
  Result stopAllEvents();
  Result setMute(bool mute);
  Result setPaused(bool paused);
  Result getPaused(bool* paused) const;
  Result setPitch(float pitch, int units);
  Result getPitch(float* pitch, int* units) const;
  Result setVolume(float volume);
  Result getVolume(float* volume) const;

  // Every operation asked of the category, in order ("stop", "mute", "unmute", "pause", "resume",
  // "pitch", "volume"), for the module's tests.
  std::vector<std::string> calls;

 private:
  friend class EventSystem;
  std::string m_sPath;
  // How many loaded projects define the category; the master category is always there. A category
  // that no project defines any more is not found, but stays valid for those that hold it.
  int m_iDefinitions = 0;
  bool m_bPaused = false;
  float m_fPitch = 0.0f;
  int m_iPitchUnits = PITCHUNITS_RAW;
  float m_fVolume = 1.0f;
};

class MusicSystem {
 public:
  Result setVolume(float volume);
  Result getVolume(float* volume) const;

 private:
  float m_fVolume = 1.0f;
};

class EventSystem {
 public:
  Result init(int maxChannels, unsigned flags, void* extraDriverData);
  Result setMediaPath(const char* path);
  // Loads the project file at the media path + name. ERR_FILE_NOTFOUND when it cannot be read,
  // ERR_FILE_BAD when it is not a valid project: the fault goes, as one line, to the log and to
  // getLastError, and the projects already loaded stay as they were.
  Result load(const char* name, void* loadInfo, EventProject** project);
  Result getNumProjects(int* count) const;
  // The category of a path below the master category ("master" is the master category itself).
  Result getCategory(const char* name, EventCategory** category);
  // The reverb of that name defined by a loaded project (the earliest loaded first).
  Result getReverbPreset(const char* name, ReverbProperties* properties, int* index);
  Result getMusicSystem(MusicSystem** musicSystem);
  Result update();
  Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                 const Vector* up);
  // The two-letter language, cut to size - 1 bytes.
  Result getLanguage(char* language, int size) const;
  Result setLanguage(const char* language);
  Result setReverbProperties(const ReverbProperties& properties);
  Result getReverbProperties(ReverbProperties* properties) const;
  // Unloads every project.
  Result unload();
  Result release();

  const std::string& getLastError() const { return m_sLastError; }

  // What the last listener call gave (for the module's tests).
  Vector listenerPosition, listenerForward, listenerUp;

 private:
  friend Result EventSystem_Create(EventSystem** eventSystem);
  friend class EventProject;
  EventSystem();
  ~EventSystem();
  void Unload(EventProject* project);
  EventCategory* DefineCategory(const std::string& path, const CategoryDesc* desc);

  bool m_bInitialised = false;
  std::string m_sMediaPath;
  std::string m_sLanguage;
  std::string m_sLastError;
  ReverbProperties m_oReverb;
  MusicSystem m_oMusicSystem;
  std::vector<std::unique_ptr<EventProject>> m_apProjects;
  EventCategory m_oMaster;
  std::map<std::string, std::unique_ptr<EventCategory>> m_oCategories;
};

Result EventSystem_Create(EventSystem** eventSystem);

// The network tweaking interface is not offered: these open no socket and do nothing.
Result NetEventSystem_Init(EventSystem* eventSystem, unsigned short port);
Result NetEventSystem_Update();
Result NetEventSystem_Shutdown();

}  // namespace zsnd

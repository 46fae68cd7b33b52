// Event projects (".fev") read from memory, then loaded into an event system and walked: every group,
// every event's information, parameters and properties, each event again by its full name, the
// categories and reverbs the project defines, and the unload.
#include "zFuzzSupport.h"

#include "platform/audio/zsndEvents.h"

namespace {

// Recurses depth first through the child groups, then visits the group's own events. The path is
// either empty or ends in a slash, so own is the group's full name without one: path "a/" and name
// "b" give "a/b", children receive "a/b/", and an event "c" is looked up as "a/b/c".
void WalkGroup(zsnd::EventProject* project, zsnd::EventGroup* group, const std::string& path) {
  const char* name = nullptr;
  group->getInfo(nullptr, &name);
  const std::string own = path + name;
  int groups = 0, events = 0;
  group->getNumGroups(&groups);
  for (int i = 0; i < groups; ++i) {
    zsnd::EventGroup* child = nullptr;
    if (group->getGroupByIndex(i, false, &child) == zsnd::OK) WalkGroup(project, child, own + "/");
  }
  group->getNumEvents(&events);
  for (int i = 0; i < events; ++i) {
    zsnd::Event* event = nullptr;
    if (group->getEventByIndex(i, zsnd::EVENT_INFOONLY, &event) != zsnd::OK) continue;
    zsnd::EventWaveBankInfo banks[zsnd::kMaxEventWaveBanks];
    zsnd::EventInfo info;
    // The capacity and the array go in before getInfo is called, so that it knows how many bank
    // entries it may fill. The array is local to this pass of the loop, so info must not outlive
    // it.
    info.maxWaveBanks = zsnd::kMaxEventWaveBanks;
    info.waveBankInfo = banks;
    const char* eventName = nullptr;
    event->getInfo(nullptr, &eventName, &info);
    int mode = 0;
    float distance = 0;
    event->getPropertyByIndex(zsnd::EVENTPROPERTY_MODE, &mode);
    event->getPropertyByIndex(zsnd::EVENTPROPERTY_3D_MAXDISTANCE, &distance);
    int parameters = 0;
    event->getNumParameters(&parameters);
    for (int p = 0; p < parameters; ++p) {
      zsnd::EventParameter* parameter = nullptr;
      const char* parameterName = nullptr;
      float minimum = 0, maximum = 0;
      if (event->getParameterByIndex(p, &parameter) != zsnd::OK) continue;
      parameter->getInfo(nullptr, &parameterName);
      parameter->getRange(&minimum, &maximum);
      zsnd::EventParameter* byName = nullptr;
      event->getParameter(parameterName, &byName);
    }
    zsnd::Event* again = nullptr;
    // The first handle was requested with EVENT_INFOONLY; this request goes by full name and with
    // EVENT_DEFAULT, so it takes the lookup by path as well. Its result is ignored, as a failure
    // is an acceptable outcome.
    project->getEvent((own + "/" + eventName).c_str(), zsnd::EVENT_DEFAULT, &again);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zsnd::ProjectDesc desc;
  std::string error;
  // Input that does not parse ends here, before a file is written or a system created. The parsed
  // desc is kept because its category and reverb names drive the lookups after the load.
  if (!zsnd::ParseEventProject(reinterpret_cast<const char*>(data), size, "fuzz.fev", &desc, &error)) return 0;

  const std::string folder = zfuzz::ScratchFolder();
  if (!zfuzz::WriteFile(folder + "fuzz.fev", std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  zsnd::EventSystem* system = nullptr;
  if (zsnd::EventSystem_Create(&system) != zsnd::OK) return 0;
  system->setMediaPath(folder.c_str());
  zsnd::EventProject* project = nullptr;
  // A failed load skips the walk but still reaches the system's release below.
  if (system->load("fuzz.fev", nullptr, &project) == zsnd::OK) {
    int groups = 0;
    project->getNumGroups(&groups);
    for (int i = 0; i < groups; ++i) {
      zsnd::EventGroup* group = nullptr;
      if (project->getGroupByIndex(i, false, &group) == zsnd::OK) WalkGroup(project, group, "");
    }
    for (const zsnd::CategoryDesc& category : desc.categories) {
      zsnd::EventCategory* found = nullptr;
      if (system->getCategory(category.path.c_str(), &found) == zsnd::OK) found->setVolume(category.volume);
    }
    for (const zsnd::ReverbDesc& reverb : desc.reverbs) {
      zsnd::ReverbProperties properties;
      system->getReverbPreset(reverb.name.c_str(), &properties, nullptr);
    }
    project->release();
  }
  system->release();
  return 0;
}

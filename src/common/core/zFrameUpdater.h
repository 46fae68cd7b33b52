#pragma once
// Frame-updater lists: per-frame work as small objects whose Update a list calls once per pass, in
// descending priority. The engine's frame step runs the global list; modules, game states and game
// objects keep lists of their own. Updaters join and leave as their owners start and stop, also
// while a list runs, and an updater may ask to be removed from inside its own Update: the list then
// unlinks, destroys and frees it with zFree, so such an updater must live in the engine heap
// (zNewFrameUpdater). Lists never own their entries otherwise.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/core/zHeap.h"
#include "common/core/zNodeList.h"
#include "common/core/zTypes.h"

#include <new>
#include <utility>

// The time of one frame, handed by pointer to every per-frame operation: the step and the running
// time, in seconds.
struct zSTimePair {
  zFloat m_fDt;
  zFloat m_fTime;
};

// The time of a step made outside a frame (a button callback, a start-up call).
inline constexpr zSTimePair kZeroTimePair{0.0f, 0.0f};

class zCFrameUpdaters;

class zIFrameUpdater {
 public:
  zIFrameUpdater() = default;
  explicit zIFrameUpdater(zInt32 iPriority) : m_iPriority(iPriority) {}
  // A copy takes priority and id, not the links.
  zIFrameUpdater(const zIFrameUpdater& other) : m_iPriority(other.m_iPriority), m_uId(other.m_uId) {}
  zIFrameUpdater& operator=(const zIFrameUpdater&) = delete;
  // An updater destroyed while linked leaves its list first (without the unlink hook), so that the
  // list never runs a destroyed entry.
  virtual ~zIFrameUpdater();

  virtual void Update(const zSTimePair* pTime) = 0;
  // Called just before the updater is linked into a list, and just after it has been unlinked.
  virtual void OnLink() {}
  virtual void OnUnlink() {}

  zInt32 GetPriority() const { return m_iPriority; }
  // Takes effect at the next insertion.
  void SetPriority(zInt32 iPriority) { m_iPriority = iPriority; }
  zUInt32 GetId() const { return m_uId; }
  void SetId(zUInt32 uId) { m_uId = uId; }
  bool IsInUpdate() const { return m_bInUpdate != 0; }

  // The links: next is the end marker after the last entry, all three are null while unlinked.
  zIFrameUpdater* GetNext() const { return m_pNext; }
  zCFrameUpdaters* GetList() const { return m_pOwner; }

 private:
  friend class zCTIntrusiveList<zIFrameUpdater>;
  friend class zCFrameUpdaters;

  zIFrameUpdater* m_pNext = nullptr;
  zIFrameUpdater* m_pPrev = nullptr;
  zCFrameUpdaters* m_pOwner = nullptr;
  zInt32 m_iPriority = 0;  // higher runs earlier
  zUInt32 m_uId = 0;       // by which owners find their updater in a list
  zUInt8 m_bInUpdate = 0;
};

// An updater in the engine heap, ready to be released by a list's removal.
template <class T, class... TArgs>
T* zNewFrameUpdater(TArgs&&... args) {
  static_assert(alignof(T) <= 16, "engine heap blocks are aligned to 16 bytes");
  void* p = zAlloc(sizeof(T));
  if (!p) throw std::bad_alloc();
  try {
    return ::new (p) T(std::forward<TArgs>(args)...);
  } catch (...) {
    zFree(p);
    throw;
  }
}

class zCFrameUpdaters : public zCTIntrusiveList<zIFrameUpdater> {
 public:
  zCFrameUpdaters() = default;
  // Entries still linked are let go (their links cleared), so that their own destruction later
  // does not reach back into a list that is gone.
  ~zCFrameUpdaters();

  // Calls the link hook, then links the updater after every entry of higher or equal priority.
  void Insert(zIFrameUpdater* pUpdater);
  // Unlinks the updater, then calls its unlink hook; the updater is not destroyed.
  void Remove(zIFrameUpdater* pUpdater);
  // Runs every entry once, first to last. The next entry is read after an Update returns, so an
  // Update may insert or remove other entries; an entry inserted before the running one waits for
  // the next pass. An entry that asked for its removal is unlinked, destroyed and freed.
  void Run(const zSTimePair* pTime);
  // Asks for the removal of the running entry; meant for that entry's own Update.
  void RequestRemoval() { m_bRemoveRequest = 1; }
  zIFrameUpdater* GetCurrent() const { return m_pCurrent; }

  // The first entry, in run order, with the id (and the priority); null when none has it.
  zIFrameUpdater* FindById(zUInt32 uId) const;
  zIFrameUpdater* FindByIdAndPriority(zUInt32 uId, zInt32 iPriority) const;

 private:
  zIFrameUpdater* m_pCurrent = nullptr;  // the entry whose Update runs
  zUInt8 m_bRemoveRequest = 0;
};

// Calls a list of {object, function} entries with the time pair, in index order.
class zCFrameCallbackUpdater : public zIFrameUpdater {
 public:
  using Callback = zSTCallback<void(const zSTimePair*)>;
  static constexpr zInt32 kDefaultPriority = 300;

  zCFrameCallbackUpdater() : zIFrameUpdater(kDefaultPriority) {}
  // Entries added by a callback wait for the next Update; entries removed by one end the walk early
  // rather than let it read past the entries.
  void Update(const zSTimePair* pTime) override;

  void AddCallback(const Callback& callback) { m_aCallbacks.Append(callback); }
  // Removes the first equal entry; nothing happens when none is equal.
  void RemoveCallback(const Callback& callback);

 private:
  zCTArray<Callback> m_aCallbacks;
};

// Calls one {object, function} entry with the time pair; an empty entry is not called.
class zCFrameDelegateUpdater : public zIFrameUpdater {
 public:
  using Callback = zSTCallback<void(const zSTimePair*)>;

  explicit zCFrameDelegateUpdater(zInt32 iPriority) : zIFrameUpdater(iPriority) {}
  void Update(const zSTimePair* pTime) override { m_Delegate.InvokeIfSet(pTime); }

  void SetDelegate(const Callback& callback) { m_Delegate = callback; }

 private:
  Callback m_Delegate;
};

// The default global list and its callback updater. Building one points the global frame list at
// its list and links its callback updater into it; destroying one unlinks the updater and clears
// the global pointer only when it still names this list.
class zCDefaultFrameUpdaters {
 public:
  zCDefaultFrameUpdaters();
  ~zCDefaultFrameUpdaters();
  zCDefaultFrameUpdaters(const zCDefaultFrameUpdaters&) = delete;
  zCDefaultFrameUpdaters& operator=(const zCDefaultFrameUpdaters&) = delete;

  zCFrameUpdaters m_oList;
  zCFrameCallbackUpdater m_oCallbacks;
};

// The address of the process-wide pointer to the list that the engine's frame step runs and into
// which subsystems link their updaters; subsystems read and set it. It names the default list from
// start-up (built on first use, also from other units' static initialisers) until exit.
zCFrameUpdaters** zGetGlobalFrameUpdaters();
// The process-wide default list and callback updater.
zCDefaultFrameUpdaters& zGetDefaultFrameUpdaters();

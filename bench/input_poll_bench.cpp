// One full input poll (117 key records, one pad, ten actions) against a plain loop that copies
// SDL's keyboard state into 117 bytes. Both read SDL's real key state and pump its events, so the
// ratio shows what the key step, the virtual-key lookups, the pad mapping and the actions add to
// the least work a poll can do. The pad is a fake joystick with a fixed reading (no device needed).
// The counter "poll_over_copy" is poll time / copy time. With a display the video subsystem runs, as
// in the program: the keymap is then known, and the letters are found in the first rows of it
// (counter "video" 1); without one every letter is looked for through the whole empty keymap.
#include "engine/input/zInputModule.h"
#include "engine/input/zInputPad.h"
#include "platform/pad/zpadApi.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

namespace {

class OneJoystick final : public zpad::Backend {
 public:
  void Open() override {}
  void Close() override {}
  bool XInputGetCapabilities(std::uint32_t, std::uint32_t, zpad::XInputCapabilities*) override { return false; }
  bool XInputGetState(std::uint32_t, zpad::XInputState*) override { return false; }
  bool XInputSetState(std::uint32_t, zpad::XInputVibration*) override { return false; }
  std::uint32_t JoyGetNumDevs() override { return 1; }
  bool JoyGetDevCaps(std::uint32_t uId, zpad::JoyCaps* pCaps) override {
    if (uId != 0) return false;
    *pCaps = zpad::JoyCaps();
    pCaps->wMid = 0x054C;
    pCaps->wPid = 0x05C4;
    return true;
  }
  bool JoyGetPosEx(std::uint32_t, zpad::JoyInfoEx* pInfo) override {
    pInfo->dwXpos = 60000;
    pInfo->dwYpos = pInfo->dwZpos = pInfo->dwRpos = pInfo->dwUpos = pInfo->dwVpos = 32768;
    pInfo->dwButtons = 0x5;
    pInfo->dwPOV = 9000;
    return true;
  }
};

constexpr int kPolls = 10000;

double RunPolls(zCInputModule& module) {
  const auto start = std::chrono::steady_clock::now();
  zSTimePair time{0.016f, 0.0f};
  for (int i = 0; i < kPolls; ++i) {
    time.m_fTime += time.m_fDt;
    module.PollKeyboard(&time);
  }
  benchmark::DoNotOptimize(module.m_aKeys[1]);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double RunCopies() {
  const auto start = std::chrono::steady_clock::now();
  unsigned char aCopy[117];
  for (int i = 0; i < kPolls; ++i) {
    SDL_PumpEvents();
    int iCount = 0;
    const Uint8* pKeys = SDL_GetKeyboardState(&iCount);
    std::memcpy(aCopy, pKeys, sizeof aCopy);
    benchmark::DoNotOptimize(aCopy);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_InputPoll(benchmark::State& state) {
  const bool bVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!bVideo) SDL_InitSubSystem(SDL_INIT_EVENTS);
  OneJoystick pads;
  zpad::Backend* pPrevious = zpad::SetBackend(&pads);
  zCInputModule& module = *zGetInputModule();
  module.Start();
  zCInputAction actions[10];
  for (int i = 0; i < 10; ++i) {
    actions[i].m_aCombos[0].Set(1 + i, i % 3 == 0 ? zKEY_MODIFIER_SHIFT : 0);
    actions[i].m_aCombos[1].Set(zKEY_PAD_FIRST + i, 0);
    actions[i].m_fRepeatInterval = 0.2f;
    module.AddAction(&actions[i]);
  }
  double pollTime = 0, copyTime = 0;
  for (auto _ : state) {
    pollTime += RunPolls(module);
    copyTime += RunCopies();
  }
  for (zCInputAction& action : actions) module.RemoveAction(&action);
  module.Stop();
  zpad::SetBackend(pPrevious);
  SDL_QuitSubSystem(bVideo ? SDL_INIT_VIDEO : SDL_INIT_EVENTS);
  const double polls = static_cast<double>(state.iterations()) * kPolls;
  state.counters["poll_ns"] = pollTime / polls * 1e9;
  state.counters["copy_ns"] = copyTime / polls * 1e9;
  state.counters["poll_over_copy"] = pollTime / copyTime;
  state.counters["video"] = bVideo ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_InputPoll)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// The HUD's menu texts: all 264 menu keys asked through the manager's getter, whose key cache makes
// every lookup after the first an index into the workbook, against a linear search of the
// 2,000-sentence workbook for each key every time, as a getter without the cache would do. The
// counter "getters_over_search" is getter time / search time, both measured in the same run.
#include "common/files/zLocalText.h"
#include "game/hud/zVhGameUiManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr zUInt32 kSentences = 2000;
constexpr zUInt32 kMenuKeys = kVhKeyTableSizes[zVH_KEYS_MENU];

struct zSMenuWorkbook {
  zCLocalText text;
  std::vector<std::string> keyText;
  std::vector<zCStringView> keys;

  zSMenuWorkbook() {
    for (zUInt32 i = 0; i < kSentences; ++i) {
      const std::string id = "MENU_SENTENCE_" + std::to_string(i);
      text.m_aIds.Append(zCString(zCStringView(id.data(), zUInt32(id.size()))));
      text.m_aSentences.Append(zCString("a menu text"_zl));
    }
    text.m_uLoaded = 1;
    // The keys spread over the whole workbook, the last ones near its end.
    for (zUInt32 k = 0; k < kMenuKeys; ++k) keyText.push_back("MENU_SENTENCE_" + std::to_string(k * 7 + 100));
    for (const std::string& k : keyText) keys.push_back(zCStringView(k.data(), zUInt32(k.size())));
    zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource = &text;
    zVhKeyTableView(zVH_KEYS_MENU) = {keys.data(), zUInt32(keys.size())};
  }
  ~zSMenuWorkbook() {
    zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource.Release();
    zVhKeyTableView(zVH_KEYS_MENU) = {};
  }
};

void BM_MenuTexts(benchmark::State& state) {
  zSMenuWorkbook workbook;
  zCVhGameUiManager manager;
  manager.TakeWorkbooks();
  double getterTime = 0, searchTime = 0;
  for (auto _ : state) {
    zUInt32 getterLength = 0, searchLength = 0;
    auto start = std::chrono::steady_clock::now();
    for (zUInt32 k = 0; k < kMenuKeys; ++k) getterLength += manager.GetMenuText(k).GetLength();
    getterTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    for (zUInt32 k = 0; k < kMenuKeys; ++k) {
      const zInt32 index = workbook.text.FindSentenceIndex(workbook.keys[k]);
      if (index >= 0) searchLength += workbook.text.GetSentence(zUInt32(index)).GetLength();
    }
    searchTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(getterLength);
    benchmark::DoNotOptimize(searchLength);
    if (getterLength != searchLength || getterLength == 0) state.SkipWithError("the getters found other texts");
  }
  state.counters["getters_over_search"] = getterTime / searchTime;
}
BENCHMARK(BM_MenuTexts);

}  // namespace

BENCHMARK_MAIN();

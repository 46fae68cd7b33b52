// The shader preprocessor against a plain loop that splits the same text into lines and copies
// each into the output: a source of 2,000 lines with 40 conditionals (if, elif, else, endif on the
// variant's defines), both reading it from the same file. Each iteration runs both once; the
// counter "preprocessor_over_plain" is preprocessor time / plain-loop time, the price of comment
// stripping, directive handling and condition tests per line.
#include "engine/shadergraph/zShaderPreprocessor.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// With 40 conditionals over 2,000 lines, each block gets 50 lines: 7 for the conditional and its
// branches, then 43 fillers. The division is an integer one, so the total stays exact only while
// kConditionals divides kLines.
constexpr int kLines = 2000;
constexpr int kConditionals = 40;

std::string MakeSource() {
  std::string source;
  int lines = 0;
  const int block = kLines / kConditionals;
  for (int c = 0; c < kConditionals; ++c) {
    // The compared number cycles through 0 to 3. With SH_LIGHTS=2 and SH_LIGHT0=1 as
    // RunPreprocessor passes them, blocks with 0 or 1 take this branch, while 2 > 2 and 2 > 3 fail
    // and fall to the elif, which SH_SKINNING_ON=1 satisfies.
    source += "#if SH_LIGHTS > " + std::to_string(c % 4) + "&&SH_LIGHT0 == 1\n";
    source += "  float4 lit" + std::to_string(c) + " = tex2D(s, uv) * light; // lit\n";
    source += "#elif SH_SKINNING_ON == 1\n";
    source += "  float4 skin" + std::to_string(c) + " = mul(bones[i], pos);\n";
    source += "#else\n";
    source += "  float4 flat" + std::to_string(c) + " = color;\n";
    source += "#endif\n";
    lines += 7;
    for (int i = 7; i < block; ++i, ++lines)
      source += "  o.color" + std::to_string(i) + " = saturate(dot(n, l) * diffuse + ambient); // term\n";
  }
  return source;
}

double RunPreprocessor(const std::string& path, zCString& output, bool& ok) {
  // The list carries no count; the closing nullptr marks its end.
  static const zCharA* const options[] = {"-DSH_LIGHTS=2", "-DSH_LIGHT0=1", "-DSH_SKINNING_ON=1", nullptr};
  zSPreprocessorContext context;
  zCShaderPreprocessor preprocessor(context);
  output.Clear();
  const zCString name(zCStringView::FromSz(path.c_str()));
  // The clock starts after the context, the preprocessor and the name are built, so only RunOnFile
  // is timed, including its reading of the file.
  const auto start = std::chrono::steady_clock::now();
  ok = preprocessor.RunOnFile(name, output, options, true);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double RunPlain(const std::string& path, zCString& output) {
  output.Clear();
  const auto start = std::chrono::steady_clock::now();
  // Opening and reading stay inside the timed span, because RunOnFile also starts from a path.
  std::ifstream file(path, std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const zCharA* p = source.data();
  const zCharA* end = p + source.size();
  while (p < end) {
    const zCharA* eol = p;
    while (eol < end && *eol != '\n') ++eol;
    // The length shares one 32-bit word with the flag, so a line must be short enough not to reach
    // the flag's bit.
    output.Append(zCStringView(p, zSTRING_TRANSIENT | zUInt32(eol - p)));
    output.AppendChar('\n');
    // MakeSource ends every line with a newline, so the last step lands exactly on end.
    p = eol + 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(output.GetText());
  return seconds;
}

void BM_PreprocessShaderSource(benchmark::State& state) {
  // The process id keeps benchmarks running at the same time from overwriting each other's source.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("shaderpreprocessor_bench_" + std::to_string(getpid()) + ".gl.px"))
          .string();
  // The temporary stream closes at the end of this statement, so the text is flushed before the
  // first run reads it.
  std::ofstream(path, std::ios::binary) << MakeSource();
  zCString processed;
  zCString copied;
  double preprocessorTime = 0, plainTime = 0;
  for (auto _ : state) {
    bool ok = false;
    preprocessorTime += RunPreprocessor(path, processed, ok);
    if (!ok) {
      std::filesystem::remove(path);
      state.SkipWithError("the source did not preprocess");
      return;
    }
    plainTime += RunPlain(path, copied);
    benchmark::ClobberMemory();
  }
  std::filesystem::remove(path);
  const double runs = static_cast<double>(state.iterations());
  state.counters["lines_out"] = 0;
  // Counts the newlines of the last iteration's output, after timing.
  for (zUInt32 i = 0; i < processed.GetLength(); ++i) state.counters["lines_out"] += processed[i] == '\n';
  state.counters["preprocessor_us"] = preprocessorTime / runs * 1e6;
  state.counters["plain_us"] = plainTime / runs * 1e6;
  state.counters["preprocessor_over_plain"] = preprocessorTime / plainTime;
}

}  // namespace

// The library's own time per iteration spans both runs; only the counters tell them apart.
BENCHMARK(BM_PreprocessShaderSource)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

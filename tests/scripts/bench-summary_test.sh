#!/usr/bin/env bash
# Checks scripts/bench-summary on made-up benchmark outputs: a figure within its target and one over
# it, a target whose pattern holds several benchmarks, a benchmark named with its options, a figure
# that must be a median (of enough runs, and of too few), a target no run reported, and the number
# of runs scripts/bench asks the summary for.
# Usage: bench-summary_test.sh <bench-summary script>
set -u
SCRIPT=$1
source "$(dirname "$0")/script-checks.sh"

# run <name> <counter> <value>: one benchmark run as Google Benchmark's output writes it.
run() {
  printf '{"name": "%s", "run_name": "%s", "run_type": "iteration", "repetitions": 1, "%s": %s}' "$1" "$1" "$2" "$3"
}

# aggregate <name> <aggregate> <repetitions> <counter> <value>
aggregate() {
  printf '{"name": "%s_%s", "run_name": "%s", "run_type": "aggregate", ' "$1" "$2" "$1"
  printf '"aggregate_name": "%s", "repetitions": %s, "%s": %s}' "$2" "$3" "$4" "$5"
}

# write <folder> <program> <run>...: the program's output file.
write() {
  local folder=$1 program=$2
  shift 2
  mkdir -p "$folder"
  local IFS=,
  printf '{"benchmarks": [%s]}\n' "$*" > "$folder/$program.json"
}

# expect_line <output> <pattern of one line>
expect_line() {
  local out=$1 pattern=$2
  grep -qE -- "$pattern" <<< "$out" || fail "no line matching '$pattern' in:
$out"
}

# refuse_line <output> <pattern>
refuse_line() {
  local out=$1 pattern=$2
  grep -qE -- "$pattern" <<< "$out" && fail "a line matches '$pattern' in:
$out"
}

A="$WORK/a"
write "$A" gamecalls_bench "$(run BM_CallScheduler scheduler_over_multimap 1.2)"
write "$A" ui_layout_bench "$(run BM_LayOutTree layout_over_plain 2.5)"
write "$A" render_bench "$(run BM_CachedTextureLookups manager_over_map 1.0)" \
  "$(run BM_CachedMaterialLookups manager_over_map 3.0)"
write "$A" textformat_bench "$(run BM_SaveGraph/min_time:3.000 text_over_std 5.0)" \
  "$(run BM_LoadGraph/min_time:3.000 text_over_std 1.1)"
heap=()
for value in 1.4 0.8 1.3 0.9 0.7; do heap+=("$(run BM_HeapSmall engine_over_glibc $value)"); done
write "$A" heap_bench "${heap[@]}" "$(aggregate BM_HeapSmall mean 5 engine_over_glibc 1.02)" \
  "$(aggregate BM_HeapSmall median 5 engine_over_glibc 0.9)" \
  "$(aggregate BM_HeapSmall stddev 5 engine_over_glibc 0.3)"
out=$("$PYTHON" "$SCRIPT" "$A")

expect_line "$out" '^gamecalls_bench +BM_CallScheduler +scheduler_over_multimap 1\.20 +<= 1\.50$'
expect_line "$out" '^ui_layout_bench +BM_LayOutTree +layout_over_plain 2\.50 +<= 2\.00 MISSED$'
# Every resource manager's look-up answers to the one target.
expect_line "$out" '^render_bench +BM_CachedTextureLookups +manager_over_map 1\.00 +<= 1\.50$'
expect_line "$out" '^render_bench +BM_CachedMaterialLookups +manager_over_map 3\.00 +<= 1\.50 MISSED$'
# The load has a target, the save has none.
expect_line "$out" '^textformat_bench +BM_LoadGraph/min_time:3\.000 +text_over_std 1\.10 +<= 1\.20$'
expect_line "$out" '^textformat_bench +BM_SaveGraph/min_time:3\.000 +text_over_std 5\.00$'
# Five runs show as their median only, judged as such.
expect_line "$out" '^heap_bench +BM_HeapSmall \(median of 5\) +engine_over_glibc 0\.90 +<= 1\.00$'
refuse_line "$out" 'engine_over_glibc (1\.40|1\.02|0\.30)'
# A target no run reported counts as missed.
expect_line "$out" '^lensflare_bench +BM_LensLayerRender +lens_layer_over_plain_quads +<= 1\.50 MISSED: no figure$'
# Met: the scheduler, the text load, the heap; the layout, one manager and every unreported target miss.
count=$(grep -E '^== targets:' <<< "$out")
if [[ $count =~ ^==\ targets:\ 3\ of\ ([0-9]+)\ met,\ ([0-9]+)\ MISSED$ ]]; then
  [ $((BASH_REMATCH[1] - 3)) -eq "${BASH_REMATCH[2]}" ] || fail "the count does not add up: $count"
else
  fail "the count is not of three targets met: $count"
fi

# A median asked of five runs is not read from one.
B="$WORK/b"
write "$B" heap_bench "$(run BM_HeapSmall engine_over_glibc 0.5)"
out=$("$PYTHON" "$SCRIPT" "$B")
expect_line "$out" \
  '^heap_bench +BM_HeapSmall +engine_over_glibc 0\.50 +<= 1\.00 MISSED: 1 run\(s\), not the median of 5$'

[ "$("$PYTHON" "$SCRIPT" --repetitions heap_bench)" = 5 ] || fail "heap_bench is not run five times"
[ "$("$PYTHON" "$SCRIPT" --repetitions array_bench)" = 1 ] || fail "a program without a target is not run once"

finish bench-summary

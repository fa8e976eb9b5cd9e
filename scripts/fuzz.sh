#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds, all at once, from a
# fixed seed so that a run can be repeated.
# A crash input lands in build/fuzz/crashes/<target>/; copy it to fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
targets=$(cat build/fuzz/fuzz_targets.txt 2>/dev/null || true)
if [ -z "$targets" ]; then
  echo "== fuzz: no targets"
  exit 0
fi

# Inputs as long as one packet (32 KB); a target that refuses longer inputs gets its own bound.
declare -A max_len=([chat_line_split]=600 [table_chat]=4096)

echo "== fuzz: ${seconds}s each: $targets"
pids=()
for t in $targets; do
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/crashes/$t"
  seeds=()
  [ -d "fuzz/regressions/$t" ] && seeds+=("fuzz/regressions/$t")
  [ -d "fuzz/seeds/$t" ] && seeds+=("fuzz/seeds/$t")
  ( "build/fuzz/bin/$t" -max_total_time="$seconds" -max_len="${max_len[$t]:-32768}" -seed=1 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build/fuzz/crashes/$t/" "build/fuzz/corpus/$t" "${seeds[@]}" \
      >"build/fuzz/$t.log" 2>&1 && echo "fuzz $t: ok" ) || { echo "fuzz $t: FAILED"; tail -n 40 "build/fuzz/$t.log"; exit 1; } &
  pids+=($!)
done
fail=0
for p in "${pids[@]}"; do wait "$p" || fail=1; done
exit $fail

#!/usr/bin/env bash
# Sets up the machine, checks the layering and the formatting, builds and runs every test:
#   debug       every target (product, tools, benches, tests), the whole suite;
#   clang-asan  AddressSanitizer + UndefinedBehaviorSanitizer with clang (every finding stops
#               the program), the test executables only, the whole suite;
#   tsan        ThreadSanitizer, the test executables only, every test that starts no Java VM;
#   fuzz        a short run of every fuzz target.
# GCC's ASan + UBSan build (preset asan) finds the same faults as clang's and runs only when
# clang is missing. After each sanitizer build a test executable must carry its sanitizer.
# Each step prints its time.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

status=0
timed() {
  local name=$1
  shift
  local start=$SECONDS
  "$@" || status=1
  echo "== $name: $((SECONDS - start)) s"
}

echo "== layering and format checks"
timed "layering check" python3 scripts/check_layers.py
timed "format check" ./scripts/check_format.sh

# The leak checker is on by default; left out here so that a program that must run without
# it (the JDK's font natives keep memory under stacks it cannot unwind) can say so itself.
export ASAN_OPTIONS=abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

have_clang=false
command -v clang++ >/dev/null 2>&1 && have_clang=true

presets=(debug)
if $have_clang; then
  presets+=(clang-asan tsan)
else
  echo "== clang not found: GCC's asan instead of clang-asan; tsan and fuzz not run"
  presets+=(asan)
fi

declare -A sanitizers=([asan]="address undefined" [clang-asan]="address undefined" [tsan]=thread)

for preset in "${presets[@]}"; do
  echo "== $preset build"
  timed "$preset build" bash -c "cmake --preset $preset >/dev/null && cmake --build --preset $preset"
  if [ -n "${sanitizers[$preset]:-}" ]; then
    # shellcheck disable=SC2086
    timed "$preset sanitizer check" ./scripts/check_sanitizer.sh "build/$preset" ${sanitizers[$preset]}
  fi
  echo "== $preset tests"
  timed "$preset tests" ctest --preset "$preset"
done

if $have_clang; then
  timed "fuzz" ./scripts/fuzz.sh "${ZORO_FUZZ_SECONDS:-30}"
fi

exit $status

#!/usr/bin/env bash
# Sets up the machine, checks the layering and the formatting, builds and runs every test: the
# normal (debug) build, the AddressSanitizer + UndefinedBehaviorSanitizer builds with GCC and
# with clang (every finding stops the program), a ThreadSanitizer build of the engine and
# session tests, and a short run of every fuzz target. Each step prints its time.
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

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

presets=(debug asan)
if command -v clang++ >/dev/null 2>&1; then
  # tsan builds only the engine and session test executables (its build preset names them).
  presets+=(clang-asan tsan)
else
  echo "== clang not found: clang-asan, tsan and fuzz not run"
fi

for preset in "${presets[@]}"; do
  echo "== $preset build"
  timed "$preset build" bash -c "cmake --preset $preset >/dev/null && cmake --build --preset $preset"
  echo "== $preset tests"
  timed "$preset tests" ctest --preset "$preset"
done

if command -v clang++ >/dev/null 2>&1; then
  timed "fuzz" ./scripts/fuzz.sh "${ZORO_FUZZ_SECONDS:-30}"
fi

exit $status

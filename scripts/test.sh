#!/usr/bin/env bash
# Sets up the machine, builds and runs every test: the normal (debug) build, the
# AddressSanitizer + UndefinedBehaviorSanitizer build, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for preset in debug asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset tests"
  ctest --preset "$preset" || status=1
done

if command -v clang++ >/dev/null 2>&1; then
  ./scripts/fuzz.sh "${ZORO_FUZZ_SECONDS:-30}" || status=1
else
  echo "== fuzz: clang not found, fuzz targets not run"
fi

exit $status

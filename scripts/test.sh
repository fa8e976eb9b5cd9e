#!/usr/bin/env bash
# Sets up the machine, checks the layering and the formatting, builds and runs every test: the
# normal (debug) build, the AddressSanitizer + UndefinedBehaviorSanitizer build, and a short run
# of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

echo "== layering and format checks"
status=0
python3 scripts/check_layers.py || status=1
./scripts/check_format.sh || status=1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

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

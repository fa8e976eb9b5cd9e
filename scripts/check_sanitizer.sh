#!/usr/bin/env bash
# Fails unless the test executables of a sanitizer build carry their sanitizer: a build whose
# options were lost compiles and passes while checking nothing.
# Usage: check_sanitizer.sh <build tree> <sanitizer>...   (address, undefined, thread)
set -euo pipefail
tree=$1
shift
# Any test executable will do: every one is built with the tree's flags.
binary=$(find "$tree/bin" -maxdepth 1 -type f -name '*_tests' -perm -u+x | sort | head -n 1)
if [ -z "$binary" ]; then
  echo "check_sanitizer: no test executable in $tree/bin"
  exit 1
fi
symbols=$(nm "$binary")
status=0
for sanitizer in "$@"; do
  case $sanitizer in
    address) pattern='__asan_(init|report_)' ;;
    undefined) pattern='__ubsan_handle_' ;;
    thread) pattern='__tsan_(init|read|write|func_entry)' ;;
    *) echo "check_sanitizer: unknown sanitizer $sanitizer"; exit 2 ;;
  esac
  if grep -Eq "$pattern" <<<"$symbols"; then
    echo "check_sanitizer: $(basename "$binary") in $tree carries $sanitizer"
  else
    echo "check_sanitizer: $(basename "$binary") in $tree was built without $sanitizer"
    status=1
  fi
done
exit $status

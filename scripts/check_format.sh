#!/usr/bin/env bash
# Fails when a C++ file of ours is not formatted with the repository's .clang-format, naming
# each such file.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files -co --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.c' |
  while read -r f; do [ -f "$f" ] && echo "$f"; done)
if out=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  echo "format: ${#files[@]} files formatted"
  exit 0
fi
echo "format: not formatted (run clang-format -i on them):" >&2
grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$out" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2 ||
  echo "$out" >&2
exit 1

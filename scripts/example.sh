#!/usr/bin/env bash
# Builds the program and writes the example board's site; prints its index page.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" build
cmake -S "$root" -B "$root/build" -DKOLVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" >/dev/null
board="$root/build/example-board"
rm -rf "$board"
cp -r "$root/examples/board" "$board"
"$root/build/bin/kolvane-gen" --app-folder "$board"
echo "$board/site/idxfilebase.html"

#!/usr/bin/env bash
# Builds the program and writes the example board's site; prints its index page.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KOLVANE_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh" build
cmake -S "$root" -B "$build" -DKOLVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
board="$build/example-board"
rm -rf "$board"
cp -r "$root/examples/board" "$board"
mkdir -p "$board/site"
"$build/bin/kolvane-gen" --app-folder "$board"
echo "$board/site/idxfilebase.html"

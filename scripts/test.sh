#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/install-deps.sh" test

echo "== formatting"
files=$(cd "$root" && git ls-files '*.cpp' '*.h')
(cd "$root" && clang-format --dry-run --Werror $files)

echo "== build and unit tests"
cmake -S "$root" -B "$root/build" -DKOLVANE_WERROR=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

echo "== published site in a browser behind nginx"
bash "$root/tests/e2e/run.sh" "$root/build"

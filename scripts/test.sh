#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, through the presets of
# CMakePresets.json (dev, asan, fuzz: build, build-asan, build-fuzz).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="$(nproc)"
bash "$root/scripts/install-deps.sh" test
# install-deps.sh brought the tools of the install checks, so none of them may be skipped.
export KOLVANE_REQUIRE_TOOLS=1

echo "== formatting"
clang-format --dry-run --Werror $(git ls-files '*.cpp' '*.h')

echo "== build and unit tests"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$jobs"
ctest --preset dev -j"$jobs"

echo "== published site in a browser behind nginx"
bash "$root/tests/e2e/run.sh" "$root/build"

echo "== the README's first command, in a build folder of its own"
exampleIndex="$(KOLVANE_BUILD_DIR="$root/build-example" bash scripts/example.sh | tail -n 1)"
[[ -f "$exampleIndex" ]] || { echo "scripts/example.sh wrote no index page" >&2; exit 1; }

echo "== the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

echo "== fuzzing, each target for a short bounded time on its corpus"
fuzzSeconds="${KOLVANE_FUZZ_SECONDS:-30}"
fuzzTargets=(list_reader area_base program_settings download_time line_source lists_ini chunked_writing
             site_extras diz_reader)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs" --target "${fuzzTargets[@]/%/_fuzzer}"
fuzzWork="$(mktemp -d)"
pids=()
for target in "${fuzzTargets[@]}"; do
    # New inputs go to a scratch folder, so the corpus in the repo stays as it is.
    mkdir -p "$fuzzWork/$target"
    dict=()
    [[ -f "$root/tests/fuzz/$target.dict" ]] && dict=(-dict="$root/tests/fuzz/$target.dict")
    "$root/build-fuzz/bin/${target}_fuzzer" "$fuzzWork/$target" "$root/tests/fuzz/corpus/$target" \
        -max_total_time="$fuzzSeconds" -timeout=20 -rss_limit_mb=4096 "${dict[@]}" \
        -artifact_prefix="$root/build-fuzz/$target-" >"$fuzzWork/$target.log" 2>&1 &
    pids+=($!)
done
fuzzFailed=0
for k in "${!fuzzTargets[@]}"; do
    if ! wait "${pids[$k]}"; then
        echo "fuzz target ${fuzzTargets[$k]} failed:"
        tail -n 60 "$fuzzWork/${fuzzTargets[$k]}.log"
        fuzzFailed=1
    else
        echo "${fuzzTargets[$k]}: $(grep -E '^Done [0-9]+ runs' "$fuzzWork/${fuzzTargets[$k]}.log")"
    fi
done
rm -rf "$fuzzWork"
if ((fuzzFailed)); then
    exit 1
fi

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

echo "== the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -DKOLVANE_WERROR=ON -DKOLVANE_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
    ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"

echo "== fuzzing, each target for a short bounded time on its corpus"
fuzzSeconds="${KOLVANE_FUZZ_SECONDS:-30}"
fuzzTargets=(list_reader area_base program_settings download_time line_source)
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DKOLVANE_WERROR=ON -DKOLVANE_FUZZ=ON \
    -DKOLVANE_BUILD_GUI=OFF >/dev/null
cmake --build "$root/build-fuzz" -j"$jobs" --target "${fuzzTargets[@]/%/_fuzzer}"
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

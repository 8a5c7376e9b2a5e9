#!/usr/bin/env bash
# The published site in a real browser behind a real web server: publishes a fixture
# board with BUILD/bin/kolvane-gen, serves it with nginx on loopback and visits it
# with headless Chromium. Screenshots go to BUILD/e2e-screenshots.
#   run.sh BUILD
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: run.sh BUILD}" && pwd)"
generator="${KOLVANE_E2E_GENERATOR:-$build/bin/kolvane-gen}"
export KOLVANE_E2E_CHROMIUM="${KOLVANE_E2E_CHROMIUM:-$(command -v chromium || echo /usr/bin/chromium)}"
export KOLVANE_E2E_NGINX="${KOLVANE_E2E_NGINX:-$(command -v nginx || echo /usr/sbin/nginx)}"
for program in "$generator" "$KOLVANE_E2E_CHROMIUM" "$KOLVANE_E2E_NGINX"; do
    [[ -x "$program" ]] || { echo "e2e: $program is missing" >&2; exit 1; }
done

# The driver's packages live in the build folder, reinstalled when the lock changes.
modules="$build/e2e-node"
mkdir -p "$modules"
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" ||
    [[ ! -d "$modules/node_modules/playwright-core" ]]; then
    cp "$here/package.json" "$here/package-lock.json" "$modules/"
    (cd "$modules" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 \
        timeout 300 npm ci --no-audit --no-fund --loglevel=error)
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-e2e.XXXXXX")"
status=0
finish() {
    # The driver stops nginx itself; this is for a driver that was killed.
    local pidFile="$work/server/nginx.pid"
    if [[ -f "$pidFile" ]]; then
        local pid
        pid="$(cat "$pidFile")"
        if kill -0 "$pid" 2>/dev/null; then kill -KILL -- "-$pid" 2>/dev/null || true; fi
    fi
    if ((status == 0)); then
        rm -rf "$work"
    else
        echo "e2e: failed; the board, pages and server logs are kept in $work" >&2
    fi
}
trap finish EXIT

shots="$build/e2e-screenshots"
rm -rf "$shots"
NODE_PATH="$modules/node_modules" timeout -k 10 300 \
    node "$here/publishedSite.js" --generator "$generator" --work "$work" --screenshots "$shots" ||
    status=$?
exit "$status"

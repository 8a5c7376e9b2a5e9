#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks its systemd units: systemd-analyze
# verify passes for an instance of each, without a warning, and the service's command
# writes the pages of the board its instance names.
#   check-units.sh BUILD SOURCE
# Exits 77 (skipped) where systemd-analyze is missing or cannot run, unless
# KOLVANE_REQUIRE_TOOLS=1 (scripts/test.sh sets it), which makes that a failure.
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check-units: $*" >&2
    exit 1
}

cannotRun() {
    [[ "${KOLVANE_REQUIRE_TOOLS:-0}" == 1 ]] && fail "$*"
    echo "check-units: skipped: $*"
    exit 77
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
unitDir="$prefix/lib/systemd/system"
for unit in kolvane-gen@.service kolvane-gen@.timer kolvane-gen@.path; do
    [[ -f "$unitDir/$unit" ]] || fail "$unitDir/$unit is not installed"
done
program="$prefix/lib/kolvane/kolvane-gen"
grep -qx "ExecStart=$program --app-folder %f \$KOLVANE_GEN_OPTIONS" "$unitDir/kolvane-gen@.service" ||
    fail "the service starts something else: $(grep ExecStart= "$unitDir/kolvane-gen@.service")"

# The board of the instance srv-bbs-kolvane, moved under the work folder.
board="$work/srv/bbs/kolvane"
mkdir -p "$board"
cp -r "$source/examples/board/." "$board/"
mkdir -p "$board/site"
instance="$(systemd-escape --path "$board" 2>/dev/null)" || cannotRun "no systemd-escape"

command -v systemd-analyze >/dev/null || cannotRun "systemd-analyze is not installed (Debian's systemd)"
probe="$work/probe"
mkdir -p "$probe"
printf '[Unit]\nDescription=probe\n[Service]\nType=oneshot\nExecStart=/bin/true\n' >"$probe/probe.service"
systemd-analyze verify "$probe/probe.service" >/dev/null 2>&1 ||
    cannotRun "systemd-analyze verify does not run here: $(systemd-analyze verify "$probe/probe.service" 2>&1 | head -3)"

# verify reads a template only through an instance of it, so each is copied to one.
verified="$work/units"
mkdir -p "$verified"
for kind in service timer path; do
    cp "$unitDir/kolvane-gen@.$kind" "$verified/kolvane-gen@$instance.$kind"
done
# A warning (an unknown key, a misspelt section) leaves the status 0, so any output fails.
# The manual pages of Documentation= are looked up among those installed with the units.
report="$(cd "$verified" && MANPATH="$prefix/share/man" systemd-analyze verify "kolvane-gen@$instance.service" \
    "kolvane-gen@$instance.timer" "kolvane-gen@$instance.path" 2>&1)" ||
    fail "systemd-analyze verify failed: $report"
[[ -z "$report" ]] || fail "systemd-analyze verify warns: $report"

# The service's command as systemd runs it: %f is the instance's path, the options empty.
execStart="$(sed -n 's/^ExecStart=//p' "$unitDir/kolvane-gen@.service")"
execStart="${execStart//%f/$(systemd-escape --unescape --path "$instance")}"
execStart="${execStart//\$KOLVANE_GEN_OPTIONS/}"
# shellcheck disable=SC2086 # systemd splits the line at blanks too
$execStart >/dev/null || fail "the service's command failed: $execStart"
[[ -f "$board/site/idxfilebase.html" ]] || fail "the service's command wrote no index page"
echo "check-units: verified kolvane-gen@$instance.{service,timer,path}"

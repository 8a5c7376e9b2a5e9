#!/usr/bin/env bash
# Checks that the manual pages, as man shows them, list every option that
# `kolvane-gen --help` names under OPTIONS, and every key of lists.ini under KEYS.
#   check-manual-pages.sh SOURCE KOLVANE_GEN
# Exits 77 (skipped) without man, unless KOLVANE_REQUIRE_TOOLS=1.
set -euo pipefail
source="$1"
program="$2"

failed=0
missing() {
    echo "check-manual-pages: $*" >&2
    failed=1
}

if ! command -v man >/dev/null; then
    [[ "${KOLVANE_REQUIRE_TOOLS:-0}" == 1 ]] && { echo "check-manual-pages: man is not installed" >&2; exit 1; }
    echo "check-manual-pages: skipped: man is not installed (Debian's man-db)"
    exit 77
fi

# The text of one section of a page as man shows it, without the overstrikes of bold.
section() {
    MANWIDTH=200 man -l "$1" 2>/dev/null | col -bx |
        awk -v name="$2" '/^[A-Z]/ { inside = ($0 == name); next } inside'
}

# A tagged paragraph: its tag starts at the indent of the section, 7 columns.
tagged() {
    grep -qE "^ {7}($2)" <<<"$1"
}

options="$(section "$source/cli/kolvane-gen.1" OPTIONS)"
[[ -n "$options" ]] || missing "kolvane-gen.1 has no OPTIONS"
# --help does not list itself; every other option is read from its text.
helpOptions="$("$program" --help | grep -oE -- '(^|[][ |])--[a-z][a-z-]*' | sed 's/^[][ |]*//' | sort -u)"
[[ -n "$helpOptions" ]] || missing "kolvane-gen --help names no option"
for option in $helpOptions --help -h; do
    tagged "$options" "(.*, )?$option( |,|\$)" || missing "kolvane-gen.1 has no entry for $option under OPTIONS"
done

# The keys of lists.ini with their values, first the default.
keys=(
    "read = exact | lenient"
    "encoding = auto | cp437 | cp850 | cp866 | cp1251 | koi8-r | latin1 | utf-8 | guess"
    "case = lower | keep"
    "links = text | disk"
    "files = folder"
    "details = list | disk"
    "missing = show | mark | hide"
    "descriptions = list | archive"
    "unlisted = hide | show"
    "colours = drop | show"
)
keyText="$(section "$source/cli/kolvane-lists.ini.5" KEYS)"
[[ -n "$keyText" ]] || missing "kolvane-lists.ini.5 has no KEYS"
for key in "${keys[@]}"; do
    grep -qxF "       $key" <<<"$keyText" || missing "kolvane-lists.ini.5 has no entry \"$key\" under KEYS"
done
# The batch command's page names the file and points to its page.
tagged "$(section "$source/cli/kolvane-gen.1" FILES)" "lists.ini" || missing "kolvane-gen.1 does not name lists.ini"
grep -q 'kolvane-lists.ini(5)' <<<"$(section "$source/cli/kolvane-gen.1" FILES)" ||
    missing "kolvane-gen.1 does not point to kolvane-lists.ini(5)"

((failed == 0)) || exit 1
echo "check-manual-pages: every option and key is in its manual page"

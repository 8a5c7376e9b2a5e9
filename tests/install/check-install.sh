#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that the programs, help.htm, the
# desktop entry, the icon and the manual pages land together, and that an installed
# kolvane-gen, started through its link from another folder, works on the pcfg.dat and
# gacfg.dat put beside it.
#   check-install.sh BUILD SOURCE WITH_GUI(ON|OFF)
set -euo pipefail
build="$1"
source="$2"
withGui="$3"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "check-install: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
appFolder="$prefix/lib/kolvane"

programs=(kolvane-gen)
[[ "$withGui" == ON ]] && programs+=(kolvane)
for program in "${programs[@]}"; do
    [[ -x "$appFolder/$program" ]] || fail "$appFolder/$program is not installed"
    [[ "$(readlink -f "$prefix/bin/$program")" == "$(readlink -f "$appFolder/$program")" ]] ||
        fail "$prefix/bin/$program does not lead to $appFolder/$program"
done

# Where a tool is missing the check is left out, unless KOLVANE_REQUIRE_TOOLS=1
# (scripts/test.sh sets it, as its install-deps.sh brings them).
have() {
    command -v "$1" >/dev/null && return 0
    [[ "${KOLVANE_REQUIRE_TOOLS:-0}" == 1 ]] && fail "$1 is not installed"
    return 1
}

for manPage in "$prefix/share/man/man1/kolvane-gen.1" "$prefix/share/man/man5/kolvane-lists.ini.5"; do
    [[ -f "$manPage" ]] || fail "no manual page $manPage"
    # The page must render without a warning (man-db uses groff).
    if have groff; then
        warnings="$(groff -man -Tutf8 -ww -z "$manPage" 2>&1)"
        [[ -z "$warnings" ]] || fail "$manPage does not render cleanly: $warnings"
    fi
done
[[ "$("$prefix/bin/kolvane-gen" --version)" == "kolvane-gen "* ]] ||
    fail "the installed kolvane-gen does not tell its version"

if [[ "$withGui" == ON ]]; then
    [[ -f "$appFolder/help.htm" ]] || fail "help.htm is not beside the program"
    entry="$prefix/share/applications/kolvane.desktop"
    [[ -f "$entry" ]] || fail "no desktop entry"
    grep -qx "Exec=\"$appFolder/kolvane\"" "$entry" || fail "the desktop entry starts something else"
    grep -qx "Icon=kolvane" "$entry" || fail "the desktop entry names another icon"
    [[ -f "$prefix/share/icons/hicolor/scalable/apps/kolvane.svg" ]] || fail "no icon"
    if have desktop-file-validate; then
        desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
    fi
fi

# The operator moves the settings files beside the installed program.
cp -r "$source/examples/board/." "$appFolder/"
mkdir -p "$appFolder/site"
(cd / && "$prefix/bin/kolvane-gen" >/dev/null) || fail "the installed kolvane-gen failed"
[[ -f "$appFolder/site/idxfilebase.html" ]] || fail "no index page in the app folder's web root"
echo "check-install: installed and ran in $prefix"

#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, as root. Installs only what is
# missing, so it is quick on a machine that has everything.
#   install-deps.sh build   compiler, CMake, GoogleTest, Qt 6 Widgets, the INI library, the
#                           archive library, the hash library, the JSON and XML parsers
#                           the site_extras fuzz test reads the site's files with
#   install-deps.sh test    build, plus the browser test's server and browser, clang for fuzzing,
#                           locale sources for the number-settings tests, the feed parser
#                           of the browser test, the tools the install checks use (man,
#                           groff, desktop-file-validate, systemd-analyze); the server's
#                           system service is left stopped and disabled
set -euo pipefail

what="${1:-build}"
# qt6-base-dev brings the OpenGL headers its CMake files look for (libgl-dev).
packages=(build-essential cmake g++ pkg-config libgtest-dev libinih-dev libuchardet-dev libarchive-dev libxxhash-dev qt6-base-dev clang-format
          libjansson-dev libexpat1-dev
          fonts-liberation)
if [[ "$what" == test ]]; then
    packages+=(clang libclang-rt-14-dev nginx chromium locales python3-feedparser)
    # The checks of what is installed: the manual pages (man -l, groff), the desktop entry,
    # the systemd units (systemd-analyze, in Debian's systemd; installing it starts no
    # service where systemd is not running).
    packages+=(man-db groff-base desktop-file-utils systemd)
    # A Node.js from another source brings its own npm, and Debian's npm conflicts with it.
    if ! command -v npm >/dev/null; then
        packages+=(nodejs npm)
    fi
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "install-deps: missing packages: ${missing[*]} (run as root to install them)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    # Debian's nginx starts a system service on port 80 when it is installed, and
    # enables it for every boot. The browser test runs an nginx of its own on a loopback
    # port, so no service is started during the install (a policy-rc.d that refuses
    # every start, unless the machine has a policy of its own), and one this install
    # brought is stopped and disabled after it.
    policy=/usr/sbin/policy-rc.d
    if [[ ! -e "$policy" ]]; then
        trap 'rm -f "$policy"' EXIT
        printf '#!/bin/sh\n# kolvane install-deps.sh: no service starts during the install\nexit 101\n' >"$policy"
        chmod 755 "$policy"
    fi
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
    for service in nginx; do
        [[ " ${missing[*]} " == *" $service "* ]] || continue
        if [[ -d /run/systemd/system ]]; then
            systemctl disable --now --quiet "$service.service"
        else
            deb-systemd-helper disable "$service.service"
        fi
        if [[ -x "/etc/init.d/$service" ]]; then
            # Without systemd it may have started under a policy of the machine's own.
            if service "$service" status >/dev/null 2>&1; then
                service "$service" stop >/dev/null
            fi
            update-rc.d "$service" disable >/dev/null
        fi
        echo "install-deps: $service installed, its system service stopped and disabled"
    done
fi

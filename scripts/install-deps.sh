#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, as root. Installs only what is
# missing, so it is quick on a machine that has everything.
#   install-deps.sh build   compiler, CMake, GoogleTest, Qt 6 Widgets, the INI library,
#                           the archive library
#   install-deps.sh test    build, plus the browser test's server and browser, clang for fuzzing,
#                           locale sources for the number-settings tests, the feed parser
#                           of the browser test
set -euo pipefail

what="${1:-build}"
# qt6-base-dev brings the OpenGL headers its CMake files look for (libgl-dev).
packages=(build-essential cmake g++ pkg-config libgtest-dev libinih-dev libuchardet-dev libarchive-dev qt6-base-dev clang-format
          fonts-liberation)
if [[ "$what" == test ]]; then
    packages+=(clang libclang-rt-14-dev nginx chromium locales python3-feedparser)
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
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

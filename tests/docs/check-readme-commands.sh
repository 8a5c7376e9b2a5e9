#!/usr/bin/env bash
# Runs the commands of README.md, or finds what runs them, so that the README stays true.
# Every fenced block says by its info string what it is:
#   sh run                 run in order, as one script (below)
#   crontab                each line's command, after its five time fields, run the same way
#   sh covered-by=FILE     each line is a line of FILE, which the tests or CI run
#   sh systemd             systemctl lines: the units they name are installed, named for
#                          the README's app folder, and pass systemd-analyze verify
#   ini dropin=UNIT        a drop-in of UNIT, verified with it
#   sh desktop             starts the desktop program, which must hold that app folder
#   nginx                  a server block: served on a loopback port, it must answer the
#                          index page and a download link of the pages written
#   ini, json, text        no commands
# Any other block, and an indented code block, is a failure: a command nobody checks.
# The commands run after `cmake --install` of BUILD, in a folder that stands for the
# clone (build/ is BUILD), with /usr/local, /srv and /var/www moved under a temporary
# folder, whose /srv/bbs/files holds the lists of the example board as a sysop's board.
#   check-readme-commands.sh SOURCE BUILD WITH_GUI(ON|OFF)
set -euo pipefail
source="$1"
build="$2"
withGui="$3"
readme="$source/README.md"
work="$(mktemp -d)"
desktopPid=
nginxPid=
trap 'for pid in $desktopPid $nginxPid; do kill "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT

fail() {
    echo "check-readme-commands: $*" >&2
    exit 1
}

# The blocks, one file each (NNN) with its info string (NNN.info).
blocks="$work/blocks"
mkdir -p "$blocks"
awk -v dir="$blocks" '
    /^```/ {
        if (!inside) { inside = 1; n++; file = sprintf("%s/%03d", dir, n); printf "" >file
                       info = substr($0, 4); print info >(file ".info"); close(file ".info") }
        else { inside = 0; close(file) }
        next
    }
    inside { print >file; next }
    /^    / && blank { printf "README.md:%d: an indented code block: fence it and say what runs it\n", NR; bad = 1 }
    { blank = ($0 ~ /^[ \t]*$/) }
    END { if (inside) { print "README.md: a fenced block is not closed"; bad = 1 } exit bad }
' "$readme" >"$work/parse.log" || fail "$(cat "$work/parse.log")"

root="$work/root"
clone="$work/clone"
mkdir -p "$root/home" "$root/var/www" "$root/srv/bbs/files/games" "$root/srv/bbs/files/utils" "$clone"
cp "$source/examples/board/lists/games.bbs" "$root/srv/bbs/files/games/FILES.BBS"
cp "$source/examples/board/lists/utils.bbs" "$root/srv/bbs/files/utils/FILES.BBS"
ln -s "$build" "$clone/build"
ln -s "$source/examples" "$clone/examples"
ln -s "$source/scripts" "$clone/scripts"
moved() {
    sed -e "s#/usr/local#$root/usr/local#g" -e "s#/srv/#$root/srv/#g" -e "s#/var/www#$root/var/www#g"
}

script="$work/run.sh"
printf 'set -euo pipefail\ncd %q\n' "$clone" >"$script"
systemdLines=()
desktopLines=()
dropins="$work/dropins"
mkdir -p "$dropins"
commands=0
for block in "$blocks"/[0-9][0-9][0-9]; do
    info="$(cat "$block.info")"
    case "$info" in
        "sh run")
            moved <"$block" >>"$script"
            commands=$((commands + 1)) ;;
        crontab)
            grep -vE '^[[:space:]]*(#|$)' "$block" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
                moved >>"$script"
            commands=$((commands + 1)) ;;
        "sh covered-by="*)
            file="$source/${info#sh covered-by=}"
            [[ -f "$file" ]] || fail "block $(basename "$block"): no file ${info#sh covered-by=}"
            while IFS= read -r line; do
                [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
                # A command of the file as written, not in a comment.
                pattern="(^|[[:space:]\"(=])$(sed 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$line")([[:space:]\"|;)]|\$)"
                grep -vE '^[[:space:]]*#' "$file" | grep -qE -- "$pattern" ||
                    fail "\"$line\" is not run by ${info#sh covered-by=}"
            done <"$block"
            commands=$((commands + 1)) ;;
        "sh systemd")
            while IFS= read -r line; do
                [[ "$line" =~ ^[[:space:]]*(#|$) ]] || systemdLines+=("$line")
            done <"$block" ;;
        "ini dropin="*)
            unit="${info#ini dropin=}"
            mkdir -p "$dropins/$unit.d"
            moved <"$block" >"$dropins/$unit.d/readme.conf" ;;
        "sh desktop")
            while IFS= read -r line; do
                [[ "$line" =~ ^[[:space:]]*(#|$) ]] || desktopLines+=("$(moved <<<"$line")")
            done <"$block" ;;
        nginx)
            moved <"$block" >"$work/server.conf" ;;
        ini | json | text) ;;
        *) fail "block $(basename "$block") (\`\`\`$info): a block of commands must say what runs them" ;;
    esac
done
((commands > 0)) || fail "found no commands in README.md"

export HOME="$root/home"
export PATH="$root/usr/local/bin:$PATH"
if ! bash "$script" >"$work/run.log" 2>&1; then
    cat "$work/run.log" >&2
    fail "a command of the README failed (the script: $(moved <<<"$script"))"
fi
# What the README says the commands leave.
appFolder="$(grep -oE -- '--app-folder [^ ]+' "$readme" | head -n 1 | cut -d' ' -f2)"
for page in 001.html 002.html idxfilebase.html; do
    [[ -f "$root/var/www/bbs/$page" ]] || fail "the README's run wrote no /var/www/bbs/$page"
done

# The status of GET path from the server on the loopback port.
httpStatus() {
    local status
    exec 3<>"/dev/tcp/127.0.0.1/$1" || return 1
    printf 'GET %s HTTP/1.0\r\nHost: bbs.example.org\r\n\r\n' "$2" >&3
    read -r _ status _ <&3 || true
    exec 3<&-
    echo "$status"
}

if [[ -f "$work/server.conf" ]]; then
    nginx="$(command -v nginx || echo /usr/sbin/nginx)"
    if [[ ! -x "$nginx" ]]; then
        [[ "${KOLVANE_REQUIRE_TOOLS:-0}" == 1 ]] && fail "nginx is not installed"
        echo "check-readme-commands: the nginx block is not checked: no nginx here"
    else
        # The workers run as nobody, who must reach the site and the files.
        chmod a+rx "$work"
        state="$work/nginx"
        mkdir -p "$state"
        grep -q '^    listen 80;$' "$work/server.conf" || fail "the nginx block has no \"listen 80;\" to move"
        # A port taken by another program ends nginx at once: then another port.
        for attempt in 1 2 3 4 5; do
            port=$((20000 + RANDOM % 30000))
            sed "s/^    listen 80;\$/    listen 127.0.0.1:$port;/" "$work/server.conf" >"$state/server.conf"
            cat >"$state/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $state/nginx.pid;
error_log $state/error.log warn;
events { worker_connections 16; }
http {
    include /etc/nginx/mime.types;
    access_log $state/access.log;
    client_body_temp_path $state/body;
    proxy_temp_path $state/proxy;
    fastcgi_temp_path $state/fastcgi;
    uwsgi_temp_path $state/uwsgi;
    scgi_temp_path $state/scgi;
    include $state/server.conf;
}
CONF
            "$nginx" -p "$state" -e "$state/error.log" -c "$state/nginx.conf" >"$state/stdout.log" 2>&1 &
            nginxPid=$!
            for _ in $(seq 50); do
                kill -0 "$nginxPid" 2>/dev/null || break
                [[ -n "$(httpStatus "$port" / 2>/dev/null)" ]] && break 2
                sleep 0.1
            done
            kill "$nginxPid" 2>/dev/null || true
            wait "$nginxPid" 2>/dev/null || true
            nginxPid=
        done
        [[ -n "$nginxPid" ]] || fail "nginx did not start: $(cat "$state/error.log" "$state/stdout.log")"
        [[ "$(httpStatus "$port" /)" == 200 ]] || fail "the README's nginx block does not serve the index page"
        [[ "$(httpStatus "$port" /002.html)" == 200 ]] || fail "the README's nginx block does not serve 002.html"
        # A download link of the Games page, to a file put where the board keeps it.
        link="$(grep -o 'HREF="/files/games/[^"]*"' "$root/var/www/bbs/001.html" | head -n 1 | cut -d'"' -f2)"
        [[ -n "$link" && "$link" != *%* ]] || fail "no plain download link on 001.html: \"$link\""
        echo upload >"$root/srv/bbs/files/games/${link##*/}"
        [[ "$(httpStatus "$port" "$link")" == 200 ]] || fail "the README's nginx block does not serve the link $link"
        [[ "$(httpStatus "$port" /files/games/none.zip)" == 404 ]] || fail "the README's nginx block serves what is not there"
        kill "$nginxPid"
        wait "$nginxPid" 2>/dev/null || true
        nginxPid=
    fi
fi

if ((${#systemdLines[@]})); then
    if ! command -v systemd-analyze >/dev/null || ! command -v systemd-escape >/dev/null; then
        [[ "${KOLVANE_REQUIRE_TOOLS:-0}" == 1 ]] && fail "systemd-analyze is not installed"
        echo "check-readme-commands: the systemctl lines are not checked: no systemd-analyze here"
    else
        instance="$(systemd-escape --path "$appFolder")"
        units="$work/units"
        mkdir -p "$units"
        for line in "${systemdLines[@]}"; do
            [[ "$line" == "systemctl "* ]] || fail "\"$line\" in a systemd block is no systemctl command"
            for unit in $(grep -oE 'kolvane-gen@[^ ]*' <<<"$line"); do
                [[ "$unit" == "kolvane-gen@$instance."* ]] ||
                    fail "$unit is not the unit of the app folder $appFolder (kolvane-gen@$instance)"
                kind="${unit##*.}"
                template="$root/usr/local/lib/systemd/system/kolvane-gen@.$kind"
                [[ -f "$template" ]] || fail "$unit: no kolvane-gen@.$kind installed"
            done
        done
        for kind in service timer path; do
            cp "$root/usr/local/lib/systemd/system/kolvane-gen@.$kind" "$units/kolvane-gen@$instance.$kind"
        done
        for dropin in "$dropins"/*.d; do
            [[ -d "$dropin" ]] || continue
            [[ -f "$units/$(basename "$dropin" .d)" ]] || fail "a drop-in of $(basename "$dropin" .d), which is no unit of the board"
            cp -r "$dropin" "$units/"
        done
        report="$(cd "$units" && MANPATH="$root/usr/local/share/man" systemd-analyze verify \
            "kolvane-gen@$instance.service" "kolvane-gen@$instance.timer" "kolvane-gen@$instance.path" 2>&1)" ||
            fail "systemd-analyze verify failed: $report"
        [[ -z "$report" ]] || fail "systemd-analyze verify warns: $report"
    fi
fi

if [[ "$withGui" == ON ]]; then
    for line in "${desktopLines[@]}"; do
        [[ "$line" == "kolvane "* ]] || fail "\"$line\" in a desktop block does not start kolvane"
        QT_QPA_PLATFORM=offscreen bash -c "exec $line" >"$work/desktop.log" 2>&1 &
        desktopPid=$!
        # While it runs it holds its app folder: an area command there is refused (1).
        for _ in $(seq 50); do
            sleep 0.1
            status=0
            kill -0 "$desktopPid" 2>/dev/null || fail "\"$line\" ended: $(cat "$work/desktop.log")"
            "$root/usr/local/bin/kolvane-gen" --app-folder "$(moved <<<"$appFolder")" --remove-area 999 \
                >/dev/null 2>&1 || status=$?
            ((status == 1)) && break
        done
        ((status == 1)) || fail "\"$line\" does not hold the app folder $appFolder"
        kill "$desktopPid"
        wait "$desktopPid" 2>/dev/null || true
        desktopPid=
    done
fi
echo "check-readme-commands: the README's commands ran"

#!/usr/bin/env bash
# Runs yanchuan against the draw simulator: installs what is missing, builds
# the three programs it runs, starts yanchuan-drawsim in the background, then
# the window when there is a display, otherwise the headless front end in live
# mode. The front end reads the user's sources.ini when there is one, and
# otherwise a generated one that points at the simulator, with a draw history
# of its own so that simulated draws never mix with real ones. The simulator
# stops when the front end ends. Arguments are passed to the front end.
# Each step says one line; a build's output is shown only when it fails.
set -euo pipefail
cd "$(dirname "$0")"

say() { echo "run.sh: $*" >&2; }

# Runs a command with its output in build/run/LOG, shown (the end of it) only
# when the command fails.
quietly() {
    local log=build/run/$1
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        say "failed: $*; the whole output is in $log"
        exit 1
    fi
}

say "checking the packages it needs"
scripts/install-deps
mkdir -p build/run
say "configuring"
quietly configure.log cmake --preset run
say "building"
quietly build.log cmake --build --preset run

bin=build/run/bin
log=build/run/drawsim.log
work=$(mktemp -d "${TMPDIR:-/tmp}/yanchuan-run.XXXXXX")
sim_pid=

stop_simulator() {
    if [ -n "$sim_pid" ]; then
        kill -TERM "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
        sim_pid=
    fi
}
trap 'stop_simulator; rm -rf "$work"' EXIT

# Starts the simulator with the given options and waits for the line that
# gives its ports; fails when it ends first.
start_simulator() {
    : >"$work/ports"
    "$bin/yanchuan-drawsim" "$@" >"$work/ports" 2>>"$log" &
    sim_pid=$!
    for _ in $(seq 100); do
        if grep -q '^ports ' "$work/ports"; then
            return 0
        fi
        if ! kill -0 "$sim_pid" 2>/dev/null; then
            wait "$sim_pid" 2>/dev/null || true
            sim_pid=
            return 1
        fi
        sleep 0.1
    done
    stop_simulator
    return 1
}

# Fills the demo history FILE with the simulator's past 30 days, asking
# first when someone is at the terminal. It is offered once: the history
# exists afterwards, filled or not. It is filled aside and moved in whole, so
# that a failed import leaves no half history that would not be offered again.
offer_demo_history() {
    local file=$1 answer=y csv
    if [ -t 0 ]; then
        read -r -p "run.sh: fill the demo history with the simulator's past 30 days? [Y/n] " answer || answer=n
    fi
    case ${answer:-y} in [Yy]*) ;; *) return 0 ;; esac
    say "filling the demo history with 30 days of simulated draws"
    quietly backfill.log "$bin/yanchuan-drawsim" --backfill 30 "$work/backfill"
    for csv in "$work"/backfill/*.csv; do
        quietly import.log "$bin/yanchuan-headless" --history "$work/history.sqlite3" \
            --import "$(basename "$csv" .csv)" "$csv"
    done
    mkdir -p "$(dirname "$file")"
    mv "$work/history.sqlite3" "$file"
}

say "starting the draw simulator"
: >"$log"
# The usual ports first: they are what a missing or default sources.ini means.
if ! start_simulator; then
    say "the draw simulator's usual ports are taken; using free ones"
    if ! start_simulator --indo-port 0 --viet-port 0 --chongqing-port 0 --pk10-port 0; then
        say "the draw simulator did not start; see $log"
        exit 1
    fi
fi
read -r _ indo viet chongqing pk10 <"$work/ports"
say "draw simulator on 127.0.0.1: $indo $viet $chongqing $pk10 (requests logged in $log)"

options=()
user_sources="${XDG_CONFIG_HOME:-${HOME:-}/.config}/yanchuan/sources.ini"
if [ -f "$user_sources" ]; then
    say "reading the results services from $user_sources"
    config_home="${XDG_CONFIG_HOME:-}"
else
    # The user's configuration is never written: the front end gets one of its own.
    config_home="$work/config"
    mkdir -p "$config_home/yanchuan"
    cat >"$config_home/yanchuan/sources.ini" <<INI
# The draw simulator started by run.sh.
[sources]
indo = 127.0.0.1:${indo#indo=}
viet = 127.0.0.1:${viet#viet=}
chongqing = 127.0.0.1:${chongqing#chongqing=}
pk10 = 127.0.0.1:${pk10#pk10=}
INI
    # The window says the file is the demo's, and where the user's own would be.
    export YANCHUAN_DEMO_SETTINGS="$user_sources"
    # Unless the arguments name a history, the simulated draws get their own.
    if [[ " $* " != *" --history "* ]]; then
        history="${XDG_DATA_HOME:-${HOME:-}/.local/share}/yanchuan/history-demo.sqlite3"
        if [ ! -e "$history" ]; then
            offer_demo_history "$history"
        fi
        say "keeping the simulated draws in $history"
        options=(--history "$history")
    fi
fi

if { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && [ -x "$bin/yanchuan" ]; then
    say "starting the window"
    frontend=("$bin/yanchuan")
else
    say "no display (or no window built): starting the headless front end; Ctrl-C ends it"
    frontend=("$bin/yanchuan-headless")
fi

status=0
if [ -n "$config_home" ]; then
    XDG_CONFIG_HOME="$config_home" "${frontend[@]}" "${options[@]}" "$@" || status=$?
else
    "${frontend[@]}" "${options[@]}" "$@" || status=$?
fi
exit "$status"

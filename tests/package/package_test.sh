#!/usr/bin/env bash
# The project as a user gets it: installed into a folder, and as the Debian
# package that CPack makes. The installed programs must run and the desktop
# files validate; the package must hold the programs, depend on the libraries
# they link and pass lintian without an error. As root, the package is also
# installed on the machine, run and removed again, unless yanchuan is there
# already (from a package or by hand), which the test then leaves alone.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/package-test.XXXXXX")
installed_system_wide=
cleanup() {
    if [ -n "$installed_system_wide" ]; then
        dpkg --purge yanchuan >>"$work/dpkg.log" 2>&1 || cat "$work/dpkg.log" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "package_test: $*" >&2
    exit 1
}

# Runs a command with its output in a log that is shown only when it fails.
quietly() {
    local log=$work/$1
    shift
    "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "failed: $*"; }
}

# The installed headless front end runs a script on its own clock, which
# needs nothing but the program and its libraries.
check_headless() {
    local out
    out=$(printf 'now 2026-03-01 12:00:07\ntick\nclock\n' | "$1" --script -) || fail "$1 --script - failed"
    [ "$out" = "12:00:07" ] || fail "$1 --script - printed '$out', not the clock"
}

app=org.yanchuan.yanchuan
root=$work/root
DESTDIR=$root quietly install.log cmake --install "$build" --prefix /usr
for file in bin/yanchuan bin/yanchuan-headless bin/yanchuan-drawsim share/applications/$app.desktop \
    share/metainfo/$app.metainfo.xml share/icons/hicolor/scalable/apps/yanchuan.svg share/doc/yanchuan/copyright; do
    [ -f "$root/usr/$file" ] || fail "the install has no /usr/$file"
done
check_headless "$root/usr/bin/yanchuan-headless"
QT_QPA_PLATFORM=offscreen quietly window.log "$root/usr/bin/yanchuan" --help
quietly drawsim.log "$root/usr/bin/yanchuan-drawsim" --help
quietly desktop.log desktop-file-validate "$root/usr/share/applications/$app.desktop"
# The tree check also finds a metainfo whose desktop entry or icon is missing.
quietly appstream.log appstreamcli validate-tree --no-net "$root"
grep -qx 'Exec=yanchuan' "$root/usr/share/applications/$app.desktop" || fail "the desktop entry does not start yanchuan"
grep -qx 'Icon=yanchuan' "$root/usr/share/applications/$app.desktop" || fail "the desktop entry names another icon"

quietly cpack.log cpack --config "$build/CPackConfig.cmake" -B "$work/package"
debs=("$work"/package/yanchuan_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no yanchuan_*.deb"
deb=${debs[0]}
contents=$(dpkg-deb -c "$deb")
for program in yanchuan yanchuan-headless yanchuan-drawsim; do
    grep -q " \./usr/bin/$program\$" <<<"$contents" || fail "the package has no /usr/bin/$program"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libcurl4 libsqlite3; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done
quietly lintian.log lintian --fail-on error "$deb"

if [ "$(id -u)" -ne 0 ]; then
    echo "package_test: not root, so the package is not installed on the machine"
    exit 0
fi
if dpkg-query -W yanchuan >/dev/null 2>&1 || compgen -G '/usr/bin/yanchuan*' >/dev/null; then
    echo "package_test: yanchuan is on the machine already; the package is not installed over it"
    exit 0
fi
# dpkg rather than apt: the dependencies are on the machine already, and a
# missing one must fail the test, not be fetched.
installed_system_wide=yes
quietly dpkg.log dpkg -i "$deb"
check_headless /usr/bin/yanchuan-headless
quietly dpkg.log dpkg --purge yanchuan
installed_system_wide=
[ ! -e /usr/bin/yanchuan-headless ] || fail "removing the package left /usr/bin/yanchuan-headless"

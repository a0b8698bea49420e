#!/bin/bash
# The Debian package of the build, made by cpack into a temporary directory,
# unpacked with dpkg-deb -x into a temporary root, and run from there: the
# programs, their libraries as the package names them, and trov finding its
# companion programs where the package puts them.
# Usage: deb_package_test.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/trov-package-XXXXXX") || exit 1
socket=trov-package-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

# A program of the unpacked root, with nothing of this machine's PATH or home.
run() {
    env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 "$@"
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: cpack made ${debs[*]}"; exit 1; }
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = trov ] || fail "the package is not called trov"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 'libncursesw[0-9]' 'libzip[0-9]' 'libarchive[0-9]'; do
    grep -Eq "(^|, )$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root" || exit 1
for file in usr/bin/trov usr/bin/plix usr/libexec/trov/EDIT usr/libexec/trov/PKZIP \
    usr/libexec/trov/PKUNZIP usr/share/man/man1/trov.1.gz usr/share/man/man1/plix.1.gz \
    usr/share/man/man1/pkzip.1.gz usr/share/man/man1/pkunzip.1.gz \
    usr/share/man/man5/trov.cfg.5.gz usr/share/doc/trov/copyright \
    usr/share/doc/trov/changelog.gz usr/share/trov/trov.sh; do
    [ -f "$root/$file" ] || fail "the package has no $file"
done
grep -Eq "(^|, )sensible-utils(,|$| )" <<<"$depends" || fail "Depends lacks sensible-utils, which EDIT runs: $depends"

# Debian's own checker finds no error and no warning, and every finding the
# package overrides comes with its reason on the comment line above it.
if command -v lintian >/dev/null; then
    lint=$(lintian --info --fail-on error,warning "$deb" 2>&1)
    status=$?
    lint=$(grep -v "running with root privileges" <<<"$lint")
    [ $status -eq 0 ] || fail "lintian finds errors or warnings (status $status):
$lint"
    grep -q "unused-override" <<<"$lint" && fail "an override no longer applies:
$lint"
    overrides=$root/usr/share/lintian/overrides/trov
    if [ -f "$overrides" ]; then
        unexplained=$(awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next }
            { if (!reason) print; }' "$overrides")
        [ -z "$unexplained" ] || fail "overrides without a reason above them:
$unexplained"
    fi
else
    fail "lintian is not installed; scripts/install-deps installs it"
fi
mkdir -p "$work/home" "$work/drive"

out=$(run "$root/usr/bin/trov" --version) || fail "trov --version ended with $?"
[ "$(head -n 1 <<<"$out")" = "trov $version" ] || fail "trov --version says: $out"
out=$(run "$root/usr/bin/plix" --version) || fail "plix --version ended with $?"
[ "$(head -n 1 <<<"$out")" = "plix $version" ] || fail "plix --version says: $out"

err=$(cd "$work/drive" && run "$root/usr/libexec/trov/PKZIP" 2>&1 >/dev/null)
status=$?
[ $status -eq 2 ] || fail "PKZIP without arguments ended with $status"
grep -q "^usage: PKZIP " <<<"$err" || fail "PKZIP without arguments says: $err"

printf 'inside the archive\n' >"$work/drive/packed.txt"
(cd "$work/drive" && run "$root/usr/libexec/trov/PKZIP" sample packed.txt >/dev/null) ||
    fail "PKZIP could not zip"
rm -f "$work/drive/packed.txt"
(cd "$work/drive" && run "$root/usr/libexec/trov/PKUNZIP" -t sample.zip >/dev/null) ||
    fail "PKUNZIP -t does not find sample.zip whole"

# V on the archive runs PKUNZIP, which only the package's libexec/trov holds;
# its listing names the file that is no longer on the drive.
shows() {
    for _ in $(seq 200); do
        tmux -L "$socket" capture-pane -p 2>/dev/null | grep -q -- "$1" && return 0
        sleep 0.05
    done
    return 1
}
if command -v tmux >/dev/null; then
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work/drive" \
        env -i TERM=screen PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 \
        TROV_DRIVES="C=$work/drive" COMSPEC=/bin/sh "$root/usr/bin/trov"
    if shows "bytes free"; then
        tmux -L "$socket" send-keys v
        shows "pktmp.lst (f)ind" || fail "V shows no listing: $(tmux -L "$socket" capture-pane -p)"
        shows "packed.txt" || fail "trov found no PKUNZIP: $(tmux -L "$socket" capture-pane -p)"
        tmux -L "$socket" send-keys Escape
        shows "sample.zip" && tmux -L "$socket" send-keys Escape
    else
        fail "trov shows no file list: $(tmux -L "$socket" capture-pane -p)"
    fi
fi

exit $failed

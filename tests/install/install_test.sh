#!/usr/bin/env bash
# The program as a user gets it: installed under a DESTDIR (mode tree), or
# packaged as a .deb and unpacked into a throwaway root (mode deb); then run
# from there, away from the build tree, against a folder drive and, with the
# installed emulator and demonstration cartridge, through an installed dumper.
#
#   install_test.sh BUILD_DIR tree|deb
set -euo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

build=$(cd "$1" && pwd)
mode=$2
work=$(mktemp -d)
mnt=$work/mnt
cleanup() {
    if mountpoint -q "$mnt" 2> /dev/null; then fusermount3 -u "$mnt" 2> /dev/null || fusermount3 -uz "$mnt"; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$work/root
case $mode in
tree)
    DESTDIR=$root cmake --install "$build" --prefix /usr > "$work/install.log" ||
        { cat "$work/install.log"; fail "cmake --install failed"; }
    ;;
deb)
    (cd "$build" && cpack -G DEB -B "$work/cpack" -D CPACK_OUTPUT_FILE_PREFIX="$work/deb" > "$work/cpack.log" 2>&1) ||
        { cat "$work/cpack.log"; fail "cpack failed"; }
    deb=$(ls "$work"/deb/caldrin_*.deb)
    case $(basename "$deb") in caldrin_*_"$(dpkg --print-architecture)".deb) ;; *) fail "package name $(basename "$deb")" ;; esac
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in liblua5.1-0 libstdc++6 libfuse3-3; do
        case $depends in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
    done
    [ "$(dpkg-deb -f "$deb" Recommends)" = fuse3 ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
    dpkg -x "$deb" "$root"
    if command -v lintian > /dev/null; then
        lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || true
        if grep -q '^E:' "$work/lintian.log"; then cat "$work/lintian.log"; fail "lintian reports errors"; fi
        echo "lintian:"; cat "$work/lintian.log"
    else
        fail "lintian is missing (make deps installs it)"
    fi
    ;;
*) fail "mode $mode" ;;
esac

for file in usr/bin/caldrin usr/bin/caldrin-devsim usr/share/caldrin/dumpers/nes.lua \
    usr/share/caldrin/dumpers/sram.lua usr/share/caldrin/lua/dump_read.lua usr/share/caldrin/lua/famicom/konami.lua \
    usr/share/caldrin/demo/demo.nes usr/share/man/man1/caldrin.1.gz usr/share/man/man1/caldrin-devsim.1.gz \
    usr/share/doc/caldrin/README.md usr/share/doc/caldrin/copyright usr/share/doc/caldrin/changelog.gz; do
    [ -e "$root/$file" ] || fail "$file is not installed"
done
zcat "$root/usr/share/man/man1/caldrin.1.gz" > "$work/caldrin.1"
grep -q '^\.TH CALDRIN 1' "$work/caldrin.1" || fail "caldrin.1 is no manual page"

# A folder drive holding the demonstration cartridge's PRG at 0x8000.
# Slices with dd, not pipes that end early (pipefail would take the
# writer's SIGPIPE for a failure).
slice() { dd if="$1" iflag=skip_bytes,count_bytes skip="$2" count="$3" status=none; }
drive=$work/drive
mkdir -p "$drive" "$work/cwd"
{ slice /dev/zero 0 32768; printf 'NV4_PCB02_FWV1.0'; } > "$drive/Q-DRIVER.DMP"
demo=$root/usr/share/caldrin/demo/demo.nes
{ slice /dev/zero 0 32768; slice "$demo" 16 16384; } > "$drive/DUMP.ROM"
status=0
out=$(cd "$work/cwd" && printf 'list\nd 8000 10 prg.bin\nq\n' |
    CALDRIN_DRIVES="E=$drive" timeout 60 "$root/usr/bin/caldrin") || status=$?
[ "$status" = 0 ] || fail "the installed program ended with status $status: $out"
slice "$demo" 16 16 > "$work/first16.bin"
# gzip's trailer starts with the CRC-32 of what it compressed.
gzip -c "$work/first16.bin" > "$work/first16.gz"
expected_crc=$(od -An -tx4 -j $(($(stat -c %s "$work/first16.gz") - 8)) -N4 "$work/first16.gz" | tr -d ' \n' | tr a-f A-F)
grep -q '^Init NV4_PCB02_FWV1.0 OK' <<< "$out" || fail "no start-up selection: $out"
grep -q "^-Find E: NV4_PCB02_FWV1.0" <<< "$out" || fail "list: $out"
grep -q "write 0010(crc:$expected_crc) bytes to file(prg.bin)" <<< "$out" || fail "save line: $out"
cmp -s "$work/first16.bin" "$work/cwd/prg.bin" || fail "prg.bin differs"

# The installed dumper by its short name, on the installed emulator.
if [ ! -r /dev/fuse ] || [ ! -w /dev/fuse ] || ! command -v fusermount3 > /dev/null; then
    echo "*** FUSE INSTALLED-DUMPER TEST NOT RUN: /dev/fuse is not usable here ***"
    exit 0
fi
mkdir "$mnt"
"$root/usr/bin/caldrin-devsim" "$demo" "$mnt" || fail "the installed emulator did not mount"
status=0
out=$(cd "$work/cwd" && printf 'do nes.lua\n0 dump.nes\nq\n' |
    CALDRIN_DRIVES="E=$mnt" timeout 120 "$root/usr/bin/caldrin") || status=$?
[ "$status" = 0 ] || fail "the installed dumper ended with status $status: $out"
[ -f "$work/cwd/dump.nes" ] || fail "no image: $out"
cmp -s <(slice "$demo" 16 24576) <(slice "$work/cwd/dump.nes" 16 24576) || fail "the dumped image differs: $out"
echo "installed ($mode): program, dumper and emulator work from $root"

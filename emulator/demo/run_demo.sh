#!/usr/bin/env bash
# The demonstration: a small cartridge assembled from demo.s, served by
# caldrin-devsim on a mount, and a short session of the program on it.
#
#   emulator/demo/run_demo.sh [BUILD_DIR]       (make demo)
#
# What it leaves in BUILD_DIR/demo: demo.nes, the saved prg.bin, the
# session's output and the emulator's sector log.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
caldrin=$build/caldrin
devsim=$build/caldrin-devsim

say() { printf '\n== %s\n' "$*"; }
die() { echo "run_demo: $*" >&2; exit 1; }

for tool in ca65 ld65 fusermount3; do
    command -v "$tool" > /dev/null || die "$tool is missing (make deps installs cc65 and fuse3)"
done
[ -f "$build/CMakeCache.txt" ] || die "$build is no build tree: configure it first (make demo does)"
# Only what the demonstration runs: the two programs and the scripts.
cmake --build "$build" --target caldrin caldrin-devsim caldrin_dumpers -j"$(nproc 2> /dev/null || echo 2)" ||
    die "building caldrin, caldrin-devsim and the scripts failed"
[ -r /dev/fuse ] && [ -w /dev/fuse ] || die "/dev/fuse is not usable here, so nothing can be mounted"

out=$build/demo
mnt=$out/mnt
mkdir -p "$out"
if mountpoint -q "$mnt" 2> /dev/null; then fusermount3 -u "$mnt"; fi
rm -rf "$mnt" "$out/prg.bin" "$out/sectors.log"
mkdir "$mnt"

unmount() {
    if mountpoint -q "$mnt" 2> /dev/null; then
        fusermount3 -u "$mnt" 2> /dev/null || fusermount3 -uz "$mnt"
    fi
    rmdir "$mnt" 2> /dev/null || true
}
trap unmount EXIT

say "Assembling the demonstration cartridge (NROM, 16 KiB PRG, 8 KiB CHR)"
ca65 -o "$out/demo.o" "$here/demo.s"
ld65 -C "$here/demo.cfg" -o "$out/demo.nes" "$out/demo.o"
echo "$out/demo.nes: $(stat -c %s "$out/demo.nes") bytes"

say "Mounting the device"
echo "\$ caldrin-devsim --log $out/sectors.log $out/demo.nes $mnt"
"$devsim" --log "$out/sectors.log" "$out/demo.nes" "$mnt"
ls -l "$mnt"

commands=("list" "d 8000 40" "a" "d 8000 4000 prg.bin" "q")
say "Session: CALDRIN_DRIVES=E=$mnt caldrin"
printf '%s\n' "${commands[@]}" > "$out/session.in"
(cd "$out" && CALDRIN_DRIVES="E=$mnt" timeout 60 "$caldrin" < session.in > session.out)
# Standard input is no terminal, so the typed commands are not echoed: put
# each one after the prompt it answered.
awk -v commands="$out/session.in" '
    BEGIN { while ((getline line < commands) > 0) typed[n++] = line }
    {
        line = $0
        prompted = 0
        while (substr(line, 1, 1) == "-" && k < n) { print "-" typed[k++]; line = substr(line, 2); prompted = 1 }
        if (line != "" || !prompted) print line
    }' "$out/session.out"

say "Checking the save against the image"
if cmp -s "$out/prg.bin" <(tail -c +17 "$out/demo.nes" | head -c 16384); then
    echo "prg.bin is the cartridge's PRG ROM, byte for byte"
else
    die "prg.bin differs from the PRG ROM of demo.nes"
fi

say "Dumping the whole cartridge with dumpers/nes.lua"
rm -f "$out/dump.nes"
printf '%s\n' "do ../dumpers/nes.lua" "0 dump.nes" "q" > "$out/dump.in"
(cd "$out" && CALDRIN_DRIVES="E=$mnt" timeout 60 "$caldrin" < dump.in > dump.out)
# The script's part, with the command that started it. The script itself
# puts the answer after its question when its output is no console.
awk '/^-Famicom/ { on = 1; print "-do ../dumpers/nes.lua"; sub(/^-/, "") } on' "$out/dump.out"

say "The dump against the image it came from"
# What a dump must give back: the ROM, byte for byte, and what the header
# says about the cartridge. The header's form may differ: the dump writes
# NES 2.0, the image was assembled with the older iNES header.
rom_crc() { tail -c +17 "$1" | gzip -c | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' \n' | tr a-f A-F; }
header_fields() {
    local b
    read -r -a b < <(head -c 16 "$1" | od -An -tu1 -v | tr -s ' \n' '  ')
    local nes2=$(( (b[7] & 12) == 8 ))
    local mapper=$(( (b[6] >> 4) | (b[7] & 240) | (nes2 ? (b[8] & 15) << 8 : 0) ))
    local submapper=$(( nes2 ? b[8] >> 4 : 0 ))
    local prg=$(( (b[4] | (nes2 ? (b[9] & 15) << 8 : 0)) * 16 ))
    local chr=$(( (b[5] | (nes2 ? (b[9] & 240) << 4 : 0)) * 8 ))
    local mirroring=horizontal battery=no
    (( b[6] & 1 )) && mirroring=vertical
    (( b[6] & 8 )) && mirroring=four-screen
    (( b[6] & 2 )) && battery=yes
    echo "mapper $mapper.$submapper, PRG $prg KiB, CHR $chr KiB, $mirroring mirroring, battery $battery"
}
printf '%-10s ROM CRC-32 %s; %s\n' \
    demo.nes "$(rom_crc "$out/demo.nes")" "$(header_fields "$out/demo.nes")" \
    dump.nes "$(rom_crc "$out/dump.nes")" "$(header_fields "$out/dump.nes")"
cmp -s <(tail -c +17 "$out/demo.nes") <(tail -c +17 "$out/dump.nes") ||
    die "the ROM in dump.nes differs from the ROM in demo.nes"
[ "$(header_fields "$out/demo.nes")" = "$(header_fields "$out/dump.nes")" ] ||
    die "the header of dump.nes says other than the header of demo.nes"
echo "dump.nes holds the ROM of demo.nes byte for byte, and its header says the same"

say "What the device received (sector log)"
cat "$out/sectors.log"

say "Unmounting"
unmount
trap - EXIT
echo "done; the files are in $out"

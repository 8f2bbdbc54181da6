#!/bin/sh
# Runs each fuzz target for a bounded time, from the repository's top folder.
# Each starts from its seeds in tests/fuzz/corpus/NAME; what it finds stays
# in BUILD/corpus/NAME, a crash leaves crash-* in BUILD/findings, and its
# output goes to BUILD/logs/NAME.log. The targets that touch files do so in
# a scratch folder under TMP, removed after the run even when one crashed.
# Usage: tools/fuzz.sh BUILD SECONDS TMP LEAKS TARGET...
# LEAKS is 1 to check for leaks, 0 where ptrace is forbidden.
set -u
build=$1
seconds=$2
tmp=$3
leaks=$4
shift 4

mkdir -p "$build/findings" "$build/logs" || exit 1
findings=$(cd "$build/findings" && pwd) || exit 1
status=0
scratch=$(mktemp -d "$tmp/caldrin-fuzz.XXXXXX")
for t in "$@"; do
    mkdir -p "$build/corpus/$t"
    echo "== $t for $seconds s"
    TMPDIR=$scratch ASAN_OPTIONS=detect_leaks=$leaks UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build/$t" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/$t-" \
        "$build/corpus/$t" "tests/fuzz/corpus/$t" >"$build/logs/$t.log" 2>&1 &&
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' \
            "$build/logs/$t.log" ||
        { status=1; tail -n 60 "$build/logs/$t.log"; }
    echo "corpus: $(ls "$build/corpus/$t" | wc -l) inputs kept"
done
rm -rf "$scratch"
if [ $status = 0 ]; then echo "fuzz: no findings"; else echo "fuzz: findings in $build/findings"; fi
exit $status

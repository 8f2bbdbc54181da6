#!/bin/sh
# The test programs of BUILD under memcheck, following them into each run of
# the program and of the emulator. A process with an invalid access or a
# definite or indirect leak exits with status 99, which fails its test; the
# logs in BUILD/memcheck-logs are swept as well. Wine and the FUSE mount
# helper run natively, and so do the Windows program's cases (FILTER, a
# GoogleTest filter, leaves them out).
# Usage: tools/memcheck.sh BUILD FILTER
set -u
build=$1
filter=$2

logs=$(cd "$build" && pwd)/memcheck-logs || exit 1
rm -rf "$logs" && mkdir -p "$logs" || exit 1
status=0
for t in $(find "$build" -maxdepth 1 -type f -perm -u+x -name '*_tests' ! -name '*windows*' | sort); do
    echo "== valgrind $t"
    valgrind --tool=memcheck --trace-children=yes \
        --trace-children-skip='*wine*,*fusermount*' --leak-check=full \
        --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect \
        --error-exitcode=99 --suppressions="$(dirname "$0")/memcheck.supp" \
        --log-file="$logs/vg.%p" "$t" --gtest_brief=1 --gtest_filter="$filter" || status=1
done
echo "memcheck: $(grep -l 'ERROR SUMMARY' "$logs"/vg.* | wc -l) processes checked to the end:"
grep -l 'ERROR SUMMARY' "$logs"/vg.* | xargs grep -h '== Command:' | awk '{print $3}' | sed 's|.*/||' | sort | uniq -c
bad=$(grep -lE 'ERROR SUMMARY: [1-9]' "$logs"/vg.* || true)
if [ -n "$bad" ]; then
    cat $bad
    echo "memcheck errors in: $bad"
    status=1
fi
[ $status = 0 ] && echo "memcheck: every test passed, every process ended with 0 errors"
exit $status

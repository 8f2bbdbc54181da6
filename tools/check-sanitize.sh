#!/bin/sh
# The test suite on the sanitizer build. Fails when a test fails or when any
# program left a sanitizer report, so a process whose exit status no test
# looks at (a mounted emulator, say) still fails the run.
# Usage: tools/check-sanitize.sh BUILD REPORTS JOBS [CTEST ARGUMENT...]
# ASAN_OPTIONS and UBSAN_OPTIONS come from the caller, logging into REPORTS.
set -u
build=$1
reports=$2
jobs=$3
shift 3

status=0
(cd "$build" && ctest --output-on-failure -j"$jobs" "$@") || status=1
for report in "$reports"/*; do
    [ -e "$report" ] || continue
    echo "== $report"
    cat "$report"
    status=1
done
if [ $status = 0 ]; then echo "check-sanitize: every test passed, no sanitizer reports"; fi
exit $status

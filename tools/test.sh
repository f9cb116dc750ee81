#!/usr/bin/env bash
# Builds the named lanes, runs every lane's tests with CTest, checks the format,
# and ends with one summary line. Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
lanes=("$@")
[ ${#lanes[@]} -eq 0 ] && lanes=(native win64 win32)

passed=0
failed=0
problems=()
failures=$(mktemp)
trap 'rm -f "$failures"' EXIT

# A long log is cut in the middle when shown; the failed cases and their first
# messages are kept for the summary at the end.
keep_failures() {
  local lane=$1 log=$2
  {
    echo "-- $lane"
    grep -E '\*\*\*(Failed|Timeout|Exception)|Not Run' "$log"
    # gtest names a failed case twice: once with its time, once in the list.
    grep -E '^\[  FAILED  \] [^ ]+' "$log" | grep -v ' listed below:' |
      sed -E 's/\r$//; s/ \([0-9]+ ms\)$//' | sort -u | head -40
    grep -E -A12 '(: Failure|: error: .*)$' "$log" | head -80
  } >>"$failures"
}

run_lane() {
  local lane=$1 log
  log=$(mktemp)
  if [ "$lane" = win32 ] && ! bash tools/check-lane32.sh; then
    problems+=("win32: the 32-bit lane cannot start on this machine (see above)")
    failed=$((failed + 1))
    return
  fi
  if ! bash tools/build.sh "$lane"; then
    problems+=("$lane: build failed")
    failed=$((failed + 1))
    return
  fi
  echo "== test: $lane"
  ctest --preset "$lane" ${LB_CTEST_ARGS:-} 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local line
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -n "$line" ]; then
    local total bad
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  if [ "$status" -ne 0 ]; then
    problems+=("$lane: tests failed")
    keep_failures "$lane" "$log"
    [ -z "$line" ] && failed=$((failed + 1))
  fi
  rm -f "$log"
}

for lane in "${lanes[@]}"; do
  run_lane "$lane"
done

echo "== format"
if bash tools/format.sh check; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  problems+=("format: files differ from .clang-format")
fi

echo
if [ -s "$failures" ]; then
  echo "== what failed"
  cat "$failures"
  echo
fi
for p in "${problems[@]}"; do echo "FAILED: $p"; done
echo "${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]

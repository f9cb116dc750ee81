#!/usr/bin/env bash
# Builds the fuzz lane and runs every fuzz target for a bounded time on a
# copy of its seed corpus (fuzz/corpus/<name>/), so the kept corpus is never
# changed by a run. Fails when any target reports a finding.
#
# Usage: tools/fuzz.sh [NAME...]        (default: every fuzz/*_fuzz.cpp)
# Environment:
#   LB_FUZZ_SECONDS    time per target in seconds (default 60)
#   LB_FUZZ_BUILD_DIR  build folder (default build/fuzz)
#   LB_FUZZ_WORK_DIR   where corpus copies, logs and crash inputs go
#                      (default: a fresh folder under /tmp, kept after the run)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${LB_FUZZ_SECONDS:-60}
build=${LB_FUZZ_BUILD_DIR:-$root/build/fuzz}
work=${LB_FUZZ_WORK_DIR:-$(mktemp -d /tmp/lb-fuzz.XXXXXX)}

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j2

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for source in "$root"/fuzz/*_fuzz.cpp; do
    base=$(basename "$source" .cpp)
    names+=("${base%_fuzz}")
  done
fi

failed=()
for name in "${names[@]}"; do
  program="$build/bin/${name}_fuzz"
  seeds="$root/fuzz/corpus/$name"
  corpus="$work/$name/corpus"
  artifacts="$work/$name/findings/"
  mkdir -p "$corpus" "$artifacts"
  if [ -d "$seeds" ]; then
    cp -a "$seeds/." "$corpus/"
  fi
  echo "== $name: ${seconds}s (corpus copy: $corpus)"
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" \
      >"$work/$name/log.txt" 2>&1; then
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$work/$name/log.txt" || true
  else
    echo "!! $name: finding; see $work/$name/log.txt and $artifacts"
    grep -E 'property failed|ERROR: |SUMMARY: ' "$work/$name/log.txt" | head -5 || true
    failed+=("$name")
  fi
done

echo "work folder: $work"
if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]}"
  exit 1
fi
echo "no findings"

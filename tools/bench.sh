#!/usr/bin/env bash
# Runs the benchmarks of the platform-free core (built by the bench lane).
set -euo pipefail
cd "$(dirname "$0")/.."
build/bench/bin/core_bench --benchmark_counters_tabular=true "$@"

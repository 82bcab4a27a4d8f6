#!/usr/bin/env bash
# quorvel-convert's throughput against GNU sed: builds build-bench/ with the benchmarks,
# converts 10^6 lines through --template and has sed do s/^/x/ on the same input, in turns,
# prints the table and saves it to bench/convert-results.md. Takes well under a minute.
# Usage: bash bench/convert.sh [RUNS]   (RUNS runs of each program, 5 by default)
set -euo pipefail

repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly repository
readonly build="$repository/build-bench"

cmake -S "$repository" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=ON -DQUORVEL_BENCHMARKS=ON >&2
cmake --build "$build" -j 2 --target quorvel_convert_bench >&2
"$build/bench/quorvel_convert_bench" "${1:-5}" "$repository/bench/convert-results.md"

#!/usr/bin/env bash
# Runs every benchmark in one go: installs the peer colour pickers from Debian (a peer that
# cannot be installed is skipped, and the table says so), builds QUORVEL with its benchmarks
# in build-bench/, measures all programs side by side on one private Xvfb with openbox,
# prints the markdown table and saves it to bench/results.md.
# Usage: bash bench/run.sh [RUNS]   (RUNS launches of each program, 5 by default)
set -euo pipefail

repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly repository
readonly build="$repository/build-bench"
readonly runs="${1:-5}"
readonly peers=(gpick gcolor3 kcolorchooser)

as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        return 1
    fi
}

is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

install_peers() {
    local updated=no
    for peer in "${peers[@]}"; do
        is_installed "$peer" && continue
        if [[ $updated == no ]]; then
            as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq || true
            updated=yes
        fi
        echo "bench: installing $peer" >&2
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$peer" >&2 ||
            echo "bench: skipping $peer: it cannot be installed" >&2
    done
}

build_benchmarks() {
    cmake -S "$repository" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=ON -DQUORVEL_BENCHMARKS=ON >&2
    cmake --build "$build" -j 2 --target quorvel_bench >&2
}

# The programs get a session bus, as on a desktop; without one the GTK and KDE peers
# would wait for bus time-outs. Everything the programs and the bus print goes to a log,
# so standard output carries the table alone.
run_benchmarks() {
    local log="$build/bench.log"
    local results="$repository/bench/results.md"
    local session=()
    command -v dbus-run-session >/dev/null && session=(dbus-run-session --)
    echo "bench: measuring, $runs launches of each program (several minutes); log in $log" >&2
    "${session[@]}" "$build/bench/quorvel_bench" --runs "$runs" --results "$results" \
        --command "bash bench/run.sh${1:+ $1}" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
    cat "$results"
}

install_peers
build_benchmarks
run_benchmarks "${1:-}"

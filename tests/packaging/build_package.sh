#!/usr/bin/env bash
# Makes the Debian package from an already built tree with CPack and unpacks it with
# dpkg -x into <output>/root, as apt would install it, for the package tests to inspect.
# Usage: build_package.sh <cpack> <build directory> <output directory>
set -euo pipefail

readonly cpack=$1 build=$2 output=$3

rm -rf "$output"
mkdir -p "$output"
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$output/cpack" >"$output/cpack.log" 2>&1; then
    cat "$output/cpack.log" >&2
    exit 1
fi
shopt -s nullglob
packages=("$output"/cpack/*.deb)
if [[ ${#packages[@]} -ne 1 ]]; then
    echo "build_package: expected one .deb from cpack, found ${#packages[@]}" >&2
    exit 1
fi
dpkg -x "${packages[0]}" "$output/root"
echo "built and unpacked ${packages[0]##*/}"

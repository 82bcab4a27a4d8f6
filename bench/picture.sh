#!/usr/bin/env bash
# quorvel-image against ffmpeg, Pillow and ImageMagick, all measured in this run: one
# photograph-like 3840x2160 picture as PNG and as JPEG to raw RGB565 (and ours also to a C
# header), wall time and peak memory, the median of RUNS runs each; then 500 icons from
# the installed icon themes in one call against 500 ffmpeg calls. Prints the table with the
# ratios and saves it to bench/picture-results.md. Takes a few minutes.
# Usage: bash bench/picture.sh [RUNS]   (3 by default)
set -euo pipefail

repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly repository
readonly build="$repository/build-bench"
readonly runs="${1:-3}"
readonly results="$repository/bench/picture-results.md"

cmake -S "$repository" -B "$build" -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$build" -j 2 --target quorvel-image >&2
readonly image="$build/picture/quorvel-image"

work="$(mktemp -d)"
readonly work
trap 'rm -rf "$work"' EXIT

# A photograph-like picture: fractal plasma, softened, with fine noise, as a camera gives.
convert -size 960x540 -seed 7 plasma:fractal -blur 0x2 -resize 3840x2160! -attenuate 0.3 +noise Gaussian \
    -depth 8 "$work/photo.png"
convert "$work/photo.png" -quality 90 "$work/photo.jpg"

# measure NAME COMMAND...: the median wall time (s) and peak RSS (MB) of RUNS runs.
declare -A wall rss
measure() {
    local name="$1"
    shift
    local times=() memories=()
    for ((run = 0; run < runs; ++run)); do
        /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
            cat "$work/err" >&2
            exit 1
        }
        read -r seconds kilobytes <"$work/time"
        times+=("$seconds")
        memories+=("$kilobytes")
    done
    wall[$name]="$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")"
    rss[$name]="$(printf '%s\n' "${memories[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p" | awk '{printf "%.1f", $1 / 1024}')"
}

# Pillow has no RGB565 packer: its channels shifted and combined by ImageMath, high byte first.
pillow_script='import sys
from PIL import Image, ImageMath
channels = Image.open(sys.argv[1]).convert("RGB").split()
r, g, b = [c.point(lambda v, s=s: v >> s) for c, s in zip(channels, (3, 2, 3))]
words = ImageMath.eval("convert((r << 11) | (g << 5) | b, \"I\")", r=r, g=g, b=b)
open(sys.argv[2], "wb").write(words.tobytes("raw", "I;16B"))'

for kind in png jpg; do
    picture="$work/photo.$kind"
    measure "quorvel-image raw $kind" "$image" --format raw -o "$work/out.raw" "$picture"
    measure "quorvel-image c $kind" "$image" --format c -o "$work/out.h" "$picture"
    measure "ffmpeg $kind" ffmpeg -v error -y -i "$picture" -f rawvideo -pix_fmt rgb565be "$work/ffmpeg.raw"
    measure "Pillow $kind" /usr/bin/python3 -c "$pillow_script" "$picture" "$work/pillow.raw"
    measure "ImageMagick $kind" convert "$picture" -define bmp:subtype=RGB565 "$work/magick.bmp"
done

# 500 icons with distinct names, as a project's icon folder holds them.
mkdir -p "$work/icons" "$work/ours" "$work/theirs"
# awk stops taking at 500 but reads on, so no stage of the pipe ends early (pipefail).
find /usr/share/icons -name '*.png' -size -64k | sort | awk -F/ '!seen[$NF]++ && taken++ < 500' |
    while read -r icon; do cp "$icon" "$work/icons/"; done
icon_count="$(find "$work/icons" -name '*.png' | wc -l)"
readonly icon_count
icons_ffmpeg() {
    for icon in "$work"/icons/*.png; do
        ffmpeg -v error -y -i "$icon" -f rawvideo -pix_fmt rgb565be "$work/theirs/$(basename "$icon").raw"
    done
}
export -f icons_ffmpeg
export work
measure "quorvel-image icons" bash -c "\"$image\" --format raw -o \"$work/ours/\" \"$work\"/icons/*.png"
measure "ffmpeg icons" bash -c icons_ffmpeg

# ratio A B [DECIMALS]
ratio() { awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN { if (b > 0) printf "%.*f", d, a / b; else print "-" }'; }
{
    echo "# quorvel-image against its peers"
    echo
    echo "Measured by \`bash bench/picture.sh $runs\` on $(date -u +%Y-%m-%d) ($(nproc) cores, $(uname -m)):"
    echo "median of $runs runs, wall time and peak resident memory of the whole process."
    echo
    echo "| Picture (3840x2160) | Program | Wall (s) | Peak RSS (MB) | Wall / ffmpeg's |"
    echo "|---|---|---|---|---|"
    for kind in png jpg; do
        for program in "quorvel-image raw" "quorvel-image c" ffmpeg Pillow ImageMagick; do
            name="$program $kind"
            echo "| $kind | $program | ${wall[$name]} | ${rss[$name]} | $(ratio "${wall[$name]}" "${wall[ffmpeg $kind]}") |"
        done
    done
    echo
    for kind in png jpg; do
        echo "- $kind: our \`c\` over our \`raw\`: $(ratio "${wall[quorvel-image c $kind]}" "${wall[quorvel-image raw $kind]}")"
    done
    echo
    echo "| $icon_count icons | Wall (s) | Peak RSS (MB) |"
    echo "|---|---|---|"
    echo "| quorvel-image, one call | ${wall[quorvel-image icons]} | ${rss[quorvel-image icons]} |"
    echo "| ffmpeg, one call each | ${wall[ffmpeg icons]} | ${rss[ffmpeg icons]} |"
    echo
    echo "Ours over ffmpeg's for the icons: $(ratio "${wall[quorvel-image icons]}" "${wall[ffmpeg icons]}" 4)"
} | tee "$results"

#!/usr/bin/env bash
# quorvel-font against lv_font_conv, both measured in this run: all glyphs of the Latin range
# (0x20-0x7E and 0xA0-0xFF) of DejaVu Sans at a 24 px em, ours to each format and
# lv_font_conv to its LVGL C font (uncompressed, without kerning, as ours is), wall time and
# peak memory, the median of RUNS runs each. Prints the table with the ratios and saves it to
# bench/font-results.md. lv_font_conv comes from scripts/setup --tests (.cache/lv_font_conv).
# Usage: bash bench/font.sh [RUNS]   (5 by default)
set -euo pipefail

repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly repository
readonly build="$repository/build-bench"
readonly runs="${1:-5}"
readonly results="$repository/bench/font-results.md"
readonly lv_font_conv="$repository/.cache/lv_font_conv/node_modules/lv_font_conv/lv_font_conv.js"
readonly font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
readonly ranges=0x20-0x7E,0xA0-0xFF

[[ -f $lv_font_conv ]] || { echo "font.sh: lv_font_conv is not installed: run scripts/setup --tests" >&2; exit 1; }
cmake -S "$repository" -B "$build" -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$build" -j 2 --target quorvel-font >&2
readonly program="$build/font/quorvel-font"

work="$(mktemp -d)"
readonly work
trap 'rm -rf "$work"' EXIT

# measure NAME COMMAND...: the median wall time (s) and peak RSS (MB) of RUNS runs. The wall
# time from bash's microsecond clock: ours takes less than time(1)'s hundredths.
declare -A wall rss
measure() {
    local name="$1"
    shift
    local times=() memories=()
    for ((run = 0; run < runs; ++run)); do
        local start="$EPOCHREALTIME"
        /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
            cat "$work/err" >&2
            exit 1
        }
        local end="$EPOCHREALTIME"
        times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')")
        memories+=("$(cat "$work/time")")
    done
    wall[$name]="$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")"
    rss[$name]="$(printf '%s\n' "${memories[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p" | awk '{printf "%.1f", $1 / 1024}')"
}

# Ours to each format at its own bits a pixel; the LVGL fonts at 4, as lv_font_conv's.
readonly formats=(adafruit lvgl8 lvgl9 micropython vlw vlw-c)
for format in "${formats[@]}"; do
    measure "$format" "$program" --format "$format" --size 24 --em --range "$ranges" -o "$work/ours.$format" "$font"
done
measure lv_font_conv node "$lv_font_conv" --font "$font" --size 24 --bpp 4 --range "$ranges" --format lvgl \
    --no-compress --no-kerning -o "$work/theirs.c"

# ratio A B: A over B to 3 places, or "-" when B measured as 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "-" }'; }
{
    echo "# quorvel-font against lv_font_conv"
    echo
    echo "Measured by \`bash bench/font.sh $runs\` on $(date -u +%Y-%m-%d) ($(nproc) cores, $(uname -m)):"
    echo "median of $runs runs, wall time and peak resident memory of the whole process; DejaVu Sans,"
    echo "$ranges (191 characters) at a 24 px em."
    echo
    echo "| Program | Format | Wall (s) | Peak RSS (MB) | Wall / lv_font_conv's |"
    echo "|---|---|---|---|---|"
    for format in "${formats[@]}"; do
        echo "| quorvel-font | $format | ${wall[$format]} | ${rss[$format]} | $(ratio "${wall[$format]}" "${wall[lv_font_conv]}") |"
    done
    echo "| lv_font_conv 1.5.3 | lvgl, 4 bits | ${wall[lv_font_conv]} | ${rss[lv_font_conv]} | 1 |"
} | tee "$results"

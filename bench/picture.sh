#!/usr/bin/env bash
# quorvel-image against its limit and against ffmpeg, Pillow and ImageMagick, all measured in
# this run. Three 3840x2160 pictures (photograph-like, a smooth gradient, a flat screenshot
# with text), each as PNG and JPEG, to raw RGB565 and to a C header (the photograph also
# dithered), beside the peers' RGB565 and quorvel_picture_limit: the decoding library alone
# into one reused row, then a write of the same number of bytes to the same disk. Wall time
# and peak memory, the median of RUNS runs each; then 500 icons from the installed icon
# themes in one call against 500 ffmpeg calls. Prints the table, every figure also as a ratio
# to the limit and to the best peer, with the other pixel formats over plain RGB565, and
# saves it to bench/picture-results.md. Takes a few
# minutes.
# Usage: bash bench/picture.sh [RUNS]   (3 by default)
set -euo pipefail

repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly repository
readonly build="$repository/build-bench"
readonly runs="${1:-3}"
readonly results="$repository/bench/picture-results.md"
readonly pictures=(photo gradient screen)
readonly peers=(ffmpeg Pillow ImageMagick)
# The other pixel formats on the photograph: direct and grey ones stream, the 1-bit one with
# its automatic threshold and the indexed one hold the whole picture first.
readonly pixel_formats=(rgb888be argb8888le grey4 "mono-vlsb --threshold 128" mono-vlsb i4)

cmake -S "$repository" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=ON -DQUORVEL_BENCHMARKS=ON >&2
cmake --build "$build" -j 2 --target quorvel-image quorvel_picture_limit >&2
readonly image="$build/picture/quorvel-image"
readonly limit="$build/bench/quorvel_picture_limit"

work="$(mktemp -d)"
readonly work
trap 'rm -rf "$work"' EXIT

# A photograph-like picture: fractal plasma, softened, with fine noise, as a camera gives.
make_photo() {
    convert -size 960x540 -seed 7 plasma:fractal -blur 0x2 -resize 3840x2160! -attenuate 0.3 +noise Gaussian \
        -depth 8 "$1"
}

make_gradient() {
    convert -size 3840x2160 -define gradient:angle=30 gradient:'#1d3b7a-#f2b84b' -depth 8 "$1"
}

# A flat screenshot: a title bar, a side list and six cards with lines of text and a button.
make_screen() {
    local font words draw line text
    font="$(fc-match -f '%{file}' 'DejaVu Sans')"
    words=(colour palette display width height format output dither panel pixels header bytes order
        screen frame buffer driver window sample value)
    draw=(-size 3840x2160 xc:'#f3f4f6' -fill '#2b2f3a' -draw 'rectangle 0,0 3839,79'
        -fill '#e5e7eb' -draw 'rectangle 0,80 599,2159'
        -stroke none -font "$font" -fill white -pointsize 36 -annotate +40+54 'Display assets')
    line=0
    for ((y = 150; y < 2100; y += 56, ++line)); do
        draw+=(-fill '#374151' -pointsize 28 -annotate "+48+$y" "${words[line % 20]} ${words[(line * 7 + 3) % 20]}")
    done
    for x in 680 1740 2800; do
        for y in 160 1160; do
            draw+=(-fill white -stroke '#d1d5db' -strokewidth 2 -draw "roundrectangle $x,$y $((x + 980)),$((y + 920)) 16,16"
                -fill '#3b82f6' -stroke none -draw "roundrectangle $((x + 40)),$((y + 820)) $((x + 300)),$((y + 890)) 10,10")
            for ((row = 0; row < 12; ++row, ++line)); do
                text=""
                for ((word = 0; word < 6; ++word)); do text+="${words[(line * 3 + word * 11) % 20]} "; done
                draw+=(-fill '#111827' -pointsize 26 -annotate "+$((x + 40))+$((y + 80 + row * 56))" "$text")
            done
        done
    done
    convert "${draw[@]}" -depth 8 "$1"
}

for picture in "${pictures[@]}"; do
    "make_$picture" "$work/$picture.png"
    convert "$work/$picture.png" -quality 90 "$work/$picture.jpg"
done

# The middle of the numbers on standard input.
median() { sort -g | sed -n "$(((runs + 1) / 2))p"; }

# measure NAME COMMAND...: the median wall time (s) and peak RSS (MB) of RUNS runs, each
# writing a new file when fresh_output names the file the command writes.
declare -A wall rss
measure() {
    local name="$1"
    shift
    local times=() memories=() start end
    for ((run = 0; run < runs; ++run)); do
        # The last run's output (fresh_output) removed first, outside the timing, as the
        # limit's is: freeing an old file's pages is the file system's work, not the program's.
        [[ -z ${fresh_output:-} ]] || rm -f "$fresh_output"
        start=$EPOCHREALTIME
        /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
            cat "$work/err" >&2
            exit 1
        }
        end=$EPOCHREALTIME
        times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')")
        memories+=("$(cat "$work/time")")
    done
    wall[$name]="$(printf '%s\n' "${times[@]}" | median)"
    rss[$name]="$(printf '%s\n' "${memories[@]}" | median | awk '{printf "%.1f", $1 / 1024}')"
}

# The CRC-32 of a picture's pixels as RGBA, read by Pillow: what the limit must have decoded.
pixels_crc() {
    /usr/bin/python3 -c 'import sys, zlib
from PIL import Image
print("%08x" % zlib.crc32(Image.open(sys.argv[1]).convert("RGBA").tobytes()))' "$1"
}

# measure_limit NAME PICTURE OUTPUT: the limit's run of median time among RUNS, for the
# bytes OUTPUT has, written beside it.
declare -A decode_time write_time limit_bytes pixel_crcs
measure_limit() {
    local name="$1" picture="$2" output="$3" crc lines=()
    [[ -v pixel_crcs[$picture] ]] || pixel_crcs[$picture]="$(pixels_crc "$picture")"
    crc="${pixel_crcs[$picture]}"
    limit_bytes[$name]="$(stat -c %s "$output")"
    for ((run = 0; run < runs; ++run)); do
        # A new file each time: freeing the last run's blocks is no part of the least cost.
        rm -f "$work/limit.out"
        lines+=("$("$limit" "$picture" "$work/limit.out" "${limit_bytes[$name]}" "$crc")")
    done
    local middle
    middle="$(printf '%s\n' "${lines[@]}" | awk '{ split($3, l, "="); print l[2], $0 }' | median)"
    wall[$name]="$(awk '{ print $1 }' <<<"$middle")"
    decode_time[$name]="$(grep -o 'decode_s=[0-9.]*' <<<"$middle" | cut -d= -f2)"
    write_time[$name]="$(grep -o 'write_s=[0-9.]*' <<<"$middle" | cut -d= -f2)"
    rss[$name]="$(grep -o 'peak_rss_mb=[0-9.]*' <<<"$middle" | cut -d= -f2)"
}

# Pillow has no RGB565 packer: its channels shifted and combined by ImageMath, high byte first.
pillow_script='import sys
from PIL import Image, ImageMath
channels = Image.open(sys.argv[1]).convert("RGB").split()
r, g, b = [c.point(lambda v, s=s: v >> s) for c, s in zip(channels, (3, 2, 3))]
words = ImageMath.eval("convert((r << 11) | (g << 5) | b, \"I\")", r=r, g=g, b=b)
open(sys.argv[2], "wb").write(words.tobytes("raw", "I;16B"))'

# Our forms for a picture: the output's name after "quorvel-image ", and its options.
forms_of() {
    echo "raw"
    echo "c"
    if [[ $1 == photo ]]; then
        echo "raw --dither ordered"
        echo "raw --dither diffusion"
        for pixels in "${pixel_formats[@]}"; do echo "raw --pixels $pixels"; done
    fi
}
output_of() { [[ $1 == c ]] && echo "$work/out.h" || echo "$work/out.raw"; }

for picture in "${pictures[@]}"; do
    for kind in png jpg; do
        file="$work/$picture.$kind"
        case="$picture $kind"
        while read -r form; do
            # shellcheck disable=SC2086  # the form's words are its options
            fresh_output="$(output_of "$form")" measure "$case quorvel-image $form" "$image" --format $form \
                -o "$(output_of "$form")" "$file"
        done < <(forms_of "$picture")
        measure_limit "$case limit raw" "$file" "$work/out.raw"
        measure_limit "$case limit c" "$file" "$work/out.h"
        fresh_output="$work/ffmpeg.raw" measure "$case ffmpeg" ffmpeg -v error -y -i "$file" -f rawvideo -pix_fmt rgb565be "$work/ffmpeg.raw"
        fresh_output="$work/pillow.raw" measure "$case Pillow" /usr/bin/python3 -c "$pillow_script" "$file" "$work/pillow.raw"
        fresh_output="$work/magick.bmp" measure "$case ImageMagick" convert "$file" -define bmp:subtype=RGB565 "$work/magick.bmp"
    done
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
best_peer() {
    for peer in "${peers[@]}"; do echo "${wall[$1 $peer]} $peer"; done | sort -g | head -1 | cut -d' ' -f2
}
# The limit a form is held to: the one that writes as many bytes (a dithered raw, raw's).
limit_of() { [[ $1 == c ]] && echo "limit c" || echo "limit raw"; }
# table_row CASE PROGRAM LIMIT BEST: one program's figures on one file.
table_row() {
    local name="$1 $2"
    echo "| $1 | $2 | ${wall[$name]} | ${rss[$name]} | $(ratio "${wall[$name]}" "${wall[$1 $3]}") | $(ratio "${wall[$name]}" "$4") |"
}
{
    echo "# quorvel-image against its limit and its peers"
    echo
    echo "Measured by \`bash bench/picture.sh $runs\` on $(date -u +%Y-%m-%d) ($(nproc) cores, $(uname -m)):"
    echo "median of $runs runs, wall time and peak resident memory of the whole process; the"
    echo "limit's time is its decoding and its write, read inside it. Ratios over the limit for"
    echo "the same number of bytes (the peers: raw's), and over the fastest peer for that file."
    echo "Targets (bench/README.md): / limit at most 1.25, / best peer at most 0.67, dithered"
    echo "over plain raw at most 1.4, peak RSS under 16 MB."
    echo
    echo "| Picture (3840x2160) | Program | Wall (s) | Peak RSS (MB) | / limit | / best peer |"
    echo "|---|---|---|---|---|---|"
    for picture in "${pictures[@]}"; do
        for kind in png jpg; do
            case="$picture $kind"
            best="${wall[$case $(best_peer "$case")]}"
            while read -r form; do
                table_row "$case" "quorvel-image $form" "$(limit_of "$form")" "$best"
            done < <(forms_of "$picture")
            table_row "$case" "limit raw" "limit raw" "$best"
            table_row "$case" "limit c" "limit c" "$best"
            for peer in "${peers[@]}"; do table_row "$case" "$peer" "limit raw" "$best"; done
        done
    done
    echo
    echo "| Picture | Limit for | Bytes written | Decode (s) | Write (s) | Limit (s) | Peak RSS (MB) |"
    echo "|---|---|---|---|---|---|---|"
    for picture in "${pictures[@]}"; do
        for kind in png jpg; do
            for output in raw c; do
                name="$picture $kind limit $output"
                echo "| $picture $kind | $output | ${limit_bytes[$name]} | ${decode_time[$name]} | ${write_time[$name]} | ${wall[$name]} | ${rss[$name]} |"
            done
        done
    done
    echo
    for kind in png jpg; do
        none="${wall[photo $kind quorvel-image raw]}"
        echo "- photo $kind, dithered over plain raw: ordered $(ratio "${wall[photo $kind quorvel-image raw --dither ordered]}" "$none"), diffusion $(ratio "${wall[photo $kind quorvel-image raw --dither diffusion]}" "$none")"
    done
    echo
    echo "Targets: each direct and grey format at most 1.2 over plain raw (RGB565), an indexed one at most 3."
    for kind in png jpg; do
        none="${wall[photo $kind quorvel-image raw]}"
        for pixels in "${pixel_formats[@]}"; do
            echo "- photo $kind, --pixels $pixels over plain raw: $(ratio "${wall[photo $kind quorvel-image raw --pixels $pixels]}" "$none"), ${rss[photo $kind quorvel-image raw --pixels $pixels]} MB"
        done
    done
    echo
    echo "| $icon_count icons | Wall (s) | Peak RSS (MB) |"
    echo "|---|---|---|"
    echo "| quorvel-image, one call | ${wall[quorvel-image icons]} | ${rss[quorvel-image icons]} |"
    echo "| ffmpeg, one call each | ${wall[ffmpeg icons]} | ${rss[ffmpeg icons]} |"
    echo
    echo "Ours over ffmpeg's for the icons: $(ratio "${wall[quorvel-image icons]}" "${wall[ffmpeg icons]}" 4)"
} | tee "$results"

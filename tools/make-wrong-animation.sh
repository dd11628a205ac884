#!/usr/bin/env bash
# make-wrong-animation.sh - draws the little animation of the conjugation quiz's
# correction window: the bee shakes its head under a pulsing red cross.
#
# A one-off helper for whoever wants to change the animation. Its output,
# resources/pictures/conjugation_wrong.gif, is committed to the repository; the
# build never runs this script and needs none of the tools it uses.
#
# Needs: bash, awk, rsvg-convert (draws the SVG frames) and ImageMagick's
# `convert` (scales them down and puts the GIF together); on Debian:
# apt-get install imagemagick librsvg2-bin. Set CONVERT=/path/to/convert if the
# `convert` found first on the PATH is not ImageMagick's.
#
# Usage:  tools/make-wrong-animation.sh [output.gif]
#
# What it makes: 50x46 pixels, 12 frames of 90 ms, looping forever, one colour
# table for all frames.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$(cd "$here/.." && pwd)/resources/pictures/conjugation_wrong.gif}"
CONVERT="${CONVERT:-convert}"

if ! "$CONVERT" -version 2>/dev/null | grep -q ImageMagick; then
  echo "error: '$CONVERT' is not ImageMagick's convert; install imagemagick or set CONVERT" >&2
  exit 1
fi
if ! command -v rsvg-convert >/dev/null; then
  echo "error: rsvg-convert is missing (Debian: apt-get install librsvg2-bin)" >&2
  exit 1
fi

frames=12
delay=9            # in 1/100 s
width=50 height=46
scale=4            # frames are drawn this much larger and then scaled down

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

background='
  <rect x="0" y="0" width="50" height="46" fill="#FFF6DA"/>
  <rect x="0.5" y="0.5" width="49" height="45" fill="none" stroke="#E3B458" stroke-width="1"/>'

# the bee from the front, around (0,0); %TURN% turns the head
bee='
    <ellipse cx="-11" cy="4" rx="7" ry="4.2" transform="rotate(-25 -11 4)" fill="#E3F2FF" fill-opacity="0.9"
             stroke="#5E8DBD" stroke-width="0.9"/>
    <ellipse cx="11" cy="4" rx="7" ry="4.2" transform="rotate(25 11 4)" fill="#E3F2FF" fill-opacity="0.9"
             stroke="#5E8DBD" stroke-width="0.9"/>
    <ellipse cx="0" cy="10" rx="8.5" ry="9" fill="#FFD23F" stroke="#3A2A10" stroke-width="1.2"/>
    <path d="M-8.2,8 L8.2,8 M-7.4,13 L7.4,13" stroke="#3A2A10" stroke-width="2.4"/>
    <g transform="rotate(%TURN% 0 0)">
      <path d="M-3,-6.5 Q-5,-11 -7,-12.5 M3,-6.5 Q5,-11 7,-12.5" fill="none" stroke="#3A2A10" stroke-width="1.1"
            stroke-linecap="round"/>
      <circle cx="-7" cy="-12.5" r="1.3" fill="#3A2A10"/>
      <circle cx="7" cy="-12.5" r="1.3" fill="#3A2A10"/>
      <circle cx="0" cy="-1" r="7" fill="#FFD23F" stroke="#3A2A10" stroke-width="1.2"/>
      <circle cx="-2.6" cy="-2.2" r="1.5" fill="#2B1D0A"/>
      <circle cx="2.6" cy="-2.2" r="1.5" fill="#2B1D0A"/>
      <path d="M-4.4,-5.2 L-1.2,-4.4 M4.4,-5.2 L1.2,-4.4" stroke="#2B1D0A" stroke-width="0.8" stroke-linecap="round"/>
      <path d="M-2.6,3.2 Q0,1.2 2.6,3.2" fill="none" stroke="#2B1D0A" stroke-width="0.9" stroke-linecap="round"/>
    </g>'

# the red cross, around (0,0); %SIZE% pulses
cross='
    <circle cx="0" cy="0" r="7" fill="#E32619" stroke="#8E1A12" stroke-width="1"/>
    <path d="M-3.2,-3.2 L3.2,3.2 M3.2,-3.2 L-3.2,3.2" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round"/>'

for ((k = 0; k < frames; k++)); do
  read -r turn size shift < <(awk -v k="$k" -v n="$frames" 'BEGIN {
    pi = atan2(0, -1); t = 2 * pi * k / n
    printf "%.1f %.3f %.2f\n", 14 * sin(2 * t), 1 + 0.12 * sin(t), 1.5 * sin(2 * t) }')
  scene="$background
  <g transform=\"translate($(awk -v s="$shift" 'BEGIN{printf "%.2f", 21 + s}') 23)\">${bee//%TURN%/$turn}
  </g>
  <g transform=\"translate(40 10) scale($size)\">$cross
  </g>"
  svg="$work/frame$(printf '%02d' "$k").svg"
  cat > "$svg" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="$((width * scale))" height="$((height * scale))"
     viewBox="0 0 $width $height">$scene
</svg>
EOF
  rsvg-convert -o "$work/big.png" "$svg"
  "$CONVERT" -background '#FFF6DA' "$work/big.png" -flatten -filter Lanczos -resize "${width}x${height}!" +repage "${svg%.svg}.png"
done

"$CONVERT" "$work"/frame*.png -append +dither -colors 255 -unique-colors "$work/palette.png"
"$CONVERT" -delay "$delay" -loop 0 "$work"/frame*.png +dither -remap "$work/palette.png" +repage "$out"

echo "wrote $out"

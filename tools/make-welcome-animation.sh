#!/usr/bin/env bash
# make-welcome-animation.sh - draws the little animation of the welcome window:
# a bee that flies round a honeycomb cell, flapping its wings.
#
# This is a one-off helper for whoever wants to change the animation. Its
# output, resources/pictures/welcome.gif, is committed to the repository; the
# build never runs this script and needs none of the tools it uses.
#
# Needs: bash, awk, rsvg-convert (draws the SVG frames) and ImageMagick's
# `convert` (scales them down and puts the GIF together); on Debian:
# apt-get install imagemagick librsvg2-bin. Set CONVERT=/path/to/convert if the
# `convert` found first on the PATH is not ImageMagick's.
#
# Usage:  tools/make-welcome-animation.sh [output.gif]
#         (default output: resources/pictures/welcome.gif of this repository)
#
# What it makes: 65x57 pixels, 16 frames of 110 ms, looping forever. Each frame
# is written as SVG at four times the size and scaled down by ImageMagick, so the
# edges come out smooth. All frames share one colour table, so nothing flickers.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$(cd "$here/.." && pwd)/resources/pictures/welcome.gif}"
CONVERT="${CONVERT:-convert}"

if ! "$CONVERT" -version 2>/dev/null | grep -q ImageMagick; then
  echo "error: '$CONVERT' is not ImageMagick's convert; install imagemagick or set CONVERT" >&2
  exit 1
fi

frames=16          # frames per round
delay=11           # in 1/100 s
width=65 height=57
scale=4            # frames are drawn this much larger and then scaled down

# convert's own SVG reader misdraws the frames, so rsvg-convert draws them
if ! command -v rsvg-convert >/dev/null; then
  echo "error: rsvg-convert is missing (Debian: apt-get install librsvg2-bin)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# --- the parts that stay the same in every frame --------------------------------

defs='
  <defs>
    <polygon id="faint" points="0,-9 7.79,-4.5 7.79,4.5 0,9 -7.79,4.5 -7.79,-4.5"/>
  </defs>'

background='
  <rect x="0" y="0" width="65" height="57" fill="#FFF6DA"/>
  <g fill="none" stroke="#F2D27F" stroke-width="0.8">
    <use xlink:href="#faint" x="4" y="6"/>
    <use xlink:href="#faint" x="11.79" y="19.5"/>
    <use xlink:href="#faint" x="4" y="33"/>
    <use xlink:href="#faint" x="11.79" y="46.5"/>
    <use xlink:href="#faint" x="61" y="10"/>
    <use xlink:href="#faint" x="53.21" y="23.5"/>
    <use xlink:href="#faint" x="61" y="37"/>
    <use xlink:href="#faint" x="53.21" y="50.5"/>
  </g>
  <rect x="0.5" y="0.5" width="64" height="56" fill="none" stroke="#E3B458" stroke-width="1"/>'

# the honeycomb cell in the middle, with a drop of honey
cell='
  <path d="M29.91,14.5 Q32.5,13 35.09,14.5 L45.15,20.3 Q47.74,21.8 47.74,24.79 L47.74,36.41 Q47.74,39.4 45.15,40.9 L35.09,46.7 Q32.5,48.2 29.91,46.7 L19.85,40.9 Q17.26,39.4 17.26,36.41 L17.26,24.79 Q17.26,21.8 19.85,20.3 Z"
        fill="#FBBA35" stroke="#B86E08" stroke-width="1.5" stroke-linejoin="round"/>
  <path d="M23.4,23.4 L29.6,19.8" fill="none" stroke="#FFF4C7" stroke-width="1.6" stroke-linecap="round"/>
  <path d="M32.5,48.2 Q34.6,51.4 34.6,52.8 A2.1,2.1 0 0 1 30.4,52.8 Q30.4,51.4 32.5,48.2 Z"
        fill="#F08C0C" stroke="#B86E08" stroke-width="0.7"/>'

# the bee, facing right around (0,0); %WINGS% is replaced by the wings of the frame
bee_body='
      <path d="M-11,-0.6 L-15,1 L-11,2.6 Z" fill="#3A2A10"/>
      <ellipse cx="-2" cy="1" rx="9.5" ry="7.5" fill="#FFD23F"/>
      <path d="M-8,-4.81 A9.5,7.5 0 0 1 -5.2,-6.06 L-5.2,8.06 A9.5,7.5 0 0 1 -8,6.81 Z" fill="#3A2A10"/>
      <path d="M-3,-6.46 A9.5,7.5 0 0 1 -0.2,-6.36 L-0.2,8.36 A9.5,7.5 0 0 1 -3,8.46 Z" fill="#3A2A10"/>
      <ellipse cx="-2" cy="1" rx="9.5" ry="7.5" fill="none" stroke="#3A2A10" stroke-width="1.3"/>'
bee_head='
      <path d="M6.3,-6.2 Q5.6,-10.4 3.6,-12 M9,-6.2 Q10.4,-10.2 12.6,-11.4"
            fill="none" stroke="#3A2A10" stroke-width="1.2" stroke-linecap="round"/>
      <circle cx="3.6" cy="-12" r="1.4" fill="#3A2A10"/>
      <circle cx="12.6" cy="-11.4" r="1.4" fill="#3A2A10"/>
      <circle cx="7.5" cy="-0.5" r="6" fill="#FFD23F" stroke="#3A2A10" stroke-width="1.3"/>
      <circle cx="9.4" cy="-1.9" r="1.7" fill="#2B1D0A"/>
      <circle cx="9.95" cy="-2.55" r="0.6" fill="#FFFFFF"/>
      <circle cx="10.9" cy="1.5" r="1.3" fill="#FF7F61" fill-opacity="0.6"/>
      <path d="M7.9,1.8 Q9.7,3.8 11.6,2.2" fill="none" stroke="#2B1D0A" stroke-width="1" stroke-linecap="round"/>'

# a wing: root at (0,0), pointing up before it is turned
wing() { # $1 = x of the root, $2 = angle, $3 = length, $4 = fill
  printf '      <g transform="translate(%s -5) rotate(%s)"><ellipse cx="0" cy="-%s" rx="4.6" ry="%s" fill="%s" fill-opacity="0.9" stroke="#5E8DBD" stroke-width="1"/></g>\n' \
    "$1" "$2" "$(awk -v l="$3" 'BEGIN{print l-0.5}')" "$3" "$4"
}

# --- the frames ------------------------------------------------------------------

for ((k = 0; k < frames; k++)); do
  # position on an ellipse round the cell; the upper half of the ellipse lies
  # behind the cell, so the bee is drawn smaller there and before the cell
  read -r x y size facing tilt behind < <(awk -v k="$k" -v n="$frames" 'BEGIN {
    pi = atan2(0, -1); t = 2 * pi * k / n
    x = 32.5 + 22 * cos(t); y = 27.5 + 17 * sin(t) + 1.2 * sin(4 * t)
    depth = sin(t)                          # -1 far behind, +1 right in front
    size = 0.57 + 0.08 * depth
    dx = -sin(t + 0.25)                     # where the bee is heading
    facing = (dx < 0) ? -1 : 1
    tilt = -12 * cos(t) * facing            # nose up while climbing
    printf "%.2f %.2f %.3f %d %.1f %d\n", x, y, size, facing, tilt, (depth < 0) }')

  # two wing positions, one each frame: up, then swept back and down
  if ((k % 2 == 0)); then
    wings_back="$(wing -3 -22 7.5 '#E3F2FF')"
    wings_front="$(wing 1 14 7.5 '#F2F9FF')"
  else
    wings_back="$(wing -3 -100 5.5 '#E3F2FF')"
    wings_front="$(wing 1 -70 6.5 '#F2F9FF')"
  fi

  bee="
  <g transform=\"translate($x $y) rotate($tilt) scale($(awk -v s="$size" -v f="$facing" 'BEGIN{printf "%.3f %.3f", s*f, s}'))\">
$wings_back$bee_body
$wings_front$bee_head
  </g>"

  if ((behind)); then scene="$background$bee$cell"; else scene="$background$cell$bee"; fi

  svg="$work/frame$(printf '%02d' "$k").svg"
  cat > "$svg" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     version="1.1" width="$((width * scale))" height="$((height * scale))" viewBox="0 0 $width $height">$defs$scene
</svg>
EOF
  rsvg-convert -o "$work/big.png" "$svg"
  "$CONVERT" -background '#FFF6DA' "$work/big.png" -flatten -filter Lanczos -resize "${width}x${height}!" +repage "${svg%.svg}.png"
done

# one colour table for all frames, then the animation itself
"$CONVERT" "$work"/frame*.png -append +dither -colors 255 -unique-colors "$work/palette.png"
"$CONVERT" -delay "$delay" -loop 0 "$work"/frame*.png +dither -remap "$work/palette.png" +repage "$out"

echo "wrote $out"

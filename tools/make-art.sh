#!/usr/bin/env bash
# Rebuilds every built picture from the hand-written SVG sources in Art/src/:
#   Art/*.gif      buttons (1-bit transparency, crisp alpha threshold, no fringes)
#   Art/*.jpg      maker's logo and window background
#   Art/*@2x.*     each of those at twice its size, for screens with a device pixel ratio above 1
#   res/yarnloom.png  32x32 RGBA window icon (Linux)
#   res/yarnloom.ico  three 32x32 frames: 16 colours, 256 colours, 32-bit (Windows)
#   res/icons/N.png   the application icon at N x N for the desktop's icon theme
# The built files are committed; this script is only needed after editing a source.
# Output is deterministic: running it again gives byte-identical files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

missing=()
command -v rsvg-convert >/dev/null 2>&1 || missing+=(librsvg2-bin)
command -v convert >/dev/null 2>&1 || missing+=(imagemagick)
command -v identify >/dev/null 2>&1 || { [[ " ${missing[*]-} " == *" imagemagick "* ]] || missing+=(imagemagick); }
if ((${#missing[@]})); then
  echo "make-art.sh: rsvg-convert and ImageMagick's convert/identify are needed." >&2
  echo "make-art.sh: install the Debian packages: apt-get install ${missing[*]}" >&2
  exit 1
fi

src=Art/src
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# render NAME W H: SVG source -> $tmp/NAME.png at exactly W x H pixels
render() {
  rsvg-convert --width "$2" --height "$3" --format png --output "$tmp/$1.png" "$src/$1.svg"
}

# check FILE W H: the built file must have exactly this pixel size (every frame)
check() {
  local got
  got=$(identify -format '%wx%h\n' "$1" | sort -u)
  if [[ "$got" != "$2x$3" ]]; then
    echo "make-art.sh: $1 is $got, expected $2x$3" >&2
    exit 1
  fi
  echo "  $1 ($2x$3)"
}

# render2x NAME W H: the same source at twice the size, as $tmp/NAME@2x.png
render2x() {
  rsvg-convert --width "$(($2 * 2))" --height "$(($3 * 2))" --format png \
    --output "$tmp/$1@2x.png" "$src/$1.svg"
}

# gif NAME W H: button picture, at its size and at twice it; alpha cut at 50% so every pixel is
# fully in or out
gif() {
  render "$1" "$2" "$3"
  render2x "$1" "$2" "$3"
  local out scale
  for scale in "" "@2x"; do
    out="Art/$1$scale.gif"
    convert "$tmp/$1$scale.png" -channel A -threshold 50% +channel -background black \
      -alpha background +dither -colors 255 -strip "$out"
  done
  check "Art/$1.gif" "$2" "$3"
  check "Art/$1@2x.gif" "$(($2 * 2))" "$(($3 * 2))"
}

echo "Buttons:"
gif OpenStory        64 64
gif OpenStoryPress   64 64
gif ArrowLeft        40 13
gif ArrowLeftPress   40 13
gif ArrowRight       40 13
gif ArrowRightPress  40 13
gif OpenMini         29 29
gif OpenMiniPress    29 29
gif Save             29 29
gif SavePress        29 29
gif Info             32 31
gif Tick             53 51
gif PressTick        53 51
gif Cancel           43 43
gif CancelPress      43 43

echo "Pictures:"
# Window background: opaque, exactly 549x550, drawn from the top-left.
render back 549 550
convert "$tmp/back.png" -background white -alpha remove -alpha off -type TrueColor \
  -strip -interlace none -sampling-factor 2x2 -quality 92 Art/back.jpg
check Art/back.jpg 549 550
render2x back 549 550
convert "$tmp/back@2x.png" -background white -alpha remove -alpha off -type TrueColor \
  -strip -interlace none -sampling-factor 2x2 -quality 92 Art/back@2x.jpg
check Art/back@2x.jpg 1098 1100

# Maker's logo: laid on the part of the background it covers in the main window, at (411,51).
render KesmorLogo 127 52
convert "$tmp/back.png" -crop 127x52+411+51 +repage "$tmp/KesmorLogo.png" -composite \
  -background white -alpha remove -alpha off -type TrueColor \
  -strip -interlace none -sampling-factor 1x1 -quality 95 Art/KesmorLogo.jpg
check Art/KesmorLogo.jpg 127 52
render2x KesmorLogo 127 52
convert "$tmp/back@2x.png" -crop 254x104+822+102 +repage "$tmp/KesmorLogo@2x.png" -composite \
  -background white -alpha remove -alpha off -type TrueColor \
  -strip -interlace none -sampling-factor 1x1 -quality 95 Art/KesmorLogo@2x.jpg
check Art/KesmorLogo@2x.jpg 254 104

echo "Window icon:"
render yarnloom 32 32
convert "$tmp/yarnloom.png" -strip -define png:exclude-chunks=date,time,tIME,zTXt,tEXt,iTXt \
  PNG32:res/yarnloom.png
check res/yarnloom.png 32 32

# Three 32x32 frames, kept as they are (no icon:auto-resize): 16 colours (4-bit, with a 1-bit
# mask), 256 colours (8-bit, with a 1-bit mask) and 32-bit RGBA. The palette frames stay
# colour-mapped in memory, which makes the ICO writer store them at 4 and 8 bits a pixel.
convert "$tmp/yarnloom.png" \
  '(' -clone 0 -channel A -threshold 50% +channel -background black -alpha background +dither -colors 15 ')' \
  '(' -clone 0 -channel A -threshold 50% +channel -background black -alpha background +dither -colors 255 ')' \
  '(' -clone 0 ')' -delete 0 \
  -strip res/yarnloom.ico
check res/yarnloom.ico 32 32
identify res/yarnloom.ico | sed 's/^/    /'

echo "Application icon:"
# The desktop's icon theme takes these sizes; the SVG itself is installed as the scalable one.
mkdir -p res/icons
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png --output "$tmp/icon$size.png" \
    "$src/yarnloom.svg"
  convert "$tmp/icon$size.png" -strip -define png:exclude-chunks=date,time,tIME,zTXt,tEXt,iTXt \
    PNG32:"res/icons/$size.png"
  check "res/icons/$size.png" "$size" "$size"
done

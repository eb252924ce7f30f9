#!/usr/bin/env bash
# Draws every picture of the program's Graphics folder from the drawings
# beside this script: each SVG here, and each one filled in from templates/,
# is rendered with rsvg-convert and turned into the format and the name the
# forms ask for with ImageMagick's convert. Run it after changing a drawing
# and commit the drawings together with the pictures:
#
#   graphics/src/make.sh
#
# Needs librsvg2-bin, imagemagick and fonts-dejavu-core. The output does not
# depend on when it is made (no dates in the files), so an unchanged drawing
# gives an unchanged picture.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$here")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null || { echo "make.sh: $tool is missing" >&2; exit 1; }
done

# Colours behind the transparent pictures. A GIF has one transparent colour
# and no soft edges, so the anti-aliased rim of each shape is first laid on
# the colour it will be shown on.
NAVY='#1b2a4a'      # outlines of the callouts, the start screen
HEADER='#111c36'    # header band of the quiz background
STRIP='#29497f'     # bottom strip of the quiz background, near the buttons
FORM='#efefef'      # an ordinary light form or menu

# fill TEMPLATE NAME KEY=VALUE...: templates/TEMPLATE.svg.in with every @KEY@
# replaced, written as the drawing NAME.svg in the work folder.
fill() {
  local tmpl=$1 name=$2
  shift 2
  local script=()
  for kv in "$@"; do script+=(-e "s|@${kv%%=*}@|${kv#*=}|g"); done
  sed "${script[@]}" "$here/templates/$tmpl.svg.in" >"$work/$name.svg"
  if grep -q '@[A-Z]*@' "$work/$name.svg"; then
    echo "make.sh: $name.svg: a placeholder of $tmpl is not filled" >&2
    exit 1
  fi
}

# drawing NAME: the path of a drawing, filled in or committed.
drawing() {
  if [ -f "$work/$1.svg" ]; then echo "$work/$1.svg"; else echo "$here/$1.svg"; fi
}

# render NAME [SIZE]: the drawing as a PNG in the work folder, at its own size
# or SIZE by SIZE pixels; prints the PNG's path.
render() {
  local name=$1 size=${2:-} png="$work/$1${2:+-$2}.png"
  if [ -n "$size" ]; then
    rsvg-convert -w "$size" -h "$size" -o "$png" "$(drawing "$name")"
  else
    rsvg-convert -o "$png" "$(drawing "$name")"
  fi
  echo "$png"
}

target() { mkdir -p "$(dirname "$out/$1")"; echo "$out/$1"; }

jpg() { # NAME OUTPUT
  convert "$(render "$1")" -background white -flatten -strip -quality 85 \
    -sampling-factor 2x2 "$(target "$2")"
}

# gif NAME OUTPUT MATTE: transparent where the drawing is, below half cover.
gif() {
  local png
  png=$(render "$1")
  convert "$png" -write mpr:src +delete \
    \( mpr:src -background "$3" -flatten \) \
    \( mpr:src -alpha extract -threshold 50% \) \
    -alpha off -compose CopyOpacity -composite +dither -strip "GIF:$(target "$2")"
}

png() { # NAME OUTPUT
  convert "$(render "$1")" -strip -define png:exclude-chunks=date,time "PNG32:$(target "$2")"
}

bmp() { # NAME OUTPUT: 32-bit with its alpha, as the menus and buttons show it
  convert "$(render "$1")" -strip "BMP:$(target "$2")"
}

# over BASE LAYER OUTPUT: one drawing laid over another, as a JPEG.
over() {
  convert "$(render "$1")" "$(render "$2")" -composite -background white -flatten \
    -strip -quality 85 -sampling-factor 2x2 "$(target "$3")"
}

# --- start, splash, about and closing screens --------------------------------
over ground ground_start FENNICK_SCREEN.JPG
over ground ground_plain SCREEN_WORDS.jpg
jpg splash splash.jpg
jpg about about.jpg
jpg cricket_close cricket_close.jpg
png kestrune_logo kestrune_logo.png

# --- icons and small pictures ------------------------------------------------
png icon corvantis.png
convert "$(render icon_small)" "$(render icon 32)" "$(render icon 48)" "$(render icon 256)" \
  -strip "ICO:$(target IC_FENNICK2.ICO)"
gif copyright copyright.gif "$FORM"
gif closeup closeup.gif "$NAVY"
gif explorericon explorericon.gif "$FORM"
bmp print print.bmp
bmp uparrow uparrow.bmp

# --- callouts ----------------------------------------------------------------
# name, face, inner rim, badge colour, badge (none, tick or bang)
while read -r name face rim badge mark; do
  tick=none bang=none badgeon=inline
  case $mark in
    tick) tick=inline ;;
    bang) bang=inline ;;
    none) badgeon=none ;;
  esac
  fill callout "callout_$name" FILL="$face" RIM="$rim" BADGE="$badge" \
    TICK="$tick" BANG="$bang" BADGEON="$badgeon"
  gif "callout_$name" "CALLOUT_${name^^}.GIF" "$NAVY"
done <<'EOF'
correct   #e8f5e9 #66bb6a #2e7d32 tick
incorrect #fff3e0 #ffb74d #c62828 bang
grass     #2e7d32 #66bb6a #2e7d32 none
orange    #f59a23 #ffd08a #f59a23 none
green     #66bb6a #c8e6c9 #66bb6a none
EOF

# --- blue skin of the multiple-choice form -----------------------------------
skin=blue
jpg blue_mc_bg "$skin/muc/blue_mc_bg.jpg"

# Letter boxes: cream at rest, a neutral tint under the mouse; once a
# question has closed, a green badge for the right answer and a red one for a
# wrong choice.
for letter in a b c d; do
  fill letterbox "inactive_$letter" LETTER="${letter^^}" FACE='#f3e9c6' RING='#d8cba0' INK="$NAVY"
  fill letterbox "active_$letter" LETTER="${letter^^}" FACE='#dde5f1' RING='#ffffff' INK="$NAVY"
  fill letterbox "right_$letter" LETTER="${letter^^}" FACE='#2e7d32' RING='#c8e6c9' INK='#ffffff'
  fill letterbox "wrong_$letter" LETTER="${letter^^}" FACE='#c62828' RING='#ffcdd2' INK='#ffffff'
  for look in inactive active right wrong; do
    jpg "${look}_$letter" "$skin/muc/$look box_$letter.jpg"
  done
done

# Option boxes carry no text, so the four of each look are the same picture.
for look in inactive active right wrong; do
  jpg "option_$look" "$skin/muc/$look box_options_a.jpg"
  for letter in b c d; do
    cp "$out/$skin/muc/$look box_options_a.jpg" "$out/$skin/muc/$look box_options_$letter.jpg"
  done
done

for word in Question Score Time; do
  fill caption "caption_$word" LABEL="$word"
done
gif caption_Question "$skin/display/question.gif" "$HEADER"
gif caption_Score "$skin/display/score.gif" "$HEADER"
gif caption_Time "$skin/display/time.gif" "$HEADER"

# Next, Results (Next at the end of a quiz) and Options: regular, hover
# (brighter), pressed (darker, sunk by a pixel) and, for Next, disabled (grey).
# file, label, label centre, font size, arrow, face, upper half, ink, sink
while read -r file label x size arrow face shine ink dy; do
  right=none up=none
  if [ "$arrow" = right ]; then right=inline; else up=inline; fi
  fill wide_button "$file" LABEL="$label" LABELX="$x" SIZE="$size" RIGHT="$right" UP="$up" \
    FACE="$face" SHINE="$shine" INK="$ink" DY="$dy"
  gif "$file" "$skin/buttons/$file.gif" "$STRIP"
done <<'EOF'
next_main       Next    39 15 right #2e7d32 #388e3c #ffffff 0
next_roll       Next    39 15 right #43a047 #57b85b #ffffff 0
next_hit        Next    39 15 right #1b5e20 #1b5e20 #e8f5e9 1
next_blue_disab Next    39 15 right #7b8496 #858ea0 #c9ced8 0
results_main    Results 38 13.5 right #2e7d32 #388e3c #ffffff 0
results_roll    Results 38 13.5 right #43a047 #57b85b #ffffff 0
results_hit     Results 38 13.5 right #1b5e20 #1b5e20 #e8f5e9 1
options_main    Options 39 13.5 up    #3d5a8a #4a679a #ffffff 0
options_roll    Options 39 13.5 up    #5174b0 #5f82bd #ffffff 0
options_hit     Options 39 13.5 up    #2a4370 #2a4370 #dfe7f5 1
EOF

# Round buttons: sound on, hover, muted; Close and Help with their hovers.
# file, matte, face, upper half, speaker, waves, mute cross, close, help
while read -r file matte face shine speaker waves mute close help; do
  fill round_button "$file" FACE="$face" SHINE="$shine" SPEAKER="$speaker" \
    WAVES="$waves" MUTE="$mute" CLOSE="$close" HELP="$help"
  gif "$file" "$skin/buttons/$file.gif" "${!matte}"
done <<'EOF'
sound_main  STRIP  #3d5a8a #4a679a inline inline none   none   none
sound_roll  STRIP  #5174b0 #5f82bd inline inline none   none   none
sound_mute  STRIP  #5d6678 #687184 inline none   inline none   none
close_main  HEADER #c62828 #d13a3a none   none   none   inline none
close_roll  HEADER #e53935 #ee5350 none   none   none   inline none
help_main   HEADER #2e7d32 #388e3c none   none   none   none   inline
help_roll   HEADER #43a047 #57b85b none   none   none   none   inline
EOF

echo "make.sh: pictures written under $out"

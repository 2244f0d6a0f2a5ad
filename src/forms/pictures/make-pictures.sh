#!/bin/sh
# Renders the tool's pictures from the SVG sources beside this script.
# The PNGs and the icon file are committed, so the build never runs this; run it by hand
# after changing an SVG and commit the results together with it. The SVGs are embedded
# too (src/forms/CMakeLists.txt lists the pictures): the tool draws the PNGs on screens of ratio 1 and renders the SVGs (with QtSvg)
# on denser ones, so both must show the same picture (tests/forms checks this).
#
# Needs the Debian packages librsvg2-bin (rsvg-convert), imagemagick (convert, for the
# icon file), fonts-noto-cjk (the Chinese credit lines of WindowBackground) and fontconfig.
set -eu
cd "$(dirname "$0")"

render() { # render <name> [size]: <name>.svg -> <name>[-size].png, 8-bit RGBA
    if [ $# -eq 2 ]; then
        rsvg-convert --width "$2" --height "$2" --output "$1-$2.png" "$1.svg"
    else
        rsvg-convert --output "$1.png" "$1.svg"
    fi
}

# Every picture at the size of its SVG; the tray icon at the sizes of its icon file.
for svg in *.svg; do
    [ "$svg" = TrayIcon.svg ] || render "${svg%.svg}"
done

for size in 64 48 32; do
    render TrayIcon "$size"
done
# One icon file holding the three sizes as 32-bit images with alpha, largest first.
convert TrayIcon-64.png TrayIcon-48.png TrayIcon-32.png TrayIcon.ico

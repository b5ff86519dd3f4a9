#!/usr/bin/env bash
# Renders the built-in pictures from their SVG sources into src/data/pictures/.
# Needs rsvg-convert (librsvg2-bin), ffmpeg for the two JPEGs, python3 and the
# DejaVu fonts. The build itself only embeds the rendered files.
set -euo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
SRC="$HERE/src"
OUT="${1:-$HERE/../../src/data/pictures}"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"

python3 "$HERE/gen_strips.py" "$SRC"

# file  width  height  kind: alpha = PNG with alpha, mask = opaque PNG on the
# mask colour (drawn by the visualiser's drawing layer), jpeg = JPEG
PICTURES="
fb_ico.png 20 20 alpha
vlm32.png 64 64 alpha
kesa_start.jpg 274 87 jpeg
vlm_credits.png 20 20 alpha
vlm_go_cre.png 15 15 alpha
vlm_mail.png 15 12 alpha
vlm_searchicon_strip.png 270 15 alpha
vlm_search.png 15 15 alpha
lang_flags.png 416 16 alpha
vlm_c_b_u.png 90 30 alpha
vlm_s_o_a.png 90 30 alpha
vlm_encoder.png 30 30 alpha
vlm_fav_list.png 60 30 alpha
vlm_favstation_listbox.png 240 20 alpha
vlm_load_all.png 48 16 alpha
vlm_noico.png 274 87 alpha
vlm_mute_stop.png 90 30 alpha
vlm_bms80.jpg 59 80 jpeg
vlm_server.png 30 30 alpha
vlm_back_forw.png 60 30 alpha
vlm_save.png 30 30 alpha
vlm_hist_rec.png 32 8 alpha
vlm_dl_update.png 30 30 alpha
vlm_proxy.png 16 16 alpha
vlm_login.png 30 30 alpha
vlm_add.png 16 16 alpha
vlm_del.png 16 16 alpha
vlm_txtdel.png 16 16 alpha
vlm_recordings.png 16 16 alpha
vlm_folder16.png 16 16 alpha
vlm_enc_formats.png 48 16 alpha
vlm_spec_left.png 225 15 alpha
vlm_spec_right.png 225 15 alpha
vlm_mirror_grad.png 274 44 mask
vlm_riverspec.png 49 42 mask
vlm_dig_clock.png 352 56 mask
vlm_dig_clock_sm.png 160 28 mask
vlm_fence.png 40 35 mask
vlm_ghosts.png 96 30 mask
vlm_claudron.png 72 21 mask
vlm_claudron_bubbles.png 20 10 mask
vlm_pumpkins.png 156 24 mask
vlm_stones.png 138 28 mask
vlm_tree.png 350 60 mask
vlm_hallow_bg.png 112 87 mask
vlm_retro_bg40.png 112 40 mask
vlm_volumeslider.png 5 22 alpha
vlm_volumeslider_bg.png 55 30 alpha
"

while read -r name width height kind; do
  [ -n "$name" ] || continue
  base="${name%.*}"
  rsvg-convert --width "$width" --height "$height" --format png -o "$TMP/$base.png" "$SRC/$base.svg"
  case "$kind" in
    alpha) cp "$TMP/$base.png" "$OUT/$name" ;;
    mask)  python3 "$HERE/snapmask.py" "$TMP/$base.png" "$OUT/$name" ;;
    jpeg)  ffmpeg -nostdin -loglevel error -y -i "$TMP/$base.png" -pix_fmt yuvj444p -q:v 2 "$OUT/$name" ;;
  esac
done <<< "$PICTURES"

echo "$PICTURES" | python3 "$HERE/check_sizes.py" "$OUT"

#!/usr/bin/env bash
# Draws the same 40 characters from the three double-byte font files (宋体 HZK16.GBK, 黑体 HZK16s,
# 繁体 FS16) with the build's tavlo, as docs/style_song.png, style_hei.png, style_traditional.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/bin}
text="欢迎光临营业中书华民飞国发后当时间东西南北店饭馆特价优惠新品上市电话号码开关门乐"
for style in 宋体:song 黑体:hei 繁体:traditional; do
  QT_QPA_PLATFORM=offscreen "$bin/tavlo" render --glyphs files --font-dir "$bin" \
    --style "${style%%:*}" --png "docs/style_${style##*:}.png" "$text"
done

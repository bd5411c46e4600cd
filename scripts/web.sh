#!/usr/bin/env bash
# The game in a web browser: builds the site into build-web/site/ (index.html, the WebAssembly
# game, its loader and its data), installing the Debian packages it needs (only the missing ones).
#
#   scripts/web.sh               build the site
#   scripts/web.sh serve [PORT]  build it if needed and serve it on http://127.0.0.1:PORT/ (8080)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=$ROOT/build-web
SITE=$OUT/site

PACKAGES=(emscripten node-acorn cmake ninja-build nlohmann-json3-dev librsvg2-bin lame fonts-nanum python3)
. scripts/install-missing.sh
install_missing "${PACKAGES[@]}"
# emscripten's JavaScript optimizer finds acorn among Debian's node modules
export NODE_PATH=/usr/share/nodejs

serve() {
  local port=${1:-8080}
  echo "Serving the game on http://127.0.0.1:$port/ (Ctrl-C stops)"
  # the .wasm must be served as application/wasm for the browser to compile it as it arrives
  exec python3 - "$port" "$SITE" <<'PY'
import functools, http.server, sys
port, folder = int(sys.argv[1]), sys.argv[2]
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.webmanifest': 'application/manifest+json',
                      '.data': 'application/octet-stream', '.mp3': 'audio/mpeg', '.ttf': 'font/ttf'}
    def end_headers(self):
        # the service worker keeps the offline copy; the browser's own cache would only hide a new build
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()
http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=folder)).serve_forever()
PY
}

if [ "${1:-}" = "serve" ]; then
  if [ ! -f "$SITE/index.html" ] || [ ! -f "$SITE/match3.wasm" ]; then "$0"; fi
  serve "${2:-8080}"
fi

# --- the data as the site ships it: the music compressed to MP3 (a phone's browser decodes it;
# the WAV music alone is 8 MB), listed in sound/web-clips.json with its length; the rest as it is
DATA=$OUT/data
mkdir -p "$DATA" "$OUT/mp3"
stage_data() {  # the data folder copied, less the WAV music; what it no longer has is dropped
  (cd data && find . -type d) | while read -r d; do mkdir -p "$DATA/$d"; done
  (cd data && find . -type f ! -path './sound/bgm/*.wav') | while read -r f; do
    if [ ! -f "$DATA/$f" ] || [ "data/$f" -nt "$DATA/$f" ]; then cp "data/$f" "$DATA/$f"; fi
  done
  (cd "$DATA" && find . -type f ! -name .staged ! -name web-clips.json ! -path './sound/bgm/*.mp3') |
    while read -r f; do [ -f "data/$f" ] || { rm "$DATA/$f"; touch "$DATA/.staged"; }; done
}
stage_data
clips="{"
first=1
for wav in data/sound/bgm/*.wav; do
  name=$(basename "$wav" .wav)
  mp3=$DATA/sound/bgm/$name.mp3
  if [ ! -f "$mp3" ] || [ "$wav" -nt "$mp3" ]; then lame --quiet --preset 112 "$wav" "$mp3"; fi
  seconds=$(python3 -c '
import sys, wave
with wave.open(sys.argv[1]) as w: print(round(w.getnframes() / w.getframerate(), 6))' "$wav")
  ((first)) || clips+=","
  first=0
  clips+="\"sound/bgm/$name.wav\":{\"file\":\"sound/bgm/$name.mp3\",\"seconds\":$seconds}"
done
clips+="}"
echo "$clips" > "$DATA/sound/web-clips.json.new"
if ! cmp -s "$DATA/sound/web-clips.json.new" "$DATA/sound/web-clips.json"; then
  mv "$DATA/sound/web-clips.json.new" "$DATA/sound/web-clips.json"
else
  rm "$DATA/sound/web-clips.json.new"
fi
# what the data package is made from changed: the game is packaged again
if [ ! -f "$DATA/.staged" ] || [ -n "$(find "$DATA" -newer "$DATA/.staged" -type f | head -1)" ]; then
  touch "$DATA/.staged"
fi

# --- the game: nlohmann-json from a folder of its headers alone
mkdir -p "$OUT/include"
ln -sfn /usr/include/nlohmann "$OUT/include/nlohmann"
JOBS=${JOBS:-$(nproc)}
if [ "$JOBS" -gt 6 ]; then JOBS=6; fi
if [ ! -f "$OUT/build.ninja" ]; then
  emcmake cmake -S . -B "$OUT" -G Ninja -DQUORVANE_WEB=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DQUORVANE_WEB_DATA="$DATA" >/dev/null
fi
cmake --build "$OUT" -j "$JOBS"

# --- the site
mkdir -p "$SITE/fonts" "$SITE/icons"
cp "$OUT/match3.js" "$OUT/match3.wasm" "$OUT/match3.data" "$SITE/"
cp web/index.html web/quorvane-web.js web/manifest.webmanifest "$SITE/"
# The desktop's text font (fontconfig's bold choice for Korean), as a web font. Browsers refuse the
# file as Debian ships it for its empty hinting-source tables (TSI*), which only a font editor reads:
# they are left out.
FONT=/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf
if [ ! -f "$SITE/fonts/NanumGothicBold.ttf" ] || [ "$FONT" -nt "$SITE/fonts/NanumGothicBold.ttf" ]; then
  python3 - "$FONT" "$SITE/fonts/NanumGothicBold.ttf" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
version, count = struct.unpack('>IH', data[:6])
tables = []
for i in range(count):
    tag, checksum, offset, length = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
    if length and not tag.startswith(b'TSI'):
        tables.append((tag, checksum, data[offset:offset + length]))
n = len(tables)
power = 1 << (n.bit_length() - 1)
out = bytearray(struct.pack('>IHHHH', version, n, power * 16, power.bit_length() - 1, n * 16 - power * 16))
offset = 12 + 16 * n
body = bytearray()
for tag, checksum, table in tables:
    out += struct.pack('>4sIII', tag, checksum, offset + len(body), len(table))
    body += table + b'\0' * (-len(table) % 4)
open(sys.argv[2], 'wb').write(bytes(out + body))
PY
fi
ICON=data/art/ChipRed.svg
for size in 192 512; do
  if [ ! -f "$SITE/icons/icon-$size.png" ] || [ "$ICON" -nt "$SITE/icons/icon-$size.png" ]; then
    rsvg-convert --keep-aspect-ratio -w "$size" -h "$size" "$ICON" -o "$SITE/icons/icon-$size.png"
  fi
done
files=(./ index.html quorvane-web.js manifest.webmanifest match3.js match3.wasm match3.data fonts/NanumGothicBold.ttf
       icons/icon-192.png icons/icon-512.png)
version=$(cd "$SITE" && cat index.html quorvane-web.js match3.js match3.wasm match3.data | md5sum | cut -c1-12)
list=$(printf '"%s",' "${files[@]}")
sed -e "s|@BUILD_VERSION@|$version|" -e "s|@SITE_FILES@|${list%,}|" web/sw.js > "$SITE/sw.js"
echo "The site is in $SITE ($(du -sh "$SITE" | cut -f1)); scripts/web.sh serve shows it on http://127.0.0.1:8080/"

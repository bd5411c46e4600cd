#!/usr/bin/env bash
# Browser tests of the web build in headless chromium (tests/web/webtest.mjs says what they check).
#
#   scripts/webtest.sh [SITE] [webtest options...]
#
# SITE is the built site folder (default build-web/site, as scripts/web.sh leaves it); the reference
# pictures come from build/src/match3 unless --match3 or MATCH3 names another. `npm ci` runs first
# when tests/web has no installed packages or they are older than its lock file.
set -euo pipefail
cd "$(dirname "$0")/.."
site=build-web/site
if [[ $# -gt 0 && $1 != --* ]]; then
  site=$1
  shift
fi
# Debian's chromium runs the page; node (Debian's nodejs, which brings npm) drives it.
missing=()
command -v chromium >/dev/null || [[ -n ${CHROMIUM:-} ]] || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
. scripts/install-missing.sh
install_packages "${missing[@]}"
if [[ ! -f tests/web/node_modules/.package-lock.json || tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
exec node tests/web/webtest.mjs --site "$site" "$@"

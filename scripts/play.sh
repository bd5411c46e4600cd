#!/usr/bin/env bash
# Set up everything that is missing, build, and start the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/src/match3 "$@"

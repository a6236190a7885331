#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
# With no argument it opens the bundled demo song.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh >/dev/null
song="${1:-data/demo/amazing-grace.mid}"
if [ -x build/bin/lyravane ]; then
    exec build/bin/lyravane "$song"
fi
exec build/bin/lyravane-cli info "$song"

#!/usr/bin/env bash
# Installs what is missing, builds Pinbox and starts it; a bookmark file
# named on the command line opens at once.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)"
exec build/release/src/pinbox "$@"

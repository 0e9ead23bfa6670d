#!/usr/bin/env bash
# The main job. The print path does not exist yet, so this builds the
# deliverables that exist and says what the system can do so far.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
. scripts/buildenv.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS" >/dev/null
echo "Built in build/bin:"
ls build/bin | grep -E '^(lib)?(toolbase|hubmodel|panelkit|filtkit|drawkit|dlgplug|ticketsvc|inkpath|flowplug|mondesk|faxdesk|pulsesvc)' | sed 's/^/  /'
echo
sed -n '/^## What works so far/,/^## /p' README.md | sed '$d'

#!/usr/bin/env bash
# The main job: builds, then has tools/samplemodel install a sample printer
# under a platform root of its own in the build folder, build its model from
# the data sources and write its capabilities document and the job ticket of
# a default job. Prints the two files' paths.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
. scripts/buildenv.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS" >/dev/null
build/bin/samplemodel

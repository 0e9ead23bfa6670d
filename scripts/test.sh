#!/usr/bin/env bash
# Builds everything and runs every test: the GCC build, then the Clang
# ASan+UBSan build with the fuzz targets over their seed corpora.
# ORDAN_SKIP_SANITIZERS=1 skips the second build (for quick local runs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
. scripts/buildenv.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build -j "$JOBS" --output-on-failure --no-tests=error
# Again as a plain user (CI runs as root): the access checks must hold for both.
ORDAN_ADMINISTRATOR=0 ctest --test-dir build -j "$JOBS" --output-on-failure --no-tests=error

if [ "${ORDAN_SKIP_SANITIZERS:-0}" != "1" ]; then
  # -O1 -g1, as the sanitizers' own guides advise: checked code runs faster
  # than at -O0, and line tables are all their reports need.
  # The fuzz targets only run over their seeds here, which needs no coverage
  # in the libraries; a campaign build keeps ORDAN_FUZZ_COVERAGE on.
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
    -DORDAN_SANITIZE=ON -DORDAN_FUZZ=ON -DORDAN_FUZZ_COVERAGE=OFF -DORDAN_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$JOBS"
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan -j "$JOBS" --output-on-failure --no-tests=error
fi

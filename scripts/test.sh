#!/usr/bin/env bash
# Builds everything and runs every test: the GCC build, then the Clang
# ASan+UBSan build with the fuzz targets over their seed corpora.
# ORDAN_SKIP_SANITIZERS=1 skips the second build (for quick local runs).
# At its end (also when a stage fails) it prints how long each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."

ordan_stage_names=()
ordan_stage_seconds=()
ordan_stage_cpu=()
ordan_stage_start=0
ordan_stage_cpu_start=0
ordan_stage_name=""
# The CPU seconds the commands run so far took (their children too), from
# this shell's cutime and cstime: against a stage's wall time it shows
# whether the stage computes or waits.
ordan_cpu_seconds() {
  local stat
  stat="$(cat /proc/$$/stat)"
  set -- ${stat##*) }
  echo $(( (${14} + ${15}) / $(getconf CLK_TCK) ))
}
stage() {
  ordan_stage_end
  ordan_stage_name="$1"
  ordan_stage_start=$SECONDS
  ordan_stage_cpu_start=$(ordan_cpu_seconds)
}
ordan_stage_end() {
  if [ -n "$ordan_stage_name" ]; then
    ordan_stage_names+=("$ordan_stage_name")
    ordan_stage_seconds+=($((SECONDS - ordan_stage_start)))
    ordan_stage_cpu+=($(($(ordan_cpu_seconds) - ordan_stage_cpu_start)))
    ordan_stage_name=""
  fi
}
ordan_stage_report() {
  local status=$?
  ordan_stage_end
  echo
  echo "Stages (seconds, and CPU seconds of the commands):"
  for i in "${!ordan_stage_names[@]}"; do
    printf '  %6d  %6d CPU  %s\n' "${ordan_stage_seconds[$i]}" "${ordan_stage_cpu[$i]}" "${ordan_stage_names[$i]}"
  done
  printf '  %6d  in all%s\n' "$SECONDS" "$([ "$status" -eq 0 ] || echo ", ending with status $status")"
}
trap ordan_stage_report EXIT

# A build that runs out of disk fails far from the cause (the linker dies of a
# bus error writing into its mapped output), so each build first checks that
# its file system can hold what the build will have written: the folder's
# full size, as measured on a complete build, less what it holds already,
# and a margin for ccache's new entries and the tests' roots.
ordan_free_kib() { df -Pk "$1" | awk 'NR == 2 { print $4 }'; }
ordan_need_disk() {
  local folder="$1" full_mib="$2" what="$3" have_kib=0 free_kib need_kib
  [ -d "$folder" ] && have_kib="$(du -sk "$folder" | cut -f1)"
  free_kib="$(ordan_free_kib .)"
  need_kib=$(( (full_mib + 768) * 1024 - have_kib ))
  if ((free_kib < need_kib)) && [ -n "${4:-}" ] && [ -d "$4" ]; then
    # The GCC build's objects have served their tests; its programs stay.
    echo "scripts/test.sh: $((free_kib / 1024)) MiB free; removing the object files of $4 (its tests have passed) to make room for the $what"
    find "$4" -name '*.o' -type f -delete
    free_kib="$(ordan_free_kib .)"
  fi
  if ((free_kib < need_kib)); then
    echo "scripts/test.sh: the $what needs about $((need_kib / 1024)) MiB of disk and $PWD's file system has $((free_kib / 1024)) MiB free: free some space and run again (ccache's cache, $(ccache -k cache_dir 2>/dev/null || echo 'see ccache -s'), can be emptied with ccache -C)" >&2
    return 1
  fi
}

# Runs ctest on the build folder $1 (the rest: ctest's arguments, before it
# the environment) with TMPDIR a fresh folder of its own, so that the
# tests' temporary files are theirs alone; then names each file the tests
# left there and removes the folder. Anything left fails under CI=true: a
# test removes what it makes, also when it fails (a developer's disk fills
# with what is left, run after run).
ordan_ctest() {
  local build="$1" tmp status=0 left
  shift
  # Short and the same wherever the tree lies: a message quotes a path whole
  # up to 60 characters, and the tests' expectations must not hang on the
  # clone's own path.
  tmp="$(mktemp -d "${TMPDIR:-/tmp}/ordan-tests.XXXXXX")"
  TMPDIR="$tmp" ctest --test-dir "$build" "$@" || status=$?
  left="$(cd "$tmp" && find . -mindepth 1 -maxdepth 2 | sed 's|^\./||' | sort)"
  rm -rf "$tmp"
  if [ -n "$left" ]; then
    echo "scripts/test.sh: the tests left these in their temporary folder ($tmp):" >&2
    sed 's/^/  /' <<<"$left" >&2
    [ "${CI:-}" = "true" ] && status=1
  fi
  return "$status"
}

stage "packages"
scripts/setup-deps.sh
. scripts/buildenv.sh

stage "GCC build"
ordan_need_disk build 1600 "GCC build"
ordan_configure_build
cmake --build build -j "$JOBS"
stage "GCC tests, as the account running them"
ordan_ctest build -j "$TEST_JOBS" --output-on-failure --no-tests=error
# Again as a plain user (CI runs as root): the access checks must hold for both.
stage "GCC tests, as a plain user"
ORDAN_ADMINISTRATOR=0 ordan_ctest build -j "$TEST_JOBS" --output-on-failure --no-tests=error

if [ "${ORDAN_SKIP_SANITIZERS:-0}" != "1" ]; then
  # -O0 -g1: at -O1 the optimiser's pass over UBSan's checks was more than
  # half of each compile (a library batch: 15 s at -O1, 6 s at -O0 on one
  # core) and the build the longest stage, while the tests spend most of
  # their time waiting. Line tables are all the reports need.
  # The fuzz targets only run over their seeds here: the libraries count only
  # each function's entry, for the floor each target's seeds keep. Against no
  # counters that cost 3-7% more compile time and 7% more CPU in a test
  # program (hubmodel's, cold); the campaigns' full coverage, which
  # ORDAN_FUZZ_COVERAGE keeps on, 15-34% and 50%.
  stage "sanitizer build (Clang, ASan+UBSan, fuzz targets)"
  ordan_need_disk build-asan 4300 "sanitizer build" build
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DCMAKE_C_FLAGS_DEBUG="-O0 -g1" \
    -DORDAN_SANITIZE=ON -DORDAN_FUZZ=ON -DORDAN_FUZZ_COVERAGE=OFF -DORDAN_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$JOBS"
  stage "sanitizer tests and fuzz seeds"
  # intercept_tls_get_addr=0: Clang 14's leak checker guesses the size of a
  # loaded library's thread-local block (GnuTLS's, which comes late with
  # libldap or libcurl) from the two words before it when the block starts
  # 16 bytes past a page. With this glibc those words are the allocator's
  # chunk header, so now and then (1 run in 25 of a program that loads them,
  # under load) it scans a range it made up and its tracer dies at exit
  # ("Tracer caught signal 11"). Any other block it sizes as empty, so the
  # guess adds nothing: without it, memory kept only by such a block is still
  # not reported as leaked, and a real leak still is.
  # malloc_context_size=16: each allocation and free keeps its stack for the
  # reports, and unwinding and storing 30 frames (the default) was a seventh
  # of a print job's CPU time. 16 frames still reach past the standard
  # library's, uninlined at -O0, into the code that allocated. Each
  # suppression in lsan.supp matches the frame that called the allocator
  # (the frame-pointer unwinder stops there in those libraries anyway).
  # print_suppressions=0: a program a test runs (printjob measuring its text
  # with fontconfig) would end its standard error with the list of
  # suppressions used, which the tests read as the program's own messages.
  # The symbolizer by its full path: llvm-14 installs it under a versioned
  # name only, and a sanitizer that cannot start one writes a warning into
  # every program's standard error, which tests read as the program's own.
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
  ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0:malloc_context_size=16 LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp":print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ordan_ctest build-asan -j "$TEST_JOBS" --output-on-failure --no-tests=error
fi

# Sourced by the build scripts. ccache keys on paths relative to the
# repository root and leaves the current folder out of the hash, so a clone in
# another folder (CI's) reuses what the working tree's build compiled.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
# A hit hashes every header the unit includes; the inode cache keeps each
# file's hash by its inode and times, so a header is hashed once per build,
# not once per unit (a warm GCC build in a fresh clone on two cores: 23 s
# instead of 48).
export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"
# The precompiled headers: ccache otherwise declines every compile that uses
# one (their __DATE__/__TIME__ and macro state are not in its key). Added to
# whatever sloppiness the configuration already has.
_ordan_sloppy="$(ccache -k sloppiness 2>/dev/null | tr -d " " || true)"
for _ordan_s in pch_defines time_macros; do
  case ",$_ordan_sloppy," in
    *",$_ordan_s,"*) ;;
    *) _ordan_sloppy="${_ordan_sloppy:+$_ordan_sloppy,}$_ordan_s" ;;
  esac
done
export CCACHE_SLOPPINESS="$_ordan_sloppy"
unset _ordan_sloppy _ordan_s
JOBS="${ORDAN_JOBS:-$(nproc)}"
# The tests run twice as many shards at once as there are cores: many of
# them wait (on a peer program, a lock's timeout, a device's poll) with the
# core idle.
TEST_JOBS="${ORDAN_TEST_JOBS:-$((JOBS * 2))}"
# Configures the scripts' GCC build (build/). It keeps line tables only:
# backtraces and test failures need no more, and full debug information was
# about a third of a library source's compile. A folder configured by hand
# keeps the build type's -g.
ordan_configure_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
}

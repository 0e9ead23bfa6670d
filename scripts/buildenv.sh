# Sourced by the build scripts. ccache keys on paths relative to the
# repository root and leaves the current folder out of the hash, so a clone in
# another folder (CI's) reuses what the working tree's build compiled.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
JOBS="${ORDAN_JOBS:-$(nproc)}"

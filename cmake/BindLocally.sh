#!/usr/bin/env bash
# The link of a library bound locally (ordan_bind_locally), as its linker
# launcher: BindLocally.sh <nm> <list> <link command...>. The library is
# linked once, and the variables it exports are written to <list>, the ones
# that stay preemptible; the link given is then run with it. Taken from the
# linked library, the list holds the variables of its static libraries too,
# and no function.
set -euo pipefail
nm="$1" list="$2"
shift 2
first=()
out=
prev=
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then
    out="$arg"
    arg="$arg.variables"
  fi
  prev="$arg"
  first+=("$arg")
done
[ -n "$out" ] || { echo "BindLocally.sh: no -o in the link command" >&2; exit 1; }
# The first link keeps every symbol preemptible; it exports what the last
# one will.
echo "{ *; };" > "$list"
"${first[@]}"
# Data, read-only data, weak and unique objects, thread-local ones; not the
# vtables, VTTs, construction vtables and type information, which the
# library binds to its own.
{
  echo "{"
  "$nm" -D --defined-only "$out.variables" | awk '$2 ~ /^[BDGRSVu]$/ && $3 !~ /^_ZT[VTCIS]/ { printf "  \"%s\";\n", $3 }'
  echo "};"
} > "$list.new"
rm -f "$out.variables"
mv "$list.new" "$list"
# No variable at all: every symbol binds to the library's own, as
# -Bsymbolic says (GNU ld takes no empty list).
if [ "$(wc -l < "$list")" -le 2 ]; then
  last=()
  for arg in "$@"; do
    # GCC's -Wl,..., or Clang's -Xlinker before it.
    case "$arg" in
      "-Wl,--dynamic-list=$list") arg="-Wl,-Bsymbolic" ;;
      "--dynamic-list=$list") arg="-Bsymbolic" ;;
    esac
    last+=("$arg")
  done
  exec "${last[@]}"
fi
exec "$@"

#!/usr/bin/env bash
# Runs one of the README's commands as a fresh machine would: in a minimal
# Debian 12 made by debootstrap (nothing installed but the base system), with
# this repository's committed state cloned into it, on a few cores. A machine
# that already has more than the set-up installs hides what the set-up lacks.
#
#   scripts/fresh-debian.sh [--cores N] [--first-core K] [--keep] [--container] ['command']    (as root)
#
# The command runs from the clone's root, as root, with CI=true (as CI runs
# it); by default 'bash .ci/run' on 2 cores, 0 and 1 (--first-core moves them,
# so that two runs on one machine do not share cores). --container runs it as a CI
# system's default container would: root without CAP_SYS_ADMIN (it may not
# mount), and, as in any chroot, no new user namespace (so it may not
# unshare either). It prints the time of each of its own steps, the
# command's output (scripts/test.sh prints its stages), and the command's
# exit status, which is also its own.
#
# Needs debootstrap on this machine (apt-get install debootstrap): it is a
# developer's tool, not something the build or the tests need, so
# scripts/setup-deps.sh does not install it. The new system's packages come
# from Debian's mirror (ORDAN_DEBIAN_MIRROR, by default deb.debian.org).
# Uncommitted changes are not in the clone. --keep leaves the system in
# place (its folder is printed) for a look after the run.
set -euo pipefail
cd "$(dirname "$0")/.."

cores=2
first=0
keep=0
container=0
command="bash .ci/run"
while (($#)); do
  case "$1" in
    --cores) cores="$2"; shift 2 ;;
    --first-core) first="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    --container) container=1; shift ;;
    -h|--help) sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) command="$1"; shift ;;
  esac
done
if ! [[ "$cores" =~ ^[1-9][0-9]*$ ]] || ((cores > $(nproc))); then
  echo "fresh-debian: --cores takes a number from 1 to $(nproc)" >&2
  exit 2
fi
if ! [[ "$first" =~ ^[0-9]+$ ]] || ((first + cores > $(nproc))); then
  echo "fresh-debian: --first-core takes a number from 0 to $(($(nproc) - cores))" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian: run as root (debootstrap and chroot need it)" >&2
  exit 2
fi
if ! command -v debootstrap >/dev/null; then
  echo "fresh-debian: debootstrap is missing: apt-get install debootstrap" >&2
  exit 2
fi
mirror="${ORDAN_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
commit="$(git rev-parse HEAD)"
[ -z "$(git status --porcelain)" ] || echo "fresh-debian: uncommitted changes are not in the clone (it has $commit)" >&2

root="$(mktemp -d /var/tmp/ordan-fresh.XXXXXX)"
# A system's root folder is open to every account, as an installed one's is
# (mktemp makes it its owner's alone): apt downloads as its own account,
# which warned on every download that it could not reach its folders.
chmod 755 "$root"
mounted=()
step_names=()
step_seconds=()
step() {
  local name="$1" start=$SECONDS status=0
  shift
  "$@" || status=$?
  step_names+=("$name")
  step_seconds+=($((SECONDS - start)))
  return "$status"
}
finish() {
  local status=$?
  # What the command left running in the system (daemons of the tests) holds
  # its mounts: ended by process id, those whose root is the new system only.
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null || true
  done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  if ((keep)); then echo "fresh-debian: the system stays in $root"; else rm -rf --one-file-system "$root"; fi
  echo
  echo "fresh-debian steps (seconds):"
  for i in "${!step_names[@]}"; do printf '  %6d  %s\n' "${step_seconds[$i]}" "${step_names[$i]}"; done
  echo "fresh-debian: '$command' on $cores cores of a fresh Debian 12 at $commit$( ((container)) && echo ", as a container (no CAP_SYS_ADMIN, no user namespace)") ended with status $status"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

bootstrap() {
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 || {
    tail -20 "$root.log" >&2
    return 1
  }
  rm -f "$root.log"
  # As in a container: packages' services are not started in the new system
  # (they would share this machine's network and ports); the tests start the
  # peers they need themselves.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # The hosts file an installed system has (the installer or the image
  # writes it; debootstrap does not): the loopback address has its name.
  [ -s "$root/etc/hosts" ] || cat >"$root/etc/hosts" <<EOF
127.0.0.1 localhost
127.0.1.1 $(hostname)
::1 localhost ip6-localhost ip6-loopback
EOF
  # The security updates, as an installed system has them.
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
}
mount_all() {
  # The system's root is a mount point of its own, private, as an installed
  # system's is: a test that makes its mounts private to its namespace
  # changes the propagation of "/", which a plain folder does not have.
  mount --bind "$root" "$root" && mounted+=("$root")
  mount --make-private "$root"
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
  mount --bind /dev "$root/dev" && mounted+=("$root/dev")
  mount -t devpts devpts "$root/dev/pts" -o newinstance,ptmxmode=0666 && mounted+=("$root/dev/pts")
  mount -t tmpfs tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")
  mount -t tmpfs tmpfs "$root/tmp" -o mode=1777 && mounted+=("$root/tmp")
}
clone() {
  # The clone is made here (git is not in the new system until the set-up
  # installs what it installs) and owned by root there.
  git clone -q --no-hardlinks "$PWD" "$root/root/ordan"
  git -C "$root/root/ordan" checkout -q --detach "$commit"
}
run() {
  local last=$((first + cores - 1)) drop=()
  ((container)) && drop=(setpriv --bounding-set -sys_admin --inh-caps -sys_admin)
  taskset -c "$first-$last" "${drop[@]}" chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI=true \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /root/ordan && eval "$1"' fresh-debian "$command" &
  # Waited for in the background: an interrupt ends the wait at once, and
  # the clean-up ends what runs in the system.
  wait $!
}

step "debootstrap --variant=minbase bookworm" bootstrap
step "mounts" mount_all
step "clone of $commit" clone
echo "fresh-debian: running '$command' on cores $first-$((first + cores - 1))$( ((container)) && echo ", without CAP_SYS_ADMIN")"
step "$command" run

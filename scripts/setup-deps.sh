#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; quiet when all are present.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config ccache
  clang-14 libclang-rt-14-dev
  llvm-14  # llvm-symbolizer: the sanitizers name a report's frames, and match the leak checker's suppressions, with it
  lld  # ld.lld on the path, for GCC's -fuse-ld=lld too (lld-14 alone names it ld.lld-14)
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev libsqlite3-dev
  zlib1g-dev libmspack-dev cabextract gcab
  libzip-dev zipcmp unzip libgxps-utils  # XPS packages and their judges
  libxml2-dev libxml2-utils
  libssl-dev openssl jq python3-cryptography
  procps hostname
  strace util-linux  # strace watches the README's calls send nothing beyond loopback, in an unshare -n namespace
  libcairo2-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2  # text measurement; "Arial" and "Helvetica" resolve to Liberation Sans
  fonts-dejavu-core fonts-dejavu-extra  # the dialog faces ("MS Shell Dlg", "Tahoma", ...) draw with DejaVu Sans, its styles all
  libpaper-utils
  fonts-urw-base35  # the printer's standard faces (Courier is Nimbus Mono PS): the printed text's glyph names and the pages Ghostscript draws
  libjpeg62-turbo-dev libjpeg-turbo-progs ghostscript  # drawkit's JPEG library; djpeg and gs judge its streams
  psutils  # psbook judges the booklet page order
  tzdata python3 crudini
  libc-bin
  slapd ldap-utils libldap-dev
  libsnmp-dev libcurl4-openssl-dev snmpd snmp  # devlink, and the SNMP peer and walker of its tests
  ca-certificates  # the public authorities the telemetry endpoint and the support pages are checked against
  chromium  # runs the job-status monitor's status page script (headless) in its tests
)
# The benchmarks' references (not needed when the benchmarks are not built).
BENCH_PKGS=(
  libcups2-dev
  enscript  # the PostScript reference of the text-job benchmark
)
BENCH_PKGS+=(liblcms2-dev)  # the colour-by-words benchmark's reference
BENCH_PKGS+=(libgif-dev)  # the animated-GIF benchmark's reference
[ "${ORDAN_BENCH:-ON}" = "OFF" ] || PKGS+=("${BENCH_PKGS[@]}")
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

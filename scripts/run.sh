#!/usr/bin/env bash
# The main job: builds, then has tools/samplemodel install a sample printer
# under a platform root of its own in the build folder, build its model from
# the data sources and write its capabilities document and the job ticket of
# a default job; then build a job's model over the printer's default DEVMODE
# with the platform feature manager and the device capabilities, save the
# job's choices (2 copies, two-sided long edge) as build/samplemodel/devmode.bin
# and read them back into a fresh model, and answer the paper, bin and
# resolution queries from the stored capability records into
# build/samplemodel/devicecaps.txt; last, write a print ticket carrying the
# job ticket and the DEVMODE as build/samplemodel/printticket.xml and read the
# DEVMODE back from it. Then it installs the plug-in modules in the sample
# driver folder and, through GenerateJtkfFromXpsFilter of ticketsvc.dll loaded
# from there, writes the job ticket of an XPS job of the sample model's XPS
# printer as build/samplemodel/xpsjobticket.xml. Last it prints a three-page
# document on a printer of the universal PostScript model: the core
# PostScript driver's stand-in loads inkpath.dll from the driver folder, the
# plug-in frames the job in PJL and writes its fallback set-up, the spooler's
# job data is saved as build/samplemodel/job.prn, and Ghostscript renders its
# PostScript part (the PJL cut off) into build/samplemodel/page-N.png.
# Then a document prints end to end: the sample model installed as a
# PostScript printer whose port is build/samplemodel/document/job.prn, with
# the driver's languages unpacked as a printer's initialisation does,
# printjob (the application) sets page size, 2 copies, two-sided long edge,
# the user's first watermark and the user name through the driver settings
# interface on the printer's DEVMODE and prints tools/samplemodel/data/
# sample.txt through GDI, the core driver and the plug-ins; Ghostscript
# renders the job into build/samplemodel/document/page-N.png, each page with
# the user's first watermark in grey across its centre.
# Prints the six files' paths, a line on the choices read back, one on the
# print ticket's DEVMODE, then the job file's and the pages' paths of each
# job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
. scripts/buildenv.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS" >/dev/null
# The office printer on loopback (snmpd and a web server over
# tools/samplemodel/data/OfficeDevice) for the steps that learn it and print
# on it; it is stopped whatever happens after, so a second run starts alike.
PEERS=build/samplemodel-device.peers
rm -f "$PEERS"
build/bin/officedevice "$PEERS" &
DEVICE_PID=$!
trap 'kill "$DEVICE_PID" 2>/dev/null || true; wait "$DEVICE_PID" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$PEERS" ] && break
  kill -0 "$DEVICE_PID" 2>/dev/null || { echo "run.sh: the simulated office printer did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$PEERS" ] || { echo "run.sh: the simulated office printer did not answer" >&2; exit 1; }
ORDAN_DEVLINK_LOOPBACK_PEERS=$(cat "$PEERS")
export ORDAN_DEVLINK_LOOPBACK_PEERS
build/bin/samplemodel
# The office printer learned from the device: one line of learned options,
# its capabilities document, and the sample text printed twice through
# printjob (the main job's choices; tray 2, a media type, colour, staple,
# punch, no booklet and secure print with a PIN), both rendered by
# Ghostscript, and the job-status monitor's status page of the device drawn
# by headless Chromium (build/samplemodel/office).
build/bin/samplemodel --office
# The sample printer's sheets opened headless: each page and off-tab saved
# as PNG in build/uisheet (its folder is the last line printed).
build/bin/uisheet build/uisheet
# The office printer's sheets, learned from the device, in build/uisheet-office.
build/bin/uisheet build/uisheet-office --office
# The fax phone book program on a sample book (three persons, one group)
# under the robot: it opens an entry, adds one, opens the group and exports
# the book; the PNG paths of the main, entry and group dialogs and the CSV.
build/bin/faxdeskdemo build/faxdesk

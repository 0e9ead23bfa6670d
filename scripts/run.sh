#!/usr/bin/env bash
# The main job: builds, then starts the office printer's simulated device on
# loopback (snmpd and a web server), from which every printer of the run is
# learned, and has tools/samplemodel install the office printer under a
# platform root of its own in the build folder, learn it from the device,
# build its model and write its capabilities document and the job ticket of
# a default job; then build a job's model over the printer's default DEVMODE
# with the device interface, the platform feature manager and the device
# capabilities, save the job's choices (2 copies, two-sided long edge) as
# build/samplemodel/devmode.bin and read them back into a fresh model, and
# answer the paper, bin and resolution queries from the stored capability
# records into build/samplemodel/devicecaps.txt; write a print ticket
# carrying the job ticket and the DEVMODE as build/samplemodel/printticket.xml
# and read the DEVMODE back from it. Then, through GenerateJtkfFromXpsFilter
# of ticketsvc.dll loaded from the driver folder, it writes the job ticket of
# an XPS job of the office product's XPS printer (learned likewise) as
# build/samplemodel/xpsjobticket.xml. Then it prints a three-page document on
# a printer of the universal PostScript model, which learns the device too:
# the core PostScript driver's stand-in loads inkpath.dll from the driver
# folder, the plug-in frames the job in PJL and writes its fallback set-up,
# the spooler's job data is saved as build/samplemodel/job.prn, and
# Ghostscript renders its PostScript part (the PJL cut off) into
# build/samplemodel/page-N.png.
# Then a document prints end to end on the learned printer, whose port is
# the root's file C:\Ports\document.prn (build/samplemodel/root/drive_c/
# Ports/document.prn, kept as build/samplemodel/document/job.prn): printjob (the application) sets page
# size, 2 copies, two-sided long edge, the user's first watermark and the
# user name through the driver settings interface on the printer's DEVMODE
# and prints tools/samplemodel/data/sample.txt through GDI, the core driver
# and the plug-ins; Ghostscript renders the job into
# build/samplemodel/document/page-N.png, each page with the user's first
# watermark in grey across its centre.
# Then the office printer's own stage: the printer installed and learned
# from the device, two jobs printed on it, the status page of the device,
# its sheets, and a secure print chosen on them and asked for at print
# time; the device is stopped after them and whenever a step fails.
# Each stage says what it does; the run ends with a list of what it made,
# pictures first. Nothing is written outside the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
stage() { printf '\n==> %s\n' "$*"; }
# Ctrl-C (or SIGTERM) anywhere, the build included, ends the run with a word
# and status 130; each program it reached says its own line before. A stage
# ended by the signal ends the run at once (set -e), before the signal's own
# trap, so the word is said as the run ends, by the end's status.
# The office printer's simulated device, once started below.
PEERS=build/samplemodel-device.peers
DEVICE_PID=
stop_device() {
  [ -n "$DEVICE_PID" ] || return 0
  kill "$DEVICE_PID" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$DEVICE_PID" 2>/dev/null || break
    sleep 0.1
  done
  # Its snmpd ends with it.
  kill -KILL "$DEVICE_PID" 2>/dev/null || true
  wait "$DEVICE_PID" 2>/dev/null || true
  DEVICE_PID=
  rm -f "$PEERS"
}
end_run() {
  local status=$?
  stop_device
  if [ "$status" -gt 128 ]; then echo "run.sh: interrupted" >&2; fi
}
trap end_run EXIT
trap 'exit 130' INT TERM HUP
stage "Packages (installs only what is missing)"
scripts/setup-deps.sh
. scripts/buildenv.sh
stage "Configuring and building (build/)"
ordan_configure_build
# Ninja's own progress; a compile error is shown whole and ends the run. A
# build ended by Ctrl-C (ninja's status 130, or the signal's) is no failure
# of the code: build/ stays usable and the next run builds the rest.
BUILD_STATUS=0
cmake --build build -j "$JOBS" || BUILD_STATUS=$?
if [ "$BUILD_STATUS" -ge 128 ]; then
  exit 130
elif [ "$BUILD_STATUS" -ne 0 ]; then
  echo "run.sh: the build failed (the error is above)" >&2
  exit 1
fi
# Everything the programs keep lies in the build folder: their own platform
# roots, and this one for what a library reads as it loads.
export ORDAN_PLATFORM_ROOT="$PWD/build/run-platform-root"
mkdir -p "$ORDAN_PLATFORM_ROOT" build/tmp
export TMPDIR="$PWD/build/tmp"
# The office printer on loopback (snmpd and a web server over
# tools/samplemodel/data/OfficeDevice): every printer a user prints on or
# opens the sheets of is learned from it. It is stopped whatever happens
# after (a failed step, Ctrl-C), so a second run starts alike: no port held,
# no peers file left.
stage "The office printer's simulated device on loopback (snmpd and its web server)"
rm -f "$PEERS"
build/bin/officedevice "$PEERS" &
DEVICE_PID=$!
for _ in $(seq 300); do
  [ -s "$PEERS" ] && break
  kill -0 "$DEVICE_PID" 2>/dev/null || { echo "run.sh: the simulated office printer did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$PEERS" ] || { echo "run.sh: the simulated office printer did not answer" >&2; exit 1; }
ORDAN_DEVLINK_LOOPBACK_PEERS=$(cat "$PEERS")
export ORDAN_DEVLINK_LOOPBACK_PEERS
echo "the device Ordan Office C5540 MFP answers at ${ORDAN_DEVLINK_LOOPBACK_PEERS%%=*} (loopback port ${ORDAN_DEVLINK_LOOPBACK_PEERS##*=})"
# The main job's printers, each learned from the device, their documents
# and jobs.
stage "The main job: the printers learned from the device, their documents, jobs and printed pages (build/samplemodel)"
build/bin/samplemodel build/samplemodel
# The office printer learned from the device: one line of learned options,
# its capabilities document, and the sample text printed twice through
# printjob (the main job's choices; tray 2, a media type, colour, staple,
# punch, no booklet and secure print with a PIN), both rendered by
# Ghostscript, and the job-status monitor's status page of the device drawn
# by headless Chromium.
stage "The office printer learned from its device, two jobs printed on it (build/samplemodel/office)"
build/bin/samplemodel --office build/samplemodel/office
# The office printer's sheets, on the model learned from the device, opened
# headless: each page and off-tab saved as PNG in build/uisheet (its folder
# is the last line printed).
stage "The office printer's property sheets, learned from its device, opened headless (build/uisheet)"
build/bin/uisheet build/uisheet --office
# The same sheets as a German user opens them (build/uisheet-de).
stage "The office printer's property sheets in German (build/uisheet-de)"
build/bin/uisheet build/uisheet-de --office --german
# Secure print on the office printer: chosen on its sheet (the passcode
# typed in the sheet's dialog), a job printed from the DEVMODE handed back,
# then another user's jobs, whom the print-time prompt asks; the prompt and
# the dialog saved as PNG in build/uisheet-secure.
stage "The office printer's secure print, chosen on its sheet and asked for at print time (build/uisheet-secure)"
build/bin/uisheet build/uisheet-secure --secure-print
stop_device
# The fax phone book program on a sample book (three persons, one group)
# under the robot: it opens an entry, adds one, opens the group and exports
# the book; the PNG paths of the main, entry and group dialogs and the CSV.
stage "The fax phone book on a sample book (build/faxdesk)"
# Its platform root anew, as the other stages' are: the book it exported last
# time would otherwise ask to be replaced. One that cannot go is said in one
# line, not one of rm's per file.
if ! FAXDESK_WHY=$(rm -rf build/faxdesk/root 2>&1); then
  FAXDESK_WHY=${FAXDESK_WHY%%$'\n'*}
  echo "run.sh: the fax phone book's last root, build/faxdesk/root, cannot be removed (${FAXDESK_WHY##*: })" >&2
  exit 1
fi
build/bin/faxdeskdemo build/faxdesk

# What was made, pictures first; only what exists is listed.
summary() {
  local path="$1" what="$2"
  compgen -G "$path" >/dev/null || return 0
  printf '  %-44s %s\n' "$path" "$what"
}
stage "What the run made (open the first picture first)"
summary "build/samplemodel/document/page-1.png" "the sample text as the learned printer prints it: page 1 of 3, watermark across it"
summary "build/uisheet/document-page-*.png" "the document sheet's pages (Printing Preferences, Finishing among them)"
summary "build/uisheet/printer-page-*.png" "the printer sheet's pages (Device Settings, Installable Options)"
summary "build/uisheet-de/document-page-*.png" "the document sheet's pages as a German user sees them"
summary "build/uisheet-secure/secure-print-prompt.png" "the print-time secure-print prompt, its passcode typed (the rule: 4 to 8 digits)"
summary "build/uisheet-secure/secure-print-dialog.png" "the sheet's secure-print dialog, its passcode typed twice"
summary "build/samplemodel/office/job1/page-1.png" "the sample text on the office printer learned from its device: page 1 of 3"
summary "build/samplemodel/office/job2/page-1.png" "the second office job's page 1; its tray 2, colour, staple, punch and PIN are in job.prn, not drawn"
summary "build/samplemodel/office/status.png" "the job-status monitor's status page of the office device, drawn by Chromium"
summary "build/faxdesk/faxdesk-main.png" "the fax phone book's window (its dialogs: faxdesk-entry.png, faxdesk-group.png)"
summary "build/samplemodel/page-1.png" "a three-page job of the universal PostScript printer, rendered by Ghostscript"
summary "build/samplemodel/capabilities.xml" "what the learned printer offers (every feature and value)"
summary "build/samplemodel/jobticket.xml" "the job ticket of a default job"
summary "build/samplemodel/printticket.xml" "the print ticket carrying the job ticket and the DEVMODE"
summary "build/samplemodel/xpsjobticket.xml" "the job ticket of an XPS job"
summary "build/samplemodel/office/capabilities.xml" "what the office printer offers, learned from its device"
summary "build/samplemodel/office/job2/job.prn" "the second office job's file: its job ticket and PostScript set-up"
summary "build/samplemodel/document/job.prn" "the printed job as the port wrote it (PJL and PostScript)"
summary "build/samplemodel/devmode.bin" "the job's DEVMODE (2 copies, two-sided), read back into a fresh model"
summary "build/samplemodel/devicecaps.txt" "the paper, bin and resolution answers of the device capabilities"
summary "build/faxdesk/faxdesk-sample.csv" "the sample phone book exported as CSV"
echo
# The user's job goes to a file of its own: the printer's port is the run's
# documented document/job.prn.
echo "Print your own text (README.md, \"Print your own text file\", renders it to PNG): mkdir -p build/myjob &&"
echo "  ORDAN_PLATFORM_ROOT=build/samplemodel/root build/bin/printjob --output build/myjob/job.prn \"Ordan Office C5540 MFP\" FILE"

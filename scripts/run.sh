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
# Each stage says what it does; the run ends with a list of what it made,
# pictures first. Nothing is written outside the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
stage() { printf '\n==> %s\n' "$*"; }
stage "Packages (installs only what is missing)"
scripts/setup-deps.sh
. scripts/buildenv.sh
stage "Configuring and building (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Ninja's own progress; a compile error is shown whole and ends the run.
if ! cmake --build build -j "$JOBS"; then
  echo "run.sh: the build failed (the error is above)" >&2
  exit 1
fi
# Everything the programs keep lies in the build folder: their own platform
# roots, and this one for what a library reads as it loads.
export ORDAN_PLATFORM_ROOT="$PWD/build/run-platform-root"
mkdir -p "$ORDAN_PLATFORM_ROOT" build/tmp
export TMPDIR="$PWD/build/tmp"
stage "The main job: sample printers, their models, documents and printed pages (build/samplemodel)"
build/bin/samplemodel build/samplemodel
# The sample printer's sheets opened headless: each page and off-tab saved
# as PNG in build/uisheet (its folder is the last line printed).
stage "The property sheets, opened headless (build/uisheet)"
build/bin/uisheet build/uisheet
# The fax phone book program on a sample book (three persons, one group)
# under the robot: it opens an entry, adds one, opens the group and exports
# the book; the PNG paths of the main, entry and group dialogs and the CSV.
stage "The fax phone book on a sample book (build/faxdesk)"
build/bin/faxdeskdemo build/faxdesk

# What was made, pictures first; only what exists is listed.
summary() {
  local path="$1" what="$2"
  compgen -G "$path" >/dev/null || return 0
  printf '  %-44s %s\n' "$path" "$what"
}
stage "What the run made (open the first picture first)"
summary "build/samplemodel/document/page-1.png" "the sample text as the printer prints it: page 1 of 3, watermark across it"
summary "build/uisheet/document-page-*.png" "the document sheet's pages (Printing Preferences)"
summary "build/uisheet/printer-page-*.png" "the printer sheet's pages (Printer Properties)"
summary "build/faxdesk/faxdesk-main.png" "the fax phone book's window, with its entry and group dialogs beside it"
summary "build/samplemodel/page-1.png" "a three-page job of the universal PostScript printer, rendered by Ghostscript"
summary "build/samplemodel/capabilities.xml" "what the sample printer offers (every feature and value)"
summary "build/samplemodel/jobticket.xml" "the job ticket of a default job"
summary "build/samplemodel/printticket.xml" "the print ticket carrying the job ticket and the DEVMODE"
summary "build/samplemodel/xpsjobticket.xml" "the job ticket of an XPS job"
summary "build/samplemodel/document/job.prn" "the printed job as the port wrote it (PJL and PostScript)"
summary "build/samplemodel/devmode.bin" "the job's DEVMODE (2 copies, two-sided), read back into a fresh model"
summary "build/samplemodel/devicecaps.txt" "the paper, bin and resolution answers of the device capabilities"
summary "build/faxdesk/faxdesk-sample.csv" "the sample phone book exported as CSV"
echo
echo "Print your own text: ORDAN_PLATFORM_ROOT=build/samplemodel/root build/bin/printjob \"Ordan Sample 5000 Plus PS\" FILE"

#!/bin/sh
# main-job-run.sh PROGRAM-FOLDER FOLDER: the main job's run that the shards
# of the combination tests share (CTest runs it first, once per pass): the
# office device on loopback, samplemodel into FOLDER, the device stopped.
# The program's output, errors and exit status are kept beside the folder
# (FOLDER.out, .err, .status); without a device there is no status. It ends
# well either way: the tests say what went wrong.
set -u
bin=$1
folder=$2
rm -rf "$folder" "$folder.out" "$folder.err" "$folder.status" "$folder.peers"
mkdir -p "$folder"
"$bin/officedevice" "$folder.peers" 2>"$folder.err" &
device=$!
for _ in $(seq 300); do
  [ -s "$folder.peers" ] && break
  kill -0 "$device" 2>/dev/null || break
  sleep 0.1
done
if [ -s "$folder.peers" ]; then
  status=0
  (cd "$folder" && ORDAN_DEVLINK_LOOPBACK_PEERS=$(cat "$folder.peers") exec "$bin/samplemodel" "$folder") \
    >"$folder.out" 2>"$folder.err" || status=$?
  echo "$status" >"$folder.status"
fi
kill "$device" 2>/dev/null
wait "$device" 2>/dev/null
exit 0

#!/usr/bin/env python3
"""Measures how long the suites of every test program run and writes
cmake/TestTimes.tsv, from which CMake cuts the programs into shards of about
equal time (ordan_add_test_shards in cmake/OrdanTargets.cmake).

Run it on a GCC build (scripts/test.sh's first build) with nothing else
running, after adding or changing slow tests:

    scripts/test-times.py [--build build] [--cpu 0] [--program NAME ...]

Each program runs once, whole, on the one core given (the shards' times are
one core's). With --program only those programs' rows are measured again;
the others' rows stay. A suite slower than half a shard is written test by
test, so that its tests can go to different shards."""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "cmake", "TestTimes.tsv")
HEADER = """\
# How long each test program's suites run, in milliseconds on one core of the
# GCC build; a slow suite's tests one by one. Written by scripts/test-times.py;
# CMake cuts each program into shards of about equal time from these rows.
# A suite or test missing here still runs (in the program's shortest shard).
# program\tpattern\tms
"""


def programs(build):
    """Each test program's command, environment and folder, from CTest."""
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                         capture_output=True, text=True).stdout
    found = {}
    for test in json.loads(out)["tests"]:
        command = test.get("command")
        if not command or not test["name"].split(".")[-1].startswith("shard"):
            continue
        name = os.path.basename(command[0])
        if name in found:
            continue
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        env = dict(os.environ)
        for pair in props.get("ENVIRONMENT", []):
            key, _, value = pair.partition("=")
            env[key] = value
        for key in ("GTEST_FILTER", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"):
            env.pop(key, None)
        found[name] = (command, env, props.get("WORKING_DIRECTORY", build))
    return found


def measure(command, env, cwd, cpu):
    with tempfile.TemporaryDirectory() as tmp:
        report = os.path.join(tmp, "report.xml")
        env = dict(env, GTEST_OUTPUT="xml:" + report)
        prefix = ["taskset", "-c", str(cpu)] if cpu is not None else []
        run = subprocess.run(prefix + command, env=env, cwd=cwd, capture_output=True, text=True)
        if run.returncode != 0:
            print("  %s ended with %d (its times are kept)" % (command[0], run.returncode), file=sys.stderr)
        if not os.path.exists(report):
            return {}
        suites = {}
        for suite in ET.parse(report).getroot().iter("testsuite"):
            tests = [(case.get("name"), float(case.get("time", "0"))) for case in suite.iter("testcase")
                     if case.get("result", "completed") != "suppressed"]
            suites[suite.get("name")] = (float(suite.get("time", "0")), tests)
        return suites


def rows(name, suites, shard_ms):
    result = []
    for suite, (seconds, tests) in sorted(suites.items()):
        if not tests:
            continue
        if seconds * 1000 > shard_ms / 2 and len(tests) > 1:
            for test, test_seconds in tests:
                result.append((name, "%s.%s" % (suite, test), max(1, round(test_seconds * 1000))))
        else:
            result.append((name, suite + ".*", max(1, round(seconds * 1000))))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--cpu", type=int, default=None, help="the core to run on (taskset)")
    parser.add_argument("--program", action="append", help="measure only this program (repeatable)")
    parser.add_argument("--shard-ms", type=int, default=4000, help="ORDAN_TEST_SHARD_MS of the build")
    args = parser.parse_args()

    kept = []
    if args.program and os.path.exists(TABLE):
        with open(TABLE) as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    row = line.rstrip("\n").split("\t")
                    if row[0] not in args.program:
                        kept.append((row[0], row[1], int(row[2])))
    table = list(kept)
    for name, (command, env, cwd) in sorted(programs(args.build).items()):
        if args.program and name not in args.program:
            continue
        print("measuring", name, file=sys.stderr)
        table += rows(name, measure(command, env, cwd, args.cpu), args.shard_ms)
    table.sort()
    with open(TABLE, "w") as f:
        f.write(HEADER)
        for row in table:
            f.write("%s\t%s\t%d\n" % row)
    return 0


if __name__ == "__main__":
    sys.exit(main())

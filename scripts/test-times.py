#!/usr/bin/env python3
"""Measures how long the suites of every test program run and writes
cmake/TestTimes.tsv, from which CMake cuts the programs into shards of about
equal time (ordan_add_test_shards in cmake/OrdanTargets.cmake).

Run it on a GCC build (scripts/test.sh's first build) with nothing else
running, after adding or changing slow tests:

    scripts/test-times.py [--build build] [--cpu 0] [--program NAME ...] [--scale 0.75]

Each program runs once, whole, on the one core given (the shards' times are
one core's), after the fixtures its shards need (their runs are not timed). With --program only those programs' rows are measured again;
the others' rows stay. A suite slower than half a shard is written test by
test, so that its tests can go to different shards, or, when its shared
set-up is dear, in groups of tests that each run it once."""
import argparse
import datetime
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "cmake", "TestTimes.tsv")
HEADER = """\
# How long each test program's suites run with their set-up, in milliseconds on
# one core of the GCC build; a slow suite's tests one by one or in groups that
# share the set-up. Written by scripts/test-times.py;
# CMake cuts each program into shards of about equal time from these rows.
# A suite or test missing here still runs (in the program's shortest shard).
# program\tpattern\tms
"""


def programs(build):
    """Each test program's command, environment and folder, from CTest, and
    the runs (command, environment, folder) of the fixtures its shards need
    made first. The program runs whole with what every shard's environment
    names, so that the tests that take a fixture's work take it here too."""
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                         capture_output=True, text=True).stdout
    tests = json.loads(out)["tests"]
    setups = {}
    for test in tests:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        for fixture in props.get("FIXTURES_SETUP", []):
            setups[fixture] = (test["command"], environment(props), props.get("WORKING_DIRECTORY", build))
    found = {}
    for test in tests:
        command = test.get("command")
        if not command or not test["name"].split(".")[-1].startswith("shard"):
            continue
        name = os.path.basename(command[0])
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        env = environment(props, found[name][1] if name in found else None)
        fixtures = found[name][3] if name in found else []
        fixtures += [setups[f] for f in props.get("FIXTURES_REQUIRED", []) if f in setups and setups[f] not in fixtures]
        found[name] = (command, env, props.get("WORKING_DIRECTORY", build), fixtures)
    return found


def environment(props, env=None):
    """The environment with a test's variables added, gtest's filter and
    sharding left out."""
    env = dict(env or os.environ)
    for pair in props.get("ENVIRONMENT", []):
        key, _, value = pair.partition("=")
        env[key] = value
    for key in ("GTEST_FILTER", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"):
        env.pop(key, None)
    return env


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
        root = ET.parse(report).getroot()
        # A suite's time leaves out its shared set-up: that is the gap since
        # the end of the suite before it (the program's start for the first).
        ended = stamp(root)
        for suite in root.iter("testsuite"):
            tests = [(case.get("name"), float(case.get("time", "0"))) for case in suite.iter("testcase")
                     if case.get("result", "completed") != "suppressed"]
            if not tests:
                continue  # not run (disabled): no time of its own
            seconds = float(suite.get("time", "0"))
            start = stamp(suite)
            setup = max(0.0, start - ended) if start is not None and ended is not None else 0.0
            ended = start + seconds if start is not None else None
            suites[suite.get("name")] = (seconds, setup, tests)
        return suites


def stamp(element):
    """An element's start, in seconds, from gtest's timestamp (ms)."""
    text = element.get("timestamp")
    if not text:
        return None
    return datetime.datetime.fromisoformat(text).timestamp()


def rows(name, suites, shard_ms):
    """A suite's row holds its set-up too. A slow suite is cut into rows of a
    test each (its slowest test's row holding a cheap set-up); a suite whose
    set-up is dear is cut into as few rows as keep each row within two
    shards' time, each with the set-up, so that it runs as few times as it can."""
    result = []
    for suite, (seconds, setup, tests) in sorted(suites.items()):
        if not tests:
            continue
        if (seconds + setup) * 1000 <= shard_ms / 2 or len(tests) == 1:
            result.append((name, suite + ".*", max(1, round((seconds + setup) * 1000))))
        elif setup * 1000 <= shard_ms / 10:
            slowest = max(tests, key=lambda t: t[1])[0]
            for test, test_seconds in tests:
                test_seconds += setup if test == slowest else 0
                result.append((name, "%s.%s" % (suite, test), max(1, round(test_seconds * 1000))))
        else:
            groups = []  # [seconds, names]
            for test, test_seconds in sorted(tests, key=lambda t: -t[1]):
                fits = [g for g in groups if (setup + g[0] + test_seconds) * 1000 <= 2 * shard_ms]
                if fits:
                    group = min(fits, key=lambda g: g[0])
                    group[0] += test_seconds
                    group[1].append(test)
                else:
                    groups.append([test_seconds, [test]])
            for group_seconds, names in groups:
                pattern = ":".join("%s.%s" % (suite, test) for test in sorted(names))
                if len(groups) == 1:
                    pattern = suite + ".*"
                result.append((name, pattern, max(1, round((group_seconds + setup) * 1000))))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--cpu", type=int, default=None, help="the core to run on (taskset)")
    parser.add_argument("--program", action="append", help="measure only this program (repeatable)")
    parser.add_argument("--shard-ms", type=int, default=4000, help="ORDAN_TEST_SHARD_MS of the build")
    parser.add_argument("--scale", type=float, default=1.0,
                        help="times multiplied by this before the rows are cut: a busy machine's times brought to "
                             "a quiet one's (the ratio of the table's rows to new ones of suites that did not change)")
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
    for name, (command, env, cwd, fixtures) in sorted(programs(args.build).items()):
        if args.program and name not in args.program:
            continue
        prefix = ["taskset", "-c", str(args.cpu)] if args.cpu is not None else []
        for setup, setup_env, setup_cwd in fixtures:
            subprocess.run(prefix + setup, env=setup_env, cwd=setup_cwd, check=True)
        print("measuring", name, file=sys.stderr)
        suites = {suite: (seconds * args.scale, setup * args.scale, [(test, t * args.scale) for test, t in tests])
                  for suite, (seconds, setup, tests) in measure(command, env, cwd, args.cpu).items()}
        table += rows(name, suites, args.shard_ms)
    table.sort()
    with open(TABLE, "w") as f:
        f.write(HEADER)
        for row in table:
            f.write("%s\t%s\t%d\n" % row)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The layering check on small trees: each case writes a few files, a
compile database and a link graph, runs the check and compares its verdict
and what it names; once preprocessing every unit, once reading the units'
include graphs from the dependency log of a Ninja build of them."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "layering.py")

RULES = """
layer low
layer high low
layer top high
folder low low
folder high high
folder top top
"""

# name, files {path: text}, compiled sources, links "target folder libs", extra rules,
# expected exit code, texts the output must carry
CASES = [
    ("a downward include passes",
     {"high/High.cpp": '#include "Low.h"\n', "low/Low.h": "\n"}, ["high/High.cpp"], [], "",
     0, ["0 problems"]),
    ("a planted upward include fails",
     {"low/Low.cpp": '#include "High.h"\n', "high/High.h": "\n"}, ["low/Low.cpp"], [], "",
     1, ["include from low up to high: low/Low.cpp includes high/High.h"]),
    ("an upward include through a header fails at the header",
     {"low/Low.cpp": '#include "Low.h"\n', "low/Low.h": '#include "High.h"\n', "high/High.h": "\n"},
     ["low/Low.cpp"], [], "",
     1, ["low/Low.h includes high/High.h"]),
    ("an interface header passes",
     {"low/Low.cpp": '#include "Ids.h"\n', "high/Ids.h": "\n"}, ["low/Low.cpp"], [], "interface high/Ids.h low\n",
     0, ["0 problems"]),
    ("an allowed upward include still closes a cycle",
     {"low/Low.cpp": '#include "High.h"\n', "high/High.h": '#include "Low.h"\n', "low/Low.h": "\n"},
     ["low/Low.cpp"], [], "allow-include high/High.h low\n",
     1, ["cycle between high, low:", "low -> high: low/Low.cpp -> high/High.h"]),
    ("a listed cycle passes",
     {"low/Low.cpp": '#include "High.h"\n', "high/High.h": '#include "Low.h"\n', "low/Low.h": "\n"},
     ["low/Low.cpp"], [], "allow-include high/High.h low\nallow-cycle low high\n",
     0, ["0 problems"]),
    ("an exception nothing needs fails",
     {"high/High.cpp": "\n"}, ["high/High.cpp"], [], "allow-include top/Top.h low\n",
     1, ["allow-include top/Top.h low: no include needs it"]),
    ("an upward link fails",
     {"low/Low.cpp": "\n"}, ["low/Low.cpp"], ["lowlib low toplib", "toplib top "], "",
     1, ["link from low up to top: lowlib links toplib"]),
    ("a target naming its own layer is that layer's",
     {"low/Low.cpp": "\n"}, ["low/Low.cpp"], ["lowtests low toplib top", "toplib top "], "",
     0, ["0 problems"]),
    ("a cycle of links fails",
     {"top/Top.cpp": "\n"}, ["top/Top.cpp"], ["one top two", "two top one"], "",
     1, ["cycle between the targets one, two"]),
    ("an include the preprocessor skips names no edge",
     {"low/Low.cpp": '#if 0\n#include "High.h"\n#endif\n// #include "High.h"\n', "high/High.h": "\n"},
     ["low/Low.cpp"], [], "",
     0, ["0 problems"]),
    ("an upward include of a header read before fails",
     {"high/High.cpp": '#include "Shared.h"\n#include "Low.h"\n', "low/Low.h": '#include "Shared.h"\n',
      "high/Shared.h": "#pragma once\n"},
     ["high/High.cpp"], [], "",
     1, ["include from low up to high: low/Low.h includes high/Shared.h"]),
    ("a file of no layer fails",
     {"high/High.cpp": '#include "Lost.h"\n', "elsewhere/Lost.h": "\n"}, ["high/High.cpp"], [], "",
     1, ["elsewhere/Lost.h: its folder belongs to no layer"]),
]


def run_case(mode, name, files, sources, links, extra, expected_code, expected_texts):
    root = tempfile.mkdtemp(prefix=f"layering-{os.getpid()}-")
    try:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        build = os.path.join(root, "build")
        os.makedirs(build)
        folders = sorted({os.path.dirname(p) for p in files})
        includes = " ".join(f"-I{os.path.join(root, d)}" for d in folders)
        compiler = os.environ.get("CXX", "c++")
        db = [{"directory": build, "file": os.path.join(root, s),
               "command": f"{compiler} {includes} -o unit{i}.o -c {os.path.join(root, s)}"}
              for i, s in enumerate(sources)]
        with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump(db, f)
        options = []
        if mode == "deps":
            ninja = os.environ.get("NINJA", "ninja")
            with open(os.path.join(build, "build.ninja"), "w", encoding="utf-8") as f:
                f.write(f"rule cxx\n  command = {compiler} {includes} -MD -MF $out.d -o $out -c $in\n"
                        "  depfile = $out.d\n  deps = gcc\n")
                for i, s in enumerate(sources):
                    f.write(f"build unit{i}.o: cxx {os.path.join(root, s)}\n")
            built = subprocess.run([ninja, "-C", build], capture_output=True, text=True)
            if built.returncode != 0:
                print(f"FAIL {mode} {name}: ninja failed\n{built.stdout}{built.stderr}")
                return False
            options = ["--ninja", ninja]
            # Every unit's graph comes from the log.
            expected_texts = expected_texts + ["(0 preprocessed)"]
        with open(os.path.join(build, "link-graph.txt"), "w", encoding="utf-8") as f:
            for line in links:
                target, folder, libs, layer = (line.split(" ") + ["", ""])[:4]
                f.write(f"{target}\t{os.path.join(root, folder)}\t{libs}\t{layer}\n")
        rules = os.path.join(root, "layers.txt")
        with open(rules, "w", encoding="utf-8") as f:
            f.write(RULES + extra)
        run = subprocess.run([sys.executable, CHECK, "--source", root,
                              "--compile-db", os.path.join(build, "compile_commands.json"),
                              "--link-graph", os.path.join(build, "link-graph.txt"), "--rules", rules] + options,
                             capture_output=True, text=True)
        output = run.stdout + run.stderr
        missing = [text for text in expected_texts if text not in output]
        if run.returncode != expected_code or missing:
            print(f"FAIL {mode} {name}: exit {run.returncode} (expected {expected_code}), missing {missing}\n{output}")
            return False
        print(f"ok   {mode} {name}")
        return True
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    results = [run_case(mode, *case) for mode in ("preprocess", "deps") for case in CASES]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())

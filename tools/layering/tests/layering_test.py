#!/usr/bin/env python3
"""The layering check on small trees: each case writes a few files, a
compile database and a link graph, runs the check and compares its verdict
and what it names."""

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
    ("a file of no layer fails",
     {"high/High.cpp": '#include "Lost.h"\n', "elsewhere/Lost.h": "\n"}, ["high/High.cpp"], [], "",
     1, ["elsewhere/Lost.h: its folder belongs to no layer"]),
]


def run_case(name, files, sources, links, extra, expected_code, expected_texts):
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
               "command": f"{compiler} {includes} -o x.o -c {os.path.join(root, s)}"} for s in sources]
        with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump(db, f)
        with open(os.path.join(build, "link-graph.txt"), "w", encoding="utf-8") as f:
            for line in links:
                target, folder, libs, layer = (line.split(" ") + ["", ""])[:4]
                f.write(f"{target}\t{os.path.join(root, folder)}\t{libs}\t{layer}\n")
        rules = os.path.join(root, "layers.txt")
        with open(rules, "w", encoding="utf-8") as f:
            f.write(RULES + extra)
        run = subprocess.run([sys.executable, CHECK, "--source", root,
                              "--compile-db", os.path.join(build, "compile_commands.json"),
                              "--link-graph", os.path.join(build, "link-graph.txt"), "--rules", rules],
                             capture_output=True, text=True)
        output = run.stdout + run.stderr
        missing = [text for text in expected_texts if text not in output]
        if run.returncode != expected_code or missing:
            print(f"FAIL {name}: exit {run.returncode} (expected {expected_code}), missing {missing}\n{output}")
            return False
        print(f"ok   {name}")
        return True
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    results = [run_case(*case) for case in CASES]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())

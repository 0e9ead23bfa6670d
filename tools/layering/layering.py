#!/usr/bin/env python3
"""Checks that the tree's layers point down.

The include graph is the compiler's own. After a Ninja build (--ninja), the
dependency log names every file each translation unit read; the #include
lines of those files, resolved through the unit's include folders to files
it read, are the edges. A unit the log has no current record of is
preprocessed with -H, which prints each header as it is opened below the one
that includes it: as long as a large test program for the whole tree, where
the log is read in a second. The link graph is CMake's: the build
writes every target's folder and link libraries (link-graph.txt). Each file
and target belongs to the layer of its folder (layers.txt); an edge from a
layer to one it may not use, or a cycle between layers, fails the check
unless layers.txt allows it.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys


def read_rules(path):
    rules = {"layer": {}, "folder": [], "target": {}, "interface": [], "allow-include": [], "allow-link": [],
             "allow-cycle": []}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            kind = words[0]
            if kind == "layer" and len(words) >= 2:
                rules["layer"][words[1]] = words[2:]
            elif kind == "folder" and len(words) == 3:
                rules["folder"].append((words[1].rstrip("/") + "/", words[2]))
            elif kind == "target" and len(words) == 3:
                rules["target"][words[1]] = words[2]
            elif kind == "interface" and len(words) == 3:
                rules["interface"].append((words[1], words[2]))
            elif kind == "allow-include" and len(words) == 3:
                rules["allow-include"].append((words[1], words[2]))
            elif kind == "allow-link" and len(words) == 3:
                rules["allow-link"].append((words[1], words[2]))
            elif kind == "allow-cycle" and len(words) >= 3:
                rules["allow-cycle"].append(frozenset(words[1:]))
            else:
                sys.exit(f"{path}:{number}: cannot read '{line}'")
    for prefix, layer in rules["folder"]:
        if layer not in rules["layer"]:
            sys.exit(f"{path}: folder {prefix} names an unknown layer {layer}")
    for layer, uses in rules["layer"].items():
        for used in uses:
            if used not in rules["layer"]:
                sys.exit(f"{path}: layer {layer} uses an unknown layer {used}")
    for component in strongly_connected(rules["layer"].keys(),
                                        {(a, b) for a, uses in rules["layer"].items() for b in uses}):
        sys.exit(f"{path}: the layers " + ", ".join(sorted(component)) + " use each other")
    # The longest folder wins.
    rules["folder"].sort(key=lambda item: -len(item[0]))
    return rules


def closure(rules):
    """Every layer a layer may use, directly or through another."""
    result = {}

    def reach(layer, seen):
        for used in rules["layer"][layer]:
            if used not in seen:
                seen.add(used)
                reach(used, seen)
        return seen

    for layer in rules["layer"]:
        result[layer] = reach(layer, set())
    return result


def layer_of(rules, relative):
    # A tests/ folder's files are the tests' (over every layer), whatever
    # folder holds them. A file is at both ends of many edges: looked up once.
    known = rules.setdefault("_layer_of", {})
    if relative in known:
        return known[relative]
    layer = None
    if "/tests/" in "/" + relative and "tests" in rules["layer"]:
        layer = "tests"
    else:
        for prefix, candidate in rules["folder"]:
            if relative.startswith(prefix):
                layer = candidate
                break
    known[relative] = layer
    return layer


def command_args(entry):
    # Split once: shlex is most of a read of the dependency log.
    if "_args" not in entry:
        if "command" not in entry:
            entry["_args"] = list(entry["arguments"])
        elif any(c in entry["command"] for c in "'\"\\"):
            entry["_args"] = shlex.split(entry["command"])
        else:
            # Without quotes or backslashes shlex splits at white space alone.
            entry["_args"] = entry["command"].split()
    return list(entry["_args"])


def preprocess(entry):
    """The files one translation unit reads, as the preprocessor's -H names
    them, and the compiler's message if it fails."""
    args = command_args(entry)
    # Clang's precompiled header comes as "-Xclang -include(-pch) -Xclang
    # FILE": the forced header is the target's, not an include of the file.
    unforced = []
    i = 0
    while i < len(args):
        if (args[i] == "-Xclang" and i + 3 < len(args) and args[i + 1] in ("-include", "-include-pch")
                and args[i + 2] == "-Xclang"):
            i += 4
            continue
        unforced.append(args[i])
        i += 1
    cleaned = []
    skip = False
    for arg in unforced:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-include", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD", "-Winvalid-pch") or arg.startswith("-W"):
            continue
        cleaned.append(arg)
    cleaned += ["-E", "-H", "-o", os.devnull]
    run = subprocess.run(cleaned, cwd=entry["directory"], capture_output=True, text=True)
    error = None
    if run.returncode != 0:
        # The files up to the failure still count; the message is the
        # compiler's, without the header tree.
        error = "\n".join(line for line in run.stderr.splitlines()
                          if not line.startswith(".") and not line.startswith("Multiple include guards"))[-2000:]
    files = [entry["file"]]
    for line in run.stderr.splitlines():
        dots, _, path = line.partition(" ")
        if dots and not dots.strip(".") and path:
            files.append(path)
    return files, error


def ninja_deps(ninja, build_root):
    """Output (as Ninja names it) -> the files its last compile read, for the
    outputs whose record is current."""
    run = subprocess.run([ninja, "-C", build_root, "-t", "deps"], capture_output=True, text=True)
    result = {}
    if run.returncode != 0:
        return result
    current = None
    for line in run.stdout.splitlines():
        if line[:1] in (" ", "\t"):
            if current is not None:
                result[current].append(line.strip())
        elif line:
            output, _, record = line.partition(": #deps ")
            current = output if record.endswith("(VALID)") else None
            if current is not None:
                result[current] = []
    return result


INCLUDE_LINE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.MULTILINE)


class IncludeReader:
    """The (includer, included) pairs of translation units, as paths below the
    source root, from the files each read: the #include lines of each file,
    resolved to files the unit read. A header read once per unit (#pragma
    once, a guard) is an edge from every file that includes it. The build
    folder's files (unity batches, generated tables, precompiled headers)
    belong to no layer: their edges are left out, not what they include in
    turn."""

    def __init__(self, source_root, build_root):
        self.root = os.path.realpath(source_root) + "/"
        self.build = os.path.realpath(build_root) + "/"
        self.includes = {}
        self.found = {}
        self.exists = {}  # (folder, name) -> the file, None if there is none
        self.real = {}
        self.joined = {}
        # (includer, include folders) -> the (includer, included) pairs its
        # lines name below the source root, with the real path included: the
        # same for every unit that reads the includer with those folders.
        self.named = {}
        # Include folders -> a number: the caches' keys hold the number, as a
        # long tuple is hashed again at every look-up.
        self.folder_ids = {}
        self.listings = {}  # folder -> the names in it

    def includes_of(self, path):
        if path not in self.includes:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    self.includes[path] = INCLUDE_LINE.findall(f.read())
            except OSError:
                self.includes[path] = []
        return self.includes[path]

    def realpath(self, path):
        if path not in self.real:
            self.real[path] = os.path.realpath(path)
        return self.real[path]

    def resolve(self, includer, quoted, name, folders):
        """The file the compiler opens for the include, searching as it does:
        a quoted name first beside its includer, then the -iquote folders,
        then -I, -isystem and -idirafter ones."""
        number, (quote, angle) = folders
        key = (os.path.dirname(includer) if quoted else None, name, number)
        if key not in self.found:
            if quoted:
                # The search past the quote folders is the same for every includer.
                found = self.first_in([key[0]] + list(quote), name) or self.resolve(includer, False, name, folders)
            else:
                found = self.first_in(angle, name)
            self.found[key] = found
        return self.found[key]

    def first_in(self, folders, name):
        for folder in folders:
            if (folder, name) not in self.exists:
                if "/" not in name and name not in self.listing(folder):
                    # Most folders searched do not hold the name: one listing
                    # of the folder instead of a look-up each.
                    self.exists[(folder, name)] = None
                    continue
                candidate = os.path.normpath(os.path.join(folder, name))
                self.exists[(folder, name)] = candidate if os.path.isfile(candidate) else None
            if self.exists[(folder, name)] is not None:
                return self.exists[(folder, name)]
        return None

    def listing(self, folder):
        if folder not in self.listings:
            try:
                self.listings[folder] = frozenset(os.listdir(folder))
            except OSError:
                self.listings[folder] = frozenset()
        return self.listings[folder]

    def edges(self, entry, files):
        directory = entry["directory"]
        args = command_args(entry)
        quote, plain, system, after = [], [], [], []
        i = 0
        while i < len(args):
            arg = args[i]
            for flag, where in (("-iquote", quote), ("-isystem", system), ("-idirafter", after), ("-I", plain)):
                if arg.startswith(flag):
                    value = arg[len(flag):]
                    if not value and i + 1 < len(args):
                        i += 1
                        value = args[i]
                    where.append(os.path.normpath(os.path.join(directory, value)))
                    break
            i += 1
        folders = (tuple(quote), tuple(plain + system + after))
        folders = (self.folder_ids.setdefault(folders, len(self.folder_ids)), folders)
        read = {self.joined_path(directory, f) for f in files}
        read_real = {self.realpath(f) for f in read}
        edges = set()
        for includer in read:
            for path, edge in self.named_edges(includer, folders):
                # Only what the unit read: an include the preprocessor skipped
                # (a branch not taken, a commented-out line) names no edge.
                if path in read_real:
                    edges.add(edge)
        return edges

    def joined_path(self, directory, name):
        key = (directory, name)
        if key not in self.joined:
            self.joined[key] = os.path.normpath(os.path.join(directory, name))
        return self.joined[key]

    def named_edges(self, includer, folders):
        key = (includer, folders[0])
        if key not in self.named:
            named = []
            parent = self.realpath(includer)
            if parent.startswith(self.root) and not parent.startswith(self.build):
                for mark, name in self.includes_of(includer):
                    found = self.resolve(includer, mark == '"', name, folders)
                    if found is None:
                        continue
                    path = self.realpath(found)
                    if path.startswith(self.root) and not path.startswith(self.build):
                        named.append((path, (parent[len(self.root):], path[len(self.root):])))
            self.named[key] = named
        return self.named[key]


def output_of(entry):
    if "output" in entry:
        return entry["output"]
    args = command_args(entry)
    for i, arg in enumerate(args[:-1]):
        if arg == "-o":
            return args[i + 1]
    return None


def include_edges(compile_db, source_root, jobs, ninja=None):
    build_root = os.path.dirname(os.path.realpath(compile_db))
    with open(compile_db, encoding="utf-8") as f:
        entries = json.load(f)
    edges = set()
    failures = []
    deps = ninja_deps(ninja, build_root) if ninja else {}
    reader = IncludeReader(source_root, build_root)
    rest = []
    for entry in entries:
        output = output_of(entry)
        if output is not None:
            output = os.path.relpath(os.path.normpath(os.path.join(entry["directory"], output)), build_root)
        if output in deps:
            edges |= reader.edges(entry, deps[output])
        else:
            rest.append(entry)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for entry, (files, error) in zip(rest, pool.map(preprocess, rest)):
            if error is not None:
                failures.append(f"{entry['file']}: the preprocessor failed:\n{error}")
            edges |= reader.edges(entry, files)
    return edges, failures, len(entries), len(rest)


def read_link_graph(path, source_root):
    """target -> (folder below the source root, [linked targets], its own layer or None)."""
    graph = {}
    root = os.path.realpath(source_root) + "/"
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) not in (3, 4):
                continue
            name, folder, libs = parts[:3]
            layer = parts[3] if len(parts) == 4 and parts[3] else None
            folder = os.path.realpath(folder) + "/"
            folder = folder[len(root):] if folder.startswith(root) else None
            graph[name] = (folder, [lib for lib in libs.split(";") if lib], layer)
    return graph


def strongly_connected(nodes, edges):
    """Tarjan's components of more than one node."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    result = []
    counter = [0]
    successors = {node: sorted({b for a, b in edges if a == node}) for node in nodes}

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for succ in successors.get(node, []):
            if succ not in index:
                visit(succ)
                low[node] = min(low[node], low[succ])
            elif succ in on_stack:
                low[node] = min(low[node], index[succ])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                result.append(frozenset(component))

    sys.setrecursionlimit(10000)
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the source tree")
    parser.add_argument("--compile-db", required=True, help="compile_commands.json")
    parser.add_argument("--link-graph", help="the build's link-graph.txt")
    parser.add_argument("--rules", required=True, help="layers.txt")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--ninja", help="the Ninja that built the compile database's folder: its dependency log "
                                        "gives the units' include graphs")
    parser.add_argument("--print-edges", action="store_true",
                        help="list every edge between two layers")
    parser.add_argument("--dump-includes", help="write every include edge to this file")
    options = parser.parse_args()

    rules = read_rules(options.rules)
    may_use = closure(rules)
    problems = []

    edges, failures, units, preprocessed = include_edges(options.compile_db, options.source, options.jobs,
                                                         options.ninja)
    problems += failures
    if options.dump_includes:
        with open(options.dump_includes, "w", encoding="utf-8") as f:
            for includer, included in sorted(edges):
                f.write(f"{includer}\t{included}\n")
    layer_edges = {}
    unplaced = set()
    used_exceptions = set()
    cycle_edges = {}
    for includer, included in sorted(edges):
        a = layer_of(rules, includer)
        b = layer_of(rules, included)
        for path, layer in ((includer, a), (included, b)):
            if layer is None:
                unplaced.add(path)
        if a is None or b is None or a == b:
            continue
        layer_edges.setdefault((a, b), []).append(f"{includer} -> {included}")
        if (included, a) in rules["interface"]:
            used_exceptions.add(("interface", included, a))
            continue
        cycle_edges.setdefault((a, b), []).append(f"{includer} -> {included}")
        if b in may_use[a]:
            continue
        if (included, a) in rules["allow-include"]:
            used_exceptions.add(("allow-include", included, a))
            continue
        problems.append(f"include from {a} up to {b}: {includer} includes {included}")
    for path in sorted(unplaced):
        problems.append(f"{path}: its folder belongs to no layer")

    links = 0
    graph = {}
    if options.link_graph:
        graph = read_link_graph(options.link_graph, options.source)
        def target_layer(name):
            folder, _, own = graph[name]
            if own:
                return own
            return rules["target"].get(name) or (layer_of(rules, folder) if folder is not None else None)

        for name, (folder, libs, _) in sorted(graph.items()):
            a = target_layer(name)
            if a is None:
                continue
            for lib in libs:
                if lib not in graph:
                    continue
                b = target_layer(lib)
                if b is None or a == b:
                    continue
                links += 1
                layer_edges.setdefault((a, b), []).append(f"{name} links {lib}")
                cycle_edges.setdefault((a, b), []).append(f"{name} links {lib}")
                if b in may_use[a]:
                    continue
                if (name, lib) in rules["allow-link"]:
                    used_exceptions.add(("allow-link", name, lib))
                    continue
                problems.append(f"link from {a} up to {b}: {name} links {lib}")

    # Cycles between layers through the allowed upward edges; an interface
    # header is its includer's vocabulary and closes none.
    for component in strongly_connected(rules["layer"].keys(), cycle_edges):
        if component in rules["allow-cycle"]:
            used_exceptions.add(("allow-cycle", component))
            continue
        upward = [f"  {a} -> {b}: {cycle_edges[(a, b)][0]}" + (
            f" (and {len(cycle_edges[(a, b)]) - 1} more)" if len(cycle_edges[(a, b)]) > 1 else "")
            for a, b in sorted(cycle_edges)
            if a in component and b in component and b not in may_use[a]]
        problems.append("cycle between " + ", ".join(sorted(component)) + ":\n" + "\n".join(upward))
    # Cycles between targets through their links.
    if options.link_graph:
        target_links = {(name, lib) for name, (_, libs, _) in graph.items() for lib in libs if lib in graph}
        for component in strongly_connected(graph.keys(), target_links):
            problems.append("cycle between the targets " + ", ".join(sorted(component)))

    # An exception nothing needs any more goes from the list.
    for kind in ("interface", "allow-include"):
        for header, layer in rules[kind]:
            if (kind, header, layer) not in used_exceptions:
                problems.append(f"{kind} {header} {layer}: no include needs it")
    if options.link_graph:
        for name, lib in rules["allow-link"]:
            if ("allow-link", name, lib) not in used_exceptions:
                problems.append(f"allow-link {name} {lib}: no link needs it")
    for component in rules["allow-cycle"]:
        if ("allow-cycle", component) not in used_exceptions:
            problems.append("allow-cycle " + " ".join(sorted(component)) + ": no such cycle")

    if options.print_edges:
        for (a, b), why in sorted(layer_edges.items()):
            print(f"{a} -> {b}: {len(why)} ({why[0]})")
    print(f"layering: {units} translation units ({preprocessed} preprocessed), {len(edges)} include edges, "
          f"{links} link edges between layers, {len(problems)} problems")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

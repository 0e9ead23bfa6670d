#!/usr/bin/env python3
"""Checks that the tree's layers point down.

The include graph is the compiler's own: every translation unit of the
compile database is preprocessed with -H, which prints each header as it is
opened below the one that includes it. The link graph is CMake's: the build
writes every target's folder and link libraries (link-graph.txt). Each file
and target belongs to the layer of its folder (layers.txt); an edge from a
layer to one it may not use, or a cycle between layers, fails the check
unless layers.txt allows it.
"""

import argparse
import concurrent.futures
import json
import os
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
    # folder holds them.
    if "/tests/" in "/" + relative and "tests" in rules["layer"]:
        return "tests"
    for prefix, layer in rules["folder"]:
        if relative.startswith(prefix):
            return layer
    return None


def preprocess(entry, source_root, build_root):
    """The (includer, included) pairs of one translation unit, as paths below
    the source root. The build folder's files (unity batches, generated
    tables) belong to no layer: their edges are left out, not what they
    include in turn."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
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
        # The edges up to the failure still count; the message is the
        # compiler's, without the header tree.
        error = "\n".join(line for line in run.stderr.splitlines()
                          if not line.startswith(".") and not line.startswith("Multiple include guards"))[-2000:]
    root = os.path.realpath(source_root) + "/"
    build = os.path.realpath(build_root) + "/"
    main = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    stack = [main]
    edges = set()
    for line in run.stderr.splitlines():
        dots, _, path = line.partition(" ")
        if not dots or dots.strip(".") or not path:
            continue
        depth = len(dots)
        path = os.path.realpath(os.path.join(entry["directory"], path))
        del stack[depth:]
        parent = stack[depth - 1] if depth - 1 < len(stack) else None
        stack.append(path)
        if parent is None or not parent.startswith(root) or not path.startswith(root):
            continue
        if parent.startswith(build) or path.startswith(build):
            continue
        edges.add((parent[len(root):], path[len(root):]))
    return entry["file"], edges, error


def include_edges(compile_db, source_root, jobs):
    build_root = os.path.dirname(os.path.realpath(compile_db))
    with open(compile_db, encoding="utf-8") as f:
        entries = json.load(f)
    edges = set()
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for file, found, error in pool.map(lambda e: preprocess(e, source_root, build_root), entries):
            if error is not None:
                failures.append(f"{file}: the preprocessor failed:\n{error}")
            edges |= found
    return edges, failures, len(entries)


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
    parser.add_argument("--print-edges", action="store_true",
                        help="list every edge between two layers")
    parser.add_argument("--dump-includes", help="write every include edge to this file")
    options = parser.parse_args()

    rules = read_rules(options.rules)
    may_use = closure(rules)
    problems = []

    edges, failures, units = include_edges(options.compile_db, options.source, options.jobs)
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
    print(f"layering: {units} translation units, {len(edges)} include edges, {links} link edges "
          f"between layers, {len(problems)} problems")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

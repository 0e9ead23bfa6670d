#!/usr/bin/env python3
"""snmpd pass_persist helper of the tests: answers get, get-next and set
from a MIB data file and records every set.

Data file lines: "<oid> <type> <value>", type one of integer, string,
octet (hex bytes, e.g. "01 ff 20"), objectid. A line "@loop <prefix>" makes
a get-next that would leave the prefix's rows answer the prefix's first row
again (a device that walks in a circle). A line "@answer <asked> <other>"
makes a get of <asked> answer <other>'s row under <other>'s name (a device
that answers another object than the one asked). Sets go to the record file as
"<oid> <type> <value>" lines and change the answer of later gets. A data file
replaced whole (a test's next MIB for the same agent) is read again, and its
answers replace those of the old file and of the sets.
Usage: snmp_mib_pass.py <data file> <record file>
"""
import bisect
import os
import sys


def key(oid):
    return tuple(int(a) for a in oid.strip('.').split('.') if a != '')


def load(path):
    rows, loops, answers = {}, [], {}
    with open(path, encoding='latin-1') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line.strip():
                continue
            if line.startswith('@loop '):
                loops.append(key(line.split()[1]))
                continue
            if line.startswith('@answer '):
                answers[key(line.split()[1])] = key(line.split()[2])
                continue
            oid, typ, value = (line.split(' ', 2) + ['', ''])[:3]
            rows[key(oid)] = (typ, value)
    return rows, loops, answers


def stamp(path):
    try:
        info = os.stat(path)
    except OSError:
        return None
    return info.st_ino, info.st_mtime_ns, info.st_size


def main():
    path = sys.argv[1]
    loaded = stamp(path)
    rows, loops, answers = load(path)
    record = sys.argv[2]
    order = sorted(rows)

    def answer(k):
        typ, value = rows[k]
        sys.stdout.write('.' + '.'.join(map(str, k)) + '\n' + typ + '\n' + value + '\n')

    def next_of(k):
        # Tables of thousands of rows are walked: the next row by bisection.
        i = bisect.bisect_right(order, k)
        if i < len(order):
            candidate = order[i]
            for prefix in loops:
                if k[:len(prefix)] == prefix and candidate[:len(prefix)] != prefix:
                    return next(c for c in order if c[:len(prefix)] == prefix)
            return candidate
        for prefix in loops:
            if k[:len(prefix)] == prefix:
                return next(c for c in order if c[:len(prefix)] == prefix)
        return None

    stdin = sys.stdin
    while True:
        command = stdin.readline()
        if not command:
            return
        command = command.strip()
        now = stamp(path)
        if now is not None and now != loaded:
            loaded = now
            rows, loops, answers = load(path)
            order = sorted(rows)
        if command == 'PING':
            sys.stdout.write('PONG\n')
        elif command == 'get':
            k = key(stdin.readline().strip())
            k = answers.get(k, k)
            if k in rows:
                answer(k)
            else:
                sys.stdout.write('NONE\n')
        elif command == 'getnext':
            k = next_of(key(stdin.readline().strip()))
            if k is None:
                sys.stdout.write('NONE\n')
            else:
                answer(k)
        elif command == 'set':
            oid = stdin.readline().strip()
            typ, _, value = stdin.readline().strip().partition(' ')
            if value.startswith('"') and value.endswith('"') and len(value) >= 2:
                value = value[1:-1]
            with open(record, 'a', encoding='latin-1') as f:
                f.write(oid + ' ' + typ + ' ' + value + '\n')
            rows[key(oid)] = ('integer' if typ == 'integer' else 'string', value)
            order = sorted(rows)
            sys.stdout.write('DONE\n')
        sys.stdout.flush()


if __name__ == '__main__':
    main()

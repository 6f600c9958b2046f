#!/usr/bin/env python3
"""Checks the few rules of the program's code that no symbol of an object says (check_links.py checks
the others): a gate file names the source forms that go around one gate and the files allowed them:

    name: numbers
    files: *.cpp *.h *.ui            (the default: *.cpp *.h)
    match: <a Python regular expression, which may span lines>
    allow: <file relative to the tree> <count of matches> <reason>

The patterns apply to every program source (not tests, fuzz targets, benchmarks, tools, build or
hidden folders), comments left out and the insides of strings blanked but for a leading ":/" and a
style sheet's url( (marked '"url(' with what follows it up to ":/" or "#", as in forms and style
sheet files). The check fails on a file with more or fewer matches than allowed, naming each line.

    check_gates.py --root <tree> <gate file>...
"""

import argparse
import fnmatch
import os
import re
import sys

# The gates' entries; no compiled copy of them is left in the tree.
sys.dont_write_bytecode = True
from gate_entries import entries  # noqa: E402

SKIPPED_FOLDERS = {"tests", "fuzz", "bench", "tools", "docs", "data", "cmake", "scripts"}


class Gate:
    def __init__(self, path):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.files = ["*.cpp", "*.h"]
        self.patterns = []
        self.allowed = {}
        self.faults = []
        for number, key, value in entries(path):
            if key == "name":
                self.name = value
            elif key == "files":
                self.files = value.split()
            elif key == "match":
                self.patterns.append(re.compile(value))
            elif key == "allow":
                parts = value.split(None, 2)
                if len(parts) < 3 or not parts[1].isdigit():
                    sys.exit(f"{path}:{number}: an allow line needs a file, a count and a reason")
                self.allowed[parts[0]] = int(parts[1])
            else:
                sys.exit(f"{path}:{number}: unknown key '{key}'")
        if not self.patterns:
            sys.exit(f"{path}: the gate matches nothing")


def program_sources(root):
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative == ".":
            subfolders[:] = [s for s in subfolders
                             if s not in SKIPPED_FOLDERS and not s.startswith((".", "build"))]
        subfolders.sort()
        for name in sorted(files):
            yield os.path.normpath(os.path.join(relative, name)), name


# A style sheet's url( inside a string, with what says whether it names a resource or a fragment.
STYLE_URL = re.compile(r"""url\(\s*(?:\\?["']|&quot;|&apos;)?\s*(?::/|#)?""", re.I)
# The files that are all style sheet text where they say url(: forms and style sheets.
STYLE_FILES = (".ui", ".qss")


def without_comments(text):
    """The text with comments and the insides of string and character literals blanked, its line
    breaks kept; a string that begins with ":/" (a name of the program's resources) keeps those two
    characters, and a style sheet's url( in a string is kept, marked '"url(', with what follows it up
    to a ":/" or "#"."""
    def blank(match):
        token = match.group(0)
        if token.startswith("/"):
            return re.sub(r"[^\n]", " ", token)
        kept = ":/" if token.startswith('":/') else ""
        inside = list(kept + " " * (len(token) - 2 - len(kept)))
        for url in STYLE_URL.finditer(token, 1, len(token) - 1):
            inside[url.start() - 1:url.end() - 1] = token[url.start():url.end()]
            if url.start() > 1:
                inside[url.start() - 2] = '"'
        return token[0] + "".join(inside) + token[-1]
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank, text,
                  flags=re.S)


def check(root, gate):
    found = {}
    for path, name in program_sources(root):
        if not any(fnmatch.fnmatch(name, p) for p in gate.files):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        if name.endswith(STYLE_FILES):
            text = re.sub(r"(?i)url\(", lambda m: '"' + m.group(0), text)
        else:
            text = without_comments(text)
        hits = []
        for pattern in gate.patterns:
            for m in pattern.finditer(text):
                line = text.count("\n", 0, m.start()) + 1
                hits.append((line, " ".join(m.group(0).split())))
        if hits:
            found[path] = sorted(hits)
    for path, hits in sorted(found.items()):
        allowed = gate.allowed.get(path, 0)
        if len(hits) != allowed:
            where = "; ".join(f"line {line}: {text}" for line, text in hits)
            gate.faults.append(f"{path}: {len(hits)} calls around the gate where {allowed} "
                               f"are allowed ({where})")
    for path, allowed in sorted(gate.allowed.items()):
        if path not in found and allowed > 0:
            gate.faults.append(f"{path}: allowed {allowed} calls around the gate but holds none")
    return gate.faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("gates", nargs="+")
    args = parser.parse_args()
    failed = False
    for path in args.gates:
        gate = Gate(path)
        faults = check(args.root, gate)
        if faults:
            failed = True
            print(f"gate '{gate.name}' ({os.path.basename(path)}): {len(faults)} faults")
            for fault in faults:
                print(f"  {fault}")
        else:
            print(f"gate '{gate.name}': every path goes through it")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

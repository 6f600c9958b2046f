#!/usr/bin/env python3
"""Checks, in the built objects, that the program's code goes through its gates.

A pattern over the source meets a new spelling at every turn (a function pointer, connect, std::bind,
a macro, a template); an object file names every function it references, however the source wrote
the call. A links file names the functions of the libraries that go around one gate, by their
demangled names (`prefix:` for every function whose name begins so), and the objects allowed to
reference them, each with its reason (a library's member as `library(member)`, relative to the build
folder); with `forms`, a form's setupUi and retranslateUi may reference them too; with `within`, only
the program's objects under the folders it names (relative to the build folder) are checked. A function named
only in a string (setProperty("text"), QMetaObject::invokeMethod) is referenced by no object, and a
virtual call of a device or a widget names no function: neither is in reach of this check.

    check_links.py --build <build folder> --source <tree> <links file> [object or library...]

The objects are, when none is given, those <build folder>/program-objects.txt lists. The check fails
on a reference outside the allowed objects, naming the functions that make it (by the object's
relocations), and on an allowed object that holds none.
"""

import argparse
import concurrent.futures
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# The source checks' walk of the program's sources and the gates' entries; no compiled copy of them is
# left in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_gates import program_sources  # noqa: E402
from gate_entries import entries  # noqa: E402

PROGRAM_OBJECTS = "program-objects.txt"


class Links:
    def __init__(self, path):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.symbols = set()
        self.prefixes = ()
        self.allowed = {}
        self.forms = False
        self.within = ()
        for number, key, value in entries(path):
            if key == "name":
                self.name = value
            elif key == "symbol":
                self.symbols.add(value)
            elif key == "prefix":
                self.prefixes += (value,)
            elif key == "allow":
                parts = value.split(None, 1)
                if len(parts) < 2:
                    sys.exit(f"{path}:{number}: an allow line needs an object and a reason")
                self.allowed[parts[0]] = parts[1]
            elif key == "within":
                self.within += (value,)
            elif key == "forms":
                if not value:
                    sys.exit(f"{path}:{number}: forms needs a reason")
                self.forms = True
            else:
                sys.exit(f"{path}:{number}: unknown key '{key}'")
        if not self.symbols and not self.prefixes:
            sys.exit(f"{path}: the links file names no symbol")

    def names(self, symbol):
        return symbol in self.symbols or symbol.startswith(self.prefixes)


def nm_lines(nm, path, *options):
    """{member: [(kind, name)]} of nm's listing of an archive ({"": [...]} of an object), in the
    order of each symbol table; None when nm fails."""
    try:
        run = subprocess.run([nm, "--no-sort", *options, path], capture_output=True, text=True)
    except OSError:
        return None
    if run.returncode != 0:
        return None
    members = {}
    member = ""
    for line in run.stdout.splitlines():
        if line.endswith(":") and not line.startswith(" "):
            member = line[:-1]
            members.setdefault(member, [])
        elif line.strip():
            fields = line.split(None, 2) if not line.startswith(" ") else [""] + line.split(None, 1)
            if len(fields) == 3:
                members.setdefault(member, []).append((fields[1], fields[2]))
    return members


class Symbols:
    """The symbols of an object, named as nm demangles them: the undefined ones, and the demangled
    name of each mangled one, so that a caller is named as the functions it calls are."""

    def __init__(self, mangled, demangled):
        self.undefined = [name for kind, name in demangled if kind == "U"]
        self.names = {m: d for (_, m), (_, d) in zip(mangled, demangled)}


def symbol_tables(nm, path):
    """{member: Symbols} of an archive, {"": Symbols} of an object; None when nm fails or its two
    listings do not pair."""
    mangled = nm_lines(nm, path)
    demangled = nm_lines(nm, path, "-C")
    if mangled is None or demangled is None or mangled.keys() != demangled.keys():
        return None
    if any(len(mangled[m]) != len(demangled[m]) for m in mangled):
        return None
    return {member: Symbols(mangled[member], demangled[member]) for member in mangled}


def archive_member(path, wanted):
    """The bytes of the member of a GNU archive named wanted."""
    with open(path, "rb") as f:
        if f.read(8) != b"!<arch>\n":
            return None
        long_names = b""
        while True:
            header = f.read(60)
            if len(header) < 60:
                return None
            name = header[:16].decode("ascii", "replace").rstrip()
            size = int(header[48:58])
            if name == "//":
                long_names = f.read(size)
            elif name.startswith("/") and name[1:].isdigit():
                start = int(name[1:])
                end = long_names.index(b"/\n", start)
                if long_names[start:end].decode() == wanted:
                    return f.read(size)
                f.seek(size, 1)
            elif name.endswith("/") and name[:-1] == wanted:
                return f.read(size)
            else:
                f.seek(size, 1)
            f.seek(size % 2, 1)


SECTION = struct.Struct("<IIQQQQIIQQ")
SYMBOL = struct.Struct("<IBBHQQ")
SHT_SYMTAB, SHT_RELA, SHT_REL, SHT_SYMTAB_SHNDX = 2, 4, 9, 18
SHF_ALLOC, SHF_EXECINSTR = 0x2, 0x4
STT_OBJECT, STT_FUNC = 1, 2
SHN_XINDEX = 0xFFFF


def c_string(data, offset):
    return data[offset:data.index(b"\0", offset)].decode("utf-8", "replace")


class ElfObject:
    """The symbols of a 64-bit little-endian ELF object and the functions that refer to them."""

    def __init__(self, data):
        if data[:6] != b"\x7fELF\x02\x01":
            raise ValueError("not a 64-bit little-endian ELF object")
        self.data = data
        shoff, = struct.unpack_from("<Q", data, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)
        first = SECTION.unpack_from(data, shoff)
        shnum = shnum or first[5]
        self.section_names = SECTION.unpack_from(
            data, shoff + (first[6] if shstrndx == SHN_XINDEX else shstrndx) * shentsize)[4]
        self.sections = [SECTION.unpack_from(data, shoff + i * shentsize) for i in range(shnum)]
        self.symtab = next(i for i, s in enumerate(self.sections) if s[1] == SHT_SYMTAB)
        symtab = self.sections[self.symtab]
        strings = self.sections[symtab[6]][4]
        extended = next((s for s in self.sections if s[1] == SHT_SYMTAB_SHNDX and s[6] == self.symtab),
                        None)
        self.undefined = {}
        self.functions = {}
        for i in range(symtab[5] // SYMBOL.size):
            name, info, _, shndx, value, size = SYMBOL.unpack_from(data, symtab[4] + i * SYMBOL.size)
            if shndx == SHN_XINDEX and extended:
                shndx, = struct.unpack_from("<I", data, extended[4] + 4 * i)
            if shndx == 0 and name:
                self.undefined[i] = c_string(data, strings + name)
            elif info & 0xF in (STT_OBJECT, STT_FUNC):
                self.functions.setdefault(shndx, []).append((value, size, c_string(data, strings + name)))

    def callers(self, wanted):
        """{undefined symbol of wanted: {function that refers to it, or "(data of <section>)"}}, by
        the relocations of the loaded sections; mangled names."""
        indexes = {i: name for i, name in self.undefined.items() if name in wanted}
        found = {}
        for kind, link, target, offset, size in ((s[1], s[6], s[7], s[4], s[5]) for s in self.sections):
            if kind not in (SHT_RELA, SHT_REL) or link != self.symtab:
                continue
            flags = self.sections[target][2]
            if not flags & SHF_ALLOC:
                continue
            entry = struct.Struct("<QQq" if kind == SHT_RELA else "<QQ")
            for fields in entry.iter_unpack(memoryview(self.data)[offset:offset + size]):
                name = indexes.get(fields[1] >> 32)
                if name is not None:
                    callers = found.setdefault(name, set())
                    caller = self.function_at(target, fields[0], flags)
                    if caller is not None:
                        callers.add(caller)
        return found

    def function_at(self, section, offset, flags):
        """The function (or data) that holds the offset; None in a class's table of virtual functions,
        which calls nothing."""
        for start, length, name in self.functions.get(section, []):
            if start <= offset < start + length:
                if name.startswith("_ZTV"):
                    return None
                if flags & SHF_EXECINSTR:
                    return name
        return f"(data of {c_string(self.data, self.section_names + self.sections[section][0])})"


def form_classes(root):
    """The classes of the forms (.ui files) of the tree's program sources."""
    classes = set()
    for path, name in program_sources(root):
        if name.endswith(".ui"):
            try:
                form = ElementTree.parse(os.path.join(root, path)).getroot().find("class")
            except ElementTree.ParseError:
                continue
            if form is not None and form.text:
                classes.add(form.text.strip())
    return classes


FORM_SETUP = re.compile(r"^((?:\w+::)*)Ui_(\w+)::(?:setupUi|retranslateUi)\(")


def form_of(caller, forms):
    """Whether the demangled caller is the setupUi or retranslateUi of one of the forms."""
    m = FORM_SETUP.match(caller)
    return bool(m) and m.group(1) + m.group(2) in forms


def object_name(build, path, member):
    relative = os.path.relpath(path, build)
    return f"{relative}({member})" if member else relative


def listed_calls(links, build, objects, nm, faults):
    """{(path, member): [symbol of the links called]} of the objects, and {(path, member): Symbols}
    of those that call one, by nm."""
    listed = {}
    tables = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        runs = {path: pool.submit(symbol_tables, nm, path) for path in objects if os.path.exists(path)}
        for path in objects:
            if path not in runs:
                faults.append(f"{os.path.relpath(path, build)}: not built")
            elif runs[path].result() is None:
                faults.append(f"{os.path.relpath(path, build)}: {nm} cannot read it")
            else:
                for member, symbols in runs[path].result().items():
                    hits = sorted({n for n in symbols.undefined if links.names(n)})
                    if hits:
                        listed[(path, member)] = hits
                        tables[(path, member)] = symbols
    return listed, tables


def callers_of(suspects, tables):
    """{(path, member): {symbol: {caller}}} of the symbols each object calls, named as nm names
    them; an object that cannot be read has none, so its calls are named without their callers."""
    found = {}
    for key, hits in suspects.items():
        path, member = key
        data = archive_member(path, member) if member else open(path, "rb").read()
        try:
            elf = ElfObject(data) if data is not None else None
        except (ValueError, StopIteration, struct.error, IndexError):
            elf = None
        names = tables[key].names
        wanted = {n for n in (elf.undefined.values() if elf else ()) if names.get(n, n) in hits}
        calls = elf.callers(wanted) if elf else {}
        found[key] = {names.get(symbol, symbol): {names.get(c, c) for c in callers}
                      for symbol, callers in calls.items()}
    return found


def check(links, build, root, objects, nm):
    faults = []
    listed, tables = listed_calls(links, build, objects, nm, faults)
    suspects = {key: hits for key, hits in listed.items()
                if object_name(build, *key) not in links.allowed}
    forms = form_classes(root) if links.forms else set()
    callers = callers_of(suspects, tables)
    for key, hits in sorted(suspects.items()):
        for symbol in hits:
            by = callers[key].get(symbol)
            outside = sorted(c for c in by or () if not form_of(c, forms))
            if by is not None and not outside:
                continue
            where = f" in {'; '.join(outside)}" if outside else ""
            faults.append(f"{object_name(build, *key)}: calls {symbol}{where}")
    held = {object_name(build, *key) for key in listed}
    for name in sorted(links.allowed):
        if name not in held:
            faults.append(f"{name}: allowed to call around the gate but holds no call")
    return faults


def listed_objects(build):
    path = os.path.join(build, PROGRAM_OBJECTS)
    if not os.path.exists(path):
        sys.exit(f"{path}: no list of the program's objects (configure the build first)")
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--nm", default="nm")
    parser.add_argument("links")
    parser.add_argument("objects", nargs="*")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    links = Links(args.links)
    objects = [os.path.abspath(o) for o in args.objects] or [
        o for o in listed_objects(build)
        if not links.within or os.path.relpath(o, build).startswith(links.within)]
    faults = check(links, build, args.source, objects, args.nm)
    if faults:
        print(f"links '{links.name}' ({os.path.basename(args.links)}): {len(faults)} faults")
        for fault in faults:
            print(f"  {fault}")
        return 1
    print(f"links '{links.name}': every call goes through the gate ({len(objects)} objects read)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

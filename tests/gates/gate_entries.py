"""The entries of a gate's file (*.gate, *.links): one "key: value" a line; blank lines and lines
starting with "#" are left out."""


def entries(path):
    """(line number, key, value) of each entry of the file, in order."""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            key, _, value = line.partition(":")
            yield number, key, value.strip()

#!/usr/bin/env python3
"""Lists the slowest test functions of a test run: the Qt Test XML logs that the test executables
write into a folder when ORVEX_TEST_TIMES names it (tests/common/TestMain.cpp).

    slowest_functions.py <folder> [count]
"""

import glob
import os
import sys
import xml.etree.ElementTree as ElementTree


def durations(folder):
    for path in glob.glob(os.path.join(folder, "*.xml")):
        # <executable>.<class>.xml, or <executable>.<class>.part<i>.xml for a part of a folder's run
        executable, test_class = os.path.basename(path)[:-len(".xml")].split(".")[:2]
        try:
            root = ElementTree.parse(path).getroot()
        except ElementTree.ParseError:
            continue  # a log cut short by an aborted run
        for function in root.iter("TestFunction"):
            duration = function.find("Duration")
            if duration is not None:
                yield (float(duration.get("msecs")) / 1000.0,
                       f"{executable} {test_class}::{function.get('name')}")


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    for seconds, name in sorted(durations(folder), reverse=True)[:count]:
        print(f"{seconds:8.1f} s  {name}")


if __name__ == "__main__":
    main()

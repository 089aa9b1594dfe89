#!/usr/bin/env python3
"""Writes a synthetic profile catalog of N rows: make_catalog.py N OUT.

The rows cycle over the real type texts of src/calc/profile_types.h, so every
type list of the window fills, and as in the shipped catalog the tubes (type 23)
hold over a quarter of them; numeric fields are declared r8 as in the
shipped catalog, and the figures grow with the designation so they stay valid.
"""
import pathlib
import re
import sys
from xml.sax.saxutils import quoteattr

TYPES_HEADER = pathlib.Path(__file__).resolve().parent.parent / "src/calc/profile_types.h"

HEAD = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="Type" fieldtype="string" WIDTH="100"/><FIELD attrname="Marka" fieldtype="string" WIDTH="30"/>
<FIELD attrname="Ts" fieldtype="r8"/><FIELD attrname="Tf" fieldtype="r8"/><FIELD attrname="Ix" fieldtype="r8"/><FIELD attrname="Wx" fieldtype="r8"/><FIELD attrname="P" fieldtype="r8"/>
</FIELDS><PARAMS/></METADATA><ROWDATA>
"""
TUBES = 23
TAIL = "</ROWDATA></DATAPACKET>\n"


def type_texts():
    text = TYPES_HEADER.read_text(encoding="utf-8")
    array = text[text.index("kProfileTypeNames{"):]
    array = array[: array.index("};")]
    return re.findall(r'"((?:[^"\\]|\\.)*)"', array)


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit():
        sys.exit("usage: make_catalog.py ROWS OUT")
    rows = int(sys.argv[1])
    types = type_texts()
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write(HEAD)
        sizes = [0] * len(types)
        for i in range(rows):
            type_index = TUBES if i % 4 == 0 else i % len(types)
            sizes[type_index] += 1
            size = sizes[type_index]  # the size-th designation of its type
            height = 10 * size
            ts = round(0.2 + 0.01 * (size % 50), 2)
            tf = round(0.3 + 0.01 * (size % 70), 2)
            ix = round(0.05 * height ** 3 / 12 + size, 3)
            wx = round(ix / (height / 2), 3)
            p = round(0.785 * (height * ts + 2 * height * tf / 3) / 10, 3)
            out.write(f'<ROW Type={quoteattr(types[type_index])} Marka="{height}x{size}" '
                      f'Ts="{ts}" Tf="{tf}" Ix="{ix}" Wx="{wx}" P="{p}"/>\n')
        out.write(TAIL)


if __name__ == "__main__":
    main()

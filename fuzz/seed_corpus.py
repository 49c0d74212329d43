#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# seed_corpus.py XLSX_PARTS_DIR XLS_DIR: writes the fuzz targets' seed corpus: the test
# fixtures (each .xlsx as its parts, see xlsx_parts.h; each .xls as it is) and hostile
# workbooks the reader once failed on.
import pathlib
import struct
import sys
import zipfile

here = pathlib.Path(__file__).resolve().parent
fixtures = here.parent / "tests" / "records" / "fixtures"
parts_dir = pathlib.Path(sys.argv[1])
xls_dir = pathlib.Path(sys.argv[2])
parts_dir.mkdir(parents=True, exist_ok=True)
xls_dir.mkdir(parents=True, exist_ok=True)


def as_parts(parts):
    return b"\n".join(b"@@@ " + name.encode() + b"\n" + data for name, data in parts)


for path in sorted(fixtures.glob("*.xlsx")):
    with zipfile.ZipFile(path) as package:
        parts = [(n, package.read(n)) for n in package.namelist() if not n.endswith("/")]
    (parts_dir / (path.stem + ".txt")).write_bytes(as_parts(parts))
for path in sorted(fixtures.glob("*.xls")):
    (xls_dir / path.name).write_bytes(path.read_bytes())

WORKBOOK = (b'<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
            b'relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets>'
            b'</workbook>')
TYPES = b"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def relationships(*targets):
    return (b"<Relationships>" + b"".join(
        b'<Relationship Id="rId%d" Type="%s%s" Target="%s"/>' % (i + 1, TYPES, kind, target)
        for i, (kind, target) in enumerate(targets)) + b"</Relationships>")


def workbook(sheet_data, strings=None, sheet_target=b"worksheets/sheet1.xml", package=None):
    targets = [(b"worksheet", sheet_target)]
    parts = []
    if package is not None:
        parts.append(("_rels/.rels", package))
    if strings is not None:
        targets.append((b"sharedStrings", b"sharedStrings.xml"))
        parts.append(("xl/sharedStrings.xml", b"<sst>" + strings + b"</sst>"))
    parts += [("xl/workbook.xml", WORKBOOK),
              ("xl/_rels/workbook.xml.rels", relationships(*targets)),
              ("xl/worksheets/sheet1.xml",
               b"<worksheet><sheetData>" + sheet_data + b"</sheetData></worksheet>")]
    return as_parts(parts)


A1_SHARED = b'<row r="1"><c r="A1" t="s"><v>0</v></c></row>'
NESTED = b"<t>" + b"<b>" * 5000 + b"x" + b"</b>" * 5000 + b"</t>"
seeds = {
    "workbook_above_root": workbook(A1_SHARED, b"<si><t>x</t></si>",
                                    package=relationships((b"officeDocument", b".."))),
    "sheet_above_root": workbook(A1_SHARED, b"<si><t>x</t></si>",
                                 sheet_target=b"../../../../worksheets/sheet1.xml"),
    "nested_inline_text": workbook(b'<row r="1"><c r="A1" t="inlineStr"><is>' + NESTED +
                                   b"</is></c></row>"),
    "nested_shared_text": workbook(A1_SHARED, b"<si>" + NESTED + b"</si>"),
    "inflating_parts": workbook(b'<row r="1"><c r="A1" t="str"><v>' + b"a" * 28000 +
                                b"</v></c></row>", b"<si><t>" + b"b" * 28000 + b"</t></si>"),
    "cell_at_last_row": workbook(b'<row r="1048576"><c r="A1048576" t="s"><v>0</v></c></row>',
                                 b"<si><t>x</t></si>"),
}
for name, text in seeds.items():
    (parts_dir / (name + ".txt")).write_bytes(text)


def record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


# A bare worksheet stream as the clinic's export writes it: BOF, CODEPAGE, LABEL, EOF.
label = "甘草".encode("gbk")
(xls_dir / "bare_stream.xls").write_bytes(
    record(0x0809, struct.pack("<HHHH", 0x0500, 0x0010, 0, 0)) +
    record(0x0042, struct.pack("<H", 936)) +
    record(0x0204, struct.pack("<HHHH", 0, 0, 0, len(label)) + label) + record(0x000A, b""))

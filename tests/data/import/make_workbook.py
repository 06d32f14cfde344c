#!/usr/bin/python3
"""Makes two_sheets.xlsx, the import tests' workbook, with openpyxl (Debian's python3-openpyxl).

openpyxl writes every text as a shared string and a formula without its value, so the result is
patched as a spreadsheet program saves it: the formula gets its cached value and one cell holds
an inline string.
"""
import re
import sys
import zipfile

from openpyxl import Workbook

out = sys.argv[1] if len(sys.argv) > 1 else "two_sheets.xlsx"

book = Workbook()
charges = book.active
charges.title = "Charges"
charges.append(["Jurisdiction", "Folio Number", "Name", "Amount", "Type", "Note"])
charges.append([723, 12345.678, "SMITH, JOHN", "=100+20.5", "Garbage", "BLUE BIN"])
charges.append(["INLINE", "12346", "DOE JANE", 85.5, "Water", None])
# Row 4 is left empty; row 5 is refused for its jurisdiction.
charges["A5"] = 999
charges["B5"] = 1
charges["C5"] = "NOBODY"
charges["D5"] = 0.1
charges["E5"] = "Sewer"
other = book.create_sheet("Other")
other["A1"] = "Only"
other["B2"] = 0.1 + 0.2
book.save(out)

with zipfile.ZipFile(out) as z:
    names = z.namelist()
    parts = {name: z.read(name) for name in names}

# This openpyxl writes texts inline: all but A3 become shared strings, as spreadsheet programs
# keep them.
sheet = parts["xl/worksheets/sheet1.xml"].decode()
shared = []


def to_shared(match):
    cell, text = match.group(1), match.group(2)
    if cell == "A3":
        return match.group(0).replace("INLINE", "723")
    if text not in shared:
        shared.append(text)
    return '<c r="%s" t="s"><v>%d</v></c>' % (cell, shared.index(text))


sheet = re.sub(r'<c r="([A-Z]+[0-9]+)" t="inlineStr"><is><t>([^<]*)</t></is></c>', to_shared, sheet)
sheet, n = re.subn(r"<f>100\+20\.5</f>(<v\s*/>|<v></v>)?", "<f>100+20.5</f><v>120.5</v>", sheet)
assert n == 1, "formula not found"
parts["xl/worksheets/sheet1.xml"] = sheet.encode()
parts["xl/sharedStrings.xml"] = (
    '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" '
    'uniqueCount="%d">%s</sst>' % (len(shared), len(shared),
                                   "".join("<si><t>%s</t></si>" % t for t in shared))).encode()
types = parts["[Content_Types].xml"].decode()
parts["[Content_Types].xml"] = types.replace(
    "</Types>",
    '<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
    'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>').encode()
rels = parts["xl/_rels/workbook.xml.rels"].decode()
parts["xl/_rels/workbook.xml.rels"] = rels.replace(
    "</Relationships>",
    '<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
    'sharedStrings" Target="sharedStrings.xml" Id="rId9"/></Relationships>').encode()
# A number as a spreadsheet program may store it, in exponent form.
other = parts["xl/worksheets/sheet2.xml"].decode()
other, n = re.subn(r"<v>0\.3[0-9]*</v>", "<v>1.5E+2</v>", other)
assert n == 1, "number not found"
parts["xl/worksheets/sheet2.xml"] = other.encode()

with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for name in names:
        z.writestr(name, parts[name])
    z.writestr("xl/sharedStrings.xml", parts["xl/sharedStrings.xml"])

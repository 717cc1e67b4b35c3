#!/usr/bin/env python3
"""Reads a .xls (xlrd) or .xlsx (openpyxl) file back and prints its cells as JSON.

Usage: readsheet.py FILE [EDGE]  -- with EDGE, only the first and last EDGE rows of each
sheet are listed (row counts are always given). Cells are [kind, value, number format];
kind is empty, text, number, date or bool; dates are ISO texts.
"""
import json
import sys


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        rows = []
        for r in range(sheet.nrows):
            cells = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    cells.append(["text", cell.value, fmt])
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    cells.append(["number", cell.value, fmt])
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    t = xlrd.xldate_as_tuple(cell.value, book.datemode)
                    text = "%04d-%02d-%02d" % t[:3]
                    if t[3:] != (0, 0, 0):
                        text += " %02d:%02d:%02d" % t[3:]
                    cells.append(["date", text, fmt])
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    cells.append(["bool", bool(cell.value), fmt])
                else:
                    cells.append(["empty", None, fmt])
            rows.append(cells)
        sheets.append({"name": sheet.name, "nrows": sheet.nrows, "ncols": sheet.ncols,
                       "rows": rows})
    return sheets


def read_xlsx(path):
    import datetime
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=True)
    sheets = []
    for sheet in book.worksheets:
        rows = []
        ncols = 0
        for row in sheet.iter_rows():
            cells = []
            for cell in row:
                v = cell.value
                fmt = cell.number_format if v is not None else ""
                if v is None:
                    cells.append(["empty", None, fmt])
                elif isinstance(v, bool):
                    cells.append(["bool", v, fmt])
                elif isinstance(v, (int, float)):
                    cells.append(["number", float(v), fmt])
                elif isinstance(v, datetime.datetime):
                    text = v.strftime("%Y-%m-%d")
                    if v.time() != datetime.time(0, 0):
                        text += v.strftime(" %H:%M:%S")
                    cells.append(["date", text, fmt])
                else:
                    cells.append(["text", str(v), fmt])
            ncols = max(ncols, len(cells))
            rows.append(cells)
        sheets.append({"name": sheet.title, "nrows": len(rows), "ncols": ncols, "rows": rows})
    return sheets


def main():
    path = sys.argv[1]
    edge = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    sheets = read_xlsx(path) if path.lower().endswith(".xlsx") else read_xls(path)
    for s in sheets:
        indexed = list(enumerate(s["rows"]))
        if edge and len(indexed) > 2 * edge:
            indexed = indexed[:edge] + indexed[-edge:]
        s["rows"] = [{"index": i, "cells": cells} for i, cells in indexed]
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main()

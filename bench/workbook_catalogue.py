#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# make OUT: writes a catalogue of 10,000 rows x 8 columns with openpyxl.
# time FILE...: reads each file with openpyxl five times, in the default mode and read-only,
# and prints "FILE default_ms read_only_ms" with the medians.
import statistics
import sys
import time

import openpyxl

if sys.argv[1] == "make":
    wb = openpyxl.Workbook()
    ws = wb.active
    for i in range(10000):
        ws.append([f"新药{i}", f"0.{i % 9 + 1}g×{i % 48 + 1}粒", "盒", "口服 一次2粒 一日3次",
                   12.5 + i % 100, f"A{i % 40}", f"xy{i}", "西成药·抗生素"])
    wb.save(sys.argv[2])
    sys.exit(0)


def read(path, read_only):
    start = time.perf_counter()
    wb = openpyxl.load_workbook(path, read_only=read_only)
    cells = sum(1 for row in wb.active.iter_rows(values_only=True) for value in row
                if value is not None)
    wb.close()
    assert cells == 80000, cells
    return (time.perf_counter() - start) * 1000


for path in sys.argv[2:]:
    default = statistics.median(read(path, False) for _ in range(5))
    read_only = statistics.median(read(path, True) for _ in range(5))
    print(path, f"{default:.1f}", f"{read_only:.1f}")

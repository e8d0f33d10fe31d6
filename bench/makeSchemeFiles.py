#!/usr/bin/env python3
"""Writes large user scheme files into a program folder's UserSet, as the scheme managers write them (GBK, CRLF):
Areas.txt (interval schemes of three zones), Matrix.txt (11 x 3 matrices) and Expression.txt (expressions of some
80 characters with their names), each of about the given size in MB (default 10). Used by the benchmarks; the
files are never kept in the repository.

    bench/makeSchemeFiles.py <program folder> [MB] [Areas|Matrix|Expression ...]
"""
import os
import sys

KINDS = ("Areas", "Matrix", "Expression")


def area_scheme(n):
    lines = [f"[Area{n}]", f"Name=区间方案{n}", "aCount=3"]
    for z in range(1, 4):
        numbers = " ".join(str(11 * z - 11 + k) for k in range(1, 12))
        lines += [f"aName{z}=第{z}区", f"aNo{z}={numbers}"]
    return lines


def matrix_scheme(n):
    lines = [f"[matrix{n}]", f"Name=行列图{n}", "ColCount=11", "RowCount=3"]
    for r in range(1, 34):
        lines += [f"Col{r}={(r - 1 + n) % 11 + 1}", f"Row{r}={(r - 1) // 11 + 1}"]
    return lines


EXPRESSION_PARTS = ("①+②+③", "(④-①) MOD 3", "⑤*2-⑥", "ABS(③-②)", "IF ①>16 THEN 1 ELSE 0", "(①+⑥) DIV 2")


def expression(n):
    parts = [EXPRESSION_PARTS[(n + k) % len(EXPRESSION_PARTS)] for k in range(4)]
    return [f"Exp{n}=(" + ") + (".join(parts) + f") + {n % 97}", f"Name{n}=表达式{n}"]


def write(path, make, section_lines, size, tail):
    """Schemes from make(1), make(2), … until the file holds about size bytes."""
    out = bytearray()
    for line in section_lines:
        out += line.encode("gbk") + b"\r\n"
    n = 0
    while len(out) < size:
        n += 1
        for line in make(n):
            out += line.encode("gbk") + b"\r\n"
    for line in tail:
        out += line.encode("gbk") + b"\r\n"
    with open(path, "wb") as f:
        f.write(out)
    return n


def write_all(folder, megabytes, kinds=KINDS):
    size = int(megabytes * 1_000_000)
    user_set = os.path.join(folder, "UserSet")
    os.makedirs(user_set, exist_ok=True)
    for kind in kinds:
        path = os.path.join(user_set, kind + ".txt")
        if kind == "Areas":
            count = write(path, area_scheme, [], size, ["[Used]", "idx=1"])
        elif kind == "Matrix":
            count = write(path, matrix_scheme, [], size, ["[Used]", "idx=1"])
        elif kind == "Expression":
            count = write(path, expression, ["[Expression]"], size, ["Used=1"])
        else:
            sys.exit(f"unknown kind {kind}")
        print(f"{path}: {count} schemes, {os.path.getsize(path) / 1e6:.1f} MB")


def main():
    write_all(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 10, sys.argv[3:] or KINDS)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Writes a Kelmar-like report of about SIZE_MB megabytes for the benchmark:
OEM 866 text, CR LF line ends, lines of 136 columns with Cyrillic and
box-drawing characters, a form feed and a heading every 60 lines.

    make_report.py OUT SIZE_MB"""
import sys

NAMES = ["Мука пшеничная в/с", "Сахар-песок", "Масло подсолнечное", "Крупа гречневая"]


def main():
    path, mb = sys.argv[1], float(sys.argv[2])
    out, size, row = [], 0, 0
    while size < mb * 1048576:
        if row % 60 == 0:
            line = "\f" if row else ""
            line += "Ведомость остатков товаров на складе, лист %d" % (row // 60 + 1)
        else:
            line = "║ %6d │ %-40s │ %12d │ %12.2f │ %14.2f ║" % (
                row, NAMES[row % 4], row * 7, row * 1.5, row * 10.5)
            line += " " * (136 - len(line))
        data = (line + "\r\n").encode("cp866")
        out.append(data)
        size += len(data)
        row += 1
    with open(path, "wb") as f:
        f.write(b"".join(out))


if __name__ == "__main__":
    main()

# SPDX-License-Identifier: GPL-3.0-or-later
# The tables the speech benchmarks print: for each kind of key, the median of its values, the
# worst, optionally the least, and how many there were.
import statistics


def table(title, by_kind, least=False, unit=", ms"):
    print(title + "%s (median, worst, %scount):" % (unit, "least, " if least else ""))
    for kind, values in by_kind.items():
        columns = [statistics.median(values), max(values)] + ([min(values)] if least else [])
        print("  %-16s" % kind + "".join(" %6.1f" % value for value in columns) +
              " %3d" % len(values))

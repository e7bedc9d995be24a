"""What the golden-file extractors share: write the golden file from the design text, or compare a data file with it.

Each extractor gives its extract (design text to rows, in the data file's
form), its rows_of (a file's text to the rows it compares) and the name of
its table for the failure message.
"""
import sys


def cells(line):
    """The cells of a row of a design text's table."""
    return [c.strip() for c in line.strip().strip("|").split("|")]


def table_after(lines, head):
    """The rows (as cells) of the first table whose header line matches head."""
    for i, line in enumerate(lines):
        if head.match(line):
            rows = []
            for row in lines[i + 2:]:
                if not row.startswith("|"):
                    break
                rows.append(cells(row))
            return rows
    raise SystemExit("table not found: " + head.pattern)


def compare(golden_rows, data_rows, table):
    """0 when the rows are the same; else 1, the differing rows written to stderr."""
    if golden_rows == data_rows:
        return 0
    for a, b in zip(golden_rows, data_rows):
        if a != b:
            print("golden: %s\ndata:   %s" % (a, b), file=sys.stderr)
    if len(golden_rows) != len(data_rows):
        print("golden has %d rows, the data %d" % (len(golden_rows), len(data_rows)), file=sys.stderr)
    print("the %s differs from the design text's" % table, file=sys.stderr)
    return 1


def write(design, out, extract, writer):
    """Writes the golden file out from the design text's file."""
    with open(design, encoding="utf-8") as source:
        rows = extract(source.read())
    with open(out, "w", encoding="utf-8") as target:
        target.write("# Written by tools/%s from the design text.\n" % writer)
        target.write("\n".join(rows) + "\n")
    return 0


def main(argv, usage, extract, rows_of, table, writer):
    if len(argv) == 4 and argv[1] == "--compare":
        golden, data = (open(p, encoding="utf-8").read() for p in argv[2:])
        return compare(rows_of(golden), rows_of(data), table)
    if len(argv) != 3:
        print(usage, file=sys.stderr)
        return 2
    return write(argv[1], argv[2], extract, writer)

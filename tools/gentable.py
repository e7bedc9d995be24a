"""What the table generators share: the error a data file raises and the command line.

Each generator gives its parse (data text to table), generate (table to C++
text) and self_test; main reads TABLE, writes OUT, or runs --self-test.
"""
import sys


class TableError(Exception):
    pass


def main(argv, usage, parse, generate, self_test):
    if argv[1:] == ["--self-test"]:
        self_test()
        return 0
    if len(argv) != 3:
        print(usage, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as source:
        try:
            table = parse(source.read())
        except TableError as error:
            print(f"{argv[1]}: {error}", file=sys.stderr)
            return 1
    # Generated before OUT is opened: a table that fails leaves OUT as it was.
    text = generate(table)
    with open(argv[2], "w", encoding="utf-8") as target:
        target.write(text)
    return 0

"""What the table generators share: the error a data file raises and the command line.

Each generator gives its parse (data text to table), generate (table to C++
text) and self_test; main reads TABLE, writes OUT, or runs --self-test. A
generator of several data files says how many: parse takes their texts in
the order of the command line.
"""
import sys


class TableError(Exception):
    pass


def main(argv, usage, parse, generate, self_test, tables=1):
    if argv[1:] == ["--self-test"]:
        self_test()
        return 0
    if len(argv) != tables + 2:
        print(usage, file=sys.stderr)
        return 2
    texts = []
    for name in argv[1:-1]:
        with open(name, encoding="utf-8") as source:
            texts.append(source.read())
    try:
        table = parse(*texts)
    except TableError as error:
        print(f"{' '.join(argv[1:-1])}: {error}", file=sys.stderr)
        return 1
    # Generated before OUT is opened: a table that fails leaves OUT as it was.
    text = generate(table)
    with open(argv[-1], "w", encoding="utf-8") as target:
        target.write(text)
    return 0


def data_rows(text):
    """(line number, tab-separated fields) of each line of a data file, blank lines and # comments left out."""
    for number, line in enumerate(text.splitlines(), 1):
        if line.strip() and not line.startswith("#"):
            yield number, line.split("\t")


def c_string(data):
    """A C++ string literal of text (as UTF-8) or bytes, non-printing bytes as octal escapes."""
    out = '"'
    for byte in data.encode("utf-8") if isinstance(data, str) else data:
        c = chr(byte)
        if c in '"\\':
            out += "\\" + c
        elif 0x20 <= byte < 0x7F:
            out += c
        else:
            out += f"\\{byte:03o}"
    return out + '"'


def assert_refused(parse, texts, errors=(TableError,)):
    """A self-test's check that parse refuses every one of the bad tables."""
    for bad in texts:
        try:
            parse(bad)
        except errors:
            continue
        raise AssertionError("a bad table was accepted")

#!/usr/bin/env python3
"""Reads XMD exchange files apart from the C++ reader, to check what the program writes.

An XMD file is one element a line, each line indented by tabs to its depth: the root "XMD"
at depth 0, its "HEADER" block ("VERSION" 1, "CHARSET", "CREATOR", "CONTENT_TYPE",
"CONTENT_VERS", "DATE"), then the content. Lines end with CR, and CR LF for the "WIN"
character set; texts are in the header's character set (MAC: Mac Roman, WIN: Windows-1252,
UTF8) with CR, LF and tab written "<CR>", "<LF>" and "<TAB>". A file may end before its
closing "XMD" tag (a journal still taking events), never inside another block.

  read-xmd.py FILE|FOLDER...   reads every .xmd file (folders searched whole, "." names too);
                               exit 1 naming each file that does not read
  read-xmd.py --dump FILE      prints the tree, one node a line
  read-xmd.py --self-test
"""
import os
import sys

CHARSETS = {"MAC": "mac_roman", "WIN": "cp1252", "UTF8": "utf-8"}
HEADER = ["VERSION", "CHARSET", "CREATOR", "CONTENT_TYPE", "CONTENT_VERS", "DATE"]


class XMDError(Exception):
    pass


def decode_text(text):
    return text.replace("<CR>", "\r").replace("<LF>", "\n").replace("<TAB>", "\t")


def split_lines(data):
    """The lines and the line end the file uses (CR, or CR LF throughout)."""
    crlf = b"\r\n" in data
    end = b"\r\n" if crlf else b"\r"
    rest = data.replace(b"\r\n", b"") if crlf else data
    if b"\n" in rest or (crlf and b"\r" in rest):
        raise XMDError("line ends of two kinds")
    lines = data.split(end)
    if lines and lines[-1] == b"":
        lines.pop()
    elif lines:
        raise XMDError("last line without its line end")
    return lines, crlf


def parse_line(raw, encoding, number):
    """(depth, kind, tag, value): kind "open", "close" or "element"."""
    depth = len(raw) - len(raw.lstrip(b"\t"))
    try:
        line = raw[depth:].decode(encoding)
    except UnicodeDecodeError as e:
        raise XMDError(f"line {number}: not {encoding}: {e}")
    if not line.startswith("<") or ">" not in line:
        raise XMDError(f"line {number}: not a tag: {line!r}")
    close = line.startswith("</")
    tag = line[2 if close else 1:line.index(">")]
    if not tag:
        raise XMDError(f"line {number}: empty tag")
    rest = line[line.index(">") + 1:]
    if close:
        if rest:
            raise XMDError(f"line {number}: text after a closing tag")
        return depth, "close", tag, None
    if not rest:
        return depth, "open", tag, None
    if not rest.endswith(f"</{tag}>"):
        raise XMDError(f"line {number}: element {tag} not closed on its line")
    return depth, "element", tag, decode_text(rest[:-len(tag) - 3])


def read_xmd(data):
    """The tree of a file: (tag, children or text), with its header as a dict."""
    lines, crlf = split_lines(data)
    if not lines or lines[0] != b"<XMD>":
        raise XMDError("no opening XMD tag")
    # The header is ASCII: read it before the character set is known.
    header = {}
    if len(lines) < 2 or lines[1] != b"\t<HEADER>":
        raise XMDError("no HEADER block")
    at = 2
    while at < len(lines) and lines[at] != b"\t</HEADER>":
        depth, kind, tag, value = parse_line(lines[at], "latin-1", at + 1)
        if depth != 2 or kind != "element":
            raise XMDError(f"line {at + 1}: HEADER holds elements only")
        header[tag] = value
        at += 1
    if at == len(lines):
        raise XMDError("HEADER not closed")
    missing = [name for name in HEADER if name not in header]
    if missing:
        raise XMDError("HEADER without " + ", ".join(missing))
    if header["VERSION"] != "1":
        raise XMDError(f"VERSION {header['VERSION']}")
    if header["CHARSET"] not in CHARSETS:
        raise XMDError(f"CHARSET {header['CHARSET']}")
    if crlf != (header["CHARSET"] == "WIN"):
        raise XMDError("line ends not those of " + header["CHARSET"])
    encoding = CHARSETS[header["CHARSET"]]
    root = ("XMD", [])
    stack = [root]
    closed = False
    for number in range(at + 2, len(lines) + 1):
        if closed:
            raise XMDError(f"line {number}: after the closing XMD tag")
        depth, kind, tag, value = parse_line(lines[number - 1], encoding, number)
        expected = len(stack) - (1 if kind == "close" else 0)
        if depth != expected:
            raise XMDError(f"line {number}: depth {depth} instead of {expected}")
        if kind == "open":
            node = (tag, [])
            stack[-1][1].append(node)
            stack.append(node)
        elif kind == "element":
            stack[-1][1].append((tag, value))
        else:
            if stack[-1][0] != tag:
                raise XMDError(f"line {number}: {tag} closed inside {stack[-1][0]}")
            stack.pop()
            closed = not stack
    if len(stack) > 1:
        raise XMDError(f"file ends inside {stack[-1][0]}")
    return header, root


def dump(node, depth=0):
    tag, content = node
    if isinstance(content, list):
        print("  " * depth + tag)
        for child in content:
            dump(child, depth + 1)
    else:
        print("  " * depth + f"{tag} = {content!r}")


def files_of(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, _, names in sorted(os.walk(path)):
                for name in sorted(names):
                    if name.endswith(".xmd"):
                        yield os.path.join(folder, name)
        else:
            yield path


def self_test():
    def mac(lines, end=b"\r", charset=b"MAC"):
        head = [b"<XMD>", b"\t<HEADER>", b"\t\t<VERSION>1</VERSION>", b"\t\t<CHARSET>" + charset + b"</CHARSET>",
                b"\t\t<CREATOR>QLM5</CREATOR>", b"\t\t<CONTENT_TYPE>SYNCHRO</CONTENT_TYPE>",
                b"\t\t<CONTENT_VERS>2</CONTENT_VERS>", b"\t\t<DATE>15/03/24</DATE>", b"\t</HEADER>"]
        return end.join(head + lines) + end

    event = [b"\t<ADD_TIERS>", b"\t\t<NAME>Andr\x8e<TAB>et<CR>fils</NAME>", b"\t</ADD_TIERS>"]
    header, root = read_xmd(mac(event + [b"</XMD>"]))
    assert header["CONTENT_TYPE"] == "SYNCHRO", header
    assert root == ("XMD", [("ADD_TIERS", [("NAME", "André\tet\rfils")])]), root
    # A journal still taking events has no closing tag.
    assert read_xmd(mac(event))[1][1][0][0] == "ADD_TIERS"
    # Windows text with CR LF.
    assert read_xmd(mac([b"\t<NAME>Andr\xe9</NAME>", b"</XMD>"], b"\r\n", b"WIN"))[1] == ("XMD", [("NAME", "André")])
    bad = {
        "cut inside a block": mac(event[:2]),
        "wrong depth": mac([b"\t<ADD_TIERS>", b"\t<NAME>x</NAME>", b"\t</ADD_TIERS>"]),
        "crossed tags": mac([b"\t<A>", b"\t\t<B>", b"\t</A>", b"</XMD>"]),
        "element not closed": mac([b"\t<NAME>x</NOM>"]),
        "version 2": mac([]).replace(b"<VERSION>1", b"<VERSION>2"),
        "CR LF in a MAC file": mac([], b"\r\n"),
        "cut line": mac(event)[:-1],
        "after the end": mac([b"</XMD>", b"\t<A>x</A>"]),
    }
    for name, data in bad.items():
        try:
            read_xmd(data)
        except XMDError:
            continue
        raise AssertionError(f"{name}: read")
    print("read-xmd self-test: ok")


def main(argv):
    if argv[1:] == ["--self-test"]:
        self_test()
        return 0
    if len(argv) == 3 and argv[1] == "--dump":
        with open(argv[2], "rb") as f:
            dump(read_xmd(f.read())[1])
        return 0
    failed = 0
    count = 0
    for path in files_of(argv[1:]):
        count += 1
        try:
            with open(path, "rb") as f:
                read_xmd(f.read())
        except (XMDError, OSError) as e:
            print(f"{path}: {e}")
            failed += 1
    print(f"read-xmd: {count} files, {failed} unreadable")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

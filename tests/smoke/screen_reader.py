#!/usr/bin/python3
"""A screen reader's queries, without pause: an AT-SPI client (gi's Atspi) that walks the whole
accessible tree of the applications named, again and again, until the stop file exists, asking of
every node what a reader asks (name, description, role, states, place in its parent, attributes,
relations, screen rectangle, text, value, actions, a table's size, titles and cells).

A node that claims a child it does not give is a fault: the same child count and the same null child
at that index twice in a row (a tree that changes between two questions gives a child again, or
counts otherwise). What the program answers with an error (a node gone between two questions, a
reply late while it is busy) is counted apart.

After each whole walk the count of walks goes to the walks file, which a program's scenario reads to
know that the tree was read whole since it last acted; the totals and the first null children go to
the report file at the end. With a focus file, every object the program says gains the focus is written
there as it is heard, a line each: its role and its name, which a scenario reads to know what the reader
would say.

Usage: screen_reader.py <application name> <stop file> <walks file> <report file> [<focus file>]
"""
import os
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The interfaces' getters are asked by their old names, which every libatspi still answers.
warnings.filterwarnings("ignore", category=DeprecationWarning)

# A node's children are all asked for (every index answers a child or not); past this many, the
# details of a child are read for the first and the last ones only, so that a list of a thousand
# cells costs a walk as much as one of sixty.
DETAILED_CHILDREN = 40
DETAILED_LAST = 5
# A table's titles and cells asked through its table interface.
TABLE_ROWS, TABLE_COLUMNS = 8, 30
TEXT_ROLES = {"text", "entry", "label", "static", "paragraph", "password text", "editbar", "heading"}
TABLE_ROLES = {"table", "tree table", "list", "tree"}
DEEPEST = 80


def heard_focus(focus_file):
    """The objects that gain the focus, as the bus tells them, each written at once."""
    def heard(event):
        if event.detail1 != 1:
            return
        try:
            role, name = event.source.get_role_name(), event.source.get_name() or ""
        except GLib.Error:
            return
        with open(focus_file, "a") as out:
            out.write("%s\t%s\n" % (role, name.replace("\n", " ")))
    listener = Atspi.EventListener.new(heard)
    listener.register("object:state-changed:focused")
    return listener


def pump():
    """The events the bus has brought meanwhile, heard between two questions."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def ask(question):
    """A question to an interface the node may lack: its error is no fault of the program."""
    try:
        question()
    except GLib.Error:
        pass


class Walk:
    def __init__(self):
        self.nodes = 0
        self.nulls = 0
        self.errors = 0
        self.cells = 0
        self.null_examples = []

    def read(self, node, role):
        node.get_description()
        node.get_state_set()
        # An interface's questions asked straight (asking first which interfaces a node has costs a
        # reply per interface); a node without that interface answers with an error, not counted.
        ask(lambda: Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN))
        if role in TEXT_ROLES:
            ask(lambda: Atspi.Text.get_text(node, 0, min(Atspi.Text.get_character_count(node), 400)))
        if role in TABLE_ROLES:
            ask(lambda: self.read_table(node))

    def read_table(self, table):
        rows, columns = Atspi.Table.get_n_rows(table), Atspi.Table.get_n_columns(table)
        for column in range(min(columns, TABLE_COLUMNS)):
            Atspi.Table.get_column_header(table, column)
            Atspi.Table.get_column_description(table, column)
        for row in range(min(rows, TABLE_ROWS)):
            Atspi.Table.get_row_header(table, row)
            Atspi.Table.get_row_description(table, row)
            for column in range(min(columns, TABLE_COLUMNS)):
                cell = Atspi.Table.get_accessible_at(table, row, column)
                if cell:
                    cell.get_name()
                    self.cells += 1

    def walk(self, node, path, depth, detailed=True):
        if depth > DEEPEST:
            return
        try:
            role = node.get_role_name()
            name = node.get_name() or ""
            if detailed:
                self.read(node, role)
            count = node.get_child_count()
        except GLib.Error:
            self.errors += 1
            return
        self.nodes += 1
        pump()
        here = "%s/%s%s" % (path, role, "[%s]" % name[:40] if name else "")
        for index in range(count):
            try:
                child = node.get_child_at_index(index)
                if child is None:
                    # Asked again: a tree that changed in between answers otherwise.
                    again = node.get_child_count()
                    if again == count and node.get_child_at_index(index) is None:
                        self.nulls += 1
                        if len(self.null_examples) < 40:
                            self.null_examples.append("%s: child %d of %d" % (here, index, count))
                    continue
                shown = index < DETAILED_CHILDREN or index >= count - DETAILED_LAST
                self.walk(child, here, depth + 1, shown)
            except GLib.Error:
                self.errors += 1


def applications(names):
    desktop = Atspi.get_desktop(0)
    found = []
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and (application.get_name() or "") in names:
            # Every question goes to the program, none is answered from the client's cache.
            application.set_cache_mask(Atspi.Cache.NONE)
            found.append(application)
    return found


def main():
    name, stop, walks_file, report = sys.argv[1:5]
    # Kept while the reader runs: the bus tells it the focus changes.
    listener = heard_focus(sys.argv[5]) if len(sys.argv) > 5 else None
    total = Walk()
    start = time.monotonic()
    walks = 0
    while not os.path.exists(stop):
        try:
            found = applications({name})
        except GLib.Error:
            total.errors += 1
            found = []
        if not found:
            pump()
            time.sleep(0.05)
            continue
        for application in found:
            total.walk(application, "", 0)
        walks += 1
        with open(walks_file + ".tmp", "w") as out:
            out.write("%d %d\n" % (walks, total.nodes))
        os.replace(walks_file + ".tmp", walks_file)
    seconds = time.monotonic() - start
    if listener is not None:
        listener.deregister("object:state-changed:focused")
    with open(report, "w") as out:
        out.write("reader: walks %d nodes %d cells %d nulls %d errors %d seconds %.0f\n"
                  % (walks, total.nodes, total.cells, total.nulls, total.errors, seconds))
        for example in total.null_examples:
            out.write("null child: %s\n" % example)


if __name__ == "__main__":
    main()

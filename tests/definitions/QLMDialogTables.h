// The dialog tables read straight from their data files, apart from the
// generator: each definition as the dictionary its rows describe, the
// corrections applied (an item replaces the one of its index, a frame row
// sets the window's size, a title row its title, a dialog of the corrections is added, a copy row
// adds a dialog as another stands there, with a count of its own).
#pragma once

#include "core/CPPropertyValue.h"
#include "core/CPUnicode.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef QLM_DEFINITIONS_TABLES
// The path is joined to the file names below as adjacent string literals, so a build that defines
// this macro must give it a literal. The default climbs two directories from the test sources.
#define QLM_DEFINITIONS_TABLES QLM_TEST_SOURCE_DIR "/../../definitions/tables"
#endif

// The design size keeps the numbers of the dialog row while the definition takes those of the
// frame rows, so the two can be compared after reading.
struct QLMDialogTableEntry {
    int32_t id = 0;
    // The dialog's keys but its items, and its items in list order.
    CPPropertyValue::Owned definition;
    std::vector<CPPropertyValue::Owned> items;
    // The frame as designed, before a frame row grew it.
    int designWidth = 0;
    int designHeight = 0;
    // Set by a frame row even when both of its sizes are "-"; a copied dialog takes the flag from
    // its source.
    bool frameMended = false;
    // Defined by the corrections alone.
    bool own = false;
};

// Reading happens wholly in the constructor and no public method changes the list, so pointers
// from Find() stay good while the object lives. A file that can't be opened, an unknown row or a
// number std::stoi can't parse ends construction with an exception.
class QLMDialogTables {
public:
    QLMDialogTables()
    {
        // The corrections look dialogs up by id, so the designed table has to be read first; in
        // the other order their rows would find no dialog and throw.
        Read(QLM_DEFINITIONS_TABLES "/QLMCocoaDialogs.tsv", false);
        Read(QLM_DEFINITIONS_TABLES "/QLMCocoaDialogsMends.tsv", true);
    }

    const std::vector<QLMDialogTableEntry>& Entries() const { return fEntries; }
    const QLMDialogTableEntry* Find(int32_t id) const
    {
        // If two dialogs had one id, the first read would answer, here and in Entry().
        for (const QLMDialogTableEntry& entry : fEntries)
            if (entry.id == id)
                return &entry;
        return nullptr;
    }

    // "\"OK\"" is OK, "U+00F3 U+0005" those code points in UTF-8.
    static std::string Title(const std::string& cell)
    {
        // Only the outer quotes go; a cell of two quotes alone gives an empty title.
        if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
            return cell.substr(1, cell.size() - 2);
        std::string out;
        std::istringstream points(cell);
        // The first two characters, "U+", are skipped and the rest is read as hexadecimal: U+00F3
        // gives 0xF3, which is C3 B3 in UTF-8.
        for (std::string point; points >> point;)
            CPAppendUTF8(out, char32_t(std::strtoul(point.c_str() + 2, nullptr, 16)));
        return out;
    }

private:
    static std::vector<std::string> Cells(const std::string& line)
    {
        std::vector<std::string> cells;
        std::istringstream in(line);
        // An empty cell between two tabs is kept, but std::getline yields none after a final tab,
        // so a row has to fill its last column, with "-" where an item has no value.
        for (std::string cell; std::getline(in, cell, '\t');)
            cells.push_back(cell);
        return cells;
    }

    static CPPropertyValue::Owned Dialog(const std::vector<std::string>& c)
    {
        // The count is the row's own column and is never worked out from the items, which are read
        // later and may differ in number.
        auto d = CPPropertyValue::NewDictionary();
        d->Set("title", CPPropertyValue::NewString(Title(c[2])));
        d->Set("left", CPPropertyValue::NewInteger(std::stoi(c[3])));
        d->Set("top", CPPropertyValue::NewInteger(std::stoi(c[4])));
        d->Set("width", CPPropertyValue::NewInteger(std::stoi(c[5])));
        d->Set("height", CPPropertyValue::NewInteger(std::stoi(c[6])));
        d->Set("count", CPPropertyValue::NewInteger(std::stoi(c[7])));
        d->Set("convert", CPPropertyValue::NewBoolean(c[8] == "yes"));
        return d;
    }

    static CPPropertyValue::Owned Item(const std::vector<std::string>& c)
    {
        auto item = CPPropertyValue::NewDictionary();
        // A "-" leaves the key out instead of storing 0, so an entry's set of keys shows what its
        // row really gives.
        if (c[2] != "-")
            item->Set("index", CPPropertyValue::NewInteger(std::stoi(c[2])));
        item->Set("type", CPPropertyValue::NewInteger(std::stoi(c[3])));
        if (c[4] != "-")
            item->Set("title", CPPropertyValue::NewString(Title(c[4])));
        const char* geometry[] = {"left", "top", "width", "height"};
        for (int k = 0; k < 4; ++k)
            if (c[size_t(5 + k)] != "-")
                item->Set(geometry[k], CPPropertyValue::NewInteger(std::stoi(c[size_t(5 + k)])));
        if (c[9] != "-") {
            std::string extra = c[9];
            // For "tab=5, hOffset=-445" the first pass finds the separator at 5, takes "tab=5" and
            // moves on to 7; the second finds none, takes the rest and sets the position to npos,
            // which ends the loop.
            for (size_t at = 0; at != std::string::npos;) {
                const size_t end = extra.find(", ", at);
                const std::string pair = extra.substr(at, end == std::string::npos ? end : end - at);
                at = end == std::string::npos ? end : end + 2;
                const size_t equal = pair.find('=');
                const std::string key = pair.substr(0, equal), value = pair.substr(equal + 1);
                item->Set(key, key == "marks" ? CPPropertyValue::NewBoolean(value == "yes")
                                              : CPPropertyValue::NewInteger(std::stoi(value)));
            }
        }
        return item;
    }

    QLMDialogTableEntry& Entry(const std::string& id)
    {
        // The reference points into fEntries, so the next push_back may invalidate it. A row can
        // name only a dialog read before it.
        for (QLMDialogTableEntry& entry : fEntries)
            if (entry.id == std::stoi(id))
                return entry;
        throw std::runtime_error("no dialog " + id);
    }

    void Read(const char* path, bool mends)
    {
        std::ifstream in(path);
        if (!in)
            throw std::runtime_error(std::string("cannot read ") + path);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            std::vector<std::string> c = Cells(line);
            if (c[0] == "dialog") {
                QLMDialogTableEntry entry;
                entry.id = std::stoi(c[1]);
                entry.definition = Dialog(c);
                entry.designWidth = std::stoi(c[5]);
                entry.designHeight = std::stoi(c[6]);
                entry.own = mends;
                fEntries.push_back(std::move(entry));
            } else if (c[0] == "item") {
                QLMDialogTableEntry& entry = Entry(c[1]);
                // Dialogs the corrections define themselves have no earlier items to replace, so
                // their rows append. A copied dialog is not marked as own: a later item row for it
                // replaces.
                if (!mends || entry.own) {
                    entry.items.push_back(Item(c));
                    continue;
                }
                int replaced = 0;
                for (CPPropertyValue::Owned& item : entry.items)
                    if (const CPPropertyValue* index = item->Find("index"); index && index->GetInteger() == std::stoi(c[2])) {
                        // The new item takes the old one's place in the list and replaces it
                        // whole; keys absent from the correcting row are gone, not merged.
                        item = Item(c);
                        ++replaced;
                    }
                // Zero matches means the correction names an index the dialog lacks, two or more
                // that the index is ambiguous; both stop the reading.
                if (replaced != 1)
                    throw std::runtime_error("no one item to replace: " + line);
            } else if (c[0] == "copy") {
                const QLMDialogTableEntry& from = Entry(c[2]);
                QLMDialogTableEntry entry;
                entry.id = std::stoi(c[1]);
                // The clone holds what the source is at this row, earlier corrections included.
                // Later rows for the source don't reach the copy.
                entry.definition = from.definition->Clone();
                entry.definition->Set("count", CPPropertyValue::NewInteger(std::stoi(c[3])));
                for (const CPPropertyValue::Owned& item : from.items)
                    entry.items.push_back(item->Clone());
                entry.designWidth = from.designWidth;
                entry.designHeight = from.designHeight;
                entry.frameMended = from.frameMended;
                // The source is a reference into this same vector, so everything taken from it
                // must be read before this call, which may move the storage.
                fEntries.push_back(std::move(entry));
            } else if (c[0] == "title") {
                Entry(c[1]).definition->Set("title", CPPropertyValue::NewString(Title(c[2])));
            } else if (c[0] == "frame") {
                QLMDialogTableEntry& entry = Entry(c[1]);
                entry.frameMended = true;
                if (c[2] != "-")
                    entry.definition->Set("width", CPPropertyValue::NewInteger(std::stoi(c[2])));
                if (c[3] != "-")
                    entry.definition->Set("height", CPPropertyValue::NewInteger(std::stoi(c[3])));
            } else
                throw std::runtime_error("unknown row: " + line);
        }
    }

    std::vector<QLMDialogTableEntry> fEntries;
};

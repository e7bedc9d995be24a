// A calendar kept as one iCalendar file (RFC 5545, "<name>.ics") in a
// folder, with its events (VEVENT) and to-dos (VTODO). The file's bytes are
// kept as they were read: the header, other programs' components and lines,
// and each item's lines stay in place; only the properties the program sets
// are rewritten, each as libical escapes and folds it. New items go before
// the calendar's "END:VCALENDAR". Close writes the file (replaced by a rename)
// only when something changed. Every new item carries the identifier
// property given at construction ("X-QLMID"), valued like its "UID".
#pragma once

#include "core/CPCalendar.h"
#include "core/CPFilePath.h"

#include <string>
#include <string_view>
#include <vector>

class MacAppleiCalCalendar;

// What the event and the to-do share: their place in the calendar and their
// own copy of their lines, stored back by Save.
class MacAppleiCalCalendarItem {
public:
    MacAppleiCalCalendarItem(MacAppleiCalCalendar& calendar, size_t segment);
    virtual ~MacAppleiCalCalendarItem() = default;

    // The value of the first property of that name (its parameters and case
    // ignored), unescaped, in UTF-8; false when there is none.
    bool GetProperty(std::string_view name, std::string& utf8) const;
    // Replaces the first property of that name (its parameters ignored) in
    // place, or appends it.
    void SetTextProperty(std::string_view name, std::string_view utf8);
    void SetDateProperty(std::string_view name, CPDate date);
    // The same as Mac Roman length-prefixed strings, CR between lines.
    StringPtr GetPStringProperty(std::string_view name, StringPtr out) const;
    ConstStringPtr SetPStringProperty(std::string_view name, ConstStringPtr text);
    void SetIdentifier(std::string_view utf8);
    std::string GetIdentifierText() const;
    // A new item's UID and identifier property, until it is saved.
    bool SetNewIdentifier(std::string_view utf8);
    // The lines between the item's BEGIN and END lines.
    const std::string& GetText() const { return fText; }
    void StoreText();

protected:
    void SetLine(std::string_view name, const std::string& line);
    virtual void WriteInitialProperties() {}
    void LoadText();
    MacAppleiCalCalendar& fCalendar;
    size_t fSegment;
    std::string fText;
};

class MacAppleiCalCalendarEvent : public CPCalendarEvent, public MacAppleiCalCalendarItem {
public:
    MacAppleiCalCalendarEvent(MacAppleiCalCalendar& calendar, size_t segment);

    StringPtr GetIdentifier(StringPtr out) override;
    // A whole-day event: the end is the day after, exclusive.
    void SetStartDate(CPDate date) override;
    void SetEndDate(CPDate date) override;
    void SetDate(CPDate date) override;
    StringPtr GetTitle(StringPtr out) override;
    ConstStringPtr SetTitle(ConstStringPtr text) override;
    StringPtr GetNotes(StringPtr out) override;
    ConstStringPtr SetNotes(ConstStringPtr text) override;
    void SetTitleText(std::string_view utf8) override { SetTextProperty("SUMMARY", utf8); }
    void SetNotesText(std::string_view utf8) override { SetTextProperty("DESCRIPTION", utf8); }
    bool SetIdentifierText(std::string_view utf8) override { return SetNewIdentifier(utf8); }
    bool Save() override;

protected:
    void WriteInitialProperties() override;
};

class MacAppleiCalCalendarToDo : public CPCalendarToDo, public MacAppleiCalCalendarItem {
public:
    MacAppleiCalCalendarToDo(MacAppleiCalCalendar& calendar, size_t segment);

    StringPtr GetIdentifier(StringPtr out) override;
    // The to-do's day, a DATE value.
    void SetDueDate(CPDate date) override;
    StringPtr GetTitle(StringPtr out) override;
    ConstStringPtr SetTitle(ConstStringPtr text) override;
    StringPtr GetNotes(StringPtr out) override;
    ConstStringPtr SetNotes(ConstStringPtr text) override;
    void SetTitleText(std::string_view utf8) override { SetTextProperty("SUMMARY", utf8); }
    void SetNotesText(std::string_view utf8) override { SetTextProperty("DESCRIPTION", utf8); }
    bool SetIdentifierText(std::string_view utf8) override { return SetNewIdentifier(utf8); }
    bool Save() override;

protected:
    void WriteInitialProperties() override;
};

class MacAppleiCalCalendar : public CPCalendar {
public:
    // name and identifier property in UTF-8; the file is folder/name.ics.
    MacAppleiCalCalendar(const CPFileSpec& folder, std::string_view name, std::string_view identifierProperty);

    // False when the folder is missing, the name cannot name a file, or the
    // file exists and is not a calendar (it is then left alone).
    bool Open() override;
    // Writes the file when something changed; a CPException when it cannot be written.
    void Close() override;
    uint32_t CountEvents() override { return Count(1); }
    bool GetEvent(uint32_t index, CPCalendarEvent*& out) override;
    bool NewEvent(CPCalendarEvent*& out) override;
    bool RemoveEvent(uint32_t index) override { return Remove(1, index); }
    uint32_t CountToDos() override { return Count(2); }
    bool GetToDo(uint32_t index, CPCalendarToDo*& out) override;
    bool NewToDo(CPCalendarToDo*& out) override;
    bool RemoveToDo(uint32_t index) override { return Remove(2, index); }

    // The file's bytes as Close writes them.
    std::string MakeText() const;
    const std::string& GetIdentifierProperty() const { return fIdentifierProperty; }
    const std::string& GetName() const { return fName; }
    std::string GetFilePath() const { return fPath; }
    std::string GetPlace() const override;

    // "date-tick-counter", each taken modulo 2^28; the counter is the process's.
    static std::string MakeUID();
    // "NAME:value" as libical writes it: TEXT escaped, folded at 75 bytes
    // between characters, ended by CR LF.
    static std::string MakeTextLine(std::string_view name, std::string_view utf8);

private:
    friend class MacAppleiCalCalendarItem;
    // kind 0: bytes of the file kept as they are; 1 an event, 2 a to-do.
    struct Segment {
        uint8_t kind = 0;
        std::string begin;
        std::string text;
        std::string end;
        bool removed = false;
        bool stored = true;
    };
    uint32_t Count(uint8_t kind) const;
    // The segment of the index-th item of that kind (1-based); false past the last.
    bool Find(uint8_t kind, uint32_t index, size_t& segment) const;
    bool Remove(uint8_t kind, uint32_t index);
    size_t Append(uint8_t kind);
    bool Parse(std::string_view bytes);

    CPFileSpec fFolder;
    std::string fName;
    std::string fIdentifierProperty;
    std::string fPath;
    std::vector<Segment> fSegments;
    // From the "END:VCALENDAR" line to the end of the file.
    std::string fTail;
    bool fChanged = false;
    bool fOpen = false;
};

// The calendar interfaces the group's schedule and the send-balances
// assistant write entries through; implementations keep their own store.
// Every operation has a default; finding by identifier and removing all
// entries are built on the others.
#pragma once

#include "core/CPTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

class CPCalendarItem {
public:
    virtual ~CPCalendarItem() = default;
    virtual int32_t Reserved() { return 0; }
    virtual StringPtr GetIdentifier(StringPtr out) = 0;
    // A new item's identifier (UTF-8) chosen by the program, so that writing
    // the same thing again finds and updates it; false where the calendar
    // gives its own.
    virtual bool SetIdentifierText(std::string_view /*utf8*/) { return false; }
};

class CPCalendarEvent : public CPCalendarItem {
public:
    virtual CPDate GetStartDate() { return 0; }
    virtual void SetStartDate(CPDate) {}
    virtual CPDate GetEndDate() { return 0; }
    virtual void SetEndDate(CPDate) {}
    // Implementations set start and end to the same moment.
    virtual void SetDate(CPDate) {}
    virtual bool IsAllDay() { return true; }
    virtual void SetAllDay(bool) {}
    virtual StringPtr GetTitle(StringPtr out);
    virtual ConstStringPtr SetTitle(ConstStringPtr text) { return text; }
    virtual StringPtr GetNotes(StringPtr out);
    virtual ConstStringPtr SetNotes(ConstStringPtr text) { return text; }
    // The same in UTF-8, beyond a length-prefixed string's 255 bytes where
    // the calendar takes it; the base cuts the text to one.
    virtual void SetTitleText(std::string_view utf8);
    virtual void SetNotesText(std::string_view utf8);
    virtual bool Save() { return false; }
};

class CPCalendarToDo : public CPCalendarItem {
public:
    virtual CPDate GetDueDate() { return 0; }
    virtual void SetDueDate(CPDate) {}
    virtual StringPtr GetTitle(StringPtr out);
    virtual ConstStringPtr SetTitle(ConstStringPtr text) { return text; }
    virtual StringPtr GetNotes(StringPtr out);
    virtual ConstStringPtr SetNotes(ConstStringPtr text) { return text; }
    virtual void SetTitleText(std::string_view utf8);
    virtual void SetNotesText(std::string_view utf8);
    virtual bool Save() { return false; }
};

// Entries handed out (get, new, find) belong to the caller, who deletes them.
class CPCalendar {
public:
    virtual ~CPCalendar() = default;
    virtual bool Open() { return false; }
    virtual void Close() {}
    virtual uint32_t CountEvents() { return 0; }
    virtual bool GetEvent(uint32_t /*index*/, CPCalendarEvent*& /*out*/) { return false; }
    virtual bool NewEvent(CPCalendarEvent*& /*out*/) { return false; }
    // The first event whose identifier is exactly this one.
    virtual bool FindEvent(ConstStringPtr identifier, CPCalendarEvent*& out);
    virtual bool RemoveEvent(uint32_t /*index*/) { return false; }
    // Removes event 1 until none is left; false at the first failed removal.
    virtual bool RemoveAllEvents();
    virtual uint32_t CountToDos() { return 0; }
    virtual bool GetToDo(uint32_t /*index*/, CPCalendarToDo*& /*out*/) { return false; }
    virtual bool NewToDo(CPCalendarToDo*& /*out*/) { return false; }
    virtual bool FindToDo(ConstStringPtr identifier, CPCalendarToDo*& out);
    virtual bool RemoveToDo(uint32_t /*index*/) { return false; }
    virtual bool RemoveAllToDos();
    // Where the calendar is, as the user reads it (UTF-8): "le calendrier
    // « Pelvarion.soc » du bureau", "le fichier …/Pelvarion.soc.ics".
    virtual std::string GetPlace() const { return {}; }
};

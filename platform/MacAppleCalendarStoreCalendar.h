// A calendar of the desktop's store (Evolution Data Server), named after
// the group: its events live in the store's calendar of that title, its
// to-dos in the task list of that title (titles compared without case and
// diacritics), each found or made at Open as a local one. The store keeps
// every change at once: there is no working copy and nothing to write at
// Close. Events are those of the current year, to-dos all of them; the
// lists are fetched at the first count or get and kept in step with this
// calendar's own changes until Close. An item's identifier is its store
// UID; the program's own items carry the identifier property given at
// construction ("X-QLMID") with it, and only theirs read an identifier, so
// that what the user keeps in the same calendar is never taken for the
// program's. A refused call answers false and keeps the store's reason.
#pragma once

#include "core/CPCalendar.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPDesktopStore;
class MacAppleCalendarStoreCalendar;
struct _ICalComponent;

// What the event and the to-do share: their calendar and their own copy of
// the store's component, stored back by Save.
class MacAppleCalendarStoreItem {
public:
    MacAppleCalendarStoreItem(MacAppleCalendarStoreCalendar& calendar, _ICalComponent* component, bool isNew);
    virtual ~MacAppleCalendarStoreItem();
    MacAppleCalendarStoreItem(const MacAppleCalendarStoreItem&) = delete;
    MacAppleCalendarStoreItem& operator=(const MacAppleCalendarStoreItem&) = delete;

    // The UID when the item is the program's, else empty.
    std::string GetIdentifierText() const;
    bool SetIdentifierText(std::string_view utf8);
    std::string GetText(const char* property) const;
    void SetText(const char* property, std::string_view utf8);
    // The store's component as iCalendar text.
    std::string AsText() const;

protected:
    // Creates the new item, else changes the stored one; false when the store refuses.
    bool Store();
    CPDate GetDay(const char* property) const;
    void SetDay(const char* property, CPDate date);
    StringPtr GetPText(const char* property, StringPtr out) const;
    void SetPText(const char* property, ConstStringPtr text);

    MacAppleCalendarStoreCalendar& fCalendar;
    _ICalComponent* fComponent;
    bool fNew;
};

class MacAppleCalendarStoreEvent : public CPCalendarEvent, public MacAppleCalendarStoreItem {
public:
    using MacAppleCalendarStoreItem::MacAppleCalendarStoreItem;

    StringPtr GetIdentifier(StringPtr out) override;
    bool SetIdentifierText(std::string_view utf8) override { return MacAppleCalendarStoreItem::SetIdentifierText(utf8); }
    // The day of the start and of the end, in the local zone, at 12:00:00;
    // a whole day's exclusive end reads as the day itself.
    CPDate GetStartDate() override;
    void SetStartDate(CPDate date) override;
    CPDate GetEndDate() override;
    void SetEndDate(CPDate date) override;
    // A whole day (a DATE to the day after), else both at 00:00:00 of the day.
    void SetDate(CPDate date) override;
    bool IsAllDay() override;
    void SetAllDay(bool allDay) override;
    StringPtr GetTitle(StringPtr out) override { return GetPText("SUMMARY", out); }
    ConstStringPtr SetTitle(ConstStringPtr text) override;
    StringPtr GetNotes(StringPtr out) override { return GetPText("DESCRIPTION", out); }
    ConstStringPtr SetNotes(ConstStringPtr text) override;
    void SetTitleText(std::string_view utf8) override { SetText("SUMMARY", utf8); }
    void SetNotesText(std::string_view utf8) override { SetText("DESCRIPTION", utf8); }
    bool Save() override { return Store(); }
};

class MacAppleCalendarStoreToDo : public CPCalendarToDo, public MacAppleCalendarStoreItem {
public:
    using MacAppleCalendarStoreItem::MacAppleCalendarStoreItem;

    StringPtr GetIdentifier(StringPtr out) override;
    bool SetIdentifierText(std::string_view utf8) override { return MacAppleCalendarStoreItem::SetIdentifierText(utf8); }
    // DUE, a DATE.
    CPDate GetDueDate() override { return GetDay("DUE"); }
    void SetDueDate(CPDate date) override { SetDay("DUE", date); }
    StringPtr GetTitle(StringPtr out) override { return GetPText("SUMMARY", out); }
    ConstStringPtr SetTitle(ConstStringPtr text) override;
    StringPtr GetNotes(StringPtr out) override { return GetPText("DESCRIPTION", out); }
    ConstStringPtr SetNotes(ConstStringPtr text) override;
    void SetTitleText(std::string_view utf8) override { SetText("SUMMARY", utf8); }
    void SetNotesText(std::string_view utf8) override { SetText("DESCRIPTION", utf8); }
    bool Save() override { return Store(); }
};

class MacAppleCalendarStoreCalendar : public CPCalendar {
public:
    enum : uint8_t { kEvents = 1, kToDos = 2 };

    // name (UTF-8): the titles looked for; kinds: the lists it opens, so that
    // a caller of to-dos alone makes no calendar of events.
    MacAppleCalendarStoreCalendar(CPDesktopStore& store, std::string_view name, std::string_view identifierProperty,
                                  uint8_t kinds);
    ~MacAppleCalendarStoreCalendar() override;

    // Finds or makes the calendar and the task list and connects to them;
    // false when the store refuses (GetError tells why).
    bool Open() override;
    void Close() override;
    uint32_t CountEvents() override;
    bool GetEvent(uint32_t index, CPCalendarEvent*& out) override;
    bool NewEvent(CPCalendarEvent*& out) override;
    bool RemoveEvent(uint32_t index) override;
    uint32_t CountToDos() override;
    bool GetToDo(uint32_t index, CPCalendarToDo*& out) override;
    bool NewToDo(CPCalendarToDo*& out) override;
    bool RemoveToDo(uint32_t index) override;

    // Why the last refused call was refused (French, the store's words); empty when none was.
    const std::string& GetError() const { return fError; }
    // The title of the calendar (events) or the task list (to-dos only) as the store shows it.
    const std::string& GetName() const { return fName; }
    // "le calendrier « … » du bureau", or "la liste de tâches « … » du bureau" for to-dos alone.
    std::string GetPlace() const override;
    const std::string& GetIdentifierProperty() const { return fIdentifierProperty; }
    // The store's UID of the events' calendar or of the task list; empty before Open.
    std::string GetSourceUID(uint8_t kind) const;

protected:
    // Each refusal, its reason given (the caller may tell the user).
    virtual void Refused(const std::string& /*why*/) {}

private:
    friend class MacAppleCalendarStoreItem;
    struct List;
    List& ListOf(uint8_t kind);
    // Fetches the list when it is not known; false when the store refuses.
    bool Fetch(List& list);
    bool Remove(uint8_t kind, uint32_t index);
    void Refuse(std::string why);
    // After an item's Store: the list's copy follows it.
    void Stored(bool events, _ICalComponent* component, bool added);

    CPDesktopStore& fStore;
    std::string fName;
    std::string fIdentifierProperty;
    uint8_t fKinds;
    std::unique_ptr<List> fEvents, fToDos;
    std::string fError;
};

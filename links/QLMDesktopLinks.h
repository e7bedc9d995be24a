// Which calendar and contacts the program writes to: the desktop's own
// (Evolution Data Server) when the session's source registry is on the bus
// and answers within 2 s, else the calendar file beside the group file and
// the folder of vCard files. Which one it took is written to the system log, and the balances
// say it. Nothing moves from the files to the store unasked: the first use
// of the desktop's contacts offers once to bring the vCard folder's cards in.
// A store that refuses a write, or vanishes in the middle, says
// "Impossible d'accéder à ^1 !" with the calendar's or the book's name.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"
#include "platform/MacAppleCalendarStoreCalendar.h"

#include <memory>
#include <string>
#include <string_view>

class CPCalendar;
class MacAppleAddressBook;
class QLMCalendar;

// String list 614: the address books' and calendars' alerts.
inline constexpr int16_t kQLMLinkAlerts = 614;
enum : int16_t {
    kQLMLinkCannotReach = 3, // "Impossible d'accéder à ^1 !"
    kQLMLinkCannotOpen = 4,  // "Impossible d'ouvrir ^1 !"
};

// The list's alert with ^1 the name, clipped so that the message stays within 255 bytes.
void QLMShowLinkAlert(int16_t item, ConstStringPtr name);
// A refusal of the desktop's store: "Impossible d'accéder à ^1 !" with the
// name (UTF-8), the store's reason to the system log.
void QLMTellStoreRefused(std::string_view name, std::string_view why);

// A calendar of the desktop's store that tells the user of its first refusal.
class QLMStoreCalendar : public MacAppleCalendarStoreCalendar {
public:
    using MacAppleCalendarStoreCalendar::MacAppleCalendarStoreCalendar;
    bool Open() override;

protected:
    void Refused(const std::string& why) override;

private:
    bool fTold = false;
};

// The identifier property that marks the program's own calendar items.
inline constexpr const char* kQLMCalendarMarker = "X-QLMID";

// The balances' tasks of the group name: the store's task list of that
// name, else the calendar file "<name>.ics" in folder.
std::unique_ptr<QLMCalendar> QLMOpenGroupCalendar(const CPFileSpec& folder, std::string_view name);
// The calendar file alone; null when it cannot be opened, after saying
// "Impossible d'accéder à <name>.ics !": a file that does not read whole
// as a calendar is never written.
std::unique_ptr<QLMCalendar> QLMOpenGroupCalendarFile(const CPFileSpec& folder, std::string_view name);
// The schedule's events, unopened: the store's calendar of that name, else the same file.
std::unique_ptr<CPCalendar> QLMMakeEventCalendar(const CPFileSpec& folder, std::string_view name);

// The system address book, opened: the desktop's contacts, else the vCard
// folder (cardsFolder, "Contacts" in XDG_DATA_HOME without one). Null when
// the store refuses, after telling the user.
std::unique_ptr<MacAppleAddressBook> QLMOpenSystemAddressBook(const CPFileSpec* cardsFolder = nullptr);
// The setting that remembers the vCard folder was offered to the desktop's contacts.
inline constexpr const char* kQLMCardsFolderOffered = "QLMDesktopContacts:FolderOffered";

/*
 * Turns what each event did into text lines and reads those lines back into a map keyed by the
 * event's offset. Put gathers lines in memory, Append sends them to disk, and Keep closes the
 * group by writing how many lines were appended since the last "K". Begin has to come before the
 * first Append for a new received file, since Read refuses a text whose first line names none.
 * Lines written now do not enter the map: Find answers from what Read last loaded.
 */
#include "sync/QLMProUserSyncApplied.h"

#include "core/CPAtomicFile.h"
#include "sync/QLMProUserFolderSynchronizer.h"
#include "sync/QLMProUserSyncState.h"
#include "sync/QLMSyncText.h"

#include <utility>

namespace {

// An item as Put writes it: "D:id" for a document, "R:kind:id:digest" for a record.
bool ReadItem(std::string_view text, QLMProUserSyncApplied::Item& out)
{
    const std::vector<std::string_view> f = QLMSyncSplit(text, ':');
    if (f.size() == 2 && f[0] == "D") {
        out.document = true;
        return QLMSyncReadNumber<uint32_t>(f[1], 1, UINT32_MAX, out.id);
    }
    uint8_t kind = 0;
    ResID id = 0;
    if (f.size() != 4 || f[0] != "R" ||
        !QLMSyncReadNumber<uint8_t>(f[1], uint8_t(QLMSyncKind::kTiers), uint8_t(QLMSyncKind::kTauxTVA), kind) ||
        !QLMSyncReadNumber<ResID>(f[2], INT16_MIN, INT16_MAX, id) || id == 0 ||
        !QLMSyncReadNumber<uint64_t>(f[3], 0, UINT64_MAX, out.digest))
        return false;
    out.document = false;
    out.kind = QLMSyncKind(kind);
    // A negative id is held as its 16 bits: -2 becomes 65534 here, and the casts in ItemText give
    // -2 back.
    out.id = uint32_t(uint16_t(id));
    return true;
}

std::string ItemText(const QLMProUserSyncApplied::Item& item)
{
    if (item.document)
        return "D:" + std::to_string(item.id);
    return "R:" + std::to_string(int(item.kind)) + ":" + std::to_string(ResID(uint16_t(item.id))) + ":" +
           std::to_string(item.digest);
}

} // namespace

bool QLMProUserSyncApplied::Read(std::string_view text, std::vector<size_t>* unread)
{
    fFile.clear();
    fEvents.clear();
    fPending.clear();
    // The open count starts from zero even when the file ends with an unkept group, so the next
    // "K" counts only lines appended after this reading and never marks the older ones.
    fPendingLines = fOpenLines = 0;
    // The lines since the last "K": a "K" keeps its group's, the last lines before it.
    std::vector<uint32_t> since;
    size_t number = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        // Cut by a stop: its group's changes never followed.
        if (end == std::string_view::npos)
            break;
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        auto left = [&] {
            if (unread)
                unread->push_back(number);
        };
        if (number == 1) {
            fFile = std::string(FileOf(text));
            if (fFile.empty()) {
                left();
                return false;
            }
            continue;
        }
        const std::vector<std::string_view> f = QLMSyncSplit(line, '\t');
        size_t count = 0;
        if (f.size() == 2 && f[0] == "K") {
            // The count cannot exceed the lines met since the last "K"; with none, no number fits
            // and the "K" is left as unread.
            if (!QLMSyncReadNumber<size_t>(f[1], 1, since.size(), count)) {
                left();
                continue;
            }
            // With events 100, 200 and 300 since the last "K", a count of 2 marks 200 and 300; 100
            // belongs to a group cut short and stays unkept.
            for (size_t i = since.size() - count; i < since.size(); ++i)
                fEvents[since[i]].kept = true;
            since.clear();
            continue;
        }
        Event event;
        uint32_t offset = 0;
        bool read = f.size() == 3 && f[0] == "E" && QLMSyncReadNumber<uint32_t>(f[1], 0, UINT32_MAX, offset);
        // An empty third field is an event that changed nothing. It is still stored, so that Find
        // tells it from an event never met.
        if (read && !f[2].empty())
            for (const std::string_view item : QLMSyncSplit(f[2], ' '))
                read = read && ReadItem(item, event.items.emplace_back());
        if (!read) {
            left();
            continue;
        }
        // A later line of the same event tells what the reading did with it since.
        Event& told = fEvents[offset];
        // If event 500 was told with document 12 and is now told with 15, earlier becomes {12} and
        // the items hold 15. The new entry also starts unkept: it needs a "K" of its own, whatever
        // the older line had.
        event.earlier = std::move(told.earlier);
        for (const Item& item : told.items)
            if (item.document)
                event.earlier.push_back(item.id);
        told = std::move(event);
        since.push_back(offset);
    }
    return !fFile.empty();
}

// The result is a view into text, valid only as long as the caller's buffer. A first line without
// its line feed counts as no name.
std::string_view QLMProUserSyncApplied::FileOf(std::string_view text)
{
    const size_t end = text.find('\n');
    QLMSyncFileName parts;
    if (end == std::string_view::npos || !QLMProUserFolderSynchronizer::ParseSyncFileName(text.substr(0, end), parts))
        return {};
    return text.substr(0, end);
}

const QLMProUserSyncApplied::Event* QLMProUserSyncApplied::Find(uint32_t offset) const
{
    const auto found = fEvents.find(offset);
    return found == fEvents.end() ? nullptr : &found->second;
}

bool QLMProUserSyncApplied::Begin(const std::string& path, std::string_view file)
{
    fFile = std::string(file);
    fEvents.clear();
    fPending.clear();
    fPendingLines = fOpenLines = 0;
    return CPWriteFileAtomically(path, fFile + "\n");
}

void QLMProUserSyncApplied::Put(uint32_t offset, const std::vector<Item>& items)
{
    fPending += "E\t" + std::to_string(offset) + "\t";
    for (size_t i = 0; i < items.size(); ++i)
        fPending += (i > 0 ? " " : "") + ItemText(items[i]);
    fPending += "\n";
    ++fPendingLines;
}

bool QLMProUserSyncApplied::Append(const std::string& path, bool sync)
{
    if (fPending.empty())
        return true;
    // Several appends may serve one group: their counts add up until Keep writes a single "K" for
    // all of them.
    fOpenLines += std::exchange(fPendingLines, 0);
    // Begin names the received file first: without it, the lines tell no file's reading.
    return QLMSyncAppendToFile(path, std::exchange(fPending, std::string()), sync, false);
}

void QLMProUserSyncApplied::Keep(const std::string& path)
{
    // Lost with a stop, the group is applied again over what it did.
    if (const size_t lines = std::exchange(fOpenLines, 0); lines > 0)
        QLMSyncAppendToFile(path, "K\t" + std::to_string(lines) + "\n", false, false);
}

/*
 * Serves the group's colour table as a resource set: lookups by id, name or position all end at an
 * entry of the table in memory, and nothing here reads or saves a file. An edit runs from
 * EditResourceWithDialog through the dialog to WriteRecord and, if the name really changed,
 * SetResourceName; both broadcast the change to the set's listeners. Conversion to or from another
 * data format swaps bytes in the record passed in and leaves the table alone.
 */
#include "group/QLMUserColorsSet.h"

#include "core/CPAlerts.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserRecordDialogs.h"

namespace {
constexpr int16_t kColorTexts = 353;
constexpr int16_t kColorNamePrompt = 2;
constexpr int16_t kImportByNameQuestion = 12;

// Exchanges the two bytes: 0x1234 becomes 0x3412. A second pass restores the value, so one Swap
// serves both directions of conversion.
uint16_t Swap16(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }
void Swap(QLMColorRecord& c, const CPDataFormat& format)
{
    if (!CPDataFormatNeedsSwap(&format))
        return;
    for (CPField<uint16_t> f : {QLMColorRecord::red, QLMColorRecord::green, QLMColorRecord::blue})
        c.Set(f, Swap16(c.Get(f)));
}
CPRGBColor ToColor(const QLMColorRecord& r)
{
    return {r.Get(QLMColorRecord::red), r.Get(QLMColorRecord::green), r.Get(QLMColorRecord::blue)};
}
QLMColorRecord ToRecord(const CPRGBColor& c)
{
    QLMColorRecord r;
    r.Set(QLMColorRecord::red, c.red);
    r.Set(QLMColorRecord::green, c.green);
    r.Set(QLMColorRecord::blue, c.blue);
    return r;
}
} // namespace

// The set passes itself as its storage; that base comes first in the class, so it is already built
// here. The table must outlive the set.
QLMUserColorsSet::QLMUserColorsSet(QLMUserPreferences* group, UserColorItem* table)
    : CPResourceSet_T<QLMColorRecord>(this, CPFourCC("COLO")), QLMUserSetLink(group), fTable(table)
{
}

StringPtr QLMUserColorsSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMUserSetLabelsList, 18, outLabel);
}

StringPtr QLMUserColorsSet::GetDefaultName(StringPtr outName) { return CPGetLibListString(272, 1, outName); }

bool QLMUserColorsSet::HasNamedResource(ConstStringPtr name)
{
    for (ResID id = 0; id < kCount; ++id)
        if (CPEqualPStrings(fTable[id].Text(UserColorItem::name), name, false))
            return true;
    return false;
}

ResID QLMUserColorsSet::GetIdOfName(ConstStringPtr name)
{
    for (ResID id = 0; id < kCount; ++id)
        if (CPEqualPStrings(fTable[id].Text(UserColorItem::name), name, false))
            return id;
    // 0 is also the id of the first colour, so only HasNamedResource tells a match there from no
    // match.
    return 0;
}

StringPtr QLMUserColorsSet::GetResourceName(ResID id, StringPtr outName)
{
    if (UserColorItem* entry = Entry(id))
        return CPCopyPString(entry->Text(UserColorItem::name), outName);
    outName[0] = 0;
    return outName;
}

StringPtr QLMUserColorsSet::GetNameAtIndex(int16_t position, StringPtr outName)
{
    // Position 1 is id 0; positions 0 and 33 give ids of no entry, and so an empty name.
    return GetResourceName(ResID(position - 1), outName);
}

bool QLMUserColorsSet::ReadColor(ResID id, CPRGBColor& out)
{
    UserColorItem* entry = Entry(id);
    if (!entry)
        return false;
    out = entry->Get(UserColorItem::color);
    return true;
}

uint32_t QLMUserColorsSet::ReadRecord(ResID id, QLMColorRecord& out)
{
    CPRGBColor color;
    if (!ReadColor(id, color))
        return 0;
    out = ToRecord(color);
    // The size of three 16-bit components; the 0 above means no entry, with out left untouched.
    return 6;
}

bool QLMUserColorsSet::TryReadRecord(ResID id, QLMColorRecord& out) { return ReadRecord(id, out) != 0; }

bool QLMUserColorsSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    ReadColor(id, outColor);
    return true;
}

void QLMUserColorsSet::WriteRecord(ResID id, const QLMColorRecord& color)
{
    UserColorItem* entry = Entry(id);
    if (!entry)
        return;
    entry->Set(UserColorItem::color, ToColor(color));
    Broadcast(kRsrcMsgWritten, id);
}

void QLMUserColorsSet::SetResourceName(ResID id, StringPtr name)
{
    UserColorItem* entry = Entry(id);
    if (!entry)
        return;
    Str255 cut;
    CPCopyPString(name, cut);
    // The cut is made on a copy, so the caller's name keeps its length: of 25 bytes the first 20
    // are stored.
    if (cut[0] > kNameLength)
        cut[0] = kNameLength;
    CPCopyPString(cut, entry->Text(UserColorItem::name));
    Broadcast(kRsrcMsgRenamed, id);
}

bool QLMUserColorsSet::RunRecordEditDialog(StringPtr name, QLMColorRecord& color)
{
    // With Option held only the name is asked; the colour stays as it is and the caller writes it
    // back unchanged.
    if (CPGetCurrentKeyModifiers() & kCPOptionKey) {
        Str255 prompt;
        return CPAskText(GetAppListString(kColorTexts, kColorNamePrompt, prompt), name);
    }
    QLMUserRecordDialogs* dialogs = GetDialogs();
    CPRGBColor chosen = ToColor(color);
    if (!dialogs || !dialogs->RunColorDialog(name, chosen))
        return false;
    color = ToRecord(chosen);
    return true;
}

bool QLMUserColorsSet::EditResourceWithDialog(ResID id, StringPtr outName, int16_t* outPosition)
{
    if (!HasResource(id))
        return false;
    QLMColorRecord color;
    color.Clear();
    ReadRecord(id, color);
    // The dialog changes outName in place, so the old name is kept apart for the comparison below.
    Str255 oldName;
    GetResourceName(id, oldName);
    CPCopyPString(oldName, outName);
    if (!RunRecordEditDialog(outName, color))
        return false;
    WriteRecord(id, color);
    // A change of case or accents alone keeps the stored name.
    if (!CPEqualPStrings(outName, oldName, false))
        SetResourceName(id, outName);
    if (outPosition)
        *outPosition = GetIndexOfId(id);
    return true;
}

bool QLMUserColorsSet::ImportsByPosition()
{
    // A yes means by name, hence the negation.
    return !CPAskYesNoFromList(kColorTexts, kImportByNameQuestion);
}

void QLMUserColorsSet::ConvertRecordToFormat(ResID, QLMColorRecord& color, const CPDataFormat& format)
{
    Swap(color, format);
}

void QLMUserColorsSet::ConvertRecordFromFormat(ResID, QLMColorRecord& color, const CPDataFormat& format)
{
    Swap(color, format);
}

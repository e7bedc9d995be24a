/*
 * Two record sets that defer to the group over deletion. CanDelete only answers a question:
 * DeleteResourceAt does not ask it, so a caller that wants records in use kept must call it first.
 * Deleting goes to the group and then to the base set, and a row's colour comes from the colour id
 * in its stored record.
 */
#include "group/QLMUserAffectationsSet.h"

#include "core/CPAlerts.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"

QLMUserAffectationsSet::QLMUserAffectationsSet(QLMUserPreferences* group, CPResourceStorage* storage,
                                               CPResourceSet* indexes)
    : QLMUserSortableSet_T<Affectation>(group, {60, 61}, storage, CPFourCC("AFFE"), indexes,
                                        kQLMAffectationsOrderId)
{
}

bool QLMUserAffectationsSet::CanDelete(ResID id)
{
    // The call needs place, but its content is dropped: only the yes or no counts. Without a group
    // there is no one to ask and the record may go.
    Str255 place;
    return !GetGroup() || !GetGroup()->IsAffectationUsed(id, place);
}

void QLMUserAffectationsSet::DeleteResourceAt(ResID id, int16_t position)
{
    // The group comes first, while the id still names a stored record: it matches the accounts'
    // records by name, and after the base call that name would be gone.
    if (GetGroup())
        GetGroup()->DeleteAffectation(id);
    QLMUserSortableSet_T<Affectation>::DeleteResourceAt(id, position);
}

bool QLMUserAffectationsSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    Affectation record;
    // A record that cannot be read answers false before the colour lookup, which leaves outColor
    // as the caller had it.
    return TryReadRecord(id, record) && GetColorOfId(record.Get(Affectation::colorID), outColor);
}

bool QLMUserAffectationsSet::RunRecordEditDialog(StringPtr name, Affectation& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    return dialogs && group &&
           dialogs->RunAffectationDialog(name, record, group->GetDecimals(), group->UsesThousandsSeparator(),
                                         QLMUserPreferences::GetEnumDialogPos());
}

QLMUserModesSet::QLMUserModesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMUserSortableSet_T<Mode>(group, {5, 6}, storage, CPFourCC("MODE"), indexes, kQLMModesOrderId)
{
}

bool QLMUserModesSet::CanDelete(ResID id)
{
    Str255 place;
    return !GetGroup() || !GetGroup()->IsModeUsed(id, place);
}

void QLMUserModesSet::DeleteResourceAt(ResID id, int16_t position)
{
    if (GetGroup())
        GetGroup()->DeleteMode(id);
    QLMUserSortableSet_T<Mode>::DeleteResourceAt(id, position);
}

bool QLMUserModesSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    Mode record;
    return TryReadRecord(id, record) && GetColorOfId(record.Get(Mode::colorID), outColor);
}

bool QLMUserModesSet::RunRecordEditDialog(StringPtr name, Mode&)
{
    // Needs neither a group nor the dialogs host, unlike the allocation's editor above.
    Str255 title;
    return CPAskText(GetItemsLabel(title), name);
}

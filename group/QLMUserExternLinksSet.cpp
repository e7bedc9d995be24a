/*
 * Maintains the group's outside directories and its families of categories, on top of the generic
 * set template. A directory is referred to from two places beyond its own record: third parties
 * hold its id, and the credential store files its password under a server made from the company
 * file's path and a login made from its name. Deleting or renaming therefore has to read the
 * current name before the base class changes it. Families add a reserved entry of id 0, which
 * takes its name from a label list and has no colour.
 */
#include "group/QLMUserExternLinksSet.h"

#include "core/CPFilePath.h"
#include "core/CPSecretText.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserTiersSet.h"
#include "platform/CPCredentialStore.h"

namespace {

constexpr int16_t kUnassignedItem = 21;

// The store cannot remove an item: an emptied one stands for none.
bool FindStoredPassword(const std::string& server, const std::string& login, CPSecretText& password)
{
    return CPGetCredentialStore().FindPassword(server, login, password) && !password.View().empty();
}

} // namespace

QLMUserExternLinksSet::QLMUserExternLinksSet(QLMUserPreferences* group, CPResourceStorage* storage)
    : QLMUserSet_T<QLMExternLink, CPResourceSet_T<QLMExternLink>>(group, {22, 23, kQLMBusinessSetLabelsList},
                                                                   storage, CPFourCC("EXTL"))
{
}

void QLMUserExternLinksSet::DeleteResourceAt(ResID id, int16_t position)
{
    if (GetGroup()) {
        GetGroup()->ClearTiersLink(id);
        Str255 name;
        // The name is the login of the stored password, so it has to be read while the resource
        // still exists; after the base call below the entry could no longer be found.
        GetResourceName(id, name);
        const std::string server = QLMExternLinkStoreServer(*GetGroup()), login = CPPStringToUTF8String(name);
        CPSecretText password;
        if (FindStoredPassword(server, login, password))
            CPGetCredentialStore().StorePassword(server, login, "");
    }
    QLMUserSet_T<QLMExternLink, CPResourceSet_T<QLMExternLink>>::DeleteResourceAt(id, position);
}

void QLMUserExternLinksSet::SetResourceName(ResID id, StringPtr name)
{
    // Kept before the base call replaces it, as the password is still filed under this name.
    Str255 old;
    GetResourceName(id, old);
    QLMUserSet_T<QLMExternLink, CPResourceSet_T<QLMExternLink>>::SetResourceName(id, name);
    // An unchanged name must stop here: source and target would be one entry, and the last step
    // would empty the very password being kept.
    if (!GetGroup() || CPPStringView(old) == CPPStringView(name))
        return;
    const std::string server = QLMExternLinkStoreServer(*GetGroup());
    const std::string from = CPPStringToUTF8String(old), to = CPPStringToUTF8String(name);
    CPSecretText password, typed;
    if (!FindStoredPassword(server, from, password))
        return;
    // A password typed in the dialog under the new name is the one kept.
    if (!FindStoredPassword(server, to, typed) &&
        !CPGetCredentialStore().StorePassword(server, to, password.View()))
        return;
    // Reached only once the new name holds a password. If storing it failed, the return above
    // leaves the old entry filled.
    CPGetCredentialStore().StorePassword(server, from, "");
}

std::string QLMExternLinkStoreServer(QLMUserPreferences& group)
{
    // The path is part of the key, so directories of the same name in two company files keep
    // separate passwords.
    CPFileSpec spec;
    group.GetFileSpec(spec);
    return "quillmont-directory:" + CPFileSpecToUTF8Path(spec);
}

QLMUserFamiliesSet::QLMUserFamiliesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes,
                                       CPResourceSet* categories)
    : QLMUserSet_T<UserCatFamily, CPHierResourceSet_T<UserCatFamily>>(
          group, {19, 20, kQLMBusinessSetLabelsList}, storage, CPFourCC("FCAT"), indexes, kQLMFamiliesOrderId)
{
    if (categories)
        SetLinkedSet(categories);
}

StringPtr QLMUserFamiliesSet::GetResourceName(ResID id, StringPtr outName)
{
    if (id == 0)
        return GetAppListString(kQLMBusinessSetLabelsList, kUnassignedItem, outName);
    return QLMUserSet_T<UserCatFamily, CPHierResourceSet_T<UserCatFamily>>::GetResourceName(id, outName);
}

bool QLMUserFamiliesSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    // An unreadable record or an unknown colour id gives false, as id 0 does.
    UserCatFamily record;
    return id != 0 && TryReadRecord(id, record) && GetColorOfId(record.Get(UserCatFamily::colorID), outColor);
}

bool QLMUserExternLinksSet::RunRecordEditDialog(StringPtr name, QLMExternLink& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    return dialogs && group && dialogs->RunExternLinkDialog(*group, name, record);
}

bool QLMUserFamiliesSet::RunRecordEditDialog(StringPtr name, UserCatFamily& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    return dialogs && group && dialogs->RunFamilleDialog(*group, name, record);
}

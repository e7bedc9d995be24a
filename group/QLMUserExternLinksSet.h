// 'EXTL' and 'FCAT': the company's outside directories (in storage order)
// and its families of categories (a tree kept in 'HIER' 1021 whose leaves
// are the categories). A directory deleted leaves no third party linked to
// it; the families' top entry, of id 0, holds every category placed under
// no family and is never deleted.
#pragma once

#include "group/QLMUserResourceSet.h"
#include "records/UserTiers.h"

#include <string>

QLM_STORED_RECORD(QLMExternLink)
QLM_STORED_RECORD(UserCatFamily)

inline constexpr ResID kQLMFamiliesOrderId = 1021;

class QLMUserExternLinksSet : public QLMUserSet_T<QLMExternLink, CPResourceSet_T<QLMExternLink>> {
public:
    QLMUserExternLinksSet(QLMUserPreferences* group, CPResourceStorage* storage);
    bool CanAdd() override { return true; }
    // Every third party linked to it loses the link and its identifiers;
    // every one that picks its contacts there asks again.
    // Its password in the credential store goes too.
    void DeleteResourceAt(ResID id, int16_t position) override;
    // The stored password follows the new name.
    void SetResourceName(ResID id, StringPtr name) override;
    bool RunRecordEditDialog(StringPtr name, QLMExternLink& record) override;
};

// The credential store keeps a directory's password under this server,
// one a company file, and the directory's name as the login.
std::string QLMExternLinkStoreServer(QLMUserPreferences& group);

class QLMUserFamiliesSet : public QLMUserSet_T<UserCatFamily, CPHierResourceSet_T<UserCatFamily>> {
public:
    QLMUserFamiliesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes,
                       CPResourceSet* categories);
    bool CanAdd() override { return true; }
    bool CanDelete(ResID id) override { return id != 0; }
    StringPtr GetResourceName(ResID id, StringPtr outName) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    bool RunRecordEditDialog(StringPtr name, UserCatFamily& record) override;
};

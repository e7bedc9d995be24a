// The 'USER' messages of a group: a sub-code a kind of change, and a data
// block valid only during the broadcast whose kind the sub-code alone says.
//
// A listener reads the data through QLMUserMessageData, never by a cast of
// its own: each reader answers null unless the code carries that kind, so a
// record sent under one code is never read as an account under another.
// The table below is the one place that pairs a code with its data; the
// senders (the group, its accounts' commands, the accounting export) send
// what it says.
//
// The window's face of a group forwards these messages with itself, not the
// group, as the data of 1 to 4; its listeners read no data of those codes.
#pragma once

#include "core/CPMessageData_T.h"
#include "core/CPTypes.h"

#include <optional>

struct CPFileSpec;
class QLMCompte;
class QLMUserPreferences;
struct QLMUserFacture;
struct QLMProUserPrefs;
struct QLMUserAchatsPrefs;
struct QLMUserFacturesPrefs;
struct QLMUserImmosPrefs;
struct QLMUserSiteMarchandPrefs;

constexpr OSType kQLMUserMessage = CPFourCC("USER");
enum : int32_t {
    kUserClosing = 1,        // data: the group
    kUserReopened = 2,       // data: the group
    kUserFacturesChanging = 3,   // a series of sales-document changes begins; data: the group
    kUserFacturesChangesDone = 4, // and ends
    kUserCompteAdded = 5,    // data: the account file's spec
    kUserCompteRemoved = 6,  // data: the former id (int16_t)
    kUserCompteOpened = 7,   // data: the account document
    kUserCompteClosing = 8,  // data: the account document
    kUserCompteKindChanged = 9, // data: QLMUserKindMsg
    kUserDecimalsChanged = 10,  // data: the general preference record
    kUserThousandsChanged = 11, // data: the general preference record
    kUserColumnSepChanged = 12, // data: the new value (one byte)
    kUserLineSepChanged = 13,
    kUserListingChanged = 14,
    kUserAchatsChanged = 15,   // data: the purchases record
    kUserFacturesChanged = 16, // data: the invoice preferences record
    kUserFactureAdded = 17,    // data: QLMUserFactureMsg
    kUserFactureChanged = 18,  // data: QLMUserFactureChangeMsg
    kUserFactureDeleting = 19, // data: QLMUserFactureMsg
    kUserChangesBegin = 20,    // a bulk change of the group's files begins; no data
    kUserChangesEnd = 21,      // and ends; sent on every path once begun
    kUserImmosChanged = 22,    // data: the fixed-assets record
    kUserShopChanged = 23,     // the shop link or its mode changed; data: the online-shop record
    kUserHistoryChanging = 24, // an account's working history is replaced; data: the account
    kUserHistoryChanged = 25,  // and was; no data
};
constexpr int32_t kUserLastCode = kUserHistoryChanged;

struct QLMUserKindMsg {
    int16_t position;
    uint8_t kind;
    uint8_t value;
};
struct QLMUserFactureMsg {
    uint32_t identifier;
    const QLMUserFacture* facture;
};
struct QLMUserFactureChangeMsg {
    uint32_t identifier;
    const QLMUserFacture* stored;
    const QLMUserFacture* changed;
};

// The kinds of data a 'USER' message carries.
enum class QLMUserData : uint8_t {
    kNone,
    kGroup,
    kCompte,
    kFileSpec,
    kCompteId,
    kKind,
    kGeneralPrefs,
    kFlag,
    kAchatsPrefs,
    kFacturesPrefs,
    kFacture,
    kFactureChange,
    kImmosPrefs,
    kShopPrefs,
};

// The kind of data of a code; kNone for an unknown code.
constexpr QLMUserData QLMUserDataOf(int32_t code)
{
    using D = QLMUserData;
    switch (code) {
    case kUserClosing:
    case kUserReopened:
    case kUserFacturesChanging:
    case kUserFacturesChangesDone: return D::kGroup;
    case kUserCompteAdded: return D::kFileSpec;
    case kUserCompteRemoved: return D::kCompteId;
    case kUserCompteOpened:
    case kUserCompteClosing:
    case kUserHistoryChanging: return D::kCompte;
    case kUserCompteKindChanged: return D::kKind;
    case kUserDecimalsChanged:
    case kUserThousandsChanged: return D::kGeneralPrefs;
    case kUserColumnSepChanged:
    case kUserLineSepChanged:
    case kUserListingChanged: return D::kFlag;
    case kUserAchatsChanged: return D::kAchatsPrefs;
    case kUserFacturesChanged: return D::kFacturesPrefs;
    case kUserFactureAdded:
    case kUserFactureDeleting: return D::kFacture;
    case kUserFactureChanged: return D::kFactureChange;
    case kUserImmosChanged: return D::kImmosPrefs;
    case kUserShopChanged: return D::kShopPrefs;
    default: return D::kNone;
    }
}

// One 'USER' message's data read by its code.
class QLMUserMessageData : public CPMessageData_T<QLMUserData, QLMUserDataOf> {
public:
    using CPMessageData_T::CPMessageData_T;

    QLMUserPreferences* Group() const { return As<QLMUserPreferences>(QLMUserData::kGroup); }
    QLMCompte* Compte() const { return As<QLMCompte>(QLMUserData::kCompte); }
    const CPFileSpec* AddedFile() const { return As<const CPFileSpec>(QLMUserData::kFileSpec); }
    std::optional<int16_t> RemovedId() const
    {
        const int16_t* id = As<const int16_t>(QLMUserData::kCompteId);
        return id ? std::optional<int16_t>(*id) : std::nullopt;
    }
    const QLMUserKindMsg* KindChange() const { return As<const QLMUserKindMsg>(QLMUserData::kKind); }
    const QLMProUserPrefs* GeneralPrefs() const { return As<const QLMProUserPrefs>(QLMUserData::kGeneralPrefs); }
    // 12 to 14: the new value of the list look.
    std::optional<bool> Flag() const
    {
        const uint8_t* value = As<const uint8_t>(QLMUserData::kFlag);
        return value ? std::optional<bool>(*value != 0) : std::nullopt;
    }
    const QLMUserAchatsPrefs* AchatsPrefs() const { return As<const QLMUserAchatsPrefs>(QLMUserData::kAchatsPrefs); }
    const QLMUserFacturesPrefs* FacturesPrefs() const
    {
        return As<const QLMUserFacturesPrefs>(QLMUserData::kFacturesPrefs);
    }
    // 17 and 19.
    const QLMUserFactureMsg* Facture() const { return As<const QLMUserFactureMsg>(QLMUserData::kFacture); }
    const QLMUserFactureChangeMsg* FactureChange() const
    {
        return As<const QLMUserFactureChangeMsg>(QLMUserData::kFactureChange);
    }
    const QLMUserImmosPrefs* ImmosPrefs() const { return As<const QLMUserImmosPrefs>(QLMUserData::kImmosPrefs); }
    const QLMUserSiteMarchandPrefs* ShopPrefs() const
    {
        return As<const QLMUserSiteMarchandPrefs>(QLMUserData::kShopPrefs);
    }
};

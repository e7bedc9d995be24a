/*
 * Fills new preference records with their defaults, picks the layout that converts a preference
 * record, and turns a stored sync path into a file specification. Defaults come from the current
 * year, from string lists or from constants. Both conversion functions hand UserPreferenceLayout
 * to ConvertPreferenceRecord, and their calls differ only in the last argument: true towards the
 * format, false back from it.
 */
#include "records/QLMUserFacturesPrefs.h"

#include "core/CPFilePath.h"
#include "core/CPFileUtils.h"
#include "core/CPStringLists.h"
#include "records/CPRecordDates.h"
#include "records/Immobilisation.h"

#include <cstring>

namespace {

// The index is read as a 16-bit number in host order, swapped and written
// back sign-extended over the four bytes, in both directions.
void SynchroMobileFlip(unsigned char* r)
{
    uint16_t half;
    std::memcpy(&half, r, 2);
    // On a little-endian host the bytes 00 05 read as 0x0500 and swap to 5, stored as 05 00 00 00;
    // a second flip gives 00 05 00 00. The cast to int16_t keeps the sign, so FF FE becomes -2.
    // The last two input bytes are ignored.
    const int32_t value = int16_t(CPSwap16(half));
    std::memcpy(r, &value, 4);
}

constinit const CPRecordHooks kQLMUserSynchroMobilePrefsHooks{nullptr, SynchroMobileFlip};

// Works for any record type that declares a period field, so the six records with a yearly period
// below share it.
template <class R>
void SetCurrentYear(R& r)
{
    r.Set(R::period, RecordCurrentYearPeriod());
}

template <class R, uint16_t N>
void SetListText(R& r, CPText<N> field, int16_t list, int16_t index)
{
    // A Pascal string needs at most 256 bytes: the length and 255 characters.
    unsigned char text[256];
    CPGetIndString(list, index, text);
    r.SetText(field, text);
}

// The parameter type accepts exactly four characters and the terminator, which is why FRF and EUR
// are passed with a trailing space.
constexpr uint32_t CodeNumber(const char (&s)[5]) { return CPFourCC(s); }

} // namespace

#include "records/QLMUserFacturesPrefsRecords.inc"

void InitQLMUserTiersPrefsDefaults(QLMUserTiersPrefs& r) { SetCurrentYear(r); }
void InitQLMUserAffairesPrefsDefaults(QLMUserAffairesPrefs& r) { SetCurrentYear(r); }
void InitQLMUserTdBPrefsDefaults(QLMUserTdBPrefs& r) { SetCurrentYear(r); }
void InitQLMUserBudgetPrefsDefaults(QLMUserBudgetPrefs& r) { SetCurrentYear(r); }
void InitQLMUserVentesParArticlesPrefsDefaults(QLMUserVentesParArticlesPrefs& r) { SetCurrentYear(r); }
void InitQLMUserVentesParClientsPrefsDefaults(QLMUserVentesParClientsPrefs& r) { SetCurrentYear(r); }

void InitQLMUserFacturesPrefsDefaults(QLMUserFacturesPrefs& r)
{
    using P = QLMUserFacturesPrefs;
    // Entries 1 to 7 of list 606 match the fields in this order, so moving an entry in the list
    // changes which field gets it as default.
    SetListText(r, P::formatNoDevis, 606, 1);
    SetListText(r, P::formatNoBL, 606, 2);
    SetListText(r, P::formatNoFacture, 606, 3);
    SetListText(r, P::libelle1, 606, 4);
    SetListText(r, P::libelle2, 606, 5);
    SetListText(r, P::libelle3, 606, 6);
    SetListText(r, P::libelle4, 606, 7);
}

void InitQLMUserAchatsPrefsDefaults(QLMUserAchatsPrefs& r)
{
    SetListText(r, QLMUserAchatsPrefs::format1, 607, 1);
    SetListText(r, QLMUserAchatsPrefs::format2, 607, 2);
    SetListText(r, QLMUserAchatsPrefs::format3, 607, 3);
}

void InitQLMUserSiteMarchandPrefsDefaults(QLMUserSiteMarchandPrefs& r)
{
    // A placeholder address of the shop service, for the user to complete.
    r.SetText(QLMUserSiteMarchandPrefs::nelvoWebSite, std::string_view("http://www.exemple.fr"));
}

void InitQLMEuroConverterPrefsDefaults(QLMEuroConverterPrefs& r)
{
    r.Set(QLMEuroConverterPrefs::firstDevise, CodeNumber("FRF "));
    r.Set(QLMEuroConverterPrefs::secondDevise, CodeNumber("EUR "));
}

// There are three outcomes: a layout with *unconverted false, null with it true for records that
// need no conversion, and null with it false for ids not listed. So 1003 gives a layout, 1024 null
// and true, 1061 null and false. The flag is written without a test, so unconverted must not be
// null.
const CPRecordLayout* UserPreferenceLayout(ResID id, bool* unconverted)
{
    *unconverted = false;
    switch (id) {
    case 902: return &kQLMExportComptableInfosLayout;
    case 903: return &kQLMImportComptableInfosLayout;
    case 1003: return &kQLMUserSoldesPrefsLayout;
    case 1008: return &kQLMCompteBilanPrefsLayout;
    case 1010: return &kQLMUserBudgetPrefsLayout;
    case 1013: return &kQLMCompteFiltresPrefsLayout;
    case 1014: return &kQLMUserAddressPrefsLayout;
    case 1016: return &kQLMCompteTresorPrefsLayout;
    case 1017: return &kQLMCompteTitresPrefsLayout;
    case 1021: return &kQLMUserCalculTVAPrefsLayout;
    case 1022: return &kQLMUserTiersPrefsLayout;
    case 1023: return &kQLMUserAffairesPrefsLayout;
    case 1025: return &kQLMEuroConverterPrefsLayout;
    case 1026: return &kQLMUserTdBPrefsLayout;
    case 1027: return &kQLMUserFacturesPrefsLayout;
    case 1028: return &kQLMUserVentesParArticlesPrefsLayout;
    case 1029: return &kQLMDossierComptableInfosLayout;
    case 1030: return &kQLMHonorairesReportInfosLayout;
    case 1031: return &kQLMUserImmosPrefsLayout;
    case 1032: return &kQLMCategoriesReportInfosLayout;
    case 1033: return &kQLMTiersReportInfosLayout;
    case 1034: return &kQLMTVAReportInfosLayout;
    case 1035: return &kQLMUserSendSoldesPrefsLayout;
    case 1036: return &kQLMCompteAffectationsPrefsLayout;
    case 1037: return &kQLMCompteBilanCroisePrefsLayout;
    case 1040: return &kQLMUserBackupPrefsLayout;
    case 1041: return &kQLMGraphViewPrefsLayout;
    case 1042: return &kQLMUserRudavarPrefsLayout;
    case 1045: return &kQLMUserEcheancierPrefsLayout;
    case 1059: return &kQLMUserAchatsPrefsLayout;
    case 1077: return &kQLMUserSynchroMobilePrefsLayout;
    case 1086: return &kQLMUserVentesParClientsPrefsLayout;
    case 1092: return &kQLMUserSynchroPrefsLayout;
    case 1093: return &kQLMUserSiteMarchandPrefsLayout;
    default: break;
    }
    // These ids share one layout. 1059 falls just past the first range and has its own layout in
    // the switch.
    if ((id >= 1046 && id <= 1058) || (id >= 1063 && id <= 1066) || id == 1082 || id == 1087 || id == 1088 ||
        id == 1091)
        return &kQLMDataViewerPrefsLayout;
    // The chart-of-accounts display (1024) has no multi-byte field.
    if (id == 1024 || id == 1060 || id == 10000 || id == 10001 || (id >= 10005 && id <= 10029) ||
        (id >= 10035 && id <= 10042))
        *unconverted = true;
    return nullptr;
}

QLMPrefConversion ConvertUserPreferenceToFormat(ResID id, void* record, size_t size, const CPDataFormat* format)
{
    return ConvertPreferenceRecord(UserPreferenceLayout, id, record, size, format, true);
}

QLMPrefConversion ConvertUserPreferenceFromFormat(ResID id, void* record, size_t size, const CPDataFormat* format)
{
    return ConvertPreferenceRecord(UserPreferenceLayout, id, record, size, format, false);
}

bool GetSyncFileSpec(const SyncFileInfo& info, CPFileSpec& out)
{
    // The result goes to a local first, so out keeps its value when the path is empty, cannot be
    // converted or names no existing file.
    CPFileSpec spec;
    if (info.Text(SyncFileInfo::path)[0] == 0 || !CPPathToFileSpec(info.Text(SyncFileInfo::path), spec))
        return false;
    if (!CPFileExists(spec))
        return false;
    out = spec;
    return true;
}

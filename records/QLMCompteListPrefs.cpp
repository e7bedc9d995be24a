#include "records/QLMCompteListPrefs.h"

#include "core/CPStringLists.h"
#include "records/CPRecordDates.h"
#include "records/Categorie.h"

#include <cstring>

namespace {

// Only the first paramsNbr parameters (never more than the five slots) are texts.
void PointageTexts(unsigned char* r, const CPDataFormat* format, bool toFormat)
{
    int16_t count;
    std::memcpy(&count, r + 514, 2);
    // Read after the flip on the way in, before it on the way out: host order both times.
    if (count > 5)
        count = 5;
    for (int i = 0; i < count; ++i) {
        unsigned char* text = r + 516 + 256 * i;
        if (toFormat)
            CPConvertTextFieldToFormat(text, 256, format);
        else
            CPConvertTextFieldFromFormat(text, 256, format);
    }
}

constinit const CPRecordHooks kQLMComptePointagePrefsHooks{PointageTexts, nullptr};

template <class R>
void SetCurrentYear(R& r)
{
    r.Set(R::period, RecordCurrentYearPeriod());
}

} // namespace

#include "records/QLMCompteListPrefsRecords.inc"

void InitQLMCompteBilanPrefsDefaults(QLMCompteBilanPrefs& r) { SetCurrentYear(r); }
void InitQLMCompteFiltresPrefsDefaults(QLMCompteFiltresPrefs& r) { SetCurrentYear(r); }
void InitQLMCompteAffectationsPrefsDefaults(QLMCompteAffectationsPrefs& r) { SetCurrentYear(r); }
void InitQLMCompteBilanCroisePrefsDefaults(QLMCompteBilanCroisePrefs& r) { SetCurrentYear(r); }
void InitQLMCompteTitresPrefsDefaults(QLMCompteTitresPrefs& r) { SetCurrentYear(r); }
void InitQLMCompteTresorPrefsDefaults(QLMCompteTresorPrefs& r) { SetCurrentYear(r); }

void InitQLMComptePointagePrefsDefaults(QLMComptePointagePrefs& r)
{
    unsigned char url[256];
    CPGetIndString(420, 22, url);
    r.SetText(QLMComptePointagePrefs::url, url);
}

void InitQLMSmallNoteInfosDefaults(QLMSmallNoteInfos& r) { r.Set(QLMSmallNoteInfos::position, CPRect{0, 0, 200, 250}); }

const CPRecordLayout* ComptePreferenceLayout(ResID id, bool* unconverted)
{
    *unconverted = false;
    switch (id) {
    case 900: return &kQLMCompteBanqueInfosLayout;
    case 901: return &kQLMCompteDefaultValuesLayout;
    case 902: return &kQLMExportComptableInfosLayout;
    case 903: return &kQLMImportComptableInfosLayout;
    case 904: return &kQLMComptePointagePrefsLayout;
    case 905: return &kQLMComptePalmPrefsLayout;
    case 1000: return &kQLMCompteListPrefsLayout;
    case 1001: return &kQLMCompteBilanPrefsLayout;
    case 1002: return &kQLMCompteNotesPrefsLayout;
    case 1005: return &kQLMCompteTresorPrefsLayout;
    case 1006: return &kQLMCompteInternetPrefsLayout;
    case 1009: return &kQLMCompteFiltresPrefsLayout;
    case 1011: return &kQLMCompteTitresPrefsLayout;
    case 1014: return &kQLMUserAddressLayout;
    case 1019: return &kQLMCompteRelevesPrefsLayout;
    case 1038: return &kQLMCompteAffectationsPrefsLayout;
    case 1039: return &kQLMCompteBilanCroisePrefsLayout;
    case 1044: return &kQLMCompteEcheancierPrefsLayout;
    case 1078: return &kQLMRudavaRynchroMobilePrefsLayout;
    default: break;
    }
    if ((id >= 1067 && id <= 1076) || (id >= 1079 && id <= 1081) || id == 1084 || id == 1085)
        return &kQLMDataViewerPrefsLayout;
    if (id == 1083 || (id >= 10000 && id <= 10004) || (id >= 10023 && id <= 10039) || id == 10042)
        *unconverted = true;
    return nullptr;
}

QLMPrefConversion ConvertPreferenceRecord(QLMPrefLayoutLookup lookup, ResID id, void* record, size_t size,
                                          const CPDataFormat* format, bool toFormat)
{
    bool unconverted = false;
    const CPRecordLayout* layout = lookup(id, &unconverted);
    if (!layout)
        return unconverted ? QLMPrefConversion::kUnconverted : QLMPrefConversion::kRefused;
    // A record shorter than its kind cannot be converted safely.
    if (size < layout->size)
        return QLMPrefConversion::kRefused;
    if (toFormat)
        CPRecordToFormat(*layout, record, format);
    else
        CPRecordFromFormat(*layout, record, format);
    return QLMPrefConversion::kConverted;
}

QLMPrefConversion ConvertComptePreferenceToFormat(ResID id, void* record, size_t size, const CPDataFormat* format)
{
    return ConvertPreferenceRecord(ComptePreferenceLayout, id, record, size, format, true);
}

QLMPrefConversion ConvertComptePreferenceFromFormat(ResID id, void* record, size_t size, const CPDataFormat* format)
{
    return ConvertPreferenceRecord(ComptePreferenceLayout, id, record, size, format, false);
}

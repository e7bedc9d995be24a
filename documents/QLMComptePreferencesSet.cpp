/*
 * Stores an account's settings and list orders without needless writes, and converts the settings
 * between memory and a given data format. Both SetResource overrides ask HoldsAlready and pass on
 * to the base class only what differs. For conversion, the two public methods meet in Convert,
 * which looks up the id in kKinds and runs the matching converter on a full-sized buffer. An id
 * missing from the table gets a beep and its bytes stay as they were.
 */
#include "documents/QLMComptePreferencesSet.h"

#include "core/CPPlatformUtils.h"
#include "records/Categorie.h"
#include "records/QLMCompteListPrefs.h"
#include "records/QLMExportComptableInfos.h"
#include "records/UserCompte.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Converter = void (*)(void* bytes, const CPDataFormat* format, bool toFormat);

// Turns a pair of typed functions into one function with the untyped Converter signature, so that
// converters for different records fit in the same table. The bytes passed in must span a whole T.
template <class T, void (*To)(T&, const CPDataFormat*), void (*From)(T&, const CPDataFormat*)>
void ConvertAs(void* bytes, const CPDataFormat* format, bool toFormat)
{
    T& record = *static_cast<T*>(bytes);
    toFormat ? To(record, format) : From(record, format);
}

// Fills the last two fields of a PrefKind row, so the converter and the size always come from the
// same type. T needs functions named TToFormat and TFromFormat.
#define QLM_PREF(T) &ConvertAs<T, T##ToFormat, T##FromFormat>, uint32_t(sizeof(T))

// One row covers the ids from first to last, both included, that share a record type.
struct PrefKind {
    ResID first;
    ResID last;
    Converter convert; // null: stored as it is
    uint32_t size;
};

// A new settings id needs a row here, even when its bytes are stored as they are, or Convert will
// beep for it. The ranges do not overlap, so the order of the rows does not matter.
constexpr PrefKind kKinds[] = {
    {900, 900, QLM_PREF(QLMCompteBanqueInfos)},
    {901, 901, QLM_PREF(QLMCompteDefaultValues)},
    {902, 902, QLM_PREF(QLMExportComptableInfos)},
    {903, 903, QLM_PREF(QLMImportComptableInfos)},
    {904, 904, QLM_PREF(QLMComptePointagePrefs)},
    {905, 905, QLM_PREF(QLMComptePalmPrefs)},
    {1000, 1000, QLM_PREF(QLMCompteListPrefs)},
    {1001, 1001, QLM_PREF(QLMCompteBilanPrefs)},
    {1002, 1002, QLM_PREF(QLMCompteNotesPrefs)},
    {1005, 1005, QLM_PREF(QLMCompteTresorPrefs)},
    {1006, 1006, QLM_PREF(QLMCompteInternetPrefs)},
    {1009, 1009, QLM_PREF(QLMCompteFiltresPrefs)},
    {1011, 1011, QLM_PREF(QLMCompteTitresPrefs)},
    {1014, 1014, QLM_PREF(QLMUserAddress)},
    {1019, 1019, QLM_PREF(QLMCompteRelevesPrefs)},
    {1038, 1038, QLM_PREF(QLMCompteAffectationsPrefs)},
    {1039, 1039, QLM_PREF(QLMCompteBilanCroisePrefs)},
    {1044, 1044, QLM_PREF(QLMCompteEcheancierPrefs)},
    {1067, 1076, QLM_PREF(QLMDataViewerPrefs)},
    {1078, 1078, QLM_PREF(QLMRudavaRynchroMobilePrefs)},
    {1079, 1081, QLM_PREF(QLMDataViewerPrefs)},
    {1083, 1083, nullptr, 0},
    {1084, 1085, QLM_PREF(QLMDataViewerPrefs)},
    {10000, 10004, nullptr, 0},
    {10023, 10039, nullptr, 0},
    {10042, 10042, nullptr, 0},
};

const PrefKind* FindKind(ResID id)
{
    // For instance, 1070 falls in the row 1067 to 1076, while 1077 lies between two rows and gives
    // null.
    for (const PrefKind& kind : kKinds)
        if (id >= kind.first && id <= kind.last)
            return &kind;
    return nullptr;
}

// Every write stamps the file with the time: the settings and the orders,
// written again at each close, go to the file only when they changed, so an
// account opened and closed untouched keeps its bytes.
bool HoldsAlready(CPResourceSet& set, ResID id, ConstStringPtr name, const void* data, int32_t count)
{
    // Anything that cannot be compared counts as changed and goes on to the base: a null name or
    // data, an empty count, an absent resource or another size. These tests come before the bytes
    // are read.
    if (!name || !data || count <= 0 || !set.HasResource(id) || set.GetResourceSize(id) != uint32_t(count))
        return false;
    Str255 storedName;
    set.GetResourceName(id, storedName);
    // A new name over the same bytes is still a change and has to be written.
    if (!CPEqualPStrings(storedName, name, true))
        return false;
    std::vector<unsigned char> stored(static_cast<size_t>(count));
    // A short read also counts as changed, so the contents are compared only when all the bytes
    // were read.
    return set.ReadResource(id, stored.data(), count) == uint32_t(count) &&
           std::memcmp(stored.data(), data, size_t(count)) == 0;
}

} // namespace

QLMCompteResIndexesSet::QLMCompteResIndexesSet(QLMCompte* compte, CPResourceStorage* storage)
    : CPResourceSet(storage, CPFourCC("HIER"), -1), fCompte(compte)
{
}

QLMComptePreferencesSet::QLMComptePreferencesSet(QLMCompte* compte, CPResourceStorage* storage)
    : CPResourceSet(storage, CPFourCC("PREF"), -1), fCompte(compte)
{
}

void QLMCompteResIndexesSet::SetResource(ResID id, ConstStringPtr name, const void* data, int32_t count)
{
    if (!HoldsAlready(*this, id, name, data, count))
        CPResourceSet::SetResource(id, name, data, count);
}

void QLMComptePreferencesSet::SetResource(ResID id, ConstStringPtr name, const void* data, int32_t count)
{
    if (!HoldsAlready(*this, id, name, data, count))
        CPResourceSet::SetResource(id, name, data, count);
}

void QLMComptePreferencesSet::ConvertToFormat(ResID id, void* record, int32_t count, const CPDataFormat& format)
{
    Convert(id, record, count, format, true);
}

void QLMComptePreferencesSet::ConvertFromFormat(ResID id, void* record, int32_t count, const CPDataFormat& format)
{
    Convert(id, record, count, format, false);
}

void QLMComptePreferencesSet::Convert(ResID id, void* record, int32_t count, const CPDataFormat& format,
                                      bool toFormat)
{
    const PrefKind* kind = FindKind(id);
    if (!kind) {
        CPBeep();
        return;
    }
    // Rows without a converter have size 0 and leave here, so the buffer below is never built for
    // them.
    if (!kind->convert || count <= 0 || !record)
        return;
    // A shorter buffer is converted inside a whole record, never past its bytes.
    std::vector<unsigned char> whole(kind->size, 0);
    // With a size of 16 and a count of 10, ten bytes are copied in, the other six stay 0 for the
    // converter, and ten are copied back. With a count of 20, sixteen are converted and the last
    // four are left as they were.
    const size_t n = std::min<size_t>(size_t(count), kind->size);
    std::memcpy(whole.data(), record, n);
    kind->convert(whole.data(), &format, toFormat);
    std::memcpy(record, whole.data(), n);
}

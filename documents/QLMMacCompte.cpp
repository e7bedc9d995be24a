/*
 * Answers what can be known of an account from its file alone: its name, whether a path leads to
 * it, and a closed file's balances. ReadClosedFileSoldes refuses a file the group has open and
 * turns exceptions into alerts; the static ReadClosedFileHeader under it does the reading and the
 * checks.
 */
#include "documents/QLMMacCompte.h"

#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Operation.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

QLMMacCompte::QLMMacCompte(QLMCompteContainer* container, QLMCompteGroup* group,
                           const QLMCompteTotauxFactory& makeTotaux, const CPFileSpec& spec)
    : QLMCompte(container, group, makeTotaux), fSpec(spec)
{
}

void QLMMacCompte::GetName(StringPtr out) const
{
    // Only the last extension goes: "a.b.cpt" gives "a.b".
    CPUTF8StringToPString(fs::path(CPFileSpecToUTF8Path(fSpec)).stem().string(), out);
}

bool QLMMacCompte::IsSameFile(const CPFileSpec& spec) const
{
    const fs::path a = CPFileSpecToUTF8Path(spec);
    const fs::path b = CPFileSpecToUTF8Path(fSpec);
    std::error_code ec;
    // Two spellings or links can lead to one file, which only the file system can tell, and only
    // while both exist.
    if (fs::exists(a, ec) && fs::exists(b, ec))
        return fs::equivalent(a, b, ec);
    // With a file missing, the paths' text decides: "a/./b" matches "a/b".
    return a.lexically_normal() == b.lexically_normal();
}

bool QLMMacCompte::ReadClosedFileHeader(const CPFileSpec& spec, MontantSet& report, MontantSet& soldes)
{
    // Where the volume keeps no file types, the header alone tells an account file.
    const OSType type = CPGetFileType(spec);
    if (!CPFileExists(spec) || (type != 0 && type != CPFourCC("CPT3")))
        return false;
    std::ifstream file(CPFileSpecToUTF8Path(spec), std::ios::binary);
    QLM3CompteInfos infos;
    // A file shorter than the header ends here.
    if (!file.read(reinterpret_cast<char*>(infos.Bytes()), QLM3CompteInfos::kSize))
        return false;
    const CPDataFormat format{kCPByteOrderSwapped, kCPCharsetMacRoman, 1};
    // Converted before any field is read, since the checks below compare converted values.
    QLM3CompteInfosFromFormat(infos, &format);
    const CompteDataHeader header = infos.Get(QLM3CompteInfos::header);
    if (header.Get(CompteDataHeader::marker) != kDataMarker || header.Get(CompteDataHeader::type) != 1 ||
        infos.Get(QLM3CompteInfos::fileVersion) != 0)
        return false;
    // Written before the amounts are checked, so the caller may use them only when the result is
    // true.
    report = infos.Get(QLM3CompteInfos::report);
    soldes = infos.Get(QLM3CompteInfos::total);
    // A header whose figures are no amounts gives none: the opening's check tells the damage.
    for (const double value : {report.prevu, report.engage, report.pointe, soldes.prevu, soldes.engage, soldes.pointe})
        if (!CPIsAmount(value))
            return false;
    return true;
}

bool QLMMacCompte::ReadClosedFileSoldes(const CPFileSpec& spec, MontantSet& report, MontantSet& soldes)
{
    // Without a group there is no open account to look for, and the file is read.
    if (GetGroup() && GetGroup()->FindOpenCompteBySpec(spec))
        return false;
    try {
        return ReadClosedFileHeader(spec, report, soldes);
    } catch (const CPException& e) {
        CPShowErrorAlert(e.GetCode(), e.GetMessage());
    } catch (...) {
        CPShowErrorAlertFromList(1, 258, 1);
    }
    return false;
}

#include "statements/reconcile/QLMStatementFileReading.h"

#include "documents/QLM3Compte.h"
#include "statements/import/QLMStatementLayouts.h"
#include "statements/reconcile/QLMCompteTel.h"

#include <algorithm>

bool QLMStatementFileReading::IsStatementFile(const CPFileSpec& file)
{
    const int16_t order = QLMCompteTelBase::RecognisedLayout(file);
    if (order == 0)
        return false;
    // QIF files keep the register's own import, which makes operations of them.
    const auto layout = std::find_if(kQLMStatementLayouts.begin(), kQLMStatementLayouts.end(),
                                     [order](const QLMStatementLayout& l) { return l.order == order; });
    return layout != kQLMStatementLayouts.end() && layout->reader != QLMLayoutReader::kQIF;
}

bool QLMStatementFileReading::ReadStatementFile(QLMCompte& compte, const CPFileSpec& file)
{
    auto* fileCompte = dynamic_cast<QLM3Compte*>(&compte);
    if (!fileCompte)
        return false;
    // The open module shows the new lines at once, as its own reading does.
    if (auto* tel = dynamic_cast<QLMCompteTel*>(compte.GetModuleSlot(QLMCompteModuleSlot::kTel))) {
        const bool read = tel->ImportOne(file, false, true);
        tel->SelectFirstMatchingLine();
        return read;
    }
    QLMCompteTelBase tel(*fileCompte);
    CPFileSpec list;
    tel.GetListFileSpec(list);
    return tel.ImportFile(list, file, false, true);
}

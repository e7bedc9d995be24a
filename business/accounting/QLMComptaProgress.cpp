/*
 * Turns a count of finished steps into a percentage on a dial, and merely counts when there is no
 * dial.
 */
#include "business/accounting/QLMComptaProgress.h"

#include "core/CPException.h"
#include "ui/CPDialogDefinition.h"
#include "ui/CPPeerFactory.h"

#include <algorithm>

namespace {
constexpr int32_t kProgressDialog = 906;
constexpr int16_t kProgressDelay = 1;
} // namespace

QLMComptaProgress::QLMComptaProgress(int16_t list, int16_t item, int64_t count) : fCount(count)
{
    if (!CPFindPeerFactory() || !CPDialogDefinition(kProgressDialog))
        return;
    try {
        fDial = std::make_unique<CPDialDialogFromList>(list, item, int16_t(0), kProgressDelay);
    } catch (const CPException&) {
        // A dialog that cannot be built does not stop the accounting step; the null pointer turns
        // the display off.
        fDial.reset();
    }
}

QLMComptaProgress::~QLMComptaProgress()
{
    if (fDial)
        fDial->SetValue(100);
}

void QLMComptaProgress::Step()
{
    ++fIndex;
    if (fDial && fCount > 0) {
        // Step 1 of 3 shows 33; steps beyond the count stay at 100.
        fDial->SetValue(int16_t(std::min<int64_t>(fIndex * 100 / fCount, 100)));
        fDial->ShowIfDue();
    }
}

/*
 * Walks each operation and its sub-operations, reads every one a second time by position, discards
 * the data and shows only the elapsed ticks.
 */
#include "account/RunSpeedTest.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPTickCount.h"

void RunSpeedTest(QLMCompte& compte)
{
    // The subtraction at the end is unsigned, so the elapsed count stays right even if the tick
    // counter passes zero during the walk.
    const uint32_t start = CPTickCount();
    Operation op;
    InitOperation(op);
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        SousOperation sousOp;
        InitSousOperation(sousOp);
        Operation again;
        compte.ReadOperation(position, again);
        uint32_t sousPosition = 0;
        for (bool s = compte.GetFirstSousOperation(again, sousOp, sousPosition); s;
             s = compte.GetNextSousOperation(again, sousOp, sousPosition)) {
            SousOperation read;
            compte.ReadSousOperation(sousPosition, read);
        }
    }
    // A walk longer than 32767 ticks wraps, as the alert shows a 16-bit number.
    const auto ticks = int16_t(uint16_t(CPTickCount() - start));
    const CPPString text("Test de vitesse");
    CPShowErrorAlert(ticks, text.GetPtr());
}

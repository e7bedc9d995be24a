// A listener's hold over the runs of many changes of the sets it follows
// ('RSRC' 2 ... 'RSRC' 3): what each member's message would have made it do
// is done once, when the outermost run ends. A listener that rebuilds
// something from a whole set on every message would otherwise rebuild it
// for every record of an import.
#pragma once

#include "storage/CPResourceSet.h"

#include <utility>

class CPResourceRunHold {
public:
    // Whether the listener acts on this message now: outside a run, or at
    // the end of the outermost one when a message came inside it. An act at
    // a run's end stands for every message it held; it has no data.
    bool ActsOn(int32_t subCode)
    {
        switch (subCode) {
        case kRsrcMsgBeginChanges:
            ++fDepth;
            return false;
        case kRsrcMsgEndChanges:
            // An end without its beginning tells that members changed.
            if (fDepth == 0)
                return true;
            return --fDepth == 0 && std::exchange(fHeld, false);
        default:
            if (fDepth == 0)
                return true;
            fHeld = true;
            return false;
        }
    }
    bool InRun() const { return fDepth > 0; }

private:
    int fDepth = 0;
    bool fHeld = false;
};

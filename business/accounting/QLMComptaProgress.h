// The progress window of a long accounting step (a message of a string
// list and its bar), only where the program has a toolkit to show it and
// once the step has lasted a second: a short step shows none.
#pragma once

#include "ui/CPDialDialog.h"

#include <cstdint>
#include <memory>

class QLMComptaProgress {
public:
    QLMComptaProgress(int16_t list, int16_t item, int64_t count);
    ~QLMComptaProgress();
    QLMComptaProgress(const QLMComptaProgress&) = delete;
    QLMComptaProgress& operator=(const QLMComptaProgress&) = delete;

    // One more of the count done.
    void Step();

private:
    std::unique_ptr<CPDialDialogFromList> fDial;
    int64_t fCount;
    int64_t fIndex = 0;
};

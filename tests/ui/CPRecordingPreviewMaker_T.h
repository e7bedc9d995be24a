// A print-preview maker for an owner's kind that makes no preview and keeps
// what each was asked for.
#pragma once

#include "core/CPUnicode.h"
#include "ui/CPPrintPreviewMaker_T.h"

#include <string>
#include <vector>

template <class Owner>
class CPRecordingPreviewMaker_T : public CPPrintPreviewMaker_T<Owner> {
public:
    CPPrintPreview* MakePrintPreview(Owner& owner, CPPrintable* printable, const CPPrintFormat&,
                                     ConstStringPtr title) override
    {
        asked.push_back({&owner, printable, CPPStringToUTF8String(title)});
        return nullptr;
    }
    struct Ask {
        Owner* owner;
        CPPrintable* printable;
        std::string title;
    };
    std::vector<Ask> asked;
};

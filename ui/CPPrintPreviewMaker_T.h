// A kind of owner's print previews, made above the owner's layer: the entry
// installs one maker for each kind. Without one the owner has no preview.
#pragma once

#include "core/CPTypes.h"

class CPPrintable;
class CPPrintFormat;
class CPPrintPreview;

template <class Owner>
class CPPrintPreviewMaker_T {
public:
    virtual ~CPPrintPreviewMaker_T() = default;
    // A preview that goes with the owner, titled with the title.
    virtual CPPrintPreview* MakePrintPreview(Owner& owner, CPPrintable* printable, const CPPrintFormat& format,
                                             ConstStringPtr title) = 0;

    // Not owned; null removes it. Returns the previous one.
    static CPPrintPreviewMaker_T* Install(CPPrintPreviewMaker_T* maker)
    {
        CPPrintPreviewMaker_T* previous = Installed();
        Installed() = maker;
        return previous;
    }
    static bool IsInstalled() { return Installed() != nullptr; }
    // The installed maker's preview; null without one.
    static CPPrintPreview* Make(Owner& owner, CPPrintable* printable, const CPPrintFormat& format, ConstStringPtr title)
    {
        return Installed() ? Installed()->MakePrintPreview(owner, printable, format, title) : nullptr;
    }

private:
    static CPPrintPreviewMaker_T*& Installed()
    {
        static CPPrintPreviewMaker_T* maker = nullptr;
        return maker;
    }
};

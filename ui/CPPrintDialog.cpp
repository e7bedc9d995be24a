/*
 * Sets up the print dialogs' shared base and stores a printer's name.
 */
#include "ui/CPPrintDialog.h"

CPPrintDialog::CPPrintDialog(void* data, int16_t dialogID, int32_t reserved)
    : CPDialog(dialogID, reserved, nullptr, 0, 0), fData(data), fDialogID(dialogID)
{
}

ConstStringPtr CPPrinter::SetName(ConstStringPtr name, bool keep)
{
    // A null name leaves the stored one unchanged.
    if (!keep && name)
        fName = name;
    return name;
}

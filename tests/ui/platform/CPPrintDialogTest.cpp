// The class library's print dialogs on the offscreen dialog engine.
#include "tests/ui/CPTestDialogDefinitions.h"
#include "ui/CPPrintDialog.h"

#include "core/CPException.h"
#include "core/CPPString.h"

#include <gtest/gtest.h>

TEST(PrintDialogs, KeepTheCallersDataAndAnswerWithoutShowing)
{
    CPTestDialogDefinitions definitions;
    int data = 0;
    CPPrintDialog print(&data, 901, 0);
    EXPECT_EQ(print.GetData(), &data);
    EXPECT_EQ(print.GetDialogID(), 901);
    // The definition's own title, and no default or cancel item of the dialog's.
    Str255 title;
    print.GetTitle(title);
    EXPECT_EQ(CPPStringView(title), "Demander");
    EXPECT_LT(print.GetDefaultItem(), 1);
    EXPECT_LT(print.GetCancelItem(), 1);
    // With the first item at 0, local and dialog numbers are one apart, in 16 bits.
    EXPECT_EQ(print.GetItemIndex(3), 2);
    EXPECT_EQ(print.GetLocalIndex(2), 3);
    EXPECT_EQ(print.GetLocalIndex(32767), -32768);

    CPPageSetupDialog setup(&data, 901, 0);
    CPPrintJobDialog job(nullptr, 901, 0);
    CPPrintDialog* dialogs[] = {&print, &setup, &job};
    const bool answers[] = {false, false, true};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialogs[i]->Run(), answers[i]) << i;
        EXPECT_FALSE(dialogs[i]->IsVisible()) << i;
    }
    // An item hit is the engine's: confirming ends the dialog.
    EXPECT_EQ(print.HandleItemHit(1), print.DoItemHit(1));
}

TEST(PrintDialogs, AnUnknownDialogIsRefusedBeforeAnythingShows)
{
    CPTestDialogDefinitions definitions;
    EXPECT_THROW(CPPrintDialog(nullptr, 4242, 0), CPException);
}

TEST(Printer, KeepsACopyOfTheNameUnlessToldToKeepItsOwn)
{
    CPPrinter none;
    EXPECT_EQ(none.GetName()[0], 0);
    const CPPString laser("Laser");
    CPPrinter printer(laser, false);
    EXPECT_EQ(CPPStringView(printer.GetName()), "Laser");
    const CPPString other("Jet");
    EXPECT_EQ(printer.SetName(other, true), static_cast<ConstStringPtr>(other));
    EXPECT_EQ(CPPStringView(printer.GetName()), "Laser");
    printer.SetName(other, false);
    EXPECT_EQ(CPPStringView(printer.GetName()), "Jet");
    CPPrinter kept(laser, true);
    EXPECT_EQ(kept.GetName()[0], 0);
}

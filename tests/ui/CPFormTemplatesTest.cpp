/*
 * Builds forms and dialogs from the form templates, changes their fields, sends them commands and
 * checks what reached the data behind them. A page reports its construction, deletion, saves and
 * cancels to the Document it refers to, so the counts can still be read once the forms are gone.
 * Two such pages sit in sub-forms of one form, which is tested alone and then inside a dialog. The
 * last dialog works on a copy of its data instead and hands the result out after deleting itself.
 */
#include "tests/ui/CPFormTestSupport.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewDialogWithDataOwner_T.h"
#include "ui/CPFormViewSubForm_T.h"
#include "ui/CPFormViewTextField.h"
#include "ui/CPFormViewWithData_T.h"
#include "ui/CPSimpleFormViewDialog_T.h"

#include <gtest/gtest.h>

namespace {

// The document the forms edit: a number and what happened to the forms.
struct Document {
    int32_t number = 7;
    int built = 0;
    int deleted = 0;
    int saves = 0;
    int cancels = 0;
};

struct Record {
    int32_t number = 0;
    // No field edits this value. The page sets it to 5, and finding 5 after a save shows that the
    // record was updated and not built anew.
    int32_t untouched = 0;
};

// A page over the document's record: one field, defaults 42.
class Page : public CPFormViewWithDataOwner_T<Document, Record> {
public:
    Page(Document& doc, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
         int16_t width, int16_t height, uint64_t autoresize, CPFormView* ownerForm)
        : CPFormViewWithDataOwner_T(doc, window, container, id, left, top, width, height, autoresize, ownerForm)
    {
        ++doc.built;
        // This fills the page's record only; the field gets its value later, through
        // LoadFromRecord.
        fData.number = doc.number;
        fData.untouched = 5;
        field = new CPFormViewPosLongField(this, this, 1, 11, 10, 10, 60, 22, 0);
    }
    // The count is kept in the document, which must therefore outlive the page.
    ~Page() override { ++fOwner.deleted; }

    void LoadFromRecord(const Record& record) override { field->SetValue(record.number); }
    void SaveToRecord(Record& record) override
    {
        record.number = field->GetValue();
        fOwner.number = record.number;
        ++fOwner.saves;
    }
    // The record filled here is not the page's own: after ResetDefaults the field shows 42 while
    // GetData still holds 7.
    void InitData(Record& record) override { record.number = 42; }
    void OnCancel() override { ++fOwner.cancels; }

    CPFormViewPosLongField* field;
};

// A form of two page sub-forms, with the dialog as the target of its buttons.
class TwoPages : public CPFormView {
public:
    TwoPages(Document& doc, CPCommandHandler*, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
             int16_t top, int16_t width, int16_t height, uint64_t autoresize, CPFormView* ownerForm)
        : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm)
    {
        first = new CPFormViewSubForm_T<Document, Page>(doc, this, this, 1, 0, 0, 300, 100, 12);
        // The top of -12 is no plain coordinate: the second sub-form ends up with its top at the
        // bottom of the first.
        second = new CPFormViewSubForm_T<Document, Page>(doc, this, this, 2, 0, -12, 300, 100, 12);
    }
    // Both pages are told, changed or not, so one cancel of the form counts as two in the
    // document.
    void OnCancel() override
    {
        first->GetForm()->OnCancel();
        second->GetForm()->OnCancel();
    }
    CPFormViewSubForm_T<Document, Page>* first;
    CPFormViewSubForm_T<Document, Page>* second;
};

struct FormTemplates : ::testing::Test {
    // Members are built in order and destroyed in reverse, so the factory is there before the root
    // view and outlasts it.
    CPFormRecordingFactory factory;
    CPView root{nullptr, nullptr, 0, 0, 0, 800, 600, 0};
    Document doc;

    static Rect FrameOf(const CPPane& pane)
    {
        Rect r;
        pane.GetFrame(r);
        return r;
    }
};

TEST_F(FormTemplates, ASubFormHostsItsPageSizedToItAndStacksTheNextBelow)
{
    auto* form = new TwoPages(doc, nullptr, nullptr, &root, 1, 0, 0, 600, 400, 0, nullptr);
    ASSERT_EQ(doc.built, 2);
    Page* page = form->first->GetForm();
    EXPECT_EQ(page->GetOwnerForm(), form);
    EXPECT_EQ(FrameOf(*form->first).Height(), FrameOf(*page).Height());
    EXPECT_EQ(FrameOf(*form->first).Width(), FrameOf(*page).Width());
    EXPECT_EQ(FrameOf(*form->second).top, FrameOf(*form->first).bottom);
    EXPECT_EQ(form->CountSubForms(), 2u);
    delete form;
    // Deleting the form alone takes both pages with it.
    EXPECT_EQ(doc.deleted, 2);
}

TEST_F(FormTemplates, ARecordPageLoadsSavesOnlyWhenDirtyAndShowsDefaultsWithoutStoring)
{
    TwoPages form(doc, nullptr, nullptr, &root, 1, 0, 0, 600, 400, 0, nullptr);
    form.Open();
    Page* page = form.first->GetForm();
    EXPECT_EQ(page->field->GetValue(), 7);
    page->ResetDefaults();
    EXPECT_EQ(page->field->GetValue(), 42);
    EXPECT_EQ(page->GetData().number, 7);
    EXPECT_EQ(doc.number, 7);
    // Only the changed page saves.
    form.SaveValues();
    EXPECT_EQ(doc.saves, 1);
    EXPECT_EQ(doc.number, 42);
    EXPECT_EQ(page->GetData().untouched, 5);
    // The whole form's defaults reach every page; the first already shows
    // them, so only the second saves.
    form.ClearDirty();
    form.ResetDefaults();
    EXPECT_EQ(form.second->GetForm()->field->GetValue(), 42);
    form.SaveValues();
    // One save from before and one from the second page make two.
    EXPECT_EQ(doc.saves, 2);
}

using Dialog = CPFormViewDialogWithDataOwner_T<Document, TwoPages>;

TEST_F(FormTemplates, TheDialogSavesTheDirtyPagesOnOKAndNothingOnCancel)
{
    struct Case {
        const char* name;
        CPCommandID command;
        int saves;
        int cancels;
        int32_t number;
    };
    // OK saves once because only the first page was edited, and the document takes the 9. Both
    // ways of cancelling leave the 7 and reach the two pages.
    const Case cases[] = {
        {"OK", kFormCommandOK, 1, 0, 9},
        {"Annuler", kFormCommandCancel, 0, 2, 7},
        {"Par défaut then Annuler", kFormCommandDefaults, 0, 2, 7},
    };
    for (const Case& c : cases) {
        // Assigning in place resets the counts for each case and keeps the same object, which the
        // next dialog refers to.
        doc = Document();
        auto* dialog = new Dialog(doc, CPText("Réglages"));
        EXPECT_EQ(factory.lastKind, kCPModalPanel) << c.name;
        dialog->Show();
        dialog->GetDataForm()->first->GetForm()->field->SetValue(9);
        bool enabled = false;
        bool marked = false;
        EXPECT_TRUE(dialog->GetCommandStatus(kFormCommandOK, enabled, marked)) << c.name;
        EXPECT_TRUE(enabled) << c.name;
        // OK and cancel end with the dialog deleted, so from here on the checks read the document
        // and not the dialog.
        EXPECT_TRUE(dialog->DoCommand(c.command)) << c.name;
        if (c.command == kFormCommandDefaults) {
            EXPECT_EQ(dialog->GetDataForm()->first->GetForm()->field->GetValue(), 42);
            // Restoring the defaults leaves the dialog open, so a cancel is still needed to end
            // it.
            dialog->DoCommand(kFormCommandCancel);
        }
        EXPECT_EQ(doc.saves, c.saves) << c.name;
        EXPECT_EQ(doc.cancels, c.cancels) << c.name;
        EXPECT_EQ(doc.number, c.number) << c.name;
        EXPECT_EQ(doc.deleted, 2) << c.name;
    }
}

// The initial values double as the defaults: the defaults command brings both fields back to 1.
struct Numbers {
    int32_t a = 1;
    int32_t b = 1;
};

// The result leaves through a callback once the dialog is gone.
class NumbersDialog : public CPSimpleFormViewDialog_T<Numbers> {
public:
    // The dialog keeps references to results and alive, so both must outlive it; data is needed
    // only to start from.
    NumbersDialog(const Numbers& data, std::vector<Numbers>& results, bool& alive)
        : CPSimpleFormViewDialog_T(data, CPText("Nombres")), fResults(results), fAlive(alive)
    {
        fAlive = true;
        a = new CPFormViewPosLongField(this, this, 1, 1, 10, 10, 60, 22, 0);
        b = new CPFormViewPosLongField(this, this, 1, 2, 10, -12, 60, 22, 0);
        FitDialogToItems();
    }
    ~NumbersDialog() override { fAlive = false; }

    void LoadFromData(const Numbers& data) override
    {
        a->SetValue(data.a);
        b->SetValue(data.b);
    }
    void SaveToData(Numbers& data) override
    {
        data.a = a->GetValue();
        data.b = b->GetValue();
    }
    void Accept() override
    {
        // SaveValues brings the fields into fData, which has to happen before the copy below is
        // taken.
        SaveValues();
        const Numbers result = fData;
        // The members are gone after delete this, so the references are first copied to locals.
        // What they refer to belongs to the caller and stays valid.
        std::vector<Numbers>& results = fResults;
        bool& alive = fAlive;
        delete this;
        results.push_back(result);
        // The destructor clears the flag. Had it not run by now, b would come out as -1 and the
        // test would fail.
        results.back().b = alive ? -1 : result.b;
    }

    CPFormViewPosLongField* a;
    CPFormViewPosLongField* b;

private:
    std::vector<Numbers>& fResults;
    bool& fAlive;
};

TEST_F(FormTemplates, TheSimpleDialogShowsACopyOfItsDataAndHandsItOutAfterItIsGone)
{
    std::vector<Numbers> results;
    bool alive = false;
    Numbers data{12, 3};
    auto* dialog = new NumbersDialog(data, results, alive);
    dialog->ShowDialog();
    EXPECT_EQ(dialog->a->GetValue(), 12);
    EXPECT_EQ(dialog->b->GetValue(), 3);
    dialog->DoCommand(kFormCommandDefaults);
    EXPECT_EQ(dialog->a->GetValue(), 1);
    dialog->a->SetValue(20);
    dialog->DoCommand(kFormCommandOK);
    EXPECT_FALSE(alive);
    ASSERT_EQ(results.size(), 1u);
    // The fields went from 12 and 3 to the defaults 1 and 1, then a was set to 20, which gives 20
    // and 1. The caller's data still has 12.
    EXPECT_EQ(results[0].a, 20);
    EXPECT_EQ(results[0].b, 1);
    EXPECT_EQ(data.a, 12);

    dialog = new NumbersDialog(data, results, alive);
    dialog->ShowDialog();
    dialog->DoCommand(kFormCommandCancel);
    EXPECT_FALSE(alive);
    // Cancelling deletes the dialog too, but adds no second result.
    EXPECT_EQ(results.size(), 1u);
}

} // namespace

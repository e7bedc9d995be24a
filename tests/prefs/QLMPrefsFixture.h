// A company file in a temporary folder with the menus the pages use, a
// presenter that answers password prompts in turn, and helpers that reach
// the items of a form as the user does.
#pragma once

#include "core/CPSecretText.h"
#include "core/CPUnicode.h"
#include "definitions/QLMCocoaDialogs.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "ui/CPFormView.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

#include <deque>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

// Password prompts take the answers in turn; none left, or nullopt, cancels.
class QLMPasswordPresenter : public CPRecordingPresenter {
public:
    bool AskPassword(ConstStringPtr prompt, CPSecretText& password) override
    {
        prompts.emplace_back(CPPStringToUTF8String(prompt));
        if (answers.empty() || !answers.front()) {
            if (!answers.empty())
                answers.pop_front();
            return false;
        }
        password.Assign(*answers.front());
        answers.pop_front();
        return true;
    }
    // In the file encoding, as the recorded alerts.
    void ShowNote(ConstStringPtr message) override { notes.emplace_back(CPPStringView(message)); }

    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> prompts;
    std::vector<std::string> notes;
};

class QLMPrefsTest : public QLM3UserTest {
protected:
    void OpenGroup(const std::string& name = "Pelvarion.soc") { group = Open(true, name); }
    void TearDown() override { group.reset(); }

    static std::string UTF8(ConstStringPtr text) { return CPPStringToUTF8String(text); }
    static std::string Alerts(const CPRecordingPresenter& p)
    {
        std::string all;
        for (const std::string& s : p.shown)
            all += s + "|";
        return all;
    }
    static std::string Mac(const std::string& utf8)
    {
        Str255 text;
        return std::string(CPPStringView(CPUTF8StringToPString(utf8, text)));
    }

    // The item of that id anywhere in the form.
    template <class Item>
    static Item* Find(CPFormViewItemsArranger& arranger, int32_t id)
    {
        for (uint32_t i = 1; i <= arranger.CountFormItems(); ++i)
            if (CPFormViewItem* item = arranger.GetFormItem(i)) {
                if (item->GetId() == id)
                    if (auto* typed = dynamic_cast<Item*>(item))
                        return typed;
                if (Item* nested = Find<Item>(*item, id))
                    return nested;
            }
        return nullptr;
    }
    static std::string TextOf(CPTextControl* field)
    {
        Str255 text;
        field->GetText(text, 255);
        return UTF8(text);
    }
    // What the user typed: the peer holds it, then tells the control.
    static void Type(CPTextControl* field, const std::string& utf8)
    {
        Str255 text;
        field->SetText(CPUTF8StringToPString(utf8, text), -1, false);
        field->TextChangedFromPeer(utf8);
    }
    // What the user pasted: the peer takes what it takes, then tells the control.
    static void Paste(CPTextControl* field, const std::string& utf8)
    {
        field->GetTextField()->SetText(utf8);
        field->TextChangedFromPeer(field->GetTextField()->GetText());
    }
    // The plain text fields of a form and of the forms inside it, in their order: not the fields of dates,
    // numbers or passwords.
    static void PlainTextFields(CPFormViewItemsArranger& arranger, std::vector<CPFormViewTextField*>& out)
    {
        for (uint32_t i = 1; i <= arranger.CountFormItems(); ++i)
            if (CPFormViewItem* item = arranger.GetFormItem(i)) {
                if (auto* field = dynamic_cast<CPFormViewTextField*>(item); field && typeid(*field) == typeid(CPFormViewTextField))
                    out.push_back(field);
                PlainTextFields(*item, out);
            }
    }
    // A text of more than a record's 255 characters, from the start given.
    static std::string LongText(std::string text)
    {
        while (text.size() < 300)
            text += " é" + std::to_string(text.size());
        return text;
    }
    // The text pasted in each field, then what each shows: never more than a record keeps.
    static std::vector<std::string> PasteInEach(const std::vector<CPFormViewTextField*>& fields, const std::string& text)
    {
        std::vector<std::string> shown;
        for (CPFormViewTextField* field : fields) {
            Paste(field, text);
            shown.push_back(field->GetTextField()->GetText());
            EXPECT_LE(CPUTF8ToU32(shown.back()).size(), 255u) << field->GetId();
        }
        return shown;
    }
    // Each field shows what it showed.
    static void ExpectShown(const std::vector<CPFormViewTextField*>& fields, const std::vector<std::string>& shown)
    {
        ASSERT_EQ(fields.size(), shown.size());
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i]->GetTextField()->GetText(), shown[i]) << "field " << fields[i]->GetId() << " kept";
    }
    template <class Control>
    static void Click(Control* control)
    {
        control->ActionFromPeer();
    }
    template <class Box>
    static void Tick(Box* box, bool on)
    {
        box->SetIntValue(on ? 1 : 0);
        box->ActionFromPeer();
    }
    static bool Enabled(CPFormView& form, CPCommandID command)
    {
        bool enabled = false;
        bool marked = false;
        return form.GetCommandStatus(command, enabled, marked) && enabled;
    }

    QLMCocoaDialogs dialogDefinitions;
    QLMMenuDefinitions menuDefinitions;
    QLMPasswordPresenter alerts;
    std::unique_ptr<QLM3UserPreferences> group;
};

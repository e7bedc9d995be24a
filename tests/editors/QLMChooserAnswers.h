// Every choose-item dialog made meanwhile is looked at, then confirmed with
// those rows of its list selected, or cancelled when none are given; other
// dialogs get their peers as before.
#pragma once

#include "tests/ui/CPFakeDialogPeer.h"
#include "tests/ui/CPRecordingPeers.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class QLMChooserAnswers : public CPRecordingFactory {
public:
    std::unique_ptr<CPDialogPeer> MakeDialog(CPDialog& dialog) override
    {
        const int32_t id = dialog.GetDialogID();
        if (id == kChooser || id == kEditingChooser || id == kQuestionChooser || !GetPrevious())
            return std::make_unique<Peer>(*this);
        return GetPrevious()->MakeDialog(dialog);
    }
    std::set<int> rows;
    // The last chooser's title, the question it shows in itself, rows and the rows selected when it opened.
    std::string title, question;
    std::vector<std::string> listed;
    std::set<int> preselected;

private:
    static constexpr int32_t kChooser = 907, kEditingChooser = 908, kQuestionChooser = 911;
    struct Peer : CPFakeDialog {
        explicit Peer(QLMChooserAnswers& a) : answers(a) {}
        int RunModalSession() override
        {
            answers.title = title;
            answers.question = items.count(4) ? Item(4).text : std::string();
            answers.listed.clear();
            for (const CPDialogListRow& row : Item(3).rows)
                answers.listed.push_back(row.content);
            answers.preselected = Item(3).selected;
            Item(3).selected = answers.rows;
            return answers.rows.empty() ? 2 : 1;
        }
        QLMChooserAnswers& answers;
    };
};

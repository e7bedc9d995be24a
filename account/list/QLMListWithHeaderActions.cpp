#include "account/list/QLMListWithHeaderActions.h"

#include "core/CPFilePanels.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "ui/dataviewer/CPImExDlgStructure.h"
#include "ui/lists/CPListWithHeaderView.h"

namespace {

constexpr int16_t kQuestionsList = 353, kExportPrompt = 25;

} // namespace

QLMListWithHeaderCopyAction::QLMListWithHeaderCopyAction(CPListWithHeaderView& view)
    : CPAction(0, 0, 0, 0), fView(view)
{
}

bool QLMListWithHeaderCopyAction::Do()
{
    CPHandleStream memory;
    CPTabCrStream text(memory);
    fView.WriteSelectedLinesText(text);
    Handle bytes = memory.GetHandle();
    CPSetClipboard(CPFourCC("TEXT"), bytes ? *bytes : nullptr, memory.GetLength());
    return false;
}

QLMListWithHeaderExportAction::QLMListWithHeaderExportAction(CPListWithHeaderView& view, ConstStringPtr proposedName)
    : CPAction(0, 0, 0, 0), fView(view), fProposedName(proposedName)
{
}

bool QLMListWithHeaderExportAction::Do()
{
    Str255 prompt;
    CPGetIndString(kQuestionsList, kExportPrompt, prompt);
    CPFileSpec file;
    if (!CPAskFileToSave(prompt, fProposedName, nullptr, CPFourCC("TEXT"), file))
        return false;
    // Every line for the time of the export when none is chosen.
    const bool selectedAll = !fView.HasSelectedLines();
    if (selectedAll)
        fView.SelectAllLines(true);
    try {
        // Written beside the file and put in its place once whole.
        CPWriteTextFileReplacing(file, [&](CPStream& stream) {
            CPTabCrStream text(stream);
            fView.WriteSelectedLinesText(text);
        });
    } catch (...) {
        if (selectedAll)
            fView.SelectAllLines(false);
        throw;
    }
    if (selectedAll)
        fView.SelectAllLines(false);
    return false;
}

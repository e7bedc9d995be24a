// Copy and export of any list with column headers: its selected lines (every
// line for the export when none is selected) as tab/CR text, on the
// clipboard or in a text file. They change no document and are never kept for Undo.
#pragma once

#include "core/CPAction.h"
#include "core/CPPString.h"

class CPListWithHeaderView;

class QLMListWithHeaderCopyAction : public CPAction {
public:
    explicit QLMListWithHeaderCopyAction(CPListWithHeaderView& view);
    bool Do() override;

private:
    CPListWithHeaderView& fView;
};

class QLMListWithHeaderExportAction : public CPAction {
public:
    QLMListWithHeaderExportAction(CPListWithHeaderView& view, ConstStringPtr proposedName);
    bool Do() override;

private:
    CPListWithHeaderView& fView;
    CPPString fProposedName;
};

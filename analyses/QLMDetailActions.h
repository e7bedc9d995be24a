// The note and enclosure commands of a detail list: each works on a copy of
// the rows selected when it was given, through the account of each row, and
// keeps nothing to undo.
#pragma once

#include "analyses/QLMDetailTarget.h"
#include "core/CPAction.h"
#include "core/CPFilePath.h"

#include <vector>

class QLMDetailAction : public CPAction {
public:
    explicit QLMDetailAction(std::vector<DetailItem> rows);

protected:
    // Each operation (kind 3) and sub-operation (kind 5) row once, in selection order.
    template <class F> void ForEachRecordRow(F f) const;
    // The enclosures of those rows that are found where they were.
    std::vector<CPFileSpec> Enclosures() const;

    std::vector<DetailItem> fRows;
};

class QLMDetailShowNoteAction : public QLMDetailAction {
public:
    using QLMDetailAction::QLMDetailAction;
    bool Do() override;
};
class QLMDetailRemoveNoteAction : public QLMDetailAction {
public:
    using QLMDetailAction::QLMDetailAction;
    bool Do() override;
};
// Asks for one file, then gives it to every row.
class QLMDetailSetEnclosureAction : public QLMDetailAction {
public:
    using QLMDetailAction::QLMDetailAction;
    bool Do() override;
};
class QLMDetailShowEnclosureAction : public QLMDetailAction {
public:
    using QLMDetailAction::QLMDetailAction;
    bool Do() override;
};
// A program among the enclosures is not run (CPOpenDocumentFile).
class QLMDetailOpenEnclosureAction : public QLMDetailAction {
public:
    using QLMDetailAction::QLMDetailAction;
    bool Do() override;
};
class QLMDetailRemoveEnclosureAction : public QLMDetailAction {
public:
    using QLMDetailAction::QLMDetailAction;
    bool Do() override;
};

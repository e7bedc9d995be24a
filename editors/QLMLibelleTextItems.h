// The label fields of the operation and sub-operation entry dialogs: after
// three typed letters they propose the labels already used in the account,
// the latest and most used first, and fill the rest of the dialog from the
// record that last carried the label shown; withdrawing it puts the dialog
// back as it was before, from the item's template.
#pragma once

#include "records/Operation.h"
#include "ui/CPDialogTextItem.h"

#include <vector>

class QLMCompte;

// What the label fields ask of their dialog.
class QLMOperationLoader {
public:
    virtual ~QLMOperationLoader() = default;
    virtual void LoadOperation(const Operation& op, bool fromCompletion) = 0;
};

class QLMSousOperationLoader {
public:
    virtual ~QLMSousOperationLoader() = default;
    virtual void LoadSousOperation(const Operation& op, const SousOperation& sousOp, bool fromCompletion) = 0;
};

// One proposed label: the latest record that carried it and how many more did.
struct QLMOpLibItem {
    Str255 label = {0};
    CPDate date = 0;
    int32_t count = 0;
    uint32_t operationId = 0;
    uint32_t sousOperationId = 0;
};

class QLMLibelleCandidates {
public:
    // Empties the list: nothing for a text of fewer than three characters.
    void Clear() { fItems.clear(); }
    // A label that begins with typed (case aside, accents counting) joins
    // its candidate, kept in label order.
    void Consider(ConstStringPtr typed, ConstStringPtr label, CPDate date, uint32_t operationId,
                  uint32_t sousOperationId);
    // Display order: operations by day then count, sub-operations by count then day.
    void SortByDate();
    void SortByCount();
    // The candidates of typed among the account's operations, or their
    // sub-operations, sorted for display; none for fewer than three characters.
    int16_t CollectOperations(QLMCompte& compte, ConstStringPtr typed);
    int16_t CollectSousOperations(QLMCompte& compte, ConstStringPtr typed);
    int16_t Count() const { return int16_t(fItems.size() > 32767 ? 32767 : fItems.size()); }
    // 1-based.
    const QLMOpLibItem& At(int16_t index) const { return fItems[size_t(index - 1)]; }

    static constexpr int kMinimumTyped = 3;

private:
    std::vector<QLMOpLibItem> fItems;
};

class QLMOpLibelleTextItem : public CPDialogAutoTextItem {
public:
    QLMOpLibelleTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll, int16_t maxLength,
                         QLMCompte& compte, QLMOperationLoader& loader);

    int16_t FindMatches(ConstStringPtr typed) override;
    int16_t CountMatches() override { return fCandidates.Count(); }
    void GetMatch(int16_t match, StringPtr out) override;
    void ShowMatch(int16_t match) override;
    void ShowTypedText() override;

    void SetTemplate(const Operation& op) { fTemplate = op; }
    // The template and completion in one call.
    void SetCompletion(bool on, const Operation& op, bool clear);
    const QLMLibelleCandidates& GetCandidates() const { return fCandidates; }

private:
    QLMCompte& fCompte;
    QLMOperationLoader& fLoader;
    QLMLibelleCandidates fCandidates;
    Operation fTemplate;
    bool fShown = false;
};

class QLMSsOpLibelleTextItem : public CPDialogAutoTextItem {
public:
    QLMSsOpLibelleTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll, int16_t maxLength,
                           QLMCompte& compte, QLMSousOperationLoader& loader);

    int16_t FindMatches(ConstStringPtr typed) override;
    int16_t CountMatches() override { return fCandidates.Count(); }
    void GetMatch(int16_t match, StringPtr out) override;
    void ShowMatch(int16_t match) override;
    void ShowTypedText() override;

    void SetTemplates(const Operation& op, const SousOperation& sousOp)
    {
        fTemplateOp = op;
        fTemplate = sousOp;
    }
    void SetCompletion(bool on, const Operation& op, const SousOperation& sousOp, bool clear);
    const QLMLibelleCandidates& GetCandidates() const { return fCandidates; }

private:
    QLMCompte& fCompte;
    QLMSousOperationLoader& fLoader;
    QLMLibelleCandidates fCandidates;
    Operation fTemplateOp;
    SousOperation fTemplate;
    bool fShown = false;
};

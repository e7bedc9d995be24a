// The items of the editor's "Articles" tab: the line entry (reference with
// completion over the catalogue, designation pop-up with the line actions and
// kinds, VAT-rate pop-up, line amount), the grid's titles, the grid of the
// working document's lines and the totals box.
#pragma once

#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <string>
#include <vector>

class QLMFactureDialogClass;

// Item 35: completes the typed reference with the catalogue articles whose
// reference, or else bar code, begins with it (case and accents aside).
class QLMFactureReferenceItem : public CPDialogAutoTextItem {
public:
    QLMFactureReferenceItem(QLMFactureDialogClass& editor, int16_t index);

    int16_t FindMatches(ConstStringPtr typed) override;
    int16_t CountMatches() override { return int16_t(fMatches.size()); }
    // The member's reference when it matches what was typed, else its bar code.
    void GetMatch(int16_t match, StringPtr out) override;
    void ShowTypedText() override;
    void ShowMatch(int16_t match) override;
    // Armed again before every event of the editor.
    void Arm() { SetAutoComplete(true, false); }
    // The article of a match (from 1, as the base counts them), 0 past them.
    int16_t MatchId(int16_t match) const;

private:
    QLMFactureDialogClass& fEditor;
    std::vector<int16_t> fMatches;
    Str255 fPrefix = {0};
};

// Item 37: the catalogue articles after two groups it adds itself, the line
// actions then the line kinds, each followed by a separator.
class QLMFactureDesignationPopUpItem : public CPResourceSetPopUpItem {
public:
    QLMFactureDesignationPopUpItem(CPDialog& dialog, int16_t index, CPMenuResourceSet& catalogue);

    void Rebuild() override;
    // 1 add, 2 insert, 3 delete; entries of the range past them do nothing.
    bool IsActionEntry() const { return fCurrent >= fFirstAction && fCurrent < fFirstAction + 4; }
    int16_t GetAction() const { return int16_t(fCurrent - fFirstAction + 1); }
    void SetAction(int16_t action) { CPDialogPopUpItem::SetValue(fFirstAction + action - 1); }
    // 1 comment, 2 start of sub-total, 3 sub-total, 4 total.
    bool IsKindEntry() const { return fCurrent >= fFirstKind && fCurrent < fFirstKind + 5; }
    int16_t GetKind() const { return int16_t(fCurrent - fFirstKind + 1); }
    void SetKind(int16_t kind) { CPDialogPopUpItem::SetValue(fFirstKind + kind - 1); }
    int32_t GetPosition() const { return fCurrent; }
    // The positions of an action, a kind and an article's entry.
    int16_t ActionPosition(int16_t action) const { return int16_t(fFirstAction + action - 1); }
    int16_t KindPosition(int16_t kind) const { return int16_t(fFirstKind + kind - 1); }
    int16_t ArticlePosition(int16_t id) const { return int16_t(GetEntries().PositionOf(fCatalogue, id)); }

private:
    CPMenuResourceSet& fCatalogue;
    int16_t fFirstAction = 0;
    int16_t fFirstKind = 0;
};

// Item 43: the grid's column titles.
class QLMFactureHeaderItem : public CPDialogCustomItem {
public:
    QLMFactureHeaderItem(QLMFactureDialogClass& editor, int16_t index);
    void Draw(CPGraphicEnv& env, const Rect& area) override;

private:
    QLMFactureDialogClass& fEditor;
};

// Item 44: one row a line of the working document; rows can be dragged.
class QLMFactureLignesListItem : public CPDialogListItem {
public:
    QLMFactureLignesListItem(QLMFactureDialogClass& editor, int16_t index);

    bool DoubleClickRow(int16_t row) override;
    bool MoveRow(int16_t from, int16_t to) override;
    void DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected) override;
    // The texts of a row by column (reference, designation, quantity, price,
    // VAT, discount, total) and its style (0 plain, 1 bold, 2 italic).
    std::vector<std::string> GetRowTexts(int16_t row, int& style) const;

private:
    QLMFactureDialogClass& fEditor;
};

// Item 45: the VAT by rate, margin and eco-participation, and the three totals.
class QLMFactureTotauxItem : public CPDialogCustomItem {
public:
    QLMFactureTotauxItem(QLMFactureDialogClass& editor, int16_t index);
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    // Mac Roman: the VAT line, the margin line, the eco-participation, and "HT, TVA, TTC".
    void GetTexts(StringPtr vat, StringPtr margin, StringPtr eco, StringPtr totals) const;

private:
    QLMFactureDialogClass& fEditor;
};

// The criteria of the selection-mask dialog. Each criterion keeps its value
// for the whole run, gives the criteria list its row (a name and a one-line
// summary, empty when it selects everything) and, while its row is selected,
// opens its editor: it shows its band of dialog items, puts controls on them
// and loops on the dialog's wait until the user leaves it. The loop answers
// 0 (leave; the dialog acts on the hit), 1 (reset from the list's Backspace)
// or 2 (a control changed). The dialog loads the mask into the criteria
// before the run and reads them back on "OK": a criterion never touches the
// mask itself. Texts are Mac Roman bytes, as the mask keeps them.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPHandle.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogTextItem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CPResourceSet;
class CPVariablesProvider;
class CPDialogPopUpItem;
class QLMSelectionMaskDialog;

class QLMSelectionMaskItem {
public:
    // Registers the criterion in the dialog and appends its row to the list.
    QLMSelectionMaskItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t style);
    virtual ~QLMSelectionMaskItem();
    QLMSelectionMaskItem(const QLMSelectionMaskItem&) = delete;
    QLMSelectionMaskItem& operator=(const QLMSelectionMaskItem&) = delete;

    virtual std::string GetName() const { return fName; }
    // At most width pixels wide where the criterion shortens it.
    virtual std::string GetSummary(int16_t width) const;
    virtual int16_t GetStyle() const { return fStyle; }
    // Opens the editor and answers the hit that closed it.
    virtual int16_t Edit();
    virtual int16_t RunEditLoop(int16_t& hit);
    virtual void UpdateControls() {}
    virtual bool HandleItemHit(int16_t hit);
    virtual void Reset() = 0;
    virtual void FocusFirstField() = 0;

    int16_t GetRow() const { return fRow; }

protected:
    // The editor's shape: show the band and make its controls; fill the
    // controls with the reset values; read them into the criterion; destroy
    // them and hide the band.
    virtual void OpenEditor() = 0;
    virtual void ResetControls() = 0;
    virtual void ReadControls() = 0;
    virtual void CloseEditor() = 0;
    void RedrawRow();
    // The number settings of the dialog's document.
    std::string FormatAmount(double value) const;

    QLMSelectionMaskDialog& fDialog;
    std::string fName;
    int16_t fStyle;
    int16_t fRow;
};

// A comparison with one or two bounds; the modes 1 to 7 are the entries of
// the member's pop-up menu, and only modes 4 and 5 use the second bound.
class QLMSelMaskLimitItem : public QLMSelectionMaskItem {
public:
    // The dialog items of one band: name (0 for none), comparison combo and
    // its list, the bounds with their placeholders (0 for none), the text
    // between them, and the band's range.
    struct Band {
        int16_t first, last, name, combo, comboList, field1, holder1, between, field2, holder2;
    };

    QLMSelMaskLimitItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId,
                        const Band& band);
    ~QLMSelMaskLimitItem() override;

    std::string GetSummary(int16_t width) const override;
    void UpdateControls() override;
    void FocusFirstField() override;
    virtual std::string GetModeTitle(int16_t mode) const;
    virtual void ModeChanged(int16_t answer);
    int16_t GetMode() const { return fMode; }

protected:
    void OpenEditor() override;
    void ResetControls() override;
    void ReadControls() override;
    void CloseEditor() override;
    // The bound fields, made from and read into the member's bounds.
    virtual void MakeFields() = 0;
    virtual void EmptyFields() = 0;
    virtual void ReadFields() = 0;
    virtual std::string BoundText(int which) const = 0;
    // What the band shows besides the comparison (the amounts' kind).
    virtual void OpenExtra() {}
    virtual void CloseExtra() {}
    static bool UsesSecond(int16_t mode) { return mode == 4 || mode == 5; }

    int16_t fMode = 1;
    int16_t fMenuId;
    Band fBand;
    std::unique_ptr<CPDialogStaticTextItem> fNameText;
    std::unique_ptr<CPDialogComboItem> fCombo;
    std::unique_ptr<CPDialogStaticTextItem> fBetween;
    std::unique_ptr<CPDialogTextItem> fFirst;
    std::unique_ptr<CPDialogTextItem> fSecond;
};

// Bounds as texts of a maximum length: numbers, statements and dates.
class QLMSelMaskTextLimitItem : public QLMSelMaskLimitItem {
public:
    QLMSelMaskTextLimitItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId,
                            int16_t maxLength);
    ~QLMSelMaskTextLimitItem() override;

    void Reset() override;
    void SetValues(int16_t mode, ConstStringPtr first, ConstStringPtr second);
    void GetValues(int16_t& mode, StringPtr first, StringPtr second) const;

protected:
    void MakeFields() override;
    void EmptyFields() override;
    void ReadFields() override;
    std::string BoundText(int which) const override { return which == 1 ? fFirstText : fSecondText; }
    virtual std::unique_ptr<CPDialogTextItem> MakeField(int16_t index, const std::string& text);

    int16_t fMaxLength;
    std::string fFirstText;
    std::string fSecondText;
};

// Piece numbers of 12 characters, cheque numbers of 7, statements of 5.
class QLMSelMaskNoPieceItem : public QLMSelMaskTextLimitItem {
public:
    QLMSelMaskNoPieceItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId);
};

class QLMSelMaskNoChequeItem : public QLMSelMaskTextLimitItem {
public:
    QLMSelMaskNoChequeItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId);
};

class QLMSelMaskReleveItem : public QLMSelMaskTextLimitItem {
public:
    QLMSelMaskReleveItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId);
};

// A date or a date formula of 31 characters.
class QLMSelMaskDateItem : public QLMSelMaskTextLimitItem {
public:
    QLMSelMaskDateItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId);

protected:
    std::unique_ptr<CPDialogTextItem> MakeField(int16_t index, const std::string& text) override;
};

// Bounds held as doubles, edited as amounts with the document's number
// settings unless the member says otherwise.
class QLMSelMaskValueLimitItem : public QLMSelMaskLimitItem {
public:
    using QLMSelMaskLimitItem::QLMSelMaskLimitItem;
    ~QLMSelMaskValueLimitItem() override;

    // Mode 1, both bounds 0.
    void Reset() override;

protected:
    void MakeFields() override;
    void EmptyFields() override;
    void ReadFields() override;
    std::string BoundText(int which) const override { return FormatAmount(which == 1 ? fFirstValue : fSecondValue); }

    double fFirstValue = 0;
    double fSecondValue = 0;
};

// A plain amount, shown and kept as it is (the invoices' totals).
class QLMSelMaskMontantItem : public QLMSelMaskValueLimitItem {
public:
    QLMSelMaskMontantItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId);

    // Both bounds are copied whatever the mode.
    void SetValues(int16_t mode, double first, double second);
    void GetValues(int16_t& mode, double& first, double& second) const;
};

// A whole number (the invoices' counts), held as a double and transferred
// as a signed 64-bit value; the editor's fields and the summary take 32 bits.
class QLMSelMaskLongItem : public QLMSelMaskValueLimitItem {
public:
    QLMSelMaskLongItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId);

    // Both bounds are copied whatever the mode.
    void SetValues(int16_t mode, int64_t first, int64_t second);
    void GetValues(int16_t& mode, int64_t& first, int64_t& second) const;

protected:
    void MakeFields() override;
    void EmptyFields() override;
    void ReadFields() override;
    std::string BoundText(int which) const override;
};

// An amount of a kind (1 "Montant", 2 "Dépense", 3 "Recette"): the editor
// shows positive bounds while the mask keeps expenses negative.
class QLMSelMaskDepRecItem : public QLMSelMaskValueLimitItem {
public:
    QLMSelMaskDepRecItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId);
    ~QLMSelMaskDepRecItem() override;

    std::string GetName() const override;
    void FocusFirstField() override;
    void SetValues(int16_t kind, int16_t mode, double first, double second);
    void GetValues(int16_t& kind, int16_t& mode, double& first, double& second) const;
    int16_t GetKind() const { return fKind; }

protected:
    void OpenExtra() override;
    void CloseExtra() override;
    void ResetControls() override;
    void ReadControls() override;

    int16_t fKind = 1;
    std::unique_ptr<CPDialogComboItem> fKindCombo;
};

// The VAT amount: "^1 TVA" with the kind's name.
class QLMSelMaskDepRecTvaItem : public QLMSelMaskDepRecItem {
public:
    using QLMSelMaskDepRecItem::QLMSelMaskDepRecItem;
    std::string GetName() const override;
};

// The read-only field of the list criteria: a click selects its text,
// Backspace resets the criterion, any other key opens its chooser.
class QLMSelMaskListItem;
class QLMSelMaskListText : public CPDialogTextItem {
public:
    QLMSelMaskListText(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll,
                       QLMSelMaskListItem& criterion);
    bool HandleKey(uint16_t modifiers, unsigned char& key) override;
    bool HandleMouseDown() override;

private:
    QLMSelMaskListItem& fCriterion;
};

// A set of chosen values, edited through a chooser.
class QLMSelMaskListItem : public QLMSelectionMaskItem {
public:
    using QLMSelectionMaskItem::QLMSelectionMaskItem;
    ~QLMSelMaskListItem() override;

    bool HandleItemHit(int16_t hit) override;
    void FocusFirstField() override;
    // Base: redraws the criteria list.
    virtual void ChooseValues(unsigned char typed, uint16_t modifiers);
    // Backspace in field 22.
    void ResetFromField();

protected:
    void OpenEditor() override;
    void ResetControls() override;
    void ReadControls() override;
    void CloseEditor() override;
    // The summary for the width of field 22, into it, selected.
    void RefreshField();
    // Joins the names by ",", cutting each until the text fits the width.
    template <class Names>
    std::string ShortenedSummary(const Names& names, int16_t width) const;

    std::unique_ptr<CPDialogStaticTextItem> fNameText;
    std::unique_ptr<QLMSelMaskListText> fField;
};

// Records of a set by id (0 stands for none); no id means no criterion.
class QLMSelMaskResItem : public QLMSelMaskListItem {
public:
    QLMSelMaskResItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, CPResourceSet* set);

    std::string GetSummary(int16_t width) const override;
    void Reset() override { fIds.RemoveAllItems(); }
    void ChooseValues(unsigned char typed, uint16_t modifiers) override;
    // A flattened array: 16-bit count, then the ids; null empties.
    void SetValues(Handle ids);
    // Writes the ids into ids, made when absent; an empty list leaves a null handle null.
    void GetValues(Handle& ids) const;
    const CPArray_T<int16_t>& GetIds() const { return fIds; }

private:
    CPResourceSet* fSet;
    CPArray_T<int16_t> fIds{8};
};

// Twelve months; all included means no criterion.
class QLMSelMaskMonthItem : public QLMSelMaskListItem {
public:
    QLMSelMaskMonthItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index);

    std::string GetSummary(int16_t width) const override;
    void Reset() override { fMonths.fill(1); }
    void ChooseValues(unsigned char typed, uint16_t modifiers) override;
    void SetValues(const uint8_t months[12]);
    void GetValues(uint8_t months[12]) const;

private:
    std::array<uint8_t, 12> fMonths{};
};

// Up to three ticked states.
class QLMSelMaskStateItem : public QLMSelectionMaskItem {
public:
    QLMSelMaskStateItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t count,
                        const std::array<std::pair<int16_t, int16_t>, 3>& labels);
    ~QLMSelMaskStateItem() override;

    std::string GetSummary(int16_t width) const override;
    void Reset() override { fIncluded = fDefaults; }
    void FocusFirstField() override {}
    void SetValues(uint8_t first, uint8_t second, uint8_t third);
    // True when an offered state is unticked.
    bool GetValues(uint8_t* first, uint8_t* second, uint8_t* third) const;
    // Whether a box of the open editor is ticked.
    bool AnyBoxTicked() const;

protected:
    void OpenEditor() override;
    void ResetControls() override;
    void ReadControls() override;
    void CloseEditor() override;

    int16_t fCount;
    std::array<uint8_t, 3> fIncluded{1, 1, 1};
    std::array<uint8_t, 3> fDefaults{1, 1, 1};
    std::array<std::string, 3> fLabels;
    std::array<std::unique_ptr<CPDialogCheckBox>, 3> fBoxes;
};

// "Prévu", "Engagé", "Pointé": at least one stays ticked.
class QLMSelMaskStatusOpItem : public QLMSelMaskStateItem {
public:
    QLMSelMaskStatusOpItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index);
};

// "Oui" and "Non" (the invoices' yes/no criteria).
class QLMSelMaskBoolItem : public QLMSelMaskStateItem {
public:
    QLMSelMaskBoolItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index);
};

// "Devis", "Bon de livraison", "Facture".
class QLMSelMaskEtatFactureItem : public QLMSelMaskStateItem {
public:
    QLMSelMaskEtatFactureItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index);
};

// An invoice reference of 12 characters.
class QLMSelMaskReferenceItem : public QLMSelectionMaskItem {
public:
    QLMSelMaskReferenceItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index);
    ~QLMSelMaskReferenceItem() override;

    std::string GetSummary(int16_t) const override { return fText; }
    void Reset() override { fText.clear(); }
    void FocusFirstField() override;
    void SetValues(ConstStringPtr text);
    void GetValues(StringPtr text) const;

protected:
    void OpenEditor() override;
    void ResetControls() override;
    void ReadControls() override;
    void CloseEditor() override;

private:
    std::string fText;
    std::unique_ptr<CPDialogStaticTextItem> fNameText;
    std::unique_ptr<CPDialogTextItem> fField;
};

// Labels joined by "et" ('&' while edited) or "ou" ('|'); the stored form
// separates them by the byte 0xC2.
class QLMSelMaskLibelleItem : public QLMSelectionMaskItem {
public:
    QLMSelMaskLibelleItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index);
    ~QLMSelMaskLibelleItem() override;

    std::string GetSummary(int16_t) const override { return fText; }
    bool HandleItemHit(int16_t hit) override;
    void Reset() override { fText.clear(); }
    void FocusFirstField() override;
    void SetValues(uint8_t op, ConstStringPtr stored);
    void GetValues(uint8_t& op, StringPtr stored, CPVariablesProvider* variables) const;

protected:
    void OpenEditor() override;
    void ResetControls() override;
    void ReadControls() override;
    void CloseEditor() override;

private:
    void SetJoinTitle(bool ou);

    uint8_t fOperator = 1;
    std::string fText;
    std::unique_ptr<CPDialogStaticTextItem> fNameText;
    std::unique_ptr<CPDialogTextItem> fField;
    std::unique_ptr<CPDialogPopUpItem> fOperatorPopUp;
    std::unique_ptr<CPDialogButton> fJoin;
    std::unique_ptr<CPDialogControlItem> fDico;
    // The text selected in field 9 when "Dico" is hit: the chooser proposes it.
    Str255 fDicoText = {0};
};

// The "Dico" button of the label criterion, bound to the text item target:
// the entry installs the one that inserts a variable or a dictionary word,
// proposing buffer's text; without one the toolkit's replaces the text.
using QLMSelVariablesButtonMaker = std::unique_ptr<CPDialogControlItem> (*)(
    CPDialog& dialog, int16_t index, int16_t target, CPVariablesProvider& variables, CPResourceSet* dico,
    StringPtr buffer, int32_t* position);
// Answers the maker installed before.
QLMSelVariablesButtonMaker QLMSetSelVariablesButtonMaker(QLMSelVariablesButtonMaker maker);

// Where the search looks (1 "dans le compte", 2 to 4 the list scopes) and
// whether in the sub-operations; the dialog gives the two permissions.
class QLMSelMaskSearchItem : public QLMSelectionMaskItem {
public:
    QLMSelMaskSearchItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index);
    ~QLMSelMaskSearchItem() override;

    std::string GetSummary(int16_t) const override;
    void Reset() override;
    void FocusFirstField() override;
    void SetPermissions(bool listScopes, bool sousOps);
    void SetValues(int16_t scope, uint8_t sousOps);
    void GetValues(int16_t& scope, uint8_t& sousOps) const;

protected:
    void OpenEditor() override;
    void ResetControls() override;
    void ReadControls() override;
    void CloseEditor() override;

private:
    int16_t fScope = 1;
    uint8_t fSousOps = 1;
    bool fListScopes = true;
    bool fSousOpsAllowed = true;
    std::unique_ptr<CPDialogStaticTextItem> fNameText;
    std::unique_ptr<CPDialogComboItem> fCombo;
    std::unique_ptr<CPDialogCheckBox> fBox;
};

// A date field that also takes date formulas: a letter opens the chooser of
// the date functions.
class CPDialogTextDateItem : public CPDialogTextItem {
public:
    CPDialogTextDateItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll, int16_t maxLength,
                         int32_t* chooserPosition);
    bool HandleKey(uint16_t modifiers, unsigned char& key) override;
    // A plain date must read as a date (empty stays valid); any other text
    // must evaluate as a date formula.
    bool Validate(StringPtr message) override;

private:
    int32_t* fChooserPosition;
};

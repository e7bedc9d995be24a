// The editor of one sales document (dialog 1504): its type, date and number,
// client and addresses, comments, payment terms and due date, and the
// operation and payment to make once it is stored. It works on a copy;
// numbers are proposed as the type or date changes and taken only when the
// document is saved, so a cancelled new document uses none. The "Articles"
// tab's line entry writes each change into the selected line at once, and
// the totals and balance follow.
#pragma once

#include "business/invoicing/QLMUserFacturesAction.h"
#include "group/Facture.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/CPDialog.h"

#include <memory>
#include <string_view>

class QLMUserPreferences;
struct QLMFactureEditOptions;

class QLMFactureDialogClass : public CPDialog {
public:
    explicit QLMFactureDialogClass(QLMUserPreferences& group);
    ~QLMFactureDialogClass() override;

    // True when confirmed: document and options filled; false leaves the document.
    bool Run(Facture& document, bool isNew, const void* printFormat, QLMFactureEditOptions& options,
             bool divideMode, double maxAmount);

    // Entry of the type pop-up (menu 61) and back; 0, 0 for none.
    static void TypeOfEntry(int32_t entry, uint8_t& type, uint8_t& state);
    static int32_t EntryOfType(uint8_t type, uint8_t state);

    const Facture& GetWorkingDocument() const { return fDocument; }
    Facture& GetWorkingDocument() { return fDocument; }
    QLMUserPreferences& GetGroup() const { return fGroup; }

    // --- The line entry and the lines grid (items 35 to 45); rows count from 0.
    void FillLineFromArticle(int16_t id, bool setReference);
    void ClearLineEntry();
    // kind 1 comment, 2 start of sub-total, 3 sub-total, 4 total.
    void SetLineKind(int16_t kind, bool setDesignation);
    // The entry into the selected line (made or removed as needed), then the totals.
    void CommitLine();
    // The line back as it was (or gone, when the commit added it), with the
    // amount-field message of line number.
    void RefuseLine(bool added, const LigneFacture& before, int32_t number);
    void LoadSelectedLine();
    void AddLine();
    void InsertLine();
    void DeleteLine();
    // The totals into the header; the balance moves by the change of the total including VAT.
    void RecomputeTotals();
    // The pop-up's line action or kind, or an article chosen.
    void DesignationChosen();
    // The grid's selection followed by the entry.
    void GridSelectionChanged();
    int16_t GetSelectedRow() const { return fSelectedRow; }
    int16_t GetCurrentArticle() const { return fCurrentArticle; }
    void SetCurrentArticle(int16_t id) { fCurrentArticle = id; }
    // The grid's column edges from its left edge, for width W: 8 values.
    static void GetColumnEdges(int16_t width, int16_t edges[8]);

private:
    struct Items;

    void LoadDocument(const Facture& document);
    void SaveDocument(Facture* target, bool saveDefaults, bool keepDisplay);
    void SetDocumentType(uint8_t type, uint8_t state, bool deliveryDifferent);
    void GetDocumentType(uint8_t& type, uint8_t& state) const;
    // The numbering service of the type at the date; take advances its counter.
    void NumberOf(uint8_t type, CPDate date, bool take, int64_t& counter, StringPtr text);
    void ShowNumberChanged(uint8_t type);
    // The number field shows the proposal not yet taken: OK takes it from the counter.
    bool ShowsProposal() const;
    void ShowNumberHeld(ConstStringPtr number, std::string_view then);
    // A number typed that another document of the type holds: said, its field selected, and true.
    bool RefuseNumberHeld();
    void BuildAutoLibelle(StringPtr out) const;
    bool UpdateAutoLibelle();
    // newClient: made in the combo box since the last look, so not asked to
    // be updated from its directory.
    void SelectClient(ResID id, bool newClient);
    // The client's record into the document's addresses.
    void ShowClient(const UserTiers& record);
    // Asked first; the third party read again from its directory's address
    // book and stored, into record too. False when not asked, refused or failed.
    bool UpdateClientFromDirectory(ResID id, UserTiers& record);
    // After confirmation: the client's addresses and discount taken from the
    // document on request, then the client offered to its directory.
    void ProposeClientUpdate();
    void UpdateClientInDirectory(UserTiers& record);
    // A generic client's contact, chosen in its directory (asked when it has none), into the copy.
    void ChooseGenericContact(UserTiers& client);
    // The date the terms start from: the invoice's, else the delivery note's.
    CPDate DueDateBase() const;
    void ComputeDueDate();
    void ComputeTotals();
    void Refresh();
    bool Confirm();
    void WriteOptions(QLMFactureEditOptions& options) const;
    void StoreAddress(FactureAddress& address) const;
    void ShowAddress(const FactureAddress& address);
    double Balance() const;
    double BalanceToTheCent() const;

    QLMUserPreferences& fGroup;
    QLMUserFacturesPrefs fPrefs;
    Facture fDocument;
    std::unique_ptr<Items> fItems;
    bool fIsNew = false;
    bool fDivide = false;
    double fMaxAmount = 0;
    const void* fPrintFormat = nullptr;
    bool fAutoNumber = false; // the shown type's number is not the document's yet
    Str255 fShownNumber = {0}; // the shown type's number as the document held it
    int64_t fProposedCounter = 0;
    Str255 fProposedNumber = {0};
    uint8_t fOriginalType = 0;
    FactureAddress fOriginalBilling{};
    bool fOriginalHasLivraison = false;
    FactureAddress fOriginalDelivery{};
    uint8_t fShownType = 0;
    uint8_t fShownDevisState = 0;
    bool fShownDeliveryDifferent = false;
    Str255 fAutoLibelle = {0};
    ResID fClientId = 0;
    Str255 fClientNii = {0}; // the client's as last read
    int32_t fTiersCount = 0;
    int16_t fLastHit = 0;
    int16_t fSelectedRow = -1;
    int16_t fCurrentArticle = 0;
    double fLastTotalTTC = 0;
    CPDate fTermsDueDate = 0; // the due date the terms gave last

    void AppendLineRow();
};

// The editor the list's actions run: dialog 1504.
class QLMFactureDialogEditor : public QLMFactureEditor {
public:
    bool Run(QLMUserPreferences& group, Facture& document, bool isNew, const void* printFormat,
             QLMFactureEditOptions& options, bool divideMode, double maxAmount) override;
};

// The group's record lists over its sets: deals, allocations, VAT rates,
// categories (all, and those of one kind), third parties (all, and those of
// one type), budget items, articles, external links, category families and
// VAT declarations. Each takes its propagation and settings ids from the
// lists' table by its class name, and owns its schema, its provider and,
// for the kinds the group's handlers cover, its resource handler.
//
// The lists of the records every account keeps a copy of (deals,
// allocations, VAT rates, categories, third parties) match the accounts'
// records by name: an account's record of the old name takes the group's
// name and record, a rename merges into the account's namesake by moving
// its uses there (the old record stays), and a delete leaves a record the
// account still uses.
#pragma once

#include "account/QLMCompte.h"
#include "group/QLMCompteSharedLists.h"
#include "group/QLMUserCategoriesSet.h"
#include "group/QLMUserDataViewer.h"
#include "group/QLMUserResourceHandler.h"
#include "group/QLMUserServices.h"
#include "group/QLMUserTiersMail.h"
#include "group/QLMUserTiersSet.h"
#include "records/UserTiers.h"
#include "storage/CPSubResourceSet.h"
#include "storage/CPDataStructure.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class CPCellViewer;
class CPMenuResourceSetOf;

// A column a list shows: its width (0 the schema's) and whether its text
// goes left whatever the schema's alignment.
struct QLMUserListeColumn {
    CPListHeaderColumnID id;
    uint16_t width;
    bool left;
};

// The provider's column information with only the shown columns visible by
// default, at their widths; the "Tri" column and a list without a table keep
// the provider's.
bool QLMApplyShownColumns(std::span<const QLMUserListeColumn> shown, CPListHeaderColumnID id, CPDataColumnInfo& info);

// What a list owns; a base before the viewer, so it outlives it.
struct QLMUserListeParts {
    std::unique_ptr<QLMUserResourceHandler> handler;
    std::unique_ptr<CPDataStructure> structure;
    std::unique_ptr<CPDataViewerResourceProvider> provider;
};

class QLMUserListe : protected QLMUserListeParts, public QLMUserDataViewer {
public:
    // Attaches the list's provider and schema (not owned by the viewer).
    virtual void SetDataProvider();
    // Null when the group has no set for the list.
    CPResourceSet* GetSet() const;
    CPDataViewerResourceProvider* GetProvider() const { return provider.get(); }
    // The record's name in the shown set; out as it was when the set lacks it.
    StringPtr GetRecordName(ResID id, StringPtr out) override;
    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override;
    // A record changed other than through its editor (the categories chosen for it): what shows it follows.
    virtual void RecordChanged(ResID /*id*/) {}

protected:
    QLMUserListe(QLMUserPreferences& group, std::string_view className);
    // A plain provider over the set with the schema; nothing when the set is null.
    void MakeParts(CPResourceSet* set, std::unique_ptr<CPDataStructure> schema);
    // The columns shown by default; none: every column the provider gives.
    void ShowColumns(std::span<const QLMUserListeColumn> shown) { fShown = shown; }
    // The detail of the record at a provider's index on the filter made,
    // the professional accounts offered to open first; false when none opened.
    bool OpenProDetailAt(uint32_t index, const std::function<CPCellViewer*(QLMUserPreferences&, ResID)>& make);
    // The same on the group details' filter of that kind of record.
    bool OpenRecordDetailAt(uint32_t index, QLMUserRecordDetail kind);
    // Whether the group has details to open.
    bool HasUserDetails() const;

private:
    std::span<const QLMUserListeColumn> fShown;
};

// The kinds every account keeps a copy of, matched by name.
class QLMUserSharedListe : public QLMUserListe {
public:
    // Records of the old name (else of the group's name) take the group's
    // name and, with update, its record; a missing one is added with add.
    void UpdateRecordInCompte(ResID id, ConstStringPtr name, QLMCompte& compte, bool add, bool update) override;
    void RenameInCompte(const void* record, ConstStringPtr oldName, ConstStringPtr newName,
                        QLMCompte& compte) override;
    void DeleteFromCompte(ConstStringPtr name, QLMCompte& compte) override;
    // Asks the new name, then the merge with a namesake, offers every account,
    // and renames in the group. Without its texts, the base's rename.
    bool RenameItemWithId(unsigned long long id) override;

    QLMCompteResourceKind GetCompteKind() const { return fCompteKind; }

protected:
    // renameTexts: the list of "Nouveau nom…" (1) and the merge question (2); 0 none.
    QLMUserSharedListe(QLMUserPreferences& group, std::string_view className, QLMSharedList kind,
                       QLMCompteResourceKind compteKind, int16_t renameTexts);
    // The provider over the set that renames through the group (merging with a namesake).
    void MakeSharedParts(CPResourceSet* set, std::unique_ptr<CPDataStructure> schema);
    // The provider that hands the records to the handler.
    void MakeHandlerParts(std::unique_ptr<QLMUserResourceHandler> owned, std::unique_ptr<CPDataStructure> schema);

private:
    QLMSharedList fKind;
    QLMCompteResourceKind fCompteKind;
    int16_t fRenameTexts;
};

// Opening a deal's line lists its operations in every account of the
// group with the running balance, on the filter the entry installs
// (business/analysis's); the professional accounts are offered to open first.
class QLMUserAffairesListe : public QLMUserSharedListe {
public:
    // The filter of a group deal's operations; null for none.
    using FilterMaker = CPCellViewer* (*)(QLMUserPreferences& group, ResID affaire);
    // Returns the previous one; null removes it.
    static FilterMaker SetFilterMaker(FilterMaker maker);

    explicit QLMUserAffairesListe(QLMUserPreferences& group);

    // False when no detail opened (no filter maker, no group details, no such line).
    bool OpenDetailAt(uint32_t index);
    void OpenItemAt(uint32_t index) override { OpenDetailAt(index); }
    bool OpensItems() const override;
    bool OffersAddedRecords() const override { return false; }
};

// Opening an allocation's line lists its operations in every account of the group with the running balance,
// the professional accounts offered to open first.
class QLMUserAffectationsListe : public QLMUserSharedListe {
public:
    explicit QLMUserAffectationsListe(QLMUserPreferences& group);
    void OpenItemAt(uint32_t index) override { OpenRecordDetailAt(index, QLMUserRecordDetail::kAffectation); }
    bool OpensItems() const override { return HasUserDetails(); }
};

// Opening a rate's line lists the operations at that rate in every account
// of the group, on the filter the entry installs (business/vat's).
class QLMUserTauxTVAListe : public QLMUserSharedListe {
public:
    // The filter of a group rate's operations (id 0: those without a rate); null for none.
    using FilterMaker = CPCellViewer* (*)(QLMUserPreferences& group, ResID rate);
    // Returns the previous one; null removes it.
    static FilterMaker SetFilterMaker(FilterMaker maker);

    explicit QLMUserTauxTVAListe(QLMUserPreferences& group);

    // False when no detail opened (no filter maker, no group details, no such line).
    bool OpenDetailAt(uint32_t index);
    void OpenItemAt(uint32_t index) override { OpenDetailAt(index); }
    bool OpensItems() const override;
    bool OffersAddedRecords() const override { return false; }
};

// The categories of a set: the group's, or one of its kind subsets. The
// "Type" column reads "Dépense", "Recette" or "Epargne". Opening a line lists
// the category's operations in the professional accounts with the running
// balance, those accounts offered to open first.
class QLMUserCategoriesListe : public QLMUserSharedListe {
public:
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    void OpenItemAt(uint32_t index) override { OpenRecordDetailAt(index, QLMUserRecordDetail::kCategorie); }
    bool OpensItems() const override { return HasUserDetails(); }

protected:
    QLMUserCategoriesListe(QLMUserPreferences& group, CPResourceSet& set, std::string_view className);
};

// The subset a list shows, built before the list and deleted after it.
template <class Set>
struct QLMUserListeSubSet {
    explicit QLMUserListeSubSet(CPResourceSet* source) : subSet(source) {}
    Set subSet;
};

class QLMUserListeAllCategories : public QLMUserCategoriesListe {
public:
    explicit QLMUserListeAllCategories(QLMUserPreferences& group);
};

class QLMUserListeRecettes : private QLMUserListeSubSet<QLMUserRecettesCategoriesSet>, public QLMUserCategoriesListe {
public:
    explicit QLMUserListeRecettes(QLMUserPreferences& group);
};

class QLMUserListeDepenses : private QLMUserListeSubSet<QLMUserDepensesCategoriesSet>, public QLMUserCategoriesListe {
public:
    explicit QLMUserListeDepenses(QLMUserPreferences& group);
};

class QLMUserListeEpargne : private QLMUserListeSubSet<QLMUserEpargneCategoriesSet>, public QLMUserCategoriesListe {
public:
    explicit QLMUserListeEpargne(QLMUserPreferences& group);
};

// The group's third parties of one type (1 client, 2 supplier, 3 employee,
// 4 other, 5 partner).
using QLMUserTiersTypeSet = QLMUserTiersKindSet;

// The third parties of a set; the contextual menu offers the contact commands.
class QLMUserListeTiers : public QLMUserSharedListe {
public:
    // The filter of a group third party's operations; null for none.
    using FilterMaker = CPCellViewer* (*)(QLMUserPreferences& group, ResID tiers);
    // Returns the previous one; null removes it.
    static FilterMaker SetFilterMaker(FilterMaker maker);

    // The contact links (604 e-mail, 605 web, 606 phone, 607 mobile) of the
    // first selected line, a field with nothing to open said, and the
    // e-mailing of the selection (603).
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // "Détail": the line's operations in every professional account of the group, on the filter the entry
    // installs (business/records'), the accounts offered to open first. False when none opened.
    bool OpenDetailAt(uint32_t index);
    void OpenItemAt(uint32_t index) override { OpenDetailAt(index); }
    bool OpensItems() const override;
    // The type (field 2) by its name ("Client"...), the colour (field 44) by the group's colour name.
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    bool OffersAddedRecords() const override { return false; }
    QLMUserTiersMailing& GetMailing() { return fMailing; }

protected:
    QLMUserListeTiers(QLMUserPreferences& group, CPResourceSet& set, std::string_view className);

private:
    QLMUserTiersMailing fMailing;
};

// The address a contact link hands to the desktop (UTF-8): the e-mail as a
// "mailto:" address, the web address, the phones as "callto:". Line breaks
// and other control characters never reach it, and what would end the
// address or add header fields or queries is percent-encoded; a web address
// that is not "http:" or "https:" gets "http://" in front. False when the
// field is empty.
bool QLMTiersContactAddress(CPCommandID command, const UserTiers& tiers, std::string& out);

class QLMUserListeAllTiers : public QLMUserListeTiers {
public:
    explicit QLMUserListeAllTiers(QLMUserPreferences& group);
};

// A typed list: its subset of the group's third parties, under its kind's title and new name.
struct QLMUserTiersSubSet {
    QLMUserTiersSubSet(CPResourceSet* tiers, uint8_t type) : subSet(tiers, type, QLMUserTiersKindSet::LabelsOf(type)) {}
    QLMUserTiersKindSet subSet;
};

class QLMUserListeTypedTiers : private QLMUserTiersSubSet, public QLMUserListeTiers {
protected:
    QLMUserListeTypedTiers(QLMUserPreferences& group, uint8_t type, std::string_view className);
};

class QLMUserListeClients : public QLMUserListeTypedTiers {
public:
    explicit QLMUserListeClients(QLMUserPreferences& group);
};

class QLMUserListeFournisseurs : public QLMUserListeTypedTiers {
public:
    explicit QLMUserListeFournisseurs(QLMUserPreferences& group);
};

class QLMUserListeEmployes : public QLMUserListeTypedTiers {
public:
    explicit QLMUserListeEmployes(QLMUserPreferences& group);
};

class QLMUserListeAssocies : public QLMUserListeTypedTiers {
public:
    explicit QLMUserListeAssocies(QLMUserPreferences& group);
};

class QLMUserListeAutresTiers : public QLMUserListeTypedTiers {
public:
    explicit QLMUserListeAutresTiers(QLMUserPreferences& group);
};

// The lists of records the accounts do not keep: nothing reaches them.
// A list whose records hold categories of the group (the set's sub-items, a
// category in one record at most): a column of each record's categories,
// which "Catégories associées" or a double click in that column chooses.
class QLMUserCategoriesHolderListe : public QLMUserListe {
public:
    CPListHeaderColumnID GetCategoriesColumn() const { return fCategoriesColumn; }
    // For each selected record in turn.
    void ShowAssociatedCategories() override;
    bool ClickCell(int32_t line, CPListHeaderColumnID column, Point where, bool doubleClick,
                   uint16_t modifiers) override;
    // The record's categories become the chosen ones, each taken from any other
    // record; the previous ones no longer chosen belong to none. False when cancelled.
    bool ChooseCategoriesOf(ResID record);
    // The categories of a record, in the set's order.
    std::vector<ResID> CategoriesOf(ResID record) const;
    // Their names in that order, joined by ", " and cut at 255 characters.
    StringPtr GetCategoriesText(ResID record, StringPtr out) const;

protected:
    QLMUserCategoriesHolderListe(QLMUserPreferences& group, std::string_view className,
                                 CPListHeaderColumnID categoriesColumn);
    // The provider over the set with the schema's fields, then the categories' column.
    void MakeHolderParts(CPResourceSet* set, std::unique_ptr<CPDataStructure> schema);
    // The multiple choice over the group's categories, titled with the record's
    // name, ids holding the record's categories on the way in.
    virtual bool ChooseCategories(ConstStringPtr title, std::vector<ResID>& ids);

private:
    CPListHeaderColumnID fCategoriesColumn;
};

// The budget items, with the categories each adds up; opening a line lists
// the item's operations, the professional accounts offered to open first.
class QLMUserPostesListe : public QLMUserCategoriesHolderListe {
public:
    static constexpr CPListHeaderColumnID kCategoriesColumn = 3;

    explicit QLMUserPostesListe(QLMUserPreferences& group);
    void OpenItemAt(uint32_t index) override { OpenRecordDetailAt(index, QLMUserRecordDetail::kPoste); }
    bool OpensItems() const override { return HasUserDetails(); }
};

// The category families: name, account number, colour (hidden) and categories.
class QLMUserFamillesListe : public QLMUserCategoriesHolderListe {
public:
    static constexpr CPListHeaderColumnID kCategoriesColumn = 4;

    explicit QLMUserFamillesListe(QLMUserPreferences& group);

    // The operations of the line's family (command 9050 opens the selected
    // ones'), every state, both signs and with VAT, with the running balance;
    // the professional accounts are offered to open first. False when none opened.
    bool OpenDetail(int32_t line);
    void OpenItemAt(uint32_t index) override { OpenRecordDetailAt(index, QLMUserRecordDetail::kFamille); }
    bool OpensItems() const override { return HasUserDetails(); }
};

class QLMUserDeclarationsTVAListe : public QLMUserListe {
public:
    explicit QLMUserDeclarationsTVAListe(QLMUserPreferences& group);
};

// Articles and external links are matched under no name.
//
// The article catalogue: designation, references and prices by default; the
// line menu gives the selected articles a category or a VAT rate, the price
// without VAT recomputed on request so that the price with VAT stays; a rename
// onto a namesake merges the two through the group; "Détail" hands the
// article to ShowDocumentsOfArticle, which a display showing the sales
// documents answers (here it does nothing).
class QLMUserListeArticles : public QLMUserListe {
public:
    explicit QLMUserListeArticles(QLMUserPreferences& group);
    ~QLMUserListeArticles() override;
    StringPtr GetRecordName(ResID id, StringPtr out) override;
    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override;
    // Asks the new name, then whether to merge with a namesake; false when nothing changed.
    bool RenameItemWithId(unsigned long long id) override;
    CPMenuResourceSet* GetFirstMenuSet() override;
    void ChooseInFirstMenuSet(ResID id) override { SetCategory(id); }
    CPMenuResourceSet* GetSecondMenuSet() override;
    void ChooseInSecondMenuSet(ResID id) override { SetTauxTVA(id); }
    // The selected articles, in line order; without one, an alert and false.
    bool SetCategory(ResID categorie);
    bool SetTauxTVA(ResID taux);
    void OpenItemAt(uint32_t index) override;
    virtual void ShowDocumentsOfArticle(ResID /*article*/) {}

private:
    std::vector<ResID> SelectedIds();

    std::unique_ptr<CPMenuResourceSetOf> fCategories, fRates;
};

// The price without VAT that keeps the price with VAT from one rate (in
// percent) to another, both rounded to the cent.
double QLMArticlePriceAtRate(double pu, double oldRate, double newRate);

// The directories: the name column alone by default; the password is outside the schema.
class QLMUserListeRepertoires : public QLMUserListe {
public:
    explicit QLMUserListeRepertoires(QLMUserPreferences& group);
    StringPtr GetRecordName(ResID id, StringPtr out) override;
};

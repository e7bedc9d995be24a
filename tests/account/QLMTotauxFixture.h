// An account with the real totals engine and every set the totals follow,
// a selection-mask double for the filters, and a recorder of 'TOTO' messages.
#pragma once

#include "account/QLMCompteTotaux.h"
#include "storage/CPHandleStream.h"
#include "tests/account/QLMTwoAccountsFixture.h"

#include <cmath>

// A filter as the double stores it: the category an operation must have (0
// any), whether sub-operations count, and the category they must have.
struct QLMTestFiltre {
    // Filters are stored and read back as raw bytes, so the struct has to stay trivially copyable,
    // without strings or pointers. Its size is also the record size of the filters set below.
    int16_t opCategorie = 0;
    uint8_t sousOps = 0;
    int16_t sousCategorie = 0;
};

// Compiles a stored QLMTestFiltre into a handle holding a copy of it.
class QLMTestSelectionMatcher : public QLMSelectionMatcher {
public:
    bool BuildSelection(CPResourceSet& filters, ResID id, const QLMSelectionSets&, Handle& out) override
    {
        // Counted before the read, so an attempt on a filter that cannot be read counts too. Tests
        // compare the count before and after a change to see how many filters were compiled.
        ++builds;
        QLMTestFiltre f;
        if (!filters.TryReadResource(id, &f, int32_t(sizeof(f))))
            return false;
        // A fresh handle for each successful build; out is left untouched when the filter cannot
        // be read.
        out = CPNewHandleWithData(&f, sizeof(f));
        return true;
    }
    bool HasSousOperationCriteria(Handle selection) override { return Of(selection).sousOps != 0; }
    bool MatchOperation(QLMCompte&, const Operation& op, Handle selection) override
    {
        const int16_t c = Of(selection).opCategorie;
        // 0 stands for any category here, whereas the sub-operation test below has no such
        // wildcard: 0 there matches category 0 alone.
        return c == 0 || op.Get(Operation::categorie) == c;
    }
    bool MatchSousOperation(QLMCompte&, const Operation&, const SousOperation& s, Handle selection) override
    {
        return s.Get(SousOperation::categorie) == Of(selection).sousCategorie;
    }
    int builds = 0;

private:
    static QLMTestFiltre Of(Handle h)
    {
        // Copied out of the handle, so the result does not depend on the block staying where it
        // is.
        QLMTestFiltre f;
        std::memcpy(&f, *h, sizeof(f));
        return f;
    }
};

// The base class gets the factory of the real totals engine, and the getters below supply the sets
// that engine follows.
class QLMTotauxTestCompte : public QLMTestCompte {
public:
    QLMTotauxTestCompte(QLMCompteContainer* container, QLMTestGroup* group, std::string name)
        : QLMTestCompte(container, group, std::move(name), &QLMMakeRealTotaux)
    {
    }
    CPResourceSet* GetAffectationsSet() override { return &fAffectations; }
    CPResourceSet* GetFiltersSet() override { return &fFilters; }
    CPResourceSet* GetFiltersSetsSet() override { return &fFiltersSets; }
    CPResourceSet* GetTitresSet() override { return &fTitres; }
    CPResourceSet* GetTiersSet() override { return &fTiers; }
    CPResourceSet* GetAffairesSet() override { return &fAffaires; }

    // The cast to a reference throws if the factory made another class, so a wrong setup shows at
    // once.
    QLMCompteTotaux& RealTotaux() { return dynamic_cast<QLMCompteTotaux&>(*GetTotaux()); }
    CPResourceSet& Filters() { return fFilters; }
    CPResourceSet_T<Titre>& Titres() { return fTitres; }
    CPResourceSet& Categories() { return *GetCategoriesSet(); }

private:
    // These sets are built after the base class, whose Storage() they use, and are gone before it
    // is destroyed. The getters above must therefore not be used from the base constructor or
    // destructor.
    CPResourceSet fAffectations{&Storage(), CPFourCC("AFFE"), -1};
    CPResourceSet fFilters{&Storage(), CPFourCC("FLTR"), int32_t(sizeof(QLMTestFiltre))};
    CPResourceSet fFiltersSets{&Storage(), CPFourCC("FLTS"), -1};
    CPResourceSet_T<Titre> fTitres{&Storage(), CPFourCC("TITR")};
    CPResourceSet fTiers{&Storage(), CPFourCC("TIER"), -1};
    CPResourceSet fAffaires{&Storage(), CPFourCC("AFFR"), -1};
};

// Notes each totals message in order of arrival. codes and keys do not run in parallel: a message
// without a key adds to codes alone.
class QLMTotoRecorder : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        if (code != kQLMTotauxMessage)
            return;
        codes.push_back(subCode);
        // data has no type of its own, so the sub-code decides whether it may be read as a key.
        // The key is copied because the pointer is the sender's.
        if (data && (subCode == kTotoCategorieChanged || subCode == kTotoFiltreChanged ||
                     (subCode == kTotoItemChanged && !pairKeys)))
            keys.push_back(*static_cast<QLMTotalKey*>(data));
    }
    // Set this before such messages arrive; their data is then not read as a single key.
    bool pairKeys = false; // 'TOTO' 21 carries a pair of resources

    std::vector<int32_t> codes;
    std::vector<QLMTotalKey> keys;
};

class QLMTotauxTest : public ::testing::Test {
protected:
    QLMTotauxTest() : compte(&container, &group, "Titres")
    {
        // The order matters: the account is opened first, the matcher is in place before filters
        // have to be compiled, and the rebuild then starts the test from the account as opened.
        group.open = {&compte};
        compte.OpenDocument();
        Totaux().SetSelectionMatcher(&matcher);
        Totaux().Rebuild();
    }

    QLMCompteTotaux& Totaux() { return compte.RealTotaux(); }
    static CPDate Day(int16_t d, int16_t m, int16_t y) { return CPMakeDate(d, m, y); }

    // montant includes montantTva: -120 with -20 of VAT counts as -100 in a category. mois is
    // given apart from the date and may differ from the date's month.
    static Operation MakeOp(double montant, uint8_t status, CPDate date, int16_t categorie, int16_t mois,
                            double montantTva = 0.0)
    {
        Operation op;
        InitOperation(op);
        op.SetText(Operation::libelle, std::string_view("op"));
        op.Set(Operation::montant, montant);
        op.Set(Operation::montantTva, montantTva);
        op.Set(Operation::status, status);
        op.Set(Operation::date, date);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::mois, mois);
        return op;
    }
    // The position returned is what AddSous, ReadOperation and DeleteOperation take to find the
    // operation again.
    uint32_t Add(Operation op)
    {
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    uint32_t AddSous(uint32_t opPosition, double montant, int16_t categorie, int16_t mois, double montantTva = 0.0)
    {
        Operation op;
        // The operation is read as it is stored now, and the sub-operation starts from it. Fields
        // not set below, such as the third party, come from the operation.
        compte.ReadOperation(opPosition, op);
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.Set(SousOperation::montant, montant);
        s.Set(SousOperation::montantTva, montantTva);
        s.Set(SousOperation::categorie, categorie);
        s.Set(SousOperation::mois, mois);
        uint32_t position = 0;
        compte.AddSousOperation(opPosition, s, position);
        return position;
    }
    ResID AddCategorie(const char* name)
    {
        Categorie c;
        InitCategorie(c);
        // Categories() returns the untyped base, but adding a record needs the typed set.
        // static_cast checks nothing at run time, so the record type named here has to be the
        // set's own.
        auto& set = static_cast<CPResourceSet_T<Categorie>&>(compte.Categories());
        const ResID id = set.NewUniqueId();
        CPPString text(name);
        set.AddRecord(id, text, c);
        return id;
    }
    ResID AddFiltre(const QLMTestFiltre& f)
    {
        CPResourceSet& set = compte.Filters();
        const ResID id = set.NewUniqueId();
        Str255 name;
        CPSetPString(name, "Filtre");
        // Goes through the set like any other change, so the totals learn of the filter from the
        // set and the test need not tell them.
        set.AddResource(id, name, &f, int32_t(sizeof(f)));
        return id;
    }
    ExtMontantSet Cat(ResID categorie, uint16_t month, uint16_t year)
    {
        ExtMontantSet out;
        Totaux().GetCategorieTotal(categorie, month, year, out);
        return out;
    }

    // Declared before the account, so the group, container and matcher it points to are built
    // before it and destroyed after it.
    QLMTestGroup group;
    QLMTestContainer container;
    QLMTestSelectionMatcher matcher;
    QLMTotauxTestCompte compte;
    CPRecordingPresenter presenter;
    QLMTestDialogs dialogs;
};

// Within half a cent: 1.004 is near 1.0, 1.006 is not.
inline bool Near(double a, double b) { return std::fabs(a - b) < 0.005; }

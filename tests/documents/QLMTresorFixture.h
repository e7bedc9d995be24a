// An account on a real file with the real totals engine, for the treasury
// and securities modules: records of its sets added by helpers.
#pragma once

#include "account/QLMModule.h"
#include "records/Categorie.h"
#include "records/OperationAuto.h"
#include "storage/CPResourceSet.h"
#include "tests/documents/QLM3CompteFixture.h"

// Opens an account on a file and fills its record sets, so that a test can run code against stored
// data, and keeps drawing calls in memory. OpenReal comes first, as the helpers that add or
// rewrite records take the account or one of its sets. Those that add a record return the id or
// position by which the test reaches it again. QLMLineRecorder stands apart: passed as the drawing
// environment, it turns calls into lists a test can compare.
class QLMModuleTest : public QLM3CompteTest {
protected:
    std::unique_ptr<QLM3Compte> OpenReal(bool create, const std::string& name = "Compte courant.cpt")
    {
        auto compte = std::make_unique<QLM3Compte>(&container, &group, &QLMMakeRealTotaux, Spec(name));
        compte->OpenFile(create, true);
        return compte;
    }
    static uint32_t AddOp(QLMCompte& compte, double montant, uint8_t status, CPDate date)
    {
        Operation op = MakeOp("op", montant, status, date);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    static ResID AddCategorie(QLMCompte& compte, const char* name, double objectif)
    {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::objectif, objectif);
        CPResourceSet* set = compte.GetCategoriesSet();
        const ResID id = set->NewUniqueId();
        Str255 n;
        set->AddResource(id, CPSetPString(n, name), &c, int32_t(sizeof(c)));
        return id;
    }
    template <class R>
    static ResID AddRecord(CPResourceSet* set, const char* name, const R& record)
    {
        const ResID id = set->NewUniqueId();
        Str255 n;
        // The record goes in as its raw bytes, so R must be a flat struct of the type the set
        // holds. Given a pointer, this would store the pointer itself.
        set->AddResource(id, CPSetPString(n, name), &record, int32_t(sizeof(record)));
        return id;
    }
    template <class R>
    static void WriteRecord(CPResourceSet* set, ResID id, const R& record)
    {
        Str255 name;
        // SetResource takes a name along with the data, so the current one is read first and
        // handed back, to rewrite the data under the same name.
        set->SetResource(id, set->GetResourceName(id, name), &record, int32_t(sizeof(record)));
    }
    static Simulation MakeSimulation(const char* formula, uint8_t debCred, int16_t interval, uint8_t unit)
    {
        Simulation s;
        InitSimulation(s);
        s.Set(Simulation::periode, interval);
        s.Set(Simulation::periodeUnit, unit);
        s.SetText(Simulation::montant, std::string_view(formula));
        s.Set(Simulation::debCred, debCred);
        return s;
    }
};

// Keeps the lines a drawing makes.
class QLMLineRecorder : public CPGraphicEnv {
public:
    // Each move adds its point, then notes that point's index as the start of a stroke. MoveTo(10,
    // 20), LineTo(30, 20), MoveTo(5, 5) leave three points and moves {0, 2}; the point must be
    // pushed first for size() - 1 to be its index.
    void MoveTo(int16_t h, int16_t v) override { points.push_back({v, h}), moves.push_back(points.size() - 1); }
    void LineTo(int16_t h, int16_t v) override { points.push_back({v, h}); }
    void SetForeColor(uint16_t, uint16_t, uint16_t) override {}
    void SetBackColor(const RGBColor&) override {}
    void EraseRect(const Rect&) override {}
    void FillRect(const Rect&) override {}
    void FrameRect(const Rect&) override {}
    void HiliteRect(const Rect& r) override { hilites.push_back(r); }
    void SetFont(int16_t, int16_t, int16_t, int16_t) override {}
    void DrawTextInBox(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, ConstStringPtr) override {}
    bool UsesThemedLook() const override { return false; }
    void DrawStringAt(int16_t, int16_t, ConstStringPtr text) override { texts.emplace_back(CPPStringView(text)); }
    void DrawStringCentered(int16_t, int16_t, int16_t, ConstStringPtr text) override
    {
        texts.emplace_back(CPPStringView(text));
    }
    std::vector<Point> points;
    std::vector<size_t> moves;
    std::vector<Rect> hilites;
    std::vector<std::string> texts;
};

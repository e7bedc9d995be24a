#include "group/QLMUserSetSections.h"

#include "group/QLMUserColorsSet.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTitresSet.h"
#include "records/QLMReferenceDataStructures.h"
#include "records/QLMSelectionDataStructure.h"
#include "records/QLMTiersDataStructure.h"

const ResType kQLMUserSetSectionTypes[18] = {
    CPFourCC("DEVI"), CPFourCC("FCAT"), CPFourCC("CATE"), CPFourCC("AFFE"), CPFourCC("MODE"), CPFourCC("TITR"),
    CPFourCC("COLO"), CPFourCC("TIER"), CPFourCC("EXTL"), CPFourCC("CLFO"), CPFourCC("AFFA"), CPFourCC("TVA "),
    CPFourCC("DTVA"), CPFourCC("ARTI"), CPFourCC("IMMO"), CPFourCC("SEL "), CPFourCC("FLTS"), CPFourCC("FLTR"),
};

bool QLMMakeUserSetSection(QLMUserPreferences& g, ResType type, QLMUserSetSection& out)
{
    out = QLMUserSetSection();
    out.type = type;
    std::unique_ptr<CPDataStructure> schema;
    CPResourceSet* set = nullptr;
    auto with = [&](CPResourceSet* s, auto make) {
        set = s;
        if (s)
            schema = make(s);
    };
    switch (type) {
    case CPFourCC("DEVI"): with(g.GetDevisesSet(), [](CPResourceSet* s) { return std::make_unique<QLMDeviseDataStructure>(s); }); break;
    case CPFourCC("CATE"):
        with(g.GetCategoriesSet(), [](CPResourceSet* s) { return std::make_unique<QLMCategorieDataStructure>(s, nullptr); });
        break;
    case CPFourCC("AFFE"):
        with(g.GetAffectationsSet(), [](CPResourceSet* s) { return std::make_unique<QLMAffectationDataStructure>(s); });
        break;
    case CPFourCC("MODE"): with(g.GetModesSet(), [](CPResourceSet* s) { return std::make_unique<QLMUserModeDataStructure>(s); }); break;
    case CPFourCC("TITR"):
        with(g.GetTitresSet(), [](CPResourceSet* s) { return std::make_unique<QLMTitreDataStructure>(s); });
        break;
    case CPFourCC("COLO"): with(g.GetColorsSet(), [](CPResourceSet* s) { return std::make_unique<QLMColorDataStructure>(s); }); break;
    case CPFourCC("TIER"): with(g.GetDicoSet(), [](CPResourceSet* s) { return std::make_unique<QLMDicoDataStructure>(s); }); break;
    case CPFourCC("CLFO"): with(g.GetTiersSet(), [](CPResourceSet* s) { return std::make_unique<QLMTiersDataStructure>(s); }); break;
    case CPFourCC("AFFA"): with(g.GetAffairesSet(), [](CPResourceSet* s) { return std::make_unique<QLMAffaireDataStructure>(s); }); break;
    case CPFourCC("TVA "): with(g.GetTauxTVASet(), [](CPResourceSet* s) { return std::make_unique<QLMTauxTVADataStructure>(s); }); break;
    case CPFourCC("SEL "): {
        QLMSelectionSets sets;
        sets.categories = g.GetCategoriesSet();
        sets.affectations = g.GetAffectationsSet();
        sets.modes = g.GetModesSet();
        sets.tauxTVA = g.GetTauxTVASet();
        sets.tiers = g.GetTiersSet();
        sets.affaires = g.GetAffairesSet();
        with(g.GetOpSelectionsSet(), [&](CPResourceSet* s) { return std::make_unique<QLMSelectionDataStructure>(s, sets); });
        break;
    }
    case CPFourCC("CPTE"):
        with(g.GetRudavarSet(), [](CPResourceSet* s) { return std::make_unique<QLMUserCompteDataStructure>(s); });
        break;
    case CPFourCC("FCAT"): case CPFourCC("EXTL"): case CPFourCC("DTVA"): case CPFourCC("ARTI"):
    case CPFourCC("IMMO"): case CPFourCC("FLTS"): case CPFourCC("FLTR"):
        break;
    default: return false;
    }
    out.set = set;
    if (schema) {
        out.schema = std::move(schema);
        out.form = std::make_unique<CPDataStructureRecordSchema>(*out.schema);
    }
    return true;
}


// The account's SQL table script: one table definition a record kind of
// eighteen of its sets, from the record schemas alone (no rows).
#include "account/QLMCompte.h"
#include "account/QLMCompteXMDForm.h"

#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "storage/CPFileStream.h"
#include "storage/CPTextStream.h"

namespace {

struct Table {
    const char* name;
    ResType section;
};

// The predefined sub-operations get a name of their own: under the name of
// the predefined operations' table, the script's later table would drop them.
constexpr Table kTables[] = {
    {"dictionnaire", CPFourCC("TIER")},     {"categories", CPFourCC("CATE")},
    {"affectations", CPFourCC("AFFE")},     {"destinations", CPFourCC("DEST")},
    {"chequiers", CPFourCC("CHQS")},        {"modes", CPFourCC("MODE")},
    {"sous_op_predefinies", CPFourCC("SPDF")}, {"op_automatiques", CPFourCC("AUTO")},
    {"op_predefinies", CPFourCC("PDEF")},   {"titres", CPFourCC("TITR")},
    {"libelles", CPFourCC("LIBM")},         {"feuilles_de_filtres", CPFourCC("FLTS")},
    {"filtres", CPFourCC("FLTR")},          {"selections", CPFourCC("SEL ")},
    {"simulations", CPFourCC("SIMU")},      {"taux_tva", CPFourCC("TVA ")},
    {"tiers", CPFourCC("CLFO")},            {"affaires", CPFourCC("AFFA")},
};

} // namespace

bool QLMCompte::WriteSQLScript(CPStream& stream, bool)
{
    CPTextStream text(stream);
    for (const Table& table : kTables) {
        QLMXMDSection section;
        QLMMakeXMDSection(*this, table.section, section, true);
        if (!section.schema)
            continue;
        CPPString name(table.name);
        section.schema->WriteSQLTableScript(name, text, true, true, 0);
    }
    return true;
}

bool QLMCompte::ExportSQLScript()
{
    Str255 own;
    GetName(own);
    CPPString name(own);
    name.Append(std::string_view(".txt"));
    CPFileSpec spec;
    Str255 empty = {0};
    if (!CPAskFileToSave(empty, name, nullptr, CPFourCC("TEXT"), spec))
        return false;
    CPFileStream file(spec);
    file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
    file.Open(3);
    const bool written = WriteSQLScript(file, true);
    file.Close();
    return written;
}

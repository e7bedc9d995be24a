// Makes the files the program ships in its data folder, with the program's
// own document classes:
//   Modèles/Rudavar de départ (société)/ and Modèles/Rudavar de départ (libéral)/:
//     the starter group "Groupe de comptes.soc" (no account) and the four
//     starter accounts "Compte Chèque", "Compte Caisse", "Compte Titres" and
//     "Opérations non bancaires" (.cpt), copied by the new-accounts assistant;
//   Modèles/Catégories/, Affectations/, Modes/ and Taux de TVA/: one tab/CR
//     file each, that the setup assistant imports;
//   Modèles/Devises/: one tab/CR file a currency ("EUR Euro"...), that the
//     new-group assistant offers;
//   Exemples/: the example company (list 361 item 7, or "Pelvarion" where the
//     item is blank) with two accounts and a few operations.
// The content is the same on every run: the clock the documents read is
// fixed by the link (see CMakeLists.txt) and every record is written in order.
//
// Usage: make-starter-files <data folder>
#include "account/CPComptaEcriture.h"
#include "account/QLMCompteTotaux.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLM3UserPreferences.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/QLMExportComptableInfos.h"
#include "storage/CPResourceSet.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

// The documents' clock: 1 January 2026, 12:00 UTC.
constexpr time_t kFixedTime = 1767268800;

extern "C" time_t __wrap_time(time_t* out)
{
    if (out)
        *out = kFixedTime;
    return kFixedTime;
}

namespace {

constexpr uint8_t kExpense = 1;
constexpr uint8_t kIncome = 2;

// Every category, rate and account the program ships carries its number of
// the French chart of accounts (Plan comptable général): a company made from
// them exports its entries with no account missing.
struct CategorieSpec {
    const char* name;
    uint8_t type;
    const char* noCompte;
};

// An account's bank side in the accounting exports: its journal and its account.
struct BanqueSpec {
    const char* journal;
    const char* numero;
    const char* nom;
};

struct OperationSpec {
    int day, month, year;
    const char* libelle;
    double montant;
    int16_t categorie; // 1-based position in the categories given
    bool pointee;
};

std::string AppString(int16_t list, int16_t item)
{
    Str255 text;
    GetAppListString(list, item, text);
    return CPPStringToUTF8String(text);
}

// A text of this file in the documents' character set.
std::string Roman(const char* utf8)
{
    Str255 text;
    return std::string(CPPStringView(CPUTF8StringToPString(utf8, text)));
}

CPFileSpec SpecOf(const fs::path& path)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec(path.string(), spec);
    return spec;
}

template <class Set>
void AddCategories(Set* set, const std::vector<CategorieSpec>& categories)
{
    for (size_t i = 0; i < categories.size(); ++i) {
        Categorie record;
        InitCategorie(record);
        record.Set(Categorie::type, categories[i].type);
        record.SetText(Categorie::noCompte, std::string_view(categories[i].noCompte));
        Str255 name;
        CPUTF8StringToPString(categories[i].name, name);
        set->AddResource(ResID(i + 1), name, &record, int32_t(sizeof record));
    }
}

// Every file of the folder dated by the fixed clock: a file reference keeps
// the date of its file.
void SetFixedDates(const fs::path& folder)
{
    const timespec times[2] = {{kFixedTime, 0}, {kFixedTime, 0}};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (::utimensat(AT_FDCWD, entry.path().c_str(), times, 0) != 0)
            throw std::runtime_error("cannot date " + entry.path().string());
}

// One tab/CR model file (a title line, then a line a record) in the models
// subfolder of that name, in the documents' character set.
void WriteModelFile(const fs::path& folder, const std::string& name, const std::vector<std::string>& lines)
{
    fs::create_directories(folder);
    std::string bytes;
    for (const std::string& line : lines) {
        Str255 text;
        CPUTF8StringToPString(line, text);
        bytes.append(CPPStringView(text));
        bytes += '\r';
    }
    const fs::path file = folder / (name + ".txt");
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
    out.close();
    SetFixedDates(folder);
}

// A categories model: the schema's columns up to the account number, as
// the import takes the columns in the schema's order (name, type, budget
// post, target, colour, icon, number); type 1 expense, 2 income.
std::vector<std::string> CategoryLines(const std::vector<CategorieSpec>& categories)
{
    std::vector<std::string> lines{"Nom\tType\tPoste\tObjectif\tCouleur\tIcône\tNo de compte"};
    for (const CategorieSpec& c : categories)
        lines.push_back(std::string(c.name) + "\t" + std::to_string(c.type) + "\t\t\t\t\t" + c.noCompte);
    return lines;
}

// The setup assistant's sets to import: categories, allocations, payment
// modes and VAT rates.
void WriteModelFiles(const fs::path& models)
{
    const std::pair<int16_t, int16_t> folders[] = {{361, 14}, {361, 15}, {361, 16}, {602, 3}, {361, 13}};
    for (const auto& [list, item] : folders)
        fs::remove_all(models / AppString(list, item));
    WriteModelFile(models / AppString(361, 14), "Catégories courantes",
                   CategoryLines({{"Alimentation", kExpense, "606300"},
                                  {"Logement", kExpense, "613200"},
                                  {"Transports", kExpense, "625100"},
                                  {"Loisirs", kExpense, "625700"},
                                  {"Frais bancaires", kExpense, "627000"},
                                  {"Salaires", kIncome, "708000"},
                                  {"Remboursements", kIncome, "791000"}}));
    WriteModelFile(models / AppString(361, 15), "Affectations courantes", {"Nom", "Maison", "Voiture", "Vacances"});
    WriteModelFile(models / AppString(361, 16), "Modes courants",
                   {"Nom", "Chèque", "Carte bancaire", "Virement", "Prélèvement", "Espèces"});
    // A company's charges and products.
    WriteModelFile(models / AppString(361, 14), "Catégories d'entreprise",
                   CategoryLines({{"Ventes de marchandises", kIncome, "707000"},
                                  {"Prestations de services", kIncome, "706000"},
                                  {"Produits financiers", kIncome, "768000"},
                                  {"Subventions d'exploitation", kIncome, "740000"},
                                  {"Achats de marchandises", kExpense, "607000"},
                                  {"Fournitures", kExpense, "606400"},
                                  {"Loyers", kExpense, "613200"},
                                  {"Assurances", kExpense, "616000"},
                                  {"Honoraires", kExpense, "622600"},
                                  {"Publicité", kExpense, "623000"},
                                  {"Déplacements", kExpense, "625100"},
                                  {"Télécommunications", kExpense, "626000"},
                                  {"Frais bancaires", kExpense, "627000"},
                                  {"Impôts et taxes", kExpense, "635000"},
                                  {"Salaires", kExpense, "641000"},
                                  {"Charges sociales", kExpense, "645000"}}));
    // The four French rates, each for sales (kind 1, VAT collected: 44571x) and for purchases (kind 4,
    // deductible VAT: 44566x); type of rate 1 normal, 2 reduced; type of VAT 1 goods, as a new rate
    // starts. The columns follow the schema.
    WriteModelFile(models / AppString(602, 3), "Taux français",
                   {"Nom\tTaux\tNo de compte\tAffectation\tType de taux\tType de TVA",
                    "Taux normal\t20\t445711\t1\t1\t1", "Taux intermédiaire\t10\t445712\t1\t2\t1",
                    "Taux réduit\t5.5\t445713\t1\t2\t1", "Taux particulier\t2.1\t445714\t1\t2\t1",
                    "Achats taux normal\t20\t445661\t4\t1\t1", "Achats taux intermédiaire\t10\t445662\t4\t2\t1",
                    "Achats taux réduit\t5.5\t445663\t4\t2\t1", "Achats taux particulier\t2.1\t445664\t4\t2\t1"});
    // A currency a file, named by its code and its name; the rates are those of one euro.
    const char* const devises[][5] = {{"EUR", "Euro", "1", "1", "€"},
                                      {"USD", "Dollar américain", "108", "100", "$"},
                                      {"GBP", "Livre sterling", "85", "100", "£"},
                                      {"CHF", "Franc suisse", "95", "100", "CHF"}};
    for (const auto& devise : devises)
        WriteModelFile(models / AppString(361, 13), std::string(devise[0]) + " " + devise[1],
                       {"Nom\tTaux\tBase\tMonnaie\tSymbol",
                        std::string(devise[0]) + "\t" + devise[2] + "\t" + devise[3] + "\t" + devise[1] + "\t" +
                            devise[4]});
}

// The export accounts of a company or of an account made from these files:
// the clients', suppliers', default charges' and products' and VAT accounts,
// and its bank side.
QLMExportComptableInfos ExportInfos(const BanqueSpec& banque)
{
    QLMExportComptableInfos infos;
    InitQLMExportComptableInfos(infos, false);
    const struct {
        CPField<CPComptaCompte> field;
        const char* numero;
        const char* nom;
    } comptes[] = {{QLMExportComptableInfos::compteClient, "411000", "Clients"},
                   {QLMExportComptableInfos::compteFournisseur, "401000", "Fournisseurs"},
                   {QLMExportComptableInfos::compteBanque, banque.numero, banque.nom},
                   {QLMExportComptableInfos::compteCharges, "471000", "Charges à affecter"},
                   {QLMExportComptableInfos::compteProduits, "471000", "Produits à affecter"},
                   {QLMExportComptableInfos::compteTvaDeductible, "445660", "TVA déductible"},
                   {QLMExportComptableInfos::compteTvaRecuperee, "445710", "TVA collectée"}};
    for (const auto& c : comptes) {
        CPComptaCompte compte;
        InitCPComptaCompte(compte);
        CPComptaCompteSet(compte, Roman(c.numero), Roman(c.nom));
        infos.Set(c.field, compte);
    }
    infos.SetText(QLMExportComptableInfos::journalANBanque, std::string_view(banque.journal));
    return infos;
}

const BanqueSpec kBanque{"BQ", "512000", "Banque"};

// A company file with its categories, listing the accounts given; each
// account's reference keeps its balances, as a group whose accounts were
// opened once does, so that its accounts list shows them closed.
void WriteGroup(const fs::path& file, const std::vector<CategorieSpec>& categories, const std::vector<fs::path>& comptes)
{
    SetFixedDates(file.parent_path());
    QLM3UserPreferences group(QLMUserServices{}, SpecOf(file));
    group.Open(true, false, true, false, true);
    AddCategories(group.GetCategoriesSet(), categories);
    group.WriteExportComptableInfos(ExportInfos(kBanque));
    for (const fs::path& path : comptes) {
        const ResID id = group.AddCompte(SpecOf(path), 0);
        int16_t position = 0;
        if (!group.GetCompteIndexById(id, position))
            continue;
        QLM3Compte compte(nullptr, nullptr, [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); },
                          SpecOf(path));
        compte.OpenFile(false, true);
        group.UpdateCompteRecord(compte, position);
    }
}

// An account file with the categories, an opening balance and its operations.
void WriteCompte(const fs::path& file, const std::vector<CategorieSpec>& categories, const BanqueSpec& banque,
                 bool titres, double report, const std::vector<OperationSpec>& operations)
{
    QLM3Compte compte(nullptr, nullptr, [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); },
                      SpecOf(file));
    compte.OpenFile(true, true);
    AddCategories(compte.GetCategoriesSet(), categories);
    compte.SetExportComptableInfos(ExportInfos(banque));
    if (titres)
        compte.SetTitres(true, true);
    if (report != 0.0) {
        MontantSet opening;
        compte.GetReport(opening);
        opening.pointe = report;
        compte.SetReport(opening);
    }
    for (const OperationSpec& spec : operations) {
        Operation op;
        InitOperationForCompte(op, compte, false);
        const CPDate date = CPMakeDate(int16_t(spec.day), int16_t(spec.month), int16_t(spec.year));
        op.Set(Operation::date, date);
        Str255 libelle;
        op.SetText(Operation::libelle, CPUTF8StringToPString(spec.libelle, libelle));
        op.Set(Operation::montant, spec.montant);
        op.Set(Operation::categorie, spec.categorie);
        op.Set(Operation::mois, int16_t(spec.month));
        op.Set(Operation::status, uint8_t(spec.pointee ? kOpPointe : kOpEngage));
        if (spec.pointee)
            op.Set(Operation::datePointe, date);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
}

void WriteStarter(const fs::path& folder, const std::vector<CategorieSpec>& categories)
{
    fs::create_directories(folder);
    WriteGroup(folder / (AppString(423, 30) + ".soc"), categories, {});
    // "Compte Chèque", "Compte Caisse", "Compte Titres", "Opérations non bancaires".
    const std::pair<int16_t, BanqueSpec> comptes[] = {{2, kBanque},
                                                      {4, {"CA", "530000", "Caisse"}},
                                                      {6, {"BQ", "503000", "Valeurs mobilières de placement"}},
                                                      {8, {"OD", "580000", "Virements internes"}}};
    for (const auto& [item, banque] : comptes)
        WriteCompte(folder / (AppString(423, item) + ".cpt"), categories, banque, item == 6, 0.0, {});
    SetFixedDates(folder);
}

void WriteExample(const fs::path& folder)
{
    // The name the global preferences look the example up by.
    std::string name = AppString(361, 7);
    if (name.empty())
        name = "Pelvarion";
    const std::vector<CategorieSpec> categories = {{"Ventes", kIncome, "706000"},
                                                   {"Achats", kExpense, "607000"},
                                                   {"Loyer", kExpense, "613200"},
                                                   {"Frais bancaires", kExpense, "627000"}};
    fs::create_directories(folder);
    const fs::path courant = folder / "Compte courant.cpt";
    const fs::path caisse = folder / "Caisse.cpt";
    WriteCompte(courant, categories, kBanque, false, 2500.0,
                {{5, 1, 2026, "Facture 2026-001", 1200.0, 1, true},
                 {8, 1, 2026, "Loyer janvier", -650.0, 3, true},
                 {15, 1, 2026, "Fournitures de bureau", -84.9, 2, true},
                 {31, 1, 2026, "Frais de tenue de compte", -12.5, 4, false},
                 {3, 2, 2026, "Facture 2026-002", 860.0, 1, false}});
    WriteCompte(caisse, categories, {"CA", "530000", "Caisse"}, false, 150.0,
                {{12, 1, 2026, "Vente au comptoir", 45.0, 1, true}, {20, 1, 2026, "Timbres", -15.6, 2, true}});
    WriteGroup(folder / (name + ".soc"), categories, {courant, caisse});
    SetFixedDates(folder);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-starter-files <data folder>\n");
        return 2;
    }
    const fs::path data = argv[1];
    try {
        const fs::path models = data / AppString(361, 4);
        const fs::path examples = data / AppString(361, 6);
        // Every run writes the same files from nothing.
        fs::remove_all(models / AppString(361, 21));
        fs::remove_all(models / AppString(361, 22));
        fs::remove_all(examples);
        WriteStarter(models / AppString(361, 21), {{"Ventes", kIncome, "706000"},
                                                   {"Achats", kExpense, "607000"},
                                                   {"Salaires", kExpense, "641000"},
                                                   {"Frais bancaires", kExpense, "627000"}});
        WriteStarter(models / AppString(361, 22), {{"Honoraires", kIncome, "706000"},
                                                   {"Fournitures", kExpense, "606400"},
                                                   {"Cotisations sociales", kExpense, "646000"},
                                                   {"Frais bancaires", kExpense, "627000"}});
        WriteModelFiles(models);
        WriteExample(examples);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-starter-files: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "make-starter-files: the files could not be written\n");
        return 1;
    }
    return 0;
}

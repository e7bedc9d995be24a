// The entry files: one small book written in every layout against its golden
// file, byte for byte, and the layouts' own cases.
#include "account/CPComptaEcriture.h"
#include "business/accounting/CPComptaEcritureStructure.h"
#include "business/accounting/CPComptaEcrituresWriter.h"
#include "business/accounting/QLMComptaFormats.h"
#include "core/CPAtomicFile.h"
#include "core/CPDate.h"
#include "records/QLMExportComptableInfos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Builds a fixed book of entries and two receipts, writes them through CPComptaEcrituresWriter and
// checks the resulting bytes. Write ties the helpers together: it takes the settings for a layout
// code, then passes either the receipts or the book, as the layout's format entry says. One test
// compares all layouts with golden files, and the others look at field positions, characters,
// numbering and amounts. The expected texts all rest on the same sample data, so a change in Book
// or Receipts also changes golden files and literals. The last test is separate and checks the
// sort order of journal items.
CPComptaEcriture Line(int64_t movement, CPDate date, const char* journal, const char* number, const char* accountLabel,
                      const char* label, double debit, double credit, const char* piece = "")
{
    CPComptaEcriture line;
    line.mouvement = movement;
    line.date = date;
    line.journal.Append(std::string_view(journal));
    CPComptaCompteSet(line.compte, number, accountLabel);
    // By default a line's collective account is its own account; Book replaces it for the
    // supplier.
    line.centralisateur = line.compte;
    line.libelle.Append(std::string_view(label));
    line.debit = debit;
    line.credit = credit;
    // Credit counts as positive: a credit of 1234.5 gives 1234.5, a debit of 205.75 gives -205.75.
    line.montantEuro = credit - debit;
    line.devise.Append(std::string_view("EUR"));
    line.noPiece.Append(std::string_view(piece));
    return line;
}

// A purchase with its supplier, a receipt cleared later, and a label with
// a TAB, a quote and accented letters (Mac Roman: \216 e acute, \206 U
// umlaut, \221 e umlaut).
std::vector<CPComptaEcriture> Book()
{
    // Movement 20 balances: 205.75 + 1028.75 = 1234.50. It stands before movement 7 although its
    // date is later, which lets the FEC test see the sorting.
    std::vector<CPComptaEcriture> lines;
    lines.push_back(Line(20, CPMakeDate(5, 3, 2025), "AC", "401DUP", "Dupont", "Fournitures", 0, 1234.5, "F12"));
    // The collective account differs from the supplier's own, so a layout that writes both can be
    // told from one that mixes them up.
    CPComptaCompteSet(lines.back().centralisateur, "4010000", "Fournisseurs");
    CPComptaCompteSet(lines.back().auxiliaire, "401DUP", "Dupont");
    lines.push_back(Line(20, CPMakeDate(5, 3, 2025), "AC", "445660", "TVA d\216ductible", "Fournitures", 205.75, 0, "F12"));
    lines.push_back(Line(20, CPMakeDate(5, 3, 2025), "AC", "6061", "Achats", "Fournitures", 1028.75, 0, "F12"));
    CPComptaCompteSet(lines.back().analytique, "A1", "Atelier");
    // An octal escape takes at most three digits, so "\2161" is the letter \216 followed by the
    // character 1.
    lines.push_back(Line(7, CPMakeDate(2, 1, 2025), "BQ", "411", "Cl\206ment", "Re\221u \"acompte\"\tn\2161", 0,
                         0.05));
    lines.push_back(Line(7, CPMakeDate(2, 1, 2025), "BQ", "5120000", "Banque", "Re\221u \"acompte\"\tn\2161", 0.05,
                         0));
    return lines;
}

std::vector<CPComptaDepenseRecette> Receipts()
{
    std::vector<CPComptaDepenseRecette> lines(2);
    CPComptaDepenseRecette& a = lines[0];
    a.dataId = 3;
    a.date = CPMakeDate(2, 1, 2025);
    a.datePointe = CPMakeDate(5, 1, 2025);
    a.journal.Append(std::string_view("VE"));
    a.libelle.Append(std::string_view("Consultation"));
    CPComptaCompteSet(a.compte, "706", "Honoraires");
    // The amount includes the VAT: layout 14 writes 100,00 with 20,00 of VAT and 80,00 as what
    // remains.
    a.montant = 100;
    a.montantTva = 20;
    a.tauxTva = 20;
    a.nomTauxTva.Append(std::string_view("TVA 20"));
    CPComptaCompteSet(a.compteAutre, "5120000", "Banque");
    a.nomTiers.Append(std::string_view("Martin"));
    a.pointe = true;
    CPComptaDepenseRecette& b = lines[1];
    b.dataId = 4;
    b.date = CPMakeDate(30, 12, 2024);
    b.datePointe = CPMakeDate(3, 1, 2025);
    b.journal.Append(std::string_view("AC"));
    b.libelle.Append(std::string_view("Loyer"));
    CPComptaCompteSet(b.compte, "613", "Locations");
    CPComptaCompteSet(b.compteTiers, "401BAI", "Bailleur");
    // A negative amount marks a payment. At 60 %, 48 of the 80 are professional and 32 private.
    b.montant = -80;
    b.pourcentage = 60;
    return lines;
}

QLMExportComptableInfos Settings(uint8_t code)
{
    QLMExportComptableInfos s;
    InitQLMExportComptableInfos(s, false);
    s.Set(QLMExportComptableInfos::formatEcritures, code);
    return s;
}

// The columns matter to a layout with free columns; the other tests leave them out.
std::string Write(uint8_t code, const CPComptaColumns* columns = nullptr)
{
    const QLMExportComptableInfos s = Settings(code);
    const CPComptaEcrituresWriter writer(s, ',', columns);
    const QLMComptaFormat* format = QLMFindComptaFormat(code);
    const std::vector<CPComptaEcriture> book = Book();
    const std::vector<CPComptaDepenseRecette> receipts = Receipts();
    // A format with its book flag set takes the receipts and payments; the others take the
    // entries.
    return format->book ? writer.WriteDepensesRecettes(receipts) : writer.WriteEcritures(book);
}

// Picks seven fields by number, 3 being "Compte", and skips some numbers between them. The empty
// name at the end adds a column that has no field.
CPComptaColumns FreeColumns()
{
    const CPComptaEcritureStructure structure;
    CPComptaColumns columns;
    columns.titles = true;
    for (const int16_t n : {1, 2, 3, 5, 6, 7, 11})
        columns.names.push_back(structure.GetFieldName(n));
    columns.names.push_back("");
    return columns;
}

TEST(ComptaWriters, EveryLayoutWritesTheBookAsItsGoldenFile)
{
    const CPComptaColumns columns = FreeColumns();
    for (uint8_t code = 1; code <= 19; ++code) {
        // The cast makes the trace print a number; a uint8_t would print as a character.
        SCOPED_TRACE(int(code));
        const std::string written = Write(code, &columns);
        const std::string path = std::string(QLM_TEST_SOURCE_DIR) + "/compta/code-" + std::to_string(code) + ".txt";
        // Setting this variable, whatever its value, rewrites the golden files first, so the
        // comparison below then only checks a file against itself. The changed files have to be
        // read before they are kept.
        if (std::getenv("QLM_UPDATE_GOLDEN")) {
            ASSERT_TRUE(CPWriteFileAtomically(path, written));
        }
        // A golden file that cannot be read gives a text no layout writes, so the test fails
        // instead of passing unnoticed.
        EXPECT_EQ(written, CPReadWholeFile(path).value_or("(no golden file)"));
    }
}

// The layouts' own cases, each a line of the book and the bytes it must hold.
TEST(ComptaWriters, FixedLayoutsPlaceEachFieldAtItsBytes)
{
    // Lines and offsets count from 0.
    struct Case {
        uint8_t code;
        size_t line, offset;
        std::string bytes;
    };
    const std::string ciel = Write(2), quadratus = Write(10), cegi = Write(11), pomo = Write(13), prn = Write(5);
    // Steps over n line ends, then returns the text up to the next one without the end itself. The
    // text must hold at least n + 1 ended lines.
    const auto lineOf = [](const std::string& text, size_t n, const char* end) {
        size_t start = 0;
        for (size_t i = 0; i < n; ++i)
            start = text.find(end, start) + std::string_view(end).size();
        return text.substr(start, text.find(end, start) - start);
    };
    // Some values traced: layout 2 right-aligns 1234.50 in 13 bytes before the side letter. Layout
    // 10 writes it in cents, filled with zeros to 12 digits: 000000123450. Layout 11 splits 5
    // March 2025 into 2503 before the journal and 05 after it. Layout 13 cuts "F12 - Fournitures"
    // to 16 characters.
    const Case cases[] = {
        {2, 0, 0, "   20AC20250305"},
        {2, 0, 71, "      1234.50C"},
        {2, 3, 0, "    7BQ"},
        {2, 3, 71, "         0.05C"},
        {10, 0, 0, "M401DUP00AC000050325 Fournitures         C+000000123450"},
        {11, 2, 0, "E 2503AC 05 60610000"},
        {13, 2, 0, "AC;6061   ;      ;F12 - Fourniture;Achats          ;05/03/2025;        1028.75;               "},
        {5, 0, 0, "dc AC  05/03/25 401DUP    Dupont                   F12 - Fournitures         20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        const std::string& text = c.code == 2 ? ciel : c.code == 10 ? quadratus : c.code == 11 ? cegi : c.code == 13 ? pomo : prn;
        // Layouts 5 and 10 end their lines with CR alone, the others here with CR LF; the wrong
        // end would spoil the width.
        const std::string line = lineOf(text, c.line, c.code == 10 || c.code == 5 ? "\r" : "\r\n");
        // Widths leave out the line end. Layout 13 is compared with its own size, so only its
        // bytes are checked.
        const size_t width = c.code == 2 ? 138 : c.code == 10 ? 181 : c.code == 11 ? 67 : c.code == 5 ? 111 : line.size();
        EXPECT_EQ(line.size(), width);
        EXPECT_EQ(line.substr(c.offset, c.bytes.size()), c.bytes);
    }
    // Quadratus pads 411 with zeros; CEGI 6061 likewise.
    EXPECT_EQ(lineOf(quadratus, 3, "\r").substr(1, 8), "41100000");
    // Pomo right-aligns 15 in its 15 bytes.
    CPComptaEcriture quinze = Book()[2];
    quinze.debit = 15;
    const QLMExportComptableInfos s = Settings(13);
    EXPECT_NE(CPComptaEcrituresWriter(s, ',').Ecriture(quinze).find(";          15.00;"), std::string::npos);
}

TEST(ComptaWriters, TextsStayOneFieldAndLettersFollowTheLayoutsCharacters)
{
    // TAB inside the label became a space; the quote is doubled inside a quoted field.
    const std::string ccmx = Write(8);
    // A hex escape swallows each hex digit after it, so the literal is split to keep the 1 a
    // character of its own.
    EXPECT_NE(ccmx.find("\"Re\xEBu \"\"acompte\"\" n\xE9" "1\""), std::string::npos);
    EXPECT_EQ(ccmx.find('\t'), std::string::npos);
    // Code page 437: Ü 0x9A, ë 0x89, é 0x82.
    const std::string ciel = Write(2);
    EXPECT_NE(ciel.find("Cl\x9A" "ment"), std::string::npos);
    EXPECT_NE(ciel.find("Re\x89u"), std::string::npos);
    // Windows: é 0xE9.
    EXPECT_NE(Write(4).find("\"Re\xEBu"), std::string::npos);
}

TEST(ComptaWriters, ReceiptsAndPaymentsLayouts)
{
    const std::string ciel = Write(14);
    // Header, then for the receipt a summary and a professional line; for the
    // expense at 60 %: summary, professional, private share, third party.
    std::vector<std::string> codes;
    // Starts after the header line. The loop then takes the second TAB field of each line, and
    // relies on the last line ending with CR too.
    size_t start = ciel.find('\r') + 1;
    while (start < ciel.size()) {
        const size_t end = ciel.find('\r', start);
        const std::string line = ciel.substr(start, end - start);
        const size_t tab = line.find('\t');
        codes.push_back(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
        start = end + 1;
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"0", "1", "0", "1", "2", "101"}));
    // The receipt's professional line carries the whole amount, 100 %, with the VAT and the 80,00
    // left without it.
    EXPECT_NE(ciel.find("2\t1\t\t\t\t\t706\tHonoraires\t100,00\tTVA 20\t20,00\t100\t80,00\t\t\r"), std::string::npos);
    // The private share of the payment: 40 % of 80 is 32,00.
    EXPECT_NE(ciel.find("1\t2\t\t\t\t\t613\tLocations\t32,00\t\t\t40\t\t\t\r"), std::string::npos);

    const std::string fec = Write(19);
    // The payment of -80 appears without its sign in the first amount column; the receipt below
    // uses the second.
    EXPECT_NE(fec.find("\t20241230\tLoyer\t80,00\t0,00\t"), std::string::npos);
    // Dated 2 January, cleared on 5 January.
    EXPECT_NE(fec.find("\t20250102\tConsultation\t0,00\t100,00\t\t\t20250102\t\t\t20250105\t\t\tMartin\r\n"),
              std::string::npos);
}

TEST(ComptaWriters, TheFecNumbersItsEntriesInDateOrderPerJournal)
{
    const std::string fec = Write(18);
    // The bank entry of 2 January comes first, and each journal counts from 1.
    const size_t bank = fec.find("BQ\tJournal de banque\t1\t20250102\t");
    const size_t purchase = fec.find("AC\tJournal des achats\t1\t20250305\t");
    ASSERT_NE(bank, std::string::npos);
    ASSERT_NE(purchase, std::string::npos);
    // The book lists the purchase first, so this order can only come from sorting by date.
    EXPECT_LT(bank, purchase);
    // The supplier's line books on the collective account with its third party.
    EXPECT_NE(fec.find("\t4010000\tFournisseurs\t401DUP\tDupont\tF12\t"), std::string::npos);
    // Amounts with "," whatever the locale, texts in ISO 8859-15.
    const std::string dotted = CPComptaEcrituresWriter(Settings(18), '.').WriteEcritures(Book());
    // The separator given to the writer must have no effect on this layout: "." and "," yield the
    // same bytes.
    EXPECT_EQ(dotted, fec);
    EXPECT_NE(fec.find("Cl\xDCment"), std::string::npos);
    // The ellipsis, a single byte in Mac Roman, becomes three dots, and the dash a plain hyphen,
    // so the result can be longer than the source: five bytes become seven.
    EXPECT_EQ(CPMacToLatin9Text("\xCE\xCF\xD0\xC9\xDB"), "\xBC\xBD-...\xA4");
}

TEST(ComptaWriters, AmountsAndTheSchema)
{
    EXPECT_EQ(CPComptaAmountText(1234.5, ','), "1234,50");
    // Half a cent rounds away from zero and keeps its sign.
    EXPECT_EQ(CPComptaAmountText(-0.005, ','), "-0,01");
    // An amount that rounds to zero loses its minus sign, so no "-0.00" is written.
    EXPECT_EQ(CPComptaAmountText(-0.001, '.'), "0.00");
    const CPComptaEcritureStructure structure;
    EXPECT_EQ(structure.FindFieldByName("Compte"), 3);
    OSType code = 0, type = 0;
    int16_t capacity = 0;
    // A field number outside the structure is refused, and the code is still 0 afterwards.
    EXPECT_FALSE(structure.GetFieldInfo(15, code, type, capacity));
    EXPECT_EQ(code, 0u);
    CPComptaEcriture line = Book()[0];
    line.SwapSides();
    EXPECT_DOUBLE_EQ(line.debit, 1234.5);
    // The signed amount has to turn with the sides, as it stands for credit minus debit.
    EXPECT_DOUBLE_EQ(line.montantEuro, -1234.5);
    CPComptaCompte compte;
    CPComptaCompteSet(compte, "12345678901234567890", "x");
    // A number of 20 digits is cut to its first 14.
    EXPECT_EQ(compte.TextView(CPComptaCompte::numero), "12345678901234");
}

} // namespace

#include "business/accounting/QLMJournauxItem.h"

namespace {

// Within one month the opening flag decides first, then the journal without regard to case, then
// the date, then the movement number.
TEST(ComptaJournals, TheOpeningItemsOfAMonthComeFirstWhateverTheirJournal)
{
    const auto item = [](const char* journal, CPDate date, int64_t movement, const char* account, bool opening) {
        CPComptaEcriture line;
        line.journal.Append(std::string_view(journal));
        line.date = date;
        line.mouvement = movement;
        CPComptaCompteSet(line.compte, account, "");
        QLMJournauxItem out(line);
        out.aNouveau = opening;
        return out;
    };
    const CPDate march = CPMakeDate(10, 3, 2025), early = CPMakeDate(2, 3, 2025);
    // Journal, date, movement and account would all put the second item first, so only the opening
    // flag can give this result.
    EXPECT_LT(QLMJournauxItem::Compare(item("ZZ", march, 9, "7", true), item("AC", early, 1, "1", false)), 0);
    EXPECT_LT(QLMJournauxItem::Compare(item("ZZ", march, 9, "1", true), item("AC", early, 1, "7", true)), 0);
    EXPECT_LT(QLMJournauxItem::Compare(item("AC", march, 9, "7", false), item("VE", early, 1, "1", false)), 0);
    // "ac" is the journal "AC": the date decides.
    EXPECT_GT(QLMJournauxItem::Compare(item("ac", march, 1, "1", false), item("AC", early, 9, "9", false)), 0);
    // Same journal and day: movement 1 precedes movement 2 although its account sorts later.
    EXPECT_LT(QLMJournauxItem::Compare(item("AC", early, 1, "9", false), item("AC", early, 2, "1", false)), 0);
    EXPECT_LT(QLMJournauxItem::Compare(item("AC", CPMakeDate(30, 12, 2024), 1, "1", true),
                                       item("AC", early, 1, "1", false)), 0);
    EXPECT_EQ(QLMJournauxItem::Compare(item("AC", early, 1, "1", false), item("AC", early, 1, "1", false)), 0);
}

} // namespace

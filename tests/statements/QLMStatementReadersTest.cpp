// The layouts' readers on small files: what each reads into its header and
// lines, which title lines it recognises, and where a line of the wrong
// shape ends the reading.
#include "core/CPException.h"
#include "core/CPPString.h"
#include "statements/readers/QLMCFONB120Reader.h"
#include "statements/readers/QLMCSVTitleReaders.h"
#include "core/CPFileUtils.h"
#include "statements/import/QLMCompteTelBase.h"
#include "statements/readers/QLMAccountNameReaders.h"
#include "statements/readers/QLMAccountStatementReaders.h"
#include "statements/readers/QLMBeneficiaireReaders.h"
#include "statements/readers/QLMCarteDiffereReader.h"
#include "statements/readers/QLMCommaBalanceReader.h"
#include "statements/readers/QLMCyberMUTReader.h"
#include "statements/readers/QLMDeviseCompteTextReader.h"
#include "statements/readers/QLMEvaluationCSVReader.h"
#include "statements/readers/QLMHSBCPremierStream.h"
#include "statements/readers/QLMLibelleUnderscoreReader.h"
#include "statements/readers/QLMNomRubriqueReaders.h"
#include "statements/readers/QLMOFXReader.h"
#include "statements/readers/QLMTexteComptableReaders.h"
#include "storage/CPCSVStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPForkedRun.h"
#include "tests/core/CPRunCommand.h"

#include <gtest/gtest.h>
#include <cstring>
#include <functional>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace file_qlm_statement_readers_test {

namespace {

// Holds the text of a case in a stream of its own, so that readers work on it as on a file.
struct Bytes {
    explicit Bytes(const std::string& text)
    {
        // The length comes from the string's size, so zero bytes inside a text, as in the UTF-16
        // cases, are written too.
        stream.WriteBytes(text.data(), uint32_t(text.size()));
        // The marker goes back to the first byte, since every reader and title test starts from
        // where the stream stands.
        stream.SetMarker(0, kCPFromStart);
    }
    CPHandleStream stream;
};

// Gives day, month and year without leading zeros, so 5 March 2024 is "5/3/2024". A date of 0,
// which stands for none, gives "0" and is not taken apart.
std::string Day(CPDate date)
{
    return date == 0 ? "0" : std::to_string(CPGetDay(date)) + "/" + std::to_string(CPGetMonth(date)) + "/" +
                                 std::to_string(CPGetYear(date));
}

// "date|label|amount" of every line a reader gives.
template <class Reader, class Stream>
std::vector<std::string> Lines(const std::string& text, bool* detected = nullptr)
{
    // The reader refers to the stream and the stream to the bytes, so they are declared in this
    // order and destroyed in the reverse one. Some readers put the stream's settings back when
    // they end and need it alive for that.
    Bytes bytes(text);
    Stream stream(bytes.stream);
    Reader reader(stream);
    // Runs before the header is read and on the same stream, so a Detect that left the marker
    // further on would make the reading below miss the first lines.
    if (detected != nullptr)
        *detected = reader.Detect();
    std::vector<std::string> out;
    QLMStatementHeader header;
    // One entry "no header" keeps a refused header apart from a file that has a header and no
    // lines, which gives an empty list.
    if (!reader.ReadHeader(header))
        return {"no header"};
    // One object serves for all lines, so what a reader failed to reset would show in the next
    // one. The Extrait case below covers this for the label: a line giving LOYER is followed by
    // one giving an empty label.
    QLMStatementLine line;
    while (reader.ReadLine(line)) {
        std::ostringstream s;
        // The stream's default format keeps six significant digits and drops trailing zeros: an
        // amount read from "-3,20" prints as -3.2, and one of 1234.567 would print as 1234.57.
        // Expected texts must be written that way.
        s << Day(line.date) << "|" << CPPStringView(line.label) << "|" << line.amount;
        out.push_back(s.str());
    }
    return out;
}

// Takes the reader over, so it is destroyed when the call returns and before the caller looks at
// the stream again.
bool Detects(std::unique_ptr<QLMStatementReader> reader) { return reader->Detect(); }

// The text helpers on texts of 255 bytes, the longest a field gives: each
// ends, in a child bounded in time, with the bytes it should keep.
TEST(QLMStatementTexts, TextsOf255Bytes)
{
    // The edits run in a child process because a byte-sized counter wraps from 255 to 0 and can
    // loop for ever on a text of this length. A hang or a crash then ends the child after at most
    // 10 seconds and not the whole test program.
    const CPForkedOutcome outcome = CPRunForked(
        [] {
            // "A B  C" has 6 bytes and the x's 249, 255 in all. Removing the blanks leaves 252
            // bytes, and folding the double blank into one leaves 254.
            const std::string letters = "A B  C" + std::string(249, 'x');
            const struct {
                std::string text;
                std::function<void(StringPtr)> edit;
                std::string wanted;
            } cases[] = {
                {letters, [](StringPtr t) { QLMRemoveBytes(t, " "); }, "ABC" + std::string(249, 'x')},
                {letters, [](StringPtr t) { QLMKeepBytes(t, "x"); }, std::string(249, 'x')},
                {letters, [](StringPtr t) { QLMFoldBlanks(t); }, "A B C" + std::string(249, 'x')},
                {std::string(255, ' '), [](StringPtr t) { QLMFoldBlanks(t); }, " "},
                {std::string(255, ' '), [](StringPtr t) { QLMTrimBlanks(t); }, ""},
                {" " + std::string(253, 'y') + " ", [](StringPtr t) { QLMTrimBlanks(t); }, std::string(253, 'y')},
                {std::string(255, '7'), [](StringPtr t) { QLMKeepBytes(t, "0123456789,-"); }, std::string(255, '7')},
            };
            // The number of wrong texts is the child's exit code, as expectations that failed in
            // the child would not reach the parent's results. With seven cases it fits an exit
            // code, and 0 means that all are right.
            int wrong = 0;
            for (const auto& c : cases) {
                Str255 text;
                CPSetPString(text, c.text);
                c.edit(text);
                wrong += std::string(CPPStringView(text)) != c.wanted;
            }
            return wrong;
        },
        10);
    EXPECT_TRUE(outcome.exited) << (outcome.TimedOut() ? "past 10 s" : "ended by a signal");
    EXPECT_EQ(outcome.code, 0) << "texts edited wrong";
}

// ---------------------------------------------------------------- title-line CSV layouts

TEST(QLMCSVTitleReaders, TitleTests)
{
    // The line ends in CR LF with nothing after it, and the cases append an "x" where a following
    // line is wanted. That shows that the dateOp titles count only with something behind them.
    const std::string dateOp = "dateOp;dateVal;label;category;amount;accountNum;accountLabel;accountBalance\r\n";
    // Capitals and blanks around the titles are deliberate: this layout takes them, where the
    // dateOp one refuses a changed capital.
    const std::string extrait = "  EXTRAIT ;DATE; Date Valeur ;COMPTE;DESCRIPTION;MONTANT; DEVISE \r\n";
    const struct {
        const char* name;
        std::string text;
        // Picks the reader in the switch below, whose default branch serves 34. A case with a new
        // number needs a branch of its own, or it would be tried on the debit-credit reader.
        int layout; // 6, 31, 32, 34
        bool detected;
    } cases[] = {
        {"dateOp exact", dateOp + "x", 6, true},
        {"dateOp in another case", "DateOp" + dateOp.substr(6) + "x", 6, false},
        {"dateOp title alone at the end", dateOp, 6, false},
        {"Extrait in capitals with blanks", extrait + "x", 31, true},
        {"Extrait-Devise with Mopntant",
         "Extrait;Date;Date Valeur;Compte;Description;Mopntant;Taux;Devise;Autre\r\nx", 32, true},
        {"Extrait-Devise with Montant", "Extrait;Date;Date Valeur;Compte;Description;Montant;;Devise\r\nx", 32, true},
        {"Debit-credit in cp1252",
         "Date d'op\xE9ration;Libell\xE9 de l'op\xE9ration;Date de valeur;D\xE9" "bit (EUR);Cr\xE9" "dit (EUR)\r\nx", 34,
         true},
        // Saved by a spreadsheet in UTF-8, with its byte-order mark or without: the same titles.
        {"Debit-credit in UTF-8",
         "Date d'opération;Libellé de l'opération;Date de valeur;Débit (EUR);Crédit (EUR)\r\nx", 34, true},
        {"Debit-credit in UTF-8 with its mark",
         "\xEF\xBB\xBF" "Date d'opération;Libellé de l'opération;Date de valeur;Débit (EUR);Crédit (EUR)\nx", 34, true},
        {"dateOp in UTF-8 with its mark", "\xEF\xBB\xBF" + dateOp + "x", 6, true},
        // Mac Roman's "é" is no "é" of either.
        {"Debit-credit in Mac Roman",
         "Date d'op\x8E" "ration;Libell\x8E de l'op\x8E" "ration;Date de valeur;D\x8E" "bit (EUR);Cr\x8E" "dit (EUR)\r\nx", 34,
         false},
    };
    for (const auto& c : cases) {
        Bytes bytes(c.text);
        // The arguments after the stream are the separator and whether quotes are honoured. The
        // separator starts as ',' although the titles are parted by ';', so the readers cannot
        // lean on what the caller happened to set.
        CPCSVStream csv(bytes.stream, ',', true);
        std::unique_ptr<QLMStatementReader> reader;
        switch (c.layout) {
        case 6: reader = std::make_unique<QLMDateOpCSVReader>(csv); break;
        case 31: reader = std::make_unique<QLMExtraitCSVReader>(csv); break;
        case 32: reader = std::make_unique<QLMExtraitDeviseCSVReader>(csv); break;
        default: reader = std::make_unique<QLMDebitCreditEURCSVReader>(csv); break;
        }
        // Set again once the reader exists, so that a separator chosen in its constructor is
        // undone. Detect must find ';' titles whatever separator is in place when it is called.
        csv.SetSeparator(',');
        EXPECT_EQ(Detects(std::move(reader)), c.detected) << c.name;
        // Title tests are tried one after another on the same stream, so each has to leave the
        // marker at the start, whether it recognises the titles or not.
        EXPECT_EQ(bytes.stream.GetMarker(), 0u) << c.name;
    }
}

TEST(QLMCSVTitleReaders, Lines)
{
    const std::string dateOp = "dateOp;dateVal;label;category;amount;accountNum;accountLabel;accountBalance\r\n";
    // Date, label and amount come from the first, third and fifth fields. The blanks around "
    // 05/03/2024 " and " -3,20 " are dropped, the decimal comma is read, and the "é" goes from
    // 0xE9 in code page 1252 to 0x8E in Mac Roman.
    EXPECT_EQ((Lines<QLMDateOpCSVReader, CPCSVStream>(dateOp + " 05/03/2024 ;x;Caf\xE9;c; -3,20 ;1;A;100,5\r\n"
                                                               "06/03/2024;x;Pain;c;-1,10;1;A;99,40\r\n")),
              (std::vector<std::string>{"5/3/2024|Caf\x8E|-3.2", "6/3/2024|Pain|-1.1"}));
    // A last line without terminator reads too; an empty line ends the reading.
    EXPECT_EQ((Lines<QLMDateOpCSVReader, CPCSVStream>(dateOp + "05/03/2024;x;A;c;1;1;A;0\r\n\r\n06/03/2024;x;B;c;2;1;A;0")),
              (std::vector<std::string>{"5/3/2024|A|1"}));
    const std::string extrait = "Extrait;Date;Date valeur;Compte;Description;Montant;Devise\r\n";
    // The label is what stands between square brackets in the description: "[LOYER]" gives LOYER,
    // while Z, without brackets, gives an empty label and still counts as a line. The second row
    // ends in LF alone and reads as well.
    EXPECT_EQ((Lines<QLMExtraitCSVReader, CPCSVStream>(extrait + "7;12.03.2014;x;c;\"[LOYER]\";-700;EUR\r\n"
                                                                 "8;13.03.2014;x;c;Z;5;EUR\n")),
              (std::vector<std::string>{"12/3/2014|LOYER|-700", "13/3/2014||5"}));
    // The literals are split after \xE9 because a hexadecimal escape takes in every hex digit that
    // follows, and the "b" of "bit" and the "d" of "dit" are such digits.
    const std::string debitCredit =
        "Date d'op\xE9ration;Libell\xE9 de l'op\xE9ration;Date de valeur;D\xE9" "bit (EUR);Cr\xE9" "dit (EUR)\r\n";
    // A filled debit wins over the credit and turns negative, so 12,50 beside 3,00 gives -12.5.
    // With an empty debit the credit counts, even 0,00. Row D lacks the final ';' that the others
    // have, which ends the reading, so row E is not reached although its shape is right.
    EXPECT_EQ((Lines<QLMDebitCreditEURCSVReader, CPCSVStream>(debitCredit + "01/02/2024;A;x;12,50;3,00;\r\n"
                                                                            "02/02/2024;B;x;;0,00;\r\n"
                                                                            "03/02/2024;C;x;;4,00;\r\n"
                                                                            "04/02/2024;D;x;1,00;2,00\r\n"
                                                                            "05/02/2024;E;x;1,00;;\r\n")),
              (std::vector<std::string>{"1/2/2024|A|-12.5", "2/2/2024|B|0", "3/2/2024|C|4"}));
}

// The layouts whose banks write code page 1252 give their labels in Mac Roman.
TEST(QLMCSVTitleReaders, LabelsWrittenInCodePage1252)
{
    // The same words in both encodings: "È" is 0xC8 in code page 1252 and 0xE9 in Mac Roman, "É"
    // is 0xC9 and 0x83. As 0xE9 is "é" in code page 1252, a label converted twice would also come
    // out wrong.
    const std::string label = "CH\xC8QUE \xC9picerie", wanted = "CH\xE9QUE \x83picerie";
    const struct {
        const char* layout;
        // A plain function pointer lets readers of different types share one table. Default
        // arguments do not go with a pointer, so the calls below pass the null for detected
        // themselves.
        std::vector<std::string> (*lines)(const std::string&, bool*);
        std::string text;
    } cases[] = {
        {"texte comptable (7)", Lines<QLMTexteComptableCSVReader, CPCSVStream>,
         "Date;Texte comptable;Devise;Montant;Valeur;Solde\r\n25.03.2012;" + label + ";CHF;1;x;1\r\n"},
        {"HSBC Premier (30)", Lines<QLMHSBCPremierStream, CPCSVStream>,
         "HSBC Bank - HSBC PREMIER - Transactions,x\r\nAccount,123\r\nStatus,Date,Original Description,Split Type,"
         "Category,Currency,Amount,User Description,Memo,Classification\r\nCleared,03/25/2012," + label +
             ",x,x,GBP,-3.50,x,x,x\r\n"},
        {"HSBC2XLS (33)", Lines<QLMHSBC2XLSCSVReader, CPCSVStream>, "HSBC2XLS;x\r\n25/03/2012;" + label + ";;1.00\r\n"},
        {"debit-credit EUR (34)", Lines<QLMDebitCreditEURCSVReader, CPCSVStream>,
         "Date d'op\xE9ration;Libell\xE9 de l'op\xE9ration;Date de valeur;D\xE9" "bit (EUR);Cr\xE9" "dit (EUR)\r\n"
         "25/03/2012;" + label + ";x;1,00;;\r\n"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = c.lines(c.text, nullptr);
        // Stops before lines[0] is read from an empty list. The message has the same guard because
        // it is built just when the count is wrong, which includes a count of 0.
        ASSERT_EQ(lines.size(), 1u) << c.layout << ": " << (lines.empty() ? "" : lines[0]);
        // Compares from behind the first '|' and one byte more than the label, so that the closing
        // '|' is part of it. A label with anything left over at its end then fails too.
        EXPECT_EQ(lines[0].substr(lines[0].find('|') + 1, wanted.size() + 1), wanted + "|") << c.layout;
    }
}

TEST(QLMCSVTitleReaders, UnreadableDateAndAmountRaise)
{
    const std::string dateOp = "dateOp;dateVal;label;category;amount;accountNum;accountLabel;accountBalance\r\n";
    // Each row has one bad field. Month 31 makes the date unreadable and leads to message 9, and
    // "1x2" in the amount's place leads to message 11.
    for (const auto& [line, message] : {std::pair{"31/31/2024;x;A;c;1;1;A;0\r\n", 9},
                                        std::pair{"01/01/2024;x;A;c;1x2;1;A;0\r\n", 11}}) {
        try {
            Lines<QLMDateOpCSVReader, CPCSVStream>(dateOp + line);
            // Reached when the row was read without an exception, which is the failure this test
            // looks for.
            ADD_FAILURE() << line;
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), 1);
            // The wanted text is fetched by the numbers 258 and 9 or 11, so a rewording of the
            // messages does not break the test while a mix-up of the two does.
            EXPECT_EQ(std::string(CPPStringView(e.GetMessage())), std::string(CPPString(258, int16_t(message)).View()));
        }
    }
}

// ---------------------------------------------------------------- OFX

struct OFXRead {
    std::vector<std::string> transactions; // "date|name|memo|amount|check"
    // One entry for each statement header read, in file order, card statements included.
    std::vector<std::string> accounts;
    // Filled for bank statements alone, so it can be shorter than the accounts and its positions
    // need not match theirs.
    std::vector<double> balances;
};

// Walks a file in the order the reader needs: sign-on, message sets, the statements of a set, then
// the transactions of a statement, its balance and its end. Each inner loop runs until the reader
// says there is no more of its kind.
OFXRead ReadOFX(const std::string& text)
{
    Bytes bytes(text);
    CPTabCrStream tab(bytes.stream);
    OFXRead out;
    // Detect and the reader share the stream, so the title test must leave it at the start. A
    // failure here is noted without stopping, because the ASSERT macros return without a value and
    // cannot be used in a function that gives one.
    EXPECT_TRUE(QLMOFXReader::Detect(tab));
    QLMOFXReader reader(tab);
    // Without a sign-on nothing further is read and the three lists stay empty, which FirstName
    // reports as "none".
    if (!reader.ReadSignOn())
        return out;
    int16_t kind = 0;
    while (reader.NextMessageSet(kind)) {
        QLMOFXStatement statement;
        while (reader.ReadStatementHeader(kind, statement)) {
            out.accounts.emplace_back(CPPStringView(statement.accountId));
            QLMOFXTransaction t;
            while (reader.ReadTransaction(t)) {
                std::ostringstream s;
                s << Day(t.date) << "|" << CPPStringView(t.name) << "|" << CPPStringView(t.memo) << "|" << t.amount
                  << "|" << CPPStringView(t.checkNumber);
                out.transactions.push_back(s.str());
            }
            double balance = 0;
            // <LEDGERBAL> follows the transaction list in the file, so it is asked for after the
            // loop above has run to its end. Card statements are not asked for theirs.
            if (kind == QLMOFXReader::kBank && reader.ReadLedgerBalance(balance))
                out.balances.push_back(balance);
            // Closes the statement before the next header is looked for. In a card set the balance
            // block is still unread at this point, and the reader has to get past it here.
            reader.EndStatement(kind);
        }
    }
    return out;
}

// One bank statement with one transaction, in the form where values have no closing tag. Tests
// below cut and replace pieces of it by their exact text and length, such as "-12.50" and the
// account number, so a change here has to be carried into them. The double blanks in the name and
// memo are there to be folded into one.
const char* kSGML = "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<DTSERVER>20240305\r\n"
                    "</SONRS>\r\n</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n<BANKACCTFROM>\r\n"
                    "<BANKID>30004\r\n<ACCTID>00012345678\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n"
                    "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20240305120000[-5:EST]\r\n<TRNAMT>-12.50\r\n"
                    "<FITID>1\r\n<NAME>CARTE  RESTAURANT\r\n<MEMO>CARTE  RESTAURANT DU PORT\r\n</STMTTRN>\r\n"
                    "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1234.56\r\n<DTASOF>20240305\r\n</LEDGERBAL>\r\n"
                    "</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";

// Derives the XML form from the SGML text, so both carry the same values and one set of
// expectations serves for both.
std::string OneLineXML(const std::string& sgml)
{
    // Every element closed, the whole on one line.
    std::string out = "<?xml version=\"1.0\"?><?OFX OFXHEADER=\"200\"?>";
    // Whatever stands before "<OFX>" is dropped, as the SGML header has no place in XML and the
    // declarations above replace it.
    std::istringstream in(sgml.substr(sgml.find("<OFX>")));
    std::string line;
    while (std::getline(in, line)) {
        // getline cuts at the LF and leaves the CR on the line, where it would end up inside the
        // value and before the closing tag.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t gt = line.find('>');
        // Closes a tag that has a value behind it on its line. For "<TRNAMT>-12.50" the '>' is at
        // 7 and the name is the 6 bytes from 1, which adds "</TRNAMT>". "<STMTTRN>" ends at its
        // '>' and stays open for its own closing line, and a line starting with "</" is left
        // alone.
        if (gt != std::string::npos && gt + 1 < line.size() && line[1] != '/')
            line += "</" + line.substr(1, gt - 1) + ">";
        out += line;
    }
    return out;
}

TEST(QLMOFXReader, SGMLMultiLineXMLAndOneLineXMLReadAlike)
{
    const std::string sgml = kSGML;
    std::string multi = OneLineXML(sgml);
    // Breaks the line between two tags that touch, leaving a value on the line of its tags. The
    // search goes on at +3, past the '>', the new LF and the '<'.
    for (size_t at = multi.find("><"); at != std::string::npos; at = multi.find("><", at + 3))
        multi.insert(at + 1, "\n");
    std::string lower = sgml;
    // The '>' in each search text keeps "STMTTRN>" from matching inside "<STMTTRNRS>", and the
    // lack of a '<' lets it match closing tags as well. The inner loop lowers all bytes but that
    // '>'. A lowered tag no longer matches, so the search moves on.
    for (const char* tag : {"STMTTRN>", "TRNAMT>", "NAME>", "MEMO>"})
        for (size_t at = lower.find(tag); at != std::string::npos; at = lower.find(tag, at + 1))
            for (size_t k = 0; k + 1 < std::strlen(tag); ++k)
                lower[at + k] = char(std::tolower(lower[at + k]));
    for (const std::string& text : {sgml, OneLineXML(sgml), multi, lower}) {
        const OFXRead read = ReadOFX(text);
        EXPECT_EQ(read.transactions,
                  std::vector<std::string>{"5/3/2024|CARTE RESTAURANT|CARTE RESTAURANT DU PORT|-12.5|"})
            << text.substr(0, 80);
        EXPECT_EQ(read.accounts, std::vector<std::string>{"00012345678"});
        EXPECT_EQ(read.balances, std::vector<double>{1234.56});
    }
}

// The SGML form (values without closing tags) with its tags on one line
// after "<OFX>", on the line of "<OFX>" itself, or after the header on the
// same line: read as the form with a tag a line.
TEST(QLMOFXReader, SGMLWithItsTagsOnOneLineReadsAlike)
{
    const std::string sgml = kSGML;
    const size_t body = sgml.find("<OFX>");
    std::string joined;
    // Without line ends a value stops at the next '<' alone, as in "<TRNAMT>-12.50<FITID>1<NAME>",
    // with no closing tag in between to help.
    for (size_t i = body; i < sgml.size(); ++i)
        if (sgml[i] != '\r' && sgml[i] != '\n')
            joined += sgml[i];
    const std::string header = sgml.substr(0, body);
    // The 5 bytes skipped are "<OFX>", which the first text already has on a line of its own. The
    // last text also ends without a line end, so the final tag has to be read at the very end of
    // the file.
    for (const std::string& text : {header + "<OFX>\r\n" + joined.substr(5) + "\r\n", header + joined + "\r\n",
                                    header + joined}) {
        const OFXRead read = ReadOFX(text);
        EXPECT_EQ(read.transactions,
                  std::vector<std::string>{"5/3/2024|CARTE RESTAURANT|CARTE RESTAURANT DU PORT|-12.5|"})
            << text.substr(body, 80);
        EXPECT_EQ(read.accounts, std::vector<std::string>{"00012345678"});
        EXPECT_EQ(read.balances, std::vector<double>{1234.56});
    }
}

TEST(QLMOFXReader, TwoStatementsAndACardSet)
{
    std::string two = kSGML;
    // The piece from <STMTTRNRS> up to the set's closing tag is one whole statement. Put in again
    // before that closing tag, it gives a single message set with two statements.
    const size_t from = two.find("<STMTTRNRS>"), to = two.find("</BANKMSGSRSV1>");
    std::string second = two.substr(from, to - from);
    // The amount and the account differ in the copy, so a reader that gave the first statement
    // twice would be noticed.
    second.replace(second.find("-12.50"), 6, "100");
    second.replace(second.find("00012345678"), 11, "999");
    two.insert(to, second);
    const OFXRead read = ReadOFX(two);
    ASSERT_EQ(read.transactions.size(), 2u);
    // The bars on both sides make this the whole amount field, so neither 1000 nor -100 would
    // pass.
    EXPECT_NE(read.transactions[1].find("|100|"), std::string::npos);
    EXPECT_EQ(read.accounts, (std::vector<std::string>{"00012345678", "999"}));

    std::string card = kSGML;
    auto replaceAll = [&](const std::string& a, const std::string& b) {
        // Goes on behind the inserted text. "CCSTMTRS>" contains "STMTRS>", so a search from the
        // same place would find its own result again and never end.
        for (size_t at = card.find(a); at != std::string::npos; at = card.find(a, at + b.size()))
            card.replace(at, a.size(), b);
    };
    replaceAll("BANKMSGSRSV1", "CREDITCARDMSGSRSV1");
    replaceAll("<STMTTRNRS>", "<CCSTMTTRNRS>");
    replaceAll("</STMTTRNRS>", "</CCSTMTTRNRS>");
    // Searched without the '<', so that opening and closing tags change together. The text does
    // not occur in "STMTTRNRS>", which the calls before it handle.
    replaceAll("STMTRS>", "CCSTMTRS>");
    replaceAll("BANKACCTFROM>", "CCACCTFROM>");
    const OFXRead cards = ReadOFX(card);
    EXPECT_EQ(cards.transactions.size(), 1u);
    EXPECT_EQ(cards.accounts, std::vector<std::string>{"00012345678"});
    // The balance block is still in the card file, but ReadOFX asks for it in bank sets alone. The
    // list being empty therefore also shows that the set was reported as another kind than kBank.
    EXPECT_TRUE(cards.balances.empty());
}

// The first transaction's name and date in kSGML changed, and the header
// or XML declaration in front of "<OFX>" replaced.
std::string WithName(const std::string& header, const std::string& name, const char* date = "20240305120000[-5:EST]")
{
    std::string text = kSGML;
    // Everything before "<OFX>" gives way to the header passed in, and an empty one makes the file
    // begin at the tag.
    text.replace(0, text.find("<OFX>"), header);
    // The 17 bytes are the old name with its two blanks. The first place where they occur is
    // <NAME>, so the memo, which begins with the same words, keeps its text.
    text.replace(text.find("CARTE  RESTAURANT"), 17, name);
    // The 10 bytes skipped are "<DTPOSTED>" itself. The old value runs to the CR, so a new date of
    // any length replaces it whole, time and zone included.
    const size_t at = text.find("<DTPOSTED>") + 10;
    text.replace(at, text.find('\r', at) - at, date);
    return text;
}

std::string FirstName(const std::string& text)
{
    const OFXRead read = ReadOFX(text);
    if (read.transactions.empty())
        return "none";
    const std::string& t = read.transactions[0];
    // Cuts before the second '|' and so keeps "date|name" of the entry. A name with a '|' in it
    // would be cut short, so the cases use none.
    return t.substr(0, t.find('|', t.find('|') + 1));
}

// Dates of any year, entities and the charset the header names: the name
// reaches the list in Mac Roman as the bank wrote it ("é" 0x8E, "È" 0xE9,
// "€" 0xDB there).
TEST(QLMOFXReader, DatesEntitiesAndCharsets)
{
    // Ends right after the ENCODING line. Cases that name a charset add the CHARSET line and an
    // empty one, and the others go straight on to "<OFX>", so no charset is named.
    const std::string sgml1 = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nENCODING:USASCII\r\n";
    // Among the entities, &#233; and &#xE9; are the same "é" in decimal and hexadecimal and both
    // give 0x8E, and &#8364; is the euro sign, 0xDB. &#x1F600; has no place in Mac Roman and
    // becomes '?'. "&bogus;", a lone '&' and "&#;" are no entities the reader knows and stay as
    // written. The byte 0x80 is the euro sign in code page 1252.
    const struct {
        std::string file;
        std::string wanted;
    } cases[] = {
        {WithName(sgml1, "A", "19990305"), "5/3/1999|A"},
        {WithName(sgml1, "A", "19991231235959.000[+1:CET]"), "31/12/1999|A"},
        {WithName(sgml1, "A", "20240229"), "29/2/2024|A"},
        {WithName(sgml1 + "CHARSET:1252\r\n\r\n", "Dupont &amp; Fils &lt;SA&gt; &quot;x&quot; &apos;y&apos;"),
         "5/3/2024|Dupont & Fils <SA> \"x\" 'y'"},
        {WithName(sgml1, "&#233;t&#xE9; &#8364; &#x1F600; &bogus; & fin &#;"), "5/3/2024|\x8Et\x8E \xDB ? &bogus; & fin &#;"},
        {WithName(sgml1 + "CHARSET:1252\r\n\r\n", "Caf\xE9 CH\xC8QUE \x80"), "5/3/2024|Caf\x8E CH\xE9QUE \xDB"},
        {WithName(sgml1 + "CHARSET:ISO-8859-1\r\n\r\n", "Caf\xE9 CH\xC8QUE"), "5/3/2024|Caf\x8E CH\xE9QUE"},
        {WithName("OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\nCHARSET:CSUNICODE\r\n\r\n",
                  "Caf\xC3\xA9 CH\xC3\x88QUE \xE2\x82\xAC &amp; \xC3\xA9"),
         "5/3/2024|Caf\x8E CH\xE9QUE \xDB & \x8E"},
        {WithName("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<?OFX OFXHEADER=\"200\"?>\r\n", "Caf\xE9 \x80"),
         "5/3/2024|Caf\x8E \xDB"},
        {WithName("<?xml version='1.0' encoding='ISO-8859-1'?>\r\n", "CH\xC8QUE"), "5/3/2024|CH\xE9QUE"},
        {WithName("<?xml version=\"1.0\"?>\r\n", "Caf\xC3\xA9"), "5/3/2024|Caf\x8E"},
        // No charset named: UTF-8 where it looks like it, else the bytes.
        {WithName(sgml1, "Caf\xC3\xA9"), "5/3/2024|Caf\x8E"},
        {WithName(sgml1, "Caf\x8E"), "5/3/2024|Caf\x8E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstName(c.file), c.wanted) << c.file.substr(c.file.find("<NAME>"), 40);
    // A one-line file keeps its declaration's charset.
    EXPECT_EQ(FirstName(OneLineXML(WithName("", "Caf\xE9")).replace(0, 21, "<?xml version=\"1.0\" encoding=\"cp1252\"?>")),
              "5/3/2024|Caf\x8E");
}

// Bytes read through the stream, however they are asked for.
class CountingStream : public CPHandleStream {
public:
    void Read(void* destination, uint32_t& count) override
    {
        // The count goes in as the bytes wanted and comes out as the bytes delivered, so it is
        // added after the call. Bytes read again are counted again, which is what the test below
        // measures.
        CPHandleStream::Read(destination, count);
        bytesRead += count;
    }
    uint64_t bytesRead = 0;
};

// 4,000 transactions on the line after "<OFX>", every tag against the next:
// each tag is split off without the rest of the line being read again, so
// the file is read a bounded number of times over, not once a tag.
TEST(QLMOFXReader, ALongLineOfTagsIsReadInBoundedPasses)
{
    std::string line = OneLineXML(kSGML);
    // Removes the declarations and "<OFX>" with its 5 bytes, as the text built below puts its own
    // header and tag in front.
    line.erase(0, line.find("<OFX>") + 5);
    const size_t from = line.find("<STMTTRN>"), to = line.find("</BANKTRANLIST>");
    const std::string transaction = line.substr(from, to - from);
    std::string many;
    for (int i = 0; i < 4000; ++i)
        many += transaction;
    // The single transaction gives way to the 4,000 copies. The list's closing tag and the balance
    // stay behind them, so the balance can be read only once the whole line has been worked
    // through.
    line.replace(from, to - from, many);
    const std::string text = "OFXHEADER:100\r\n\r\n<OFX>\r\n" + line + "\r\n";
    CountingStream stream;
    stream.WriteBytes(text.data(), uint32_t(text.size()));
    stream.SetMarker(0, kCPFromStart);
    CPTabCrStream tab(stream);
    QLMOFXReader reader(tab);
    ASSERT_TRUE(reader.ReadSignOn());
    int16_t kind = 0;
    ASSERT_TRUE(reader.NextMessageSet(kind));
    QLMOFXStatement statement;
    ASSERT_TRUE(reader.ReadStatementHeader(kind, statement));
    QLMOFXTransaction t;
    int count = 0;
    while (reader.ReadTransaction(t))
        count += t.amount == -12.5 && std::string(CPPStringView(t.name)) == "CARTE RESTAURANT";
    EXPECT_EQ(count, 4000);
    double balance = 0;
    EXPECT_TRUE(reader.ReadLedgerBalance(balance));
    EXPECT_EQ(balance, 1234.56);
    // A transaction has 14 tags in this form, 56,000 for the file. Reading the rest of the line
    // again after each would come to some 28,000 times its size, so the limit of 100 tells the two
    // ways apart with room for buffering and some rereading.
    EXPECT_LT(stream.bytesRead, 100 * uint64_t(text.size())) << text.size() << " bytes";
}

// ---------------------------------------------------------------- CFONB 120

std::string Record(const char* code, const char* account, const char* date, const std::string& label,
                   const char* amount)
{
    // Starts from 120 blanks, so positions that are not filled in stay blank as the fixed-width
    // record wants.
    std::string r(120, ' ');
    // Positions count from 1, as the CFONB layout gives them, hence the - 1. The text overwrites
    // as many bytes as it has, which keeps the record at 120 as long as it ends by position 120.
    auto put = [&](int from, const std::string& text) { r.replace(size_t(from - 1), text.size(), text); };
    put(1, code);
    put(3, "30004");
    put(12, "00123");
    put(17, "EUR");
    put(20, "2");
    put(22, account);
    put(35, date);
    // The first 31 bytes take positions 49 to 79 and the rest goes on at 80 without a gap. A text
    // of 70 bytes therefore ends at position 118.
    put(49, label.substr(0, 31));
    if (label.size() > 31)
        put(80, label.substr(31));
    // Written after the label because a long complement covers these places. Its amount is passed
    // empty, which leaves the text whole, whereas an amount given beside such a label would
    // overwrite part of it.
    put(91, amount);
    // The CR comes on top of the 120 bytes. The tests below rely on it being the last byte, to
    // turn it into an LF or to put one behind it.
    return r + "\r";
}

std::vector<std::string> ReadCFONB(const std::string& text, bool textFile = true, bool* detected = nullptr)
{
    Bytes bytes(text);
    QLMCFONB120Reader reader(bytes.stream, textFile);
    if (detected != nullptr)
        *detected = reader.Detect();
    QLMStatementHeader header;
    if (!reader.ReadHeader(header))
        return {"no header"};
    // The account number comes first in the list, so its size is one more than the number of
    // movements.
    std::vector<std::string> out = {std::string(CPPStringView(header.accountNumber))};
    QLMStatementLine line;
    while (reader.ReadLine(line)) {
        std::ostringstream s;
        // The balance is printed with six significant digits too, which is just enough for the
        // -34876.6 expected below.
        s << Day(line.date) << "|" << CPPStringView(line.label) << "|" << line.amount << "|" << line.balance;
        out.push_back(s.str());
    }
    return out;
}

TEST(QLMCFONB120Reader, MovementsComplementsAndBalances)
{
    // The last character of an amount holds its last digit and its sign: "1234J" is 12341 and
    // negative, so -123.41 with two decimals. The 05 record's text joins the label of the movement
    // before it after ", ". The closing balance of the 07 record, 348766 followed by '}', goes to
    // the last movement as -34876.6, and the other one shows 0.
    const std::string file = Record("01", "12345678901", "010324", "", "0000000100000{") +
                             Record("04", "12345678901", "020324", "CB RESTAURANT", "0000000001234J") +
                             // A complement's text runs over the amount's places, to position 118.
                             Record("05", "12345678901", "020324",
                                    "LE PORT DE PLAISANCE ET SES QUAIS CONTRAT 0123456789 CLIENT 00042 FIN.", "") +
                             Record("04", "12345678901", "030324", "VIR SALAIRE", "0000000250000{") +
                             Record("07", "12345678901", "030324", "", "0000000348766}");
    bool detected = false;
    EXPECT_EQ(ReadCFONB(file, true, &detected),
              (std::vector<std::string>{"12345678901", "2/3/2024|CB RESTAURANT, LE PORT DE PLAISANCE ET SES QUAIS CONTRAT 0123456789 CLIENT 00042 FIN.|-123.41|0",
                                        "3/3/2024|VIR SALAIRE|25000|-34876.6"}));
    EXPECT_TRUE(detected);
    // Every statement of the file's account, and none of another account.
    const std::string more = file + "\n" + Record("01", "99999999999", "040324", "", "0000000000000{") +
                             Record("04", "99999999999", "040324", "AUTRE COMPTE", "0000000000100{") +
                             Record("01", "12345678901", "050324", "", "0000000000000{") +
                             Record("04", "12345678901", "050324", "SECOND RELEVE", "0000000000100}");
    const auto lines = ReadCFONB(more);
    // The account number and three movements: two of the first statement and one of the third.
    // AUTRE COMPTE would have made five.
    ASSERT_EQ(lines.size(), 4u);
    // "100}" is 1000 and negative, hence -10 with two decimals. No 07 record closes this
    // statement, so its balance stays 0.
    EXPECT_EQ(lines[3], "5/3/2024|SECOND RELEVE|-10|0");
}

TEST(QLMCFONB120Reader, AmountsAndRefusals)
{
    // '{' stands for a final 0 with a plus and '}' for one with a minus, 'A' to 'I' for 1 to 9
    // with a plus and 'J' to 'R' for 1 to 9 with a minus. The second argument is the number of
    // decimals: 12340 with 2 gives 123.40, while "1234I" with 0 stays 12349.
    EXPECT_DOUBLE_EQ(QLMCFONBAmount(CPPString("0000000001234{"), 2), 123.40);
    EXPECT_DOUBLE_EQ(QLMCFONBAmount(CPPString("0000000001234J"), 2), -123.41);
    EXPECT_DOUBLE_EQ(QLMCFONBAmount(CPPString("0000000001234}"), 2), -123.40);
    EXPECT_DOUBLE_EQ(QLMCFONBAmount(CPPString("0000000001234I"), 0), 12349);
    const std::string file = Record("04", "12345678901", "020324", "CB", "0000000001234J");
    // Starts as true, so that the first expectation of false shows that Detect has given an
    // answer.
    bool detected = true;
    std::string lfOnly = file;
    // The same record with an LF as its only line end, which the title test must refuse.
    lfOnly.back() = '\n';
    ReadCFONB(lfOnly, true, &detected);
    EXPECT_FALSE(detected);
    // These bytes are accepted when the file counts as text, as the last case shows for CR LF, so
    // the refusal here comes from the flag.
    ReadCFONB(file, false, &detected);
    EXPECT_FALSE(detected);
    // Each record already ends in CR, so the added LF makes CR LF. Reading gives the account
    // number and two movements, three entries, and the LF must not shift the start of the second
    // record.
    std::string crlf = file + "\n" + file + "\n";
    EXPECT_EQ(ReadCFONB(crlf, true, &detected).size(), 3u);
    EXPECT_TRUE(detected);
}

} // namespace

namespace {

// A file that Python's csv module writes (';', doubled quotes, line breaks
// inside fields) reads to the rows that Python reads back from it, the
// labels from code page 1252 to Mac Roman, a CR LF one line end.
TEST(QLMCSVTitleReaders, FilesWrittenByPythonsCSV)
{
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/debit-credit.csv";
    // The data rows have a sixth, empty field, so that csv.writer ends them with the ';' without
    // which this layout stops reading. The printed amount is the debit made negative, or else the
    // credit, with the blank in "1 500,00" taken out, and the label is printed as Mac Roman bytes
    // in hexadecimal.
    const std::string script =
        "import csv, sys\n"
        "rows = [['Date d\\'op\\xe9ration', 'Libell\\xe9 de l\\'op\\xe9ration', 'Date de valeur', 'D\\xe9bit (EUR)', "
        "'Cr\\xe9dit (EUR)'],\n"
        "        ['01/02/2024', 'CB \"LE PORT\"; quai 3 caf\\xe9', '01/02/2024', '12,50', '', ''],\n"
        "        ['02/02/2024', 'VIR\\r\\nSALAIRE', '02/02/2024', '', '1 500,00', ''],\n"
        "        ['03/02/2024', 'PRLV', '03/02/2024', '3,00', '', '']]\n"
        "with open(sys.argv[1], 'w', newline='', encoding='cp1252') as f:\n"
        "    csv.writer(f, delimiter=';').writerows(rows)\n"
        "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
        "    for row in list(csv.reader(f, delimiter=';'))[1:]:\n"
        "        amount = lambda t: float(t.replace(' ', '').replace(',', '.'))\n"
        "        label = row[1].replace('\\r\\n', '\\r').encode('mac_roman').hex()\n"
        "        print('%s|%.2f' % (label, -amount(row[3]) if row[3] else amount(row[4])))\n";
    {
        // The stream is a temporary and closes at the end of the statement, so the script is
        // complete on disk before Python is started.
        std::ofstream(dir + "/write.py") << script;
    }
    const std::string expected = CPRunCommand("python3 '" + dir + "/write.py' '" + path + "'");
    // Stops here when Python printed nothing, for instance because it could not be run, before a
    // file that may not exist is read.
    ASSERT_FALSE(expected.empty());
    const std::string text = CPReadTextFile(path);
    Bytes bytes(text);
    CPCSVStream csv(bytes.stream, ';', true);
    QLMDebitCreditEURCSVReader reader(csv);
    ASSERT_TRUE(reader.Detect());
    QLMStatementHeader header;
    ASSERT_TRUE(reader.ReadHeader(header));
    std::string ours;
    QLMStatementLine line;
    while (reader.ReadLine(line)) {
        static const char* kHex = "0123456789abcdef";
        // The byte is taken as unsigned, since one above 0x7F, such as the 0x8E of "é", would
        // otherwise be negative and index before the table. It adds "8e", the form in which Python
        // prints it.
        for (unsigned char c : CPPStringView(line.label))
            ours += std::string{kHex[c >> 4], kHex[c & 15]};
        char amount[32];
        // Must match the '%s|%.2f' and line end of the script exactly, because the two outputs are
        // compared as one text.
        std::snprintf(amount, sizeof amount, "|%.2f\n", line.amount);
        ours += amount;
    }
    EXPECT_EQ(ours, expected);
}

} // namespace

// ---------------------------------------------------------------- bank and payment-service layouts

namespace {

// Each pair of reader and stream becomes a plain function of one signature, so that the table
// below can hold them side by side. The stream is built with its default settings, not with those
// of an import.
template <class Reader, class Stream>
bool DetectsText(const std::string& text)
{
    Bytes bytes(text);
    Stream stream(bytes.stream);
    Reader reader(stream);
    return reader.Detect();
}

TEST(QLMBankLayoutReaders, TitleTests)
{
    // Kept without the final ';' so that the cases can add it. The strict reader needs it and
    // refuses the titles as they stand here.
    const std::string t4 = "Num\xE9ro de compte;Nom rubrique;Nom;Devise;Num\xE9ro extrait;Date;Description;Date valeur;"
                           "Montant;Solde";
    const std::string devise = "R\tX\r\nDevise du Compte : EUR\r\nSolde au 15/03/2024\t1500,00\tx\r\nOp\xE9ration du\t1\r\n"
                               "Date d'op\xE9ration\tDate de valeur\tLibell\xE9\tDEBIT\tCREDIT\r\n";
    // The length is given because a string built from a literal alone would end at its first zero
    // byte. The 15 characters, tab included, take two bytes each with the low byte first, 30 in
    // all.
    const std::string wide = std::string("A\0c\0c\0o\0u\0n\0t\0 \0N\0u\0m\0b\0e\0r\0\t\0", 30);
    struct Case {
        const char* name;
        bool (*detect)(const std::string&);
        std::string text;
        bool detected;
    };
    const Case cases[] = {
        {"exact extract titles with the final ';'", DetectsText<QLMNomRubriqueReader, CPCSVStream>, t4 + ";\r\nx", true},
        {"exact extract titles without it", DetectsText<QLMNomRubriqueReader, CPCSVStream>, t4 + "\r\nx", false},
        {"lenient extract titles take it too", DetectsText<QLMNomRubriqueLooseReader, CPCSVStream>, t4 + ";\r\nx", true},
        {"currency banner", DetectsText<QLMDeviseCompteTextReader, CPTabCrStream>, devise, true},
        {"currency banner in lower case", DetectsText<QLMDeviseCompteTextReader, CPTabCrStream>,
         devise.substr(0, 12) + "compte" + devise.substr(18), false},
        {"underscore titles", DetectsText<QLMLibelleUnderscoreReader, CPCSVStream>,
         "NUM_RO DE COMPTE;Date;Date de valeur;Libell_ 1;Libell_ 2;Commentaire;Montant;Monnaie\r\n", true},
        {"accented instead of underscore", DetectsText<QLMLibelleUnderscoreReader, CPCSVStream>,
         "Num\xE9ro de compte;Date;Date de valeur;Libell_ 1;Libell_ 2;Commentaire;Montant;Monnaie\r\n", false},
        {"beneficiary titles with Pays in lower case", DetectsText<QLMBeneficiaireReader, CPCSVStream>,
         "date de l'op\xE9ration;heure de l'op\xE9ration;date de valeur;date d'\xE9" "criture;montant;solde compte;"
         "description du type d'op\xE9ration;compte b\xE9n\xE9" "ficiaire;BIC B\xE9n\xE9" "ficiaire;nom;rue;code postal;"
         "domicile;pays;communication1;communication2;x\r\n",
         false},
        {"three empty lines before the account line", DetectsText<QLMInfoComplementaireReader, CPCSVStream>,
         "\r\n\r\n\r\nCompte;1\r\nDATE OPERATION;MONTANT;DEVISE;LIBELLE;INFO COMPLEMENTAIRE;DATE VALEUR\r\n", false},
        {"UTF-16 titles after a byte-order mark", DetectsText<QLMAccountNumberUTF16Reader, CPTabCrStream>,
         "\xFF\xFE" + wide, false},
        {"a zero sequence number", DetectsText<QLMCommaBalanceReader, CPCSVStream>,
         "\r\n\r\nA,B,x,2013/01/31,0,L,x,1,x,x,x,x,x,1\r\n", false},
        {"first columns that change", DetectsText<QLMCommaBalanceReader, CPCSVStream>,
         "\r\n\r\nA,B,x,2013/01/31,1,L,x,1,x,x,x,x,x,1\r\n\r\nC,B,x,2013/01/31,2,L,x,1,x,x,x,x,x,1\r\n", false},
        {"an empty first line and no operation", DetectsText<QLMCommaBalanceReader, CPCSVStream>,
         "\r\nA,B,x,2013/01/31,1,L,x,1,x,x,x,x,x,1\r\n", true},
        {"a card file whose first row is not empty", DetectsText<QLMEvaluationCSVReader, CPCSVStream>,
         "x\r\nCompte/numero de carte;date d'achat;y\r\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.detect(c.text), c.detected) << c.name;
}

// Separator and quoting of the import's CSV stream after each guarded layout.
std::pair<unsigned char, bool> SettingsOf(CPCSVStream& csv)
{
    // The setters return what was in place before, and that is how the settings are read. The call
    // itself leaves the stream at ';' with quoting on, so whatever it reported has to be set again
    // by a caller that still needs it.
    const unsigned char separator = csv.SetSeparator(';');
    const bool quoting = csv.SetQuoting(true);
    return {separator, quoting};
}

TEST(QLMBankLayoutReaders, GuardedLayoutsGiveTheStreamBack)
{
    // This is a file of the HSBC2XLS layout, so the Premier title test must refuse it and leave
    // the stream where the other reader can start from it.
    Bytes bytes("HSBC2XLS;x\r\n01/02/2012;SHOP;douze;\r\n");
    CPCSVStream csv(bytes.stream, ';', true);
    EXPECT_FALSE(QLMHSBCPremierStream(csv).Detect());
    EXPECT_EQ(SettingsOf(csv), std::make_pair((unsigned char)';', true));
    {
        QLMHSBCPremierStream premier(csv);
        // While the Premier reader lives, the stream has its settings: ',' and no quoting.
        EXPECT_EQ(SettingsOf(csv), std::make_pair((unsigned char)',', false));
        // SettingsOf has just set ';' and quoting. Without these two calls the expectation after
        // the block would hold even if the reader's end gave nothing back.
        csv.SetSeparator(',');
        csv.SetQuoting(false);
    }
    EXPECT_EQ(SettingsOf(csv), std::make_pair((unsigned char)';', true));
    // An amount that does not read leaves the reader by its exception.
    try {
        // Declared inside the try, so the exception destroys the reader before the handler runs.
        // The settings checked at the end are therefore those its destruction left.
        QLMHSBC2XLSCSVReader reader(csv);
        QLMStatementHeader header;
        QLMStatementLine line;
        ASSERT_TRUE(reader.ReadHeader(header));
        reader.ReadLine(line);
        ADD_FAILURE() << "no amount error";
    } catch (const CPException& e) {
        // "douze" in the amount's place raises the message for unreadable amounts, number 11.
        EXPECT_EQ(std::string(CPPStringView(e.GetMessage())), std::string(CPPString(258, 11).View()));
    }
    EXPECT_EQ(SettingsOf(csv), std::make_pair((unsigned char)';', true));
}

// A reader over a text, with the first line it reads after its header.
template <class Reader, class Stream>
struct Opened {
    explicit Opened(const std::string& text) : bytes(text), stream(bytes.stream), reader(stream)
    {
        QLMStatementHeader header;
        // Expectations that note a failure and go on, since ASSERT cannot be used in a
        // constructor. After a failed read the line holds whatever the reader left in it.
        EXPECT_TRUE(reader.ReadHeader(header));
        EXPECT_TRUE(reader.ReadLine(line));
    }
    // Members are initialised in the order declared here, and each refers to the one before it, so
    // this order must be kept. For the same reason an object should stay where it was built: a
    // copy's reader would still point into the original's stream.
    Bytes bytes;
    Stream stream;
    Reader reader;
    QLMStatementLine line;
};

// Turns a text into the four-byte code in which currencies are kept. Three letters are filled up
// with a blank, so "USD" is compared as "USD ".
uint32_t Code(const char* text)
{
    Str255 p;
    return CPPStringToOSType(CPSetPString(p, text));
}

TEST(QLMBankLayoutReaders, FieldsTheListDoesNotShow)
{
    const std::string accountName = "Account name:,A,\r\nAccount balance:,1,\r\nAvailable balance:,1,\r\n"
                                    "Date,Transactions,Debits,Credits,Balance\r\n\r\n";
    // The pound sign, 0xA3, in front of the credit sets the currency and does not disturb the
    // amount. The field is quoted because its decimal comma would otherwise part it in two.
    const Opened<QLMAccountNameReader, CPCSVStream> pound(accountName + "3 Sep 2023,X,,\"\xA3" "1,00\",2\r\n");
    EXPECT_EQ(pound.line.amount, 1);
    EXPECT_EQ(pound.line.currency, Code("GBP"));
    const Opened<QLMAccountNameReader, CPCSVStream> euro(accountName + "3 Sep 2023,X,,1.00,\xDB" "2.00\r\n");
    EXPECT_EQ(euro.line.currency, 0u) << "a balance's sign sets no currency";
    EXPECT_EQ(euro.line.balance, 2);

    std::string wide;
    // Puts a zero byte behind each character, which makes UTF-16 with the low byte first. No
    // byte-order mark goes in front, since this layout's title test refuses one.
    for (const char c : std::string("Account Number\tTransaction Date\tEffective Date\tAmount\tCheque #\tDescription\t\r\n"
                                    "1\t01/02/2012\t02/02/2012\t1.5\t1234567890\tX\t\r\n")) {
        wide += c;
        wide += '\0';
    }
    const Opened<QLMAccountNumberUTF16Reader, CPTabCrStream> utf16(wide);
    // The ten digits of the cheque number are cut to the first seven.
    EXPECT_EQ(std::string(CPPStringView(utf16.line.pieceNumber)), "1234567");

    const std::string peoples = "Transaction Details of People's Bank Account\r\nAccount No\r\nAccount Name\r\nPeriod\r\n\r\n\r\n"
                                "Date\tX\r\n";
    // Here the number has 15 digits and the first 11 are kept, so the length kept depends on the
    // layout.
    const Opened<QLMPeoplesBankTextReader, CPTabCrStream> bank(peoples + "2012-3-5\tC\t1\t1\t123456789012345\tL\t\r\n");
    EXPECT_EQ(std::string(CPPStringView(bank.line.pieceNumber)), "12345678901");
    EXPECT_EQ(Day(bank.line.date), "5/3/2012") << "a month and a day of one digit, read as written";

    const struct {
        const char* mode;
        double debitMode;
    } modes[] = {{"Diff\x8Er\x8E", 2}, {"diff\x8Er\x8E", 0}, {"Imm\x8E" "diat", 1}};
    // The capital matters: "Différé" gives 2 and "Immédiat" 1, while "différé" is no known mode
    // and gives 0. The amount "-45,90 EUR" is read with its currency behind it.
    for (const auto& m : modes) {
        const Opened<QLMCarteDiffereReader, CPCSVStream> card(
            std::string("Date;Libell\xE9;Montant;Mode;N\xB0 carte\r\n05/03/2024;X;-45,90 EUR;") + m.mode + ";4970\r\n");
        EXPECT_EQ(card.reader.DebitMode(), m.debitMode) << m.mode;
        EXPECT_EQ(card.line.amount, -45.9);
        EXPECT_EQ(std::string(CPPStringView(card.line.cardNumber)), "4970");
    }

    // Read from the layouts' files: the cheque field the list does not
    // take, and a first balance the next line's replaces.
    const auto fixture = [](const char* name) {
        // The directory comes from a macro set by the build, so the files are found wherever the
        // test is run from.
        return CPReadTextFile(std::string(QLM_TEST_SOURCE_DIR) + "/data/layouts/" + name);
    };
    const Opened<QLMAccountPostedReader, CPTabCrStream> posted(fixture("account-posted.txt"));
    EXPECT_EQ(std::string(CPPStringView(posted.line.pieceNumber)), "000123");
    const Opened<QLMBeneficiaireReader, CPCSVStream> beneficiaire(fixture("beneficiaire.csv"));
    EXPECT_EQ(beneficiaire.line.balance, 12345) << "12,345: three digits after the comma";

    // The first row must be empty for this layout. The purchase date in the second column and the
    // date in the last differ by a day, so the check on PurchaseDate shows that the two are not
    // mixed up. The 75.00 in the debit column becomes -75.
    const Opened<QLMEvaluationCSVReader, CPCSVStream> evaluation(
        "\r\nCompte/numero de carte;date d'achat;t;x;x;Devise;x;D;C;Date\r\n4970;04/03/2024;X;x;x;CHF;x;75.00;;05/03/2024\r\n");
    EXPECT_EQ(Day(evaluation.reader.PurchaseDate()), "4/3/2024");
    EXPECT_EQ(evaluation.line.currency, Code("CHF"));
    EXPECT_EQ(evaluation.line.amount, -75);
}

TEST(QLMBankLayoutReaders, TheTextCSVNameTestOfTheImport)
{
    const std::string text = "Date;Texte comptable;Devise;Montant;Valeur;Solde\r\n25.03.2012;L;CHF;1;x;1\r\n";
    // The text is the same for both names, so the file name alone decides: layout 7 for the
    // extension CSV, here in capitals, and 0 for txt. The path need not exist, as the text is
    // passed in beside it.
    for (const auto& [name, order] : {std::pair<const char*, int>{"statement.CSV", 7}, {"statement.txt", 0}}) {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(std::string("/nonexistent/") + name, spec);
        EXPECT_EQ(QLMCompteTelBase::RecognisedLayout(text, spec, true), order) << name;
    }
}

// The tagged lines of the CyberMUT/FilBanque export, block by block.
TEST(QLMBankLayoutReaders, CyberMUTBlocksAndOperations)
{
    // The first line must match as a whole: other capitals, a blank in front or one more character
    // at the end are each refused.
    for (const auto& [first, detected] : {std::pair<const char*, bool>{"CyberMUT->CMI", true}, {"FilBanque->CMI", true},
                                          {"CyberMUT->CyberGestion", true}, {"cybermut->cmi", false},
                                          {" CyberMUT->CMI", false}, {"CyberMUT->CMI2", false}}) {
        Bytes bytes(std::string(first) + "\r\nx\r\ny\r\n]\r\n");
        CPTabCrStream tab(bytes.stream);
        EXPECT_EQ(QLMCyberMUTReader::Detect(tab), detected) << first;
        EXPECT_EQ(tab.GetMarker(), 0u);
    }

    const std::string label(140, 'A');
    // The first block has no operation, the second has one in another currency than its account,
    // and the third has an amount that cannot be read. A '|' opens an operation and a ']' ends the
    // block. The label of 140 bytes is longer than the account number may be.
    Bytes bytes("CyberMUT->CMI\r\n\r\nx\r\ny\r\n[Encours\r\nLCarte\tVISA\r\nE4970123412345678901234\r\nC" +
                label + "\r\n]\r\n[Inconnu\r\n$EUR\r\n|\r\nM-12,50\r\nN-15,00\r\n$USD\r\nLCAF\xC9\r\nD05/03/2024\r\n]\r\n"
                "[CCourant\r\n|\r\nMDOUZE\r\n]\r\n");
    CPTabCrStream tab(bytes.stream);
    QLMCyberMUTReader reader(tab);
    ASSERT_TRUE(reader.ReadFileHeader()) << "an empty line is no line of the three";
    QLMCyberMUTHeader header;
    bool noOperations = false;
    ASSERT_TRUE(reader.ReadAccount(header, noOperations));
    // "[Encours" gives kind 2. The block reaches its ']' without a '|', so there are no operations
    // to ask for.
    EXPECT_EQ(header.kind, 2);
    EXPECT_TRUE(noOperations);
    EXPECT_EQ(std::string(CPPStringView(header.accountLabel)), "Carte") << "what a tab leaves after it goes";
    // Of the 22 digits in the file the first 20 are kept.
    EXPECT_EQ(std::string(CPPStringView(header.cardNumber)), "49701234123456789012");
    // The C line has 140 bytes and is cut to 127.
    EXPECT_EQ(std::string(CPPStringView(header.accountNumber)), label.substr(0, 127));
    // The next block keeps what it does not set: an unknown kind leaves kind 2.
    ASSERT_TRUE(reader.ReadAccount(header, noOperations));
    EXPECT_FALSE(noOperations);
    EXPECT_EQ(header.kind, 2);
    EXPECT_EQ(std::string(CPPStringView(header.accountLabel)), "Carte");
    // The "$EUR" before the '|' belongs to the account, and the "$USD" after it to the operation,
    // so neither replaces the other.
    EXPECT_EQ(header.currency, Code("EUR"));
    QLMCyberMUTLine line;
    bool last = false;
    ASSERT_TRUE(reader.ReadOperation(line, last));
    // The operation is followed by ']' and not by another '|', which makes it the block's last.
    EXPECT_TRUE(last);
    EXPECT_EQ(line.amount, -12.5);
    // The M line gives the amount and the N line the amount in the operation's own currency, and
    // both keep their signs.
    EXPECT_EQ(line.currencyAmount, -15);
    EXPECT_EQ(line.currency, Code("USD")) << "USD and a space";
    EXPECT_EQ(std::string(CPPStringView(line.label)), "CAF\x83") << "Windows text read as Mac Roman";
    EXPECT_EQ(Day(line.date), "5/3/2024");
    ASSERT_TRUE(reader.ReadAccount(header, noOperations));
    // "[CCourant" is a known kind again and replaces the 2 that was carried over from the first
    // block.
    EXPECT_EQ(header.kind, 1);
    try {
        // "MDOUZE" has no readable amount, so the exception leaves the reader in the middle of the
        // block.
        reader.ReadOperation(line, last);
        ADD_FAILURE() << "no amount error";
    } catch (const CPException& e) {
        EXPECT_EQ(std::string(CPPStringView(e.GetMessage())), std::string(CPPString(258, 11).View()));
    }
    // Moves on to the end of the block that broke off, so an import can go on after a bad
    // operation. This was the last block, and both calls that follow therefore find nothing and
    // give false.
    EXPECT_TRUE(reader.SkipAccount());
    EXPECT_FALSE(reader.ReadOperation(line, last)) << "the file ends before an end tag";
    EXPECT_FALSE(reader.SkipAccount());

    // Two lines with text and an empty one. As empty lines do not count, the third line of the
    // header is missing and the file is refused.
    Bytes twoLines("CyberMUT->CMI\r\nx\r\n\r\n");
    CPTabCrStream shortTab(twoLines.stream);
    EXPECT_FALSE(QLMCyberMUTReader(shortTab).ReadFileHeader());
}

} // namespace

}  // namespace file_qlm_statement_readers_test

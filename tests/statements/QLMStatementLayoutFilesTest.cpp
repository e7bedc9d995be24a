// Statement files of every layout, with their exact bytes, imported through
// the dispatcher: each is recognised by the layout its .expected file names
// and leaves in the list the lines, the bank balance and the last imported
// date written there (on an account with the number, the currency and the
// group's currencies given there); its first amount left blank or given a
// letter inside, it is refused with that line.
#include "core/CPException.h"
#include "core/CPUnicode.h"
#include "statements/import/QLMStatementLayouts.h"
#include "storage/CPCSVStream.h"
#include "storage/CPHandleStream.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPForkedRun.h"
#include "tests/statements/QLMStatementImportFixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace file_qlm_statement_layout_files_test {

namespace {

namespace fs = std::filesystem;

struct Expected {
    std::string file; // the statement's name in the account's folder
    int layout = -1;
    std::vector<std::pair<std::string, std::string>> cards;
    std::string accountNumber, accountCurrency;
    std::vector<std::pair<std::string, double>> currencies; // known to the group, with their rates
    std::vector<std::string> lines;
    std::string balance = "balance none";
    std::string importDate;
};

Expected ReadExpected(const std::string& statement)
{
    Expected e;
    e.file = statement;
    std::ifstream in(QLMLayoutFilesFolder() / fs::path(statement).replace_extension(".expected"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "file") {
            words >> e.file;
        } else if (word == "layout") {
            words >> e.layout;
        } else if (word == "card") {
            std::string card, number;
            words >> card >> number;
            e.cards.emplace_back(card, number);
        } else if (word == "accountnumber") {
            words >> e.accountNumber;
        } else if (word == "accountcurrency") {
            words >> e.accountCurrency;
        } else if (word == "currency") {
            std::string code;
            double rate = 0;
            words >> code >> rate;
            e.currencies.emplace_back(code, rate);
        } else if (word == "balance") {
            e.balance = line;
        } else if (word == "importdate") {
            e.importDate = line;
        } else if (word == "OPER" || word == "ECCB") {
            e.lines.push_back(line);
        }
    }
    return e;
}

std::string DateText(CPDate date)
{
    Str255 text;
    CPDateToPString(date, text);
    return std::string(CPPStringView(text));
}

class QLMStatementLayoutFilesTest : public QLMStatementImportTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The account and the group as the file's .expected says them.
    void Prepare(const Expected& e)
    {
        for (const auto& [card, number] : e.cards)
            AddCard(card.c_str(), number.c_str());
        if (!e.accountNumber.empty()) {
            QLMCompteBanqueInfos banque;
            fCompte->GetBanque(banque);
            banque.SetText(QLMCompteBanqueInfos::numeroCompte, std::string_view(e.accountNumber));
            fCompte->SetBanque(banque);
        }
        if (!e.accountCurrency.empty())
            fCompte->SetDevise(DeviseCode::FromText(e.accountCurrency));
        for (const auto& [code, rate] : e.currencies) {
            group.devises.push_back({code, code, code, code});
            group.rates[std::string(reinterpret_cast<const char*>(DeviseCode::FromText(code).code), 4)] = rate;
        }
    }
    std::string Balance() const
    {
        const QLMCompteInternetPrefs prefs = Prefs();
        const CPDate date = prefs.Get(QLMCompteInternetPrefs::date);
        if (date == 0)
            return "balance none";
        Str255 amount;
        CPNumberToPString(amount, 2, false, prefs.Get(QLMCompteInternetPrefs::solde));
        const bool today = CPCompareDates(date, CPGetCurrentDate(), false) == 0;
        return "balance " + std::string(CPPStringView(amount)) + " " + (today ? "today" : DateText(date));
    }
};

// The ways a file may write an amount of the list ("-1234,56"): with a
// decimal comma or point, its thousands grouped by a blank, a point, a
// comma or an apostrophe, a last zero dropped; without its sign.
std::vector<std::string> WrittenForms(std::string amount)
{
    if (!amount.empty() && amount[0] == '-')
        amount.erase(0, 1);
    const size_t comma = amount.find(',');
    const std::string whole = amount.substr(0, comma), cents = comma == std::string::npos ? "" : amount.substr(comma + 1);
    std::vector<std::string> wholes = {whole};
    for (const char group : {' ', '.', ',', '\''}) {
        std::string grouped = whole;
        for (size_t at = grouped.size(); at > 3; at -= 3)
            grouped.insert(at - 3, 1, group);
        if (grouped != whole)
            wholes.push_back(grouped);
    }
    std::vector<std::string> forms;
    for (const std::string& w : wholes)
        for (const char* point : {",", "."}) {
            if (w.find(point) != std::string::npos)
                continue;
            forms.push_back(w + point + cents);
            if (cents.size() == 2 && cents[1] == '0')
                forms.push_back(w + point + cents.substr(0, 1));
        }
    return forms;
}

// Where the first of the forms stands in the text as a figure of its own
// (no digit on either side), the longest at a place.
size_t FirstFigure(const std::string& text, const std::vector<std::string>& forms, std::string& found)
{
    size_t best = std::string::npos;
    const auto digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    for (const std::string& form : forms)
        for (size_t at = text.find(form); at != std::string::npos && at <= best; at = text.find(form, at + 1))
            if ((at == 0 || !digit(at - 1)) && !digit(at + form.size()) && (at < best || form.size() > found.size())) {
                best = at;
                found = form;
            }
    return best;
}

TEST_P(QLMStatementLayoutFilesTest, IsReadByItsLayout)
{
    const std::string& statement = GetParam();
    const Expected e = ReadExpected(statement);
    ASSERT_GE(e.layout, 0) << "no layout line";
    fs::copy_file(QLMLayoutFilesFolder() / statement, Path(e.file), fs::copy_options::overwrite_existing);
    Prepare(e);

    EXPECT_EQ(QLMCompteTelBase::RecognisedLayout(Spec(e.file)), e.layout);
    EXPECT_EQ(Import(e.file), e.layout != 0);
    EXPECT_TRUE(alerts.shown.empty()) << (alerts.shown.empty() ? "" : alerts.shown[0]);

    std::vector<std::string> lines;
    for (const std::string& line : Lines())
        lines.push_back(CPMacRomanBytesToUTF8(line));
    std::vector<std::string> wanted = e.lines;
    std::sort(lines.begin(), lines.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(lines, wanted);
    EXPECT_EQ(Balance(), e.balance);
    if (!e.importDate.empty()) {
        EXPECT_EQ("importdate " + DateText(Prefs().Get(QLMCompteInternetPrefs::importDate)), e.importDate);
    }
}

// The fields of a CSV statement as the import's stream gives them with the
// winning layout's separator (quotes are read either way), a record a line,
// each field in hexadecimal; "-" for an empty field.
std::string StreamFields(const std::string& bytes, unsigned char separator)
{
    CPHandleStream raw;
    raw.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    raw.SetMarker(0, kCPFromStart);
    CPCSVStream csv(raw, separator, true);
    std::string out, record;
    bool atEnd = false;
    while (!atEnd) {
        Str255 field;
        bool endsRecord = false;
        atEnd = csv.ReadField(field, endsRecord);
        static const char* kHex = "0123456789abcdef";
        record += record.empty() ? "" : " ";
        for (unsigned char c : CPPStringView(field))
            record += std::string{kHex[c >> 4], kHex[c & 15]};
        if (field[0] == 0)
            record += "-";
        if (endsRecord || atEnd) {
            // The stream's end after a final terminator is no record.
            if (!(atEnd && record == "-" && !out.empty()))
                out += record + "\n";
            record.clear();
        }
    }
    return out;
}

std::string PythonFields(const fs::path& file, unsigned char separator)
{
    const std::string command = "python3 '" + (fs::path(QLM_TEST_SOURCE_DIR) / "csv_fields.py").string() + "' '" +
                                file.string() + "' '" + std::string(1, char(separator)) + "'";
    return CPRunCommand(command);
}

// Python's csv module, with the separator of the layout that reads the
// file, reads every CSV statement to the fields the import's stream gave
// its reader: quotes, doubled quotes, line breaks inside quotes, empty
// fields and a last record without its terminator.
TEST_P(QLMStatementLayoutFilesTest, PythonsCSVReadsTheFieldsOfTheStream)
{
    const std::string& statement = GetParam();
    const Expected e = ReadExpected(statement);
    if (e.layout <= 0 || fs::path(statement).extension() != ".csv")
        GTEST_SKIP() << "not read on the CSV stream";
    const QLMStatementLayout& layout = kQLMStatementLayouts[size_t(e.layout - 1)];
    if (layout.stream != QLMLayoutStream::kCSV && layout.stream != QLMLayoutStream::kTabThenCSV)
        GTEST_SKIP() << "not read on the CSV stream";
    // A layout that sets no separator reads with the import's own, ';'.
    const unsigned char separator = layout.separator != 0 ? layout.separator : ';';
    const std::string bytes = CPReadTextFile(QLMLayoutFilesFolder() / statement);
    const std::string python = PythonFields(QLMLayoutFilesFolder() / statement, separator);
    ASSERT_FALSE(python.empty()) << "python3 gave nothing";
    EXPECT_EQ(StreamFields(bytes, separator), python);
}

// Every field of the first records made 255 bytes long (blanks after its
// text, the stream cutting the rest): the file is still read to its end, the
// byte loops over the texts counting past 255.
TEST_P(QLMStatementLayoutFilesTest, FieldsOf255BytesAreRead)
{
    const std::string& statement = GetParam();
    const Expected e = ReadExpected(statement);
    if (e.layout <= 0)
        GTEST_SKIP() << "no layout reads it";
    const QLMStatementLayout& layout = kQLMStatementLayouts[size_t(e.layout - 1)];
    if (layout.stream == QLMLayoutStream::kRaw)
        GTEST_SKIP() << "fixed-width records";
    const char separator = layout.stream == QLMLayoutStream::kTab ? '\t' : char(layout.separator ? layout.separator : ';');
    const std::string bytes = CPReadTextFile(QLMLayoutFilesFolder() / statement);
    // Each field of the first eight records in turn: where it ends, a
    // separator or a line end outside quotes, 300 blanks or letters go in.
    std::vector<std::string> variants;
    bool quoted = false;
    int record = 0;
    for (size_t i = 0; i < bytes.size() && record < 8; ++i) {
        const char c = bytes[i];
        if (c == '"')
            quoted = !quoted;
        if (quoted || (c != separator && c != '\r' && c != '\n'))
            continue;
        for (char fill : {' ', 'X'})
            variants.push_back(bytes.substr(0, i) + std::string(300, fill) + bytes.substr(i));
        if (c != separator)
            ++record;
    }
    ASSERT_FALSE(variants.empty());
    CPFileSpec spec;
    CPUTF8PathToFileSpec(Path(e.file).string(), spec);
    const CPForkedOutcome outcome = CPRunForked(
        [&] {
            for (const std::string& variant : variants) {
                try {
                    QLMCompteTelBase::RecognisedLayout(variant, spec, true);
                } catch (const CPException&) {
                }
            }
            return 0;
        },
        10);
    EXPECT_TRUE(outcome.exited && outcome.code == 0)
        << variants.size() << " variants; " << (outcome.TimedOut() ? "past 10 s" : "ended by a signal");
}

// Each layout's file whose first line's amount, as the file writes it, is
// left blank or given a letter inside: the file is refused with that line
// and "Montant incorrect !", nothing read, where a blank was read as 0,00 and
// a layout that kept the digits alone read 4x5,10 as 45,10.
TEST_P(QLMStatementLayoutFilesTest, AnAmountLeftBlankOrWithALetterInsideRefusesTheFileWithItsLine)
{
    const Expected e = ReadExpected(GetParam());
    if (e.layout <= 0 || e.lines.empty())
        GTEST_SKIP() << "no line to read";
    // The first line's amount: its last word of a figure with cents.
    std::istringstream words(e.lines.front());
    std::string word, amount;
    while (words >> word)
        if (word.size() >= 4 && word[word.size() - 3] == ',' && std::isdigit(static_cast<unsigned char>(word.back())))
            amount = word;
    const std::string text = CPReadTextFile(QLMLayoutFilesFolder() / GetParam());
    std::string form;
    size_t at = FirstFigure(text, WrittenForms(amount), form);
    if (at == std::string::npos)
        GTEST_SKIP() << "its first amount, " << amount << ", is not written as a figure of the text";
    const int64_t line = 1 + std::count(text.begin(), text.begin() + ptrdiff_t(at), '\n');
    // The sign goes with the figure it stands before; blanks keep a fixed column's width.
    const size_t from = at > 0 && text[at - 1] == '-' ? at - 1 : at;
    const std::string written = text.substr(from, at + form.size() - from);
    std::string lettered = written;
    lettered[lettered.find_first_of("0123456789", lettered.find_first_of("0123456789") + 1)] = 'x';
    // A commission is the one amount a record may leave blank.
    const bool feeAlone = e.lines.front().find(" Commission - ") != std::string::npos;
    Prepare(e);
    for (const std::string& replaced : {std::string(written.size(), ' '), lettered}) {
        if (replaced.front() == ' ' && feeAlone)
            continue;
        SCOPED_TRACE(replaced.front() == ' ' ? "left blank" : "written " + replaced);
        EmptyList();
        alerts.shown.clear();
        WriteText(e.file, text.substr(0, from) + replaced + text.substr(at + form.size()));
        EXPECT_FALSE(Import(e.file));
        EXPECT_EQ(alerts.shown, std::vector<std::string>{RefusedAt(11, line, e.file)});
        EXPECT_TRUE(Lines().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, QLMStatementLayoutFilesTest, ::testing::ValuesIn(QLMLayoutFiles()), QLMTestNameOf);

} // namespace

}  // namespace file_qlm_statement_layout_files_test

/*
 * Fetches currency rates from two web pages and saves them as a three-column text file. Both
 * converters load a page, fill in its form through a second session, submit it, then walk the rows
 * of the answer by moving the page's single marker. A local class owns the output file and writes
 * the title row as soon as it is built. The web objects come from the caller's QLMWebAccess and
 * live only for the call.
 */
#include "records/tools/QLMCurrencyPageTools.h"

#include "core/CPDate.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPFileStream.h"
#include "storage/CPTabCrStream.h"

#include <optional>
#include <vector>

namespace {

// Input names travel enclosed in double quotes.
std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

bool AskFile(const char* message, const char* proposed, CPFileSpec& out)
{
    const CPPString m(message), p(proposed);
    return CPAskFileToSave(m.GetPtr(), p.GetPtr(), nullptr, CPFourCC("TEXT"), out);
}

// Owns the file for the time of one export: opened and titled on construction, closed on
// destruction, so an early return in a converter still closes it.
class CurrencyFile {
public:
    explicit CurrencyFile(const CPFileSpec& spec) : fFile(spec)
    {
        fFile.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
        fFile.Open(3);
        // The text stream writes into fFile, so it is made only once the file is open.
        fText.emplace(fFile, true);
        Line("Nom", "Taux");
    }
    ~CurrencyFile()
    {
        // The text stream goes first, while the file it refers to is still open. An exception from
        // Close is swallowed, since one leaving a destructor would end the program.
        fText.reset();
        try {
            fFile.Close();
        } catch (...) {
        }
    }
    void Line(std::string_view name, std::string_view rate)
    {
        Cell(name, false);
        Cell(rate, false);
        // The constructor's call finds fLines at 0 and gets the title "Base"; each later row gets
        // "1". The third cell also ends the row.
        Cell(fLines++ == 0 ? "Base" : "1", true);
    }

private:
    void Cell(std::string_view text, bool ends)
    {
        Str255 p;
        fText->WriteField(CPSetPString(p, text), ends);
    }
    CPFileStream fFile;
    std::optional<CPTabCrStream> fText;
    int fLines = 0;
};

// The three cells of the row at the marker: the first under it, the next two
// beside it; false when a cell is missing or has no text. The marker goes
// back on the row.
bool ReadRow(QLMWebPage& page, std::string (&cells)[3])
{
    // The callers look for the next row beside the marker, so it has to be back on this row and
    // not on a cell when the function returns, whether it succeeds or fails.
    const int32_t row = page.GetMarker();
    bool ok = true;
    // Stops at the first cell that is missing or has no text. The earlier cells may then be
    // filled, so they count only when the result is true.
    for (int i = 0; i < 3 && ok; ++i)
        ok = page.FindMarker(kWebTableData, 1, i == 0 ? kWebSub : kWebSame) &&
             page.GetItemText(page.GetMarker(), cells[i]);
    page.SetMarker(row);
    return ok;
}

// Rows of the output end with a CR, so a line end inside a cell would split the row in two.
std::string WithoutLineEnds(std::string text)
{
    std::erase(text, '\r');
    std::erase(text, '\n');
    return text;
}

} // namespace

void WriteCurrencyTableFromConverterPage(QLMWebAccess& web, std::string_view host)
{
    std::unique_ptr<QLMWebSession> session = web.NewSession();
    std::unique_ptr<QLMWebPage> page = web.NewPage();
    session->LoadPage("http://" + std::string(host) + "/converter/cc_quotes?lang=fr", *page);
    CPFileSpec analysis;
    if (!AskFile("Analyse du fichier HTML", "HTML", analysis))
        return;
    page->Parse();
    page->FindMarker(kWebForm, 2, kWebAnywhere);
    std::unique_ptr<QLMWebSession> form = session->MakeFormSession(*page, page->GetMarker());
    form->SetInput(Quoted("value"), "1");
    form->SetInput(Quoted("date"), "25/10/99");
    form->SetInput(Quoted("date_fmt"), "normal");
    form->SetInput(Quoted("result"), "1");
    form->SetInput(Quoted("lang"), "fr");
    form->SetInput(Quoted("exch"), "XEU");
    form->SetInput(Quoted("exch2"), "");
    // One name with three values, hence AddInput for each currency where the other fields use
    // SetInput.
    for (const char* currency : {"FRF", "DEM", "USD"})
        form->AddInput(Quoted("Currency"), currency);
    form->SetInput(Quoted("expr2"), "");
    form->SetInput(Quoted("format"), "HTML");
    form->SetInput(Quoted("dest"), "Obtenir la table\"");
    std::unique_ptr<QLMWebPage> answer = web.NewPage();
    // Submit throws on failure; returning here means that the currency file is neither asked for
    // nor created.
    try {
        form->Submit(*answer);
    } catch (...) {
        return;
    }
    answer->Parse();
    answer->FindMarker(kWebTable, 2, kWebAnywhere);
    // The marker must rest on a row before the loop, which then moves from row to row on the same
    // level until none is left.
    answer->FindMarker(kWebTableRow, 1, kWebSub);
    CPFileSpec spec;
    if (!AskFile("Fichier de devises :", "Devises", spec))
        return;
    CurrencyFile file(spec);
    // The first row under the table holds the titles.
    while (answer->FindMarker(kWebTableRow, 1, kWebSame)) {
        std::string cells[3];
        // Name and rate are the second and third cells. A row without three cells of text is
        // skipped and the loop goes on.
        if (ReadRow(*answer, cells))
            file.Line(cells[1], cells[2]);
    }
}

void WriteCurrencyTableFromRatesPage(QLMWebAccess& web, std::string_view host)
{
    std::unique_ptr<QLMWebSession> session = web.NewSession();
    std::unique_ptr<QLMWebPage> page = web.NewPage();
    session->LoadPage("http://" + std::string(host) + "/ict", *page);
    page->Parse();
    page->FindMarker(kWebForm, 1, kWebAnywhere);
    std::unique_ptr<QLMWebSession> form = session->MakeFormSession(*page, page->GetMarker());
    form->SetInput(Quoted("currency"), "EUR+Euro");
    form->SetInput(Quoted("historical"), "false");
    form->SetInput(Quoted("month"), "01");
    form->SetInput(Quoted("day"), "01");
    form->SetInput(Quoted("year"), "2000");
    form->SetInput(Quoted("template"), "");
    std::unique_ptr<QLMWebPage> answer = web.NewPage();
    try {
        form->Submit(*answer);
    } catch (...) {
        return;
    }
    answer->Parse();
    CPFileSpec spec;
    if (!AskFile("Fichier de devises :", "Devises", spec))
        return;
    CurrencyFile file(spec);
    // The file exists by now, so an answer without the expected table leaves it with the title row
    // alone.
    if (!answer->FindMarker(kWebTable, 2, kWebSub) || !answer->FindMarker(kWebTableRow, 3, kWebSame))
        return;
    while (answer->FindMarker(kWebTableRow, 1, kWebSame)) {
        std::string cells[3];
        // On this page the name is in the first cell and the rate in the third, and both are
        // cleared of line ends before writing.
        if (ReadRow(*answer, cells))
            file.Line(WithoutLineEnds(cells[0]), WithoutLineEnds(cells[2]));
    }
}

void TestMakeDate()
{
    // Arguments are day, month, year. The first pair differs only in the year, the second in day
    // and month; silence means that both pairs gave different dates.
    if (CPMakeDate(1, 1, 1970) == CPMakeDate(1, 1, 1904))
        CPBeep();
    if (CPMakeDate(1, 1, 2005) == CPMakeDate(15, 5, 2005))
        CPBeep();
}

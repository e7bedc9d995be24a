/*
 * Turns the module's statements into the cells, headers and detail filters of a table. One
 * statement at a time is held in fCurrent; Prepare reloads it when the line or the module's
 * rebuild count differs, and cell methods go through it before they read a field. Amounts come
 * from RawValue in the account's currency, are converted by ComputeCellValue, and are left to the
 * base class to show; dates and the PDF mark are written directly as text. The header classes keep
 * no data and ask the module at each call.
 */
#include "statements/releves/QLMCompteRelevesTable.h"

#include "analyses/QLMCompteDetailFilter.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

namespace {
constexpr int16_t kRelevesTitleList = 440;
// Titles of the fixed columns in list 440, by column.
constexpr int16_t kRelevesColumnTitles[] = {2, 3, 4, 8, 5, 6, 7, 9};
constexpr int32_t kRelevesDaySeconds = 86400;
constexpr int16_t kRelevesNegativeColour = 1;
constexpr int16_t kRelevesPositiveColour = 2;
} // namespace

// The account and the module are held by reference and must outlive the table, whose destructor
// still calls both.
QLMCompteRelevesTable::QLMCompteRelevesTable(QLMCompte& compte, QLMCompteReleves& module)
    : fCompte(compte), fModule(module)
{
    SetCache(&fBuffer);
    fCompte.AddListener(this);
    fModule.AddListener(this);
}

QLMCompteRelevesTable::~QLMCompteRelevesTable()
{
    fModule.RemoveListener(this);
    fCompte.RemoveListener(this);
    // The buffer is a member and is destroyed before the CPTable base, so the base has to let go
    // of it first.
    SetCache(nullptr);
}

void QLMCompteRelevesTable::GetDefaultFormat(int16_t& decimals, bool& grouping) const
{
    const QLMCompteGroup* group = fCompte.GetGroup();
    decimals = group ? group->GetDecimals() : 2;
    grouping = group && group->UsesThousandsSeparator();
}

void QLMCompteRelevesTable::Prepare(int16_t line)
{
    // The module's own dirty flag is no guide: counting the lines rebuilds
    // the statements, and a statement kept from before would stay.
    const uint32_t build = fModule.GetRelevesBuild();
    // Line and build together are the key of fCurrent: the same line is read again after a
    // rebuild, since its statement may have changed or gone.
    if (line == fCurrentLine && build == fCurrentBuild)
        return;
    fCurrent = QLMReleveItem();
    // A line without a statement leaves fCurrentLine at 0, which the other methods take as nothing
    // to show.
    fCurrentLine = fModule.GetReleve(line, fCurrent) ? line : 0;
    fCurrentBuild = build;
}

void QLMCompteRelevesTable::PrepareLine(int16_t line)
{
    CPTable::PrepareLine(line);
    // Forgetting the line makes Prepare read the statement afresh even when neither the line nor
    // the build has changed.
    fCurrentLine = 0;
    Prepare(line);
}

void QLMCompteRelevesTable::BeginCompute() { fCompteDevise = fCompte.GetDevise(); }

double QLMCompteRelevesTable::RawValue(int16_t line, int16_t column)
{
    Prepare(line);
    if (fCurrentLine == 0)
        return 0.0;
    switch (column) {
    case kSoldeInitial:
        return fCurrent.opening;
    case kSoldeFinal:
        return fCurrent.closing;
    case kDebit:
        return fCurrent.debits;
    case kCredit:
        return fCurrent.credits;
    case kTotal:
        return fCurrent.closing - fCurrent.opening;
    case kDebut:
    case kFin:
    case kPDF:
        return 0.0;
    default: {
        QLMReleveSepareItem total;
        // Mode columns follow the eight fixed ones: column 9 asks for mode 1, column 10 for mode
        // 2. A statement without a total in that mode gives 0.
        return fModule.GetSeparateModeTotal(line, int16_t(column - kFixedColumns), total) ? total.total : 0.0;
    }
    }
}

double QLMCompteRelevesTable::ComputeCellValue(int16_t line, int16_t column, int16_t, RGBColor*, uint8_t*, uint8_t*)
{
    // Covers a cell computed while no currency has been noted, as before the first BeginCompute.
    if (fCompteDevise.IsNone())
        fCompteDevise = fCompte.GetDevise();
    return fModule.ConvertAmount(fCompteDevise, DeviseCode{}, RawValue(line, column), 0.0);
}

void QLMCompteRelevesTable::GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour,
                                        uint8_t* style, uint8_t* align)
{
    Prepare(line);
    switch (column) {
    case kDebut:
    case kFin: {
        const CPDate date = column == kDebut ? fCurrent.firstDate : fCurrent.lastDate;
        if (fCurrentLine == 0 || date == 0)
            text[0] = 0;
        else
            CPDateToPString(date, text);
        return;
    }
    case kPDF:
        if (fCurrentLine != 0 && fModule.HasPDF(fCurrent))
            CPSetPString(text, "Oui");
        else
            text[0] = 0;
        return;
    default:
        CPTable::GetCellText(line, column, k, text, colour, style, align);
        return;
    }
}

double QLMCompteRelevesTable::GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                           uint8_t* align)
{
    const double value = CPTable::GetCellValue(line, column, k, colour, style, align);
    CPRGBColor chosen;
    const QLMCompteGroup* group = fCompte.GetGroup();
    // Zero takes the positive colour. The colour set by the base class stays when there is no
    // group or the group gives none.
    if (colour && group && group->GetColorInfo(value < 0 ? kRelevesNegativeColour : kRelevesPositiveColour, chosen))
        *colour = chosen;
    return value;
}

void QLMCompteRelevesTable::GetCellMarkText(int16_t, StringPtr text, RGBColor*)
{
    Prepare(fCurrentLine ? fCurrentLine : 1);
    CPCopyPString(fCurrent.releve, text);
}

unsigned char QLMCompteRelevesTable::GetCellMarkChar(int16_t, RGBColor*) { return ' '; }

CPCellViewer* QLMCompteRelevesTable::GetCellViewer(int16_t line, int16_t column, int16_t, bool)
{
    // The caller owns the viewer from here on. Asking for the viewer of a PDF cell opens the file
    // and gives null.
    return NewDetailFilter(line, column).release();
}

std::unique_ptr<QLMDetailFilter> QLMCompteRelevesTable::NewDetailFilter(int16_t line, int16_t column)
{
    // A local copy is read, so that fCurrent and the line being prepared are left alone.
    QLMReleveItem releve;
    if (!fModule.GetReleve(line, releve))
        return nullptr;
    switch (column) {
    case kDebut:
    case kFin:
        CPBeep();
        return nullptr;
    case kSoldeInitial:
        return std::make_unique<QLMCompteTresorDetailFilter>(fCompte, false, false, kDetailStatePointe,
                                                             kDetailBothSides, releve.firstDate - kRelevesDaySeconds, false);
    case kSoldeFinal:
        return std::make_unique<QLMCompteTresorDetailFilter>(fCompte, false, false, kDetailStatePointe,
                                                             kDetailBothSides, releve.lastDate, false);
    case kDebit:
    case kCredit:
    case kTotal: {
        const uint8_t sign = column == kDebit ? kDetailExpenses : column == kCredit ? kDetailReceipts : kDetailBothSides;
        // The three columns differ in sign alone. The dates go with the number because the same
        // number may come back later as another statement.
        return std::make_unique<QLMCompteReleveDateDetailFilter>(fCompte, sign, releve.releve, releve.firstDate,
                                                                 releve.lastDate, ResID(0));
    }
    case kPDF:
        fModule.OpenPDF(releve);
        return nullptr;
    default: {
        const ResID mode = fModule.GetSeparateModeId(int16_t(column - kFixedColumns));
        // Passing 0 on would build the same filter as the Total column, so a column without a mode
        // gives none.
        if (mode == 0)
            return nullptr;
        return std::make_unique<QLMCompteReleveDateDetailFilter>(fCompte, kDetailBothSides, releve.releve,
                                                                 releve.firstDate, releve.lastDate, mode);
    }
    }
}

// The table listens to the account as well, but only these two messages of the module refresh it
// here.
void QLMCompteRelevesTable::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    // Display currency or shown states changed.
    if (broadcaster == &fModule && code == kQLMModuleMessage && (subCode == 1 || subCode == 2))
        ContentsChanged();
}

// ---- Headers

int16_t QLMCompteRelevesColumns::CountItems()
{
    return int16_t(QLMCompteRelevesTable::kFixedColumns + fModule.CountSeparateModes());
}

StringPtr QLMCompteRelevesColumns::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor*)
{
    text[0] = 0;
    if (isExtra)
        *isExtra = index == QLMCompteRelevesTable::kSoldeInitial || index == QLMCompteRelevesTable::kSoldeFinal ||
                   index == QLMCompteRelevesTable::kTotal;
    // Columns count from 1 and the array from 0: column 4 reads element 3, which is entry 8 of the
    // list. A new fixed column needs its element at the same place.
    if (index >= 1 && index <= QLMCompteRelevesTable::kFixedColumns)
        return GetAppListString(kRelevesTitleList, kRelevesColumnTitles[index - 1], text);
    if (index > QLMCompteRelevesTable::kFixedColumns)
        fModule.GetSeparateModeName(int16_t(index - QLMCompteRelevesTable::kFixedColumns), text);
    return text;
}

// The groups are 1-2, 3-4, 5-6, 7-8 and the modes from 9, which is kFixedColumns + 1 and must move
// with it.
bool QLMCompteRelevesColumns::HasSeparator(int16_t index) { return index == 3 || index == 5 || index == 7 || index == 9; }

int16_t QLMCompteRelevesRows::CountItems() { return int16_t(fModule.CountReleves()); }

StringPtr QLMCompteRelevesRows::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor*)
{
    QLMReleveItem releve;
    text[0] = 0;
    if (fModule.GetReleve(index, releve))
        CPCopyPString(releve.releve, text);
    if (isExtra)
        *isExtra = true;
    return text;
}

// The pages of the accounting file handed to the accountant after the cover:
// the covering letter, the list of documents to provide with its boxes, and
// the forms filled in by hand (six lists and the four VAT adjustment forms),
// the forms' layout being rows of a table. Each page is a printable of one
// page that draws the same whether printed alone or in the whole file; it
// holds no figure of the group, only its identity and the year's dates.
#pragma once

#include "records/QLMExportComptableInfosRecords.h"
#include "ui/CPGraphicEnv.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QLMUserPreferences;

// The string lists of the accounting file: its frame (dates, footer) and its pages' texts.
constexpr int16_t kQLMDossierFrameList = 650;
constexpr int16_t kQLMDossierTextList = 651;
constexpr int16_t kDossierBold = 1;

// What selects a page or a check item besides the list of documents itself.
constexpr uint8_t kDossierPieces = 1;
constexpr uint8_t kDossierEmployes = 2;
constexpr uint8_t kDossierTVA = 4;
// The options of the infos record as these bits (the letter has its own page).
uint8_t QLMDossierOptions(const QLMDossierComptableInfos& infos);

// An x of a form: a page coordinate, or measured leftward from the printable right.
struct QLMDossierX {
    bool fromRight;
    int16_t offset;
    int16_t On(const Rect& r) const { return int16_t(fromRight ? r.right - offset : offset); }
};
struct QLMDossierColumn {
    int16_t title; // item of the texts' list
    QLMDossierX x;
};
struct QLMDossierRule {
    QLMDossierX from, to;
};
// A form page: rows from y 220, one every step while the next stays above
// bottom - stop, and only on a printable bottom above threshold.
struct QLMDossierFormRow {
    uint8_t options; // every one of them selects the page
    int16_t title, instruction;
    std::array<QLMDossierColumn, 4> columns;
    uint8_t columnCount;
    std::array<QLMDossierRule, 4> rules;
    uint8_t ruleCount;
    int16_t secondLine; // 0: none
    int16_t step, stop, threshold;
    bool brace;    // a rule 25 points below each row and a "{" before it
    int16_t total; // 0: none
};
struct QLMDossierPieceRow {
    int16_t text;
    uint8_t options; // 0: always listed
};
std::span<const QLMDossierFormRow> QLMDossierFormRows();
std::span<const QLMDossierPieceRow> QLMDossierPieceRows();

// A page of the file other than the cover: the group's name, the year and
// today's date on top, the page number at the foot. The letter keeps the
// foot only: its sender and date lines are where the header would be.
class QLMPagesDossierComptableDoc : public CPPrintable {
public:
    static constexpr int16_t kFirstRow = 220;

    QLMPagesDossierComptableDoc(QLMUserPreferences& group, const QLMDossierComptableInfos& infos);

    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    // The header and footer; the pages draw their body after them.
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    // Draws text word by word from the pen, a word that would pass the right
    // edge starting a line at the left edge, lineHeight lower (-1: 1.3 times
    // the font's); the pen ends after the last word, on its line.
    void DrawWrappedText(CPGraphicEnv& env, ConstStringPtr text, const Rect& r, int16_t lineHeight) const;

    // "Exercice du ^1 au ^2" with the year's first and last days.
    static void GetYearText(const QLMDossierComptableInfos& infos, StringPtr out);
    static int16_t ArialFont();

protected:
    // The group's name, the year and today's date on top; the page number at the foot.
    void DrawHeader(CPGraphicEnv& env, const Rect& r) const;
    void DrawFooter(CPGraphicEnv& env, const Rect& r, const CPPrintPage* page) const;
    // The title of a form in 20 points bold, centered, and its rule.
    void DrawTitle(CPGraphicEnv& env, const Rect& r, ConstStringPtr title) const;
    // An item of the texts' list.
    static void GetText(int16_t item, StringPtr out);

    QLMUserPreferences& fGroup;
    const QLMDossierComptableInfos& fInfos;
    int16_t fFont;
};

class QLMLettreComptableDoc : public QLMPagesDossierComptableDoc {
public:
    using QLMPagesDossierComptableDoc::QLMPagesDossierComptableDoc;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
};

class QLMPiecesComptablesDoc : public QLMPagesDossierComptableDoc {
public:
    using QLMPagesDossierComptableDoc::QLMPagesDossierComptableDoc;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

private:
    // A box to tick at (50, y) and its text beside it, on two lines when it
    // holds a CR or would pass the printable right.
    void DrawCheckItem(CPGraphicEnv& env, const Rect& r, int16_t y, ConstStringPtr text) const;
};

// One form of the table: a list to fill in, or a VAT adjustment form with its total.
class QLMFormulaireComptableDoc : public QLMPagesDossierComptableDoc {
public:
    QLMFormulaireComptableDoc(QLMUserPreferences& group, const QLMDossierComptableInfos& infos,
                              const QLMDossierFormRow& form);
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    const QLMDossierFormRow& GetForm() const { return fForm; }
    // The y of each row a printable bottom holds, from the first.
    static std::vector<int16_t> RowsOf(const QLMDossierFormRow& form, int16_t bottom);

private:
    void DrawRow(CPGraphicEnv& env, const Rect& r, int16_t y, bool first) const;

    const QLMDossierFormRow& fForm;
};

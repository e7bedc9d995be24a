// The document maker: a page-description script turned into a PDF file. The
// script runner reads the commands; the maker answers PICT, DOC, NEWPAGE,
// TEXT, STYLE, COLUMN and TABLE, each through a short-lived item that takes
// the command's parameters and draws through the PDF environment, so all
// geometry is the drawing environment's: 16-bit coordinates, Rect values,
// 16-bit colour components. Values of the document being made reach the
// script as variables, the rows of a table as numbered ones (AMOUNT3).
#pragma once

#include "ui/CPPrintHandler.h"
#include "ui/CPSimpleScriptRunner.h"

#include "core/CPArray_T.h"

#include <memory>
#include <string>
#include <vector>

class CPDocVariablesProvider;
class CPPDFOutput;

// A page script: its text (Mac Roman), or the file that holds it.
struct CPDocMakerScript {
    std::string text;
    CPFileSpec file{};
    bool fromFile = false;
};

// The files pack that holds the base folder of a script, when it lies in
// one. The storage's pack stands behind this, realised above the toolkit.
class CPDocMakerPack {
public:
    virtual ~CPDocMakerPack() = default;
    // The data of the entry of that name in the folders (plain UTF-8
    // components, outermost first); false when the pack has none.
    virtual bool ReadEntry(const std::vector<std::string>& folders, const std::string& name, std::string& data) = 0;
};

// One named text style: key=raw value entries, each ended by a tab.
struct CPDocMakerStyle {
    int64_t level = 0;
    unsigned char name[33] = {0};
    unsigned char definition[256] = {0};
};

// One named table column.
struct CPDocMakerColumn {
    int64_t level = 0;
    unsigned char name[40] = {0};
    // -1 is REMAINING.
    int64_t width = -1;
    Str255 title = {0};
    Str255 titleStyle = {0};
    uint8_t titleHJustif = 2;
    uint8_t titleVJustif = 3;
    Str255 content = {0};
    Str255 contentStyle = {0};
    uint8_t contentHJustif = 2;
    uint8_t contentVJustif = 3;
};

// "BLACK" ... "BLUE", or three numbers 0..255 joined by commas (each times 255).
// False, leaving colour as it was (or with red alone set), for anything else.
bool CPDocMakerParseColor(ConstStringPtr text, RGBColor& colour);

class CPDocMaker : public CPSimpleScriptRunner, public CPPrintable, public CPPrintHandler {
public:
    CPDocMaker(void* context, const CPFileSpec& baseFolder, const CPDocMakerScript* script, const CPPrintFormat& format,
               CPDocVariablesProvider* provider);
    ~CPDocMaker() override;

    // Appends ".pdf" to the file's name (the caller's spec changes) and runs
    // the script into it. False, with an error alert naming the file and no
    // file left, when the file cannot be made or the script fails.
    virtual bool MakePDF(CPFileSpec& file);

    void Run(CPStream& stream, uint64_t scope) override;
    bool GetVariable(ConstStringPtr name, uint64_t& scope, StringPtr value, int64_t index) override;
    void ExpandText(ConstStringPtr text, StringPtr out) override;
    bool DoOtherCommand(uint64_t scope, CPSimpleScriptReader& reader, ConstStringPtr command, bool hasParameters,
                        bool& endsRun) override;

    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    void AddStyle(int64_t level, ConstStringPtr name, ConstStringPtr definition);
    bool FindStyle(ConstStringPtr name, StringPtr definition) const;
    void ApplyStyle(ConstStringPtr definition, uint16_t& fontNumber, int16_t& size, int16_t& face, RGBColor& colour);
    void AddColumn(int64_t level, ConstStringPtr name, const CPDocMakerColumn& column);
    bool FindColumn(ConstStringPtr name, CPDocMakerColumn& column) const;

    // The runner's own expansion, with the row index of a table row.
    void ExpandRowText(ConstStringPtr text, int64_t row, StringPtr out);
    // The row the next CONTINUE table starts with: 1 at the start of every run.
    int64_t GetNextRow() const { return fNextRow; }
    void SetNextRow(int64_t row) { fNextRow = row; }
    int64_t GetPageNumber() const { return fPageNumber; }
    const Rect& GetPageRect() const { return fPageRect; }
    // Not owned; PICT looks its pictures up in it.
    void SetPack(CPDocMakerPack* pack) { fPack = pack; }
    CPDocMakerPack* GetPack() const { return fPack; }
    const CPFileSpec& GetBaseFolder() const { return fBaseFolder; }

private:
    void RunInto(CPGraphicEnv& env, const Rect& pageRect);
    void NewPage(uint64_t scope);

    CPFileSpec fBaseFolder;
    const CPDocMakerScript* fScript;
    CPArray_T<CPDocMakerStyle> fStyles;
    CPArray_T<CPDocMakerColumn> fColumns;
    CPPrintFormat fFormatCopy;
    CPDocVariablesProvider* fProvider;
    CPPrintDoc* fDoc = nullptr;
    CPPrintPage* fPage = nullptr;
    CPGraphicEnv* fEnv = nullptr;
    Rect fPageRect;
    int64_t fRowIndex = 0;
    CPPDFOutput* fOutput = nullptr;
    int64_t fPageNumber = 1;
    int64_t fNextRow = 1;
    CPDocMakerPack* fPack = nullptr;
};

// The base of the items each drawing command makes.
class CPDocMakerItem {
public:
    CPDocMakerItem(CPDocMaker& maker, int64_t level);
    virtual ~CPDocMakerItem() = default;
    virtual void SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded);
    virtual void Execute(CPGraphicEnv& env, const Rect& pageRect) = 0;
    const Rect& GetBounds() const { return fBounds; }

protected:
    CPDocMaker& fMaker;
    int64_t fLevel;
    Rect fPageRect;
    Rect fBounds;
};

// DOC draws page 1 of a PDF, once or tiled; PICT takes the same parameters
// and draws nothing. The file is looked for under the base folder only.
class CPDocMakerDocItem : public CPDocMakerItem {
public:
    using CPDocMakerItem::CPDocMakerItem;
    void SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded) override;
    void Execute(CPGraphicEnv& env, const Rect& pageRect) override;
    // The file the parameters name, refused (false) when a folder or file
    // name is empty, ".", "..", holds "/" or NUL, or leads outside the base folder.
    bool LocateFile(CPFileSpec& file);

protected:
    // The expanded folder components and file name, each a plain name.
    bool ExpandLocation(std::vector<std::string>& folders, std::string& name);
    // The bounds of the tiles of a document of that natural size; false,
    // placing nothing, for an empty tile.
    bool Place(const Rect& pageRect, int64_t naturalWidth, int64_t naturalHeight, int64_t& left, int64_t& top,
               int64_t& width, int64_t& height, uint16_t& across, uint16_t& down);

    Str255 fFolderPath = {0};
    Str255 fFileName = {0};
    int16_t fHAlign = 1;
    int64_t fHRef = 0, fHOffset = 0, fWidth = -1, fHCount = 1;
    int16_t fVAlign = 1;
    int64_t fVRef = 0, fVOffset = 0, fHeight = -1, fVCount = 1;
};

// In a files pack the picture's frame (big-endian top, left, bottom, right
// at bytes 2 to 9) is its natural size; it is placed and not drawn.
class CPDocMakerPictureItem : public CPDocMakerDocItem {
public:
    using CPDocMakerDocItem::CPDocMakerDocItem;
    void Execute(CPGraphicEnv& env, const Rect& pageRect) override;
};

class CPDocMakerTextItem : public CPDocMakerItem {
public:
    using CPDocMakerItem::CPDocMakerItem;
    void SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded) override;
    void Execute(CPGraphicEnv& env, const Rect& pageRect) override;

private:
    Str255 fText = {0}, fFont = {0}, fSize = {0}, fFace = {0}, fStyle = {0}, fColour = {0};
    uint8_t fHJustif = 1, fVJustif = 2;
    int64_t fLeft = 0, fRight = 0, fTop = 0, fBottom = 0;
};

// Shared parameter readings of the items.
int64_t CPDocMakerNumber(ConstStringPtr expanded);
// LEFT, RIGHT, CENTER, FULL (or TOP, BOTTOM, CENTER, FULL) ignoring case: 1..4, 0 for another word.
uint8_t CPDocMakerJustification(ConstStringPtr expanded, bool vertical);
// LEFT, LEFT_R, RIGHT, RIGHT_R, TOP, TOP_B and, with a bottom, BOTTOM and
// BOTTOM_B: the _R and _B forms count from the page's right and bottom.
// False for another name.
bool CPDocMakerEdgeParameter(ConstStringPtr name, int64_t n, const Rect& page, int64_t& left, int64_t& right,
                             int64_t& top, int64_t* bottom);
// Names compared ignoring case, and exactly.
bool CPDocMakerIs(ConstStringPtr name, const char* word);
bool CPDocMakerIsExactly(ConstStringPtr name, const char* word);
// "B" bold 1, "I" italic 2, "U" underline 4.
int16_t CPDocMakerFace(ConstStringPtr letters);

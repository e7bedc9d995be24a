// Tables of the document maker: COLUMN defines named columns (width, title,
// cell content, styles, justifications), TABLE draws a header band and rows
// of the columns it names, each cell's content expanded once per row with
// the row's number, so that AMOUNT in a cell reads AMOUNT3 on row 3. Row
// numbers can go on over several tables of one document (FIRSTLINE=CONTINUE).
#pragma once

#include "ui/CPDocMaker.h"

#include <vector>

// One COLUMN parameter other than NAME and VAR.
void CPDocMakerSetColumnParameter(CPDocMakerColumn& column, ConstStringPtr name, ConstStringPtr raw,
                                  ConstStringPtr expanded);

class CPDocMakerTableItem : public CPDocMakerItem {
public:
    CPDocMakerTableItem(CPDocMaker& maker, int64_t level);
    void SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded) override;
    void Execute(CPGraphicEnv& env, const Rect& pageRect) override;

    // The width of each column as the table draws it.
    std::vector<int64_t> GetColumnWidths() const;

private:
    CPArray_T<CPDocMakerColumn> fColumns;
    uint8_t fHJustif = 4;
    int64_t fLeft = 0, fRight, fTop = 0;
    Str255 fBackColour = {0}, fColour = {0};
    int64_t fHeaderHeight = 20;
    Str255 fHeaderBackColour = {0};
    int64_t fLineHeight = 20;
    Str255 fLineColour = {0}, fLineBackColour = {0};
    int64_t fLines = 0;
    int64_t fFirstLine = 1;
    bool fContinue = false;
    Str255 fPenWidth = {0}, fLineSeparator = {0}, fFirstColumnBackColour = {0}, fColumnSeparator = {0};
};

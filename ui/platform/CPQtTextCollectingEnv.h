// A drawing environment that draws nothing and keeps the texts drawn, in
// order: what a line the program draws reads to a screen reader.
#pragma once

#include "core/CPUnicode.h"
#include "ui/CPBlankGraphicEnv.h"
#include "ui/platform/CPQtEvents.h"

#include <QString>
#include <QStringList>

class CPQtTextCollectingEnv : public CPBlankGraphicEnv {
public:
    void DrawTextInBox(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, ConstStringPtr text) override { Add(text); }
    void DrawStringAt(int16_t, int16_t, ConstStringPtr text) override { Add(text); }
    // The texts joined by blanks.
    QString Text() const { return fTexts.join(u' '); }

private:
    void Add(ConstStringPtr text)
    {
        if (text && text[0] != 0)
            fTexts << CPQtFromUTF8(CPPStringToUTF8String(text));
    }
    QStringList fTexts;
};

// A drawing environment that draws nothing and keeps the texts drawn, in
// order: what a line the program draws reads to a screen reader.
#pragma once

#include "core/CPUnicode.h"
#include "ui/CPBlankGraphicEnv.h"
#include "ui/platform/CPQtEvents.h"

#include "ui/platform/CPQtAccessible.h"

#include <QString>
#include <QStringList>

#include <vector>

class CPQtTextCollectingEnv : public CPBlankGraphicEnv {
public:
    void DrawTextInBox(int16_t, int16_t left, int16_t right, int16_t, int16_t, int16_t, ConstStringPtr text) override
    {
        Add(left, right, text);
    }
    // Without the font's measures a text drawn centred or at the right is placed at its middle or its end.
    void DrawStringAt(int16_t h, int16_t, ConstStringPtr text) override { Add(h, h, text); }
    // The texts joined by blanks.
    QString Text() const { return fTexts.join(u' '); }
    // The texts with where they were drawn across.
    const std::vector<CPQtPlacedText>& Placed() const { return fPlaced; }

private:
    void Add(int16_t left, int16_t right, ConstStringPtr text)
    {
        if (!text || text[0] == 0)
            return;
        fTexts << CPQtFromUTF8(CPPStringToUTF8String(text));
        fPlaced.push_back({left, right, fTexts.back()});
    }
    QStringList fTexts;
    std::vector<CPQtPlacedText> fPlaced;
};

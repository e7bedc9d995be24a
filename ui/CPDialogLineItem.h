// A separator line drawn in a user item: a band 3 pixels thick, horizontal
// when the item is wider than tall, vertical otherwise.
#pragma once

#include "ui/CPDialogControlItem.h"

class CPDialogLineItem : public CPDialogCustomItem {
public:
    CPDialogLineItem(CPDialog& dialog, int16_t index, bool gray);

    void Draw(CPGraphicEnv& env, const Rect& area) override;

private:
    bool fGray;
};

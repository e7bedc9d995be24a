// Assistant pages in the desktop's font: a wrapping text takes the lines it
// needs and the items after it move down with it; a text at the page's
// bottom grows upward; an item on the line of one its title widened goes under
// it; nothing lies over anything else.
#include "ui/CPAssistantForm.h"
#include "ui/CPAssistantFormItem.h"
#include "ui/platform/CocoaViewController.h"

#include "core/CPUnicode.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace {

QWidget* AssistantWidgetOf(CPPane& pane) { return dynamic_cast<CocoaViewController&>(*pane.GetNSView()).view(); }

// The French texts of a page, far longer than the frames they were given.
const unsigned char kLong[] = "\x81" "Entrez l'adresse du site web de votre banque et votre identifiant (pour m\x8E" "moire). "
                              "Cliquez sur le bouton et t\x8El\x8E" "chargez le relev\x8E" ".";
const unsigned char kBottom[] = "\x4D" "Une fois le fichier t\x8El\x8E" "charg\x8E" " sur le bureau, cliquez sur Suite... et encore.";
const unsigned char kShort[] = "\x03" "Oui";
const unsigned char kGo[] = "\x11" "Aller sur le site";

struct AssistantItems {
    CPAssistantFormStaticText* text = nullptr;
    CPAssistantFormButton* button = nullptr;
    CPAssistantFormStaticText* bottom = nullptr;
    CPAssistantFormStaticText* shortText = nullptr;
};

class TextsPage : public CPAssistantFormPanel {
public:
    TextsPage(CPAssistantForm& assistant, AssistantItems& items) : CPAssistantFormPanel(&assistant, 17)
    {
        SetPageTitle(kLong);
        items.text = new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 17, kLong);
        items.shortText = new CPAssistantFormStaticText(this, 2, 0, 0, 10, 5, 30, kShort);
        items.button = new CPAssistantFormButton(this, 1, 0, 200, 10, 10, 24, kGo);
        items.bottom = new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 17, kBottom);
    }
};

class TextsAssistant : public CPAssistantForm {
public:
    explicit TextsAssistant(AssistantItems& items) : CPAssistantForm(nullptr, kShort), fItems(items) {}
    CPAssistantFormPanel* CreatePage(int16_t page) override { return page == 1 ? new TextsPage(*this, fItems) : nullptr; }
    bool GetNextPage(int16_t&) override { return false; }
    bool GetPreviousPage(int16_t&) override { return false; }

private:
    AssistantItems& fItems;
};

Rect AssistantFrameOf(CPPane& pane)
{
    Rect r;
    pane.GetFrame(r);
    return r;
}

TEST(QtAssistantTexts, WrappingTextsTakeTheirLinesAndTheFlowFollows)
{
    AssistantItems items;
    auto* assistant = new TextsAssistant(items);
    assistant->Open(false);
    ASSERT_NE(items.text, nullptr);
    auto* label = qobject_cast<QLabel*>(AssistantWidgetOf(*items.text));
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_GT(label->height(), 17);
    const Rect text = AssistantFrameOf(*items.text);
    EXPECT_EQ(text.bottom - text.top, label->height()); // the portable frame follows
    // A text that fits keeps the height it was given.
    const Rect shortText = AssistantFrameOf(*items.shortText);
    EXPECT_EQ(shortText.top, text.bottom + 5);
    EXPECT_EQ(shortText.bottom - shortText.top, 30);
    EXPECT_EQ(AssistantFrameOf(*items.button).top, shortText.bottom + 10);
    // The page's bottom text keeps its bottom and grows upward.
    Rect area;
    assistant->GetPageArea(area);
    const Rect bottom = AssistantFrameOf(*items.bottom);
    auto* bottomLabel = qobject_cast<QLabel*>(AssistantWidgetOf(*items.bottom));
    EXPECT_EQ(bottom.bottom, area.bottom);
    EXPECT_GE(bottomLabel->height(), bottomLabel->heightForWidth(bottomLabel->width()));
    EXPECT_EQ(bottom.bottom - bottom.top, bottomLabel->height());
    assistant->Finish(false);
}

// A choice whose title needs more than its frame and a button placed at the page's right on its line: the
// button goes under the choice rather than over its title, and what follows it under the button.
class LinePage : public CPAssistantFormPanel {
public:
    LinePage(CPAssistantForm& assistant, std::vector<CPPane*>& panes) : CPAssistantFormPanel(&assistant, 17)
    {
        Str255 text;
        CPUTF8StringToPString("Reprendre les taux de TVA du groupe de comptes", text);
        panes.push_back(new CPAssistantFormRadioBtn(this, 0, 0, 240, 10, 10, 20, text, 1, 0));
        panes.push_back(new CPAssistantFormButton(this, 4, 10, 80, 12, 0, 24, CPUTF8StringToPString("Voir...", text)));
        panes.push_back(new CPAssistantFormButton(this, 1, 0, 200, 16, 5, 24,
                                                  CPUTF8StringToPString("Ajouter les taux de TVA", text)));
    }
};

class LineAssistant : public CPAssistantForm {
public:
    explicit LineAssistant(std::vector<CPPane*>& panes) : CPAssistantForm(nullptr, kShort), fPanes(panes) {}
    CPAssistantFormPanel* CreatePage(int16_t page) override { return page == 1 ? new LinePage(*this, fPanes) : nullptr; }
    bool GetNextPage(int16_t&) override { return false; }
    bool GetPreviousPage(int16_t&) override { return false; }

private:
    std::vector<CPPane*>& fPanes;
};

TEST(QtAssistantTexts, AnItemOnTheLineOfAWiderOneGoesUnderIt)
{
    std::vector<CPPane*> panes;
    auto* assistant = new LineAssistant(panes);
    assistant->Open(false);
    ASSERT_EQ(panes.size(), 3u);
    QWidget* choice = AssistantWidgetOf(*panes[0]);
    EXPECT_GE(choice->width(), choice->sizeHint().width()) << "the choice's title whole";
    for (size_t i = 0; i < panes.size(); ++i)
        for (size_t j = i + 1; j < panes.size(); ++j)
            EXPECT_FALSE(AssistantWidgetOf(*panes[i])->geometry().intersects(AssistantWidgetOf(*panes[j])->geometry()))
                << i << " and " << j;
    const Rect view = AssistantFrameOf(*panes[1]), add = AssistantFrameOf(*panes[2]);
    EXPECT_EQ(add.top, view.bottom + 5) << "the flow follows the button moved";
    assistant->Finish(false);
}

} // namespace

// The text list draws the text of the line it is given: lines are counted
// from 1 in drawing, rows from 0 in the text calls.
#include "tests/ui/CPFormTestSupport.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "ui/CPFormViewList.h"

#include <gtest/gtest.h>

namespace file_cp_form_view_text_list_draw_test {

namespace {

struct FormTextListDraw : ::testing::Test {
    CPFormRecordingFactory factory;
    CPView root{nullptr, nullptr, 0, 0, 0, 800, 600, 0};
    CPTestForm form{nullptr, &root};
};

TEST_F(FormTextListDraw, EachLineDrawsItsOwnRowAndNonePastTheLast)
{
    auto* list = new CPFormViewSimpleTextList(&form, &form, CPText("Comptes"), 1, -10, -13, 200, 100, 0);
    for (const char* text : {"Achats", "Banque", "Caisse"})
        list->AddText(CPText(text), false);
    const struct {
        int32_t line;
        const char* text;
    } cases[] = {{1, "Achats"}, {2, "Banque"}, {3, "Caisse"}, {4, ""}};
    for (const auto& c : cases) {
        CPRecordingGraphicEnv env(Rect{0, 0, 100, 200});
        list->DrawCell(env, c.line, 1, Rect{0, 0, 16, 200}, 0, false);
        const auto texts = env.Only("text");
        const std::string drawn = texts.empty() ? std::string() : texts[0].text;
        EXPECT_EQ(drawn, c.text) << c.line;
    }
}

} // namespace

}  // namespace file_cp_form_view_text_list_draw_test

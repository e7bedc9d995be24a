/*
 * Tests small views and helpers that need little set up: bands, image views, tabs, the graphic
 * context builder, font sizes, the print preview's drag and pictures in a DocMaker pack. Where
 * drawing matters, a recording environment keeps the calls, and the test compares them with
 * expected values or with the calls of a second environment driven directly. The tests that create
 * views first create a recording factory, which stays alive as long as they do.
 */
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPBoxView.h"
#include "ui/CPDocMaker.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPImageView.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPTabView.h"
#include "ui/CPWindowHeaderView.h"

#include "core/CPPString.h"

#include <gtest/gtest.h>

namespace {

// Changes a single answer of the recording environment, so any difference in what a view draws
// comes from that answer.
class ThemedEnv : public CPRecordingGraphicEnv {
public:
    using CPRecordingGraphicEnv::CPRecordingGraphicEnv;
    bool UsesThemedLook() const override { return true; }
};

// Keeps the names of the calls only, in order; places and colours are left for separate checks.
std::vector<std::string> Kinds(const CPRecordingGraphicEnv& env)
{
    std::vector<std::string> out;
    for (const auto& c : env.calls)
        out.push_back(c.what);
    return out;
}

} // namespace

TEST(DecorationViews, BandsDrawTheThemedLookOverTheirBoundsAsTheEnvironmentAnswers)
{
    CPRecordingFactory factory;
    CPWindowHeaderView header(nullptr, nullptr, 1, 0, 0, 300, 40, 0);
    CPPlacardView placard(nullptr, nullptr, 2, 0, 0, 300, 16, 0);
    for (bool themed : {true, false}) {
        ThemedEnv themedEnv(Rect{0, 0, 40, 300}, true);
        CPRecordingGraphicEnv plainEnv(Rect{0, 0, 40, 300}, true);
        CPRecordingGraphicEnv& env = themed ? themedEnv : plainEnv;
        // The area to redraw is 10 x 10, but the band is expected over its whole 300 x 40 bounds.
        header.Draw(env, Rect{0, 0, 10, 10});
        CPRecordingGraphicEnv expected(Rect{0, 0, 40, 300}, true);
        // The expected calls come from DrawBevelBox itself, so the test does not have to spell out
        // the strokes that make up a bevel.
        expected.DrawBevelBox(Rect{0, 0, 40, 300}, themed, false);
        EXPECT_EQ(Kinds(env), Kinds(expected)) << themed;
        // Has to stop the test here, because front() on an empty vector is undefined.
        ASSERT_FALSE(env.calls.empty());
        EXPECT_EQ(env.calls.front().rect, expected.calls.front().rect);
    }
    CPRecordingGraphicEnv env(Rect{0, 0, 16, 300}, true);
    placard.Draw(env, Rect{0, 0, 16, 300});
    CPRecordingGraphicEnv expected(Rect{0, 0, 16, 300}, true);
    expected.DrawBevelBox(Rect{0, 0, 16, 300}, false, false);
    EXPECT_EQ(Kinds(env), Kinds(expected));
}

TEST(DecorationViews, ImageViewsStretchTheirImageOverTheWholeView)
{
    CPRecordingFactory factory;
    Str255 name;
    CPSetPString(name, "logo.png");
    // The view sits at 10, 10 in its window, but its image is expected from 0, 0: drawing uses the
    // view's own coordinates.
    CPImageView image(nullptr, nullptr, 1, 10, 10, 120, 60, 0, name);
    // The view keeps its own copy of the name.
    CPSetPString(name, "other.png");
    CPWindowBottomView bottom(nullptr, nullptr, 2, 0, 0, 500, 22, 0);
    struct Case {
        CPView* view;
        const char* name;
        CPContextRect rect;
    };
    // The bottom view is given no image name; it supplies its own. The expected rectangles are
    // left, top, width and height, unlike a Rect.
    for (const Case& c : {Case{&image, "logo.png", {0, 0, 120, 60}}, Case{&bottom, "window_bottom.tiff", {0, 0, 500, 22}}}) {
        CPRecordingGraphicEnv env(Rect{0, 0, 100, 500}, true);
        // A small area inside the view, which must not shrink or shift the image.
        c.view->Draw(env, Rect{5, 5, 10, 10});
        const auto drawn = env.Only("image");
        ASSERT_EQ(drawn.size(), 1u) << c.name;
        EXPECT_EQ(drawn[0].text, c.name);
        EXPECT_EQ(drawn[0].rect, c.rect) << c.name;
    }
}

TEST(DecorationViews, BoxesAndTabsWithoutPeersStayEmpty)
{
    CPRecordingFactory factory;
    CPTabView tabs(nullptr, nullptr, 1, 0, 0, 300, 200, 0);
    CPBoxView box(nullptr, nullptr, 2, 0, 0, 300, 200, 0, kCPPrimaryBox, CPPString("Solde"));
    CPView inside(nullptr, &tabs, 3, 0, 0, -1, -1, 0);
    EXPECT_EQ(tabs.CountTabs(), 0);
    EXPECT_EQ(tabs.GetTabIdAt(1), 0);
    // Without a peer no tab can be made, and the refusal leaves the count at 0.
    EXPECT_FALSE(tabs.InsertTab(4, 3, CPPString("x")));
    // Panes and tabs are counted apart: the view placed inside is a pane although no tab shows it.
    EXPECT_EQ(tabs.CountPanes(), 1u);
    // Taken out while both views still exist, so the container does not keep hold of a local that
    // is destroyed before it.
    inside.RemoveFromContainer();
}

TEST(GraphicContextBuilder, WithoutAContextTheDrawingGoesNowhere)
{
    CPRecordingFactory factory;
    CPView view(nullptr, nullptr, 1, 0, 0, 100, 50, 0);
    CPGraphicContextBuilder builder(view);
    EXPECT_FALSE(builder.IsFocusLocked());
    CPGraphicEnv& env = builder.GetEnv();
    // These calls have no result to check; the point is that they can be made without a context.
    env.SetForeColor(65535, 0, 0);
    env.PaintRect(Rect{0, 0, 10, 10});
    env.DrawStringAt(5, 5, CPPString("Solde"));
    EXPECT_EQ(&builder.GetPane(), &view);
    // Starts with four non-zero values so that the empty rectangle must have been written by the
    // call.
    Rect screen{1, 2, 3, 4};
    CPGetMainScreenBounds(screen);
    EXPECT_EQ(screen, Rect{});
}

TEST(FontSizeText, SizesAsDecimalTextAndBack)
{
    Str255 text;
    CPFontSizeToText(9, text);
    EXPECT_EQ(CPPStringView(text), "9");
    struct Case {
        const char* text;
        uint16_t size;
    };
    // Text that is not a number, empty text included, gives 0, so 0 means that no size could be
    // read.
    for (const Case& c : {Case{"12", 12}, Case{"", 0}, Case{"abc", 0}, Case{"144", 144}})
        EXPECT_EQ(CPFontSizeFromText(CPPString(c.text)), c.size) << c.text;
}

namespace {
// Takes every default of a printable; the drag needs one only to build the preview.
class OnePage : public CPPrintable {};
} // namespace

TEST(PrintPreviewDrag, ThePointUnderTheMouseStaysPutAndTheOriginStopsAtZero)
{
    CPRecordingFactory factory;
    OnePage printable;
    CPPrintFormat format(nullptr);
    CPPrintPreview preview(nullptr, &printable, format, CPPString("Aperçu"));
    CPPrintPreviewView view(&preview, nullptr, nullptr, 1, 0, 0, 400, 300, 0);
    // Far larger than the 400 x 300 view, so the drag has room to scroll and only the zero limit
    // comes into play.
    view.SetContentSize(2000, 2000, false);
    CPNullGraphicEnv env;
    // GetScrollOrigin gives the horizontal value first, while a Point holds the vertical one
    // first.
    auto origin = [&] {
        int16_t h, v;
        view.GetScrollOrigin(h, v);
        return Point{v, h};
    };
    EXPECT_TRUE(view.Click(env, Point{100, 100}, 1, 1, 0));
    view.MouseDragged(Point{70, 80}, 0);
    // The content follows the mouse, so the origin moves the other way: 100 - 70 = 30 down and 100
    // - 80 = 20 across.
    EXPECT_EQ(origin(), (Point{30, 20}));
    // 100 - 150 would be -50 both ways; the origin stops at 0.
    view.MouseDragged(Point{150, 150}, 0);
    EXPECT_EQ(origin(), (Point{0, 0}));
    view.MouseUp(Point{100, 100}, 0);
    // After the release this move is ignored. Were the drag still on, the origin would become 90,
    // 90.
    view.MouseDragged(Point{10, 10}, 0);
    EXPECT_EQ(origin(), (Point{0, 0}));
    // Another button starts nothing.
    EXPECT_FALSE(view.Click(env, Point{100, 100}, 2, 1, 0));
    view.MouseDragged(Point{10, 10}, 0);
    EXPECT_EQ(origin(), (Point{0, 0}));
}

namespace {
// A pack holding one picture whose frame is {10, 20, 60, 120}.
class OnePicturePack : public CPDocMakerPack {
public:
    bool ReadEntry(const std::vector<std::string>& folders, const std::string& name, std::string& data) override
    {
        // Logged before the name is tested, so a failed lookup counts as asked too. Only the first
        // folder is kept, as in "images:absent.pict".
        asked.push_back(folders.empty() ? name : folders.front() + ":" + name);
        if (name != "logo.pict")
            return false;
        // The length is given because the bytes contain zeros, and a string built from the bare
        // literal would end at the first.
        data = std::string("\x00\x00\x00\x0a\x00\x14\x00\x3c\x00\x78", 10) + "rest";
        return true;
    }
    std::vector<std::string> asked;
};

void Set(CPDocMakerItem& item, const char* name, const char* value)
{
    item.SetParameter(CPPString(name), CPPString(value), CPPString(value));
}
} // namespace

TEST(DocMakerPictures, APictureInAPackIsPlacedByItsFrameAndNothingLeavesThePack)
{
    CPFileSpec folder;
    CPDocMakerScript script{"", {}, false};
    CPPrintFormat format(nullptr);
    CPDocMaker maker(nullptr, folder, &script, format, nullptr);
    OnePicturePack pack;
    // Set before any item runs, since the pack is where Execute gets the picture's data.
    maker.SetPack(&pack);
    CPRecordingGraphicEnv env(Rect{20, 20, 380, 580}, true);
    const Rect page{20, 20, 380, 580};

    CPDocMakerPictureItem placed(maker, 0);
    Set(placed, "FILE", "logo.pict");
    Set(placed, "HNBR", "2");
    placed.Execute(env, page);
    // 100 x 50 from the frame, two across from the page's corner.
    EXPECT_EQ(placed.GetBounds(), (Rect{20, 20, 70, 220}));
    EXPECT_TRUE(env.calls.empty());

    // A name that climbs, names the folder itself or holds a slash is turned down before the pack
    // is asked, and the item keeps empty bounds.
    for (const char* refused : {"../logo.pict", ".", "a/b"}) {
        CPDocMakerPictureItem item(maker, 0);
        Set(item, "FILE", refused);
        item.Execute(env, page);
        EXPECT_EQ(item.GetBounds(), Rect{}) << refused;
    }
    CPDocMakerPictureItem upward(maker, 0);
    // The pack would answer "logo.pict" under any folder, so only its log can show that this
    // request never reached it.
    Set(upward, "FOLDER", "..");
    Set(upward, "FILE", "logo.pict");
    upward.Execute(env, page);
    CPDocMakerPictureItem missing(maker, 0);
    // An ordinary folder and name do reach the pack; its false answer leaves the bounds empty.
    Set(missing, "FOLDER", "images");
    Set(missing, "FILE", "absent.pict");
    missing.Execute(env, page);
    EXPECT_EQ(missing.GetBounds(), Rect{});
    // Six items ran and two requests came through: the placed picture, asked for once, and the
    // absent one.
    EXPECT_EQ(pack.asked, (std::vector<std::string>{"logo.pict", "images:absent.pict"}));
}

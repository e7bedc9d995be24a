/*
 * Gives code outside a draw callback an environment to draw into, and answers small platform
 * queries. The builder's constructor asks the peer factory for a context on the pane's view and
 * otherwise makes an environment whose drawing primitives do nothing, so callers draw the same way
 * in both cases. The screen and mouse queries go to the same factory and give zeros without one,
 * while the font helpers convert between Pascal strings and the font table's UTF-8 names.
 */
#include "ui/CPGraphicContextBuilder.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPContextGraphicEnv.h"
#include "ui/CPPane.h"
#include "ui/CPPlatformValues.h"

namespace {
// The environment of a view that has no context: every drawing is lost.
class CPNowhereGraphicEnv : public CPContextGraphicEnv {
public:
    explicit CPNowhereGraphicEnv(const Rect& bounds) : CPContextGraphicEnv(bounds, true, false) {}
    bool UsesThemedLook() const override { return true; }
    void DrawPlatformStringAt(const std::string&, int16_t, int16_t) override {}

protected:
    void ContextSetColor(const RGBColor&) override {}
    void ContextLine(CPContextPoint, CPContextPoint) override {}
    void ContextRect(const CPContextRect&, bool) override {}
    void ContextRoundRect(const CPContextRect&, double, bool) override {}
    void ContextOval(const CPContextRect&, bool) override {}
    void ContextPolygon(const std::vector<CPContextPoint>&, bool) override {}
    void ContextPie(const CPContextRect&, CPContextPoint, double, double, double, bool) override {}
    void ContextTranslucentRect(const CPContextRect&, double, double, double, double) override {}
    void ContextSetAntialias(bool) override {}
    void ContextSetLineWidth(double) override {}
    void ContextSetShadow(bool, double, double, double) override {}
    double ContextTextAdvance(const std::string&) override { return 0; }
    void ContextImage(ConstStringPtr, const CPContextRect&, bool) override {}
    void ContextPDFPage(const CPPDFDocument&, int, const CPContextRect&) override {}
};
} // namespace

// fEnv only points into fContext or fNowhere, whichever was made, so a reference from GetEnv must
// not outlive the builder.
CPGraphicContextBuilder::CPGraphicContextBuilder(CPPane& pane) : fPane(pane)
{
    Rect bounds;
    pane.GetBounds(bounds);
    CPPeerFactory* factory = CPFindPeerFactory();
    if (CPViewPeer* view = pane.GetNSView(); factory && view)
        fContext = factory->MakeGraphicContext(*view, bounds);
    // Tests the result, not the factory: the context is also missing when the pane has no view or
    // when MakeGraphicContext answers null, as its default does.
    if (fContext)
        fEnv = &fContext->GetEnv();
    else {
        fNowhere = std::make_unique<CPNowhereGraphicEnv>(bounds);
        fEnv = fNowhere.get();
    }
}

CPGraphicContextBuilder::~CPGraphicContextBuilder() = default;

Rect CPPeerFactory::GetMainScreenFrame() { return Rect{}; }

Point CPPeerFactory::GetGlobalMouseLocation() { return Point{}; }

std::unique_ptr<CPGraphicContextPeer> CPPeerFactory::MakeGraphicContext(CPViewPeer&, const Rect&) { return nullptr; }

void CPGetMainScreenBounds(Rect& out)
{
    CPPeerFactory* factory = CPFindPeerFactory();
    out = factory ? factory->GetMainScreenFrame() : Rect{};
}

void CPGetGlobalMouseLocation(Point& out)
{
    CPPeerFactory* factory = CPFindPeerFactory();
    out = factory ? factory->GetGlobalMouseLocation() : Point{};
}

uint16_t CPGetFontIdByName(ConstStringPtr name) { return CPFontID(CPPStringToUTF8String(name)); }

void CPGetFontName(uint16_t fontNumber, StringPtr name)
{
    // The table's name is UTF-8 and is turned into Mac Roman first, because a Pascal string here
    // holds one byte per character.
    CPSetPString(name, CPUTF8ToMacRomanBytes(CPFontName(fontNumber)));
}

void CPFontSizeToText(uint16_t size, StringPtr text) { CPNumToPString(size, text); }

uint16_t CPFontSizeFromText(ConstStringPtr text) { return uint16_t(CPPStringToInt(text)); }

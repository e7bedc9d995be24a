// A drawing environment that keeps the context calls it would make, in
// context coordinates, so that geometry is tested without a platform. Each
// character of a text is charWidth wide; text sits on its baseline like paper's.
#pragma once

#include "ui/CPContextGraphicEnv.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <string>
#include <vector>

// The base class turns drawing requests into the Context calls overridden below, and each one that
// draws adds one entry to calls through Record. Colour is state: setting it records nothing, but
// it is stamped on the calls that follow.
class CPRecordingGraphicEnv : public CPContextGraphicEnv {
public:
    // Which fields count depends on what: shapes and images use rect, lines use from and to, and
    // the rest keep their defaults.
    struct Call {
        std::string what;
        CPContextRect rect;
        CPContextPoint from;
        CPContextPoint to;
        RGBColor color;
        std::string text;
        double alpha = 1;
    };

    explicit CPRecordingGraphicEnv(const Rect& bounds, bool flipped = false, bool dark = false)
        : CPContextGraphicEnv(bounds, flipped, dark)
    {
    }

    bool UsesThemedLook() const override { return false; }
    // Moves the text position past what was drawn, so that text continued from there starts in the
    // right place: three characters at width 5 advance x by 15.
    void DrawPlatformStringAt(const std::string& text, int16_t h, int16_t v) override
    {
        const CPContextPoint at = MapPoint(h, v);
        Record("text", {}, at, at).text = text;
        fTextPosition = CPContextPoint{at.x + ContextTextAdvance(text), at.y};
    }
    void DrawPDFFile(const CPFileSpec&, const Rect& r) override { Record("pdf file", MapShape(r)); }

    // The calls of one kind, in order.
    std::vector<Call> Only(const std::string& what) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == what)
                out.push_back(c);
        return out;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const Call& c : Only("text"))
            out.push_back(c.text);
        return out;
    }

    std::vector<Call> calls;
    int charWidth = 5;

protected:
    void ContextSetColor(const RGBColor& color) override { current = color; }
    void ContextLine(CPContextPoint from, CPContextPoint to) override { Record("line", {}, from, to); }
    void ContextRect(const CPContextRect& r, bool fill) override { Record(fill ? "fill" : "frame", r); }
    void ContextRoundRect(const CPContextRect& r, double, bool fill) override
    {
        Record(fill ? "fill round" : "frame round", r);
    }
    void ContextOval(const CPContextRect& r, bool fill) override { Record(fill ? "fill oval" : "frame oval", r); }
    // Keeps just the first and last corner; points must not be empty.
    void ContextPolygon(const std::vector<CPContextPoint>& points, bool fill) override
    {
        Record(fill ? "fill poly" : "frame poly", {}, points.front(), points.back());
    }
    void ContextPie(const CPContextRect& oval, CPContextPoint centre, double, double from, double to, bool) override
    {
        // Here the last argument is no position: its x and y carry the pie's from and to values.
        Record("pie", oval, centre, CPContextPoint{from, to});
    }
    void ContextTranslucentRect(const CPContextRect& r, double red, double green, double blue,
                                double alpha) override
    {
        Call& c = Record("translucent", r);
        // Replaces the current colour on this one call. Components run from 0 to 1 and are
        // truncated, so 0.5 becomes 32767.
        c.color = RGBColor{uint16_t(red * 65535), uint16_t(green * 65535), uint16_t(blue * 65535)};
        c.alpha = alpha;
    }
    // This setting and the next two leave no trace in calls, so a test can't observe them.
    void ContextSetAntialias(bool) override {}
    void ContextSetLineWidth(double) override {}
    void ContextSetShadow(bool, double, double, double) override {}
    double ContextTextAdvance(const std::string& text) override
    {
        // Counts characters, not UTF-8 bytes: é takes 5 at the default width, not 10.
        return double(CPUTF8ToU32(text).size() * charWidth);
    }
    void ContextImage(ConstStringPtr name, const CPContextRect& r, bool) override
    {
        Record("image", r).text = std::string(CPPStringView(name));
    }
    void ContextPDFPage(const CPPDFDocument&, int page, const CPContextRect& r) override
    {
        Record("pdf page", r).text = std::to_string(page);
    }

private:
    // The reference holds until the next call is recorded, as the vector may then move its
    // elements; callers fill in the extra fields at once.
    Call& Record(const std::string& what, const CPContextRect& r, CPContextPoint from = {}, CPContextPoint to = {})
    {
        calls.push_back(Call{what, r, from, to, current, {}, 1});
        return calls.back();
    }

    RGBColor current{0, 0, 0};
};

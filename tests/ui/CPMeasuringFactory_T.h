// A factory whose views measure texts as a fixed-width font would, at any size: 7 points a character. The
// code that fits texts to their room then runs as on a screen, on recording peers.
#pragma once

#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPGraphicContextBuilder.h"

#include <memory>

class CPSevenPointsEnv : public CPNullGraphicEnv {
public:
    int16_t TextWidth(ConstStringPtr text) override { return int16_t(7 * text[0]); }
};

class CPSevenPointsContext : public CPGraphicContextPeer {
public:
    CPGraphicEnv& GetEnv() override { return env; }
    bool IsFocusLocked() const override { return false; }
    CPSevenPointsEnv env;
};

template <class Factory>
class CPMeasuringFactory_T : public Factory {
public:
    std::unique_ptr<CPGraphicContextPeer> MakeGraphicContext(CPViewPeer&, const Rect&) override
    {
        return std::make_unique<CPSevenPointsContext>();
    }
};

// Helpers shared by the resource set tests.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPPString.h"
#include "storage/CPResourceSet.h"

#include <ostream>
#include <string>
#include <vector>

// A 256-byte length-prefixed name.
struct PName {
    Str255 text;
    explicit PName(std::string_view s) { CPSetPString(text, s); }
    operator StringPtr() { return text; }
    operator ConstStringPtr() const { return text; }
    std::string str() const { return std::string(CPPStringView(text)); }
};

inline std::string NameOf(CPResourceSet& set, ResID id)
{
    Str255 name;
    set.GetResourceName(id, name);
    return std::string(CPPStringView(name));
}

// Names in index order.
inline std::vector<std::string> Names(CPResourceSet& set)
{
    std::vector<std::string> names;
    int16_t n = set.CountResources();
    for (int16_t i = 1; i <= n; ++i)
        names.push_back(NameOf(set, set.GetIdAtIndex(i, true)));
    return names;
}

// Records every 'RSRC' message: sub-code and the two 16-bit values of its data.
class RsrcRecorder : public CPListener {
public:
    struct Message {
        int32_t subCode;
        int16_t a; // the id, or position / from
        int16_t b; // the id after a position, or to
        bool operator==(const Message& o) const { return subCode == o.subCode && a == o.a && b == o.b; }
    };

    explicit RsrcRecorder(CPBroadcaster& b) { b.AddListener(this); }

    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        if (code != kCPResourceMessage)
            return;
        Message m{subCode, 0, 0};
        if (data && (subCode >= kRsrcMsgAdded && subCode <= kRsrcMsgWillDelete)) {
            m.a = *static_cast<int16_t*>(data);
        } else if (data && (subCode == kRsrcMsgDeleted || subCode == kRsrcMsgMoved)) {
            m.a = static_cast<int16_t*>(data)[0];
            m.b = static_cast<int16_t*>(data)[1];
        }
        messages.push_back(m);
    }

    std::vector<Message> messages;
};

inline std::ostream& operator<<(std::ostream& os, const RsrcRecorder::Message& m)
{
    return os << "{" << m.subCode << ", " << m.a << ", " << m.b << "}";
}

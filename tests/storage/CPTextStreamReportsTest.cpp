// The two reports of ReadField on the tab/CR and CSV streams, field by
// field, over the line ends, the end of the text, the 255-byte cut and
// quoted fields. Where the field runs into the end of the text without a
// terminator, or a separator is the text's last byte, the streams report
// the end so that the last record of a file is read either way.
#include "core/CPPString.h"
#include "storage/CPCSVStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One field: text, then "E" for atEnd and "R" for endsRecord.
std::vector<std::string> Reports(CPFormattedStream& in, size_t limit = 12)
{
    std::vector<std::string> out;
    in.SetMarker(0, kCPFromStart);
    for (size_t i = 0; i < limit; ++i) {
        Str255 text;
        bool endsRecord = false;
        const bool atEnd = in.ReadField(text, endsRecord);
        std::string field(CPPStringView(text));
        if (field.size() > 12)
            field = field.substr(0, 3) + "~" + std::to_string(field.size());
        out.push_back(field + (atEnd ? " E" : "") + (endsRecord ? " R" : ""));
        if (atEnd)
            break;
    }
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    bool csv;
    std::vector<std::string> expected;
};

TEST(CPTextStreamReports, FieldByFieldOnBothStreams)
{
    const std::string longField(300, 'x');
    const std::vector<Case> cases = {
        {"empty text", "", false, {" E R"}},
        {"CR", "a\tb\rc\r", false, {"a", "b R", "c E R"}},
        {"LF", "a\tb\nc\n", false, {"a", "b R", "c E R"}},
        {"CR LF is one terminator", "a\r\nb\r\n", false, {"a R", "b E R"}},
        {"LF CR are two", "a\n\rb", false, {"a R", " R", "b E R"}},
        {"no final terminator", "a\tb", false, {"a", "b E R"}},
        {"separator last", "a\t", false, {"a", " E R"}},
        {"empty line between records", "a\r\rb\r", false, {"a R", " R", "b E R"}},
        {"cut at 255, rest skipped", longField + "\tz\r", false, {"xxx~255", "z E R"}},
        {"tab stream keeps quotes", "\"a\tb\"\r", false, {"\"a", "b\" E R"}},
        {"csv CR LF", "a;b\r\nc;d\r\n", true, {"a", "b R", "c", "d E R"}},
        {"csv quoted separators and line ends", "\"a;b\r\nc\";d\r", true, {"a;b\r\nc", "d E R"}},
        {"csv doubled quote", "\"say \"\"hi\"\"\";x\n", true, {"say \"hi\"", "x E R"}},
        {"csv final empty field", "a;\r\n", true, {"a", " E R"}},
        {"csv quoted field cut at 255", "\"" + longField + "\";z", true, {"xxx~255", "z E R"}},
        {"csv no final terminator", "a;b", true, {"a", "b E R"}},
    };
    for (const Case& c : cases) {
        CPHandleStream bytes;
        bytes.WriteBytes(c.bytes.data(), uint32_t(c.bytes.size()));
        CPTabCrStream tab(bytes);
        CPCSVStream csv(bytes, ';', true);
        CPFormattedStream& stream = c.csv ? static_cast<CPFormattedStream&>(csv) : tab;
        EXPECT_EQ(Reports(stream), c.expected) << c.name;
    }
}

TEST(CPTextStreamReports, CSVSeparatorCanBeChanged)
{
    CPHandleStream bytes;
    const std::string text = "a,b;c\r";
    bytes.WriteBytes(text.data(), uint32_t(text.size()));
    CPCSVStream csv(bytes, ';', true);
    EXPECT_EQ(csv.SetSeparator(','), ';');
    EXPECT_EQ(Reports(csv), (std::vector<std::string>{"a", "b;c E R"}));
    EXPECT_EQ(csv.SetSeparator(0), ',');
    EXPECT_EQ(Reports(csv), (std::vector<std::string>{"a,b", "c E R"}));
}

} // namespace

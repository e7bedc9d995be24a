/*
 * Parses a script from the stream's marker, one command word or one parameter per call. Each call
 * reads ahead up to 255 bytes, scans them for a separator and moves the marker back to just past
 * it, so the next call resumes there. ReadCommand starts a line, and ReadParameter follows while
 * more is set. Traced parameters gather until the line ends and are then written together.
 */
#include "ui/CPSimpleScriptReader.h"

#include "core/CPPString.h"
#include "core/CPStream.h"
#include "ui/CPSimpleScriptRunner.h"

namespace {

constexpr uint32_t kWindow = 255;

// A length-prefixed text that stops growing at 255 bytes.
void Append(StringPtr text, unsigned char c)
{
    // Tested before the increment, since a length byte of 255 would wrap to 0 and lose the text.
    if (text[0] < 255)
        text[++text[0]] = c;
}

void Append(StringPtr text, ConstStringPtr more)
{
    // The counter is an int because a byte could never pass a length of 255 to end the loop.
    for (int i = 1; i <= more[0]; ++i)
        Append(text, more[i]);
}

uint32_t ReadWindow(CPStream& stream, unsigned char* buffer)
{
    uint32_t count = std::min(kWindow, stream.GetRemaining());
    if (count > 0)
        stream.Read(buffer, count);
    return count;
}

} // namespace

CPSimpleScriptReader::CPSimpleScriptReader(CPSimpleScriptRunner& runner, CPStream& stream)
    : fRunner(runner), fStream(stream)
{
}

bool CPSimpleScriptReader::AtEnd() { return fStream.GetMarker() >= fStream.GetLength(); }

bool CPSimpleScriptReader::SetPosition(uint32_t position)
{
    fStream.SetMarker(int32_t(position), kCPFromStart);
    return fStream.GetMarker() == position;
}

void CPSimpleScriptReader::Trace(std::string_view text)
{
    if (fTrace && !text.empty())
        fTrace->WriteBytes(text.data(), uint32_t(text.size()));
}

bool CPSimpleScriptReader::ReadCommand(StringPtr word, bool& hasParameters)
{
    hasParameters = false;
    word[0] = 0;
    fCommandPosition = fStream.GetMarker();
    unsigned char buffer[kWindow];
    const uint32_t count = ReadWindow(fStream, buffer);
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char c = buffer[i];
        // Either line break ends the word, so a CR LF pair gives an empty word on the next call.
        if (c == '\t' || c == '\n' || c == '\r') {
            hasParameters = c == '\t';
            // With the command at 100 and a TAB at index 2, the marker goes to 103.
            fStream.SetMarker(int32_t(fCommandPosition + i + 1), kCPFromStart);
            break;
        }
        Append(word, c);
    }
    if (word[0] > 0 && fTrace) {
        Trace("\r\rSCRIPT: ");
        Trace(CPPStringView(word));
    }
    return AtEnd();
}

bool CPSimpleScriptReader::ReadParameter(StringPtr name, StringPtr rawText, StringPtr value, bool& more)
{
    name[0] = rawText[0] = value[0] = 0;
    more = false;
    // Kept before the window is read, because reading moves the marker.
    const uint32_t start = fStream.GetMarker();
    unsigned char buffer[kWindow];
    const uint32_t count = ReadWindow(fStream, buffer);
    bool inValue = false, quoted = false, reference = false;
    Str255 token = {0};
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char c = buffer[i];
        // In a="x,y",b=2 the first comma is quoted and stays data; the second ends the parameter
        // and sets more.
        if (!quoted && !reference && (c == '\t' || c == '\n' || c == '\r' || c == ',')) {
            more = c == '\t' || c == ',';
            fStream.SetMarker(int32_t(start + i + 1), kCPFromStart);
            break;
        }
        // Spaces in a name are dropped, and only the first equals sign splits; later ones belong
        // to the value.
        if (!inValue) {
            if (c == '=')
                inValue = true;
            else if (c != ' ')
                Append(name, c);
            continue;
        }
        Append(rawText, c);
        if (quoted) {
            // A quote right after a backslash does not close the text, and both characters stay in
            // the value.
            if (c == '"' && !(token[0] > 0 && token[token[0]] == '\\')) {
                Append(value, token);
                quoted = false;
            } else
                Append(token, c);
        } else if (reference) {
            if (c == '>') {
                Str255 found;
                uint64_t scope = 0;
                // An unresolved reference adds nothing to the value, while the raw text still
                // shows it.
                if (fRunner.GetVariable(token, scope, found, 0))
                    Append(value, found);
                reference = false;
            } else
                Append(token, c);
        } else if (c == '"') {
            quoted = true;
            token[0] = 0;
        } else if (c == '<') {
            reference = true;
            token[0] = 0;
        } else
            Append(value, c);
    }
    if (fTrace) {
        if (name[0] > 0) {
            fLineTrace.push_back({std::string(CPPStringView(name)), std::string(CPPStringView(rawText)),
                std::string(CPPStringView(value))});
            // One match marks the whole line, which is why nothing is written until its last
            // parameter is known.
            fLineSecret = fLineSecret || CPScriptNameIsSecret(CPPStringView(name)) ||
                          CPScriptNameIsSecret(CPPStringView(rawText));
        }
        // A separator may be the script's last byte, leaving more set with nothing to read, so the
        // end also flushes.
        if (!more || AtEnd())
            FlushLineTrace();
    }
    return AtEnd();
}

void CPSimpleScriptReader::FlushLineTrace()
{
    // A line that names a secret anywhere shows none of its values.
    // An address is shown without its query, which may carry one.
    const auto shown = [this](const std::string& name, std::string_view text) {
        if (fLineSecret)
            return std::string_view("***");
        // Without a question mark, find gives npos and substr keeps the whole text.
        return name == "URL" ? text.substr(0, text.find('?')) : text;
    };
    for (const auto& [name, raw, value] : fLineTrace) {
        Trace(", ");
        Trace(name);
        Trace("=");
        Trace(shown(name, raw));
        Trace(" [");
        Trace(shown(name, value));
        Trace("]");
    }
    // Cleared only after the loop, as the views written there point into these strings.
    fLineTrace.clear();
    fLineSecret = false;
}

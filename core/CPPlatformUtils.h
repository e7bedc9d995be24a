// Small services taken from the operating system or shared as plain
// functions: number texts with the locale's separators (rounded as amounts
// are, core/CPMoney.h),
// stored 64-bit amounts, the system log, sounds, the clipboard, versions,
// the currencies of a few countries and byte functions.
#pragma once

#include "core/CPHandle.h"
#include "core/CPMoney.h"
#include "core/CPTypes.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the platform layer supplies. The default answers plainly without a
// desktop: French separators, log to standard error, no sound, a clipboard
// kept inside the process, no bundle.
class CPPlatformServices {
public:
    virtual ~CPPlatformServices() = default;
    // The locale's separators as UTF-8; empty when the locale gives none.
    virtual std::string DecimalSeparator();
    virtual std::string GroupingSeparator();
    virtual void Log(std::string_view utf8Line);
    virtual void Beep() {}
    virtual bool PlaySoundFile(std::string_view /*path*/) { return false; }
    virtual std::string BundleVersion() { return {}; }
    virtual std::optional<std::string> BundleIdentifier() { return std::nullopt; }
    // major, minor, patch; nothing when the version cannot be read.
    virtual std::optional<std::array<int, 3>> SystemVersion() { return std::nullopt; }
    virtual uint16_t KeyModifiers() { return 0; }
    virtual bool IsFrontProcess() { return true; }
    virtual void ActivateApplication() {}
    // The cursor stack of the views (kind 2 the wait cursor); none here.
    virtual void PushCursor(int16_t /*kind*/) {}
    virtual void PopCursor() {}
    // Clipboard: a text (UTF-8) or data under a named type.
    virtual void ClearClipboard();
    virtual void SetClipboardText(std::string_view utf8);
    virtual void SetClipboardData(std::string_view typeName, std::string_view bytes);
    virtual std::optional<std::string> GetClipboardText();
    virtual std::optional<std::string> GetClipboardData(std::string_view typeName);
    // Shows an address with the desktop's application for its scheme; the
    // caller has checked the scheme. Nothing without a desktop.
    virtual bool OpenURL(std::string_view /*utf8*/) { return false; }
    // Keeps the event loop turning for that many seconds (once for zero or
    // less), so that the interface stays live while a script waits. Without
    // a desktop the thread just sleeps.
    virtual void RunEventLoop(int32_t seconds);
    // Waits for another process's answer, asking answered every few milliseconds, until it
    // says true or the time is over; answers its last word. Meanwhile the windows keep
    // painting and answering the desktop's queries, while the user's input and the timers
    // wait for the end. Without a desktop the thread sleeps between the asks.
    virtual bool WaitForAnswer(const std::function<bool()>& answered, int32_t milliseconds);

private:
    std::optional<std::string> fText;
    std::vector<std::pair<std::string, std::string>> fData;
};

// The services in use; a platform layer installs its own at start-up (this
// also forgets the cached separators).
CPPlatformServices& CPGetPlatformServices();
void CPSetPlatformServices(std::unique_ptr<CPPlatformServices> services);

// Shows a cursor for the holder's life, the wait cursor by default.
class CPCursorHolder {
public:
    explicit CPCursorHolder(int16_t kind = 2) { CPGetPlatformServices().PushCursor(kind); }
    ~CPCursorHolder() { CPGetPlatformServices().PopCursor(); }
    CPCursorHolder(const CPCursorHolder&) = delete;
    CPCursorHolder& operator=(const CPCursorHolder&) = delete;
};

// Modifier flags.
enum : uint16_t {
    kCPCommandKey = 0x0100,
    kCPShiftKey = 0x0200,
    kCPOptionKey = 0x0800,
    kCPControlKey = 0x1000,
};

// Locale separators, one Mac Roman byte each, 0 when the locale has none.
// Any kind of space as grouping separator is a plain space.
unsigned char CPGetLocaleDecimalSeparator();
unsigned char CPGetLocaleGroupingSeparator();
bool CPLocaleHasGroupingSeparator();

// Rounded by the amounts' rule; decimals < 0: the fewest decimals (0 to 5)
// whose text reads back as the value itself, else 5.
StringPtr CPNumberToPString(StringPtr out, int16_t decimals, bool grouping, double value);
// Leaves value unset and answers false when the text is no number.
bool CPPStringToNumber(ConstStringPtr text, double& value);
// The same for a number a file writes: the whole text must read, its last
// character too (12,3x is no number, where a typed 12a still reads as 12), and
// a no-break space groups digits in whichever charset the file wrote it.
bool CPPStringToWrittenNumber(ConstStringPtr text, double& value);
// CPRoundToDecimals, CPAmountToCents and CPCentsToAmount: core/CPMoney.h.

// The stored 64-bit amount: high * 4294967295 + low.
struct CPWideAmount {
    int32_t high = 0;
    uint32_t low = 0;
};
double CPWideToDouble(CPWideAmount pair);
CPWideAmount CPDoubleToWide(double value);

// System and application.
void CPLogPString(ConstStringPtr text);
uint16_t CPGetCurrentKeyModifiers();
constexpr uint32_t CPMakeSystemVersion(int major, int minor, int patch)
{
    return uint32_t(major + 6) * 65536u + uint32_t(minor) * 256u + uint32_t(patch);
}
uint32_t CPGetSystemVersion();
StringPtr CPGetSystemName(StringPtr out);
void CPBeep();
bool CPPlaySoundFile(std::string_view path);
StringPtr CPGetBundleVersion(StringPtr out);
bool CPGetBundleIdentifier(StringPtr out);
bool CPIsFrontProcess();
void CPActivateApplication();

// Countries 1..5: France, Switzerland, Belgium, Canada, United States.
bool CPGetCountryName(int16_t country, StringPtr out);
bool CPGetCountryCurrencyCode(int16_t country, OSType& code);
bool CPGetCountryCurrencyName(int16_t country, StringPtr out);
bool CPGetCountryCurrencySymbol(int16_t country, StringPtr out);
bool CPGetSystemCountryCode(uint8_t& country);

// Clipboard. 'TEXT' travels as Mac Roman text.
void CPSetClipboard(OSType type, const void* bytes, size_t size);
void CPSetClipboard(OSType type, Handle h);
bool CPHasClipboardData(OSType type);
bool CPGetClipboard(OSType type, Handle& out);

// Byte functions.
bool CPBufferContainsChar(unsigned char c, const void* buffer, size_t count);
void CPReplaceInHandle(Handle h, std::string_view search, std::string_view replacement);
// Whether the name is longer than the extension and ends with "." and it,
// ignoring case and diacritics.
bool CPNameHasExtension(ConstStringPtr name, ConstStringPtr extension);

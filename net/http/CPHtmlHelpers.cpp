#include "net/http/CPHtmlHelpers.h"

#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "net/http/CPHtmlWebSession.h"
#include "storage/CPFileStream.h"

#include <cctype>
#include <string>

bool CPHtmlDownloadToFile(ConstStringPtr url, const CPFileSpec& file, OSType creator, OSType type)
{
    CPStackHandle data;
    {
        CPHtmlWebSession session;
        if (!session.HttpGet(url, data.GetHandleRef()))
            return false;
    }
    CPFileStream stream(file);
    try {
        stream.Create(creator, type, true);
        stream.Open(kCPReadWritePermission);
        CPHandleLock lock(data.GetHandle());
        stream.WriteBytes(lock.GetPtr(), CPGetHandleSize(data.GetHandle()));
        stream.Close();
        return true;
    } catch (...) {
        try {
            if (stream.IsOpen())
                stream.Close();
            stream.Delete();
        } catch (...) {
        }
        return false;
    }
}

bool CPHtmlPostText(ConstStringPtr url, ConstStringPtr body, Handle& ioData)
{
    CPHtmlWebSession session;
    return session.PostText(url, body, ioData);
}

int32_t CPOpenURL(ConstStringPtr url)
{
    const std::string text = CPPStringToUTF8String(url);
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return 0;
    std::string scheme;
    for (const char c : text.substr(0, colon))
        scheme += char(std::tolower(static_cast<unsigned char>(c)));
    // Only web pages and mail: a file, script or program address never
    // reaches the desktop from a script or a stored setting.
    if (scheme != "http" && scheme != "https" && scheme != "mailto")
        return 0;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == ' ')
            return 0;
    return CPGetPlatformServices().OpenURL(text) ? 1 : 0;
}

/*
 * Parses the address strictly, so a malformed one is turned down before the desktop is asked.
 */
#include "ui/platform/CPQtOpenURL.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

bool CPQtOpenURL(std::string_view utf8)
{
    const QUrl url(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

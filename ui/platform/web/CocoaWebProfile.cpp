/*
 * Hands out one profile to all callers; the QPointer turns null when its owner deletes it.
 */
#include "ui/platform/web/CocoaWebProfile.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

QWebEngineProfile* CocoaWebProfile::Shared()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        // A profile with a name stores its data on disk; one without would keep nothing.
        profile = new QWebEngineProfile(QStringLiteral("Quillmont"), QCoreApplication::instance());
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        profile->cookieStore()->setCookieFilter(
            [](const QWebEngineCookieStore::FilterRequest& request) { return !request.thirdParty; });
    }
    return profile;
}

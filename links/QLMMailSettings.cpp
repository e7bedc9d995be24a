/*
 * Reads the stored outgoing-mail settings: Read resets its result to defaults, so nothing the
 * caller left in it survives, then lets the preference store fill it, and ReadAccount turns that
 * into UTF-8 for the SMTP sender.
 */
#include "links/QLMMailSettings.h"

#include "app/QLMGlobalPreferences.h"
#include "core/CPUnicode.h"

void QLMMailSettings::Read(QLMSMTPSettings& out)
{
    out.server = CPPString();
    out.port = 25;
    out.authentication = false;
    out.login = CPPString();
    out.password.Clear();
    if (gGlobalPreferences)
        gGlobalPreferences->GetSMTPSettings(out.server, out.port, out.authentication, out.login, out.password);
}

void QLMMailSettings::ReadAccount(CPSMTPAccount& out)
{
    QLMSMTPSettings settings;
    Read(settings);
    out.server = CPPStringToUTF8String(settings.server);
    out.port = settings.port;
    out.authentication = settings.authentication;
    out.login = CPPStringToUTF8String(settings.login);
    out.password.Assign(settings.password.View());
}

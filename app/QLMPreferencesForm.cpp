/*
 * Carries the preference values between the settings object and the dialog's items. Load copies
 * all five settings into public fields, the form view edits those, and Save writes them back.
 * DoCommand maps button commands to these steps.
 */
#include "app/QLMPreferencesForm.h"

#include "app/QLMGlobalPreferences.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

#include <algorithm>
#include <limits>

void QLMPreferencesForm::GetTitle(StringPtr out)
{
    const std::string title = CPUTF8ToMacRomanBytes("Préférences Quillmont Vuvudoreve");
    // The first byte of a Pascal string holds its length, so at most 255 characters fit.
    CPSetPString(out, std::string_view(title).substr(0, 255));
}

void QLMPreferencesForm::Load()
{
    checkNewVersion = fPreferences.GetCheckNewVersion();
    delay = fPreferences.GetCheckDelay();
    welcomeSound = fPreferences.GetWelcomeSound();
    hasUserAgent = fPreferences.GetWebViewHasUserAgent();
    browser = fPreferences.GetUserAgentBrowser();
    fLoaded = true;
}

// Only the stored delay is limited: 40000 is written as 32767 and -3 as 0, while the field keeps
// what was typed.
void QLMPreferencesForm::Save() const
{
    fPreferences.SetCheckNewVersion(checkNewVersion);
    // The stored delay is 16 bits.
    fPreferences.SetCheckDelay(int16_t(std::clamp<int32_t>(delay, 0, std::numeric_limits<int16_t>::max())));
    fPreferences.SetWelcomeSound(welcomeSound);
    fPreferences.SetWebViewHasUserAgent(hasUserAgent);
    fPreferences.SetUserAgentBrowser(browser);
}

void QLMPreferencesForm::Defaults()
{
    checkNewVersion = true;
    delay = 7;
    welcomeSound = true;
    hasUserAgent = false;
}

bool QLMPreferencesForm::DoCommand(int32_t command)
{
    switch (command) {
    case kOKCommand: Save(); return true;
    case kCancelCommand: return true;
    case kDefaultsCommand: Defaults(); return false;
    default: return false;
    }
}

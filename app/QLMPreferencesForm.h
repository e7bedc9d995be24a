// The values of the application preferences dialog "Préférences Quillmont
// Vuvudoreve": the update check and its delay, the introduction sound, and
// the browser the web view presents itself as. Load reads the settings,
// Defaults changes only the values on screen (the browser keeps its choice),
// Save writes them; "Annuler" leaves the settings as they were. The form
// engine shows these values in its items (10, 11, 13, 14, 15).
#pragma once

#include "core/CPTypes.h"

class QLMGlobalPreferences;

class QLMPreferencesForm {
public:
    // Item ids and commands of the dialog.
    enum : int16_t {
        kCheckItem = 10, kDelayItem = 11, kDaysItem = 12, kSoundItem = 13, kAgentItem = 14, kBrowserItem = 15
    };
    enum : int32_t { kOKCommand = 800, kCancelCommand = 801, kDefaultsCommand = 804 };

    explicit QLMPreferencesForm(QLMGlobalPreferences& preferences) : fPreferences(preferences) {}

    // "Préférences ^1" with ^1 "Quillmont Vuvudoreve" (out holds 256 bytes).
    static void GetTitle(StringPtr out);

    void Load();
    void Save() const;
    void Defaults();
    // 800 saves and closes, 801 closes, 804 puts the defaults on screen; true
    // when the dialog closes.
    bool DoCommand(int32_t command);
    bool IsLoaded() const { return fLoaded; }

    bool checkNewVersion = true;
    int32_t delay = 7;
    bool welcomeSound = true;
    bool hasUserAgent = false;
    int16_t browser = 1;

private:
    QLMGlobalPreferences& fPreferences;
    bool fLoaded = false;
};

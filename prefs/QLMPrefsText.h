// The texts of the preference forms and assistants as the items take them:
// an entry of a string list, or a literal of the program (UTF-8 here, Mac
// Roman in the text).
#pragma once

#include "core/CPFrenchText.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

#include <string_view>

struct QLMPrefsText {
    QLMPrefsText(int16_t list, int16_t index) { CPGetIndString(list, index, text); }
    explicit QLMPrefsText(std::string_view utf8) { CPUTF8StringToPString(utf8, text); }
    operator ConstStringPtr() const { return text; }
    Str255 text;
};

// "Préférences de Compte courant", "Préférences d'Atelier Brunet.soc": the
// title of the preferences of the document of that name.
inline CPPString QLMPreferencesTitle(ConstStringPtr name)
{
    Str255 title;
    CPUTF8StringToPString("Préférences " + CPFrenchOf(CPPStringToUTF8String(name)), title);
    return CPPString(title);
}

// The string lists of these forms.
enum : int16_t {
    kPrefsPageNames = 604,
    kPrefsGroupNames = 373,
    kPrefsPasswordTexts = 378,
    kPrefsGroupNotes = 603,
    kPrefsFacturesDefaults = 606,
    kPrefsAchatsDefaults = 607,
    kAssistantTexts = 423,
    kImportAssistantTexts = 424,
};

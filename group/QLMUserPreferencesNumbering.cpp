// Sales document numbers: the local counter of the kind, or the shared or
// online one when workstation synchronisation asks for it, filled into the
// kind's numbering format.
#include "group/QLMNoFactureVarProvider.h"
#include "group/QLMUserPreferences.h"

#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <string>

namespace {

// Longest text, in characters, that NextNumber hands back.
constexpr size_t kNumberTextLength = 12;
constexpr uint8_t kSharedFileMethod = 1;
constexpr uint8_t kOnlineMethod = 2;

// All that differs between the three kinds, so that NextNumber can serve them alike. `kind` tells
// the counters apart in the shared and online sources; `counter` and `format` designate the
// group's own fields.
struct Kind {
    int16_t kind;
    const char* name; // in messages
    CPField<int32_t> counter;
    CPText<32> format;
};
constexpr Kind kDevis{1, "devis", QLMUserFacturesPrefs::nextNoDevis, QLMUserFacturesPrefs::formatNoDevis};
constexpr Kind kBL{2, "BL", QLMUserFacturesPrefs::nextNoBL, QLMUserFacturesPrefs::formatNoBL};
constexpr Kind kFacture{3, "facture", QLMUserFacturesPrefs::nextNoFacture, QLMUserFacturesPrefs::formatNoFacture};

void ShowSourceFailure(const Kind& kind, bool increment, const char* source)
{
    std::string text = increment ? "Impossible d'incrémenter le prochain numéro de "
                                 : "Impossible d'obtenir le prochain numéro de ";
    text += kind.name;
    text += " (";
    text += source;
    text += ") !";
    Str255 message;
    CPShowAlert(CPUTF8StringToPString(text, message));
}

} // namespace

namespace {

// Gives the number to use now, and with `increment` also consumes it. A local counter at 41 gives
// 41 both ways, but only `increment` stores 42 for the next document. `outText` receives the
// number set in the kind's format.
StringPtr NextNumber(QLMUserPreferences& group, const Kind& kind, int64_t& outNumber, CPDate date, StringPtr outText,
                     bool increment)
{
    QLMUserFacturesPrefs factures;
    group.GetFacturesPrefs(factures);
    QLMUserSynchroPrefs synchro;
    group.GetSynchroPrefs(synchro);
    // With synchronisation off the method is 0, which matches neither source and leads to the
    // local counter.
    const uint8_t method = synchro.Get(QLMUserSynchroPrefs::on) ? synchro.Get(QLMUserSynchroPrefs::nextNoPieceMethod) : 0;

    int32_t number = 0;
    bool fromSource = false;
    if (method == kOnlineMethod) {
        ConstStringPtr key = synchro.Text(QLMUserSynchroPrefs::networkKey);
        fromSource = increment ? group.TakeOnlineCounter(key, kind.kind, number)
                               : group.GetOnlineCounter(key, kind.kind, number);
        if (!fromSource)
            ShowSourceFailure(kind, increment, "numérotation en ligne");
    } else if (method == kSharedFileMethod) {
        const ResID id = synchro.Get(QLMUserSynchroPrefs::sharedFileNoPieceAliasID);
        fromSource = increment ? group.TakeSharedCounter(id, kind.kind, number)
                               : group.GetSharedCounter(id, kind.kind, number);
        if (!fromSource)
            ShowSourceFailure(kind, increment, "fichier partagé");
    }
    // Also reached when the chosen source failed: after the alert, the number comes from the local
    // counter. When the source answered, the local counter is neither read nor advanced.
    if (!fromSource) {
        number = factures.Get(kind.counter);
        if (increment) {
            factures.Set(kind.counter, number + 1);
            group.SetFacturesPrefs(factures);
        }
    }
    outNumber = number;

    Str255 text;
    QLMNoFactureVarProvider::Fill(factures.Text(kind.format), number, date, text);
    // Shortening the length byte cuts the end of the text; `outNumber` keeps its full value.
    if (text[0] > kNumberTextLength)
        text[0] = kNumberTextLength;
    return CPCopyPString(text, outText);
}

} // namespace

StringPtr QLMUserPreferences::GetNextDevisNumber(int64_t& outNumber, CPDate date, StringPtr outText, bool increment)
{
    return NextNumber(*this, kDevis, outNumber, date, outText, increment);
}

StringPtr QLMUserPreferences::GetNextBLNumber(int64_t& outNumber, CPDate date, StringPtr outText, bool increment)
{
    return NextNumber(*this, kBL, outNumber, date, outText, increment);
}

StringPtr QLMUserPreferences::GetNextFactureNumber(int64_t& outNumber, CPDate date, StringPtr outText,
                                                   bool increment)
{
    return NextNumber(*this, kFacture, outNumber, date, outText, increment);
}

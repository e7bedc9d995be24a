// The due events' initialisers and descriptions, and the statement target's defaults.
#include "account/QLMOpenEvent.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns the description as UTF-8 so that it can be compared with literals. The result is a
// string of its own and doesn't depend on the local buffer.
std::string Text(const QLMOpenEvent& event)
{
    Str255 out;
    return CPPStringToUTF8String(QLMGetOpenEventText(event, out));
}

TEST(QLMOpenEvent, ADefaultEventIsAnActivatedPlannedAutomaticCreation)
{
    const QLMOpenEvent event;
    EXPECT_EQ(event.kind, 0);
    EXPECT_EQ(event.action, 0);
    EXPECT_EQ(event.date, 0u);
    EXPECT_EQ(event.label[0], 0);
    EXPECT_EQ(event.status, 0); // planned
    // Neither deleted nor postponed: "Activé".
    EXPECT_EQ(event.skip | event.leave | event.repeat, 0);
    EXPECT_EQ(event.sourceId, 0);
}

TEST(QLMOpenEvent, TheTwoArgumentFormKeepsTheLowBytes)
{
    // Both arguments are wider than the byte fields: 0x1FF keeps 0xFF and 0x107 keeps 7. Action 7
    // has no description, so the text is empty.
    const QLMOpenEvent event(0x1FF, 0x107);
    EXPECT_EQ(event.kind, 0xFF);
    EXPECT_EQ(event.action, 7);
    EXPECT_EQ(Text(event), "");
}

// The description follows the action whatever the kind; 5 and 6 take items 57 and 56.
TEST(QLMOpenEvent, TheDescriptionFollowsTheAction)
{
    // The literals are split after some escapes because a hexadecimal escape takes in every hex
    // digit that follows: unsplit, the e of "er" would become part of the accented character's
    // last byte.
    const struct {
        uint8_t kind, action;
        const char* text;
    } cases[] = {
        {0, 0, "Cr\xC3\xA9" "er l'op\xC3\xA9ration automatique \xE2\x80\x9CLoyer\xE2\x80\x9D en pr\xC3\xA9vu"},
        {0, 1, "Cr\xC3\xA9" "er l'op\xC3\xA9ration automatique \xE2\x80\x9CLoyer\xE2\x80\x9D en engag\xC3\xA9"},
        {1, 3, "Cr\xC3\xA9" "er l'op\xC3\xA9ration de virement \xE2\x80\x9CLoyer\xE2\x80\x9D"},
        {1, 5, "Convertir l'op\xC3\xA9ration de virement \xE2\x80\x9CLoyer\xE2\x80\x9D de pr\xC3\xA9vu en engag\xC3\xA9"},
        {1, 6, "Supprimer l'op\xC3\xA9ration de virement \xE2\x80\x9CLoyer\xE2\x80\x9D"},
        // A transfer event of action 0 is still described by its action.
        {1, 0, "Cr\xC3\xA9" "er l'op\xC3\xA9ration automatique \xE2\x80\x9CLoyer\xE2\x80\x9D en pr\xC3\xA9vu"},
        {0, 9, ""},
        {2, 4, "Mise \xC3\xA0 jour du cours des titres"},
    };
    for (const auto& c : cases) {
        QLMOpenEvent event(c.kind, c.action);
        // The label is a Pascal string with its length in the first byte, so it is filled through
        // the converter. The last row shows a description that leaves the label out.
        CPUTF8StringToPString("Loyer", event.label);
        EXPECT_EQ(Text(event), c.text) << int(c.kind) << "/" << int(c.action);
    }
}

TEST(QLMReleveInternetCompte, ADefaultTargetIsTheMainStatement)
{
    const QLMReleveInternetCompte target;
    EXPECT_FALSE(target.isCard);
    // A zero length byte means an empty name.
    EXPECT_EQ(target.modeName[0], 0);
}

} // namespace

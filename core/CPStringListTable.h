// Layout of the compiled string tables, shared by the lookup code and the
// sources that tools/gen-string-tables.py generates from core/strings/.
#pragma once

#include <cstdint>

// One text: Mac Roman bytes and their count (an empty text or a hole has 0).
struct CPStringListText {
    const char* bytes;
    uint8_t length;
};

// One list: its id, its highest index and its texts (texts[0] is index 1).
struct CPStringList {
    int16_t id;
    int16_t count;
    const CPStringListText* texts;
};

// The declared lists of each table, or null for an id the table does not hold.
const CPStringList* CPFindLibStringList(int16_t list);
const CPStringList* CPFindAppStringList(int16_t list);
// The run-time item texts of one pop-up menu (id = pop-up menu id), or null.
const CPStringList* CPFindPopupTexts(int16_t popup);

// Arrays of the generated sources, each in id order without a gap.
inline constexpr int16_t kCPLibFirstList = 257, kCPLibListCount = 29;       // 257..285
inline constexpr int16_t kQLMApp350ListCount = 50;                           // 350..399
inline constexpr int16_t kQLMApp400ListCount = 52;                           // 400..447, 500, 502..504
inline constexpr int16_t kQLMApp600ListCount = 66;                           // 600..665
extern const CPStringList kCPLibStringLists[kCPLibListCount];
extern const CPStringList kQLMAppStringLists350[kQLMApp350ListCount];
extern const CPStringList kQLMAppStringLists400[kQLMApp400ListCount];
extern const CPStringList kQLMAppStringLists600[kQLMApp600ListCount];

// Pop-up texts in pop-up id order, and each id's slot + 1 in them (0 for none).
inline constexpr int16_t kCPPopupCount = 66, kCPPopupLastId = 251;
extern const CPStringList kCPPopupTexts[kCPPopupCount];
extern const uint8_t kCPPopupSlots[kCPPopupLastId + 1];

// The selection mask as held in memory: the criteria with which the user
// selects operations, with its lists of ids in handles (raw 16-bit ids).
#pragma once

#include "core/CPHandle.h"
#include "records/CPRecordLayout.h"

struct QLMSelectionMask : CPRecordBytes<564> {
    static constexpr CPField<int16_t> libelleMode{0};
    static constexpr CPField<uint8_t> libelleOperator{2};
    static constexpr CPText<256> libelle{3};
    static constexpr CPField<int16_t> montantMode{260};
    static constexpr CPField<int16_t> montantType{262};
    static constexpr CPField<double> montantMin{264};
    static constexpr CPField<double> montantMax{272};
    static constexpr CPField<int16_t> dateMode{280};
    static constexpr CPText<32> dateMin{282};
    static constexpr CPText<32> dateMax{315};
    static constexpr CPField<uint8_t> prevu{348};
    static constexpr CPField<uint8_t> engage{349};
    static constexpr CPField<uint8_t> pointe{350};
    static constexpr CPField<Handle> modes{352};
    static constexpr CPField<int16_t> chequeMode{360};
    // Cheque numbers hold 7 characters, piece numbers 12.
    static constexpr CPText<8> chequeMin{362};
    static constexpr CPText<8> chequeMax{370};
    static constexpr CPField<Handle> categories{378};
    static constexpr CPField<Handle> affectations{386};
    static constexpr CPFieldArray<uint8_t, 12> mois{394};
    static constexpr CPField<Handle> tauxTVA{406};
    static constexpr CPField<int16_t> tvaMode{414};
    static constexpr CPField<int16_t> tvaType{416};
    static constexpr CPField<double> tvaMin{418};
    static constexpr CPField<double> tvaMax{426};
    static constexpr CPField<int16_t> datePointeMode{434};
    static constexpr CPText<32> datePointeMin{436};
    static constexpr CPText<32> datePointeMax{469};
    static constexpr CPField<int16_t> releveMode{502};
    // Statement numbers hold 5 characters, as in the operations.
    static constexpr CPText<6> releveMin{504};
    static constexpr CPText<6> releveMax{510};
    static constexpr CPField<int16_t> selectionMode{516};
    static constexpr CPField<uint8_t> sousOps{518};
    static constexpr CPField<int16_t> pieceMode{520};
    static constexpr CPText<13> pieceMin{522};
    static constexpr CPText<13> pieceMax{535};
    static constexpr CPField<Handle> tiers{548};
    static constexpr CPField<Handle> affaires{556};

    static constexpr CPField<Handle> kIdLists[] = {modes, categories, affectations, tauxTVA, tiers, affaires};

    // Every criterion off, every state and month included, no id lists.
    static void Init(QLMSelectionMask& mask);
    // Frees the id lists; safe on a mask built by Init.
    static void Dispose(QLMSelectionMask& mask);
    // Disposes to's lists, then makes it a copy of from with lists of its own.
    static void Copy(const QLMSelectionMask& from, QLMSelectionMask& to);
};
static_assert(sizeof(QLMSelectionMask) == 564);

// Disposes a mask's handles when it goes out of scope.
class QLMSelectionMaskHolder {
public:
    QLMSelectionMaskHolder() { QLMSelectionMask::Init(fMask); }
    ~QLMSelectionMaskHolder() { QLMSelectionMask::Dispose(fMask); }
    QLMSelectionMaskHolder(const QLMSelectionMaskHolder&) = delete;
    QLMSelectionMaskHolder& operator=(const QLMSelectionMaskHolder&) = delete;

    QLMSelectionMask& Get() { return fMask; }

private:
    QLMSelectionMask fMask;
};

// The next quote, delivery-note and invoice numbers of a shared counter
// file or of an online counter, in a dialog of their own: "OK" (enabled
// while all three are at least 1) deletes the dialog, then hands the
// numbers to the synchronisation page that opened it, which writes them at
// once; "Annuler" writes nothing.
#pragma once

#include "ui/CPSimpleFormViewDialog_T.h"

#include <cstdint>

class CPFormViewPosLongField;
class QLMUserPrefsSynchroFormView;

struct QLMCompteurPiecesData {
    int64_t devis = 1;
    int64_t bl = 1;
    int64_t facture = 1;
};

class QLMCompteurPiecesDialog : public CPSimpleFormViewDialog_T<QLMCompteurPiecesData> {
public:
    // Source 1 online counter, 2 shared counter file.
    QLMCompteurPiecesDialog(ConstStringPtr title, QLMUserPrefsSynchroFormView* page, int16_t source, int32_t devis,
                            int32_t bl, int32_t facture);
    ~QLMCompteurPiecesDialog() override;

    void LoadFromData(const QLMCompteurPiecesData& data) override;
    void SaveToData(QLMCompteurPiecesData& data) override;
    void Accept() override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;

    CPFormViewPosLongField* GetField(int index) const { return fFields[index]; }

private:
    QLMUserPrefsSynchroFormView* fPage;
    int16_t fSource;
    CPFormViewPosLongField* fFields[3] = {};
};

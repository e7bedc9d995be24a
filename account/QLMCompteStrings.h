// The string-list texts of the account, one named constant each.
#pragma once

#include <cstdint>

enum : int16_t {
    kQLMLockList = 351,          // lock-date refusals
    kQLMLockAdd = 35,            // "Impossible d'ajouter l'opération ^1 à une date antérieure ..."
    kQLMLockChange = 36,         // "Impossible de modifier l'opération ^1 car verrouillée."
    kQLMLockDelete = 37,         // "Impossible de supprimer l'opération ^1 car verrouillée."

    kQLMDialogTextsList = 353,
    kQLMChequierFinished = 5,    // "Le chéquier ^1 est terminé, souhaitez-vous saisir un nouveau chéquier ?"
    kQLMChooseChequierTitle = 30, // "Choisissez un chéquier :"
    kQLMChooseContactTitle = 60, // "Sélectionnez un contact..."
    kQLMAskOpAutoAmount = 94,    // "Modifier le montant de l'opération automatique ^1 ?"
    kQLMAskGeneratedAmounts = 95, // "Modifier le montant des opérations générées par ^1 et non pointées ?"
    kQLMAskRecalculerTva = 43,   // "Souhaitez-vous recalculer les montants de TVA ?"
    kQLMAskNomOpPredefinie = 44, // "Nom de l'opération prédéfinie ?"
    kQLMAskMontantPredefini = 45, // "Souhaitez-vous que le montant soit défini au moment de la saisie ?"
    kQLMAskNomOpAuto = 46,       // "Nom de l'opération automatique ?"
    kQLMAskNomSousOpPredefinie = 47, // "Nom de la sous-opération prédéfinie ?"
    kQLMAskMontantSousOpPredefini = 48, // the same question for a sub-operation

    kQLMContactList = 375,
    kQLMContactLabel = 74,       // "Contact ^1 : "
    kQLMChequeAnnuleLabel = 76,  // "Chèque annulé"

    kQLMPasswordList = 378,
    kQLMPasswordPrompt = 1,      // "Mot de passe pour ^1 :"
    kQLMPasswordSecondTry = 2,   // "Mauvais mot de passe, deuxième essai :"
    kQLMPasswordWrong = 3,       // "Mot de passe incorrect !"

    kQLMCompteTextsList = 430,
    kQLMPrefNameExport = 32,     // "Export comptable"
    kQLMPrefNameImport = 33,     // "Import comptable"
    kQLMPrefNameInternet = 34,   // "Internet"
    kQLMPrefNamePalm = 35,       // "PalmOS"
    kQLMChequeUnknown = 40,      // "???????"
    kQLMContactNumber1 = 42,     // "1", "2", "3"

    kQLMSplitList = 437,
    kQLMSplitAcompte = 18,       // " (acompte)"
    kQLMSplitSolde = 19,         // " (solde)"
    kQLMNoChequierMode = 14,     // "Aucun mode de paiement n'est affecté à un chéquier !"
    kQLMChooseModePrompt = 15,   // "Sélectionnez le mode"

    // Undo and redo texts of the register's changes.
    kQLMListEditsUndoList = 406,
    kQLMListActionsUndoList = 409,

    kQLMFactureList = 606,
    kQLMAskFactureSolde = 44,    // "Mettre à jour le solde de la facture ^1 ?"

    kQLMLibLabelsList = 272,
    kQLMUndefinedLabel = 2,      // "Non défini"
};

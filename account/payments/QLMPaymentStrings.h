// The string-list texts of the payment files, their check and the payment notices.
#pragma once

#include <cstdint>

enum : int16_t {
    kQLMPaymentList = 443,
    kQLMTeleKindTitle = 20,          // "Type de télétransmission"
    kQLMTeleKindVirements = 21,      // "Virements", "Prélèvements", "LCR"
    kQLMTeleSequenceTitle = 24,      // "Type de prélèvement"
    kQLMTeleSequenceFirst = 25,      // "Premier (FRST)" .. "Ponctuel (OOFF)"

    kQLMCheckEmetteur = 60,          // "Votre numéro d'émetteur ne contient pas 6 ou 13 caractères ! ..."
    kQLMCheckRaisonSociale = 61,
    kQLMCheckRIB = 62,
    kQLMCheckBanque = 63,
    kQLMCheckNotDepense = 64,        // "L'opération '^1' n'a pas une dépense !"
    kQLMCheckNotRecette = 65,
    kQLMCheckPointee = 66,
    kQLMCheckNoTiers = 67,
    kQLMCheckTiersMissing = 68,
    kQLMCheckTiersNoRIB = 69,        // "Le tiers '^1' n'a pas de RIB !"
    kQLMCheckTiersNoCompte = 70,
    kQLMCheckTiersNoMandat = 71,
    kQLMCheckTiersNoDateMandat = 72,
    kQLMCheckTiersIBAN = 73,         // "Le tiers '^1' n'a pas d'IBAN valide !"
    kQLMCheckZeroAmount = 74,        // "L'opération '^1' a un montant nul !"
    kQLMCheckNoOperation = 75,       // "Aucune opération à télétransmettre !"
    kQLMCheckCompteIBAN = 76,
    kQLMCheckCurrency = 77,
    kQLMCheckMandatTooLong = 78,

    kQLMNoticeNoEmail = 79,          // "Le tiers '^1' n'a pas d'email !"
    kQLMNoticeTitle = 80,            // "Envoi d'emails d'avis de règlements"
    kQLMNoticeNoneSent = 81,         // "Aucun mail envoyé."
    kQLMNoticeOneSent = 82,          // "Mail envoyé."
    kQLMNoticeManySent = 83,         // "^1 mails envoyés."

    kQLMTeleAskNumber = 84,          // "Numéro de remise (7 caractères) :"
    kQLMTeleAskPresentation = 85,
    kQLMTeleBadPresentation = 86,
    kQLMTeleAskEcheance = 87,
    kQLMTeleBadEcheance = 88,
    kQLMTeleAskRegler = 89,          // "Régler les opérations ?"
    kQLMTelePromptVirementsSEPA = 90, // then CFONB, debits SEPA, debits CFONB, LCR
    kQLMTeleNameVirementsXML = 95,    // then ".txt", debits ".xml", ".txt", LCR ".txt"
    kQLMCheckCompteBIC = 100,        // "Votre BIC n'est pas valide (8 ou 11 caractères). ..."
    kQLMCheckCreditorId = 101,       // "Votre identifiant créancier SEPA n'a pas une clé valide. ..."
    kQLMCheckTiersBIC = 102,         // "L'opération '^1' : le BIC du tiers n'est pas valide (8 ou 11 caractères) !"
    kQLMCheckNameTooLong = 103,      // "L'opération '^1' : le nom du tiers dépasse 70 caractères, ..."
    kQLMCheckLibelleTooLong = 104,   // "L'opération '^1' : son libellé dépasse 140 caractères, ..."
    kQLMFileNoFolder = 105,          // "Le dossier de destination de ^1 n'existe pas."
};

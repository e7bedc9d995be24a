// A developer's timing of a full walk over an account's operations and
// sub-operations, each read again by its position; the ticks are shown in
// an alert ("Erreur : N, Test de vitesse").
#pragma once

class QLMCompte;

void RunSpeedTest(QLMCompte& compte);

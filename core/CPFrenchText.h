// The French a text needs around a name: "de" elided before a vowel, one rule
// for every title and sentence that joins a name so.
#pragma once

#include <string>
#include <string_view>

// "de Pelvarion", "d'Atelier Brunet.soc", "d'Yves", "de Yokohama": "d'" before
// a vowel (accented or not, Æ and Œ too) and before a "y" that a consonant
// follows; "de " before anything else, an "h" included (it may be aspirated).
// UTF-8 in and out.
std::string CPFrenchOf(std::string_view name);

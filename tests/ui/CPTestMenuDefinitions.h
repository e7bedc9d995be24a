// Menu definitions for the tests, installed for the life of the object.
#pragma once

#include "ui/CPMenuDefinition.h"

#include <map>

// Keeps menu records in a map by id and answers Find from it, as the current menu source from
// construction until the destructor puts the previous one back. Objects whose lives overlap must
// therefore end in the reverse order of their making. The constructor does not add menu 45; a test
// that needs it calls AddColumnMenu.
class CPTestMenuDefinitions : public CPMenuDefinitionSource {
public:
    CPTestMenuDefinitions() : fPrevious(CPSetMenuDefinitionSource(this))
    {
        CPMenuDefinitionRecord sizes{"Taille", 251, 8, {}};
        int16_t index = 0;
        // The index is incremented before use, so "6" is item 1 and "24" is item 8, which agrees
        // with the 8 given to the record.
        for (const char* size : {"6", "9", "10", "11", "12", "14", "18", "24"})
            sizes.items.push_back({++index, "", size, 0, "", 0, 0});
        Add(sizes);
        // The last item's 1500 is the id of the Exporter menu added below, so the two change
        // together.
        Add({"Fichier", 129, 5,
             {{1, "line", "Nouveau groupe…", 1030, "N", 768, 0},
              {2, "line", "Nouveau compte…", 1036, "N", 2304, 0},
              {3, "sep", "", 0, "", 0, 0},
              {4, "line", "Fermer", 4, "", 256, 0},
              {5, "sub", "Exporter", 0, "", 0, 1500}}});
        // Number 4 is also in menu 129, there with an empty string where this item has W.
        Add({"Édition", 130, 2, {{1, "line", "Annuler", 11, "Z", 256, 0}, {2, "line", "Fermer", 4, "W", 256, 0}}});
        Add({"Exporter", 1500, 1, {{1, "line", "Exporter en PDF", 7777, "", 0, 0}}});
        Add({"Groupe", 1000, 1, {{1, "line", "Réglages du groupe…", 1100, "", 0, 0}}});
        Add({"Ventes", 9200, 1, {{1, "line", "Nouvelle facture", 9210, "", 0, 0}}});
    }
    ~CPTestMenuDefinitions() override { CPSetMenuDefinitionSource(fPrevious); }

    // The record is copied, and one already held under the same id is overwritten.
    void Add(const CPMenuDefinitionRecord& record) { fRecords[record.id] = record; }
    // Menu 45, the column menu of the lists' titles.
    void AddColumnMenu()
    {
        Add({"Tri colonnes liste", 45, 6,
             {{1, "line", "Critère de tri primaire croissant", 0, "", 0, 0},
              {2, "line", "Critère de tri primaire décroissant", 0, "", 0, 0},
              {3, "line", "Critère de tri secondaire croissant", 0, "", 0, 0},
              {4, "line", "Critère de tri secondaire décroissant", 0, "", 0, 0},
              {5, "line", "-", 0, "", 0, 0},
              {6, "line", "Masque la colonne", 0, "", 0, 0}}});
    }
    const CPMenuDefinitionRecord* Find(int16_t id) const override
    {
        const auto it = fRecords.find(id);
        return it == fRecords.end() ? nullptr : &it->second;
    }

private:
    CPMenuDefinitionSource* fPrevious;
    std::map<int16_t, CPMenuDefinitionRecord> fRecords;
};

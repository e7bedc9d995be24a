// Dialog definitions for the tests, in the dictionary form of the program's
// definitions, installed for the life of the object: 901, 906, 907 and 908
// as the program gives them, and 950, a dialog of every item kind with a tab
// page and a box.
#pragma once

#include "ui/CPDialogDefinition.h"

#include <map>
#include <string>

// Rows of plain values become the nested dictionaries that Find hands out by dialog id. The
// constructor makes the object the current source and fills it through Add; the destructor puts
// back the source it displaced, so objects whose lives overlap must end in the reverse order of
// their making. Rows are written as positional lists, so the field order matters and trailing
// fields may be left out: {4, 7, 83, 41, 294, 16} has an empty title and zeros after it.
struct CPTestDialogItem {
    int index;
    int type;
    int left, top, width, height;
    std::string title = {};
    int offset = 0;
    int tab = 0;
    int hOffset = 0;
    int vOffset = 0;
};

class CPTestDialogDefinitions : public CPDialogDefinitionSource {
public:
    CPTestDialogDefinitions() : fPrevious(CPSetDialogDefinitionSource(this))
    {
        // The count is passed by hand and has to be kept in step with the rows: 5 here for items 1
        // to 5.
        Add(901, "Demander", 43, 47, 435, 157, 5,
            {{1, 1, 287, 80, 100, 20, "OK"},
             {2, 3, 174, 80, 100, 20, "Annuler"},
             {3, 6, 78, 13, 312, 15, "^0"},
             {4, 7, 83, 41, 294, 16},
             {5, 9, 23, 13, 32, 32}});
        Add(906, "Progression", 114, 98, 309, 71, 2, {{1, 6, 10, 10, 288, 31, "^0"}, {2, 12, 10, 45, 290, 14}});
        Add(907, "Enumération", 134, 71, 273, 397, 3,
            {{1, 1, 135, 280, 90, 20, "OK"}, {2, 3, 30, 280, 90, 20, "Annuler"}, {3, 13, 14, 14, 220, 257}});
        Add(908, "Enumération/Edition", 90, 93, 385, 270, 8,
            {{1, 1, 252, 173, 90, 20, "OK"},
             {2, 3, 252, 142, 90, 20, "Annuler"},
             {3, 13, 14, 14, 225, 180},
             {4, 3, 252, 11, 90, 20, "Ajouter"},
             {5, 3, 252, 41, 90, 20, "Modifier"},
             {6, 3, 252, 71, 90, 20, "Dupliquer"},
             {7, 3, 252, 101, 90, 20, "Supprimer"},
             {8, 20, 259, 131, 77, 1}});
        // There are 27 rows for a count of 24: the three rows of index 0 (types 15, 18 and 19) are
        // not counted. Position decides the late fields: the 100 of row 10 is its offset, the 18
        // of row 20 its tab, and the 10 and 30 that end the Premier row are hOffset and vOffset.
        Add(950, "Essai", 0, 0, 600, 450, 24,
            {{1, 1, 300, 82, 80, 20, "OK"},
             {2, 2, 300, 110, 80, 20, "Annuler"},
             {3, 3, 300, 140, 80, 20, "Autre"},
             {4, 4, 10, 5, 100, 16, "Case"},
             {5, 5, 10, 160, 80, 16, "Un"},
             {6, 5, 10, 180, 80, 16, "Deux"},
             {7, 5, 10, 200, 80, 16, "Trois"},
             {8, 5, 10, 220, 80, 16, "Quatre"},
             {9, 7, 10, 34, 100, 16},
             {10, 10, 20, 34, 250, 16, "Mois", 100},
             {11, 11, 150, 34, 100, 16},
             {12, 6, 400, 34, 100, 16, "Texte"},
             {13, 21, 10, 250, 100, 16},
             {14, 20, 150, 250, 50, 30},
             {15, 22, 220, 250, 30, 20},
             {16, 12, 10, 280, 200, 14},
             {17, 13, 400, 100, 150, 100},
             {18, 14, 10, 300, 300, 100},
             {0, 15, 0, 0, 0, 0, "Premier", 0, 0, 10, 30},
             {19, 7, 5, 5, 80, 16},
             {20, 16, 0, 0, 0, 0, "", 0, 18},
             {21, 17, 400, 250, 150, 80},
             {0, 18, 0, 0, 0, 0},
             {22, 4, 5, 5, 80, 16, "Dans la boîte"},
             {0, 19, 0, 0, 0, 0},
             {23, 9, 500, 5, 32, 32},
             {24, 30, 500, 50, 32, 32}});
    }
    ~CPTestDialogDefinitions() override { CPSetDialogDefinitionSource(fPrevious); }

    // Nothing compares count with the number of items, and an id used before has its dictionary
    // replaced.
    void Add(int32_t id, const std::string& title, int left, int top, int width, int height, int count,
             const std::vector<CPTestDialogItem>& items, bool convert = false)
    {
        auto d = CPPropertyValue::NewDictionary();
        d->Set("title", CPPropertyValue::NewString(title));
        d->Set("count", CPPropertyValue::NewInteger(count));
        d->Set("left", CPPropertyValue::NewInteger(left));
        d->Set("top", CPPropertyValue::NewInteger(top));
        d->Set("width", CPPropertyValue::NewInteger(width));
        d->Set("height", CPPropertyValue::NewInteger(height));
        // The float is widened, so the value stored is about 1.10000002 and not the double 1.1; an
        // exact comparison must start from the same float.
        d->Set("hScale", CPPropertyValue::NewReal(double(1.1f)));
        d->Set("vScale", CPPropertyValue::NewReal(double(1.2f)));
        d->Set("convert", CPPropertyValue::NewBoolean(convert));
        // Set returns the array it has stored, so the rows are appended in place inside d, in the
        // order given.
        CPPropertyValue* array = d->Set("items", CPPropertyValue::NewArray());
        for (const CPTestDialogItem& i : items) {
            auto e = CPPropertyValue::NewDictionary();
            e->Set("index", CPPropertyValue::NewInteger(i.index));
            e->Set("type", CPPropertyValue::NewInteger(i.type));
            e->Set("left", CPPropertyValue::NewInteger(i.left));
            e->Set("top", CPPropertyValue::NewInteger(i.top));
            e->Set("width", CPPropertyValue::NewInteger(i.width));
            e->Set("height", CPPropertyValue::NewInteger(i.height));
            e->Set("title", CPPropertyValue::NewString(i.title));
            e->Set("offset", CPPropertyValue::NewInteger(i.offset));
            e->Set("tab", CPPropertyValue::NewInteger(i.tab));
            e->Set("hOffset", CPPropertyValue::NewInteger(i.hOffset));
            e->Set("vOffset", CPPropertyValue::NewInteger(i.vOffset));
            array->Append(std::move(e));
        }
        fDefinitions[id] = std::move(d);
    }

    // Null for an id that was not added. The map keeps the dictionary, so the pointer must not be
    // used after this object ends or after a new Add of the same id.
    const CPPropertyValue* Find(int32_t id) const override
    {
        const auto it = fDefinitions.find(id);
        return it == fDefinitions.end() ? nullptr : it->second.get();
    }

private:
    CPDialogDefinitionSource* fPrevious;
    std::map<int32_t, CPPropertyValue::Owned> fDefinitions;
};

// The model a file panel's list shows, over the toolkit's file model: the items' sizes and dates in French, the
// program's documents typed by their kind, and ordered by their bytes and times. The toolkit writes them in the system's locale, which it reads from the
// environment as its libraries load, before the program runs; the interface is French whatever that locale.
#pragma once

#include <QSortFilterProxyModel>

class QFileDialog;

class CPQtFrenchFileModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    // A size by its bytes (folders, which have none, first), a date by its time; the same by name.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

// The panel's list over that model (a French one of its own when none is given), its columns of sizes, kinds and
// dates as wide as their titles and what they show, the names taking the rest. Given before anything is chosen in
// the panel: later, its views still hold the toolkit model's places, which the toolkit then maps through the new model
// and warns of.
void CPQtShowFilesInFrench(QFileDialog& panel, CPQtFrenchFileModel* model = nullptr);
// Gives every file panel the toolkit draws itself, without a model of the program's over its files, the French one
// as it is shown, for as long as the application lives.
void CPQtWriteFilePanelsInFrench();

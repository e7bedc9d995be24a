// The model a file panel's list shows, over the toolkit's file model: the items' sizes and dates in French. The
// toolkit writes them in the system's locale, which it reads from the environment as its libraries load, before
// the program runs; the interface is French whatever that locale.
#pragma once

#include <QSortFilterProxyModel>

class QFileDialog;

class CPQtFrenchFileModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Gives a panel the toolkit draws itself, without a model of the program's over its files, the French one.
void CPQtWriteFileItemsInFrench(QFileDialog& panel);

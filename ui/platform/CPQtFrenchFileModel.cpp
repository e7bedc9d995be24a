#include "ui/platform/CPQtFrenchFileModel.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace {
// The columns of the toolkit's file model.
constexpr int kSizeColumn = 1, kDateColumn = 3;
} // namespace

QVariant CPQtFrenchFileModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || (index.column() != kSizeColumn && index.column() != kDateColumn))
        return QSortFilterProxyModel::data(index, role);
    const QModelIndex item = mapToSource(index);
    const QLocale french(QLocale::French, QLocale::France);
    if (index.column() == kDateColumn)
        return french.toString(files->lastModified(item), QLocale::ShortFormat);
    // A folder has no size of its own.
    if (files->isDir(item))
        return QSortFilterProxyModel::data(index, role);
    return french.formattedDataSize(files->size(item));
}

void CPQtWriteFileItemsInFrench(QFileDialog& panel)
{
    if (!panel.proxyModel())
        panel.setProxyModel(new CPQtFrenchFileModel(&panel));
}

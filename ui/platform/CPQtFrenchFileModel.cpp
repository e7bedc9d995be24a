/*
 * Shows the size, type and date columns of a file panel in French, and sorts sizes and dates by
 * their values instead of that text. An application-wide event filter sees a file dialog being
 * shown and, if it has no proxy model yet, puts this one over the toolkit's file model. From then
 * on the proxy asks the file model for the raw size, time or path of an item and leaves other
 * cells to the base class.
 */
#include "ui/platform/CPQtFrenchFileModel.h"

#include "platform/CPDocumentTypes.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QPointer>
#include <QTreeView>

namespace {
// The columns of the toolkit's file model.
constexpr int kNameColumn = 0, kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3;

// The program's documents by the kind their names give, as its desktop types them (its MIME package); none for
// any other file, which the desktop's type database names.
const char* DocumentKind(const QFileInfo& file)
{
    CPFileSpec spec;
    // A folder, or a path that does not convert, has no kind: the caller then keeps the toolkit's
    // own text.
    if (!file.isFile() || !CPUTF8PathToFileSpec(file.absoluteFilePath().toStdString(), spec))
        return nullptr;
    switch (CPGetDocumentType(spec)) {
    case CPFourCC("CPT3"): return "Compte Quillmont";
    case CPFourCC("SOC3"):
    case CPFourCC("USR3"): return "Groupe de comptes Quillmont";
    default: return nullptr;
    }
}

class FrenchPanels : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A panel that already has a proxy keeps it, so showing the same panel again changes
        // nothing.
        if (event->type() == QEvent::Show)
            if (auto* panel = qobject_cast<QFileDialog*>(watched); panel && !panel->proxyModel())
                CPQtShowFilesInFrench(*panel);
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

QVariant CPQtFrenchFileModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || index.column() < kSizeColumn || index.column() > kDateColumn)
        return QSortFilterProxyModel::data(index, role);
    // The file model accepts only its own indexes, so the proxy's index is mapped before any
    // question to it.
    const QModelIndex item = mapToSource(index);
    // The same in every panel, whatever the desktop's database says of the name (or of a file it cannot read).
    if (index.column() == kTypeColumn) {
        const char* kind = DocumentKind(files->fileInfo(item));
        return kind ? QString::fromUtf8(kind) : QSortFilterProxyModel::data(index, role);
    }
    const QLocale french(QLocale::French, QLocale::France);
    if (index.column() == kDateColumn)
        return french.toString(files->lastModified(item), QLocale::ShortFormat);
    // A folder has no size of its own.
    if (files->isDir(item))
        return QSortFilterProxyModel::data(index, role);
    return french.formattedDataSize(files->size(item));
}

bool CPQtFrenchFileModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Both indexes are already the source model's here, so unlike in data() they are not mapped.
    if (!files || (left.column() != kSizeColumn && left.column() != kDateColumn))
        return QSortFilterProxyModel::lessThan(left, right);
    if (left.column() == kSizeColumn) {
        const bool leftFolder = files->isDir(left), rightFolder = files->isDir(right);
        if (leftFolder != rightFolder)
            return leftFolder;
        // Files of 900 and 2000 bytes compare as numbers; as text, "900" would come after "1,95".
        // Two folders, or equal sizes, go on to the names.
        if (!leftFolder && files->size(left) != files->size(right))
            return files->size(left) < files->size(right);
    } else if (const QDateTime a = files->lastModified(left), b = files->lastModified(right); a != b) {
        return a < b;
    }
    return QSortFilterProxyModel::lessThan(left.siblingAtColumn(kNameColumn), right.siblingAtColumn(kNameColumn));
}

void CPQtShowFilesInFrench(QFileDialog& panel, CPQtFrenchFileModel* model)
{
    panel.setProxyModel(model ? model : new CPQtFrenchFileModel(&panel));
    // The list is found by its object name; a panel without such a child keeps its columns as they
    // are.
    if (auto* details = panel.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* titles = details->header();
        titles->setStretchLastSection(false);
        titles->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
        for (int column = kNameColumn + 1; column < titles->count(); ++column)
            titles->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

void CPQtWriteFilePanelsInFrench()
{
    // Becomes null when the application deletes the filter, so a repeated call installs no second
    // one, and a call made before the application exists can be repeated later.
    static QPointer<FrenchPanels> panels;
    if (!panels && qApp) {
        panels = new FrenchPanels(qApp);
        qApp->installEventFilter(panels);
    }
}

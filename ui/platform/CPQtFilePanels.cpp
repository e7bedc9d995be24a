#include "ui/platform/CPQtFilePanels.h"

#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "platform/CPDocumentTypes.h"
#include "ui/platform/CPQtEvents.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
// The type menu of the dialog: the program's documents by their names' extensions.
QStringList NameFilters(std::span<const OSType> types)
{
    struct Kind {
        OSType type;
        const char* filter;
    };
    static const Kind kKinds[] = {
        {CPFourCC("SOC3"), "Groupes de comptes (*.soc)"},
        {CPFourCC("USR3"), "Groupes de comptes (*.soc)"},
        {CPFourCC("CPT3"), "Comptes (*.cpt)"},
    };
    QStringList filters;
    for (OSType type : types)
        for (const Kind& kind : kKinds)
            if (kind.type == type && !filters.contains(QString::fromUtf8(kind.filter)))
                filters << QString::fromUtf8(kind.filter);
    if (!filters.isEmpty())
        filters << QStringLiteral("Tous les fichiers (*)");
    return filters;
}


QString FromPString(ConstStringPtr text)
{
    return text ? CPQtFromUTF8(CPPStringToUTF8String(text)) : QString();
}

bool SpecOf(const QString& path, CPFileSpec& out) { return CPUTF8PathToFileSpec(CPQtToUTF8(path), out); }

} // namespace

CPQtOpenFileProxyModel::CPQtOpenFileProxyModel(CPOpenFileFilter filter, QObject* parent)
    : CPQtFrenchFileModel(parent), fFilter(std::move(filter))
{
}

Qt::ItemFlags CPQtOpenFileProxyModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files || !index.isValid())
        return flags;
    const QFileInfo info = files->fileInfo(mapToSource(index));
    OSType type = 0;
    CPFileSpec spec;
    const bool readable = info.exists() && SpecOf(info.absoluteFilePath(), spec);
    if (readable && !info.isDir())
        type = CPGetDocumentType(spec);
    if (!fFilter.IsEnabled(readable, type))
        flags &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return flags;
}

CPQtFilePanels::CPQtFilePanels() : fPrevious(CPSetFilePanelServices(this)) {}

CPQtFilePanels::~CPQtFilePanels() { CPSetFilePanelServices(fPrevious); }

std::unique_ptr<QFileDialog> CPQtFilePanels::MakeDialog(Kind kind, ConstStringPtr message,
                                                        ConstStringPtr proposedName, const CPFileSpec* startFolder,
                                                        std::span<const OSType> types)
{
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setWindowTitle(FromPString(message));
    if (startFolder && !CPFileSpecIsEmpty(*startFolder))
        dialog->setDirectory(CPQtFromUTF8(CPFileSpecToUTF8Path(*startFolder)));
    switch (kind) {
    case Kind::kSave:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Enregistrer"));
        dialog->selectFile(FromPString(proposedName));
        break;
    case Kind::kFolder:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Choisir"));
        break;
    case Kind::kOpen:
    case Kind::kSelect:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setLabelText(QFileDialog::Accept,
                             kind == Kind::kOpen ? QStringLiteral("Ouvrir") : QStringLiteral("Choisir"));
        dialog->setProxyModel(new CPQtOpenFileProxyModel(CPOpenFileFilter(types), dialog.get()));
        if (const QStringList filters = NameFilters(types); !filters.isEmpty())
            dialog->setNameFilters(filters);
        break;
    }
    // After the modes, which reset the buttons' texts.
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    return dialog;
}

bool CPQtFilePanels::Run(QFileDialog& dialog, CPFileSpec& out)
{
    // A loop of its own rather than exec(): exec() leaves its loop's address in the dialog when the loop ends
    // by an exception from a handler inside it, and the dialog's end would then exit a loop that is gone.
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, [&loop] { loop.exit(); });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    loop.exec(QEventLoop::DialogExec);
    if (dialog.result() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    CPFileSpec spec;
    if (chosen.isEmpty() || !SpecOf(chosen.front(), spec))
        return false;
    out = spec;
    return true;
}

bool CPQtFilePanels::AskFileToOpen(ConstStringPtr prompt, const CPFileSpec* start, std::span<const OSType> types,
                                   CPFileSpec& out)
{
    return Run(*MakeDialog(Kind::kOpen, prompt, nullptr, start, types), out);
}

bool CPQtFilePanels::AskFileToSelect(ConstStringPtr prompt, const CPFileSpec* startFolder,
                                     std::span<const OSType> types, CPFileSpec& out)
{
    return Run(*MakeDialog(Kind::kSelect, prompt, nullptr, startFolder, types), out);
}

bool CPQtFilePanels::AskFileToSave(ConstStringPtr message, ConstStringPtr proposedName,
                                   const CPFileSpec* startFolder, OSType, CPFileSpec& out)
{
    return Run(*MakeDialog(Kind::kSave, message, proposedName, startFolder, {}), out);
}

bool CPQtFilePanels::AskFolder(ConstStringPtr message, const CPFileSpec* startFolder, CPFileSpec& out)
{
    return Run(*MakeDialog(Kind::kFolder, message, nullptr, startFolder, {}), out);
}

namespace {
// Whether the desktop names an application for the item's kind (a folder's: its file
// manager). The opener starts in the background and cannot tell: an item no
// application takes would be reported open. Without the desktop's tool, the
// opener is trusted.
bool DesktopHasApplicationFor(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}
} // namespace

// The item's folder is opened as a folder is, so a desktop without a file manager answers false here too.
bool CPQtFilePanels::RevealItem(const CPFileSpec& spec)
{
    CPFileSpec folder;
    return CPGetParentFolder(spec, folder) && OpenItem(folder);
}

// The kinds a word processor or a spreadsheet makes: the office suite prints them to the default printer. It
// ends well without a printer too, having printed nothing: a document is handed to it only where there is one.
bool CPQtFilePanels::PrintItem(const CPFileSpec& spec)
{
    if (!CPFileExists(spec) || QPrinterInfo::availablePrinterNames().isEmpty())
        return false;
    for (const char* name : {"soffice", "libreoffice"})
        if (const QString suite = QStandardPaths::findExecutable(QString::fromLatin1(name)); !suite.isEmpty())
            return QProcess::startDetached(
                suite, {QStringLiteral("--headless"), QStringLiteral("-p"), CPQtFromUTF8(CPFileSpecToUTF8Path(spec))});
    return false;
}

bool CPQtFilePanels::OpenItem(const CPFileSpec& spec)
{
    if (!CPFileExists(spec) && !CPFolderExists(spec))
        return false;
    const QString path = CPQtFromUTF8(CPFileSpecToUTF8Path(spec));
    // A folder as well: without a file manager, xdg-open starts, says "no method available" and ends, and the
    // opener has already answered true.
    if (!DesktopHasApplicationFor(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

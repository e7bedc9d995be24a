#include "ui/platform/CPQtFilePanels.h"

#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "platform/CPDocumentTypes.h"
#include "ui/platform/CPQtEvents.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>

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
    // The model over its files before anything is chosen in it.
    CPQtShowFilesInFrench(*dialog, kind == Kind::kOpen || kind == Kind::kSelect
                                       ? new CPQtOpenFileProxyModel(CPOpenFileFilter(types), dialog.get())
                                       : nullptr);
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
// An opener still running after this long has found its application: it runs it in its stead until the document is
// closed.
constexpr int kOpenerAnswerMs = 8000;

// The item handed to the desktop's opener (xdg-open), in the background; its exit status answers whether an
// application took it ("no method available" is 3, an application that failed 4), never guessed beforehand. The
// answer comes from the event loop, once. Without the opener, Qt's own answer. False when nothing could be started.
bool HandToOpener(const QString& path, CPDesktopAnswer answer)
{
    const QUrl url = QUrl::fromLocalFile(path);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    QCoreApplication* application = QCoreApplication::instance();
    if (opener.isEmpty() || !application) {
        const bool shown = QDesktopServices::openUrl(url);
        if (answer)
            answer(shown);
        return shown;
    }
    // Owned by the application: one that outlives the program is ended with it, not the application it started.
    auto* process = new QProcess(application);
    process->setProgram(opener);
    process->setArguments({QString::fromLatin1(url.toEncoded())});
    // Its words name the document: they are not kept.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto pending = std::make_shared<CPDesktopAnswer>(std::move(answer));
    // Heard from the event loop, never inside the opener's signal: the answer may show a modal alert.
    const auto say = [pending](bool shown) {
        if (!*pending)
            return;
        CPDesktopAnswer heard = std::move(*pending);
        *pending = nullptr;
        QTimer::singleShot(0, QCoreApplication::instance(), [heard = std::move(heard), shown] {
            CPQtGuard([&] { heard(shown); });
        });
    };
    QObject::connect(process, &QProcess::finished, process, [process, say](int code, QProcess::ExitStatus status) {
        say(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, say](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        say(false);
        process->deleteLater();
    });
    auto* patience = new QTimer(process);
    patience->setSingleShot(true);
    QObject::connect(patience, &QTimer::timeout, process, [say] { say(true); });
    process->start();
    patience->start(kOpenerAnswerMs);
    return true;
}
} // namespace

// The item's folder is opened as a folder is.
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

// Handed on: what the opener answers later is not heard.
bool CPQtFilePanels::OpenItem(const CPFileSpec& spec)
{
    if (!CPFileExists(spec) && !CPFolderExists(spec))
        return false;
    return HandToOpener(CPQtFromUTF8(CPFileSpecToUTF8Path(spec)), nullptr);
}

void CPQtFilePanels::OpenItemAnswering(const CPFileSpec& spec, CPDesktopAnswer answer)
{
    if (!CPFileExists(spec) && !CPFolderExists(spec)) {
        if (answer)
            answer(false);
        return;
    }
    HandToOpener(CPQtFromUTF8(CPFileSpecToUTF8Path(spec)), std::move(answer));
}

void CPQtFilePanels::RevealItemAnswering(const CPFileSpec& spec, CPDesktopAnswer answer)
{
    CPFileSpec folder;
    if (!CPGetParentFolder(spec, folder)) {
        if (answer)
            answer(false);
        return;
    }
    OpenItemAnswering(folder, std::move(answer));
}

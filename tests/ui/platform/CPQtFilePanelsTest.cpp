// The file dialogs on Qt's own dialog: the type filter of the open dialogs
// and the texts and modes of each kind, looked at without running them.
#include "ui/platform/CPQtFilePanels.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QDialogButtonBox>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CPQtFilePanelsTest : public ::testing::Test {
protected:
    CPQtFilePanelsTest()
    {
        fDir = fs::temp_directory_path() / ("qlm-panels-" + std::to_string(::getpid()));
        fs::remove_all(fDir);
        fs::create_directories(fDir / "Dossier");
        for (const char* name : {"Maison.soc", "Perso.grp", "Courant.cpt", "notes.txt"})
            std::ofstream(fDir / name) << "x";
    }
    ~CPQtFilePanelsTest() override { fs::remove_all(fDir); }

    // Whether each entry can be chosen, as "name:1 name:0 ...", in the model's order.
    std::string Enabled(std::span<const OSType> types)
    {
        QFileSystemModel files;
        QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
        const QModelIndex root = files.setRootPath(QString::fromStdString(fDir.string()));
        if (files.rowCount(root) < 5)
            loaded.wait(5000);
        CPQtOpenFileProxyModel proxy{CPOpenFileFilter(types)};
        proxy.setSourceModel(&files);
        proxy.sort(0);
        const QModelIndex proxyRoot = proxy.mapFromSource(root);
        std::string out;
        for (int row = 0; row < proxy.rowCount(proxyRoot); ++row) {
            const QModelIndex index = proxy.index(row, 0, proxyRoot);
            out += (out.empty() ? "" : " ") + index.data().toString().toStdString() + ":" +
                   ((proxy.flags(index) & Qt::ItemIsEnabled) ? "1" : "0");
        }
        return out;
    }

    // The panel of that kind shown on the folder, with the list of its details once it shows its five entries.
    static std::unique_ptr<QFileDialog> ShownPanel(CPQtFilePanels::Kind kind, const fs::path& folder,
                                                   QTreeView*& details)
    {
        CPFileSpec start;
        CPUTF8PathToFileSpec(folder.string(), start);
        const unsigned char message[] = "\x0BOuvrir ceci";
        auto panel = CPQtFilePanels::MakeDialog(kind, message, nullptr, &start, {});
        panel->show();
        details = panel->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (details) {
            EXPECT_TRUE(QTest::qWaitFor([details] { return details->model()->rowCount(details->rootIndex()) == 5; }));
        }
        return panel;
    }

    fs::path fDir;
};

TEST_F(CPQtFilePanelsTest, OpenFilterEnablesTheGivenTypesFoldersAndUntypedFiles)
{
    const OSType groups[] = {CPFourCC("SOC3"), CPFourCC("USR3")};
    EXPECT_EQ(Enabled(groups), "Courant.cpt:0 Dossier:1 Maison.soc:1 Perso.grp:1 notes.txt:1");
    const OSType comptes[] = {CPFourCC("CPT3")};
    EXPECT_EQ(Enabled(comptes), "Courant.cpt:1 Dossier:1 Maison.soc:0 Perso.grp:0 notes.txt:1");
    EXPECT_EQ(Enabled({}), "Courant.cpt:1 Dossier:1 Maison.soc:1 Perso.grp:1 notes.txt:1");
}

TEST_F(CPQtFilePanelsTest, FilterRule)
{
    const OSType groups[] = {CPFourCC("SOC3")};
    const CPOpenFileFilter filter(groups);
    EXPECT_TRUE(filter.IsEnabled(true, CPFourCC("SOC3")));
    EXPECT_FALSE(filter.IsEnabled(true, CPFourCC("CPT3")));
    EXPECT_TRUE(filter.IsEnabled(false, CPFourCC("CPT3"))); // attributes unreadable
    EXPECT_TRUE(filter.IsEnabled(true, 0));
    EXPECT_TRUE(filter.IsEnabled(true, OSType(0x80000000u))); // a negative code
    EXPECT_TRUE(CPOpenFileFilter().IsEnabled(true, CPFourCC("CPT3")));
}

TEST_F(CPQtFilePanelsTest, DialogsOfEachKind)
{
    using Kind = CPQtFilePanels::Kind;
    const OSType types[] = {CPFourCC("SOC3")};
    const unsigned char message[] = "\x0BOuvrir ceci";
    CPFileSpec start;
    CPUTF8PathToFileSpec(fDir.string(), start);

    auto open = CPQtFilePanels::MakeDialog(Kind::kOpen, message, nullptr, &start, types);
    EXPECT_TRUE(open->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(open->labelText(QFileDialog::Accept), QStringLiteral("Ouvrir"));
    EXPECT_EQ(open->labelText(QFileDialog::Reject), QStringLiteral("Annuler"));
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->windowTitle(), QStringLiteral("Ouvrir ceci"));
    EXPECT_EQ(open->directory().absolutePath().toStdString(), fDir.string());
    EXPECT_NE(dynamic_cast<CPQtOpenFileProxyModel*>(open->proxyModel()), nullptr);

    auto select = CPQtFilePanels::MakeDialog(Kind::kSelect, message, nullptr, nullptr, types);
    EXPECT_EQ(select->labelText(QFileDialog::Accept), QStringLiteral("Choisir"));

    auto folder = CPQtFilePanels::MakeDialog(Kind::kFolder, message, nullptr, nullptr, {});
    EXPECT_EQ(folder->labelText(QFileDialog::Accept), QStringLiteral("Choisir"));
    EXPECT_EQ(folder->fileMode(), QFileDialog::Directory);

    auto save = CPQtFilePanels::MakeDialog(Kind::kSave, message, nullptr, &start, {});
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    // No proposed name: only the start folder is selected.
    ASSERT_FALSE(save->selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(save->selectedFiles().front()).absoluteFilePath().toStdString(), fDir.string());
    const unsigned char name[] = "\x0FRudavar Soci\x8Et\x8E";
    auto named = CPQtFilePanels::MakeDialog(Kind::kSave, message, name, &start, {});
    ASSERT_FALSE(named->selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(named->selectedFiles().front()).fileName(), QString::fromUtf8("Rudavar Soci\u00e9t\u00e9"));
}

// The panels order their files by size in bytes and by date in time, whatever their French texts read ("20 octets"
// before "3 octets", "01/03/2026" before "30/06/2024" as texts), and show with no warning of the toolkit's: the open
// panels and the save panels alike, with every panel of the application given the French texts as it shows.
TEST_F(CPQtFilePanelsTest, PanelsSortSizesByBytesAndDatesByTimesAndWarnOfNothing)
{
    const fs::path folder = fDir / "Tri";
    fs::create_directories(folder);
    struct File {
        const char* name;
        qint64 bytes;
        QDate modified;
    };
    for (const File& file : {File{"a.txt", 123456, QDate(2026, 3, 1)}, File{"b.txt", 20, QDate(2026, 1, 15)},
                             File{"c.txt", 3, QDate(2025, 11, 2)}, File{"d.txt", 5000, QDate(2026, 12, 20)},
                             File{"e.txt", 900, QDate(2024, 6, 30)}}) {
        QFile out(QString::fromStdString((folder / file.name).string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Written out before the time is set, which the writing would renew.
        ASSERT_TRUE(out.write(QByteArray(file.bytes, 'x')) == file.bytes && out.flush());
        ASSERT_TRUE(out.setFileTime(QDateTime(file.modified, QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    // The toolkit's warnings while it lives.
    static QStringList warnings;
    struct Heard {
        Heard()
            : previous(qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                  // The offscreen platform's own, which no desktop says.
                  if (type != QtDebugMsg && type != QtInfoMsg &&
                      !text.startsWith(QStringLiteral("This plugin does not support")))
                      warnings << text;
              }))
        {
            warnings.clear();
        }
        ~Heard() { qInstallMessageHandler(previous); }
        QtMessageHandler previous;
    } heard;
    CPQtWriteFilePanelsInFrench();
    using Kind = CPQtFilePanels::Kind;
    for (Kind kind : {Kind::kOpen, Kind::kSave}) {
        QTreeView* details = nullptr;
        auto panel = ShownPanel(kind, folder, details);
        ASSERT_NE(details, nullptr);
        const auto sortedBy = [details](int column) {
            details->sortByColumn(column, Qt::AscendingOrder);
            QStringList names;
            for (int row = 0; row < details->model()->rowCount(details->rootIndex()); ++row)
                names << details->model()->index(row, 0, details->rootIndex()).data().toString();
            return names.join(u' ');
        };
        const char* what = kind == Kind::kOpen ? "open" : "save";
        EXPECT_EQ(sortedBy(1).toStdString(), "c.txt b.txt e.txt d.txt a.txt") << what;
        EXPECT_EQ(sortedBy(3).toStdString(), "e.txt c.txt b.txt a.txt d.txt") << what;
        // As the file system reports the time set: a clock moved for the whole run (tools/test-at-date.sh) moves
        // it too.
        const QString shown = QFileInfo(QString::fromStdString((folder / "e.txt").string()))
                                  .lastModified()
                                  .toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        EXPECT_EQ(details->model()->index(0, 3, details->rootIndex()).data().toString().toStdString(),
                  shown.toStdString()) << what;
        panel->hide();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// The program's documents are typed as its desktop types them, in the open and in the save panel alike, whatever
// the desktop's type database knows of their names or can read of them: an account "Compte Quillmont" in both.
TEST_F(CPQtFilePanelsTest, ADocumentIsTypedByItsKindInEveryPanel)
{
    using Kind = CPQtFilePanels::Kind;
    for (Kind kind : {Kind::kOpen, Kind::kSave}) {
        QTreeView* details = nullptr;
        auto panel = ShownPanel(kind, fDir, details);
        ASSERT_NE(details, nullptr);
        std::map<std::string, std::string> types;
        for (int row = 0; row < details->model()->rowCount(details->rootIndex()); ++row)
            types[details->model()->index(row, 0, details->rootIndex()).data().toString().toStdString()] =
                details->model()->index(row, 2, details->rootIndex()).data().toString().toStdString();
        const char* what = kind == Kind::kOpen ? "open" : "save";
        EXPECT_EQ(types["Courant.cpt"], "Compte Quillmont") << what;
        EXPECT_EQ(types["Maison.soc"], "Groupe de comptes Quillmont") << what;
        EXPECT_EQ(types["Perso.grp"], "Groupe de comptes Quillmont") << what;
        EXPECT_NE(types["notes.txt"].find("Quillmont"), 0u) << what << ": " << types["notes.txt"];
        EXPECT_FALSE(types["Dossier"].empty()) << what;
        panel->hide();
    }
}

// A dialog left by Escape answers no file; one whose loop ends by an exception thrown inside it keeps no
// loop of its own that is gone (its end would exit it): it runs again, and Escape leaves it again.
TEST_F(CPQtFilePanelsTest, ADialogLeftByEscapeOrAnExceptionKeepsNoLoop)
{
    const OSType types[] = {CPFourCC("SOC3")};
    const unsigned char message[] = "\x0BOuvrir ceci";
    auto dialog = CPQtFilePanels::MakeDialog(CPQtFilePanels::Kind::kOpen, message, nullptr, nullptr, types);
    const auto escapeSoon = [&] {
        QTimer::singleShot(50, dialog.get(), [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog->focusWidget() ? dialog->focusWidget() : dialog.get(), &escape);
        });
    };
    CPFileSpec chosen;
    escapeSoon();
    EXPECT_FALSE(CPQtFilePanels::Run(*dialog, chosen));
    EXPECT_FALSE(dialog->isVisible());
    QTimer::singleShot(50, dialog.get(), [] { throw std::runtime_error("inside the dialog"); });
    EXPECT_THROW(CPQtFilePanels::Run(*dialog, chosen), std::runtime_error);
    escapeSoon();
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    dialog.reset();
}

} // namespace

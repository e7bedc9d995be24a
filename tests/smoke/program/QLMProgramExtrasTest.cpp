// The group's "Extras": VAT return and justification, the journals, ledger and trial balance, fixed
// assets, the chart of accounts and its exchange, the accounting file, the closing's totals, fees, the
// accounting export.
//   dossiercomptable "Dossier comptable…" of "Extras": its assistant's pages
//           answered, the file printed to a PDF with the firm typed in
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "account/QLMModule.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "business/analysis/QLMUserImmos.h"
#include "business/analysis/QLMUserPlan.h"
#include "business/reports/QLMHonorairesReport.h"
#include "business/reports/QLMTVAReport.h"
#include "business/reports/QLMTotauxReport.h"
#include "business/vat/QLMCalculTVAItem.h"
#include "business/vat/QLMUserTVA.h"
#include "core/CPCommandHandler.h"
#include "core/CPDate.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/framework/QLMMainWindowPrintPreviewDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeCalculTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeDeclarationsTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeHonorairesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeImmobilisationsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeJustificationTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePlanComptableDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTotauxDisplay.h"
#include "records/CategorieRecords.h"
#include "records/Immobilisation.h"
#include "records/OperationRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/platform/CPQtPrintInfo.h"
#include "ui/tables/CPTableSelection.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace program_test {
namespace {

// quit() does nothing before the main loop runs: it is asked until the program ends.
// The accounting export: the records of every open account given account
// numbers first (the example's have none), so that the build reports nothing.
template <class R, class Field>
void NumberRecords(CPResourceSet* set, Field field, const std::function<std::string(const R&, ResID)>& number)
{
    // A missing set counts as one with nothing to number, so callers may hand over whatever their
    // getter returns.
    if (!set)
        return;
    // Positions in a set run from 1. The count is read once, which holds because the loop rewrites
    // records in place and neither adds nor removes one.
    for (int16_t i = 1, count = set->CountResources(); i <= count; ++i) {
        // The position only serves to walk the set; reading, writing and the number itself go by
        // the record's id, which need not equal the position.
        const ResID id = set->GetIdAtIndex(i);
        R record;
        // The record is cleared, then read whole. One that cannot be read is passed over, so that
        // a cleared record is never written over what the set holds.
        record.Clear();
        if (!set->TryReadResource(id, &record, int32_t(sizeof(R))))
            continue;
        // The string that number() returns lives to the end of this statement, which is as long as
        // the view on it may be used.
        record.SetText(field, std::string_view(number(record, id)));
        // The whole record goes back under its own id, so that its other fields keep what was
        // read.
        set->WriteResource(id, &record, int32_t(sizeof(R)));
    }
}

// Gives each record of the account a number made of a fixed prefix and its id: category 12 of type
// 2 gets "70612", of any other type "60612". As the id ends the number, two records of one set
// never share one. A number already there is replaced, and a second call gives the same numbers
// again.
void NumberAccountRecords(QLMCompte& compte)
{
    // Type 2 picks "706"; every other type falls to "606".
    NumberRecords<Categorie>(compte.GetCategoriesSet(), Categorie::noCompte, [](const Categorie& c, ResID id) {
        return (c.Get(Categorie::type) == 2 ? "706" : "606") + std::to_string(id);
    });
    // Type 1 picks "411", the prefix GroupPlanScenario also expects for a client of type 1; every
    // other type falls to "401".
    NumberRecords<UserTiers>(compte.GetTiersSet(), UserTiers::noCompte, [](const UserTiers& t, ResID id) {
        return (t.Get(UserTiers::type) == 1 ? "411" : "401") + std::to_string(id);
    });
    // The rate's content plays no part here: rate 3 gets "44563" whatever its percentage.
    NumberRecords<TauxTVA>(compte.GetTauxTVASet(), TauxTVA::noCompte,
                           [](const TauxTVA&, ResID id) { return "4456" + std::to_string(id); });
}

// "Compte courant" shown and given the Pro option, the group's accounts with it opened and their
// categories, third parties and VAT rates numbered; the open accounts, none without a group.
std::vector<QLMCompte*> OpenNumberedProBook(QMainWindow* window)
{
    // Stays empty on each early return, which is what the scenarios test before they go on. The
    // pointers are only borrowed: nobody here deletes the accounts.
    std::vector<QLMCompte*> open;
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    if (!display)
        return open;
    QLMCompte& compte = display->GetDisplayCompte();
    // The cast gives null both for an account without a group and for a group of another class;
    // the check reports either.
    auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup());
    Check(group != nullptr, "the account is in its group");
    if (!group)
        return open;
    // The order counts: the account is put in kind 12, then the accounts of that kind are opened,
    // then the open ones are gathered. Gathered earlier, the list would lack those the second call
    // opens.
    group->SetOpenCompteOfKind(compte, 12, true);
    group->OpenRudavarOfKind(12, false);
    group->GetOpenRudavar(open);
    // All the open accounts are numbered, not just the one shown, since the group's reports and
    // exports walk several of them.
    for (QLMCompte* each : open)
        NumberAccountRecords(*each);
    return open;
}

// "Compte courant"'s "Liste" ▸ "Export comptable…" writes a "CCMX Winner" file; the group's
// "Extras" ▸ "Export comptable…" offers "FEC" and writes it (program_test.sh checks it).
void ExportComptableScenario(QMainWindow* window)
{
    // Nothing can be exported without an open account. The call also leaves the account on show,
    // whose "Liste" menu the first export needs.
    if (OpenNumberedProBook(window).empty())
        return;
    // Env gives an empty string for an unset variable, and the paths below would then start at the
    // root: the scenario counts on the variable being set. mkpath makes the parents too and
    // accepts a folder that is already there.
    const QString folder = Env("XDG_DOCUMENTS_DIR");
    QDir().mkpath(folder);

    const QString compteFile = folder + QStringLiteral("/export-compte.txt");
    // Done while the account is in front: the click on the group's row further down changes which
    // menus the bar offers.
    ExportSeen seen = WorkExportAssistant(window, QStringLiteral("Liste"), QStringLiteral("CCMX Winner"), compteFile,
                                          QStringLiteral("export-compte"));
    Check(seen.title.contains(QStringLiteral("Assistant d'export vers votre logiciel de comptabilité")),
          QStringLiteral("\"Export comptable…\" of \"Liste\" shows the export assistant (%1)").arg(seen.title));
    // The lists are compared whole, so that a box more, a box less or another order fails as well.
    Check(seen.boxes == QStringList{QStringLiteral("Les journaux d'achat et de vente"), QStringLiteral("Le journal de banque")},
          QStringLiteral("both journals are offered (%1)").arg(seen.boxes.join(u',')));
    // Sixteen formats, "CCMX Winner" first and no "FEC", which is looked for in the group's export
    // below. value(0) gives an empty string on an empty list, where an index would be out of
    // range.
    Check(seen.formats.size() == 16 && seen.formats.value(0) == QStringLiteral("CCMX Winner") &&
              !seen.formats.contains(QStringLiteral("FEC")),
          QStringLiteral("the account's formats (%1)").arg(seen.formats.join(u',')));
    Check(seen.period && seen.saved, "\"Suite\" shows the period and the codes, \"Fin\" asks for the file");
    QFile written(compteFile);
    // A file that cannot be opened reads as empty bytes, so that the next check fails and its
    // message shows nothing written, with the questions met on the way.
    const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    // The quotes and semicolons belong to what is searched: the currency must stand alone in its
    // field, and an "EUR" inside a label does not count. Either currency will do.
    Check(bytes.contains("\";\"EUR\";\"") || bytes.contains("\";\"FRF\";\""),
          QStringLiteral("the account's entries are written (%1; %2)")
              .arg(QString::fromLatin1(bytes.left(200)), seen.questions.join(u'|')));

    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group's row");
    const QString fecFile = folder + QStringLiteral("/export-fec.txt");
    // The whole result is replaced, so that nothing seen in the account's export can pass for the
    // group's.
    seen = WorkExportAssistant(window, QStringLiteral("Extras"), QStringLiteral("FEC"), fecFile,
                               QStringLiteral("export-groupe"));
    Check(seen.formats.contains(QStringLiteral("FEC")) && seen.formats.contains(QStringLiteral("FEC (Libéral)")),
          QStringLiteral("\"Extras\" offers the FEC (%1)").arg(seen.formats.join(u',')));
    // QFileInfo gives size 0 for a file that does not exist, so that the one comparison covers
    // both a missing file and an empty one.
    Check(seen.saved && QFileInfo(fecFile).size() > 0,
          QStringLiteral("the FEC is written (%1)").arg(seen.questions.join(u'|')));
    // The path goes to standard output behind a fixed prefix for the script to find: the wording
    // is part of what the script relies on.
    std::printf("fec: %s\n", fecFile.toUtf8().constData());
}

// The group's "Extras" ▸ "Export comptable…", "FEC" with the bank journal up to 31/12/27, a period the example's
// reconciliation does not cover, the report declined, then saved: nothing is written, the user reads so and the
// report's first problem, and is asked nothing about locking the accounts, which stay as they were.
void FecNotReconciledScenario(QMainWindow* window)
{
    // The list is kept to the end, where the lock dates are read again through the same pointers:
    // the accounts must stay open throughout.
    const std::vector<QLMCompte*> open = OpenNumberedProBook(window);
    if (open.empty())
        return;
    // Taken before the first export, one date for each account in the order of open, so that the
    // two lists pair by index at the end.
    std::vector<CPDate> locks;
    for (QLMCompte* compte : open)
        locks.push_back(compte->GetLockDate());
    QDir().mkpath(Env("XDG_DOCUMENTS_DIR"));
    const QDir documents(Env("XDG_DOCUMENTS_DIR"));
    const QString fecFile = documents.filePath(QStringLiteral("fec-non-pointe.txt"));
    // Two rounds on the same file name: the report declined, then saved. The file must be missing
    // after each, so that one left there by an earlier run would fail the check, as nothing here
    // removes it.
    for (const bool saveReport : {false, true}) {
        // Selected again in each round, so that the second export starts from the group's menus
        // like the first.
        Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group's row");
        ExportChoices choices;
        // Only the end is changed: from keeps its default 01/01/20, which makes the period 2020 to
        // 2027. The bank journal must be asked for, being left out by default, and it is the one
        // the reconciliation concerns.
        choices.upto = QStringLiteral("31/12/27");
        choices.bank = true;
        // Left empty, report tells WorkExportAssistant to decline the offer; a path makes it
        // accept and save there.
        if (saveReport)
            choices.report = documents.filePath(QStringLiteral("Rapport non pointé.txt"));
        const ExportSeen seen = WorkExportAssistant(window, QStringLiteral("Extras"), QStringLiteral("FEC"), fecFile,
                                                    QStringLiteral("export-fec-non-pointe"), choices);
        // One text for all the messages of the round. The words added for the second round tell
        // the two apart in the output and match none of the phrases searched below.
        const QString said = seen.questions.join(u'|') + (saveReport ? QStringLiteral(", the report saved") : QString());
        // Both halves are needed: saved says that the file panel was answered, without which a
        // missing file would prove nothing.
        Check(seen.saved && !QFileInfo::exists(fecFile), QStringLiteral("no FEC is written (%1)").arg(said));
        // The size is tested first, so that neither index is read on a shorter list. The order is
        // checked too: the refusal with its reason comes first, the offer of the report second.
        Check(seen.questions.size() >= 2 &&
                  seen.questions[0].contains(QStringLiteral("Aucune écriture n'a été exportée, rien n'a été écrit : ")) &&
                  seen.questions[0].contains(QStringLiteral("pointage")) &&
                  seen.questions[1].contains(
                      QStringLiteral("Il y a des erreurs d'exportation, voulez-vous enregistrer le rapport ?")),
              QStringLiteral("it says that none was written and why, then offers the report (%1)").arg(said));
        // Passes without looking in the first round, where no report is asked for; in the second,
        // the file must exist and hold something.
        Check(!saveReport || QFileInfo(choices.report).size() > 0, QStringLiteral("the report is saved (%1)").arg(said));
        // Looks through all the questions joined, wherever the one about the lock might have come.
        Check(!said.contains(QStringLiteral("verrouiller")), QStringLiteral("nothing is asked about the lock (%1)").arg(said));
        std::printf("fec refused: %s\n", qPrintable(said));
    }
    bool kept = true;
    // The accounts are paired with their dates by index. Once one differs, kept stays false and
    // the later accounts are no longer read.
    for (size_t i = 0; i < open.size(); ++i)
        kept = kept && open[i]->GetLockDate() == locks[i];
    Check(kept, "the accounts' lock dates are as they were");
}

// "Justification de TVA" of the VAT family's bar with nothing handed over: its assistant, given the second quarter
// of 2026 and "Suite", shows the preview of that quarter over the Pro accounts; the group keeps the parameters
// (record 1034, read back from the company file by the script).
void GroupJustificationScenario(QMainWindow* window)
{
    // The report runs over the open accounts, so that the scenario ends here when none could be
    // opened.
    if (OpenNumberedProBook(window).empty())
        return;
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    // Asked once the group is selected. Both the front window and its list of displays may be
    // null, and everything below follows them.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    // The header is given so that the "TVA" found is the one under "Extras", not the first row of
    // that name in the tree.
    const bool shown = ClickRow(*displays, "TVA", "Extras");
    Check(shown && front->GetDisplayId() == 3121,
          QStringLiteral("\"TVA\" of \"Extras\" (%1)").arg(front->GetDisplayId()));
    // What the handler captures by reference is declared before the timer, so that the timer,
    // destroyed first, can never fire on locals that are gone.
    QStringList seen;
    bool typed = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // One title per tick, so that a page open for three ticks appears three times in the
        // message.
        seen << modal->windowTitle();
        // An assistant may hold the fields of pages it does not show; only the visible ones are
        // the page's own.
        QList<QLineEdit*> dates;
        for (QLineEdit* field : modal->findChildren<QLineEdit*>())
            if (field->isVisible())
                dates << field;
        // findChildren follows the order of the widget tree, not the screen's. The fields are put
        // from top to bottom, so that the upper one is taken for the start of the period and the
        // next for its end.
        std::sort(dates.begin(), dates.end(), [](QLineEdit* a, QLineEdit* b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        // The dates are typed once, on the first page showing two fields at least. Later ticks
        // leave them alone, even if the same page is still there.
        if (!typed && dates.size() >= 2) {
            typed = true;
            Type(dates[0], QStringLiteral("01/04/26"));
            Type(dates[1], QStringLiteral("30/06/26"));
            // Takes the focus off the second date: Qt reports a line edit's editing as finished
            // when it loses the focus.
            dates[0]->setFocus(Qt::TabFocusReason);
            ShotPainted(modal, QStringLiteral("groupe-tva-justification-assistant"));
        }
        // Tried at each tick, pages without dates included, which is how the assistant gets from
        // page to page. The click is sent directly, so that whatever "Suite" does runs inside this
        // handler.
        if (QAbstractButton* next = ButtonOf(*modal, "Suite"); next && next->isEnabled())
            QTest::mouseClick(next, Qt::LeftButton);
    });
    // Set before the click and dropped after the wait: meanwhile the watcher leaves the assistant
    // open for the timer above. The timer starts first because an assistant running its own loop
    // would not let the click return before it ends.
    gKeepModals = true;
    timer.start(400);
    Check(ClickSegment(front, QStringLiteral("Justification de TVA")), "the bar's \"Justification de TVA\"");
    // "No modal window" is also true before the assistant opens, hence the two other conditions:
    // the dates typed and display 3123 in front.
    WaitFor([&] { return typed && !QApplication::activeModalWidget() && front->GetDisplayId() == 3123; },
            QStringLiteral("the assistant worked and the justification shown"));
    // Both are put back even when the wait missed its deadline, as WaitFor reports that and
    // returns. Left set, gKeepModals would leave later windows open.
    timer.stop();
    gKeepModals = false;
    auto* justification = dynamic_cast<QLMMainWindowGroupeJustificationTVADisplay*>(front->GetDisplay());
    Check(justification && front->GetDisplayId() == 3123 && typed,
          QStringLiteral("the assistant (%1) then display 3123 (%2)").arg(seen.join(u',')).arg(front->GetDisplayId()));
    if (!justification)
        return;
    // A reference into the report the display holds, used only while that display stays in front.
    const QLMTVAReportInfos& infos = justification->GetReport().GetInfos();
    // The same quarter as typed: "01/04/26" must be stored as 1 April 2026 and "30/06/26" as 30
    // June 2026, day and month in that order and the year in the right century.
    Check(CPDatesEqual(infos.Get(QLMTVAReportInfos::debut), CPMakeDate(1, 4, 2026), false) &&
              CPDatesEqual(infos.Get(QLMTVAReportInfos::fin), CPMakeDate(30, 6, 2026), false) &&
              infos.Get(QLMTVAReportInfos::whichRudavar) == 1,
          "for the second quarter of 2026 over the Pro accounts");
    // The example's book has no VAT line in that quarter: the page of header and footer.
    QLMMainWindowPrintPreviewDisplay& preview = *justification;
    Check(preview.GetPageCount() == 1, QStringLiteral("its one page (%1)").arg(preview.GetPageCount()));
    // The four values the script compares with the stored record, in this order. The casts give
    // printf the very types its conversions expect, whatever the fields' own types are.
    std::printf("justification record: %u %u %d %d\n", unsigned(infos.Get(QLMTVAReportInfos::debut)),
                unsigned(infos.Get(QLMTVAReportInfos::fin)), int(infos.Get(QLMTVAReportInfos::whichRudavar)),
                int(infos.Get(QLMTVAReportInfos::sortByDateTva)));
    Shot(window, QStringLiteral("groupe-tva-justification-assistee"));
    // "Imprimer…" of the preview prints the justification as text, not pictures of its pages.
    const QString printed = PrintedText(window, QStringLiteral("the VAT justification"), false);
    // The title is looked for in what pdftotext extracts, which finds no letters in a picture of a
    // page. It holds both dates, so that it also shows which period was printed.
    Check(printed.contains(QStringLiteral("Totaux de TVA du 01/04/26 au 30/06/26")),
          QStringLiteral("the printed justification reads as text (%1)").arg(printed.simplified().left(160)));
}

// "TVA" of "Extras": the VAT return under the VAT bar ("Calcul de TVA"), its strip and menus, the boxes
// from "Ventes, prestations de service" by period; the period of "Facture 2026-001" selected and
// "Justification" shows that period's justification (3123) with no dialog; "Déclarations…" of "TVA"
// shows the declarations (3124), none yet.
void GroupTVAScenario(QMainWindow* window)
{
    // The accounts are opened and numbered first, then given the kind of the VAT return, all
    // before the group's display is asked for.
    const std::vector<QLMCompte*> open = OpenNumberedProBook(window);
    if (open.empty())
        return;
    // The sale is looked for in the first of the open accounts, and the group is reached through
    // the same one.
    QLMCompte& compte = *open.front();
    auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup());
    if (!group)
        return;
    // The VAT return reads the accounts of its kind: "Compte courant" among them, with a rate of its own
    // at "Facture 2026-001", as its dialogs would leave them.
    for (QLMCompte* each : open)
        group->SetOpenCompteOfKind(*each, QLMUserTVA::kKind, true);
    // The rate is created first, as the argument, then given to the sale. The date handed back is
    // what later finds the sale's column; 0 means that the sale did not take the rate.
    const CPDate sold = GiveTheSaleItsRate(compte, AddVATRate(*compte.GetTauxTVASet(), "taux normal", 20));
    Check(sold != 0, "\"Facture 2026-001\" takes the account's rate");

    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    const bool clicked = ClickRow(*displays, "TVA", "Extras");
    // The display is read again from the window after the click, as the one shown before belongs
    // to another entry.
    auto* vat = dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(front->GetDisplay());
    Check(clicked && front->GetDisplayId() == 3121 && vat,
          QStringLiteral("\"TVA\" of \"Extras\" shows display 3121 (%1)").arg(front->GetDisplayId()));
    if (!vat)
        return;
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    // Two numbers for one place: the window shows display 3121 while the bar's selected segment is
    // 3122. The justification further down bears 3123 in both.
    Check(bar && bar->GetSelectedDisplay() == 3122,
          QStringLiteral("the bar selects \"Calcul de TVA\" (%1)").arg(bar ? bar->GetSelectedDisplay() : 0));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("TVA")), QStringLiteral("the menu \"TVA\" (%1)").arg(menus.join(u',')));
    Check(ButtonOf(*window, "Justification") && ButtonOf(*window, "Nouvelle déclaration"),
          "the strip's \"Justification\" and \"Nouvelle déclaration\"");
    Str255 text;
    bool extra = false;
    // Rows are numbered from 1. The title comes as a Pascal string in the program's own encoding
    // and is turned into UTF-8 before it is compared.
    vat->GetRows().GetItemTitle(1, text, &extra, nullptr);
    const QString first = QString::fromStdString(CPPStringToUTF8String(text));
    Check(first.startsWith(QStringLiteral("Ventes, prestations de service")),
          QStringLiteral("the first box (%1)").arg(first));
    // The column of the sale's period.
    int16_t column = 0;
    // Periods are numbered from 1, so that 0 can mean "none found". Both ends belong to a period:
    // a sale on its first or its last day is inside. The number of the period is also the number
    // of its column.
    for (int32_t i = 1; i <= vat->CountPeriods(); ++i) {
        QLMCalculTVAItem item;
        if (vat->GetPeriod(i, item) && item.GetStartDate() <= sold && sold <= item.GetEndDate())
            column = int16_t(i);
    }
    Check(column != 0, QStringLiteral("a column holds the sale's period (%1 periods)").arg(vat->CountPeriods()));
    Shot(window, QStringLiteral("groupe-tva"));
    // Column 0 does not exist: without a period there is nothing to select, and the rest is left
    // out.
    if (!column)
        return;
    // Read again because the loop's item ended with the loop. Its two dates are what the
    // justification must show later.
    QLMCalculTVAItem period;
    vat->GetPeriod(column, period);
    // A cell of the column: no justification, declaration or carried gap; the whole column: "Justification".
    CPTableSelection& selection = *vat->GetTableViewOfDisplay()->GetSelection();
    // The column comes first, then the line: one cell at the top of the sale's column.
    selection.SelectCell(column, 1);
    // The commands' states are asked of the display as they are read: what the selection leaves holds still.
    const auto enabledOf = [vat] {
        // The answer is a digit for each command, such as "0,0,0" when all three are off, so that
        // two looks can be compared as plain text.
        QStringList enabled;
        for (CPCommandID command : {3950, 3953, 3954}) {
            bool on = false, marked = false;
            vat->GetCommandStatus(command, on, marked);
            enabled << QString::number(on);
        }
        return enabled.join(u',');
    };
    // The three commands are expected to be off, and nothing announces that a command stays off:
    // the wait is for an answer that no longer changes.
    WaitSettled(enabledOf, QStringLiteral("the commands with a cell selected, still"));
    QStringList enabledWithCell;
    // Read once more now that it holds still, this time keeping the numbers of the enabled
    // commands, so that a failure names the culprits.
    for (CPCommandID command : {3950, 3953, 3954}) {
        bool enabled = false, marked = false;
        vat->GetCommandStatus(command, enabled, marked);
        if (enabled)
            enabledWithCell << QString::number(command);
    }
    Check(enabledWithCell.isEmpty(),
          QStringLiteral("a cell selected disables 3950, 3953, 3954 (enabled: %1)").arg(enabledWithCell.join(u',')));
    // The whole column instead of one cell: this is what makes the period itself the selection,
    // and the strip's button follows it.
    selection.SelectColumn(column, 0);
    // The button is looked up again at each look, so that no pointer is kept while the strip
    // brings its states up to date.
    WaitFor([window] {
        QAbstractButton* justify = ButtonOf(*window, "Justification");
        return justify && justify->isEnabled();
    }, QStringLiteral("\"Justification\" enabled on the column"));
    // A modal window would hold up the click until somebody closed it. The timer closes each one
    // it meets and counts it, and the count must still be 0 at the end.
    int dialogs = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++dialogs;
            CloseModal(modal);
        }
    });
    watch.start(300);
    // Click returns false when no such button is visible. The value is kept for the check, which
    // comes once the display has had its time to change.
    const bool justified = Click(*window, "Justification");
    // The display is asked for as well as its number, since the code below uses it at once.
    WaitFor([front] { return front->GetDisplayId() == 3123 && front->GetDisplay(); }, QStringLiteral("the justification"));
    // A dialog would come in the display's own time: none while what a user sees settles.
    WaitSettled([window] { return State(window); }, QStringLiteral("the justification shown, still"));
    watch.stop();
    auto* justification = dynamic_cast<QLMMainWindowGroupeJustificationTVADisplay*>(front->GetDisplay());
    Check(justified && justification && front->GetDisplayId() == 3123,
          QStringLiteral("\"Justification\" shows display 3123 (%1)").arg(front->GetDisplayId()));
    Check(dialogs == 0, QStringLiteral("without a dialog (%1)").arg(dialogs));
    if (justification) {
        const QLMTVAReportInfos& infos = justification->GetReport().GetInfos();
        // The justification must have taken its period from the selected column, not from dates
        // kept by the group or from a default.
        Check(CPDatesEqual(infos.Get(QLMTVAReportInfos::debut), period.GetStartDate(), false) &&
                  CPDatesEqual(infos.Get(QLMTVAReportInfos::fin), period.GetEndDate(), false) &&
                  infos.Get(QLMTVAReportInfos::whichRudavar) == 1 && infos.Get(QLMTVAReportInfos::sortByDateTva) == 1,
              "for the column's period, both options 1");
        const auto& items = justification->GetReport().GetItems();
        // The text is built before the local buffer goes away, so that the lambda can be called
        // twice in one message.
        const auto dateText = [](CPDate date) {
            Str255 text;
            return QString::fromStdString(CPPStringToUTF8String(CPDateToPString(date, text)));
        };
        // A single line naming the sale is enough. This is where the rate given at the start
        // counts: it ties the sale to the VAT the report lists.
        Check(std::any_of(items.begin(), items.end(),
                          [](const QLMTVAReportItem& item) { return item.label.find("Facture 2026-001") != std::string::npos; }),
              QStringLiteral("the justification lists the sale (%1 lines, %2 to %3)")
                  .arg(items.size())
                  .arg(dateText(infos.Get(QLMTVAReportInfos::debut)), dateText(infos.Get(QLMTVAReportInfos::fin))));
        QLMMainWindowPrintPreviewDisplay& preview = *justification;
        Check(preview.GetPageCount() >= 1 && preview.GetCurrentPage() == 1,
              QStringLiteral("its page 1 shows (%1 pages)").arg(preview.GetPageCount()));
        // The count of pages does not tell whether anything is on them: the dark pixels of the
        // preview are counted too, and more than 100 are asked, so that a few stray points do not
        // pass for a text.
        const int ink = InkOf(PaneWidget(preview.GetPreviewView()));
        Check(ink > 100, QStringLiteral("the page is drawn, not blank (%1 dark points)").arg(ink));
        // The pointers are compared first: if the window had made itself a new bar, the old
        // pointer would not be followed.
        Check(bar == front->GetSegmentBar() && bar->GetSelectedDisplay() == 3123,
              "the bar selects \"Justification de TVA\"");
        // The strip belongs to the return's display: a button still there would mean that the old
        // strip stayed above the new display.
        Check(ButtonOf(*window, "Justification") == nullptr, "the return's strip is gone");
        Shot(window, QStringLiteral("groupe-tva-justification"));
    }

    // Back to the return (through another entry: "TVA" is still the one selected), then "Déclarations…" of its menu.
    ClickRow(*displays, "Clôture", "Extras");
    ClickRow(*displays, "TVA", "Extras");
    Check(dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(front->GetDisplay()) != nullptr,
          QStringLiteral("\"TVA\" shows the return again (%1)").arg(front->GetDisplayId()));
    // The item is looked up by the start of its text, which leaves the ellipsis out. It may be
    // null, so that both the check and the trigger test it.
    QAction* declarations = MenuItem(window, QStringLiteral("TVA"), QStringLiteral("Déclarations"));
    Check(declarations && declarations->isEnabled(), "\"Déclarations…\" of \"TVA\"");
    if (declarations)
        declarations->trigger();
    WaitFor([front] { return front->GetDisplayId() == 3124 && front->GetDisplay(); }, QStringLiteral("the declarations"));
    auto* list = dynamic_cast<QLMMainWindowGroupeDeclarationsTVADisplay*>(front->GetDisplay());
    Check(list && front->GetDisplayId() == 3124,
          QStringLiteral("\"Déclarations…\" shows display 3124 (%1)").arg(front->GetDisplayId()));
    if (!list)
        return;
    // The scenario never uses "Nouvelle déclaration", hence an empty list.
    Check(list->CountLinesLoaded() == 0, QStringLiteral("no declaration listed (%1)").arg(list->CountLinesLoaded()));
    // Compared letter for letter with the title the bar shows, which has no accent on
    // "Declaration".
    Check(MenusAfterEdit(window).contains(QStringLiteral("Declaration de TVA")),
          QStringLiteral("the menu \"Declaration de TVA\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    Check(front->GetSegmentBar() && front->GetSegmentBar()->GetSelectedDisplay() == 3124,
          "the bar selects \"Déclarations de TVA\"");
    Shot(window, QStringLiteral("groupe-tva-declarations"));
}

// "Extras" ▸ "Journaux…", "Grand-livre…" and "Balance…" of the group: each report's assistant,
// given the year 2026 on its first page, "Suite" twice, then the report's preview display.
void ComptaReportsScenario(QMainWindow* window)
{
    // The reports walk the accounts with the Pro option.
    const std::vector<QLMCompte*> open = OpenNumberedProBook(window);
    if (open.empty())
        return;
    for (QLMCompte* each : open) {
        // The bank's own account number, which the bank entries book on.
        QLMExportComptableInfos infos;
        // The structure gets its defaults before the account's own values are read over them.
        InitQLMExportComptableInfos(infos, false);
        each->GetExportComptableInfos(infos);
        // A copy, not a view of the field: the number is changed in it, the copy set back into
        // infos, and infos given back to the account. Without these last two steps nothing would
        // change.
        CPComptaCompte banque = infos.Get(QLMExportComptableInfos::compteBanque);
        // A number the account already has is kept; only an empty one is filled with "512000".
        if (banque.TextView(CPComptaCompte::numero).empty()) {
            banque.SetText(CPComptaCompte::numero, std::string_view("512000"));
            infos.Set(QLMExportComptableInfos::compteBanque, banque);
            each->SetExportComptableInfos(infos);
        }
    }
    // What each round needs: the start of the menu item's text, the command sent when the item
    // cannot be used, the display expected, the name of the assistant and the stem of the
    // pictures' names.
    struct Report {
        const char* item;
        CPCommandID command;
        int16_t displayId;
        const char* assistant;
        const char* file;
    };
    const Report reports[] = {
        {"Journaux", 2160, 3137, "Assistant d'édition des Journaux", "journaux"},
        {"Grand-livre", 2156, 3134, "Assistant d'édition du Grand Livre", "grand-livre"},
        {"Balance", 2157, 3135, "Assistant d'édition de la Balance", "balance"},
    };
    for (const Report& report : reports) {
        // From the group's own display, whose commands show the others.
        Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
              "the group is selected after an account");
        // The window must be active before the menu is asked: without an active window the items
        // read as disabled, and the round would fall back on the command.
        ActivateWindow(window);
        QAction* command = MenuItem(window, QStringLiteral("Extras"), QString::fromUtf8(report.item));
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        // Printed only when the item is missing. An item that is there but disabled takes the same
        // way round below, without the note.
        if (!command && front)
            std::printf("note: no \"Extras\" in the menu bar, command %d sent to the window\n", int(report.command));
        QStringList titles;
        // Despite its name, it counts the ticks with a modal window open, not the pages. After 40
        // of them, 16 seconds at 400 ms, the handler stops acting and the wait below runs to its
        // deadline.
        int pages = 0;
        bool typed = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || ++pages > 40)
                return;
            // The title and the labels together: the name of the assistant may stand in either,
            // and a question's text helps to read a failure.
            titles << modal->windowTitle() + QStringLiteral(": ") + LabelsOf(*modal).join(u' ');
            // TypePeriod is tried until it succeeds once: it answers false on a page with fewer
            // than two fields, which is then simply passed.
            if (!typed && TypePeriod(*modal, QStringLiteral("01/01/26"), QStringLiteral("31/12/26"))) {
                typed = true;
                ShotPainted(modal, QString::fromUtf8(report.file) + QStringLiteral("-periode"));
            }
            // "Suite" comes before any answer, and the return keeps it to one button per tick. The
            // click is queued, so that the next page or the report's own loop does not run inside
            // this handler.
            QAbstractButton* next = ButtonOf(*modal, "Suite");
            if (next && next->isEnabled()) {
                QMetaObject::invokeMethod(next, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
            // The first button found wins: "Non" declines a question, "OK" acknowledges an alert,
            // "Annuler" closes a window that has neither. Asking for "OK" first would accept what
            // a question offers.
            for (const char* answer : {"Non", "OK", "Annuler"})
                if (QAbstractButton* button = ButtonOf(*modal, answer)) {
                    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                    break;
                }
        });
        gKeepModals = true;
        timer.start(400);
        // The timer is already running, as the assistant may keep this call busy until it ends.
        // The item is preferred; the same command sent straight to the window stands in for it.
        if (command && command->isEnabled())
            command->trigger();
        else if (front)
            front->DoCommand(report.command);
        // The front window is asked for at each look, and typed rules out the moment before the
        // assistant opens, when no modal window shows either.
        WaitFor([&] {
            QLMMainWindow* shown = QLMMainWindow::GetFrontWindow();
            return typed && !QApplication::activeModalWidget() && shown && shown->GetDisplayId() == report.displayId;
        }, QStringLiteral("the assistant \"%1\" worked and its preview shown").arg(QString::fromUtf8(report.assistant)));
        timer.stop();
        gKeepModals = false;
        Check(titles.join(u'|').contains(QString::fromUtf8(report.assistant)),
              QStringLiteral("\"%1…\" opens \"%2\" (%3)")
                  .arg(QString::fromUtf8(report.item), QString::fromUtf8(report.assistant), titles.join(u',')));
        // Read again, since the window found before the assistant ran need not be the one in front
        // after it.
        front = QLMMainWindow::GetFrontWindow();
        auto* preview = front ? dynamic_cast<QLMMainWindowPrintPreviewDisplay*>(front->GetDisplay()) : nullptr;
        Check(front && front->GetDisplayId() == report.displayId && preview,
              QStringLiteral("the report's preview shows as display %1 (%2)")
                  .arg(report.displayId)
                  .arg(front ? front->GetDisplayId() : 0));
        // Nothing can be said of the pages without a preview; the next report is still tried.
        if (!preview)
            continue;
        // The example's book gives the entries' builder errors (its question answered "Non"), and
        // the report no line: the pages are said, not required.
        std::printf("note: the %s preview has %d pages\n", report.file, int(preview->GetRenderedPageCount()));
        Shot(window, QString::fromUtf8(report.file));
    }
}

// "Divers" of "Extras" clicked: the fixed assets' display, or null, said.
QLMMainWindowGroupeImmobilisationsDisplay* ShowImmos(QMainWindow* window)
{
    // Shared by the scenarios of the fixed assets: selects the group, then "Divers" under
    // "Extras", the header telling it from any other row of that name.
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return nullptr;
    const bool clicked = ClickRow(*displays, "Divers", "Extras");
    auto* immos = dynamic_cast<QLMMainWindowGroupeImmobilisationsDisplay*>(front->GetDisplay());
    // The check reports a wrong display but does not stop anything: the caller gets null when the
    // display is of another class, and must test for it.
    Check(clicked && front->GetDisplayId() == 3138 && immos,
          QStringLiteral("\"Divers\" of \"Extras\" shows display 3138 (%1)").arg(front->GetDisplayId()));
    return immos;
}

// "Divers" of "Extras": the fixed assets under the further extras' bar, their menus and strip; the add button's
// dialog cancelled adds nothing; an asset of 15 March 2020 listed with its years from "Au 31/12/20", its row
// selected enables "Éditer…" and the strip's delete, whose question names it and is refused; "Date de fin
// d'exercice…" answered 30/06/2026 moves the columns to 30 June.
void GroupImmosScenario(QMainWindow* window)
{
    auto* immos = ShowImmos(window);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!immos || !front)
        return;
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    // As with VAT, the bar's number is not the display's: 3139 is selected over display 3138.
    Check(bar && bar->GetSelectedDisplay() == 3139,
          QStringLiteral("the bar selects \"Immobilisations\" (%1)").arg(bar ? bar->GetSelectedDisplay() : 0));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Immobilisations")),
          QStringLiteral("the menu \"Immobilisations\" (%1)").arg(menus.join(u',')));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(edit.contains(QStringLiteral("Éditer…")) && edit.contains(QStringLiteral("Supprimer…")),
          QStringLiteral("\"Édition\" holds \"Éditer…\" and \"Supprimer…\" (%1)").arg(edit.join(u',')));
    // The buttons are found by their tool tips and may be null, which the check tests before
    // asking for their states. With no asset selected, only adding makes sense.
    QAbstractButton* add = ToolButton(window, "Ajouter une immobilisation");
    QAbstractButton* remove = ToolButton(window, "Supprimer une immobilisation");
    QAbstractButton* change = ToolButton(window, "Modifier une immobilisation");
    Check(add && remove && change && add->isEnabled() && !remove->isEnabled() && !change->isEnabled(),
          "the strip's add button enabled, delete and edit disabled without an asset");
    // The count is kept as a starting point, so that the later checks hold whatever number of
    // assets the company already has.
    CPResourceSet* assets = immos->GetAssets();
    const int16_t before = assets->CountResources();

    // The add button's dialog, cancelled.
    QString dialogTitle;
    // Set before the click, so that the watcher does not close the dialog before the look has read
    // it.
    gKeepModals = true;
    // The look is armed before the click, because the dialog's loop may keep the click from
    // returning: it runs from a timer of its own, notes the title and closes the window as Escape
    // would.
    NextModal dialog([&dialogTitle](QWidget& modal) {
        dialogTitle = modal.windowTitle();
        Shot(&modal, QStringLiteral("groupe-immos-dialogue"));
        CloseModal(&modal);
    });
    if (add)
        QTest::mouseClick(add, Qt::LeftButton);
    // The result is not needed: a missed deadline counts as a fault by itself, and the title,
    // still empty, fails the check below as well.
    dialog.Wait(QStringLiteral("the asset's dialog"));
    WaitNoModal(QStringLiteral("the asset's dialog cancelled"));
    gKeepModals = false;
    // The title shows that a dialog did open; without it, an unchanged count would also be what a
    // dead button gives.
    Check(!dialogTitle.isEmpty() && assets->CountResources() == before,
          QStringLiteral("the add button opens the asset's dialog (%1), cancelled it adds nothing").arg(dialogTitle));

    // An asset as the dialog leaves it.
    Immobilisation asset;
    // Defaults first, then the four fields the calculation needs: 10000 bought on 15 March 2020,
    // linear over 60 months, which makes 2000 a year.
    InitImmobilisation(asset);
    asset.Set(Immobilisation::dateAchat, CPMakeDate(15, 3, 2020));
    asset.Set(Immobilisation::montantAchat, 10000.0);
    asset.Set(Immobilisation::type, uint8_t(kImmoLineaire));
    asset.Set(Immobilisation::duree, int32_t(60));
    Str255 name;
    // The set is written directly, under a fresh id; the name given to the record becomes the
    // title of its row.
    assets->AddResource(assets->NewUniqueId(), CPUTF8StringToPString("Machine", name), asset.Bytes(),
                        int32_t(sizeof asset));
    // The display learns of the new record in its own time, so that the row is waited for before
    // the titles are read.
    WaitFor([immos] { return HeaderTitles(immos->GetAnalyseRows()).contains(QStringLiteral("Machine")); },
            QStringLiteral("the row \"Machine\""));
    const QStringList rows = HeaderTitles(immos->GetAnalyseRows());
    const QStringList columns = HeaderTitles(immos->GetAnalyseColumns());
    Str255 title;
    bool bold = false;
    // "Total" is not among the header's own items: it is asked for one place after them. With one
    // asset, it is item 2.
    immos->GetAnalyseRows().GetItemTitle(int16_t(rows.size() + 1), title, &bold, nullptr);
    Check(rows.contains(QStringLiteral("Machine")) && CPPStringToUTF8String(title) == "Total" && bold,
          QStringLiteral("the rows (%1), then \"Total\" (%2)")
              .arg(rows.join(u','), QString::fromStdString(CPPStringToUTF8String(title))));
    // Counted from 0 here: value(5) is the sixth column, the same that GetCellValue calls 6 below.
    // The years begin with that of the purchase, hence 2020.
    Check(columns.value(0) == QStringLiteral("Mise en service") && columns.value(5) == QStringLiteral("Au 31/12/20") &&
              columns.value(columns.size() - 1) == QStringLiteral("Plus-value"),
          QStringLiteral("the columns (%1)").arg(columns.join(u',')));
    // From a position counted from 0 to a line counted from 1; a missing row gives -1 + 1 = 0,
    // which is no line.
    const int16_t line = int16_t(rows.indexOf(QStringLiteral("Machine")) + 1);
    const double first = immos->GetTable().GetCellValue(line, 6, 1, nullptr, nullptr, nullptr);
    // 15 March to 31 December 2020 is 292 days, both included. One year of 10000 over five is
    // 2000, of which 292/365 makes 1600, and 10000 - 1600 leaves 8400. The tolerance is half a
    // cent.
    Check(std::fabs(first - 8400) < 0.005, QStringLiteral("\"Machine\" is worth 8400 at the end of 2020 (%1)").arg(first));
    Shot(window, QStringLiteral("groupe-immos"));

    CPTableSelection* selection = immos->GetTableViewOfDisplay()->GetSelection();
    if (!selection)
        return;
    // Only the selection changes here; the buttons that were disabled at the start must follow it.
    selection->SelectLine(line, 0);
    // The strip's states follow the selection at the next idle time.
    WaitFor([remove, change] { return remove && change && remove->isEnabled() && change->isEnabled(); },
            QStringLiteral("the strip's delete and edit enabled"));
    Check(remove && change && remove->isEnabled() && change->isEnabled(),
          "the asset's row selected enables the strip's delete and edit");
    QString question;
    gKeepModals = true;
    // Keeps the label that holds the question, then refuses with "Annuler". Without such a button
    // the window is closed by Escape, so that the scenario is never held up by an open question.
    NextModal deletion([&question](QWidget& modal) {
        for (QLabel* label : modal.findChildren<QLabel*>())
            if (label->text().contains(QStringLiteral("Supprimer")))
                question = label->text();
        if (!Click(modal, "Annuler"))
            CloseModal(&modal);
    });
    if (remove)
        QTest::mouseClick(remove, Qt::LeftButton);
    deletion.Wait(QStringLiteral("the delete's question"));
    WaitNoModal(QStringLiteral("the delete's question refused"));
    gKeepModals = false;
    // One more than at the start: the asset added above is still there. The question must name it,
    // which shows that the delete was aimed at the selected row.
    Check(question.contains(QStringLiteral("Supprimer l'immobilisation Machine ?")) &&
              assets->CountResources() == before + 1,
          QStringLiteral("the delete asks \"%1\" and, refused, keeps the asset").arg(question));

    // Of the date given, the day and the month move the columns. The purchase of 15 March 2020
    // comes before 30 June 2020, so that the first year end is still in 2020, at the same place as
    // before.
    const QString asked = AnswerMenuQuestion(window, QStringLiteral("Immobilisations"),
                                             QStringLiteral("Date de fin d'exercice…"), QStringLiteral("30/06/2026"));
    // The main window shows its display again on the group's news.
    immos = dynamic_cast<QLMMainWindowGroupeImmobilisationsDisplay*>(front->GetDisplay());
    // The display may be gone if the window now shows another: an empty list then fails the check
    // instead of a null pointer being followed.
    const QStringList moved = immos ? HeaderTitles(immos->GetAnalyseColumns()) : QStringList();
    Check(moved.value(5) == QStringLiteral("Au 30/06/20"),
          QStringLiteral("the year end asked (%1) moves the columns to 30 June (%2)").arg(asked, moved.join(u',')));
    Shot(window, QStringLiteral("groupe-immos-30-juin"));
}

// An amount as a table shows it ("1 200,00"; empty for 0).
double ShownAmount(ConstStringPtr text)
{
    QString digits = QString::fromStdString(CPPStringToUTF8String(text));
    digits.remove(QRegularExpression(QStringLiteral("\\s"))).replace(u',', u'.');
    return digits.isEmpty() ? 0.0 : digits.toDouble();
}

// "Ajouter une immobilisation" twice, its dialog filled by keys: "Janvier" bought 03/01/26 and "Juillet" bought
// 01/07/26, 1 200,00 each, linear over 2 years 6 months on 365 days, "OK". Each row's years depreciate 1 200,00 in
// all ("Amortissement sur période": 477,37, 480,00, 242,63 and 241,97, 480,00, 478,03), the last year leaves 0 of
// value, and each year's earlier depreciations ("A") are the sum of the years before it; the Total row likewise.
void GroupImmosWholeScenario(QMainWindow* window)
{
    // The display and its add button are both needed; ToolButton may find nothing when the strip
    // is not there.
    auto* immos = ShowImmos(window);
    QAbstractButton* add = ToolButton(window, "Ajouter une immobilisation");
    if (!immos || !add)
        return;
    // 1200 over two and a half years is 480 a year. Bought on 3 January, 2026 has 363 days: 480 x
    // 363/365 = 477,37, then 480, then the remaining 242,63. Bought on 1 July, 184 days: 241,97,
    // then 480, then 478,03. Each row adds up to 1200.
    const struct Asset {
        const char* name;
        const char* date;
        double years[3];
    } assets[] = {{"Janvier", "03/01/26", {477.37, 480, 242.63}}, {"Juillet", "01/07/26", {241.97, 480, 478.03}}};
    for (const Asset& asset : assets) {
        gKeepModals = true;
        // Made anew for each asset: the ticks that work the dialog end with this object at the end
        // of the round, before anything they read is gone.
        QObject ticks;
        auto steps = std::make_shared<ModalSteps>();
        steps->ticks = &ticks;
        // The step is known by a label of the dialog, as WorkModals looks at the labels as well as
        // the title. It counts as done only when "OK" was found enabled and its click queued, else
        // the next tick fills the dialog again.
        steps->steps = {{QStringLiteral("Prix d'acquisition"), [&asset](QWidget& dialog) {
                             // Each field is the one to the right of its label. The duration takes
                             // two: "2" after "Sur" and "6" after "ans", 2 years and 6 months.
                             const std::pair<const char*, QString> typed[] = {
                                 {"Désignation", QString::fromUtf8(asset.name)},
                                 {"Date", QString::fromUtf8(asset.date)},
                                 {"Prix d'acquisition", QStringLiteral("1200")},
                                 {"Sur", QStringLiteral("2")},
                                 {"ans", QStringLiteral("6")}};
                             // A label without a field is passed over; the amounts read from the
                             // table further down would then not match.
                             for (const auto& [label, text] : typed)
                                 if (QLineEdit* field = FieldRightOf(dialog, label))
                                     Type(field, text);
                             Shot(&dialog, QStringLiteral("groupe-immos-%1").arg(QString::fromUtf8(asset.name)));
                             return ClickQueued(dialog, "OK");
                         }}};
        // The ticks start before the click, since the dialog's loop may keep click() from
        // returning until "OK" is pressed.
        WorkModals(steps);
        add->click();
        // Both conditions count: the step done says that the dialog was filled, no modal window
        // that it has closed, so that the next asset opens its own.
        WaitFor([&steps] { return !StepsLeft(*steps) && !QApplication::activeModalWidget(); },
                QStringLiteral("the asset's dialog filled and confirmed"));
        gKeepModals = false;
    }
    // The second asset is the last one added: its row is the one worth waiting for.
    const QString name = QString::fromUtf8(assets[1].name);
    WaitFor([immos, &name] { return HeaderTitles(immos->GetAnalyseRows()).contains(name); },
            QStringLiteral("the rows \"Janvier\" and \"Juillet\""));
    const QStringList rows = HeaderTitles(immos->GetAnalyseRows());
    const QStringList columns = HeaderTitles(immos->GetAnalyseColumns());
    QLMUserImmosTable& table = immos->GetTable();
    // The cells are read directly here, outside any drawing, so that the table is told to fill its
    // cache first.
    table.FillCache();
    Str255 text;
    for (const Asset& asset : assets) {
        const int16_t line = int16_t(rows.indexOf(QString::fromUtf8(asset.name)) + 1);
        QStringList read, faults;
        double before = 0;
        // y goes through the columns "Au 31/12/26", "27" and "28", and before holds what the years
        // already passed have depreciated.
        for (int y = 0; y < 3 && line > 0; ++y) {
            const int16_t column = int16_t(columns.indexOf(QStringLiteral("Au 31/12/%1").arg(26 + y)) + 1);
            double lines[3] = {0, 0, 0}; // "V", "P", "A"
            // A cell has three lines counted from 1, kept in order: the value left, the year's
            // depreciation, the earlier ones.
            for (int16_t k = 1; k <= 3; ++k) {
                table.GetCellText(line, column, k, text, nullptr, nullptr, nullptr);
                lines[k - 1] = ShownAmount(text);
            }
            read << QStringLiteral("%1/%2/%3").arg(lines[0], 0, 'f', 2).arg(lines[1], 0, 'f', 2).arg(lines[2], 0, 'f', 2);
            // Three rules for each year: "P" is the expected amount, "A" the sum of the years
            // before, "V" what is left. For "Janvier" in 2027: P 480, A 477,37, V 1200 - 477,37 -
            // 480 = 242,63. A column that is not there is a fault too.
            if (column == 0 || std::fabs(lines[1] - asset.years[y]) > 0.005 || std::fabs(lines[2] - before) > 0.005 ||
                std::fabs(lines[0] - (1200 - before - lines[1])) > 0.005)
                faults << QStringLiteral("31/12/%1").arg(26 + y);
            // The amounts added are those shown, already rounded to the cent, so that a cent lost
            // between the years would appear in the final 1200.
            before += lines[1];
        }
        Check(line > 0 && faults.isEmpty() && std::fabs(before - 1200) < 0.005,
              QStringLiteral("\"%1\" depreciates 1200,00 in all, 0 left, each year's earlier ones the years before "
                             "(V/P/A: %2; faults: %3)")
                  .arg(QString::fromUtf8(asset.name), read.join(u' '), faults.join(u',')));
    }
    const int16_t last = int16_t(columns.indexOf(QStringLiteral("Au 31/12/28")) + 1);
    double total[3] = {0, 0, 0};
    // The Total row has a getter of its own, which takes the column and one of the same three
    // lines.
    for (int16_t k = 1; k <= 3 && last > 0; ++k) {
        table.GetCellSecondText(last, k, text, nullptr, nullptr, nullptr);
        total[k - 1] = ShownAmount(text);
    }
    // At the end of 2028 both assets are used up: V is 0, P is 242,63 + 478,03 = 720,66 and A is
    // 957,37 + 721,97 = 1679,34, which makes 2400, twice 1200.
    Check(last > 0 && std::fabs(total[0]) < 0.005 && std::fabs(total[1] + total[2] - 2400) < 0.005,
          QStringLiteral("the Total row's last year: V %1, P %2, A %3").arg(total[0]).arg(total[1]).arg(total[2]));
    // The picture is taken once the widgets have stopped moving after the new rows.
    WaitLaidOut(*window, QStringLiteral("the fixed assets"));
    Shot(window, QStringLiteral("groupe-immos-valeur-entiere"));
}

// The group's "Extras" > "Plan comptable" (the sidebar's "Clôture" of "Extras" where the bar lacks it): its display.
QLMMainWindowGroupePlanComptableDisplay* ShowPlan(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!front)
        return nullptr;
    // The menu is preferred. When its item is missing or disabled, the sidebar leads to the same
    // display, and the note says which way was taken.
    QAction* item = MenuItem(window, QStringLiteral("Extras"), QStringLiteral("Plan comptable"));
    if (item && item->isEnabled())
        item->trigger();
    else if (QTreeView* displays = Tree(window, "Affichages")) {
        std::printf("note: no \"Extras\" > \"Plan comptable\" in the bar, \"Clôture\" of the sidebar clicked\n");
        ClickRow(*displays, "Clôture", "Extras");
    }
    // The pointer the lambda returns counts as true once the cast succeeds; it is null while
    // another display, or none, is shown.
    WaitFor([front] { return dynamic_cast<QLMMainWindowGroupePlanComptableDisplay*>(front->GetDisplay()); },
            QStringLiteral("the chart of accounts"));
    auto* plan = dynamic_cast<QLMMainWindowGroupePlanComptableDisplay*>(front->GetDisplay());
    // The two ways in leave two numbers: "Clôture" of the sidebar gives 3130, and 3131 is accepted
    // as well. The class of the display is the same for both.
    Check(plan && (front->GetDisplayId() == 3130 || front->GetDisplayId() == 3131),
          QStringLiteral("the chart of accounts is shown (%1)").arg(front->GetDisplayId()));
    return plan;
}

// "Extras" > "Plan comptable" (or "Clôture" of the sidebar's "Extras"): the chart of accounts under the closing bar,
// its ten sections from "Compte de banque" to "Rudavar d'épargne", the group's column and one per account, the menu
// "Plan comptable" and the strip's "Numérotation automatique", which numbers the unnumbered clients.
void GroupPlanScenario(QMainWindow* window)
{
    auto* plan = ShowPlan(window);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!plan || !front)
        return;
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    // Whichever way the display was opened, the bar must have 3131 selected.
    Check(bar && bar->GetSelectedDisplay() == 3131,
          QStringLiteral("the bar selects \"Plan comptable\" (%1)").arg(bar ? bar->GetSelectedDisplay() : 0));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Plan comptable")),
          QStringLiteral("the menu \"Plan comptable\" (%1)").arg(menus.join(u',')));
    const QStringList rows = HeaderTitles(plan->GetAnalyseRows());
    Check(rows.value(0) == QStringLiteral("Compte de banque") && rows.contains(QStringLiteral("Rudavar d'épargne")),
          QStringLiteral("the sections from \"Compte de banque\" to \"Rudavar d'épargne\" (%1)").arg(rows.join(u',')));
    // The qualified call takes the GetGroup of QLMUserPlan, whatever other function of that name
    // the display inherits.
    QLMUserPreferences& group = plan->QLMUserPlan::GetGroup();
    const int16_t accounts = int16_t(group.CountRudavarOfKind(QLMUserPlan::kKind));
    // One column for the group itself, then one for each account of that kind: three accounts make
    // four columns.
    Check(plan->GetAnalyseColumns().CountItems() == accounts + 1,
          QStringLiteral("the group's column and one per account (%1 for %2)")
              .arg(plan->GetAnalyseColumns().CountItems())
              .arg(accounts));
    QAbstractButton* numbering = ButtonOf(*window, "Numérotation automatique");
    Check(numbering && numbering->isEnabled(), "the strip's \"Numérotation automatique\" is enabled");
    Shot(window, QStringLiteral("groupe-plan-comptable"));

    // A client without a number, numbered by the strip's button.
    UserTiers client;
    // A client is type 1, and its number is left as InitUserTiers sets it, so that the strip's
    // button has something to number.
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    CPResourceSet* tiers = group.GetTiersSet();
    Str255 name;
    // The id is 0 when the group has no set; every use of it below first tests the set.
    const ResID id = tiers ? tiers->NewUniqueId() : 0;
    if (tiers)
        tiers->AddResource(id, CPUTF8StringToPString("Client sans numéro", name), client.Bytes(),
                           int32_t(sizeof client));
    if (numbering)
        QTest::mouseClick(numbering, Qt::LeftButton);
    // The stored record is polled, not the screen: it is the number kept by the group that counts.
    // A record that cannot be read only means another look.
    WaitFor([tiers, id] {
        UserTiers numbered;
        return tiers && tiers->TryReadResource(id, &numbered, int32_t(sizeof numbered)) &&
               !numbered.TextView(UserTiers::noCompte).empty();
    }, QStringLiteral("the new client numbered"));
    // Read once more for the check, so that the message can show the number, or nothing when the
    // record could not be read.
    UserTiers after;
    const bool read = tiers && tiers->TryReadResource(id, &after, int32_t(sizeof after));
    const std::string number = read ? std::string(after.TextView(UserTiers::noCompte)) : std::string();
    // rfind from position 0 is a test of the beginning: "411", as for any client, then three
    // characters at least, as in "411001".
    Check(number.rfind("411", 0) == 0 && number.size() >= 6,
          QStringLiteral("the new client is numbered (%1)").arg(QString::fromStdString(number)));
    Shot(window, QStringLiteral("groupe-plan-comptable-numerote"));
}

// A chart assistant of the menu "Plan comptable", chosen with the pointer and worked
// from a timer: on its page the layout's button and the boxes named clicked, then
// "Suite" (Return when asked); the file panel answered with path (saved or
// opened); alerts recorded and answered "OK". What the page and the alerts said.
struct PlanRun {
    // title, page and buttons are what the format page showed before anything was clicked on it.
    QString title, page;
    QStringList buttons, alerts;
    // True once a file panel has been answered; it says nothing of what was written or read.
    bool file = false;
};

// Each tick handles the one modal window in front, by its kind: a file panel, the page that asks
// for the format, or anything else, taken for an alert. The page takes two ticks, one for the
// clicks and one for the picture and "Suite". The caller gets what was seen, never a verdict.
PlanRun WorkPlanAssistant(QMainWindow* window, const QString& command, const QString& layout,
                          const QStringList& boxes, bool returnKey, const QString& path, const QString& shot)
{
    PlanRun run;
    QTimer timer;
    int ticks = 0;
    // clicked and pageDone mark the two stages of the format page, each done once however many
    // ticks it stays open.
    bool pageDone = false, clicked = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A page left open too long is quit, another window closed.
        if (++ticks > 200) {
            // ticks counts for the whole run, all windows together: 200 of them at 300 ms are 60
            // seconds. From then on, each tick only quits or closes what is open.
            if (QAbstractButton* quit = ButtonOf(*modal, "Quitter"))
                QMetaObject::invokeMethod(quit, &QAbstractButton::click, Qt::QueuedConnection);
            else
                CloseModal(modal);
            return;
        }
        // Tested before the labels are read, since a file panel would otherwise be recorded as an
        // alert.
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (files->acceptMode() == QFileDialog::AcceptSave) {
                // Null while the panel is not ready: nothing is clicked, and the next tick tries
                // again.
                if (QAbstractButton* save = TypeSaveName(*files, path)) {
                    run.file = true;
                    QMetaObject::invokeMethod(save, &QAbstractButton::click, Qt::QueuedConnection);
                }
            } else {
                // The chooser needs several ticks, hence the order: it is worked first, and
                // run.file only keeps a success already obtained. The other way round, it would
                // not be worked again after one.
                run.file = WorkFileChooser(*files, QFileInfo(path).path(), QFileInfo(path).fileName(), {}, "Choisir") ||
                           run.file;
            }
            return;
        }
        // The page is recognised by one of its labels, as export and import ask for the format in
        // the same words under different titles.
        const QString labels = LabelsOf(*modal).join(u' ');
        if (labels.contains(QStringLiteral("Veuillez indiquer le format"))) {
            // First the clicks, then, at the next tick, the shot and "Suite": no loop runs in this handler.
            if (pageDone)
                return;
            if (!clicked) {
                clicked = true;
                run.title = modal->windowTitle();
                run.page = labels;
                // Only the visible radio buttons and boxes are noted, in the widget tree's order,
                // which the callers compare item by item.
                for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                    if (b->isVisible() && (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)))
                        run.buttons << b->text();
                // The click lands 8 pixels from the left edge, on the mark itself: the widget may
                // be wider than its text, and its middle may miss it.
                if (QAbstractButton* choice = ButtonOf(*modal, layout.toUtf8().constData()))
                    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
                // A click turns a box over, so that the boxes named must start unticked for this
                // to tick them.
                for (const QString& box : boxes)
                    if (QAbstractButton* b = ButtonOf(*modal, box.toUtf8().constData()))
                        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
                return;
            }
            // Set before the picture is taken, so that a tick coming meanwhile finds the page
            // already done and does not press "Suite" twice.
            pageDone = true;
            Shot(modal, shot);
            QAbstractButton* next = ButtonOf(*modal, "Suite");
            // Pressed once this handler has returned: what the key opens runs its own loop.
            if (returnKey) {
                // The key goes where a user's would, to the widget of the page that has the focus,
                // or to the window itself when none has it.
                QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
                // Posted events belong to Qt, which deletes them once delivered: they must come
                // from new and not be touched afterwards.
                QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            } else if (next) {
                QMetaObject::invokeMethod(next, &QAbstractButton::click, Qt::QueuedConnection);
            }
            return;
        }
        // Recorded once for each tick the alert is up. Its "OK" is queued below and the next tick
        // is 300 ms away, so that an alert that closes at once counts as one.
        run.alerts << labels;
        Shot(modal, shot + QStringLiteral("-alerte"));
        if (QAbstractButton* ok = ButtonOf(*modal, "OK"))
            QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
        else
            CloseModal(modal);
    });
    // The timer runs and the watcher stands back before the menu is used, as the assistant may
    // appear before the call returns.
    gKeepModals = true;
    timer.start(300);
    const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Plan comptable"), command});
    Check(chosen == Chosen::kChosen, QStringLiteral("\"Plan comptable\" > \"%1\" is chosen with the pointer").arg(command));
    // The assistant's page worked, then what its end asks or says answered: no window left.
    WaitFor([&] { return pageDone && !QApplication::activeModalWidget(); },
            QStringLiteral("\"%1\" worked to its end").arg(command));
    // Between the page and an alert there is a moment without any window, where the wait above may
    // already end. The count of alerts and whether a window is open must therefore hold still
    // together.
    WaitSettled([&] { return QStringLiteral("%1 %2").arg(run.alerts.size()).arg(QApplication::activeModalWidget() != nullptr); },
                QStringLiteral("\"%1\" and its alerts ended, still").arg(command));
    // The next act needs the focus back in a window, not just the assistant gone.
    WaitNoModal(QStringLiteral("\"%1\" closed").arg(command));
    timer.stop();
    gKeepModals = false;
    return run;
}

// The name and number of each record of the set, as "name=number".
template <class R, class F>
QStringList NamedNumbers(CPResourceSet* set, F field)
{
    // A null set gives an empty list. The name and the number are both turned into UTF-8, so that
    // "Café Martin=411901" can be compared as it stands; a record that cannot be read is left out.
    QStringList out;
    for (int16_t i = 1, n = set ? set->CountResources() : 0; i <= n; ++i) {
        const ResID id = set->GetIdAtIndex(i);
        R record;
        record.Clear();
        Str255 name;
        set->GetResourceName(id, name);
        if (set->TryReadResource(id, &record, int32_t(sizeof(R))))
            out << QString::fromStdString(CPPStringToUTF8String(name) + "=" +
                                          CPMacRomanBytesToUTF8(record.TextView(field)));
    }
    return out;
}

// "Plan comptable" > "Export du plan comptable…" in "EBP" (Return for "Suite") writes the chart's file, "é" in
// the Windows code page; a client taken out of the group and a category renamed, "Import du plan comptable…"
// of that file with "Mettre à jour les comptes existants" gives the client back and the category its name; the
// same file read as "Ciel Mac" is refused with the format alert.
void GroupPlanExchangeScenario(QMainWindow* window)
{
    QLMMainWindowGroupePlanComptableDisplay* plan = ShowPlan(window);
    if (!plan)
        return;
    QLMUserPreferences& group = plan->QLMUserPlan::GetGroup();
    // Both sets are used directly throughout the scenario, so that it ends here if the group lacks
    // either.
    CPResourceSet* tiers = group.GetTiersSet();
    CPResourceSet* categories = group.GetCategoriesSet();
    if (!tiers || !categories)
        return;
    UserTiers client;
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    // The number is chosen here instead of being left to the automatic numbering, so that the
    // exact line of the file can be foretold.
    client.SetText(UserTiers::noCompte, std::string_view("411901"));
    Str255 name;
    const ResID clientId = tiers->NewUniqueId();
    tiers->AddResource(clientId, CPUTF8StringToPString("Café Martin", name), client.Bytes(), int32_t(sizeof client));
    // The category is the counterpart of the client: the client will be deleted and must come
    // back, the category renamed and must get its name again.
    Categorie fournitures;
    InitCategorie(fournitures);
    fournitures.Set(Categorie::type, uint8_t(1));
    fournitures.SetText(Categorie::noCompte, std::string_view("606901"));
    const ResID categoryId = categories->NewUniqueId();
    categories->AddResource(categoryId, CPUTF8StringToPString("Fournitures de bureau", name), fournitures.Bytes(),
                            int32_t(sizeof fournitures));
    WaitSettled([window] { return State(window); }, QStringLiteral("the chart after the new records, still"));

    const QString folder = Env("XDG_DOCUMENTS_DIR");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Plan comptable.txt");
    // Return is pressed instead of clicking "Suite", and no box is named, as the export's page has
    // none.
    const PlanRun exported = WorkPlanAssistant(window, QStringLiteral("Export du plan comptable…"),
                                               QStringLiteral("EBP"), {}, true, path,
                                               QStringLiteral("plan-comptable-export"));
    // The list is compared whole and in order: five formats and no check box.
    Check(exported.title == QStringLiteral("Export du plan comptable") &&
              exported.page.contains(QStringLiteral("Assistant d'export du plan comptable")) &&
              exported.buttons == QStringList{QStringLiteral("Ciel Mac"), QStringLiteral("EBP"), QStringLiteral("CEGI"),
                                              QStringLiteral("Coala"), QStringLiteral("Texte PC")},
          QStringLiteral("the export's page \"%1\": %2 (%3)").arg(exported.title, exported.page, exported.buttons.join(u',')));
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // é is 0xE9 in the Windows code page and 0x8E in Mac Roman, so that this byte tells which one
    // was written. In the literal, the space after \xE9 ends the escape, where a hexadecimal digit
    // would be taken into it. The line ends are part of the match.
    Check(exported.file && bytes.contains("411901,Caf\xE9 Martin,,,,,,,,\r\n") &&
              bytes.contains("606901,Fournitures de bureau,,,,,,,,\r\n"),
          QStringLiteral("the chart is written in \"EBP\", \"é\" as 0xE9 (%1 bytes: %2)")
              .arg(bytes.size())
              .arg(QString::fromLatin1(bytes.left(300))));
    // Closed before the import is asked to read the same file.
    file.close();

    // Two different losses: the client's record disappears, while the category keeps its number
    // 606901 under another name. The number is then what the file and the category still have in
    // common.
    tiers->DeleteResource(clientId);
    categories->SetResourceName(categoryId, CPUTF8StringToPString("Ancien nom", name));
    WaitSettled([window] { return State(window); }, QStringLiteral("the chart after the changes, still"));
    // The second way through the assistant: "Suite" clicked, the panel in its opening form, and
    // the box that allows existing accounts to be changed ticked.
    const PlanRun imported = WorkPlanAssistant(window, QStringLiteral("Import du plan comptable…"),
                                               QStringLiteral("EBP"), {QStringLiteral("Mettre à jour les comptes existants")},
                                               false, path, QStringLiteral("plan-comptable-import"));
    // The import's page differs from the export's: "Coala" is not offered, and two boxes follow
    // the formats.
    Check(imported.title == QStringLiteral("Import comptable…") &&
              imported.page.contains(QStringLiteral("Importation du plan comptable")) &&
              imported.buttons == QStringList{QStringLiteral("Ciel Mac"), QStringLiteral("EBP"), QStringLiteral("CEGI"),
                                              QStringLiteral("Texte PC"), QStringLiteral("Mettre à jour les comptes existants"),
                                              QStringLiteral("Créer les taux de TVA")},
          QStringLiteral("the import's page \"%1\": %2 (%3)").arg(imported.title, imported.page, imported.buttons.join(u',')));
    const QStringList clients = NamedNumbers<UserTiers>(tiers, UserTiers::noCompte);
    const QStringList names = NamedNumbers<Categorie>(categories, Categorie::noCompte);
    // The old name must be gone as well as the right one back: a second category 606901 beside
    // "Ancien nom" would mean that the import created one and updated none.
    Check(imported.file && imported.alerts.isEmpty() && clients.contains(QStringLiteral("Café Martin=411901")) &&
              names.contains(QStringLiteral("Fournitures de bureau=606901")) && !names.contains(QStringLiteral("Ancien nom=606901")),
          QStringLiteral("the file read back gives the client and the category's name again (%1; %2; %3)")
              .arg(imported.alerts.join(u'|'), clients.filter(QStringLiteral("Martin")).join(u','),
                   names.filter(QStringLiteral("606901")).join(u',')));
    Shot(window, QStringLiteral("plan-comptable-importe"));

    // The same file with the wrong format and nothing ticked, done last, once the restored records
    // have been checked.
    const PlanRun refused = WorkPlanAssistant(window, QStringLiteral("Import du plan comptable…"),
                                              QStringLiteral("Ciel Mac"), {}, true, path,
                                              QStringLiteral("plan-comptable-refus"));
    // Exactly one alert: none would mean that the file was accepted, several that the refusal was
    // repeated.
    Check(refused.alerts.size() == 1 &&
              refused.alerts.value(0).contains(QStringLiteral("Erreur de format ou de contenu rencontrée lors de l'importation !")),
          QStringLiteral("an \"EBP\" file read as \"Ciel Mac\" gets the format alert (%1)").arg(refused.alerts.join(u'|')));
}

// The modal window a timer works at this tick; none once there is none, or
// after 80 ticks, when the one left is closed.
QWidget* ModalToWork(int& ticks)
{
    // The tick is counted only when a window is open, since the test stops at a null one. The
    // count is the caller's and covers its whole run: 80 ticks at 300 ms are 24 seconds. After
    // that, each call closes the window it finds and hands back none.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || ++ticks > 80) {
        if (modal)
            CloseModal(modal);
        return nullptr;
    }
    return modal;
}

// "Extras" > "Journaux…", "Grand-livre…" and "Balance…" chosen with the pointer, each assistant given 2025 and
// "Suite" until it ends (questions answered "Non"): the preview's first page is titled with the year.
void ComptaTitlesScenario(QMainWindow* window)
{
    struct Report {
        const char* item;
        const char* title;
    };
    // The title expected holds the period as printed, so that it shows both the right report and
    // the dates typed.
    for (const Report& report : {Report{"Journaux…", "Journaux du 01/01/25 au 31/12/25"},
                                 Report{"Grand-livre…", "Grand-Livre du 01/01/25 au 31/12/25"},
                                 Report{"Balance…", "Balance du 01/01/25 au 31/12/25"}}) {
        // The account is clicked before the group, so that the group's row is a new selection even
        // when the previous report was shown over it.
        Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
              "the group is selected after an account");
        ActivateWindow(window);
        // Both start afresh for each report, as does the timer that uses them.
        bool typed = false;
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = ModalToWork(ticks);
            if (!modal)
                return;
            // The return leaves the dates one tick on the page before "Suite" is clicked.
            if (!typed && TypePeriod(*modal, QStringLiteral("01/01/25"), QStringLiteral("31/12/25"))) {
                typed = true;
                return;
            }
            if (QAbstractButton* next = ButtonOf(*modal, "Suite"); next && next->isEnabled()) {
                QMetaObject::invokeMethod(next, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
            // Tried in this order, "Non" first, so that a question is declined and not accepted.
            // Only an enabled button counts; a disabled one leaves its turn to the next.
            for (const char* answer : {"Non", "OK", "Fin"})
                if (QAbstractButton* button = ButtonOf(*modal, answer); button && button->isEnabled()) {
                    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                    return;
                }
        });
        gKeepModals = true;
        timer.start(300);
        // The real pointer opens the menu, so that the item must be on the screen and enabled;
        // there is no way round by the command here.
        const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Extras"), QString::fromUtf8(report.item)});
        Check(chosen == Chosen::kChosen, QStringLiteral("\"Extras\" > \"%1\" is chosen with the pointer").arg(report.item));
        // Any preview is accepted, as the title below tells which report it is. typed keeps the
        // wait from ending before the assistant has been worked.
        WaitFor([&] {
            QLMMainWindow* shown = QLMMainWindow::GetFrontWindow();
            return typed && !QApplication::activeModalWidget() && shown &&
                   dynamic_cast<QLMMainWindowPrintPreviewDisplay*>(shown->GetDisplay());
        }, QStringLiteral("\"%1\" worked and its preview shown").arg(QString::fromUtf8(report.item)));
        timer.stop();
        gKeepModals = false;
        // The pages the preview shows, as the PDF it drew them from.
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        auto* preview = front ? dynamic_cast<QLMMainWindowPrintPreviewDisplay*>(front->GetDisplay()) : nullptr;
        // The folder and its PDF go away at the end of each round, so that no report can be read
        // in place of another.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("apercu.pdf"));
        QFile out(pdf);
        if (preview && out.open(QIODevice::WriteOnly)) {
            // The PDF comes as a string of bytes that may hold zeros, hence the length given with
            // it. It is closed before another program opens it.
            const std::string& data = preview->GetRenderedData();
            out.write(data.data(), qint64(data.size()));
            out.close();
        }
        QProcess text;
        // Page 1 only, written to standard output. If the program cannot run or the PDF was not
        // written, the text is empty and the check on the title fails.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
        text.waitForFinished(20000);
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        Check(page.contains(QString::fromUtf8(report.title)),
              QStringLiteral("the preview's first page is titled \"%1\" (%2)").arg(report.title, page.simplified().left(300)));
        // chopped(1) drops the ellipsis, which is a single character: "Journaux…" gives
        // "apercu-journaux".
        Shot(window, QStringLiteral("apercu-") + QString::fromUtf8(report.item).chopped(1).toLower());
    }
}

// "Dossier comptable…" of "Extras" chosen with the pointer over the group: its
// assistant's four pages, the firm and its accountant typed, "Vous avez des
// employés" ticked with the pointer, and the last page's button prints the
// file to a PDF: the cover, the letter to the firm, the employees' form and
// the last VAT form.
void DossierComptableScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    ActivateWindow(window);
    // Lives to the end of the scenario, as the PDF is both waited for and read before then.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("dossier.pdf"));
    // Prepared before the assistant starts: its last page prints, and a print panel left
    // unanswered would hold it up.
    CPQtPrintInfo& info = PrintAllPagesTo(pdf);
    QString title;
    QStringList headings;
    // optionsShown and clicked spread the last page over three ticks: seen, then ticked and
    // pictured, then left by its button.
    bool typed = false, ticked = false, finished = false, optionsShown = false, clicked = false;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = ModalToWork(ticks);
        if (!modal)
            return;
        // Overwritten at each tick, so that the title checked at the end is that of the last
        // window worked.
        title = modal->windowTitle();
        const QStringList labels = LabelsOf(*modal);
        // Each heading is noted once, however long its page stays. Four in the list therefore
        // means that all four pages were seen.
        for (const QString& heading : {QStringLiteral("Étapes préalables"), QStringLiteral("Informations..."),
                                       QStringLiteral("Cabinet comptable..."), QStringLiteral("Options...")})
            if (labels.contains(heading) && !headings.contains(heading))
                headings << heading;
        // This page alone has the label with the colon. Its two fields are taken in the widget
        // tree's order, the firm first and the accountant second; with any other number of fields
        // nothing is typed and the check reports it.
        if (!typed && labels.contains(QStringLiteral("Cabinet comptable :"))) {
            QList<QLineEdit*> fields;
            for (QLineEdit* field : modal->findChildren<QLineEdit*>())
                if (field->isVisible())
                    fields << field;
            if (fields.size() == 2) {
                Type(fields[0], QStringLiteral("Cabinet Durand"));
                Type(fields[1], QStringLiteral("Marie Durand"));
                typed = true;
            }
        }
        // The last page is recognised by its visible box, since the pages not shown may already
        // hold theirs.
        bool last = false;
        for (QCheckBox* box : modal->findChildren<QCheckBox*>())
            if (box->isVisible() && box->text() == QStringLiteral("Vous avez des employés")) {
                last = true;
                // Clicked once the page has been shown a tick, then left a tick to be seen.
                if (!optionsShown) {
                    optionsShown = true;
                    return;
                }
                if (!clicked) {
                    clicked = true;
                    // On its square: the box is wider than its text.
                    MouseClick(box, QPoint(8, box->height() / 2));
                    // Read back from the box instead of being assumed: a click beside the square
                    // would leave it false.
                    ticked = box->isChecked();
                    Shot(modal, QStringLiteral("dossier-comptable-options"));
                    return;
                }
            }
        // One button per tick, "Suite" on the pages before the end and "Fin" where it takes its
        // place.
        for (const char* answer : {"Suite", "Fin"})
            if (QAbstractButton* button = ButtonOf(*modal, answer); button && button->isEnabled()) {
                // Set only when the button is clicked on the page with the box, then kept: an
                // assistant closed earlier never counts as finished.
                finished = finished || last;
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
    });
    gKeepModals = true;
    timer.start(300);
    const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Extras"), QStringLiteral("Dossier comptable…")});
    Check(chosen == Chosen::kChosen, "\"Extras\" > \"Dossier comptable…\" is chosen with the pointer");
    // The last page's button prints the file: its PDF written whole.
    WaitFor([&] { return finished && !QApplication::activeModalWidget() && QFileInfo(pdf).size() > 0; },
            QStringLiteral("the assistant ended and its PDF written"));
    // A file with something in it may still be growing: its size must stay the same over several
    // looks before it is read.
    WaitSettled([&pdf] { return QString::number(QFileInfo(pdf).size()); }, QStringLiteral("the PDF whole"));
    timer.stop();
    gKeepModals = false;
    // The answer prepared for the print panel is taken away, so that later prints do not go
    // through it.
    info.printPanelAnswer = nullptr;
    // Tells that the four pages were met, not in which order.
    Check(title == QStringLiteral("Dossier comptable") && headings.size() == 4,
          QStringLiteral("its assistant shows its four pages (%1: %2)").arg(title, headings.join(u';')));
    Check(typed && ticked && finished,
          QStringLiteral("the firm typed (%1), the employees ticked with the pointer (%2), the last page's button (%3)")
              .arg(typed)
              .arg(ticked)
              .arg(finished));
    // All the pages are read this time, as the texts looked for are spread from the cover to the
    // last form.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(20000);
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // Both typed names and the group's own must be in the print, as well as a phrase from each
    // form. The spelling "dûes" is the printed one.
    Check(printed.contains(QStringLiteral("Dossier comptable")) && printed.contains(QStringLiteral("Madame, Monsieur,")) &&
              printed.contains(QStringLiteral("Cabinet Durand")) && printed.contains(QStringLiteral("Marie Durand")) &&
              printed.contains(QStringLiteral("Pelvarion")) &&
              printed.contains(QStringLiteral("Liste des sommes dûes et/ou avancées aux salariés")) &&
              printed.contains(QStringLiteral("TVA déductible (immobilisations)")),
          QStringLiteral("the file is printed with the firm and the employees' form (%1)")
              .arg(printed.simplified().left(400)));
}

// "Divers" of "Extras": the fixed assets, then "Imprimer…" (Ctrl-P) prints their table: the group's name and the day
// above, the assets and "Total", the year's column, "Page 1/…" below.
void GroupImmosPrintScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    const bool clicked = ClickRow(*displays, "Divers", "Extras");
    auto* immos = dynamic_cast<QLMMainWindowGroupeImmobilisationsDisplay*>(front->GetDisplay());
    Check(clicked && immos, QStringLiteral("\"Divers\" of \"Extras\" shows the fixed assets (%1)").arg(front->GetDisplayId()));
    if (!immos)
        return;
    CPResourceSet* assets = immos->GetAssets();
    // Two assets alike but for their names, so that the print must hold two separate rows above
    // "Total".
    for (const char* machine : {"Presse", "Tour"}) {
        Immobilisation asset;
        InitImmobilisation(asset);
        asset.Set(Immobilisation::dateAchat, CPMakeDate(15, 3, 2020));
        asset.Set(Immobilisation::montantAchat, 10000.0);
        asset.Set(Immobilisation::type, uint8_t(kImmoLineaire));
        asset.Set(Immobilisation::duree, int32_t(60));
        Str255 name;
        assets->AddResource(assets->NewUniqueId(), CPUTF8StringToPString(machine, name), asset.Bytes(),
                            int32_t(sizeof asset));
    }
    // Both rows must be in the table before it is printed, or the page would be drawn without
    // them.
    WaitFor([immos] {
        const QStringList rows = HeaderTitles(immos->GetAnalyseRows());
        return rows.contains(QStringLiteral("Presse")) && rows.contains(QStringLiteral("Tour"));
    }, QStringLiteral("the rows \"Presse\" and \"Tour\""));
    Shot(window, QStringLiteral("groupe-immos-impression"));
    // The print is started by the lambda, a real Ctrl-P, in place of the menu. The window is
    // activated first, because a shortcut goes to the active window. The layout is kept so that
    // the columns stay side by side in the text.
    const QString page = PrintedText(window, QStringLiteral("the fixed assets"), true, [window] {
        window->activateWindow();
        Shortcut(window, Qt::Key_P, Qt::ControlModifier);
    });
    Str255 name, text;
    // The expected heading is built by the program's own function from the group's name and the
    // current day, so that no date has to be written into the check.
    const QString header = QString::fromStdString(CPPStringToUTF8String(
        MakeModulePrintHeaderText(immos->QLMUserImmos::GetGroup().GetModelObject().GetName(name), nullptr,
                                  CPGetCurrentDate(), text)));
    // "Mise en servic" lacks its last letter, so that a column title cut by one letter still
    // matches.
    Check(page.contains(header) && page.contains(QStringLiteral("Presse")) && page.contains(QStringLiteral("Tour")) &&
              page.contains(QStringLiteral("Total")) && page.contains(QStringLiteral("Page 1/")) &&
              page.contains(QStringLiteral("Mise en servic")),
          QStringLiteral("Ctrl-P prints the fixed assets under \"%1\" (%2)").arg(header, page.simplified().left(600)));
}

// The segment of the bar clicked, the report assistant it runs answered for 2026 and finished; the titles of the
// modal windows seen, joined with "|" (empty when the segment is missing).
QString ClickSegmentAnsweringAssistant(QLMMainWindow* front, const QString& segment, const QString& shot)
{
    QStringList titles;
    // Counts the ticks with a window open: after 40 of them, 16 seconds at 400 ms, the handler
    // leaves the window alone.
    int pages = 0;
    bool typed = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || ++pages > 40)
            return;
        titles << modal->windowTitle();
        QList<QLineEdit*> fields;
        for (QLineEdit* field : modal->findChildren<QLineEdit*>())
            if (field->isVisible())
                fields << field;
        // From top to bottom, then from left to right on the same line: of two fields at the same
        // height, at 100 and at 300 from the left, the one at 100 comes first and takes the start
        // of the period.
        std::sort(fields.begin(), fields.end(), [](QLineEdit* a, QLineEdit* b) {
            const QPoint pa = a->mapToGlobal(QPoint()), pb = b->mapToGlobal(QPoint());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        // Done once for the whole assistant. The focus then goes back to the first field, so that
        // the second one's editing ends too.
        if (!typed && fields.size() >= 2) {
            typed = true;
            Type(fields[0], QStringLiteral("01/01/26"));
            Type(fields[1], QStringLiteral("31/12/26"));
            fields[0]->setFocus(Qt::TabFocusReason);
            ShotPainted(modal, shot + QStringLiteral("-assistant"));
        }
        // "Suite" while there are pages left, then "Fin", then "OK" for what is said at the end.
        // The click is queued, since the report it starts may open windows of its own.
        for (const char* answer : {"Suite", "Fin", "OK"})
            if (QAbstractButton* button = ButtonOf(*modal, answer); button && button->isEnabled()) {
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
    });
    gKeepModals = true;
    timer.start(400);
    // False when the bar has no such segment: nothing is then waited for, which spares the whole
    // deadline.
    const bool clicked = ClickSegment(front, segment);
    if (clicked)
        WaitFor([&] {
            // Rendered pages are asked for as well as the display, since a preview may be in front
            // before its report is drawn.
            auto* preview = dynamic_cast<QLMMainWindowPrintPreviewDisplay*>(front->GetDisplay());
            return typed && !QApplication::activeModalWidget() && preview && preview->GetRenderedPageCount() >= 1;
        }, QStringLiteral("\"%1\"'s assistant worked and its page previewed").arg(segment));
    timer.stop();
    gKeepModals = false;
    // Three answers can be told apart: an empty string for a missing segment, "-" for a segment
    // clicked without any window seen, and the titles otherwise.
    return clicked ? titles.join(u'|') + (titles.isEmpty() ? QStringLiteral("-") : QString()) : QString();
}

// "Totaux par catégories" and "Totaux par tiers" of the closing's bar ("Clôture" of "Extras"): each runs its
// assistant, answered for 2026, and previews its report's page 1 with the example's lines.
void GroupTotauxScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    // The closing's bar comes with this display; both segments below are looked for in it.
    Check(ClickRow(*displays, "Clôture", "Extras") && front->GetDisplayId() == 3130,
          QStringLiteral("\"Clôture\" shows the chart of accounts (%1)").arg(front->GetDisplayId()));
    const struct {
        const char* segment;
        int16_t displayId;
        const char* assistant;
        const char* shot;
    } reports[] = {
        {"Totaux par catégories", 3132, "Totaux par catégories", "groupe-totaux-categories"},
        {"Totaux par tiers", 3133, "Totaux par tiers", "groupe-totaux-tiers"},
    };
    for (const auto& report : reports) {
        // The second report is started from the first one's preview, which the bar must therefore
        // still offer.
        const QString titles =
            ClickSegmentAnsweringAssistant(front, QString::fromUtf8(report.segment), QString::fromUtf8(report.shot));
        Check(titles.contains(QString::fromUtf8(report.assistant)),
              QStringLiteral("\"%1\" runs its assistant (%2)").arg(QString::fromUtf8(report.segment), titles));
        auto* preview = dynamic_cast<QLMMainWindowPrintPreviewDisplay*>(front->GetDisplay());
        // The preview is tested before its pages are counted, in the condition as in the message,
        // so that another display gives a readable failure.
        Check(preview && front->GetDisplayId() == report.displayId && preview->GetRenderedPageCount() >= 1,
              QStringLiteral("display %1 previews its page 1 (%2, %3 pages)")
                  .arg(report.displayId)
                  .arg(front->GetDisplayId())
                  .arg(preview ? preview->GetRenderedPageCount() : 0));
        // The two displays each have their own GetReport, so that the class decides which one is
        // asked. A null preview fails both casts and leaves totals null.
        const QLMTotauxReport* totals = nullptr;
        if (auto* categories = dynamic_cast<QLMMainWindowGroupeTotauxCategoriesDisplay*>(preview))
            totals = &categories->GetReport();
        else if (auto* tiers = dynamic_cast<QLMMainWindowGroupeTotauxTiersDisplay*>(preview))
            totals = &tiers->GetReport();
        // The number of lines is only printed, not checked. size_t(0) gives both branches the type
        // that %zu expects.
        std::printf("note: %s lists %zu lines\n", report.segment, totals ? totals->GetItems().size() : size_t(0));
        Shot(window, QString::fromUtf8(report.shot));
    }
}

// "Honoraires" of the further extras' bar: a supplier with its fees box ticked, paid 500.00 from "Compte courant"
// on 10/01/2026 and cleared; the segment runs "État des honoraires versés", answered for 2026 and finished, and
// the preview shows the report with that payment.
void GroupHonorairesScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    Check(ClickRow(*displays, "Divers", "Extras"), "\"Divers\" of \"Extras\" is clicked");
    // This display is only the way to the group, whose records the scenario prepares before it
    // goes to the fees.
    auto* immos = dynamic_cast<QLMMainWindowGroupeImmobilisationsDisplay*>(front->GetDisplay());
    if (!immos)
        return;
    QLMUserPreferences& group = immos->QLMUserImmos::GetGroup();
    QLMCompte* compte = OpenGroupCompte(group, "Compte courant");
    Check(compte != nullptr, "\"Compte courant\" is open");
    // The supplier is written in both sets, the group's and the account's, so that both must be
    // there.
    if (!compte || !group.GetTiersSet() || !compte->GetTiersSet())
        return;
    // Type 2 and the fees mark: without the mark, the payment would not be one the report is meant
    // to list.
    UserTiers supplier;
    InitUserTiers(supplier);
    supplier.Set(UserTiers::type, uint8_t(2));
    supplier.Set(UserTiers::honoraires, uint8_t(1));
    Str255 name;
    CPUTF8StringToPString("Cabinet Honoré", name);
    // The same name and the same content go into both sets, each under an id of its own. The name
    // is what the two records share.
    group.GetTiersSet()->AddResource(group.GetTiersSet()->NewUniqueId(), name, supplier.Bytes(),
                                     int32_t(sizeof supplier));
    // The operation below belongs to the account, so that it takes the id given by the account's
    // set, not the group's.
    const ResID own = compte->GetTiersSet()->NewUniqueId();
    compte->GetTiersSet()->AddResource(own, name, supplier.Bytes(), int32_t(sizeof supplier));
    // The payment is negative, as money leaving the account, cleared, and dated within the 2026
    // given to the assistant. The lambda ties it to the supplier, which the common arguments do
    // not cover.
    AddGroupOperation(*compte, CPMakeDate(10, 1, 2026), "Conseil annuel", -500, kOpPointe,
                      [&](Operation& op) { op.Set(Operation::tiers, own); });

    const QString titles =
        ClickSegmentAnsweringAssistant(front, QStringLiteral("Honoraires"), QStringLiteral("honoraires"));
    Check(titles.contains(QStringLiteral("État des honoraires versés")),
          QStringLiteral("\"Honoraires\" runs \"État des honoraires versés\" (%1)").arg(titles));
    auto* fees = dynamic_cast<QLMMainWindowGroupeHonorairesDisplay*>(front->GetDisplay());
    Check(fees && front->GetDisplayId() == 3140,
          QStringLiteral("the fees preview shows as display 3140 (%1)").arg(front->GetDisplayId()));
    if (!fees)
        return;
    const std::vector<QLMHonorairesReportItem>& items = fees->GetReport().GetItems();
    // Exactly one line, and the amount keeps its sign: -500 + 500 is 0, within half a cent. The
    // size is tested before the first item is read.
    Check(items.size() == 1 && std::fabs(items[0].amount + 500) < 0.005,
          QStringLiteral("the report lists the payment of 500.00 (%1 lines)").arg(items.size()));
    Check(fees->GetRenderedPageCount() >= 1,
          QStringLiteral("the preview has its page (%1)").arg(fees->GetRenderedPageCount()));
    QLMHonorairesReportInfos stored;
    group.GetHonorairesReportInfos(stored);
    // Read back from the group, not from the display: the dates typed in the assistant must have
    // been stored for the next time.
    Check(CPGetYear(stored.Get(QLMHonorairesReportInfos::debut)) == 2026, "the group remembers the period asked");
    Shot(window, QStringLiteral("groupe-honoraires"));
}

} // namespace

// Built as the program starts, before main: its constructor registers the functions, which nothing
// outside this namespace can reach otherwise. The strings are the names QLM_PROGRAM_SCENARIO must
// give, so that renaming one changes how the scenario is called, while renaming a function does
// not.
const ProgramScenarios kExtrasScenarios{{
    {"groupjustification", GroupJustificationScenario},
    {"grouptva", GroupTVAScenario},
    {"comptareports", ComptaReportsScenario},
    {"groupimmos", GroupImmosScenario},
    {"groupimmoswhole", GroupImmosWholeScenario},
    {"groupplan", GroupPlanScenario},
    {"groupplanexchange", GroupPlanExchangeScenario},
    {"comptatitles", ComptaTitlesScenario},
    {"dossiercomptable", DossierComptableScenario},
    {"groupimmosprint", GroupImmosPrintScenario},
    {"grouptotaux", GroupTotauxScenario},
    {"grouphonoraires", GroupHonorairesScenario},
    {"export", ExportComptableScenario},
    {"fecnonpointe", FecNotReconciledScenario},
}};

} // namespace program_test

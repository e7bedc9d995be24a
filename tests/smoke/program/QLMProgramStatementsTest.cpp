// The internet reconciliation of "Compte courant": a downloaded statement imported and pointed,
// its balances, its printout, its display's strip, pop-up, colours and history.
//   reconcile the internet reconciliation of "Compte courant": the waiting
//           statement imported, its lines and balances, Return points the
//           matched line, Undo and Redo through the Edit menu; a balance
//           box's value dragged as text; "Imprimer…" into a PDF
//   internetdisplay "Rapprochement Internet" of "Compte courant": its strip,
//           the card pop-up of a card mode only, a colour, the lower pane's
//           record, the history, "Voir dans la Liste" and the bank labels
//   blankdate "Lecture du relevé Internet…" of a QIF whose third line has a
//           blank date: "Date incorrecte !", nothing taken; the corrected
//           file brings its five lines, once
//   importwindows the register's "Importer…" of a bank's tab-separated file in
//           code page 1252: the dialog's lists whole and named, the accents
//           as written; "31/09/2026" refused with its line, nothing taken
//   reglagestues a statement read, the account's and the group's preferences
//           saved, then the program waits to be killed
//   reglagesrepris started again after the kill (or Ctrl+Q): the lines once,
//           the balance and the preferences as saved; the same file read
//           again brings nothing
//   blankamount "Importer…" of a tab-separated file and of a QIF, and
//           "Lecture du relevé Internet…" of the QIF, whose third line holds
//           no amount: each refused with that line, nothing taken; the files
//           corrected bring every line once
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramKeys.h"

#include "account/QLMCompte.h"
#include "app/QLMMainWindow.h"
#include "core/CPTypes.h"
#include "core/CPFilePath.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMMainWindowCompteInternetDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "records/CategorieRecords.h"
#include "records/OperationRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "statements/reconcile/QLMInternetViews.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGeometry.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/platform/CPQtDragPeer.h"
#include "ui/platform/CocoaListViewController.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace program_test {
namespace {

// ---- The internet reconciliation

// The first item of the menu bar's "Édition" (its undo item), after the menu validated.
QAction* EditMenuFirstAction(QMainWindow* window) { return MenuItem(window, QStringLiteral("Édition"), QString()); }

// Its text, as the menu shows it.
QString EditMenuFirstItem(QMainWindow* window)
{
    QAction* action = EditMenuFirstAction(window);
    return action ? action->text().remove(u'&') : QString();
}

QString Utf8(ConstStringPtr text) { return QString::fromStdString(CPPStringToUTF8String(text)); }

// "label debit credit" of every shown line, by the list's own cells.
QStringList ShownLines(QLMMainWindowCompteInternetDisplay& display)
{
    QStringList out;
    QLMInternetDataListView& list = display.GetLinesView();
    for (int32_t line = 1; line <= display.CountShownLines(); ++line) {
        Str255 label, debit, credit;
        list.GetCellText(line, kQLMLineLabel, label);
        list.GetCellText(line, kQLMLineDebit, debit);
        list.GetCellText(line, kQLMLineCredit, credit);
        out << Utf8(label) + QStringLiteral("|") + Utf8(debit) + QStringLiteral("|") + Utf8(credit);
    }
    return out;
}

QString Band(QLMMainWindowCompteInternetDisplay& display)
{
    QStringList out;
    for (int16_t box = 1; box <= 3; ++box) {
        Str255 title, value;
        display.GetSoldesView().GetBoxTexts(1, box, title, value);
        out << Utf8(title) + QStringLiteral(" ") + Utf8(value);
    }
    return out.join(QStringLiteral(" / "));
}

QString Selected(QLMMainWindowCompteInternetDisplay& display)
{
    QStringList out;
    for (int32_t i : display.GetSelectedLineIndexes())
        out << QString::number(display.GetShownLines()[size_t(i)].amount, 'f', 2);
    for (int32_t j : display.GetSelectedRowIndexes()) {
        Operation op;
        display.GetOperationOfRow(j + 1, op);
        out << QString::fromStdString(CPMacRomanBytesToUTF8(op.TextView(Operation::libelle)));
    }
    return out.join(u',');
}

// A press on "Solde en banque" that moves drags its value out as the text other programs take.
void ReconcileBandDrag(QLMMainWindowCompteInternetDisplay& display)
{
    QLMInternetSoldesView& band = display.GetSoldesView();
    const Point start{int16_t(band.GetHeight() / 2), int16_t(band.GetWidth() / 6)};
    std::unique_ptr<QMimeData> dragged = CPQtViewDragData(band, start, 0);
    Check(band.BoxAt(start) == 1 && dragged && dragged->text() == QStringLiteral("2952,60"),
          QStringLiteral("the bank balance's box drags \"2952,60\" as text (%1)")
              .arg(dragged ? dragged->text() : QStringLiteral("nothing")));
}

// By keys from the lines: Shift+Tab back onto the band's "Ecart de solde", read with its amount; Right slides to the
// outstanding page, consulting it, Left back.
void ReconcileBandKeys(QLMMainWindowCompteInternetDisplay& display)
{
    QLMInternetSoldesView& band = display.GetSoldesView();
    Road road;
    road.Add(QStringLiteral("Shift+Tab from the lines reaches the band's \"Ecart de solde\""),
             Road::PressUntil(QStringLiteral("shift+Tab"), HeardStarting(QStringLiteral("Ecart de solde")), 12),
             [] { Keys({QStringLiteral("Right")}); });
    road.Add(QStringLiteral("Right slides to the outstanding page, consulting it"),
             [&] { return band.GetCurrentPanel() == 2 && display.IsConsultingOutstanding() && HeardStarting(QStringLiteral("Ecart de pointage"))(); },
             [] { Keys({QStringLiteral("Left")}); });
    road.Add(QStringLiteral("Left slides back to the balances"),
             [&] { return band.GetCurrentPanel() == 1 && !display.IsInOutstandingMode() && HeardStarting(QStringLiteral("Ecart de solde"))(); });
    road.Walk();
}

// On display 2004: the account's title, the balances band and the lines left, under "Page 1/1".
void ReconcilePrint(QMainWindow* window)
{
    const QString page = PrintedText(window, QStringLiteral("display 2004"), true);
    Check(page.contains(QStringLiteral("Compte courant")) && page.contains(QStringLiteral("Page 1/1")) &&
              page.contains(QStringLiteral("Solde en banque")) && page.contains(QStringLiteral("2952,60")) &&
              page.contains(QStringLiteral("VIREMENT RECU")) && page.contains(QStringLiteral("CARTE BOULANGERIE")) &&
              !page.contains(QStringLiteral("FRAIS TENUE COMPTE")),
          QStringLiteral("the printout holds the title, the balances and the two lines left (%1)").arg(page.simplified()));
}

// The texts of a window that its frames cut (a wrapping text taller than its
// frame, a line wider than it) or that lie over another text or control.
QStringList CutTexts(QWidget& top)
{
    QStringList cut;
    QList<QWidget*> shown;
    for (QWidget* w : top.findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                               qobject_cast<QLineEdit*>(w)))
            shown << w;
    auto textOf = [](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        return qobject_cast<QLineEdit*>(w)->text();
    };
    for (QWidget* w : shown) {
        auto* label = qobject_cast<QLabel*>(w);
        if (label && !label->text().isEmpty() &&
            (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                               : label->sizeHint().width() > label->width()))
            cut << QStringLiteral("cut: ") + label->text();
        if (qobject_cast<QRadioButton*>(w) && w->sizeHint().width() > w->width())
            cut << QStringLiteral("cut: ") + textOf(w);
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const QRect a(shown[i]->mapTo(&top, QPoint()), shown[i]->size());
            const QRect b(shown[j]->mapTo(&top, QPoint()), shown[j]->size());
            if (a.intersects(b) && !textOf(shown[i]).isEmpty() && !textOf(shown[j]).isEmpty())
                cut << QStringLiteral("over: ") + textOf(shown[i]) + QStringLiteral(" / ") + textOf(shown[j]);
        }
    return cut;
}

// "Chargement du relevé Internet…" opens the statement settings assistant on
// its first page, "Suite" shows the second, which "Suite" finishes; neither
// cuts a text; "Quitter" closes it.
void ReconcileAssistant(QMainWindow* window)
{
    QAction* load = MenuItem(window, QStringLiteral("Internet"), QStringLiteral("Chargement du relev"));
    Check(load && load->isEnabled(), "\"Chargement du relevé Internet…\" of \"Internet\" is enabled on display 2004");
    if (!load || !load->isEnabled())
        return;
    auto button = [](QWidget& top, const QString& text) -> QAbstractButton* {
        for (QAbstractButton* b : top.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text() == text)
                return b;
        return nullptr;
    };
    auto assistant = [window, button]() -> QWidget* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window && top->isVisible() && button(*top, QStringLiteral("Quitter")))
                return top;
        return nullptr;
    };
    // The assistant runs its own modal loop, inside the trigger: it is looked at, and quit, from the ticks of a
    // watch that ends with this call, once it has shown for five ticks (its loop started); the second page once
    // its radio buttons show. A deadline, held by the call too, closes whatever modal window is left, and says so.
    struct Seen {
        bool shown = false, modal = false, done = false, second = false;
        QStringList fields, cut;
    };
    auto seen = std::make_shared<Seen>();
    QTimer watch;
    int ticks = 0, stage = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* page = assistant();
        ticks = page ? ticks + 1 : 0;
        if (!page || ticks < 5)
            return;
        if (stage == 0) {
            stage = 1;
            seen->shown = true;
            seen->modal = page->isModal();
            for (QLineEdit* field : page->findChildren<QLineEdit*>())
                if (field->isVisible())
                    seen->fields << field->text();
            Shot(page, QStringLiteral("reconcile-assistant"));
            seen->cut = CutTexts(*page);
            if (QAbstractButton* next = button(*page, QStringLiteral("Suite")))
                ClickQueued(next);
            return;
        }
        bool radios = false;
        for (QRadioButton* radio : page->findChildren<QRadioButton*>())
            radios = radios || radio->isVisible();
        if (stage != 1 || !radios)
            return;
        stage = 2;
        QAbstractButton* finish = button(*page, QStringLiteral("Suite"));
        seen->second = finish && finish->isEnabled();
        Shot(page, QStringLiteral("reconcile-assistant-2"));
        seen->cut << CutTexts(*page);
        if (QAbstractButton* quit = button(*page, QStringLiteral("Quitter")))
            ClickQueued(quit);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&stage] {
        if (QWidget* left = QApplication::activeModalWidget()) {
            Check(false, QStringLiteral("waited %1 s for the statement assistant's pages (at %2)").arg(kPatienceMs / 1000).arg(stage));
            CloseModal(left);
        }
    });
    gKeepModals = true;
    watch.start(100);
    deadline.start(kPatienceMs);
    load->trigger();
    WaitFor([&] { return stage == 2 && assistant() == nullptr; }, QStringLiteral("the statement assistant quit"));
    watch.stop();
    deadline.stop();
    seen->done = true;
    gKeepModals = false;
    Check(seen->shown && seen->modal && seen->fields.contains(QStringLiteral("http://")),
          QStringLiteral("the statement assistant shows, modal, with the address \"http://\" (%1)")
              .arg(seen->fields.join(u';')));
    Check(seen->second, "\"Suite\" shows the assistant's second page, whose own \"Suite\" is enabled");
    Check(seen->cut.isEmpty(),
          QStringLiteral("both pages of the assistant show every text whole (%1)").arg(seen->cut.join(u';')));
    Check(assistant() == nullptr, "\"Quitter\" closes the statement assistant");
}

void ReconcileScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!front)
        return;
    front->ShowDisplay(QLMMainWindowCompteInternetDisplay::kDisplayId, false);
    WaitFor([front] {
        auto* shown = dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay());
        return shown && ShownLines(*shown).size() == 3;
    }, QStringLiteral("the three downloaded lines"));
    auto* display = dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay());
    Check(display != nullptr, "display 2004 of \"Compte courant\" is shown");
    if (!display)
        return;
    Shot(window, QStringLiteral("reconcile"));
    const QStringList lines = ShownLines(*display);
    Check(lines.size() == 3 && lines.filter(QStringLiteral("|12,50|")).size() == 1 &&
              lines.filter(QStringLiteral("|7,80|")).size() == 1 && lines.filter(QStringLiteral("||860,00")).size() == 1,
          QStringLiteral("the lines show 12,50 and 7,80 spent, 860,00 received (%1)").arg(lines.join(u';')));
    const QString titles = QStringLiteral("Solde en banque %1 / Solde sur internet %2 / Ecart de solde %3");
    Check(Band(*display) == titles.arg(QStringLiteral("2965,10"), QStringLiteral("3804,80"), QStringLiteral("-839,70")),
          QStringLiteral("the balances band (%1)").arg(Band(*display)));
    Check(Selected(*display) == QStringLiteral("-12.50,Frais de tenue de compte"),
          QStringLiteral("the -12,50 line and its operation are selected (%1)").arg(Selected(*display)));
    QTableView* table = nullptr;
    for (QTableView* t : window->findChildren<QTableView*>())
        if (t->isVisible() && t->model() && t->model()->rowCount() == display->CountShownLines())
            table = t;
    Check(table != nullptr, "the lines' table");
    if (!table)
        return;
    table->setFocus(Qt::OtherFocusReason);
    Key(table, Qt::Key_Return, Qt::NoModifier);
    WaitFor([display] { return ShownLines(*display).size() == 2; }, QStringLiteral("the line pointed"));
    Check(ShownLines(*display).size() == 2 && Band(*display).startsWith(QStringLiteral("Solde en banque 2952,60")),
          QStringLiteral("Return points it: two lines left, %1").arg(Band(*display)));
    Check(EditMenuFirstItem(window) == QStringLiteral("Annuler Pointer"),
          QStringLiteral("the Edit menu reads \"Annuler Pointer\" (%1)").arg(EditMenuFirstItem(window)));
    if (QAction* undo = EditMenuFirstAction(window))
        undo->trigger();
    WaitFor([display] { return ShownLines(*display).size() == 3; }, QStringLiteral("the line back"));
    Check(ShownLines(*display).size() == 3 && Band(*display).startsWith(QStringLiteral("Solde en banque 2965,10")) &&
              Selected(*display) == QStringLiteral("-12.50,Frais de tenue de compte"),
          QStringLiteral("Undo brings the line and the operation back (%1; %2)").arg(Band(*display), Selected(*display)));
    if (QAction* redo = EditMenuFirstAction(window))
        redo->trigger();
    WaitFor([display] { return ShownLines(*display).size() == 2; }, QStringLiteral("the line pointed again"));
    Check(ShownLines(*display).size() == 2 && Band(*display).startsWith(QStringLiteral("Solde en banque 2952,60")),
          QStringLiteral("Redo points it again (%1)").arg(Band(*display)));
    Shot(window, QStringLiteral("reconcile-pointed"));
    ReconcileBandDrag(*display);
    ReconcileBandKeys(*display);
    ReconcilePrint(window);    ReconcileAssistant(window);
}

// What a screen reader reads of the lower list, cell by cell once it is drawn: each row's own
// operation, the label the module holds for that row.
void OperationsReadAsDrawn(QLMMainWindowCompteInternetDisplay& display)
{
    auto* peer = dynamic_cast<CocoaListViewController*>(display.GetOperationsView().GetListPeer());
    QTableView* table = peer ? peer->tableView() : nullptr;
    if (table)
        table->viewport()->repaint();
    QAccessibleInterface* access = table ? QAccessible::queryAccessibleInterface(table) : nullptr;
    int label = -1;
    for (int c = 0; table && c < table->model()->columnCount(); ++c)
        if (table->model()->headerData(c, Qt::Horizontal).toString().startsWith(QStringLiteral("Libell")))
            label = c;
    const int rows = table ? table->model()->rowCount() : 0;
    Check(access && access->tableInterface() && label >= 0 && rows >= 2,
          QStringLiteral("the operations' table reads its \"Libellé\" cells (%1 rows)").arg(rows));
    if (!access || !access->tableInterface() || label < 0)
        return;
    QStringList wrong;
    for (int row = 0; row < rows; ++row) {
        Operation op;
        display.GetOperationOfRow(row + 1, op);
        const QString expected = QString::fromStdString(CPMacRomanBytesToUTF8(op.TextView(Operation::libelle)));
        QAccessibleInterface* cell = access->tableInterface()->cellAt(row, label);
        const QString read = cell ? cell->text(QAccessible::Name) : QString();
        if (read != expected)
            wrong << QStringLiteral("%1: \"%2\" for \"%3\"").arg(row).arg(read, expected);
    }
    Check(wrong.isEmpty(),
          QStringLiteral("each of the %1 rows reads its own operation (%2)").arg(rows).arg(wrong.join(u';')));
}

// "Rapprochement Internet" of "Compte courant" over three downloaded lines: its strip of eleven items
// without a card pop-up; "Consulter l'encours carte bancaire" clicked shows the pop-up of the account's
// deferred-debit card, clicked again
// takes it away; a colour chosen from the pull-down; left collapsed then reopened, the account's record
// 1006 says visible; back through the history the selected line again; "Voir dans la Liste" the register,
// "Libellés bancaires…" the bank labels.
void InternetDisplayScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* list = ShowCompteCourant(window);
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!list || !displays || !front)
        return;
    QLMCompte& compte = list->GetDisplayCompte();
    // A deferred-debit card, whose outstanding the card modes show.
    if (CPResourceSet* modes = compte.GetModesSet()) {
        Mode card;
        std::memset(card.Bytes(), 0, sizeof card);
        card.Set(Mode::type, 2);
        card.SetText(Mode::noCarte, std::string_view("4970 1234"));
        Str255 name;
        modes->AddResource(modes->NewUniqueId(), CPUTF8StringToPString("Carte Visa", name), &card, sizeof card);
    }
    const auto show = [&]() -> QLMMainWindowCompteInternetDisplay* {
        ClickRow(*displays, "Rapprochement Internet", "Suivi de trésorerie");
        WaitForDisplay(2004, QStringLiteral("the internet reconciliation"));
        return dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay());
    };
    QLMMainWindowCompteInternetDisplay* display = show();
    Check(display && front->GetDisplayId() == 2004,
          QStringLiteral("\"Rapprochement Internet\" shows display 2004 (%1)").arg(front->GetDisplayId()));
    if (!display)
        return;
    Check(display->CountShownLines() == 3, QStringLiteral("the three downloaded lines (%1)").arg(display->CountShownLines()));
    const char* tips[] = {"Choisir la couleur d'affichage des opérations",
                          "Chercher la première opération associée à l'écriture de la banque",
                          "Chercher l'opération suivante associée à l'écriture de la banque",
                          "Ne pas rapprocher/Rapprocher cette écriture",
                          "Ajouter l'écriture de la banque à mes opérations",
                          "Pointer l'opération avec l'écriture de la banque",
                          "Mémoriser l'écriture de la banque dans les libellés bancaires",
                          "Consulter l'encours carte bancaire",
                          "Pointer l'encours carte bancaire",
                          "Charger le fichier du relevé Internet",
                          "Présentation d'origine"};
    QStringList missing;
    for (const char* tip : tips)
        if (!ToolButton(window, tip))
            missing << QString::fromUtf8(tip);
    Check(missing.isEmpty() && display->GetToolbar().CountItems() == 11,
          QStringLiteral("the strip's eleven items (%1 items, missing: %2)")
              .arg(display->GetToolbar().CountItems())
              .arg(missing.join(u';')));
    Check(display->GetCardPopUp() == nullptr, "no card pop-up outside a card mode");
    Shot(window, QStringLiteral("compte-rapprochement-strip"));
    OperationsReadAsDrawn(*display);

    // The card mode by the pointer, on and off.
    QAbstractButton* consult = ToolButton(window, "Consulter l'encours carte bancaire");
    Check(consult && consult->isEnabled(), "\"Consulter l'encours carte bancaire\" is enabled");
    if (consult && consult->isEnabled()) {
        PointerClick(consult, consult->rect().center());
        WaitFor([display] { return display->IsConsultingOutstanding() && display->GetCardPopUp(); },
                QStringLiteral("the card mode and its pop-up"));
        CPMenuButton* card = display->GetCardPopUp();
        Check(display->IsConsultingOutstanding() && card && display->GetToolbar().CountItems() == 12,
              QStringLiteral("clicked, the card mode with its card pop-up (%1 items, consulting %2)")
                  .arg(display->GetToolbar().CountItems())
                  .arg(display->IsConsultingOutstanding()));
        Str255 shownCard;
        Check(card && CPPStringToUTF8String(card->GetSelectedText(shownCard)) == "Carte Visa",
              "the pop-up shows the account's card \"Carte Visa\"");
        // The pop-up keeps its 150 pixels whatever card it shows, or, where the strip is narrower, what is
        // left before the strip's right-hand button, a 5-pixel margin between.
        QComboBox* cardBox = nullptr;
        for (QComboBox* box : window->findChildren<QComboBox*>())
            if (box->isVisible() && box->currentText() == QStringLiteral("Carte Visa"))
                cardBox = box;
        QAbstractButton* origin = ToolButton(window, "Présentation d'origine");
        const int room = cardBox && origin ? origin->mapTo(window, QPoint(0, 0)).x() - 5 - cardBox->mapTo(window, QPoint(0, 0)).x() : 0;
        Check(cardBox && origin && cardBox->width() == std::min(150, room) && cardBox->width() >= cardBox->sizeHint().width(),
              QStringLiteral("the card pop-up is 150 pixels wide or as wide as the strip leaves (%1, room %2)")
                  .arg(cardBox ? cardBox->width() : 0)
                  .arg(room));
        Shot(window, QStringLiteral("compte-rapprochement-carte"));
        consult = ToolButton(window, "Consulter l'encours carte bancaire");
        WaitOutDoubleClick();
        if (consult)
            PointerClick(consult, consult->rect().center());
        WaitFor([display] { return !display->IsConsultingOutstanding() && !display->GetCardPopUp(); },
                QStringLiteral("the card mode gone"));
        Check(!display->IsConsultingOutstanding() && display->GetCardPopUp() == nullptr &&
                  display->GetToolbar().CountItems() == 11,
              QStringLiteral("clicked again, no card mode and no pop-up (%1 items)").arg(display->GetToolbar().CountItems()));
    }

    // A colour from the pull-down over menu 43.
    QAction* colour = PullDownItem(window, QStringLiteral("Choisir la couleur d'affichage des opérations"),
                                   QStringLiteral("Selon la catégorie"));
    Check(colour != nullptr, "the colour pull-down offers \"Selon la catégorie\"");
    if (colour)
        colour->trigger();
    WaitFor([display] { return display->GetColorMode() == 3; }, QStringLiteral("the colours by category"));
    Check(display->GetColorMode() == 3, QStringLiteral("\"Selon la catégorie\" colours by category (%1)").arg(display->GetColorMode()));

    // Collapsed, reopened, left: the account's record says visible.
    display->SetLowerPaneVisible(false);
    WaitFor([display] { return !display->IsLowerPaneVisible(); }, QStringLiteral("the lower pane collapsed"));
    ClickRow(*displays, "Liste des opérations");
    WaitForDisplay(2001, QStringLiteral("the register"));
    display = show();
    if (!display)
        return;
    Check(!display->IsLowerPaneVisible(), "shown again, the lower pane stays collapsed");
    display->SetLowerPaneVisible(true);
    WaitFor([display] { return display->IsLowerPaneVisible(); }, QStringLiteral("the lower pane shown"));
    display->SelectLineIndexes({1});
    display->SelectRowIndexes({0});
    ClickRow(*displays, "Liste des opérations");
    WaitForDisplay(2001, QStringLiteral("the register"));
    // The display's record is written as it leaves.
    QLMModuleDisplayPrefs record;
    InitQLMModuleDisplayPrefs(record);
    CPResourceSet* records = compte.GetSetOfType(CPFourCC("MODD"));
    const auto visibleKept = [&] {
        return records && records->TryReadResource(1006, &record, int32_t(sizeof record)) &&
               record.Get(QLMModuleDisplayPrefs::visible) == 1;
    };
    WaitFor(visibleKept, QStringLiteral("the record 1006 written visible"));
    const bool stored = records && records->TryReadResource(1006, &record, int32_t(sizeof record));
    Check(stored && record.Get(QLMModuleDisplayPrefs::visible) == 1 && record.Get(QLMModuleDisplayPrefs::displayID) >= 50,
          QStringLiteral("the account's record 1006 reads visible 1, divider %1").arg(record.Get(QLMModuleDisplayPrefs::displayID)));

    // Back through the history: the line selected again.
    front->GoBack();
    WaitFor([front] {
        auto* shown = dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay());
        return shown && shown->GetSelectedLineIndexes() == std::vector<int32_t>{1};
    }, QStringLiteral("the reconciliation back, its second line selected"));
    display = dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay());
    Check(display && display->GetSelectedLineIndexes() == std::vector<int32_t>{1},
          "back through the history, the second line is selected again");
    if (!display)
        return;

    // "Voir dans la Liste" of an operation: the register.
    display->SelectRowIndexes({0});
    WaitFor([window] {
        QAction* see = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Voir dans la Liste"));
        return see && see->isEnabled();
    }, QStringLiteral("\"Voir dans la Liste\" enabled"));
    if (QAction* see = EnabledMenuItem(window, QStringLiteral("Édition"), QStringLiteral("Voir dans la Liste")))
        see->trigger();
    WaitForDisplay(2001, QStringLiteral("the register from \"Voir dans la Liste\""));
    Check(front->GetDisplayId() == 2001, QStringLiteral("\"Voir dans la Liste\" shows the register (%1)").arg(front->GetDisplayId()));

    // "Libellés bancaires…" of "Internet": the account's bank labels.
    display = show();
    if (!display)
        return;
    if (QAction* labels = EnabledMenuItem(window, QStringLiteral("Internet"), QStringLiteral("Libellés bancaires")))
        labels->trigger();
    WaitForDisplay(2910, QStringLiteral("the bank labels"));
    Check(front->GetDisplayId() == 2910,
          QStringLiteral("\"Libellés bancaires…\" shows the bank labels (%1)").arg(front->GetDisplayId()));
}

// ---- A statement file read from the menu

// "Lecture du relevé Internet…" of the file, alerts answered "OK" and the balance's question "Annuler".
QStringList ReadStatementFromMenu(QMainWindow* window, const QString& folder, const QString& file)
{
    return OpenFileFromMenu(window, QStringLiteral("Internet"), QStringLiteral("Lecture du relevé Internet"), folder, file,
                            {QStringLiteral("Annuler"), QStringLiteral("OK")});
}

// The internet reconciliation of the front window's account shown, and its downloaded lines' file.
struct Reconciliation {
    QLMMainWindow* front = nullptr;
    QString telPath;
    QLMMainWindowCompteInternetDisplay* Display() const
    {
        return front ? dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay()) : nullptr;
    }
    // The bytes of the account's downloaded lines ("… (Tel)").
    QByteArray Tel() const
    {
        QFile file(telPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Without its display or its account file, the reconciliation has no window.
Reconciliation ShowReconciliation()
{
    Reconciliation r;
    r.front = QLMMainWindow::GetFrontWindow();
    if (!r.front)
        return r;
    r.front->ShowDisplay(QLMMainWindowCompteInternetDisplay::kDisplayId, false);
    WaitForDisplay(QLMMainWindowCompteInternetDisplay::kDisplayId, QStringLiteral("the internet reconciliation"));
    QLMMainWindowCompteInternetDisplay* display = r.Display();
    auto* compte = display ? dynamic_cast<QLM3Compte*>(&display->GetDisplayCompte()) : nullptr;
    Check(compte != nullptr, "display 2004 of the account file \"Compte courant\" is shown");
    if (!compte) {
        r.front = nullptr;
        return r;
    }
    CPFileSpec telSpec;
    compte->GetTelFileSpec(telSpec);
    r.telPath = QString::fromStdString(CPFileSpecToUTF8Path(telSpec));
    return r;
}

// A five-line QIF of 1 to 5 December 2026 whose third line has "D" and nothing after it, read by
// "Lecture du relevé Internet…" of the reconciliation of "Compte courant": "Erreur : 1, Date incorrecte !" and
// nothing of the file taken, in the list or in "Compte courant.cpt (Tel)", no balance asked; the file corrected (the third line
// dated 03/12/2026) brings its five lines, and read again brings none more.
void BlankDateScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    const Reconciliation reconciliation = ShowReconciliation();
    QLMMainWindowCompteInternetDisplay* display = reconciliation.Display();
    if (!display)
        return;
    const auto shown = [&reconciliation] { return reconciliation.Display(); };
    const QStringList before = ShownLines(*display);
    const auto tel = [&reconciliation] { return reconciliation.Tel(); };
    const QByteArray telBefore = tel();
    QTemporaryDir folder;
    const auto write = [&folder](const QString& name, const QString& third) {
        QString text = QStringLiteral("!Type:Bank\n");
        for (int day = 1; day <= 5; ++day)
            text += QStringLiteral("D%1\nT-%2,00\nMAchat du %3 décembre\n^\n")
                        .arg(day == 3 ? third : QStringLiteral("0%1/12/2026").arg(day))
                        .arg(10 + day)
                        .arg(day);
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    };
    Check(write(QStringLiteral("releve.qif"), QString()) && write(QStringLiteral("corrige.qif"), QStringLiteral("03/12/2026")),
          "the two statement files are written");

    // The alert's French blanks before "!" and ":" read as blanks.
    const QString refused =
        ReadStatementFromMenu(window, folder.path(), QStringLiteral("releve.qif")).join(u'|').replace(QChar(0xA0), u' ');
    Check(refused.contains(QStringLiteral("Erreur : 1, Date incorrecte !")) && !refused.contains(QStringLiteral("solde")),
          QStringLiteral("the blank date is said \"Erreur : 1, Date incorrecte !\", no balance asked (%1)").arg(refused));
    display = shown();
    Check(display && ShownLines(*display) == before,
          QStringLiteral("nothing of the file is listed (%1)").arg(display ? ShownLines(*display).join(u';') : QString()));
    Check(tel() == telBefore, "\"Compte courant.cpt (Tel)\" is as it was");
    Shot(window, QStringLiteral("blankdate-refused"));

    const auto dayLines = [&] {
        QStringList days;
        if (QLMMainWindowCompteInternetDisplay* now = shown())
            for (const QString& line : ShownLines(*now))
                if (line.startsWith(QStringLiteral("Achat du ")))
                    days << line;
        days.sort();
        return days;
    };
    QStringList wanted;
    for (int day = 1; day <= 5; ++day)
        wanted << QStringLiteral("Achat du %1 décembre|%2,00|").arg(day).arg(10 + day);
    for (int reading = 1; reading <= 2; ++reading) {
        const QStringList said = ReadStatementFromMenu(window, folder.path(), QStringLiteral("corrige.qif"));
        Check(!said.join(u'|').contains(QStringLiteral("Erreur")),
              QStringLiteral("reading %1 of the corrected file says no error (%2)").arg(reading).arg(said.join(u'|')));
        WaitFor([&] { return dayLines() == wanted; }, QStringLiteral("the five lines of the corrected file"));
        Check(dayLines() == wanted && shown() && ShownLines(*shown()).size() == before.size() + 5,
              QStringLiteral("reading %1 of the corrected file lists its five lines once (%2)")
                  .arg(reading)
                  .arg(shown() ? ShownLines(*shown()).join(u';') : QString()));
    }
    const QByteArray added = tel().mid(telBefore.size());
    Check(added.count("OPER") == 5 && tel().startsWith(telBefore),
          QStringLiteral("\"Compte courant.cpt (Tel)\" holds the five lines once more (%1)").arg(QString::fromLatin1(added)));
    Shot(window, QStringLiteral("blankdate-corrected"));
}

// The alert of "Importer…" answered "OK", its column dialog worked with "Importer" as it opens: the texts shown.
QString ImportFromMenu(QMainWindow* window, const QString& folder, const QString& file)
{
    return OpenFileFromMenu(window, QStringLiteral("Fichier"), QStringLiteral("Importer"), folder, file,
                            {QStringLiteral("OK")},
                            [](QWidget& modal) {
                                if (modal.windowTitle() != QStringLiteral("Import"))
                                    return false;
                                if (!ClickQueued(modal, "Importer"))
                                    CloseModal(&modal);
                                return true;
                            })
        .join(u'|')
        .replace(QChar(0xA0), u' ');
}

// "Fichier" > "Importer…" of the register of "Compte courant" given a bank's three lines, tab-separated in Windows'
// code page under the fields' names: the dialog "Import" shows each of its three lists wide and tall enough for a
// line of its items and named, its sample "Libellé" with its accent; the register then shows "Boulangerie Noël" and
// "Intermarché Évreux" as written. The same file with "31/09/2026" on its third line is refused with that line
// named, nothing taken.
void ImportWindowsScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    if (!display)
        return;
    const int32_t before = display->GetOperationCount();
    QTemporaryDir folder;
    const auto write = [&folder](const QString& name, const QString& third) {
        const QString text = QStringLiteral("Date\tLibellé\tMontant\r\n01/12/2026\tBoulangerie Noël\t-4,20\r\n"
                                            "%1\tIntermarché Évreux\t-35,10\r\n03/12/2026\tSalaire\t1 500,00\r\n")
                                 .arg(third);
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toLatin1()) > 0;
    };
    Check(write(QStringLiteral("banque.txt"), QStringLiteral("02/12/2026")) &&
              write(QStringLiteral("refus.txt"), QStringLiteral("31/09/2026")),
          "the two files of code page 1252 are written");
    QStringList lists, cut, sample;
    const auto look = [&](QWidget& modal) {
        if (modal.windowTitle() != QStringLiteral("Import"))
            return false;
        if (lists.isEmpty()) {
            QList<QAbstractItemView*> views = modal.findChildren<QAbstractItemView*>();
            std::sort(views.begin(), views.end(), [](QAbstractItemView* a, QAbstractItemView* b) { return a->x() < b->x(); });
            for (QAbstractItemView* view : views) {
                const QString name = QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name);
                lists << name;
                QAbstractItemModel* model = view->model();
                for (int row = 0; model && row < model->rowCount(); ++row) {
                    const QString text = model->index(row, 0).data().toString();
                    if (text.isEmpty())
                        continue;
                    if (view == views.front())
                        sample << text;
                    // A line of the list: its text whole beside the scroll bar, as tall as the list's row.
                    const int needed = view->fontMetrics().horizontalAdvance(text) + 2 * view->frameWidth();
                    if (needed > view->viewport()->width() || view->sizeHintForRow(row) > view->viewport()->height())
                        cut << QStringLiteral("%1: \"%2\" in %3x%4").arg(name, text).arg(view->viewport()->width())
                                   .arg(view->viewport()->height());
                }
            }
        }
        if (!ClickQueued(modal, "Importer"))
            CloseModal(&modal);
        return true;
    };
    const QString importer = QStringLiteral("Importer");
    const QString said = OpenFileFromMenu(window, QStringLiteral("Fichier"), importer, folder.path(),
                                          QStringLiteral("banque.txt"), {QStringLiteral("OK")}, look)
                             .join(u'|');
    Check(lists == QStringList{QStringLiteral("Fichier de données :"), QStringLiteral("Colonnes importées"),
                               QStringLiteral("Rubriques :")},
          QStringLiteral("the dialog's three lists are named (%1)").arg(lists.join(u';')));
    Check(cut.isEmpty(), QStringLiteral("every line of the lists shows whole (%1)").arg(cut.join(u';')));
    Check(sample == QStringList{QStringLiteral("Date"), QStringLiteral("Libellé"), QStringLiteral("Montant")},
          QStringLiteral("the dialog's sample reads the file's titles with their accent (%1)").arg(sample.join(u';')));
    QString noel, evreux;
    Check(LineOf(*display, "Boulangerie Noël", &noel) != 0 && LineOf(*display, "Intermarché Évreux", &evreux) != 0 &&
              noel == QStringLiteral("-4,20") && evreux == QStringLiteral("-35,10") &&
              display->GetOperationCount() == before + 3,
          QStringLiteral("the register shows \"Boulangerie Noël\" -4,20 and \"Intermarché Évreux\" -35,10 "
                         "(%1 operations, %2 before; %3)")
              .arg(display->GetOperationCount())
              .arg(before)
              .arg(said));
    WaitLaidOut(*window, QStringLiteral("the register after the import"));
    Shot(window, QStringLiteral("importwindows-register"));

    const QString refused = ImportFromMenu(window, folder.path(), QStringLiteral("refus.txt"));
    Check(refused.contains(QStringLiteral("Erreur : 1, ligne 3 : Date incorrecte !")),
          QStringLiteral("\"31/09/2026\" is refused with its line (%1)").arg(refused));
    Check(display->GetOperationCount() == before + 3 && LineOf(*display, "Salaire", nullptr) != 0,
          QStringLiteral("nothing of the refused file is taken (%1 operations)").arg(display->GetOperationCount()));
}

// ---- What a command saved, after a kill

// The bank's OFX of three lines, 1 to 3 December 2026, closing at 1 582,57, in the folder.
bool WriteDecemberStatement(const QString& folder)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><?OFX OFXHEADER=\"200\" VERSION=\"211\"?>"
                                  "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE></STATUS></SONRS>"
                                  "</SIGNONMSGSRSV1><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>EUR</CURDEF>"
                                  "<BANKTRANLIST>");
    const char* lines[][3] = {{"20261201", "-12.40", "BOULANGERIE"}, {"20261202", "-58.20", "PHARMACIE"},
                              {"20261203", "1200.00", "VIREMENT RECU"}};
    for (const auto& line : lines)
        text += QStringLiteral("<STMTTRN><TRNTYPE>OTHER</TRNTYPE><DTPOSTED>%1</DTPOSTED><TRNAMT>%2</TRNAMT>"
                               "<NAME>%3</NAME></STMTTRN>")
                    .arg(QString::fromLatin1(line[0]), QString::fromLatin1(line[1]), QString::fromLatin1(line[2]));
    text += QStringLiteral("</BANKTRANLIST><LEDGERBAL><BALAMT>1582.57</BALAMT><DTASOF>20261203</DTASOF></LEDGERBAL>"
                           "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>");
    QFile file(QDir(folder).filePath(QStringLiteral("decembre.ofx")));
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
}

// "Rapprochement Internet" of "Compte courant" shown, its lines read.
QLMMainWindowCompteInternetDisplay* ShowInternet(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!front)
        return nullptr;
    front->ShowDisplay(QLMMainWindowCompteInternetDisplay::kDisplayId, false);
    WaitForDisplay(QLMMainWindowCompteInternetDisplay::kDisplayId, QStringLiteral("the internet reconciliation"));
    auto* display = dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay());
    Check(display != nullptr, "display 2004 of \"Compte courant\" is shown");
    return display;
}

// The December lines the display lists.
QStringList DecemberLines(QLMMainWindowCompteInternetDisplay& display)
{
    QStringList days;
    for (const QString& line : ShownLines(display))
        for (const char* label : {"BOULANGERIE", "PHARMACIE", "VIREMENT RECU"})
            if (line.startsWith(QString::fromLatin1(label) + u'|'))
                days << line;
    return days;
}

// The tab of that title clicked with the pointer, from inside the dialog's look (nothing waits).
bool ShowTab(QWidget& dialog, const QString& title)
{
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isVisible() && tabs->tabText(i) == title) {
                QTabBar* bar = tabs->tabBar();
                MouseClick(bar, bar->tabRect(i).center());
                return tabs->currentIndex() == i;
            }
    return false;
}

// The first visible field of the tab shown under the tab of that title.
QLineEdit* FirstFieldOf(QWidget& dialog, const QString& title)
{
    QLineEdit* first = nullptr;
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == title && tabs->currentIndex() == i)
                for (QLineEdit* field : tabs->currentWidget()->findChildren<QLineEdit*>())
                    if (field->isVisible() &&
                        (!first || field->mapToGlobal(QPoint()).y() < first->mapToGlobal(QPoint()).y()))
                        first = field;
    return first;
}

// The preferences' dialog of the menu item: fill(dialog) types, then "OK"; whether OK closed it.
bool SavePreferences(QMainWindow* window, const QString& menu, const QString& item, const QString& shot,
                     const std::function<bool(QWidget&)>& fill)
{
    QAction* command = EnabledMenuItem(window, menu, item);
    if (!command)
        return false;
    auto saved = std::make_shared<bool>(false);
    gKeepModals = true;
    NextModal look([saved, fill, shot](QWidget& shown) {
        const QPointer<QWidget> dialog = &shown;
        const bool filled = fill(*dialog);
        if (!dialog)
            return;
        Shot(dialog, shot);
        *saved = filled && Click(*dialog, "OK");
        if (!*saved)
            CloseModal(dialog);
    });
    command->trigger();
    look.Wait(item);
    WaitNoModal(QStringLiteral("%1 closed by \"OK\"").arg(item));
    gKeepModals = false;
    return *saved;
}

// What "Compte courant" and the company show of what the steps saved.
QString SavedSettings(QLMCompte& compte)
{
    QLMCompteBanqueInfos banque;
    compte.GetBanque(banque);
    QLMCompteEcheancierPrefs alerts;
    compte.GetEcheancierPrefs(alerts);
    QString out = QStringLiteral("BIC %1, dépenses supérieures à %2")
                      .arg(QString::fromStdString(std::string(banque.TextView(QLMCompteBanqueInfos::bic))))
                      .arg(alerts.Get(QLMCompteEcheancierPrefs::seuilOpNegatif), 0, 'f', 2);
    if (gUserPreferences) {
        QLMUserAddressPrefs identity;
        gUserPreferences->GetAddress(identity);
        QLMUserCalculTVAPrefs tva;
        gUserPreferences->GetCalculTVAPrefs(tva);
        out += QStringLiteral(", société %1, encours de TVA %2")
                   .arg(Utf8(identity.Get(QLMUserAddressPrefs::address).Text(QLMUserAddress::company)))
                   .arg(tva.Get(QLMUserCalculTVAPrefs::encours), 0, 'f', 2);
    }
    return out;
}

const QString kSavedSettings =
    QStringLiteral("BIC BNPAFRPP, dépenses supérieures à 35.00, société Atelier Kerbrat, encours de TVA 125.00");

// "Lecture du relevé Internet…" of December's OFX in the reconciliation of "Compte courant": its three lines and
// "Solde sur internet" 1582,57; "Préférences du compte…": the BIC "BNPAFRPP" typed on "Compte" and "Dépenses
// supérieures à" 35,00 on "Echéancier", "OK"; "Préférences du groupe…" of a group display: "Atelier Kerbrat" as
// "Société" on "Identité" and 125,00 as "Encours de TVA" on "TVA", "OK". Then the program says its lines and waits to
// be killed (kill -9 by the step, once it has said its pid in the file QLM_PROGRAM_PIDFILE names).
void SettingsKilledScenario(QMainWindow* window)
{
    QLMMainWindowCompteInternetDisplay* display = ShowInternet(window);
    if (!display)
        return;
    QTemporaryDir folder;
    Check(WriteDecemberStatement(folder.path()), "December's statement is written");
    const int before = int(ShownLines(*display).size());
    const QStringList said = ReadStatementFromMenu(window, folder.path(), QStringLiteral("decembre.ofx"));
    WaitFor([&] { return DecemberLines(*display).size() == 3; }, QStringLiteral("December's three lines"));
    Check(DecemberLines(*display).size() == 3 && int(ShownLines(*display).size()) == before + 3 &&
              Band(*display).contains(QStringLiteral("Solde sur internet 1582,57")),
          QStringLiteral("the statement brings its three lines and \"Solde sur internet\" 1582,57 (%1; %2; %3)")
              .arg(DecemberLines(*display).join(u';'), Band(*display), said.join(u'|')));
    WaitLaidOut(*window, QStringLiteral("the reconciliation"));
    Shot(window, QStringLiteral("reglages-releve-lu"));
    // The account outlives its display, which the group's display below replaces.
    QLMCompte& account = display->GetDisplayCompte();
    const auto typeAccount = [](QWidget& dialog) {
        const QString schedule = QStringLiteral("Echéancier");
        QLineEdit* bic = ShowTab(dialog, QStringLiteral("Compte")) ? FieldRightOf(dialog, "BIC") : nullptr;
        if (bic)
            Type(bic, QStringLiteral("BNPAFRPP"));
        QLineEdit* threshold = ShowTab(dialog, schedule) ? FirstFieldOf(dialog, schedule) : nullptr;
        if (threshold)
            Type(threshold, QStringLiteral("35,00"));
        return bic && threshold;
    };
    const bool compte = SavePreferences(window, QStringLiteral("Compte"), QStringLiteral("Préférences du compte"),
                                        QStringLiteral("reglages-compte"), typeAccount);
    Check(compte, "\"Préférences du compte\": the BIC and the threshold typed, \"OK\"");
    QTreeView* displays = Tree(window, "Affichages");
    Check(displays && ClickRow(*displays, "Modes de paiement"), "a display of the group shows");
    const auto typeGroup = [](QWidget& dialog) {
        QLineEdit* name = ShowTab(dialog, QStringLiteral("Identité")) ? FieldRightOf(dialog, "Société") : nullptr;
        if (name)
            Type(name, QStringLiteral("Atelier Kerbrat"));
        QLineEdit* vat = ShowTab(dialog, QStringLiteral("TVA")) ? FieldRightOf(dialog, "Encours de TVA") : nullptr;
        if (vat)
            Type(vat, QStringLiteral("125,00"));
        return name && vat;
    };
    const bool groupe = SavePreferences(window, QStringLiteral("Groupe"), QStringLiteral("Préférences du groupe"),
                                        QStringLiteral("reglages-groupe"), typeGroup);
    Check(groupe, "\"Préférences du groupe…\": the company's name and the VAT outstanding typed, \"OK\"");
    Check(SavedSettings(account) == kSavedSettings,
          QStringLiteral("the settings saved (%1)").arg(SavedSettings(account)));
    std::printf("lignes: %d\n", before + 3);
    std::fflush(stdout);
    AwaitTheKill();
}

// Started again on the company of the step before (killed, or quit with Ctrl+Q): the reconciliation of "Compte
// courant" lists QLM_PROGRAM_LIGNES lines, December's three once, "Solde sur internet" 1582,57, and the account and
// the company keep what their preferences saved; December's statement read again is said passed over and brings
// nothing. Then Ctrl+Q.
void SettingsAfterKillScenario(QMainWindow* window)
{
    QLMMainWindowCompteInternetDisplay* display = ShowInternet(window);
    if (!display)
        return;
    const int lines = Env("QLM_PROGRAM_LIGNES").toInt();
    WaitFor([&] { return int(ShownLines(*display).size()) == lines; }, QStringLiteral("the lines listed"));
    const auto seen = [&] {
        return QStringLiteral("%1 lines, %2; %3")
            .arg(ShownLines(*display).size())
            .arg(DecemberLines(*display).join(u';'), Band(*display));
    };
    const auto listedOnce = [&] {
        return int(ShownLines(*display).size()) == lines && DecemberLines(*display).size() == 3 &&
               Band(*display).contains(QStringLiteral("Solde sur internet 1582,57"));
    };
    Check(listedOnce(), QStringLiteral("started again: December's three lines once among %1, \"Solde sur internet\" "
                                       "1582,57 (%2)").arg(lines).arg(seen()));
    Check(SavedSettings(display->GetDisplayCompte()) == kSavedSettings,
          QStringLiteral("started again: the settings saved (%1)").arg(SavedSettings(display->GetDisplayCompte())));
    WaitLaidOut(*window, QStringLiteral("the reconciliation"));
    Shot(window, QStringLiteral("reglages-repris"));
    QTemporaryDir folder;
    Check(WriteDecemberStatement(folder.path()), "December's statement is written");
    const QString said = ReadStatementFromMenu(window, folder.path(), QStringLiteral("decembre.ofx")).join(u'|');
    Check(said.contains(QStringLiteral("3 lignes datées du 03/12/2026 ou d'avant")),
          QStringLiteral("read again, its three lines are said passed over (%1)").arg(said));
    Check(listedOnce(), QStringLiteral("read again: nothing more (%1)").arg(seen()));
    WaitLaidOut(*window, QStringLiteral("the reconciliation"));
    Shot(window, QStringLiteral("reglages-relu"));
    Shortcut(window, Qt::Key_Q, Qt::ControlModifier);
}

// A file whose third line holds no amount where the amount stands, as a user's bank or spreadsheet leaves it:
// the register's "Importer…" of a tab-separated file titled "Date / Libellé / Montant" whose "Ligne C" ends with
// its tab, and of a QIF of five lines whose third "T" holds nothing, each refused with that line and nothing taken
// (no operation, no third party of the QIF's payees); "Lecture du relevé Internet…" of the same QIF refused with its
// line and its file's name, nothing listed, "Compte courant.cpt (Tel)" as it was. The files corrected: "Importer…"
// brings the lines as operations, and the reading lists the QIF's five lines once, read twice.
void BlankAmountScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    if (!display)
        return;
    QLMCompte& compte = display->GetDisplayCompte();
    const int32_t before = display->GetOperationCount();
    const int32_t tiers = compte.GetTiersSet() ? compte.GetTiersSet()->CountResources() : 0;
    QTemporaryDir folder;
    const auto write = [&folder](const QString& name, const QString& text) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    };
    const auto lines = [](const QString& third) {
        return QStringLiteral("Date\tLibellé\tMontant\r\n05/07/2026\tLigne A\t-1,00\r\n06/07/2026\tLigne B\t-2,00\r\n"
                              "07/07/2026\tLigne C\t%1\r\n")
            .arg(third);
    };
    const auto qif = [](const QString& third) {
        QString text = QStringLiteral("!Type:Bank\n");
        for (int day = 1; day <= 5; ++day)
            text += QStringLiteral("D0%1/12/2026\nT%2\nPFournisseur neuf %1\nMAchat du %1 décembre\n^\n")
                        .arg(day)
                        .arg(day == 3 ? third : QStringLiteral("-%1,00").arg(10 + day));
        return text;
    };
    Check(write(QStringLiteral("vide.txt"), lines(QString())) && write(QStringLiteral("plein.txt"), lines("-3,00")) &&
              write(QStringLiteral("vide.qif"), qif(QString())) && write(QStringLiteral("corrige.qif"), qif("-13,00")),
          "the statement files are written");
    const auto unchanged = [&](const QString& what) {
        const int32_t now = compte.GetTiersSet() ? compte.GetTiersSet()->CountResources() : 0;
        Check(display->GetOperationCount() == before && now == tiers,
              QStringLiteral("nothing of %1 is taken (%2 operations, %3 before; %4 third parties, %5 before)")
                  .arg(what)
                  .arg(display->GetOperationCount())
                  .arg(before)
                  .arg(now)
                  .arg(tiers));
    };

    const QString text = ImportFromMenu(window, folder.path(), QStringLiteral("vide.txt"));
    Check(text.contains(QStringLiteral("Erreur : 1, ligne 4 : Montant incorrect !")),
          QStringLiteral("\"Ligne C\" without its amount is refused with its line (%1)").arg(text));
    unchanged(QStringLiteral("the text file"));
    const QString quicken = ImportFromMenu(window, folder.path(), QStringLiteral("vide.qif"));
    Check(quicken.contains(QStringLiteral("Erreur : 1, ligne 13 : Montant incorrect !")),
          QStringLiteral("the QIF's \"T\" holding nothing is refused with its line (%1)").arg(quicken));
    unchanged(QStringLiteral("the QIF"));
    Shot(window, QStringLiteral("blankamount-register-refused"));

    const Reconciliation reconciliation = ShowReconciliation();
    QLMMainWindowCompteInternetDisplay* internet = reconciliation.Display();
    if (!internet)
        return;
    QLMMainWindow* front = reconciliation.front;
    const auto shown = [&reconciliation] { return reconciliation.Display(); };
    const QStringList listed = ShownLines(*internet);
    const auto tel = [&reconciliation] { return reconciliation.Tel(); };
    const QByteArray telBefore = tel();
    const QString read =
        ReadStatementFromMenu(window, folder.path(), QStringLiteral("vide.qif")).join(u'|').replace(QChar(0xA0), u' ');
    Check(read.contains(QStringLiteral("Erreur : 1, Montant incorrect ! (ligne 13 du fichier vide.qif)")) &&
              !read.contains(QStringLiteral("solde")),
          QStringLiteral("the reading refuses the QIF with its line and its name, no balance asked (%1)").arg(read));
    internet = shown();
    Check(internet && ShownLines(*internet) == listed && tel() == telBefore,
          QStringLiteral("nothing of the QIF is listed nor kept (%1)")
              .arg(internet ? ShownLines(*internet).join(u';') : QString()));
    Shot(window, QStringLiteral("blankamount-reading-refused"));

    QStringList wanted;
    for (int day = 1; day <= 5; ++day)
        wanted << QStringLiteral("Fournisseur neuf %1 Achat du %1 décembre|%2,00|").arg(day).arg(10 + day);
    const auto dayLines = [&] {
        QStringList days;
        if (QLMMainWindowCompteInternetDisplay* now = shown())
            for (const QString& line : ShownLines(*now))
                if (line.startsWith(QStringLiteral("Fournisseur neuf ")))
                    days << line;
        days.sort();
        return days;
    };
    for (int reading = 1; reading <= 2; ++reading) {
        const QString said = ReadStatementFromMenu(window, folder.path(), QStringLiteral("corrige.qif")).join(u'|');
        WaitFor([&] { return dayLines() == wanted; }, QStringLiteral("the five lines of the corrected QIF"));
        Check(!said.contains(QStringLiteral("Erreur")) && dayLines() == wanted && shown() &&
                  ShownLines(*shown()).size() == listed.size() + 5,
              QStringLiteral("reading %1 of the corrected QIF lists its five lines once (%2; %3)")
                  .arg(reading)
                  .arg(said, shown() ? ShownLines(*shown()).join(u';') : QString()));
    }
    Shot(window, QStringLiteral("blankamount-reading-corrected"));

    front->ShowDisplay(QLMMainWindowCompteListDisplay::kDisplayId, false);
    WaitForDisplay(QLMMainWindowCompteListDisplay::kDisplayId, QStringLiteral("the register again"));
    display = dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay());
    Check(display != nullptr, "the register of \"Compte courant\" is shown again");
    if (!display)
        return;
    const QString corrected = ImportFromMenu(window, folder.path(), QStringLiteral("plein.txt")) + u'|' +
                              ImportFromMenu(window, folder.path(), QStringLiteral("corrige.qif"));
    QString ligneC, third;
    const bool found = LineOf(*display, "Ligne C", &ligneC) != 0 && LineOf(*display, "Achat du 3 décembre", &third) != 0;
    Check(!corrected.contains(QStringLiteral("Erreur")) && display->GetOperationCount() == before + 3 + 5 && found &&
              ligneC == QStringLiteral("-3,00") && third == QStringLiteral("-13,00"),
          QStringLiteral("the corrected files bring their eight operations, \"Ligne C\" at %1 and the third of the QIF "
                         "at %2 (%3 operations, %4 before; %5)")
              .arg(ligneC, third)
              .arg(display->GetOperationCount())
              .arg(before)
              .arg(corrected));
    WaitLaidOut(*window, QStringLiteral("the register after the corrected files"));
    Shot(window, QStringLiteral("blankamount-register-corrected"));
}

} // namespace

const ProgramScenarios kStatementsScenarios{{
    {"reconcile", ReconcileScenario},
    {"internetdisplay", InternetDisplayScenario},
    {"blankdate", BlankDateScenario},
    {"importwindows", ImportWindowsScenario},
    {"reglagestues", SettingsKilledScenario},
    {"reglagesrepris", SettingsAfterKillScenario},
    {"blankamount", BlankAmountScenario},
}};

} // namespace program_test

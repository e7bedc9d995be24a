// What the room of a 1024 x 768 screen shows whole:
//   fitwhole  an expense of 999999999999,99 on the first statement of "Compte courant": "Relevés bancaires" draws
//             each figure inside its cell, those of 13 digits "###", and a screen reader reads them whole; the
//             account's preferences in the main window with an IBAN of 27 characters: the IBAN whole and clear
//             of the other items, "Enregistrer" shown without scrolling the pane; the budget's period caption,
//             each of its dates whole on its line; the register's "Exporter…", each of its buttons' titles whole
//   captionswide  every display of the example company and of its accounts with a strip (QLM_PROGRAM_SLICE "k/n": a
//             share of them), the side lists' divider dragged from its place to as far right as it goes: each item of
//             its strips inside the window and under no other item; a period's caption or a month's title drawn whole
//             or cut at its end with "…", never "#", inside its room
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramWalk.h"
#include "tests/smoke/QLMDrawnTexts.h"

#include "account/QLMCompte.h"
#include "app/QLMMainWindow.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMMainWindowCompteRelevesDisplay.h"
#include "records/CategorieRecords.h"
#include "records/Operation.h"
#include "records/OperationRecords.h"
#include "statements/releves/QLMCompteRelevesTable.h"
#include "ui/platform/CocoaSplitViewController.h"
#include "ui/platform/CocoaViewController.h"
#include "ui/tables/CPTableCellsView.h"
#include "ui/tables/CPTableView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QRegularExpression>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <vector>

namespace program_test {
namespace {

// "Relevés bancaires" once the first statement holds the expense: every text of the table drawn inside its cell, the
// 13-digit figures marked, all read whole.
void CheckStatementsFigures(QMainWindow* window, QLMCompte& courant)
{
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool shown = displays && front && ClickRow(*displays, "Relevés bancaires", "Suivi de trésorerie");
    auto* releves = shown ? dynamic_cast<QLMMainWindowCompteRelevesDisplay*>(front->GetDisplay()) : nullptr;
    QLMReleveItem first;
    Check(releves && releves->GetReleve(1, first), "\"Relevés bancaires\" lists the first statement");
    if (!releves || !releves->GetReleve(1, first))
        return;
    AddGroupOperation(courant, first.lastDate, "Siège", -999999999999.99, uint8_t(kOpPointe), [&first](Operation& op) {
        op.SetText(Operation::releve, CPPStringView(first.releve));
        op.Set(Operation::datePointe, first.lastDate);
    });
    QLMCompteRelevesTable& table = releves->GetTable();
    const auto debit = [&table] { return table.GetCellValue(1, QLMCompteRelevesTable::kDebit, 1, nullptr, nullptr, nullptr); };
    WaitFor([&debit] { return debit() > 1e12; }, QStringLiteral("the expense in the first statement"));
    WaitLaidOut(*window, QStringLiteral("the statements with the expense"));
    ShotPainted(window, QStringLiteral("fit-releves"));

    // The cells drawn as the view draws them, with the screen's fonts.
    CPTableView& view = releves->GetTableView();
    std::vector<int> edges{0};
    for (int16_t column = 1; column <= releves->GetColumnHeader().CountItems(); ++column)
        edges.push_back(edges.back() + view.GetColumnWidth(column));
    const int16_t width = int16_t(edges.back()), height = int16_t(view.GetLineHeight(1));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    DrawnTextsEnv env(painter, Rect{0, 0, height, width}, true);
    view.GetCellsView()->Draw(env, Rect{0, 0, height, width});
    QStringList outside;
    int marked = 0;
    for (const DrawnTextsEnv::Text& text : env.texts) {
        size_t column = 1;
        while (column + 1 < edges.size() && text.left >= edges[column])
            ++column;
        if (text.left < edges[column - 1] || text.left + text.width > edges[column])
            outside << QString::fromStdString(text.text);
        marked += AllMarks(text.text) ? 1 : 0;
    }
    // What a screen reader reads of the final balance and the debit.
    auto* cells = dynamic_cast<CocoaViewController*>(view.GetCellsView()->GetNSView());
    QAccessibleInterface* reader = cells && cells->view() ? QAccessible::queryAccessibleInterface(cells->view()) : nullptr;
    QStringList read;
    for (int16_t column : {QLMCompteRelevesTable::kSoldeFinal, QLMCompteRelevesTable::kDebit})
        if (QAccessibleInterface* cell = reader && reader->tableInterface() ? reader->tableInterface()->cellAt(0, column - 1) : nullptr)
            read << cell->text(QAccessible::Name).remove(u' ').remove(QChar(0xA0)).remove(QChar(0x202F));
    const QRegularExpression whole(QStringLiteral("\\d{12,},\\d\\d"));
    Check(outside.isEmpty() && marked >= 2 && read.size() == 2 && whole.match(read.value(0)).hasMatch() &&
              whole.match(read.value(1)).hasMatch(),
          QStringLiteral("the statements draw each figure inside its cell, the long ones \"###\" (%1 marked; outside: "
                         "%2), read whole (%3)")
              .arg(marked)
              .arg(outside.join(u','), read.join(u',')));
}

// The account's preferences with an IBAN of 27 characters: its prefix and its rest whole, clear of the other items,
// and the form's "Enregistrer" inside what its pane shows.
void CheckPreferencesIBAN(QMainWindow* window, QLMCompte& courant)
{
    QLMCompteBanqueInfos bank;
    courant.GetBanque(bank);
    bank.SetText(QLMCompteBanqueInfos::prefixIBAN, std::string_view("FR76"));
    bank.SetText(QLMCompteBanqueInfos::etablissement, std::string_view("30006"));
    bank.SetText(QLMCompteBanqueInfos::guichet, std::string_view("00001"));
    bank.SetText(QLMCompteBanqueInfos::numeroCompte, std::string_view("12345678901"));
    bank.SetText(QLMCompteBanqueInfos::cleRIB, std::string_view("89"));
    courant.SetBanque(bank);
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickRow(*displays, "Préférences", "Paramètres du compte") && front->GetDisplayId() == 2901,
          "\"Préférences\" of \"Paramètres du compte\" shows display 2901");
    const QString restText = QStringLiteral("3000 6000 0112 3456 7890 189");
    QLabel* rest = nullptr;
    WaitFor([&] {
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == restText)
                rest = label;
        return rest != nullptr;
    }, QStringLiteral("the IBAN's rest"));
    WaitLaidOut(*window, QStringLiteral("the account's preferences"));
    ShotPainted(window, QStringLiteral("fit-preferences"));
    QLineEdit* prefix = nullptr;
    for (QLineEdit* field : window->findChildren<QLineEdit*>())
        if (field->isVisible() && field->text() == QStringLiteral("FR76"))
            prefix = field;
    QStringList faults;
    if (!rest || !prefix)
        faults << QStringLiteral("no IBAN shown");
    if (prefix && prefix->fontMetrics().horizontalAdvance(prefix->text()) > prefix->contentsRect().width() - 4)
        faults << QStringLiteral("its prefix cut");
    if (rest) {
        const QRect lines = rest->fontMetrics().boundingRect(rest->text());
        const QRect drawn(rest->mapToParent(rest->contentsRect().topLeft()), lines.size());
        if (lines.width() > rest->contentsRect().width())
            faults << QStringLiteral("its rest cut (%1 in %2)").arg(lines.width()).arg(rest->contentsRect().width());
        for (auto* other : rest->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != rest && other->isVisible() && other->geometry().intersects(drawn))
                faults << QStringLiteral("its rest under \"%1\"")
                              .arg(qobject_cast<QLabel*>(other) ? qobject_cast<QLabel*>(other)->text()
                                                                : QString::fromLatin1(other->metaObject()->className()));
    }
    Check(faults.isEmpty(), QStringLiteral("the IBAN of 27 characters reads whole (%1)").arg(faults.join(u',')));

    QAbstractButton* save = ButtonOf(*window, "Enregistrer");
    QAbstractScrollArea* pane = nullptr;
    for (QWidget* up = save ? save->parentWidget() : nullptr; up && !pane; up = up->parentWidget())
        pane = qobject_cast<QAbstractScrollArea*>(up);
    const QRect button = save && pane ? QRect(save->mapTo(pane->viewport(), QPoint()), save->size()) : QRect();
    Check(pane && pane->viewport()->rect().contains(button),
          QStringLiteral("\"Enregistrer\" lies inside what its pane shows (%1,%2 %3x%4 in %5x%6)")
              .arg(button.x()).arg(button.y()).arg(button.width()).arg(button.height())
              .arg(pane ? pane->viewport()->width() : 0).arg(pane ? pane->viewport()->height() : 0));
    // Every item of the page, "Devise" and the RIB's check among them, within what the pane shows across: no
    // sideways scroll reaches one.
    QStringList past;
    bool checked = false;
    if (pane)
        for (QWidget* item : pane->viewport()->findChildren<QWidget*>()) {
            auto* label = qobject_cast<QLabel*>(item);
            auto* control = qobject_cast<QAbstractButton*>(item);
            auto* combo = qobject_cast<QComboBox*>(item);
            if (!item->isVisible() || !(label || control || combo || qobject_cast<QLineEdit*>(item)))
                continue;
            const QString named = label ? label->text() : control ? control->text() : combo ? combo->currentText()
                                                                                           : QString();
            checked = checked || named == QStringLiteral("RIB correct !");
            const QRect at(item->mapTo(pane->viewport(), QPoint()), item->size());
            if (at.right() >= pane->viewport()->width())
                past << QStringLiteral("%1 (%2..%3)").arg(named).arg(at.left()).arg(at.right());
        }
    Check(checked && past.isEmpty(), QStringLiteral("the page's items, \"RIB correct !\" among them, lie within the %1 "
                                                    "pixels its pane shows across (past: %2)")
                                         .arg(pane ? pane->viewport()->width() : 0)
                                         .arg(past.join(u',')));
}

// The budget's period caption: both dates whole, each on a line of its own room.
void CheckBudgetPeriod(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    if (!ShowActivityRow(window, "Budget", 3110, displays))
        return;
    WaitLaidOut(*window, QStringLiteral("the budget"));
    ShotPainted(window, QStringLiteral("fit-budget"));
    CheckPeriodCaption(window);
    QStringList cut;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(QStringLiteral("31/12/")))
            for (const QString& date : label->text().split(u' ').filter(QRegularExpression(QStringLiteral("^\\d\\d/"))))
                if (label->fontMetrics().horizontalAdvance(date) > label->contentsRect().width())
                    cut << date;
    Check(cut.isEmpty(), QStringLiteral("each date of the budget's period fits its caption's room (cut: %1)").arg(cut.join(u',')));
}

// The register's "Fichier" > "Exporter…": each button of its dialog draws its title whole inside itself, the export's
// own "Exporter" among them.
void CheckExportButtons(QMainWindow* window)
{
    gKeepModals = true;
    QStringList titles, cut;
    NextModal dialog([&](QWidget& modal) {
        ShotPainted(&modal, QStringLiteral("fit-export"));
        for (QAbstractButton* button : modal.findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            titles << button->text();
            if (const QString fault = QLMCutTitleFault(*button, false); !fault.isEmpty())
                cut << fault;
        }
        ClickQueued(modal, "Annuler");
    });
    const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Fichier"), QStringLiteral("Exporter…")});
    if (chosen == Chosen::kChosen)
        dialog.Wait(QStringLiteral("the export dialog"));
    WaitNoModal(QStringLiteral("the export dialog closed"));
    gKeepModals = false;
    Check(chosen == Chosen::kChosen && titles.contains(QStringLiteral("Exporter")) && cut.isEmpty(),
          QStringLiteral("the export dialog's buttons each draw their title whole (%1; cut: %2)")
              .arg(titles.join(u','), cut.join(u',')));
}

// The main window's split of the side lists and the display, side by side, and its first pane, the side lists.
struct SideSplit {
    QWidget* split = nullptr;
    QWidget* side = nullptr;
    QWidget* display = nullptr;
};

SideSplit SideLists(QMainWindow* window)
{
    for (QWidget* up = Tree(window, "Groupes & Rudavar"); up && up->parentWidget(); up = up->parentWidget())
        if (QWidget* split = up->parentWidget(); dynamic_cast<CocoaSplitView*>(split))
            for (QWidget* other : split->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != up && other->isVisible() && other->x() > up->x() && other->y() == up->y())
                    return {split, up, other};
    return {};
}

// The divider dragged with the pointer until the side lists are that wide, or as wide as the split lets them.
void DragSideDivider(const SideSplit& lists, int width)
{
    const QPoint divider(lists.side->geometry().right() + 1, lists.side->height() / 2);
    PointerDrag(lists.split, divider, QPoint(std::min(width, lists.split->width() - 1), divider.y()));
    WaitLaidOut(*lists.split->window(), QStringLiteral("the side lists %1 wide").arg(width));
}

// A strip's caption as it is drawn: empty when each of its lines is a whole part of its period ("Période du …", "… au",
// a date, "au …") or a month's title, or ends with "…", inside the label, and the label lies under no other item of its strip.
QString CaptionFault(QLabel& caption)
{
    static const QRegularExpression whole(QStringLiteral(
        R"(^((Période du )?\d\d/\d\d/\d\d( au( \d\d/\d\d/\d\d)?)?|(au )?\d\d/\d\d/\d\d|\d\d/\d\d/\d\d \d\d/\d\d/\d\d|\p{L}+ \d{4})$)"));
    QStringList faults;
    for (const QLMDrawnText& line : QLMDrawnTextsOf(caption)) {
        const bool shown = whole.match(line.text).hasMatch() || line.text.endsWith(QChar(0x2026));
        const bool inside = line.left >= 0 && line.left + caption.fontMetrics().horizontalAdvance(line.text) <= caption.width();
        if (!shown || !inside || line.text.contains(u'#'))
            faults << QStringLiteral("\"%1\" at %2 in %3").arg(line.text).arg(line.left).arg(caption.width());
    }
    if (caption.width() > 0 && caption.parentWidget())
        for (QWidget* other : caption.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != &caption && other->isVisible() && other->width() > 0 && other->geometry().intersects(caption.geometry()))
                faults << QStringLiteral("\"%1\" under %2").arg(caption.text(), QString::fromLatin1(other->metaObject()->className()));
    return faults.join(u',');
}

// The display's captions: its strips' labels that show a period or a month's title.
QList<QPointer<QLabel>> StripCaptions(QWidget& display)
{
    static const QRegularExpression caption(QStringLiteral(R"(\d\d/\d\d/\d\d|^\p{L}+ \d{4}$)"));
    QList<QPointer<QLabel>> captions;
    for (QLabel* label : display.findChildren<QLabel*>())
        if (label->isVisible() && caption.match(label->text()).hasMatch())
            captions << label;
    return captions;
}

// The display's strips as they are drawn: each item shown inside the window and across its strip, under no other item.
QStringList StripItemsFaults(QMainWindow* window)
{
    QStringList faults;
    const auto named = [](QWidget& shown) {
        if (auto* combo = qobject_cast<QComboBox*>(&shown))
            return combo->currentText();
        if (auto* label = qobject_cast<QLabel*>(&shown))
            return label->text();
        return shown.toolTip().isEmpty() ? QString::fromLatin1(shown.metaObject()->className()) : shown.toolTip();
    };
    for (const ShownStrip& strip : ShownStrips()) {
        QList<QWidget*> items;
        for (QWidget* item : strip.items)
            if (item->width() > 0)
                items << item;
        const QRect stripInWindow(strip.strip->mapTo(window, QPoint(0, 0)), strip.strip->size());
        for (int i = 0; i < items.size(); ++i) {
            const QRect inWindow(items[i]->mapTo(window, QPoint(0, 0)), items[i]->size());
            // A caption of two lines may stand taller than its strip's row: across, it keeps to the strip.
            if (!window->rect().contains(inWindow) || inWindow.left() < stripInWindow.left() ||
                inWindow.right() > stripInWindow.right())
                faults << QStringLiteral("\"%1\" (%2..%3) out of its strip (%4..%5)")
                              .arg(named(*items[i])).arg(inWindow.left()).arg(inWindow.right())
                              .arg(stripInWindow.left()).arg(stripInWindow.right());
            for (int j = i + 1; j < items.size(); ++j)
                if (items[i]->geometry().intersects(items[j]->geometry()))
                    faults << QStringLiteral("\"%1\" over \"%2\"").arg(named(*items[i]), named(*items[j]));
        }
    }
    return faults;
}

void CaptionsWideScenario(QMainWindow* window)
{
    FillScreen(window);
    const QString size = ScreenSize(window);
    const SideSplit lists = SideLists(window);
    Check(lists.split != nullptr, "the side lists beside the display");
    if (!lists.split)
        return;
    const int placed = lists.side->width();
    QStringList swept, captioned, faults;
    WalkEveryDisplay(window, [&](const QString& document, const QString& row) {
        const QList<QPointer<QLabel>> captions = StripCaptions(*lists.display);
        if (ShownStrips().isEmpty())
            return;
        swept << QStringLiteral("%1 > %2").arg(document, row);
        if (!captions.isEmpty())
            captioned << swept.back();
        // A strip's items at the side lists' place and at their widest; a caption at every width between.
        const std::vector<int> widths = captions.isEmpty() ? std::vector<int>{placed, 2000}
                                                           : std::vector<int>{placed, placed + 100, placed + 200, placed + 300,
                                                                              placed + 400, placed + 500, 2000};
        for (const int width : widths) {
            DragSideDivider(lists, width);
            const QString where = QStringLiteral("%1 > %2 at %3").arg(document, row).arg(lists.side->width());
            for (const QPointer<QLabel>& label : captions)
                if (const QString fault = label ? CaptionFault(*label) : QStringLiteral("gone"); !fault.isEmpty())
                    faults << QStringLiteral("%1: %2").arg(where, fault);
            for (const QString& fault : StripItemsFaults(window))
                faults << QStringLiteral("%1: %2").arg(where, fault);
            if (row == QStringLiteral("Budget") || row == QStringLiteral("Echéancier"))
                ShotPainted(window, QStringLiteral("captions-%1-%2-%3").arg(row, size).arg(lists.side->width()));
        }
        DragSideDivider(lists, placed);
    }, true);
    Check(swept.size() >= 8 && faults.isEmpty(),
          QStringLiteral("%1: the strips' items, the side lists from %2 to their widest, each inside the window and "
                         "under no other item, their captions drawn whole or ending with \"…\" (%3; captions: %4; %5)")
              .arg(size).arg(placed).arg(swept.join(u','), captioned.join(u','), faults.join(QStringLiteral(" | "))));
}

void FitWholeScenario(QMainWindow* window)
{
    QLMUserPreferences* group = nullptr;
    QLMCompte* courant = OpenCompteCourant(window, group);
    if (!courant || !ShowCompteCourant(window))
        return;
    CheckExportButtons(window);
    CheckStatementsFigures(window, *courant);
    CheckPreferencesIBAN(window, *courant);
    CheckBudgetPeriod(window);
}

} // namespace

const ProgramScenarios kFitScenarios{{
    {"fitwhole", FitWholeScenario},
    {"captionswide", CaptionsWideScenario},
}};

} // namespace program_test

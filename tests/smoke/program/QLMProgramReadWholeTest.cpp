// Texts a user reads whole, at the screens of 1024 x 768 and 1920 x 1080 (two_screens of ../program_test.sh):
// the lists a user opens with the X server's pointer draw their items whole, a closed pop-up its chosen item, a
// field left reads from its start, an assistant's page puts no widget over another, an analysis shows its
// figures whole.
//   wholelists      the category of an article and of an entry's sub-operation (with categories of long names),
//                   the VAT rate of a sales line (with the French model's rates), each list opened with the
//                   pointer; the sales line's rate chosen with it, shown closed; its unit price 1234,5600 left,
//                   read from its first digit
//   wholeassistant  every page of the account's setup assistant (the VAT rates' step 7 among them)
//   wholefigures    "Dépenses" with an expense of 15 digits: every figure inside its cell; its bar's segments within
//                   the bar, each title drawn from its first letter and read whole; its period's caption, both dates
//                   whole within its room
//   wholeamounts    an expense of 999999999999,99 in "Compte courant": "Liste des comptes", its summary and the
//                   register's lines draw each figure whole or marked "###", never as a shorter number, and a screen
//                   reader reads it whole (the step wholeamounts runs it at 1024 x 768 and at 1400 x 900)
//   frenchpanel     the toolkit's file panel of "Ouvrir un compte…" in French, whatever the system's locale, its
//                   titles and its items' sizes, kinds and dates whole in their columns
//                   (the step frenchpanels runs it with LANG unset and with LANG=C.UTF-8)
//   articlechoice   an article's category longer than its box, picked with the pointer: read from its first
//                   character and ended with "…", focused, left by Tab and back by Shift+Tab, twice
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/QLMDrawnTexts.h"
#include "tests/ui/platform/CPQtListProbes.h"

#include "analyses/QLMUserBilan.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "records/CPRecordDates.h"
#include "records/CategorieRecords.h"
#include "records/FactureHeaderRecords.h"
#include "account/list/QLMCompteListView.h"
#include "account/QLMModulePeriod.h"
#include "account/tresor/QLMTresorChartPainter.h"
#include "account/tresor/QLMTresorCurveViews.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserRudavarViews.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"
#include "mainwindow/group/QLMMainWindowUserTresoDisplay.h"
#include "mainwindow/group/summary/QLMMainWindowSyntheseDisplay.h"
#include "mainwindow/group/summary/QLMProUserSyntheseView.h"
#include "ui/CPGraphicEnv.h"
#include "ui/lists/CPListHeader.h"
#include "ui/platform/CPQuartzGraphicEnv.h"
#include "ui/platform/CocoaListViewController.h"
#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CocoaViewController.h"
#include "ui/tables/CPTableCellsView.h"
#include "ui/tables/CPTableView.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QTreeView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QImage>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace program_test {
namespace {

// A phase of a modal window's work: through (the next phase's turn on the next tick), not yet (tried again on the
// next tick), or given up (what it needs is missing, said), which leaves the window to its last phase.
enum class Phase { kWait, kThrough, kGiveUp };
using WindowPhase = std::function<Phase(QWidget&)>;

// The driver's step for the window of that title: its phases worked in order, one a tick; the last one closes
// the window and runs even when one before gives up or waits past the waits' patience, said in faults.
ModalSteps::Step Phased(const QString& title, std::vector<WindowPhase> phases, std::shared_ptr<QStringList> faults)
{
    struct At {
        size_t phase = 0;
        QElapsedTimer waited;
    };
    auto at = std::make_shared<At>();
    return {title, [title, phases, faults, at](QWidget& window) {
                if (!at->waited.isValid())
                    at->waited.start();
                if (at->phase >= phases.size())
                    return true;
                const bool last = at->phase + 1 == phases.size();
                switch (!last && at->waited.elapsed() > kPatienceMs ? Phase::kGiveUp : phases[at->phase](window)) {
                case Phase::kWait: return false;
                case Phase::kThrough: ++at->phase; break;
                case Phase::kGiveUp:
                    *faults << QStringLiteral("%1: phase %2 not through").arg(title).arg(at->phase + 1);
                    at->phase = phases.size() - 1;
                    break;
                }
                at->waited.restart();
                return at->phase >= phases.size();
            }};
}

// The last phase of a window: "Annuler", or Escape without one.
Phase Cancel(QWidget& window)
{
    if (!Click(window, "Annuler"))
        CloseModal(&window);
    return Phase::kThrough;
}

// The modal windows that open() brings worked by their steps (the driver's WorkModals), open() from the
// scenario; what stays open at the end is closed by the modal watcher. False, said, when they did not end.
bool WorkWindows(const std::function<void()>& open, std::vector<ModalSteps::Step> steps, const QString& what)
{
    QObject ticks;
    auto work = std::make_shared<ModalSteps>();
    work->ticks = &ticks;
    work->steps = std::move(steps);
    gKeepModals = true;
    WorkModals(work);
    open();
    const bool done = WaitFor([&work] { return !StepsLeft(*work) && !QApplication::activeModalWidget(); },
                              QStringLiteral("%1 worked and closed (%2)").arg(what, work->seen.join(u',')));
    gKeepModals = false;
    WaitNoModal(QStringLiteral("%1 closed").arg(what));
    return done;
}

// Where the pointer opens a pop-up: anywhere on it, or on its arrow when its text is a field.
QPoint OpeningPoint(QComboBox& combo)
{
    if (!combo.isEditable())
        return combo.rect().center();
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = true;
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &combo).center();
}

// The visible pop-up on the line of the topmost visible label (or check box) of that text, right of it, nearest;
// or null.
QComboBox* PopUpRightOf(QWidget& dialog, const char* label)
{
    QWidget* found = nullptr;
    for (QWidget* text : dialog.findChildren<QWidget*>()) {
        const auto* named = qobject_cast<QLabel*>(text);
        const auto* box = qobject_cast<QAbstractButton*>(text);
        QString shown = named ? named->text() : box ? box->text() : QString();
        if (text->isVisible() && (named || box) && shown.remove(u':').remove(u'&').trimmed() == QString::fromUtf8(label) &&
            (!found || text->mapTo(&dialog, QPoint()).y() < found->mapTo(&dialog, QPoint()).y()))
            found = text;
    }
    if (!found)
        return nullptr;
    const QRect at(found->mapTo(&dialog, QPoint()), found->size());
    QComboBox* best = nullptr;
    for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        const QRect place(combo->mapTo(&dialog, QPoint()), combo->size());
        if (combo->isVisible() && place.left() >= at.right() && std::abs(place.center().y() - at.center().y()) <= 10 &&
            (!best || place.left() < best->mapTo(&dialog, QPoint()).x()))
            best = combo;
    }
    return best;
}

// Whether the pop-up's list is on the screen: shown, and its window exposed by the X server.
bool ListOnScreen(QComboBox& combo)
{
    QWidget* list = combo.view()->window();
    return list->isVisible() && list->windowHandle() && list->windowHandle()->isExposed();
}

// The open list of the pop-up looked at: the items it cuts ("item in width"), none when it draws them whole
// within the screen.
QStringList CutListItems(QComboBox& combo)
{
    QAbstractItemView* list = combo.view();
    QStringList cut;
    for (int row = 0; row < combo.count(); ++row)
        if (!CPQtListDrawsRowWhole(*list, row))
            cut << QStringLiteral("%1 in %2").arg(combo.itemText(row)).arg(list->viewport()->width());
    if (!combo.screen()->geometry().contains(QRect(list->window()->pos(), list->window()->size())))
        cut << QStringLiteral("the list past the screen");
    return cut;
}

// The phases that find the pop-up, open it with the pointer and look at its list (what it cuts to cut, a picture
// under shot), then close the list again.
std::vector<WindowPhase> OpenListPhases(const QString& what, std::function<QComboBox*(QWidget&)> find,
                                        std::shared_ptr<QStringList> cut, const QString& shot)
{
    auto combo = std::make_shared<QPointer<QComboBox>>();
    return {[combo, find, cut, what](QWidget& window) {
                *combo = find(window);
                if (!*combo) {
                    *cut << QStringLiteral("%1 missing").arg(what);
                    return Phase::kGiveUp;
                }
                PointerClickFromTick(*combo, OpeningPoint(**combo));
                return Phase::kThrough;
            },
            [combo, cut, shot](QWidget&) {
                if (!*combo)
                    return Phase::kGiveUp;
                if (!ListOnScreen(**combo))
                    return Phase::kWait;
                *cut << CutListItems(**combo);
                ShotPainted((*combo)->view()->window(), shot);
                (*combo)->hidePopup();
                return Phase::kThrough;
            }};
}

// The phase that clicks, with the pointer, the item of that text in the box's list once it is open.
WindowPhase PickInOpenList(std::shared_ptr<QPointer<QComboBox>> box, const QString& text)
{
    return [box, text](QWidget&) {
        if (!*box)
            return Phase::kGiveUp;
        if (!ListOnScreen(**box))
            return Phase::kWait;
        QAbstractItemView* list = (*box)->view();
        const QModelIndex item = list->model()->index((*box)->findText(text), 0);
        PointerClickFromTick(list->viewport(), list->visualRect(item).center());
        return Phase::kThrough;
    };
}

// The phases appended to those.
void Then(std::vector<WindowPhase>& phases, std::vector<WindowPhase> more)
{
    for (WindowPhase& phase : more)
        phases.push_back(std::move(phase));
}

// The controls of the window that stand over one another: "a / b", from their texts or kinds.
QStringList ControlsOverOneAnother(QWidget& top)
{
    const auto isControl = [](const QWidget* w) {
        return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
               qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractItemView*>(w);
    };
    std::vector<QWidget*> controls;
    for (QWidget* w : top.findChildren<QWidget*>()) {
        bool inside = false;
        for (QWidget* up = w->parentWidget(); up && up != &top; up = up->parentWidget())
            inside = inside || isControl(up);
        if (w->isVisible() && isControl(w) && !inside && !w->rect().isEmpty())
            controls.push_back(w);
    }
    const auto name = [](QWidget* w) {
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        return QString::fromUtf8(w->metaObject()->className());
    };
    // Where a control draws: a text takes the lines it needs, set at its frame's top, middle or bottom; the rest of
    // its frame is empty.
    const auto drawn = [&top](QWidget* w) {
        QRect frame(w->mapTo(&top, QPoint()), w->size());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const int lines = std::min(frame.height(), label->wordWrap() ? label->heightForWidth(frame.width())
                                                                         : label->sizeHint().height());
            const Qt::Alignment align = label->alignment();
            const int spare = frame.height() - lines;
            frame.setTop(frame.top() + (align & Qt::AlignBottom ? spare : align & Qt::AlignVCenter ? spare / 2 : 0));
            frame.setHeight(lines);
        }
        return frame;
    };
    QStringList over;
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (drawn(controls[i]).intersects(drawn(controls[j])))
                over << name(controls[i]) + QStringLiteral(" / ") + name(controls[j]);
    return over;
}

// Receipt categories of longer names, as a user adds them: longer than the pop-ups that list them are wide.
void AddLongCategories(CPResourceSet* categories)
{
    for (const char* name : {"Ventes de marchandises", "Prestations de services", "Télécommunications"}) {
        Categorie category;
        InitCategorie(category);
        category.Set(Categorie::type, uint8_t(2));
        Str255 text;
        if (categories)
            categories->AddResource(categories->NewUniqueId(), CPUTF8StringToPString(name, text), category.Bytes(),
                                    int32_t(sizeof category));
    }
}

// "Devis / BL / Factures" of the group after "Compte courant": the front window showing it, or null, said.
QLMMainWindow* ShowSalesDocuments(QMainWindow* window)
{
    QTreeView* displays = Tree(window, "Affichages");
    const bool clicked = ClickDocument(window, "Compte courant") &&
                         ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) && displays &&
                         ClickRow(*displays, "Devis / BL / Factures", "Facturation");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool shown = clicked && front && dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay());
    Check(shown, "\"Devis / BL / Factures\" shows the sales documents");
    return shown ? front : nullptr;
}

// The articles of the sales documents shown, with categories of long names: their enabled "Ajouter un nouvel
// article", or null, said.
QAbstractButton* ArticleAdding(QMainWindow* window)
{
    QLMMainWindow* front = ShowSalesDocuments(window);
    if (auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr)
        AddLongCategories(face->GetGroup().GetCategoriesSet());
    const bool articles = front && ClickSegment(front, QStringLiteral("Articles")) && front->GetDisplayId() == 3013;
    Check(articles, "\"Articles\" of the sales documents' bar shows the articles");
    QAbstractButton* add = articles ? ToolButton(window, "Ajouter un nouvel article") : nullptr;
    Check(add && add->isEnabled(), "\"Ajouter un nouvel article\" is enabled");
    return add && add->isEnabled() ? add : nullptr;
}

// An article's new record ("Ajouter un nouvel article"): its category's list, opened with the pointer.
void ArticleCategoryList(QMainWindow* window, const QString& size)
{
    QAbstractButton* add = ArticleAdding(window);
    if (!add)
        return;
    auto cut = std::make_shared<QStringList>();
    std::vector<WindowPhase> phases =
        OpenListPhases(QStringLiteral("the article's category"), [](QWidget& d) { return PopUpRightOf(d, "Catégorie"); },
                       cut, QStringLiteral("whole-article-category-") + size);
    phases.push_back(Cancel);
    const bool done =
        WorkWindows([add] { add->click(); }, {Phased(QStringLiteral("Article"), std::move(phases), cut)},
                    QStringLiteral("the article's category"));
    Check(done && cut->isEmpty(),
          QStringLiteral("an article's category list shows its items whole (%1)").arg(cut->join(u',')));
}

// A new operation of "Compte courant" (Ctrl-Return in its register), its label and amount typed, its
// "Sous-opération" clicked with the pointer: the sub-operation's category list, opened with the pointer.
void SubOperationCategoryList(QMainWindow* window, const QString& size)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register of \"Compte courant\" is shown");
    if (!table)
        return;
    AddLongCategories(display->GetDisplayCompte().GetCategoriesSet());
    auto cut = std::make_shared<QStringList>();
    std::vector<WindowPhase> operation{
        [](QWidget& dialog) {
            QLineEdit* label = FieldRightOf(dialog, "Libellé");
            QLineEdit* amount = FieldRightOf(dialog, "de");
            if (!label || !amount)
                return Phase::kGiveUp;
            Type(label, QStringLiteral("Abonnements"));
            Type(amount, QStringLiteral("30,00"));
            // Out of the amount: the dialog reads it, and enables its "Sous-opération".
            label->setFocus(Qt::TabFocusReason);
            return Phase::kThrough;
        },
        [](QWidget& dialog) {
            QAbstractButton* button = ButtonOf(dialog, "Sous-opération");
            if (!button || !button->isEnabled())
                return Phase::kWait;
            PointerClickFromTick(button, button->rect().center());
            return Phase::kThrough;
        }};
    std::vector<WindowPhase> part = OpenListPhases(QStringLiteral("the sub-operation's category"),
                                                   [](QWidget& d) { return PopUpRightOf(d, "Catégorie"); }, cut,
                                                   QStringLiteral("whole-sub-operation-category-") + size);
    part.push_back(Cancel);
    const bool done = WorkWindows(
        [table] {
            table->setFocus(Qt::OtherFocusReason);
            Key(table, Qt::Key_Return, Qt::ControlModifier);
        },
        {Phased(QStringLiteral("Nouvelle opération"), std::move(operation), cut),
         Phased(QStringLiteral("Nouvelle sous-opération"), std::move(part), cut),
         Phased(QStringLiteral("Modification d'opération"), {Cancel}, cut)},
        QStringLiteral("the sub-operation's category"));
    Check(done && cut->isEmpty(),
          QStringLiteral("a sub-operation's category list shows its items whole (%1)").arg(cut->join(u',')));
}

// The fields of the row of the widget on its page, left to right.
QList<QLineEdit*> FieldsOnRowOf(QWidget& page, QWidget& on)
{
    const int y = on.mapTo(&page, QPoint()).y() + on.height() / 2;
    QList<QLineEdit*> fields;
    for (QLineEdit* field : page.findChildren<QLineEdit*>())
        if (field->isVisible() && !qobject_cast<QComboBox*>(field->parentWidget()) &&
            std::abs(field->mapTo(&page, QPoint()).y() + field->height() / 2 - y) <= 8)
            fields << field;
    std::sort(fields.begin(), fields.end(),
              [&page](QLineEdit* a, QLineEdit* b) { return a->mapTo(&page, QPoint()).x() < b->mapTo(&page, QPoint()).x(); });
    return fields;
}

// A new sales document (Ctrl-Return in "Devis / BL / Factures"), on "Articles": the sales line's VAT list opened
// with the pointer and "Taux intermédiaire" chosen in it, the closed pop-up showing it whole; its unit price
// 1234,5600 typed and left for the next field, read from its first digit; the line's row with no widget over
// another.
void SalesLine(QMainWindow* window, const QString& size)
{
    QLMMainWindow* front = ShowSalesDocuments(window);
    QTableView* table = nullptr;
    for (QTableView* candidate : front ? window->findChildren<QTableView*>() : QList<QTableView*>())
        if (candidate->isVisible() && candidate->model())
            table = candidate;
    if (!table)
        return;
    // The sales rates of the shipped French model, as their dialog adds them.
    if (auto* face = dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()))
        for (const auto& [name, taux] : {std::pair{"Taux normal", 20.0}, std::pair{"Taux intermédiaire", 10.0},
                                         std::pair{"Taux réduit", 5.5}, std::pair{"Taux particulier", 2.1}})
            AddVATRate(*face->GetGroup().GetTauxTVASet(), name, taux);
    const QString rate = QStringLiteral("Taux intermédiaire");
    auto cut = std::make_shared<QStringList>();
    auto vat = std::make_shared<QPointer<QComboBox>>();
    auto page = std::make_shared<QPointer<QWidget>>();
    auto price = std::make_shared<QPointer<QLineEdit>>();
    auto seen = std::make_shared<QStringList>();
    const auto findVat = [page, vat, rate](QWidget&) -> QComboBox* {
        for (QComboBox* combo : *page ? (*page)->findChildren<QComboBox*>() : QList<QComboBox*>())
            if (combo->isVisible() && !combo->isEditable() && combo->findText(rate) >= 0)
                *vat = combo;
        return *vat;
    };
    std::vector<WindowPhase> phases{[page](QWidget& editor) {
        *page = TabPage(editor, QStringLiteral("Articles"));
        return *page ? Phase::kThrough : Phase::kGiveUp;
    }};
    Then(phases, OpenListPhases(QStringLiteral("the sales line's VAT"), findVat, cut,
                                QStringLiteral("whole-sales-line-vat-") + size));
    Then(phases,
         {// Opened again once closed, "Taux intermédiaire" chosen in it with the pointer.
          [vat](QWidget&) {
              if (!*vat)
                  return Phase::kGiveUp;
              if ((*vat)->view()->window()->isVisible())
                  return Phase::kWait;
              PointerClickFromTick(*vat, OpeningPoint(**vat));
              return Phase::kThrough;
          },
          PickInOpenList(vat, rate),
          // Closed on its rate: what it shows, the page's controls; then the unit price typed and left.
          [vat, page, price, seen, rate, size](QWidget& editor) {
              if (!*vat || !*page)
                  return Phase::kGiveUp;
              if ((*vat)->view()->window()->isVisible() || (*vat)->currentText() != rate)
                  return Phase::kWait;
              *seen << QStringLiteral("rate %1 cut %2").arg((*vat)->currentText(), CutPopUpItems(**vat).join(u','));
              *seen << QStringLiteral("over %1").arg(ControlsOverOneAnother(**page).join(u','));
              ShotPainted(&editor, QStringLiteral("whole-sales-line-") + size);
              // The unit price: the fourth field of the line, after its reference, designation and quantity.
              const QList<QLineEdit*> fields = FieldsOnRowOf(**page, **vat);
              if (fields.size() < 4)
                  return Phase::kGiveUp;
              *price = fields[3];
              Type(*price, QStringLiteral("1234,5600"));
              Key(*price, Qt::Key_Tab, Qt::NoModifier);
              return Phase::kThrough;
          },
          [price, seen](QWidget&) {
              if (!*price)
                  return Phase::kGiveUp;
              if ((*price)->hasFocus())
                  return Phase::kWait;
              // As it is drawn: the character at its left edge.
              (*price)->grab();
              *seen << QStringLiteral("price %1 from %2")
                           .arg((*price)->text())
                           .arg((*price)->cursorPositionAt(QPoint(5, (*price)->height() / 2)));
              return Phase::kThrough;
          },
          Cancel});
    const bool done = WorkWindows(
        [table] {
            table->setFocus(Qt::OtherFocusReason);
            Key(table, Qt::Key_Return, Qt::ControlModifier);
        },
        {Phased(QStringLiteral("Facture n°"), std::move(phases), cut)}, QStringLiteral("the sales line"));
    Check(done && cut->isEmpty(),
          QStringLiteral("the sales line's VAT list shows its items whole (%1)").arg(cut->join(u',')));
    Check(seen->contains(QStringLiteral("rate %1 cut ").arg(rate)),
          QStringLiteral("the closed VAT pop-up shows \"%1\" whole, and any of its rates (%2)").arg(rate, seen->join(u'|')));
    Check(seen->contains(QStringLiteral("over ")),
          QStringLiteral("no widget of the sales line's page over another (%1)").arg(seen->join(u'|')));
    Check(seen->contains(QStringLiteral("price 1234,5600 from 0")),
          QStringLiteral("the unit price 1234,5600 left reads from its first digit (%1)").arg(seen->join(u'|')));
}

// An article's new record: its "Catégorie" given "Ventes de marchandises" with the pointer in the open list, which
// is longer than the box. The closed box reads from its first character and ends with "…" where it is cut: with the
// focus the choice left it, once Tab has left it, and once Shift+Tab has come back; twice in a row.
void ArticleChoiceScenario(QMainWindow* window)
{
    QAbstractButton* add = ArticleAdding(window);
    if (!add)
        return;
    const QString chosen = QStringLiteral("Ventes de marchandises");
    for (const int round : {1, 2}) {
        auto faults = std::make_shared<QStringList>();
        auto seen = std::make_shared<QStringList>();
        auto box = std::make_shared<QPointer<QComboBox>>();
        // Once the list is closed on the choice and the box has the focus or not: what it shows, then a key.
        const auto Looked = [box, seen, round, chosen](const QString& when, bool focused, int key,
                                                       Qt::KeyboardModifiers modifiers) -> WindowPhase {
            return [=](QWidget& dialog) {
                if (!*box)
                    return Phase::kGiveUp;
                if ((*box)->view()->window()->isVisible() || (*box)->currentText() != chosen ||
                    (*box)->hasFocus() != focused)
                    return Phase::kWait;
                *seen << QStringLiteral("%1: %2").arg(when, QLMCutChoiceFault(**box));
                ShotPainted(&dialog, QStringLiteral("article-category-%1-%2").arg(round).arg(when));
                if (key)
                    Key(QApplication::focusWidget(), key, modifiers);
                return Phase::kThrough;
            };
        };
        std::vector<WindowPhase> phases{
            [box](QWidget& dialog) {
                *box = PopUpRightOf(dialog, "Catégorie");
                if (!*box)
                    return Phase::kGiveUp;
                (*box)->setCurrentIndex(0);
                PointerClickFromTick(*box, OpeningPoint(**box));
                return Phase::kThrough;
            },
            PickInOpenList(box, chosen),
            Looked(QStringLiteral("picked"), true, Qt::Key_Tab, Qt::NoModifier),
            Looked(QStringLiteral("left"), false, Qt::Key_Backtab, Qt::ShiftModifier),
            Looked(QStringLiteral("back"), true, 0, Qt::NoModifier),
            Cancel};
        const bool done = WorkWindows([add] { add->click(); }, {Phased(QStringLiteral("Article"), std::move(phases), faults)},
                                      QStringLiteral("the article's category"));
        const QStringList expected{QStringLiteral("picked: "), QStringLiteral("left: "), QStringLiteral("back: ")};
        Check(done && faults->isEmpty() && *seen == expected,
              QStringLiteral("round %1: the article's category picked with the pointer reads from its start, cut with "
                             "\"…\", focused, left and back (%2; %3)")
                  .arg(round)
                  .arg(seen->join(u'|'), faults->join(u',')));
    }
}

// The pop-up lists a user opens with the pointer, each drawing its items whole within the screen, and the sales
// line's VAT and unit price.
void WholeListsScenario(QMainWindow* window)
{
    FillScreen(window);
    const QString size = ScreenSize(window);
    ArticleCategoryList(window, size);
    SubOperationCategoryList(window, size);
    SalesLine(window, size);
}

// Every page of the account's setup assistant, from the first to the last by "Suite": no control over another.
void WholeAssistantScenario(QMainWindow* window)
{
    FillScreen(window);
    const QString size = ScreenSize(window);
    if (!ShowCompteCourant(window))
        return;
    QStringList over;
    int pages = 0;
    WorkAssistant(window, QStringLiteral("Compte"), QStringLiteral("Assistant"), [&](QWidget& a) {
        for (pages = 1; pages <= 12; ++pages) {
            const QString heading = LabelsOf(a).filter(QStringLiteral("Étape")).join(u' ');
            const QStringList here = ControlsOverOneAnother(a);
            if (!here.isEmpty())
                over << QStringLiteral("%1: %2").arg(heading.isEmpty() ? QStringLiteral("page 1") : heading,
                                                     here.join(u','));
            if (heading.startsWith(QStringLiteral("Étape 7 ")) || heading.startsWith(QStringLiteral("Étape 2 ")))
                ShotPainted(&a, QStringLiteral("whole-assistant-") + heading.mid(6, 1) + u'-' + size);
            if (!Click(a, "Suite"))
                break;
        }
    });
    Check(pages >= 12, QStringLiteral("\"Suite\" walks the setup assistant's pages (%1)").arg(pages));
    Check(over.isEmpty(),
          QStringLiteral("no control of the setup assistant's pages over another (%1)").arg(over.join(u'|')));
}

// The left and right ends of the ink (dark pixels) of the image between from and upto in its rows top to bottom;
// -1 when there is none.
std::pair<int, int> InkSpan(const QImage& image, int from, int upto, int top, int bottom)
{
    int left = -1, right = -1;
    for (int x = std::max(from, 0); x < std::min(upto, image.width()); ++x)
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
            if (qGray(image.pixel(x, y)) < 110) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
    return {left, right};
}

// The segments of the display's bar, "Dépenses par mois" first: the row lies within the bar (a row wider than the
// bar, centred, lost its first segment's first letters), and each segment reads its whole title.
void CheckSegmentsWithinBar(QLMMainWindow* front)
{
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    QWidget* row = bar ? PaneWidget(&bar->GetSegments()) : nullptr;
    QWidget* within = row ? row->parentWidget() : nullptr;
    Check(row && within, "the display's bar shows its segments");
    if (!row || !within)
        return;
    QStringList titles, out;
    for (auto* segment : row->findChildren<QAbstractButton*>()) {
        const QRect place(segment->mapTo(within, QPoint()), segment->size());
        const QString title = segment->text().trimmed();
        titles << title;
        if (place.left() < 0 || place.right() >= within->width())
            out << QStringLiteral("%1 at %2-%3 in %4").arg(title).arg(place.left()).arg(place.right()).arg(within->width());
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(segment);
        if (!read || read->text(QAccessible::Name).trimmed() != title)
            out << QStringLiteral("%1 read \"%2\"").arg(title, read ? read->text(QAccessible::Name) : QString());
    }
    Check(titles.value(0) == QStringLiteral("Dépenses par mois") && out.isEmpty(),
          QStringLiteral("the bar's segments lie within it and read whole (%1; %2)").arg(titles.join(u','), out.join(u',')));
}

// "Dépenses" of "Activité" with an expense of 123 456 789 012 345 in January 2026's "Loyer" of "Compte courant":
// every figure of the rows shown lies within its cell, clear of its edges, none cut at its left nor run into its
// neighbour.
void WholeFiguresScenario(QMainWindow* window)
{
    FillScreen(window);
    const QString size = ScreenSize(window);
    QLMMainWindow* front = nullptr;
    QTreeView* displays = nullptr;
    if (!SelectExampleGroup(window, front, displays))
        return;
    auto* face = dynamic_cast<QLMContainerGroupFace*>(front->GetGroup());
    QLMCompte* courant = face ? OpenGroupCompte(face->GetGroup(), "Compte courant") : nullptr;
    Check(courant && courant->GetCategoriesSet(), "\"Compte courant\" is open with its categories");
    if (!courant || !courant->GetCategoriesSet())
        return;
    Str255 name;
    const ResID rent = courant->GetCategoriesSet()->GetIdOfName(CPUTF8StringToPString("Loyer", name));
    AddGroupOperation(*courant, CPMakeDate(5, 1, 2026), "Siège", -123456789012345.0, uint8_t(kOpPointe),
                      [rent](Operation& op) { op.Set(Operation::categorie, int16_t(rent)); });
    Check(ClickRow(*displays, "Dépenses", "Activité") && WaitForDisplay(3090, QStringLiteral("\"Dépenses\"")),
          "\"Dépenses\" of \"Activité\" is shown");
    auto* bilan = dynamic_cast<QLMUserBilan*>(front->GetDisplay());
    CPTableView* view = bilan ? bilan->GetTableView() : nullptr;
    CPTableCellsView* cells = view ? view->GetCellsView() : nullptr;
    auto* peer = cells ? dynamic_cast<CocoaViewController*>(cells->GetNSView()) : nullptr;
    Check(peer && peer->view(), "the expenses' cells are shown");
    if (!peer || !peer->view())
        return;
    bilan->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    QWidget* drawn = peer->view();
    WaitLaidOut(*window, QStringLiteral("the expenses of 2026"));
    ShotPainted(window, QStringLiteral("whole-depenses-") + size);
    CheckSegmentsWithinBar(front);
    CheckPeriodCaption(window);
    // A focused grid draws its frame along its edge, across its first column's cells: the figures are read with
    // the keys in the side bar, wherever the display's opening left them.
    displays->setFocus(Qt::OtherFocusReason);
    WaitFor([drawn] { return !drawn->hasFocus(); }, QStringLiteral("the keys in the side bar"));
    const QImage image = drawn->grab().toImage();
    const Point origin = peer->GetBoundsOrigin();
    QStringList cut;
    int figures = 0;
    for (int16_t line = 1; line <= view->CountLines(); ++line)
        for (int16_t column = 1; column <= view->CountColumns(); ++column) {
            const Rect r = cells->GetCellRect(column, line);
            const QRect cell(r.left - origin.h, r.top - origin.v, r.right - r.left, r.bottom - r.top);
            // The cells the view shows whole.
            if (!QRect(QPoint(), drawn->size()).contains(cell) || !CPQtRectInView(*drawn).contains(
                                                                     QRect(drawn->mapToGlobal(cell.topLeft()), cell.size())))
                continue;
            // The ink within the cell: a figure cut at its left, or run in from its neighbour, touches an edge.
            const auto [left, right] = InkSpan(image, cell.left() + 1, cell.right(), cell.top() + 2, cell.bottom() - 1);
            if (left < 0)
                continue;
            ++figures;
            if (left <= cell.left() + 2 || right >= cell.right() - 1)
                cut << QStringLiteral("%1,%2 (%3-%4 in %5-%6)").arg(line).arg(column).arg(left).arg(right)
                           .arg(cell.left()).arg(cell.right());
        }
    Check(figures >= 4 && cut.isEmpty(),
          QStringLiteral("every figure of \"Dépenses\" shows whole in its cell (%1 figures; %2)")
              .arg(figures)
              .arg(cut.join(u',')));
}



// Each figure of the list's lines, drawn in its column's width as the list draws it, is drawn whole or marked as
// cut, never as a shorter number, and a screen reader reads it whole; the cuts seen to cut, the marked ones counted.
void CheckListFigures(CPListWithHeaderView& list, const QString& what, QStringList& cut, int& marked, int& long_)
{
    CPListHeader& header = list.GetHeader();
    auto* peer = dynamic_cast<CocoaListViewController*>(list.GetListPeer());
    QAccessibleInterface* reader = peer ? QAccessible::queryAccessibleInterface(peer->tableView()) : nullptr;
    if (!reader || !reader->tableInterface()) {
        cut << what + QStringLiteral(": no table for a reader");
        return;
    }
    const int16_t height = list.GetLineHeight();
    for (int32_t line = 1; line <= list.CountLines(); ++line) {
        int shownColumn = 0;
        for (uint32_t i = 1; i <= header.CountColumns(); ++i) {
            struct {
                CPListHeaderColumnID id = 0;
                bool shown = false;
                uint16_t width = 0;
                CPListHeaderStyle style = 0;
            } c;
            if (!header.GetColumnSummary(i, c.id, c.shown, c.width, c.style) || !c.shown)
                continue;
            const CPListHeaderColumnID id = c.id;
            const uint16_t width = c.width;
            const CPListHeaderStyle style = c.style;
            const int column = shownColumn++;
            Str255 whole;
            list.PrepareLine(line);
            list.GetCellText(line, id, whole);
            if (!CPIsFigure(whole))
                continue;
            QImage image(std::max<int>(width, 1), height, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            DrawnTextsEnv env(painter, Rect{0, 0, height, int16_t(width)}, true);
            list.PrepareCellText(env, line);
            list.DrawCell(env, line, id, Rect{0, 0, height, int16_t(width)}, style, false);
            const std::string text = CPPStringToUTF8String(whole), drawn = env.Joined();
            long_ += text.find("99999") != std::string::npos;
            if (AllMarks(drawn))
                ++marked;
            else if (drawn != text)
                cut << QStringLiteral("%1 %2,%3: \"%4\" for \"%5\"")
                           .arg(what).arg(line).arg(id).arg(QString::fromStdString(drawn), QString::fromStdString(text));
            QAccessibleInterface* cell = reader->tableInterface()->cellAt(line - 1, column);
            const QString read = cell ? cell->text(QAccessible::Name) : QString();
            if (read != QString::fromStdString(text))
                cut << QStringLiteral("%1 %2,%3 read \"%4\" for \"%5\"").arg(what).arg(line).arg(id).arg(read, QString::fromStdString(text));
        }
    }
}

// The summary's page in a pane narrower or lower than it: its scroll bars, worked with the pointer to their ends
// (a click in a bar's trough pages on), bring December, "Total", the year's tabs and the last outstanding figure
// into the pane.
void ScrollSummaryToItsEnd(QMainWindow* window, QLMMainWindowSyntheseDisplay& summary, const QString& size)
{
    QLMProUserSyntheseView* page = summary.GetView();
    auto* area = qobject_cast<QAbstractScrollArea*>(PaneWidget(summary.GetScroller()));
    QWidget* drawn = page ? PaneWidget(page) : nullptr;
    Check(area && drawn, "the summary's page stands in a scroller");
    if (!area || !drawn)
        return;
    QWidget* viewport = area->viewport();
    const bool narrower = viewport->width() < QLMProUserSyntheseView::kPageWidth;
    const bool lower = viewport->height() < QLMProUserSyntheseView::kPageHeight;
    Check((area->horizontalScrollBar()->maximum() > 0) == narrower && (area->verticalScrollBar()->maximum() > 0) == lower,
          QStringLiteral("the summary scrolls where its pane is smaller than its page (%1 x %2 pane, bars %3 and %4)")
              .arg(viewport->width())
              .arg(viewport->height())
              .arg(area->horizontalScrollBar()->maximum())
              .arg(area->verticalScrollBar()->maximum()));
    // The page's point in the pane, its top left corner at the document's.
    const QRect shown(QPoint(0, 0), viewport->size());
    const auto inside = [&](int h, int v) {
        return shown.contains(QPoint(h - area->horizontalScrollBar()->value(), v - area->verticalScrollBar()->value()));
    };
    const auto toEnd = [&](QScrollBar* bar) {
        const bool across = bar->orientation() == Qt::Horizontal;
        for (int k = 0; k < 20 && bar->isVisible() && bar->value() < bar->maximum(); ++k) {
            const QPoint trough = across ? QPoint(bar->width() - bar->height() - 4, bar->height() / 2)
                                         : QPoint(bar->width() / 2, bar->height() - bar->width() - 4);
            PointerClick(bar, trough);
        }
        WaitLaidOut(*window, QStringLiteral("the summary scrolled"));
    };
    // Across first: December's column ends at 212 + 62 x 11, "Total" at 956, the year's tabs at 965 (their titles'
    // baseline 54).
    toEnd(area->horizontalScrollBar());
    Check(inside(150 + 62 * 11, 100) && inside(956, 100) && inside(965, 54),
          QStringLiteral("scrolled across, the summary shows December, \"Total\" and the year's tabs (%1 x %2 pane, "
                         "at %3)")
              .arg(viewport->width())
              .arg(viewport->height())
              .arg(area->horizontalScrollBar()->value()));
    // Then down: the last outstanding figure's baseline is 441.
    toEnd(area->verticalScrollBar());
    Check(inside(942, 441) && inside(956, 212),
          QStringLiteral("scrolled down, the summary shows the outstanding figures (%1 x %2 pane, at %3, %4)")
              .arg(viewport->width())
              .arg(viewport->height())
              .arg(area->horizontalScrollBar()->value())
              .arg(area->verticalScrollBar()->value()));
    ShotPainted(window, QStringLiteral("whole-amounts-summary-end-") + size);
}

// "Courbe de trésorerie" of the group over the month of the expense: the rule's labels, drawn as the rule draws them,
// stand within the rule, written in a unit said under its zero line or marked, never the end of a longer number.
void CheckTreasuryRule(QMainWindow* window, const QString& size)
{
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) &&
              ClickRow(*displays, "Courbe de trésorerie") &&
              WaitFor([front] { return front->GetDisplayId() == 1005; }, QStringLiteral("the treasury curve")),
          "\"Courbe de trésorerie\" of the group is shown");
    auto* treso = front ? dynamic_cast<QLMMainWindowUserTresoDisplay*>(front->GetDisplay()) : nullptr;
    QLMTresorRuleView* rule = treso ? treso->GetRuleView() : nullptr;
    if (!rule)
        return;
    // The strip's "▶" until the period holds today, the expense's day.
    int steps = 0;
    for (; steps < 24 && RecordCompareDays(treso->GetPeriod().GetEnd(), CPGetCurrentDate()) < 0; ++steps)
        treso->ExecuteCommand(kQLMPeriodForwardCommand);
    WaitLaidOut(*window, QStringLiteral("the treasury curve with the expense"));
    ShotPainted(window, QStringLiteral("whole-amounts-tresorerie-") + size);
    // The curve opened on today, outside its period: "▶" keeps that day within the new period, which the header
    // reads; past a period between, the day kept at its end comes to the next one's first day.
    QLMTresorHeaderView* header = treso->GetHeaderView();
    const auto dayText = [](CPDate date) {
        Str255 text;
        return QString::fromStdString(CPPStringToUTF8String(CPDateToLocalePString(date, text)));
    };
    const auto headerDay = [header] {
        const std::vector<std::string> texts = header ? header->GetTexts() : std::vector<std::string>();
        return texts.empty() ? QString() : QString::fromStdString(texts.front());
    };
    const QString day = dayText(steps <= 1 ? CPGetCurrentDate() : treso->GetPeriod().GetStart());
    Check(headerDay().contains(day),
          QStringLiteral("after %1 \"▶\" the treasury header reads %2 (%3)").arg(steps).arg(day, headerDay()));
    // Today's column clicked with the pointer: the header reads today and the balances the day ends with, the
    // expense of 15 digits in each.
    QWidget* chart = PaneWidget(&treso->GetChart());
    const QString today = dayText(CPGetCurrentDate());
    const bool clicked =
        chart && PointerClick(chart, QPoint(treso->ColumnOfDate(CPGetCurrentDate()), 60)) &&
        WaitFor([&] { return headerDay().contains(today); }, QStringLiteral("the header on today's column"));
    const std::vector<std::string> texts = header ? header->GetTexts() : std::vector<std::string>();
    QStringList balances;
    int withExpense = 0;
    for (size_t i = 1; i < texts.size() && i <= 3; ++i) {
        QString figure = QString::fromStdString(CPMacRomanBytesToUTF8(texts[i]));
        balances << figure;
        figure = figure.mid(figure.lastIndexOf(u':') + 1);
        figure.remove(u' ').remove(QChar(0xA0)).remove(QChar(0x202F)).replace(u',', u'.');
        withExpense += figure.toDouble() < -999999990000.0 ? 1 : 0;
    }
    Check(clicked && headerDay().contains(today) && withExpense == 3,
          QStringLiteral("today's column clicked, the header reads today's balances with the expense (%1 %2)")
              .arg(headerDay(), balances.join(u'|')));
    ShotPainted(window, QStringLiteral("whole-amounts-tresorerie-today-") + size);
    const int16_t width = rule->GetWidth(), height = std::max(rule->GetContentHeight(), rule->GetHeight());
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    DrawnTextsEnv env(painter, Rect{0, 0, height, width}, true);
    treso->MakePainter().DrawRuleTicks(env, Rect{0, 0, height, width});
    QStringList labels, outside;
    bool unit = false;
    for (const DrawnTextsEnv::Text& text : env.texts) {
        const QString label = QString::fromStdString(text.text);
        labels << label;
        unit = unit || label == QStringLiteral("millions") || label == QStringLiteral("milliards");
        if (text.left < 0 || text.left + text.width > width)
            outside << label;
    }
    Check(unit && outside.isEmpty() && labels.size() >= 3,
          QStringLiteral("the rule's labels stand within it, in a unit it says (%1; past its edge: %2)")
              .arg(labels.join(u','), outside.join(u',')));
}

// "Devis / BL / Factures": each date and figure of its lines is drawn whole in its column, or marked "###", and read
// whole.
void CheckSalesDates(QMainWindow* window, const QString& size)
{
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool shown = front && displays && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) &&
                       ClickRow(*displays, "Devis / BL / Factures", "Facturation");
    auto* sales = shown ? dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay()) : nullptr;
    auto* list = sales ? dynamic_cast<CPListWithHeaderView*>(sales->GetListView()) : nullptr;
    Check(list != nullptr, "\"Devis / BL / Factures\" shows the sales documents");
    if (!list)
        return;
    // An invoice of today, as its editor stores it.
    QLMUserFacture invoice;
    InitFactureHeader(invoice.header);
    invoice.header.SetText(FactureHeader::numero, std::string_view("F27010001"));
    invoice.header.SetText(FactureHeader::libelle, std::string_view("Maintenance"));
    invoice.header.Set(FactureHeader::etat, uint8_t(3));
    invoice.header.Set(FactureHeader::date, CPGetCurrentDate());
    uint32_t reference = 0;
    sales->QLMUserFactures::GetGroup().StoreNewFacture(invoice, reference, false);
    sales->ShowAll();
    WaitFor([list] { return list->CountLines() >= 1; }, QStringLiteral("the invoice listed"));
    WaitLaidOut(*window, QStringLiteral("the sales documents"));
    ShotPainted(window, QStringLiteral("whole-amounts-factures-") + size);
    QStringList cut;
    int marked = 0, long_ = 0;
    CheckListFigures(*list, QStringLiteral("Devis / BL / Factures"), cut, marked, long_);
    Check(cut.isEmpty() && list->CountLines() > 0,
          QStringLiteral("the sales documents draw their dates and figures whole or marked, read whole (%1 lines, %2 "
                         "marked; %3)")
              .arg(list->CountLines()).arg(marked).arg(cut.join(u',')));
}

// An expense of 999999999999,99 today in "Compte courant" ("Loyer"): the balances of "Liste des comptes", the figures of the
// summary under it and the register's amounts are drawn whole or marked "###" where they do not fit, never as
// shorter numbers nor over one another, and a screen reader reads them whole.
void WholeAmountsScenario(QMainWindow* window)
{
    FillScreen(window);
    const QString size = ScreenSize(window);
    QLMUserPreferences* group = nullptr;
    QLMCompte* courant = OpenCompteCourant(window, group);
    if (!courant)
        return;
    Str255 name;
    const ResID rent = courant->GetCategoriesSet()
                           ? courant->GetCategoriesSet()->GetIdOfName(CPUTF8StringToPString("Loyer", name))
                           : 0;
    AddGroupOperation(*courant, CPGetCurrentDate(), "Siège", -999999999999.99, uint8_t(kOpPointe),
                      [rent](Operation& op) { op.Set(Operation::categorie, int16_t(rent)); });
    QLMMainWindowGroupeRudavarDisplay* accounts = ShowRudavar(window);
    QLMUserRudavarListView* lines = accounts ? accounts->GetListView() : nullptr;
    if (!lines)
        return;
    WaitLaidOut(*window, QStringLiteral("\"Liste des comptes\" with the expense"));
    ShotPainted(window, QStringLiteral("whole-amounts-comptes-") + size);
    QStringList cut;
    int marked = 0, long_ = 0;
    CheckListFigures(*lines, QStringLiteral("Liste des comptes"), cut, marked, long_);
    Check(long_ >= 1 && cut.isEmpty(),
          QStringLiteral("\"Liste des comptes\" draws its figures whole or marked, read whole (%1 of 15 digits, %2 marked; %3)")
              .arg(long_).arg(marked).arg(cut.join(u',')));

    // The summary's page: its figures on each baseline clear of one another and of the labels.
    auto* summary = dynamic_cast<QLMMainWindowSyntheseDisplay*>(accounts->GetSubDisplay());
    QLMProUserSyntheseView* page = summary ? summary->GetView() : nullptr;
    Check(page, "the summary is under the list");
    if (page) {
        QImage image(984, 489, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        DrawnTextsEnv env(painter, Rect{0, 0, 489, 984}, true);
        page->Draw(env, Rect{0, 0, 489, 984});
        QStringList over;
        for (size_t i = 0; i < env.texts.size(); ++i)
            for (size_t j = i + 1; j < env.texts.size(); ++j) {
                const DrawnTextsEnv::Text &a = env.texts[i], &b = env.texts[j];
                if (a.baseline == b.baseline && a.left < b.left + b.width && b.left < a.left + a.width)
                    over << QStringLiteral("\"%1\" / \"%2\"").arg(QString::fromStdString(a.text), QString::fromStdString(b.text));
            }
        const auto* drawn = dynamic_cast<CPQtDrawnTexts*>(PaneWidget(page));
        QString read = drawn ? drawn->DrawnTexts() : QString();
        read.remove(u' ').remove(QChar(0xA0)).remove(QChar(0x202F));
        const bool whole = read.contains(QRegularExpression(QStringLiteral("-\\d{12,}")));
        Check(over.isEmpty() && whole,
              QStringLiteral("the summary's figures stand clear of one another, read whole (%1; read whole: %2)")
                  .arg(over.join(u','), whole ? QStringLiteral("yes") : QStringLiteral("no")));
        ScrollSummaryToItsEnd(window, *summary, size);
    }

    QLMMainWindowCompteListDisplay* registerShown = ShowCompteCourant(window);
    if (!registerShown)
        return;
    WaitLaidOut(*window, QStringLiteral("the register with the expense"));
    ShotPainted(window, QStringLiteral("whole-amounts-register-") + size);
    cut.clear();
    marked = long_ = 0;
    CheckListFigures(registerShown->GetOperationsView(), QStringLiteral("the register"), cut, marked, long_);
    Check(long_ >= 1 && cut.isEmpty(),
          QStringLiteral("the register draws its figures whole or marked, read whole (%1 of 15 digits, %2 marked; %3)")
              .arg(long_).arg(marked).arg(cut.join(u',')));
    CheckTreasuryRule(window, size);
    CheckSalesDates(window, size);
}

// "Ouvrir un compte…" of "Fichier" shows the toolkit's file panel, on a folder of one folder and one file of 1500
// bytes, every file shown, in its list of details: the titles of its columns, the folder's kind, the file's size and the dates
// in French, as the panel's model gives them to the list and to a screen reader, whatever the system's locale.
void FrenchFilePanelScenario(QMainWindow* window)
{
    QTemporaryDir folder;
    const bool made = folder.isValid() && QDir(folder.path()).mkdir(QStringLiteral("Archives"));
    QFile file(folder.filePath(QStringLiteral("Relevé.txt")));
    Check(made && file.open(QIODevice::WriteOnly) && file.write(QByteArray(1500, 'x')) == 1500,
          "a folder of one folder and one file");
    file.close();
    QAction* open = EnabledMenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Ouvrir un compte…"));
    Check(open, "\"Ouvrir un compte…\" of \"Fichier\" is enabled");
    if (!open || !made)
        return;
    auto faults = std::make_shared<QStringList>();
    auto seen = std::make_shared<QStringList>();
    auto cut = std::make_shared<QStringList>();
    const QString path = folder.path();
    std::vector<WindowPhase> phases = {
        [path](QWidget& modal) {
            auto* files = qobject_cast<QFileDialog*>(&modal);
            if (!files)
                return Phase::kGiveUp;
            // Every file shown: the panel's own filter keeps to the program's kinds of file.
            files->setNameFilters({QStringLiteral("Tous les fichiers (*)")});
            files->setViewMode(QFileDialog::Detail);
            files->setDirectory(path);
            return Phase::kThrough;
        },
        [path, seen, cut](QWidget& modal) {
            // What the panel's list shows, and a screen reader reads: its view's model, over the panel's files.
            auto* files = modal.findChild<QFileSystemModel*>();
            auto* list = modal.findChild<QTreeView*>(QStringLiteral("treeView"));
            if (!files || !list || !list->model())
                return Phase::kGiveUp;
            QAbstractItemModel& shown = *list->model();
            auto* proxy = qobject_cast<QAbstractProxyModel*>(&shown);
            const auto at = [&](const QString& where) {
                return proxy ? proxy->mapFromSource(files->index(where)) : files->index(where);
            };
            if (shown.rowCount(at(path)) < 2)
                return Phase::kWait;
            for (int column = 0; column < 4; ++column)
                *seen << shown.headerData(column, Qt::Horizontal).toString();
            for (const char* name : {"Archives", "Relevé.txt"}) {
                const QModelIndex item = at(path + u'/' + QString::fromUtf8(name));
                for (int column = 1; column < 4; ++column) {
                    const QString text = item.siblingAtColumn(column).data().toString();
                    *seen << text;
                    if (list->header()->sectionSize(column) <= list->fontMetrics().horizontalAdvance(text))
                        *cut << text;
                }
            }
            // Each title whole in its column, the columns inside the list.
            QHeaderView* titles = list->header();
            for (int column = 0; column < titles->count(); ++column)
                if (titles->sectionSize(column) < titles->sectionSizeHint(column) ||
                    titles->sectionViewportPosition(column) + titles->sectionSize(column) > titles->viewport()->width())
                    *cut << shown.headerData(column, Qt::Horizontal).toString();
            ShotPainted(&modal, QStringLiteral("french-panel"));
            return Phase::kThrough;
        },
        Cancel};
    WorkWindows([open] { open->trigger(); }, {Phased(QString(), std::move(phases), faults)},
                QStringLiteral("the panel of \"Ouvrir un compte…\""));
    const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"));
    const bool french = seen->size() == 10 &&
                        seen->mid(0, 4) == QStringList({QStringLiteral("Nom"), QStringLiteral("Taille"),
                                                        QStringLiteral("Type"), QStringLiteral("Dernière modification")}) &&
                        seen->at(5) == QStringLiteral("Dossier") && date.match(seen->at(6)).hasMatch() &&
                        seen->at(7) == QStringLiteral("1,46 Kio") && seen->at(8).contains(QStringLiteral("texte")) &&
                        date.match(seen->at(9)).hasMatch();
    Check(faults->isEmpty() && french,
          QStringLiteral("the file panel reads in French: its columns, a folder's kind, a size and the dates (%1; %2)")
              .arg(seen->join(u'|'), faults->join(u',')));
    Check(seen->size() == 10 && cut->isEmpty(),
          QStringLiteral("its titles, sizes, kinds and dates show whole in their columns, inside the list (cut: %1)")
              .arg(cut->join(u'|')));
}
} // namespace

const ProgramScenarios kReadWholeScenarios{{
    {"wholelists", WholeListsScenario},
    {"wholeassistant", WholeAssistantScenario},
    {"wholefigures", WholeFiguresScenario},
    {"wholeamounts", WholeAmountsScenario},
    {"frenchpanel", FrenchFilePanelScenario},
    {"articlechoice", ArticleChoiceScenario},
}};

} // namespace program_test

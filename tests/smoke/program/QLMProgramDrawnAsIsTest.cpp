// What the screen draws is what is there, at the screen's size (1024 x 768 and 1400 x 900):
//   figuresdrawn  an expense of 999999999999,99 planned today in "Compte courant", "Gros achat": the group's
//                 "Echéancier" draws its amount on today's line beside its picture, "###" where the line is too
//                 short, its label keeping the rest, and a reader reads it whole; "Compte courant" > "Courbe de
//                 trésorerie": "3", "▶", "6", "◀" and "12" pressed with the pointer, the period selector showing
//                 the months the curve shows after each; "Dollar" chosen with the pointer: the rule's labels a line
//                 apart and none over the unit said under its zero
//   titlesdrawn   every display of the example company and of its accounts: each list's titles drawn whole, or
//                 ending with "…" where the list's edge or its corner view leaves them too little room
//   chartsdrawn   "Budget", the chart of "Loyer" budgeted over four months: "Courbes", "Aires" and "Points liés"
//                 pressed with the pointer, each series drawn in its colour along the chart, read on its pixels
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramWalk.h"
#include "tests/smoke/QLMDrawnTexts.h"

#include "account/QLMModulePeriod.h"
#include "account/tresor/QLMTresorChartPainter.h"
#include "account/tresor/QLMTresorCurveViews.h"
#include "app/QLMMainWindow.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "group/QLMUserEcheancierView.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTotaux.h"
#include "mainwindow/compte/QLMMainWindowCompteTresoDisplay.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "mainwindow/group/QLMMainWindowGroupeBudgetDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeEcheancierDisplay.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "records/CPRecordDates.h"
#include "ui/platform/CPQtAccessible.h"
#include "ui/tables/CPTableSelection.h"

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace program_test {
namespace {

const QString kEllipsis(QChar(0x2026));

// The window over the screen, and the screen's size as "1024x768".
QString FillTheScreen(QMainWindow* window)
{
    FillScreen(window);
    return ScreenSize(window);
}

// ---- The schedule's day

// The group's "Echéancier" on today's month: today's cell drawn with the screen's fonts, its texts; the line of the
// expense: its amount "###" or whole, after its picture, its label there; a reader reads the whole amount.
void CheckScheduleDay(QMainWindow* window, QLMUserPreferences& group, const QString& size)
{
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool shown = displays && front && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) &&
                       ClickRow(*displays, "Echéancier") &&
                       WaitForDisplay(QLMMainWindowGroupeEcheancierDisplay::kDisplayId, QStringLiteral("the schedule"));
    auto* schedule = shown ? dynamic_cast<QLMMainWindowGroupeEcheancierDisplay*>(front->GetDisplay()) : nullptr;
    Check(schedule, "the group's \"Echéancier\" is shown");
    if (!schedule)
        return;
    QLMUserEcheancierView& calendar = schedule->GetCalendar();
    QWidget* drawn = PaneWidget(&calendar);
    WaitLaidOut(*window, QStringLiteral("the schedule laid out"));
    ShotPainted(window, QStringLiteral("drawn-echeancier-") + size);
    Rect bounds;
    calendar.GetBounds(bounds);
    Rect cell;
    const CPDate today = CPGetCurrentDate();
    if (!drawn || !calendar.GetDayRect(bounds, today, cell, nullptr, nullptr)) {
        Check(false, "today has its cell in the schedule");
        return;
    }
    QImage image(bounds.Width(), bounds.Height(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    DrawnTextsEnv env(painter, bounds, true);
    calendar.DrawDay(env, bounds, cell, today, false, false);
    Str255 whole;
    CPNumberToPString(whole, 0, group.UsesThousandsSeparator(), -999999999999.99);
    const std::string amount = CPPStringToUTF8String(whole);
    bool labelled = false, marked = false, inside = true;
    QStringList seen;
    for (const DrawnTextsEnv::Text& text : env.texts) {
        seen << QString::fromStdString(text.text);
        if (QString::fromStdString(text.text).startsWith(QStringLiteral("Gros")))
            labelled = true;
        // The amount's line: whole or marked, from after the picture to 5 points inside the cell.
        if (AllMarks(text.text) || text.text == amount) {
            marked = true;
            inside = inside && text.left >= cell.left + 18 && text.left + text.width <= cell.right;
        }
        Check(text.text.find("000000000") == std::string::npos || text.text == amount,
              QStringLiteral("the day draws no shorter number (%1)").arg(QString::fromStdString(text.text)));
    }
    Check(labelled && marked && inside,
          QStringLiteral("today's cell of %1 points draws \"Gros achat\" and its amount whole or \"###\" after its "
                         "picture (%2)")
              .arg(cell.Width())
              .arg(seen.join(u'|')));
    auto* reader = dynamic_cast<CPQtDrawnTexts*>(drawn);
    const QString read = reader ? reader->DrawnTexts() : QString();
    Check(read.contains(QStringLiteral("Gros achat ") + QString::fromStdString(amount)),
          QStringLiteral("a reader reads the expense whole (%1)").arg(read.left(300)));
}

// ---- The period selector

// The months a segment stands for, 0 for the arrows and "...".
int MonthsOfSegment(int16_t segment)
{
    static const int kMonths[] = {0, 3, 6, 9, 12, 24, 0, 0};
    return segment >= 1 && segment <= 8 ? kMonths[segment - 1] : 0;
}

// "Compte courant" > "Courbe de trésorerie": its period selector's buttons pressed with the pointer, the months it
// shows pressed after each equal to the curve's; the display, or null.
QLMMainWindowCompteTresoDisplay* CheckPeriodSelector(QMainWindow* window, const QString& size)
{
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool shown = front && displays && ClickDocument(window, "Compte courant") &&
                       ClickRow(*displays, "Courbe de trésorerie") &&
                       WaitForDisplay(QLMMainWindowCompteTresoDisplay::kDisplayId, QStringLiteral("the curve"));
    auto* treso = shown ? dynamic_cast<QLMMainWindowCompteTresoDisplay*>(front->GetDisplay()) : nullptr;
    QLMPeriodSegmentedControl* selector = treso ? treso->GetPeriodSelector() : nullptr;
    QWidget* segments = selector ? PaneWidget(selector) : nullptr;
    Check(segments, "\"Courbe de trésorerie\" of \"Compte courant\" shows its period selector");
    if (!segments)
        return treso;
    const QList<QAbstractButton*> buttons = segments->findChildren<QAbstractButton*>();
    const auto button = [&](const QString& named) -> QAbstractButton* {
        for (QAbstractButton* each : buttons)
            if (each->text().trimmed() == named || each->toolTip() == named)
                return each;
        return nullptr;
    };
    struct Press {
        const char* named;
        const char* what;
    } presses[] = {{"3", "3"},   {"Période suivante", "\u25B6"}, {"6", "6"},
                   {"Période précédente", "\u25C0"}, {"12", "12"}, {"Période suivante", "\u25B6 after 12"}};
    QStringList wrong;
    for (const Press& press : presses) {
        QAbstractButton* pressed = button(QString::fromUtf8(press.named));
        if (!pressed || !PointerClick(pressed, pressed->rect().center())) {
            wrong << QStringLiteral("%1: no button").arg(QString::fromUtf8(press.what));
            continue;
        }
        const auto agrees = [&] {
            const int months = treso->GetPeriod().GetMonthCount();
            int checked = 0;
            for (QAbstractButton* each : buttons)
                if (each->isChecked())
                    checked = each->text().trimmed().toInt();
            return MonthsOfSegment(selector->GetSelectedSegment()) == months && checked == months;
        };
        WaitFor(agrees, QStringLiteral("the selector after %1").arg(QString::fromUtf8(press.what)));
        if (!agrees())
            wrong << QStringLiteral("%1: %2 months shown, segment %3 pressed")
                         .arg(QString::fromUtf8(press.what))
                         .arg(treso->GetPeriod().GetMonthCount())
                         .arg(selector->GetSelectedSegment());
    }
    WaitLaidOut(*window, QStringLiteral("the curve after the presses"));
    ShotPainted(window, QStringLiteral("drawn-period-") + size);
    Check(wrong.isEmpty(), QStringLiteral("after each press the selector shows the months the curve shows (%1)")
                               .arg(wrong.join(u',')));
    return treso;
}

// ---- The rule

// The rule's labels as it draws them with the screen's fonts: a line apart, and those below zero under the unit it
// says there.
void CheckRuleLabels(QLMMainWindowCompteTresoDisplay& treso, const QString& what)
{
    QLMTresorRuleView* rule = treso.GetRuleView();
    if (!rule)
        return;
    const int16_t width = rule->GetWidth(), height = std::max(rule->GetContentHeight(), rule->GetHeight());
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    DrawnTextsEnv env(painter, Rect{0, 0, height, width}, true);
    treso.MakePainter().DrawRuleTicks(env, Rect{0, 0, height, width});
    env.SetFont(0, 12, 0, 0);
    const int line = env.GetFontAscent() + env.GetFontDescent() + env.GetFontLeading() + 4;
    const int ascent = env.GetFontAscent();
    int unitBottom = -1;
    std::vector<std::pair<int, QString>> labels;
    for (const DrawnTextsEnv::Text& text : env.texts) {
        const QString label = QString::fromStdString(text.text);
        if (label == QStringLiteral("milliers") || label == QStringLiteral("millions") ||
            label == QStringLiteral("milliards")) {
            env.SetFont(0, 10, 0, 0);
            unitBottom = text.baseline + env.GetFontDescent();
            continue;
        }
        labels.emplace_back(text.baseline, label);
    }
    std::sort(labels.begin(), labels.end());
    QStringList crowded;
    for (size_t i = 1; i < labels.size(); ++i)
        if (labels[i].first - labels[i - 1].first < line)
            crowded << labels[i - 1].second + QStringLiteral("/") + labels[i].second;
    for (const auto& [baseline, label] : labels)
        if (unitBottom >= 0 && label.startsWith(u'-') && baseline - ascent < unitBottom)
            crowded << label + QStringLiteral(" over the unit");
    Check(labels.size() >= 2 && crowded.isEmpty(),
          QStringLiteral("%1: the rule's %2 labels stand a line of %3 pixels apart (%4)")
              .arg(what)
              .arg(labels.size())
              .arg(line)
              .arg(crowded.join(u',')));
}

// An expense of 999999999999,99 planned today "Gros achat": the schedule's day, the period selector of the curve, its
// rule in euros and in dollars chosen with the pointer.
void FiguresDrawnScenario(QMainWindow* window)
{
    const QString size = FillTheScreen(window);
    QLMUserPreferences* group = nullptr;
    QLMCompte* courant = OpenCompteCourant(window, group);
    if (!courant)
        return;
    // The account recalls its planned expenses in the schedule.
    QLMCompteEcheancierPrefs prefs;
    InitQLMCompteEcheancierPrefs(prefs);
    courant->GetEcheancierPrefs(prefs);
    prefs.Set(QLMCompteEcheancierPrefs::hasSeuilOpNegatif, uint8_t(1));
    prefs.Set(QLMCompteEcheancierPrefs::seuilOpNegatif, 100.0);
    courant->SetEcheancierPrefs(prefs);
    AddGroupOperation(*courant, CPGetCurrentDate(), "Gros achat", -999999999999.99, uint8_t(kOpPrevu),
                      [](Operation&) {});
    AddDollar(*group);
    CheckScheduleDay(window, *group, size);

    QLMMainWindowCompteTresoDisplay* treso = CheckPeriodSelector(window, size);
    if (!treso)
        return;
    // The period holding today, the expense's day.
    for (int k = 0; k < 24 && RecordCompareDays(treso->GetPeriod().GetEnd(), CPGetCurrentDate()) < 0; ++k)
        treso->ExecuteCommand(kQLMPeriodForwardCommand);
    WaitLaidOut(*window, QStringLiteral("the curve with the expense"));
    CheckRuleLabels(*treso, QStringLiteral("in euros"));
    bool chosen = false;
    ChooseInWindowCombo(window, QStringLiteral("Dollar"), chosen);
    Check(chosen, "\"Dollar\" chosen with the pointer in the strip's currency pop-up");
    WaitLaidOut(*window, QStringLiteral("the curve in dollars"));
    ShotPainted(window, QStringLiteral("drawn-rule-dollar-") + size);
    CheckRuleLabels(*treso, QStringLiteral("in dollars"));
}

// ---- The lists' titles

// The lists' titles of the window, drawn as their headers draw them: each one whole, or a start of it ending with
// "…" that fits what shows of its column; "where: drawn (of title)" for every other.
QStringList TitlesCutWithoutMark(QMainWindow* window, int& headers)
{
    QStringList cut;
    for (QTableView* table : window->findChildren<QTableView*>()) {
        QHeaderView* titles = table->horizontalHeader();
        if (!table->isVisible() || !titles || titles->isHidden() || !table->model() || !table->model()->columnCount())
            continue;
        ++headers;
        // Where what shows of the titles ends: the list's edge, or the corner view set over their last points.
        int edge = titles->viewport()->width();
        for (QWidget* child : table->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && child != titles && child != table->viewport() &&
                !qobject_cast<QScrollBar*>(child) && child->geometry().intersects(titles->geometry()) &&
                !child->findChild<QScrollBar*>())
                edge = std::min(edge, titles->viewport()->mapFrom(table, child->geometry().topLeft()).x());
        qlm_drawn_texts::Device device(titles->viewport()->size());
        titles->viewport()->render(&device);
        const QFontMetrics metrics(titles->font());
        for (const QLMDrawnText& text : device.Texts()) {
            const int section = titles->logicalIndexAt(text.left);
            if (section < 0 || text.left >= edge)
                continue;
            const QString title = table->model()->headerData(section, Qt::Horizontal).toString();
            const QString shown = text.text.trimmed();
            const bool whole = shown == title.trimmed();
            const bool marked = shown.endsWith(kEllipsis) && title.startsWith(shown.chopped(1));
            const int room = std::min(edge, titles->sectionViewportPosition(section) + titles->sectionSize(section));
            const bool fits = metrics.horizontalAdvance(shown) <= room - text.left + 2 || shown == kEllipsis;
            if (!(whole || marked) || !fits)
                cut << QStringLiteral("\"%1\" of \"%2\" at %3..%4 (room to %5)")
                           .arg(shown, title)
                           .arg(text.left)
                           .arg(text.left + metrics.horizontalAdvance(shown))
                           .arg(room);
        }
    }
    return cut;
}

// Every display of the example company and of its accounts: its lists' titles whole or marked.
void TitlesDrawnScenario(QMainWindow* window)
{
    const QString size = FillTheScreen(window);
    int headers = 0;
    QStringList cut;
    const int walked = WalkEveryDisplay(window, [&](const QString& document, const QString& row) {
        for (const QString& title : TitlesCutWithoutMark(window, headers))
            cut << QStringLiteral("%1 > %2: %3").arg(document, row, title);
        if (row == QStringLiteral("Articles"))
            ShotPainted(window, QStringLiteral("drawn-titles-articles-") + size);
    });
    Check(walked >= 40 && headers >= 30 && cut.isEmpty(),
          QStringLiteral("%1 displays walked, the titles of %2 lists whole or ending with \"…\" (%3)")
              .arg(walked)
              .arg(headers)
              .arg(cut.join(u',')));
}

// ---- The chart's series

// The pixels of the picture near the colour (its hue for a coloured one, within 40 on each channel for a grey),
// and how many of the columns between the first and the last such pixel hold one.
struct SeriesInk {
    int pixels = 0;
    double spread = 0;
};

SeriesInk InkOfColour(const QImage& picture, const QColor& colour)
{
    SeriesInk ink;
    std::set<int> columns;
    const bool coloured = colour.hsvSaturation() > 60;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            const int hue = std::abs(c.hsvHue() - colour.hsvHue());
            const bool near = coloured ? c.hsvSaturation() > 60 && std::min(hue, 360 - hue) <= 12
                                       : std::abs(c.red() - colour.red()) <= 40 &&
                                             std::abs(c.green() - colour.green()) <= 40 &&
                                             std::abs(c.blue() - colour.blue()) <= 40 && c.hsvSaturation() < 40;
            if (near) {
                ++ink.pixels;
                columns.insert(x);
            }
        }
    if (columns.size() > 1)
        ink.spread = double(columns.size()) / double(*columns.rbegin() - *columns.begin() + 1);
    return ink;
}

// "Budget" of the group, "Loyer" budgeted over the first four months of its period, its chart below: each style of
// curves pressed with the pointer in the chart's strip, each coloured series drawn in its colour along the chart.
void ChartsDrawnScenario(QMainWindow* window)
{
    const QString size = FillTheScreen(window);
    QLMUserPreferences* group = GroupAfterCompteCourant(window);
    const ResID loyer = group ? BudgetItemLoyer(*group) : ResID(0);
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool shown = group && loyer && front && displays &&
                       ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) &&
                       ClickRow(*displays, "Budget", "Activité");
    auto* budget = shown ? dynamic_cast<QLMMainWindowGroupeBudgetDisplay*>(front->GetDisplay()) : nullptr;
    Check(budget, "\"Budget\" of the group is shown");
    if (!budget || !group->GetTotaux())
        return;
    uint16_t month = 0, year = 0;
    budget->GetPeriod().GetStartMonth(month, year);
    for (int k = 0; k < 4; ++k)
        group->GetTotaux()->SetBudget(loyer, int16_t((month - 1 + k) % 12 + 1),
                                      int16_t(year + (month - 1 + k) / 12), 800.0 + 100 * k);
    const int16_t row = int16_t(HeaderTitles(budget->GetAnalyseRows()).indexOf(QStringLiteral("Loyer")) + 1);
    CPTableSelection* selection = budget->GetTableViewOfDisplay()->GetSelection();
    Check(row > 0 && selection, "the budget lists \"Loyer\"");
    if (row <= 0 || !selection)
        return;
    selection->SelectLine(row, 0);
    budget->SelectionChanged();
    WaitFor([budget] { return dynamic_cast<QLMMainWindowGraphSubDisplay*>(budget->GetSubDisplay()) != nullptr; },
            QStringLiteral("the chart of \"Loyer\""));
    auto* chart = dynamic_cast<QLMMainWindowGraphSubDisplay*>(budget->GetSubDisplay());
    QWidget* styles = chart && chart->GetStyleControl() ? PaneWidget(chart->GetStyleControl()) : nullptr;
    QWidget* drawn = chart && chart->GetChartView() ? PaneWidget(chart->GetChartView()) : nullptr;
    Check(styles && drawn, "the chart of \"Loyer\" shows below with its styles");
    if (!styles || !drawn)
        return;
    // The series' colours, as the table gives them to its chart.
    std::map<QRgb, QString> colours;
    for (int16_t serie = 1; serie <= chart->GetSeriesCount(); ++serie) {
        double value = 0;
        RGBColor colour{0, 0, 0};
        unsigned char name[256] = {0};
        chart->GetSerieName(serie, name);
        if (chart->GetItem(serie, 1, value, colour))
            colours[QColor(colour.red >> 8, colour.green >> 8, colour.blue >> 8).rgb()] =
                QString::fromStdString(CPPStringToUTF8String(name));
    }
    Check(colours.size() >= 2, QStringLiteral("the chart's series have their colours (%1)").arg(colours.size()));
    for (const char* style : {"Courbes", "Aires", "Points liés"}) {
        QAbstractButton* pressed = nullptr;
        for (QAbstractButton* button : styles->findChildren<QAbstractButton*>())
            if (button->toolTip() == QString::fromUtf8(style))
                pressed = button;
        const CPGraphicType before = chart->GetChartView()->GetGraphicType();
        Check(pressed && PointerClick(pressed, pressed->rect().center()),
              QStringLiteral("\"%1\" pressed with the pointer in the chart's strip").arg(QString::fromUtf8(style)));
        WaitFor([&] { return pressed && chart->GetChartView()->GetGraphicType() != before; },
                QStringLiteral("the chart in \"%1\"").arg(QString::fromUtf8(style)));
        WaitLaidOut(*window, QStringLiteral("the chart drawn"));
        ShotPainted(window, QStringLiteral("drawn-chart-") + QString::fromUtf8(style) + u'-' + size);
        const QImage picture = drawn->grab().toImage();
        QStringList faint;
        for (const auto& [rgb, name] : colours) {
            const SeriesInk ink = InkOfColour(picture, QColor(rgb));
            if (ink.pixels < 300 || ink.spread < 0.6)
                faint << QStringLiteral("%1 %2: %3 pixels over %4 of its width")
                             .arg(name, QColor(rgb).name())
                             .arg(ink.pixels)
                             .arg(ink.spread, 0, 'f', 2);
        }
        Check(faint.isEmpty(), QStringLiteral("\"%1\" draws each series in its colour along the chart (%2)")
                                   .arg(QString::fromUtf8(style), faint.join(u',')));
    }
}

} // namespace

const ProgramScenarios kDrawnAsIsScenarios{{
    {"figuresdrawn", FiguresDrawnScenario},
    {"titlesdrawn", TitlesDrawnScenario},
    {"chartsdrawn", ChartsDrawnScenario},
}};

} // namespace program_test

// Starts the program as main() does, on a real X display (xvfb-run), and
// checks what a user sees once the event loop runs: the main window, its two
// source lists with the start page's tree, and a screenshot that is not blank.
#include "app/MainController.h"
#include "app/QLMStartApplication.h"
#include "ui/platform/CPQtApplication.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QTreeView>

#include <cstdio>

namespace {
int gFaults = 0;

void Check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAULT", what);
    if (!ok)
        ++gFaults;
}

QStringList Rows(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.index(r, 0).data().toString();
    return rows;
}

void Inspect()
{
    QMainWindow* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top); main && main->isVisible())
            window = main;
    Check(window != nullptr, "a main window is shown");
    if (!window) {
        QApplication::quit();
        return;
    }
    Check(window->windowTitle().startsWith(QStringLiteral("Quillmont Vuvudoreve")), "its title");
    QStringList headers;
    QStringList displays;
    for (QTreeView* tree : window->findChildren<QTreeView*>()) {
        const QString header = tree->model()->headerData(0, Qt::Horizontal).toString();
        headers << header;
        if (header == QStringLiteral("Affichages"))
            displays = Rows(*tree->model());
    }
    Check(headers.contains(QStringLiteral("Groupes & Rudavar")), "the documents list");
    Check(headers.contains(QStringLiteral("Affichages")), "the displays list");
    for (const char* group : {"AIDE", "SITES WEB", "SITES DE BANQUES"})
        Check(displays.contains(QString::fromUtf8(group)), group);
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height() && colours.size() < 2; y += 7)
        for (int x = 0; x < shot.width() && colours.size() < 2; x += 7)
            colours.insert(shot.pixel(x, y));
    Check(colours.size() > 1, "the screenshot holds more than one colour");
    QApplication::quit();
}
} // namespace

int main(int argc, char** argv)
{
    MainController controller([] { return std::make_unique<QLMStartApplication>(QLM_HELP_SOURCE_DIR); });
    QTimer::singleShot(0, [] { QTimer::singleShot(1500, Inspect); });
    const int code = CPRunApplication(argc, argv, controller);
    return code != 0 || gFaults ? 1 : 0;
}

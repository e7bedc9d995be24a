// The preferences dialog on the Qt peers, offscreen: the container's command
// opens a modal window with the form's controls, and "Annuler" inside the
// modal loop closes it without touching the settings.
#include "app/QLMContainer.h"
#include "app/QLMGlobalPreferences.h"
#include "tests/app/QLMTestSettingsFolder.h"
#include "ui/CPWindow.h"
#include "ui/platform/CPQtEvents.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QWidget* DialogWidget()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowTitle() == QString::fromUtf8("Préférences Quillmont Vuvudoreve"))
            return top;
    return nullptr;
}

QPushButton* ButtonTitled(QWidget& window, const char* title)
{
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QString::fromUtf8(title))
            return button;
    return nullptr;
}

TEST(QLMPrefsDialogOffscreen, OpensModalWithItsControlsAndAnnulerClosesIt)
{
    QLMTestSettingsFolder folder("qlm-prefsdlg-qt-");
    {
        QLM6Container container(folder.AppFolder(), "");
        container.Start();
        container.GetPreferences()->SetCheckDelay(21);
        container.GetPreferences()->SetUserAgentBrowser(2);

        ASSERT_TRUE(container.DoCommand(99999));
        QWidget* window = DialogWidget();
        ASSERT_NE(window, nullptr);
        EXPECT_NE(CPWindow::GetModalWindow(), nullptr);

        QStringList boxes;
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            boxes << box->text();
        EXPECT_EQ(boxes.size(), 3);
        EXPECT_TRUE(boxes.contains(QString::fromUtf8("Accueil musical à l'ouverture du logiciel")));
        QStringList fields;
        for (QLineEdit* field : window->findChildren<QLineEdit*>())
            fields << field->text();
        EXPECT_EQ(fields, QStringList{QStringLiteral("21")});
        const QList<QComboBox*> combos = window->findChildren<QComboBox*>();
        ASSERT_EQ(combos.size(), 1);
        EXPECT_EQ(combos[0]->count(), 4);
        EXPECT_EQ(combos[0]->currentText(), QStringLiteral("Firefox"));
        bool days = false;
        for (QLabel* label : window->findChildren<QLabel*>())
            days = days || label->text() == QStringLiteral("jours");
        EXPECT_TRUE(days);
        for (const char* title : {"OK", "Annuler", "Par défaut"})
            EXPECT_NE(ButtonTitled(*window, title), nullptr) << title;

        // Shown modal at once; inside the modal loop, which starts later: "Par défaut" then "Annuler".
        const bool shownModal = window->isVisible() && window->isModal();
        bool inLoop = false;
        QEventLoop wait;
        QTimer::singleShot(300, window, [&] {
            inLoop = CPQtIdlePaused();
            ButtonTitled(*window, "Par défaut")->click();
            ButtonTitled(*window, "Annuler")->click();
            wait.quit();
        });
        // A watchdog, so a dialog that never closes fails instead of hanging.
        QTimer::singleShot(20000, &wait, [&] {
            if (CPWindow* modal = CPWindow::GetModalWindow())
                modal->EndModal();
            wait.quit();
        });
        wait.exec();
        EXPECT_TRUE(inLoop);
        EXPECT_TRUE(shownModal);
        EXPECT_EQ(CPWindow::GetModalWindow(), nullptr);
        EXPECT_EQ(container.GetPreferences()->GetCheckDelay(), 21);
        EXPECT_EQ(container.GetPreferences()->GetUserAgentBrowser(), 2);
    }
}

} // namespace

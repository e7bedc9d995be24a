// The toolbar peer: a QToolBar on the window's QMainWindow, its items made
// from the portable toolbar's prototypes (QActions with icon and label, a
// search QLineEdit with its menu, QComboBox pop-ups, rows of tool buttons for
// segmented controls, expanding spacers). Qt has no customisation sheet: a
// small dialog offers the allowed items and the chosen set is saved under the
// toolbar's identifier.
#pragma once

#include "ui/CPWindowToolbar.h"

#include <QObject>
#include <QPointer>
#include <map>

class QAction;
class QComboBox;
class QLineEdit;
class QMainWindow;
class QMenu;
class QTimer;
#include <QToolBar>
#include <QLineEdit>
#include <QMenu>
#include <QComboBox>
#include <QToolButton>
#include <QMainWindow>
class QToolButton;
class QWidget;
class CPWindow;

class CocoaToolbarController : public QObject, public CPToolbarPeer {
public:
    CocoaToolbarController(CPWindow& window, CPToolbar& toolbar);
    ~CocoaToolbarController() override;

    void Install() override;
    void SetShown(bool shown) override;
    bool IsShown() const override;
    void Customize() override;
    void ItemChanged(const CPToolbarItem& item) override;
    void SetSearchText(std::string_view utf8) override;

    // The identifiers shown: the saved customisation, else the default set.
    std::vector<std::string> ShownItems() const;
    // Saves the set and shows it.
    void SetShownItems(const std::vector<std::string>& identifiers);
    // Enables the buttons from the owner's command states (also run by a timer).
    void Validate();
    QToolBar* toolbar() const { return fBar; }
    QLineEdit* searchField() const { return fSearch; }
    QMenu* searchMenu() const { return fSearchMenu; }

private:
    void Build();
    QWidget* MakeSegments(const CPToolbarItem& item);
    void UpdateSegments(const CPToolbarItem& item);
    void FillSearchMenu();
    QString SettingsKey() const;

    CPWindow& fWindow;
    CPToolbar& fToolbar;
    QPointer<QMainWindow> fMainWindow;
    QPointer<QToolBar> fBar;
    QPointer<QLineEdit> fSearch;
    QPointer<QMenu> fSearchMenu;
    std::map<int32_t, QPointer<QAction>> fButtons;
    std::map<int32_t, std::vector<QPointer<QToolButton>>> fSegments;
    std::map<int32_t, QPointer<QWidget>> fSegmentRows;
    std::map<int32_t, QPointer<QComboBox>> fPopUps;
    QTimer* fTimer = nullptr;
};

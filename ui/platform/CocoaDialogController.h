// The Qt side of one definition-built dialog: a QDialog whose items are
// placed absolutely, kept by index, run modally by a nested QEventLoop for
// each wait and stopped by every user action with the code of the wait:
// an item's index, 1 for Return and 2 for Escape in a field; several stops in
// one turn are answered in turn.
#pragma once

#include "ui/CPDialogPeer.h"

#include <QDialog>
#include <QPointer>

#include <deque>
#include <map>
#include <memory>
#include <vector>

class CocoaDialogController;
class CocoaDialogItem;

// A view that receives items.
class CocoaDialogView : public CPDialogViewPeer {
public:
    explicit CocoaDialogView(QWidget* widget) : fWidget(widget) {}
    QWidget* widget() const { return fWidget; }

private:
    QPointer<QWidget> fWidget;
};

// The panel: Return and Escape reach the buttons of those key equivalents;
// the panel never closes itself.
class CocoaDialogPanel : public QDialog {
public:
    explicit CocoaDialogPanel(CocoaDialogController& controller);
    void reject() override {}
    // The controller is gone; the panel waits for the event loop to delete it.
    void Detach() { fController = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CocoaDialogController* fController;
};

class CocoaDialogController : public CPDialogPeer {
public:
    explicit CocoaDialogController(CPDialog& dialog);
    ~CocoaDialogController() override;

    void SetDialog(CPDialog* dialog) override { fDialog = dialog; }
    CPDialog* GetDialog() const;

    CPDialogItemPeer* LoadItem(const CPDialogItemLoad& load, CPDialogViewPeer& container) override;
    CPDialogItemPeer* GetItemAtIndex(int16_t index) const override;
    CPDialogViewPeer& GetDialogView() override { return fDialogView; }
    CPDialogViewPeer* MakeTabPage(const Rect& frame, std::string_view title) override;
    CPDialogViewPeer* MakeBoxContent(const Rect& frame) override;

    Rect GetFrame() const override;
    void GetContentExtent(int& width, int& height) const override;
    void SetWindowSize(int width, int height) override;
    void GetWindowSize(int& width, int& height) const override;
    void SetTitle(std::string_view utf8) override;
    std::string GetTitle() const override;
    Point GetPosition() const override;
    void MoveTo(Point origin) override;
    void Center() override;

    void Show() override;
    bool IsVisible() const override;
    void Close() override;
    int RunModalSession() override;
    void StopModal(int code) override;
    bool WasDoubleClick() const override { return fDoubleClick; }
    void ProcessEvents() override;
    // Draws into an image the size of the panel: measures and drawings of
    // owners outside an item's redraw.
    std::unique_ptr<CPGraphicEnv> MakeGraphicEnv() override;

    QDialog* panel() const { return fPanel; }
    CocoaDialogItem* item(int16_t index) const;

    // ---- Actions of the platform items.
    void ItemHit(CocoaDialogItem& item);
    // Check boxes, radio buttons, pop-ups, combo boxes: the new state or choice
    // from 1 goes to the item object first; nothing outside a modal run.
    void ItemClicked(CocoaDialogItem& item, int32_t value);
    void TabChanged(CocoaDialogItem& item);
    void FocusIn(CocoaDialogItem& item, bool report);
    void FocusOut(CocoaDialogItem& item);
    void ListDoubleClick(CocoaDialogItem& item);
    // An item shown, hidden, moved or added, or a label given its text: each field is named again by the
    // label beside it, once the changes of this turn are made.
    void ItemsMoved();
    void DidReceiveReturn() { StopModal(1); }
    void DidReceiveEscape() { StopModal(2); }
    void DidReceiveQuit(int code) { StopModal(code); }
    // The item object's filter of a key for the active field: false drops it.
    bool FieldKey(CocoaDialogItem& item, uint16_t modifiers, unsigned char key);
    CocoaDialogItem* activeControl() const { return fActive; }
    // The list (or tab bar) a user walks with the keys, while it has the focus; null otherwise.
    QWidget* WalkedList() const { return fWalkedList && fWalkedList->hasFocus() ? fWalkedList.data() : nullptr; }
    void SetWalkedList(QWidget* list) { fWalkedList = list; }

    // Whether a dialog's modal run goes on.
    static bool ModalRunning();

private:
    // Brings a panel past the edges of its screen's free area back inside it.
    void KeepOnScreen();

    CPDialog* fDialog;
    QPointer<CocoaDialogPanel> fPanel;
    CocoaDialogView fDialogView;
    std::map<int16_t, std::unique_ptr<CocoaDialogItem>> fItems;
    std::vector<std::unique_ptr<CocoaDialogView>> fViews;
    CocoaDialogItem* fActive = nullptr;
    QPointer<QWidget> fWalkedList;
    bool fDoubleClick = false;
    // Moved by its owner: shown where it was put instead of centred.
    bool fPlaced = false;
    // Stops of one turn after its first, answered by the next runs.
    std::deque<int> fWaiting;
};

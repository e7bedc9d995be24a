// The source-list peer: a QTreeView over a model of the portable entry tree,
// told of each insertion and removal rather than reloaded. A delegate gives
// spacers their height, group titles their capitals and leaves their icon.
// The view, its model and its cells may outlive the peer while a call is under
// way (CPQtDisposeWidget): the peer's end makes them forget it, and from then
// on they answer nothing.
#pragma once

#include "ui/CPHierarchicView.h"
#include "ui/platform/CocoaViewController.h"

#include <QAbstractItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <vector>

class CocoaHierarchicViewController;

// The role of the model's data that says whether a click chooses the row (true) or only opens or closes it (a
// section's title, false); every row but a blank one takes the keys, and is selectable to readers.
constexpr int kCocoaHierarchicChoosableRole = Qt::UserRole + 1;

class CocoaHierarchicModel : public QAbstractItemModel {
public:
    explicit CocoaHierarchicModel(CocoaHierarchicViewController& controller) : fController(&controller) {}
    // The peer is going: no entry from now on.
    void Forget();
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

    const CPHierEntry* EntryOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const CPHierEntry* entry) const;
    void BeginInsert(const CPHierEntry& group, int32_t position);
    void EndInsert() { endInsertRows(); }
    void BeginRemove(const CPHierEntry& entry);
    void EndRemove() { endRemoveRows(); }
    void Changed(const CPHierEntry& entry);
    using QAbstractItemModel::beginResetModel;
    using QAbstractItemModel::endResetModel;
    QString fTitle;
    Qt::Alignment fAlignment = Qt::AlignLeft;

private:
    CPHierarchicView* View() const;
    // False when no row has the keys.
    bool OpenMenuOfCurrentRow();
    CocoaHierarchicViewController* fController;
};

class CocoaHierarchicViewCell : public QStyledItemDelegate {
public:
    explicit CocoaHierarchicViewCell(CocoaHierarchicViewController& controller) : fController(&controller) {}
    void Forget() { fController = nullptr; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    CocoaHierarchicViewController* fController;
};

class CocoaHierarchicOutlineView : public QTreeView {
public:
    explicit CocoaHierarchicOutlineView(CocoaHierarchicViewController& controller);
    // The peer is going: the view, its cells and model forget it.
    void Forget();
    // The visible line of a point, 0 for none.
    int32_t LineAt(QPoint at) const;

    // A letter typed moves the keys to the row it starts, as the arrows do, and chooses nothing.
    void keyboardSearch(const QString& search) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Return (or Enter) chooses the row the keys are on, or opens or closes the section whose title it is.
    void keyPressEvent(QKeyEvent* event) override;
    // The menu key and Shift+F10 open the menu of the row the keys are on, as a right click on it.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Only a click chooses a row, and never a section's title: the keys move over the rows and choose nothing.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
    bool viewportEvent(QEvent* event) override;
    // The focus drawn over the rows.
    void paintEvent(QPaintEvent* event) override;

private:
    CPHierarchicView* View() const;
    // False when no row has the keys.
    bool OpenMenuOfCurrentRow();
    CocoaHierarchicViewController* fController;
};

class CocoaHierarchicViewController : public CocoaViewControllerT<CPHierarchicPeer> {
public:
    CocoaHierarchicViewController(CPHierarchicView& view, const CPPeerFrame& frame);
    ~CocoaHierarchicViewController() override;

    void SetPane(CPPane* pane) override;
    void EntryWillBeInserted(const CPHierEntry& group, int32_t position) override;
    void EntryInserted(const CPHierEntry& entry) override;
    void EntryWillBeRemoved(const CPHierEntry& entry) override;
    void EntryRemoved() override;
    void EntryChanged(const CPHierEntry& entry) override;
    void ExpansionChanged(const CPHierEntry& entry) override;
    void SelectionChanged(const CPHierEntry* entry) override;
    void ShowSelection() override;
    void SetTitle(std::string_view utf8, int alignment) override;
    void SetBackgroundColor(double red, double green, double blue) override;
    void SetTransparentBackground() override;
    void SetLineHeight(int) override { fOutline->doItemsLayout(); }
    void SetIconHeight(int) override { fOutline->viewport()->update(); }
    void SetFontSize(int size) override;
    int NeededWidth() const override;
    void SetIconList(const CPHierViewIconListItem*) override { fOutline->viewport()->update(); }

    CPHierarchicView* cp_view() const { return fView; }
    CocoaHierarchicOutlineView* outlineView() const { return fOutline; }
    CocoaHierarchicModel* model() const { return fModel; }
    // The text a line shows: a group's title in capitals.
    static QString DisplayedName(const CPHierEntry& entry);

private:
    CPHierarchicView* fView;
    CocoaHierarchicOutlineView* fOutline;
    CocoaHierarchicModel* fModel;
    // Set while the peer itself changes the selection or the expansion.
    bool fQuiet = false;
    // The selection's signals to this peer, cut as it goes.
    std::vector<QMetaObject::Connection> fConnections;
    friend class CocoaHierarchicOutlineView;
};

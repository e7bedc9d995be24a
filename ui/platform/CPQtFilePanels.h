// The open, select, save and folder dialogs on Qt's own (non-native) file
// dialog, whose entries pass through the open-file filter by the type codes
// of the document files. The chosen paths are never logged.
#pragma once

#include "core/CPFilePanels.h"
#include "ui/CPOpenFileFilter.h"
#include "ui/platform/CPQtFrenchFileModel.h"

#include <memory>

class QFileDialog;

// Disables the entries the filter refuses; folders stay navigable.
class CPQtOpenFileProxyModel : public CPQtFrenchFileModel {
public:
    explicit CPQtOpenFileProxyModel(CPOpenFileFilter filter, QObject* parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    CPOpenFileFilter fFilter;
};

// Installs itself as the file panel services while it lives.
class CPQtFilePanels : public CPFilePanelServices {
public:
    enum class Kind { kOpen, kSelect, kFolder, kSave };

    CPQtFilePanels();
    ~CPQtFilePanels() override;
    CPQtFilePanels(const CPQtFilePanels&) = delete;
    CPQtFilePanels& operator=(const CPQtFilePanels&) = delete;

    bool AskFileToOpen(ConstStringPtr prompt, const CPFileSpec* start, std::span<const OSType> types,
                       CPFileSpec& out) override;
    bool AskFileToSelect(ConstStringPtr prompt, const CPFileSpec* startFolder, std::span<const OSType> types,
                         CPFileSpec& out) override;
    bool AskFileToSave(ConstStringPtr message, ConstStringPtr proposedName, const CPFileSpec* startFolder,
                       OSType type, CPFileSpec& out) override;
    bool AskFolder(ConstStringPtr message, const CPFileSpec* startFolder, CPFileSpec& out) override;
    bool RevealItem(const CPFileSpec& spec) override;
    bool OpenItem(const CPFileSpec& spec) override;
    // Answered by the desktop's opener when it ends (its exit status), from the event loop.
    void RevealItemAnswering(const CPFileSpec& spec, CPDesktopAnswer answer) override;
    void OpenItemAnswering(const CPFileSpec& spec, CPDesktopAnswer answer) override;
    bool PrintItem(const CPFileSpec& spec) override;

    // The dialog of a kind, ready to run (tests look at it without running it).
    static std::unique_ptr<QFileDialog> MakeDialog(Kind kind, ConstStringPtr message, ConstStringPtr proposedName,
                                                   const CPFileSpec* startFolder, std::span<const OSType> types);
    // Runs the dialog in a modal loop of its own: the file chosen, false when it is left.
    static bool Run(QFileDialog& dialog, CPFileSpec& out);

private:
    CPFilePanelServices* fPrevious;
};

// A main window of a fresh container with a display area of 800 x 500, and
// printables of a number of pages one under the other, for the print-preview
// display's tests (on the recording peers and on the Qt peers).
#pragma once

#include "mainwindow/framework/QLMMainWindowPrintPreviewDisplay.h"

#include "app/QLMContainer.h"
#include "app/QLMMainWindow.h"
#include "core/CPPString.h"
#include "ui/CPScrollerView.h"
#include "ui/CPBlankGraphicEnv.h"
#include "ui/CPPDFOutput.h"
#include "ui/CPWindow.h"

#include "tests/app/QLMTestSettingsFolder.h"

#include <memory>

// An output whose pages are counted, one byte a page.
class QLMTestCountingOutput : public CPPDFOutput {
public:
    CPGraphicEnv& GetEnv() override { return fEnv; }
    void BeginPage() override { ++fPages; }
    void EndPage() override {}
    bool Finish() override { return true; }
    // The length of the string is what carries the page count: QLMTestPDFService::OpenData reads
    // it back as a number of pages. After three BeginPage calls this gives "ppp", which opens as a
    // document of three pages.
    std::string TakeData() override { return std::string(size_t(fPages), 'p'); }

private:
    CPBlankGraphicEnv fEnv;
    int fPages = 0;
};

class QLMTestCountedDocument : public CPPDFDocument {
public:
    explicit QLMTestCountedDocument(int16_t pages) : fPages(pages) {}
    int16_t GetPageCount() const override { return fPages; }
    bool GetMediaBox(int16_t page, CPContextRect& box) const override
    {
        // The box is filled in before the page is checked, so a page outside 1 to fPages still
        // gets the 600 x 400 box along with the result false. Callers have to go by the result.
        box = CPContextRect{0, 0, 600, 400};
        return page >= 1 && page <= fPages;
    }

private:
    int16_t fPages;
};

// Renderings in memory, one byte a page; each counted.
class QLMTestPDFService : public CPPDFService {
public:
    // Installs this object as the PDF service for as long as it lives; the destructor puts the
    // earlier one back. Two of them must end in the reverse order of their making, or a service
    // already destroyed is put back.
    QLMTestPDFService() : fPrevious(CPSetPDFService(this)) {}
    ~QLMTestPDFService() override { CPSetPDFService(fPrevious); }
    std::unique_ptr<CPPDFOutput> CreateFile(const CPFileSpec&, const CPContextRect&, const Rect&) override
    {
        return nullptr;
    }
    std::unique_ptr<CPPDFOutput> CreateInMemory(const CPContextRect&, const Rect&) override
    {
        // Counted when the output is asked for, so a test can tell a rendering that was used again
        // from one made anew.
        ++renderings;
        return std::make_unique<QLMTestCountingOutput>();
    }
    std::unique_ptr<CPPDFDocument> OpenData(const std::string& bytes) override
    {
        return std::make_unique<QLMTestCountedDocument>(int16_t(bytes.size()));
    }
    std::unique_ptr<CPPDFDocument> OpenFile(const CPFileSpec&) override { return nullptr; }

    int renderings = 0;

private:
    CPPDFService* fPrevious;
};

// Each page with a line on it.
class QLMTestPages : public CPPrintable {
public:
    explicit QLMTestPages(int16_t count) : fCount(count) {}
    void GetPageCount(const Rect&, int16_t& across, int16_t& down, bool& acrossFirst) override
    {
        across = 1;
        down = fCount;
        acrossFirst = true;
    }
    void DrawPage(CPPrintDoc*, CPPrintPage*, CPGraphicEnv* env, const Rect& pageRect) override
    {
        env->MoveTo(pageRect.left, pageRect.top);
        env->LineTo(pageRect.right, pageRect.bottom);
    }

private:
    int16_t fCount;
};

class QLMPreviewDisplayWindow {
public:
    explicit QLMPreviewDisplayWindow(const std::string& prefix) : folder(prefix)
    {
        // The container works on the folder's path, which is why folder is declared before it and
        // is destroyed after it.
        application = std::make_unique<QLM6Container>(folder.AppFolder(), "");
        window = new QLMMainWindow(*application);
        window->GetWindow()->Show();
        area = std::make_unique<CPContainerView>(window->GetWindow(), nullptr, 90, 0, 0, 800, 500, 0);
    }
    ~QLMPreviewDisplayWindow()
    {
        // The area stands in the window, and the window goes with the application, so the area has
        // to be released first.
        area.reset();
        application.reset();
    }
    std::unique_ptr<QLMMainWindowPrintPreviewDisplay> Make(QLMTestPages& printable)
    {
        // The display belongs to the caller but is built on this object's window, area and
        // application, so it has to go before this object does. The printable is passed by address
        // and stays the caller's.
        return std::make_unique<QLMMainWindowPrintPreviewDisplay>(*window, 6, 3150, *area, *application, nullptr,
                                                                  nullptr, &printable, format, CPPString("Ventes"),
                                                                  nullptr);
    }

    QLMTestSettingsFolder folder;
    CPPrintFormat format{nullptr};
    std::unique_ptr<QLM6Container> application;
    // Deleted with the application.
    QLMMainWindow* window = nullptr;
    std::unique_ptr<CPContainerView> area;
};

// The print preview: every page of a printable rendered once into an
// in-memory PDF with the printer environment and the page loop of printing,
// then shown side by side at one of four zoom levels (2, 1, 1/2, 1/3), with
// page navigation, printing of the rendered pages and saving as a PDF file.
// CPPrintPreview is the window owner and the model, CPPrintPreviewView lays
// out and draws the sheets, CPPrintPreviewScrollerView scrolls ten times faster.
#pragma once

#include "ui/CPPrintHandler.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindow.h"

#include "core/CPBroadcaster.h"
#include "core/CPPString.h"

#include <memory>
#include <string>

class CPPDFOutput;
class CPPrintPreviewView;
class CPPrintPreviewScrollerView;

// Messages of class 'PREV': the current page was set, the zoom changed, page setup ran.
constexpr OSType kCPPreviewMessage = CPFourCC("PREV");
enum : int32_t { kCPPreviewPageSet = 1, kCPPreviewZoomed = 2, kCPPreviewPageSetup = 4 };

// Commands of the preview.
enum : int16_t {
    kCPPreviewFirstPage = 931,
    kCPPreviewLastPage = 932,
    kCPPreviewPreviousPage = 933,
    kCPPreviewNextPage = 934,
    kCPPreviewZoomIn = 935,
    kCPPreviewZoomOut = 936,
    kCPPreviewZoom2 = 937,
    kCPPreviewZoom1 = 938,
    kCPPreviewZoom0 = 939,
    kCPPreviewZoomMinus1 = 940,
};

// One button of the preview's own toolbar ("PrintPreview").
struct CPPreviewToolbarItem {
    const char* label;
    const char* toolTip;
    const char* image;
    int16_t command;
};
extern const CPPreviewToolbarItem kCPPreviewToolbar[7];

// Level n >= 1 scales by n, n <= 0 by 1 / (2 - n).
double CPPreviewZoomScale(int16_t level);

// The places of the sheets at a scale, for a paper and page rectangle.
struct CPPreviewLayout {
    CPPreviewLayout(const Rect& paper, const Rect& page, double scale);
    int sheetHeight, sheetWidth;
    int cellHeight, cellWidth;
    int areaHeight, areaWidth;
    int vOffset, hOffset;
    int scaledAreaRight;
};

class CPPrintPreview : public CPWindowOwner, public CPPrintable, public CPPrintHandler, public CPBroadcaster {
public:
    CPPrintPreview(void* windowContext, CPPrintable* printable, const CPPrintFormat& format, ConstStringPtr title);
    ~CPPrintPreview() override;

    // Without a container: a window of its own, titled, zoomed and shown. Then renders when asked.
    virtual bool Open(CPPaneContainer* container, CPPane* containerView, bool render);
    virtual void Render();
    virtual void BeginPreviewDocument(CPPrintDoc* doc);
    virtual void EndPreviewDocument(CPPrintDoc* doc);
    virtual void RenderPage(CPPrintSession* session, CPPrintDoc* doc, CPPrintPage* page);
    virtual void DrawRenderedPage(CPGraphicEnv& env, int16_t page, int16_t left, int16_t top, int16_t width,
                                  int16_t height);
    virtual int16_t GetRenderedPageCount() const;
    virtual void GoToPage(int16_t page);
    virtual int16_t GetCurrentPage() const;
    virtual bool CanZoom(bool in) const;
    virtual void Zoom(bool in);
    virtual void SetZoom(int16_t level);
    virtual int16_t GetZoom() const { return fZoom; }
    virtual void PageSetup();
    // Asks for a file and writes the rendered document to it whole; a write
    // failure is shown in an error alert naming the file and leaves no file.
    virtual void SaveAsPDF();
    // Writes the rendered document; false after the alert.
    bool WritePDF(const CPFileSpec& file);

    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    // The previewed printable printed on the preview's format, as its own printout prints it: its text
    // stays text, not pictures of the rendered pages.
    void Print(bool withDialog) override;
    using CPPrintable::Print;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    bool HandleKey(const CPKeyEvent& event) override;

    // The grid and rectangles of the rendering.
    int16_t GetAcross() const { return fAcross; }
    int16_t GetDown() const { return fDown; }
    bool IsAcrossFirst() const { return fAcrossFirst; }
    int16_t GetPageCount() const { return fPageCount; }
    const Rect& GetPaperRect() const { return fPaperRect; }
    const Rect& GetPageRect() const { return fPageRect; }
    ConstStringPtr GetTitle() const { return fTitle; }
    const std::string& GetRenderedData() const { return fData; }
    const CPPDFDocument* GetRenderedDocument() const { return fRendered.get(); }

    void SetPreviewView(CPPrintPreviewView* view) { fView = view; }
    void SetScrollerView(CPPrintPreviewScrollerView* scroller) { fScroller = scroller; }
    CPPrintPreviewView* GetPreviewView() const { return fView; }
    CPPrintPreviewScrollerView* GetScrollerView() const { return fScroller; }

private:
    CPPrintFormat fFormatCopy;
    CPPString fTitle;
    CPPrintable* fPreviewed;
    int16_t fAcross = 0;
    int16_t fDown = 0;
    bool fAcrossFirst = true;
    int16_t fPageCount = 0;
    Rect fPageRect;
    Rect fPaperRect;
    int16_t fZoom = 1;
    CPPrintPreviewScrollerView* fScroller = nullptr;
    CPPrintPreviewView* fView = nullptr;
    std::unique_ptr<CPPDFOutput> fOutput;
    std::string fData;
    std::unique_ptr<CPPDFDocument> fRendered;
};

class CPPrintPreviewView : public CPScrollingView, public CPListener {
public:
    CPPrintPreviewView(CPPrintPreview* preview, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                       int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPPrintPreviewView() override;

    virtual void ScrollToPage(int16_t page);
    virtual int16_t GetCurrentPage() const;
    virtual void UpdateSize();
    // The preview's scroller, whose visible area scrolls over the pages.
    CPScrollerView* GetScrollerView() const override;
    void ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* data) override;
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void AdjustCursor(Point where, Rect& validArea) override;
    // A left click starts dragging the sheets: the point under the mouse
    // stays under it until the button comes up.
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    void MouseDragged(Point where, uint16_t modifiers) override;
    void MouseUp(Point where, uint16_t modifiers) override;

private:
    CPPrintPreview* fPreview;
    bool fDragging = false;
    Point fDragStart;
};

class CPPrintPreviewScrollerView : public CPScrollerView {
public:
    CPPrintPreviewScrollerView(CPPrintPreview* preview, CPWindow* window, CPPaneContainer* parent, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPPrintPreviewScrollerView() override;
    // Ten times the steps of a plain scroller.
    void ScrollSteps(Point where, bool vertical, int16_t count) override;

private:
    CPPrintPreview* fPreview;
};

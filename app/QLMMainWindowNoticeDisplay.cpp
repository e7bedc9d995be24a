#include "app/QLMMainWindowNoticeDisplay.h"

#include "app/QLMDisplayFactoryTable.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPUnicode.h"
#include "ui/CPTextField.h"

#include <algorithm>

namespace {
constexpr int32_t kLabelPaneId = 1;
// A column of its own width: the container's width while the display is built is not yet the one it shows.
constexpr int16_t kMargin = 40, kLabelTop = 60, kLabelWidth = 480, kLabelHeight = 80, kLabelSize = 14;
// The outline's rows run from "Aide" to the banks' sites.
constexpr int16_t kFirstOutlineRow = 100, kLastOutlineRow = 499;
} // namespace

QLMMainWindowNoticeDisplay::QLMMainWindowNoticeDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                       CPPane& container, void* document, std::string_view text)
    : QLMMainWindowDisplay(window, itemId, displayId, container, document), fText(text)
{
    Str255 label;
    CPUTF8StringToPString(fText, label);
    const int16_t width = int16_t(std::clamp(container.GetWidth() - 2 * kMargin, 0, int(kLabelWidth)));
    fLabel = std::make_unique<CPStaticText>(nullptr, nullptr, 0, window.GetWindow(), &container, kLabelPaneId, kMargin,
                                            kLabelTop, width, kLabelHeight, 0, nullptr);
    // Wrapped in its column, taller when it needs more lines: told before the text, which would widen it.
    fLabel->SetWraps(true);
    fLabel->SetFont(false, kLabelSize, false);
    fLabel->SetText(label, false);
}

QLMMainWindowNoticeDisplay::~QLMMainWindowNoticeDisplay() { QLMDeletePane(fLabel); }

std::string QLMMissingPageNotice(int16_t displayId)
{
    const QLMDisplayRow* row = QLMFindDisplayRow(displayId);
    if (!row || !row->source || displayId < kFirstOutlineRow || displayId > kLastOutlineRow)
        return {};
    const std::string_view source = row->source;
    if (source.starts_with("help:") || source.starts_with("doc:"))
        return "Les guides et le manuel d'utilisation ne sont pas fournis avec cette version de Quillmont : "
               "cette page n'a rien à afficher.";
    if (source == "editions" || source == "sites" || source == "banks")
        return "La liste des sites web n'est pas fournie avec cette version de Quillmont : "
               "l'adresse de ce site n'est pas connue.";
    return {};
}

#include "account/QLMModuleTablePrint.h"

#include "account/QLMModule.h"
#include "ui/tables/CPTableView.h"

namespace {
// The page less the module's header and footer bands.
Rect PrintBody(const Rect& pageRect)
{
    Rect body = pageRect;
    body.top = GetPrintHeaderBand(pageRect).bottom;
    body.bottom = GetPrintFooterBand(pageRect).top;
    return body;
}
} // namespace

void QLMGetModuleTablePageCount(CPTableView* view, const Rect& pageRect, int16_t& across, int16_t& down,
                                bool& acrossFirst)
{
    across = down = 1;
    acrossFirst = true;
    if (view)
        view->GetPrintPageCount(PrintBody(pageRect), across, down, acrossFirst);
}

void QLMDrawModuleTablePage(CPTableView* view, ConstStringPtr title, CPPrintDoc* doc, CPPrintPage* page,
                            CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    DrawModulePrintHeader(*env, page, GetPrintHeaderBand(pageRect), title, nullptr);
    if (view)
        view->DrawPage(doc, page, env, PrintBody(pageRect));
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
}

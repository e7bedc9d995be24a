// The printout of a module that shows one table view: the table's pages
// between the module's header band (its title and the date) and its footer.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPGeometry.h"

class CPGraphicEnv;
class CPPrintDoc;
class CPPrintPage;
class CPTableView;

// One page when there is no view.
void QLMGetModuleTablePageCount(CPTableView* view, const Rect& pageRect, int16_t& across, int16_t& down,
                                bool& acrossFirst);
void QLMDrawModuleTablePage(CPTableView* view, ConstStringPtr title, CPPrintDoc* doc, CPPrintPage* page,
                            CPGraphicEnv* env, const Rect& pageRect);

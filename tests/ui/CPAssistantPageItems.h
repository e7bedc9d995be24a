// The items of an assistant's page as a test finds them: every pane of a
// kind under the page, in the order they were made, or the one of a title.
#pragma once

#include "core/CPUnicode.h"
#include "ui/CPAssistantForm.h"

#include <string>
#include <vector>

template <class Item>
void CPCollectPanesOf(CPPane* node, std::vector<Item*>& items)
{
    auto* container = dynamic_cast<CPPaneContainer*>(node);
    if (!container)
        return;
    for (uint32_t i = 1; i <= container->CountPanes(); ++i) {
        CPPane* child = nullptr;
        if (!container->GetPaneAt(i, child) || !child)
            continue;
        if (auto* item = dynamic_cast<Item*>(child))
            items.push_back(item);
        CPCollectPanesOf(child, items);
    }
}

template <class Item>
std::vector<Item*> CPAssistantItemsOf(CPAssistantForm& assistant)
{
    std::vector<Item*> items;
    CPCollectPanesOf(assistant.GetCurrentPage(), items);
    return items;
}

// The page's item of that title (UTF-8); null when there is none.
template <class Item>
Item* CPAssistantItemTitled(CPAssistantForm& assistant, const std::string& title)
{
    for (Item* item : CPAssistantItemsOf<Item>(assistant)) {
        Str255 text;
        item->GetTitle(text);
        if (CPPStringToUTF8String(text) == title)
            return item;
    }
    return nullptr;
}

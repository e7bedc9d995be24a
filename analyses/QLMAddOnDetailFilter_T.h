// A criterion add-on joined to the filter it narrows, as every composite
// detail filter is: the add-on built first, since the filter's arguments may
// ask it (QLMAddOnSousOps), then the filter, which tests through it.
#pragma once

#include "analyses/QLMDetailFilter.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

// In a joined filter's arguments: whether the add-on (a stored selection or
// filter) searches the sub-operations, asked once the add-on stands.
struct QLMAddOnSousOps {};

template <class AddOn, class Filter>
class QLMAddOnDetailFilter_T : public AddOn, public Filter {
protected:
    // addOn: the add-on's arguments (std::forward_as_tuple); kind: the
    // filter's kind, 0 keeping the one its own constructor sets.
    template <class... AddOnArgs, class... FilterArgs>
    QLMAddOnDetailFilter_T(std::tuple<AddOnArgs...> addOn, int16_t kind, FilterArgs&&... filter)
        : QLMAddOnDetailFilter_T(std::move(addOn), std::index_sequence_for<AddOnArgs...>(), kind,
                                 std::forward<FilterArgs>(filter)...)
    {
    }

private:
    template <class AddOnTuple, std::size_t... I, class... FilterArgs>
    QLMAddOnDetailFilter_T(AddOnTuple&& addOn, std::index_sequence<I...>, int16_t kind, FilterArgs&&... filter)
        : AddOn(std::get<I>(std::forward<AddOnTuple>(addOn))...),
          Filter(Argument(static_cast<const AddOn&>(*this), std::forward<FilterArgs>(filter))...)
    {
        if (kind != 0)
            this->SetKind(kind);
        this->SetAddOn(this);
    }

    // The add-on is asked as the whole object it is, the filter part not yet built.
    template <class T>
    static decltype(auto) Argument(const AddOn& addOn, T&& value)
    {
        if constexpr (std::is_same_v<std::decay_t<T>, QLMAddOnSousOps>)
            return addOn.SearchesSousOps();
        else
            return std::forward<T>(value);
    }
};

#pragma once

#include "Model/EnumTable.h"

// The arrangement operations themselves are ComicPage members (ComicArrangement.cpp): nudge,
// align, distribute and moveElements (stacking order).

// The edge or centre line that align moves the selected elements onto.
enum class ComicAlignment { left, horizontalCenter, right, top, verticalCenter, bottom };

// The axis along which distribute spaces the selected elements' centres evenly.
enum class ComicDistributionAxis { horizontal, vertical };

template <>
struct EnumTraits<ComicAlignment> {
    static constexpr bool translated = false;
    static constexpr std::array<EnumRow<ComicAlignment>, 6> rows = {{
        {ComicAlignment::left, "left"},
        {ComicAlignment::horizontalCenter, "horizontalCenter"},
        {ComicAlignment::right, "right"},
        {ComicAlignment::top, "top"},
        {ComicAlignment::verticalCenter, "verticalCenter"},
        {ComicAlignment::bottom, "bottom"},
    }};
};

template <>
struct EnumTraits<ComicDistributionAxis> {
    static constexpr bool translated = false;
    static constexpr std::array<EnumRow<ComicDistributionAxis>, 2> rows = {{
        {ComicDistributionAxis::horizontal, "horizontal"},
        {ComicDistributionAxis::vertical, "vertical"},
    }};
};

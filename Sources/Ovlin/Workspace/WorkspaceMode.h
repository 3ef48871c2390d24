#pragma once

#include "Model/EnumTable.h"

// The three arrangements of a document window: composing pages, editing elements in the
// inspector, and publishing. The toolbar's mode picker shows each with its title and symbol.
enum class WorkspaceMode { compose, edit, publish };

template <>
struct EnumTraits<WorkspaceMode> {
    // The titles are the interface's own English words, not catalogue texts.
    static constexpr bool translated = false;
    static constexpr std::array<EnumRow<WorkspaceMode>, 3> rows = {{
        {WorkspaceMode::compose, "compose", "Compose", "rectangle.3.group"},
        {WorkspaceMode::edit, "edit", "Edit", "slider.horizontal.3"},
        {WorkspaceMode::publish, "publish", "Publish", "square.and.arrow.up"},
    }};
};

// Whether the page sidebar column shows beside the canvas.
enum class WorkspaceColumnVisibility { all, detailOnly };

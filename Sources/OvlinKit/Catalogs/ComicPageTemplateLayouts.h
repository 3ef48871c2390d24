#pragma once

#include <optional>
#include <span>

#include "ComicPageTemplate.h"

// The fixed tables behind the template catalog and its page builder. They are read by
// ComicPageTemplate.cpp only; the data lives in ComicPageTemplateLayouts.cpp.

enum class TemplateFrameSource { none, columns, rows, grid, handMade };

struct TemplateLayoutRow {
    ComicPageTemplate tmpl;
    ComicTemplateCategory category;
    int listedPanelCount;                       // the catalogue's panel count, checked by tests
    TemplateFrameSource source;
    int first;                                  // column or row count of a generated layout
    int second;                                 // row count of a grid
    const NormalizedTemplateRect* frames;       // hand-made layouts only
    int frameCount;
};

struct TemplateCategoryRow {
    ComicTemplateCategory category;
    const char* summary;
};

struct TemplateThemeRow {
    ComicTemplateCategory category;
    int slot;
    const char* pageHex;
    const char* panelHexes[4];
    int panelHexCount;
};

struct TemplatePatternRow {
    ComicTemplateCategory category;
    ComicFillPattern patterns[3];
    int count;
};

struct HeaderLetteringStyle {
    ComicTemplateCategory category;
    const char* fontName;
    double fontSize;
    const char* fillHex;
    const char* strokeHex;
    double letteringShear;
    double letteringDepth;
};

// Element fields that only some decorations set; absent ones stay absent on the element.
struct DecorationExtras {
    std::optional<double> balloonTailAnchor;
    std::optional<double> balloonTailLength;
    std::optional<double> balloonTailWidth;
    std::optional<bool> balloonTailReversed;
    std::optional<bool> decorativeCapEnabled;
    std::optional<double> letteringLineSpacing;
    std::optional<double> letteringShear;
    std::optional<double> letteringDepth;
    std::optional<double> rotationDegrees;
};

// A badge or sample element of a category. Its width is min(widthCap, widthShare * A), A being
// the panel area's width, or widthCap alone without a share. A right-aligned element ends at
// the right margin; the others start xOffset past the left margin. y is yOffset below the top
// of the panel area for sample elements and absolute for badges.
struct DecorationRow {
    ComicTemplateCategory category;
    ComicElementKind kind;
    const char* text;
    bool rightAligned;
    double xOffset;
    double yOffset;
    double widthCap;
    std::optional<double> widthShare;
    double height;
    const char* fontName;
    double fontSize;
    const char* fillHex;
    const char* strokeHex;
    double strokeWidth;
    DecorationExtras extras;
};

std::span<const TemplateLayoutRow> templateLayoutRows();      // in catalogue order
std::span<const TemplateCategoryRow> templateCategoryRows();
std::span<const TemplateThemeRow> templateThemeRows();        // category by category, slots 0-6
std::span<const TemplatePatternRow> templatePatternRows();
std::span<const HeaderLetteringStyle> headerLetteringStyles();
std::span<const DecorationRow> categoryBadgeRows();
std::span<const DecorationRow> sceneElementRows();             // rows of a category in order

#pragma once

#include "ComicElement.h"

// One page. Elements run back to front: the last one is frontmost.
struct ComicPage {
    QUuid id;                                   // 1
    QString name;                               // 2
    double width = 612;                         // 3
    double height = 792;                        // 4
    QString backgroundHex;                      // 5
    QList<ComicElement> elements;               // 6
    std::optional<QUuid> masterPageID;          // 7
    std::optional<QUuid> spreadIdentifier;      // 8
    std::optional<double> bleed;                // 9
    std::optional<double> safeAreaInset;        // 10
    std::optional<ComicPageTexture> texture;    // 11
    std::optional<QList<ComicGuide>> guides;    // 12

    bool operator==(const ComicPage&) const = default;

    // "Page <number>", 612 x 792, white, bleed 0, inset 18, an empty guide list, no elements.
    static ComicPage blank(qint64 number);
    // The first page of a new document; built once, the same value (ids included) on every read.
    static const ComicPage& sample();
};

// A page that other pages may show behind their own elements.
struct ComicMasterPage {
    QUuid id;
    QString name;
    QList<ComicElement> elements;

    bool operator==(const ComicMasterPage&) const = default;
};

// A page the user saved as a template.
struct ComicCustomPageTemplate {
    QUuid id;
    QString name;
    ComicPage page;

    bool operator==(const ComicCustomPageTemplate&) const = default;
};

#pragma once

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

#include "Export/ComicExportOptions.h"

struct ComicElement;
struct ComicProject;

// What the export center lists before an export or a print: problems that would make the export
// fail or look wrong, and a single "ready" note when there are none.

// Stored and compared as its integer raw value; callers treat error as blocking.
enum class ComicPreflightSeverity { info = 0, warning = 1, error = 2 };

qint64 rawValue(ComicPreflightSeverity severity);
// Exact construction: any other integer gives nothing.
std::optional<ComicPreflightSeverity> preflightSeverity(qint64 raw);

// The one remedy an issue can offer: moving an element that reaches beyond the bleed back
// inside the page.
enum class ComicPreflightFix { moveInsidePage };

struct ComicPreflightIssue {
    // Stable within one result: "pages", "dimensions-<page index>", "low-resolution",
    // "missing-<element id>", "overflow-<element id>", "text-<element id>" or "ready".
    QString id;
    ComicPreflightSeverity severity;
    QString message;
    // The zero-based page of the element the issue names.
    std::optional<qint64> pageIndex;
    std::optional<QUuid> elementID;
    std::optional<ComicPreflightFix> suggestedFix;

    ComicPreflightIssue(QString id, ComicPreflightSeverity severity, QString message,
                        std::optional<qint64> pageIndex, std::optional<QUuid> elementID,
                        std::optional<ComicPreflightFix> suggestedFix)
        : id(std::move(id)), severity(severity), message(std::move(message)),
          pageIndex(pageIndex), elementID(elementID), suggestedFix(suggestedFix) { }

    bool operator==(const ComicPreflightIssue&) const = default;
};

namespace ComicExportService {

// Whether some of the element's text is left out where the page draws it (a caption, a balloon
// or block lettering whose lines do not all fit): measured in the one layout that the canvas
// shows and every export prints, so that the checks before an export and the inspector name
// exactly the texts cut there.
bool hasOverflowingText(const ComicElement& element);

// Looks at the selected pages with these options and lists, in this order: no page to export;
// pages past the 12,000-pixel raster limit at the resolution the output really uses and the
// one-time low-resolution warning (raster formats, EPUB and CBZ); then for each page and each of
// its own elements back to front a missing image, an element beyond the bleed and overflowing
// text. With nothing found, one "ready" note. Never empty, never throws, changes nothing.
QList<ComicPreflightIssue> preflight(const ComicProject& project, const ComicExportOptions& options);

}

#pragma once

#include <QString>

#include "Export/ComicExportOptions.h"
#include "Model/ComicError.h"

// The export engine: stateless functions that turn a project and its export options into an
// exported file, and the failures they report.
namespace ComicExportService {

// Failures of an export. Page numbers are written in decimal as the raising site gives them.
class ExportError : public ComicError {
public:
    enum class Case { cannotRenderPage, cannotEncodePage, cannotReadPDF, invalidPageSelection };

    static ExportError cannotRenderPage(qint64 page)
    {
        return ExportError(Case::cannotRenderPage, page,
                           QStringLiteral("Ovlin could not render page ") + QString::number(page)
                               + QStringLiteral("."));
    }
    static ExportError cannotEncodePage(qint64 page)
    {
        return ExportError(Case::cannotEncodePage, page,
                           QStringLiteral("Ovlin could not encode page ") + QString::number(page)
                               + QStringLiteral("."));
    }
    // Kept for callers that name it, although no export operation raises it.
    static ExportError cannotReadPDF()
    {
        return ExportError(Case::cannotReadPDF, 0,
                           QStringLiteral("Ovlin could not prepare the pages for export."));
    }
    static ExportError invalidPageSelection()
    {
        return ExportError(Case::invalidPageSelection, 0,
                           QStringLiteral("Choose at least one valid page to export."));
    }

    Case errorCase() const noexcept { return m_case; }
    // The page number carried by cannotRenderPage and cannotEncodePage; 0 for the others.
    qint64 page() const noexcept { return m_page; }

private:
    ExportError(Case errorCase, qint64 page, QString message)
        : ComicError(std::move(message)), m_case(errorCase), m_page(page) { }

    Case m_case;
    qint64 m_page;
};

}

#pragma once

#include <QSet>

#include "ComicError.h"
#include "ComicProject.h"

// Why a project was refused when it was opened. Each case carries one integer (the project's
// format version, the page count, the running element total or a 1-based page number), except
// projectImagesTooLarge and masterPagesTooLarge, which carry none. Two errors are equal when case and integer agree.
class ComicProjectValidationError : public ComicError {
public:
    enum class Case {
        unsupportedFormat,
        pageCount,
        invalidPageSize,
        tooManyElements,
        invalidElementGeometry,
        imageTooLarge,
        missingImageAsset,
        invalidGuide,
        projectImagesTooLarge,
        // The master pages hold more elements, image bytes or path points than the limits allow.
        masterPagesTooLarge,
    };

    static ComicProjectValidationError unsupportedFormat(qint64 formatVersion);
    static ComicProjectValidationError pageCount(qint64 count);
    static ComicProjectValidationError invalidPageSize(qint64 page);
    static ComicProjectValidationError tooManyElements(qint64 total);
    static ComicProjectValidationError invalidElementGeometry(qint64 page);
    static ComicProjectValidationError imageTooLarge(qint64 page);
    static ComicProjectValidationError missingImageAsset(qint64 page);
    static ComicProjectValidationError invalidGuide(qint64 page);
    static ComicProjectValidationError projectImagesTooLarge();
    static ComicProjectValidationError masterPagesTooLarge();

    Case errorCase() const noexcept { return m_case; }
    qint64 value() const noexcept { return m_value; } // 0 for the two cases without one

    bool operator==(const ComicProjectValidationError& other) const noexcept
    {
        return m_case == other.m_case && m_value == other.m_value;
    }

private:
    ComicProjectValidationError(Case errorCase, qint64 value, QString message);

    Case m_case;
    qint64 m_value;
};

// The element rules of load validation, usable on their own: anything that brings elements in
// from outside (the clipboard, a drop) checks them the way a loaded file is checked.
namespace ComicProjectValidation {

// Whether every number of the element is finite and in range: frame, rotation, opacity, stroke,
// corner radius, font size, tails, lettering, image adjustments, bubble count and compound paths.
// Image bytes, storage paths and panel attachments are not looked at.
bool hasValidGeometry(const ComicElement& element);

// Whether the element passes every element rule of load validation when it sits on a page whose
// panels have the ids `panelIDsOnPage`: valid geometry, image bytes of at most
// maximumEmbeddedImageBytes, a storage path only together with image bytes, and an attached
// panel only on a balloon and only when it names one of those panels. The project-wide image
// total is not part of it.
bool isElementValid(const ComicElement& element, const QSet<QUuid>& panelIDsOnPage = {});

}

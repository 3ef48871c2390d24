/*
 * Decides whether a project may be opened and turns the first broken rule into a typed error with
 * a sentence for the user. ComicProject::validateForLoading() walks the pages in order, checking
 * page size and guides before elements, and carries running totals of elements, image bytes and
 * path points from page to page. The checks on a single element return a fault code without a page
 * number; the page loop adds the number when it throws. Master pages come last and are held to
 * totals instead of element rules. The functions in the ComicProjectValidation namespace reuse the
 * element checks without a project.
 */
#include "ComicProjectValidation.h"

#include <cmath>

namespace {

// Puts any integer between two pieces of text; format versions, page counts and element totals
// pass through it as well as page numbers.
QString pageSentence(const char* before, qint64 page, const char* after)
{
    return QString::fromUtf8(before) + QString::number(page) + QString::fromUtf8(after);
}

// Inclusive on both ends; NaN fails because every comparison with it is false.
bool inRange(double value, double lower, double upper)
{
    return value >= lower && value <= upper;
}

// An absent value passes. Integer fields call this as optionalInRange<qint64>, because plain
// literals such as 0 and 3 deduce int for T and would conflict with the optional's own type.
template <typename T>
bool optionalInRange(const std::optional<T>& value, T lower, T upper)
{
    return !value || (*value >= lower && *value <= upper);
}

// Taking plain double bounds lets callers write integer literals such as 4 and 512, which convert
// here but would make the template's deduction fail.
bool optionalInRange(const std::optional<double>& value, double lower, double upper)
{
    return !value || inRange(*value, lower, upper);
}

// Element rules 1 to 18 of the load check, the numbers that come before the image bytes.
bool hasValidLeadingNumbers(const ComicElement& e)
{
    const CanvasRect& f = e.frame;
    if (!inRange(f.origin.x, -100000, 100000) || !inRange(f.origin.y, -100000, 100000)
        || !inRange(f.size.width, 1, 10000) || !inRange(f.size.height, 1, 10000))
        return false;
    // These four only have to be finite, with no range applied: an opacity of 5 gets through, an
    // infinite one does not.
    if (!std::isfinite(e.rotationDegrees) || !std::isfinite(e.opacity)
        || !std::isfinite(e.strokeWidth) || !std::isfinite(e.cornerRadius))
        return false;
    return optionalInRange(e.fontSize, 4, 512)
        && optionalInRange(e.balloonTailAnchor, 0, 1)
        && optionalInRange(e.balloonTailLength, 0, 1)
        && optionalInRange(e.balloonTailWidth, 0.04, 0.8)
        && optionalInRange(e.letteringLineSpacing, 0, 120)
        && optionalInRange(e.letteringShear, -0.8, 0.8)
        && optionalInRange(e.letteringDepth, 0, 48)
        && optionalInRange(e.imageScale, 0.1, 16)
        && optionalInRange(e.imageOffsetX, -4, 4)
        && optionalInRange(e.imageOffsetY, -4, 4)
        && optionalInRange(e.imageFilterIntensity, 0, 1)
        && optionalInRange(e.instantAlphaTolerance, 0.01, 0.85)
        && optionalInRange(e.imageExposure, -2, 2)
        && optionalInRange(e.imageContrast, 0.5, 1.5)
        && optionalInRange(e.imageSaturation, 0, 2)
        && optionalInRange(e.imageWarmth, -1, 1)
        && optionalInRange<qint64>(e.imageRotationQuarterTurns, 0, 3);
}

// Both an absent list and an empty one pass, unlike compound paths, where a list that is present
// must hold something. Twelve tails are accepted, thirteen are not.
bool hasValidTails(const ComicElement& e)
{
    if (!e.balloonTails)
        return true;
    if (e.balloonTails->size() > 12)
        return false;
    for (const ComicBalloonTail& tail : *e.balloonTails) {
        if (!inRange(tail.anchor, 0, 1) || !inRange(tail.length, 0.01, 1)
            || !inRange(tail.width, 0.01, 1) || !inRange(tail.bend, -1, 1))
            return false;
    }
    return true;
}

// A present list needs 1 to 128 paths of 3 to 4096 points each. Coordinates are checked against
// the unit square with a margin of 0.001 on every side, so -0.0005 is accepted and -0.002 is
// refused.
bool hasValidCompoundPaths(const ComicElement& e)
{
    if (!e.compoundPaths)
        return true;
    const auto& paths = *e.compoundPaths;
    if (paths.isEmpty() || paths.size() > 128)
        return false;
    for (const QList<CanvasPoint>& path : paths) {
        if (path.size() < 3 || path.size() > 4096)
            return false;
        for (const CanvasPoint& p : path) {
            if (!inRange(p.x, -0.001, 1.001) || !inRange(p.y, -0.001, 1.001))
                return false;
        }
    }
    return true;
}

// The set must hold the panels of the element's own page, so a balloon attached to a panel on
// another page fails. An element that is not a balloon fails even when the id names a panel in the
// set.
bool hasValidAttachment(const ComicElement& e, const QSet<QUuid>& panelIDs)
{
    if (!e.attachedPanelID)
        return true;
    return e.kind == ComicElementKind::balloon && panelIDs.contains(*e.attachedPanelID);
}

// The order of the checks below, not the order of these values, decides which fault is reported
// when an element breaks several rules.
enum class ElementFault { none, geometry, imageTooLarge, projectImagesTooLarge, missingImageAsset };

// Runs the element rules in their order and reports the first one broken. `imageTotal`, when
// given, is the project's running image byte total; the element's bytes are added to it.
ElementFault firstElementFault(const ComicElement& e, const QSet<QUuid>& panelIDs, qint64* imageTotal)
{
    if (!hasValidLeadingNumbers(e))
        return ElementFault::geometry;
    if (e.imageData) {
        const qint64 bytes = e.imageData->size();
        // Tested before the total is touched, so one oversized image is reported as such and never
        // as a project that holds too much.
        if (bytes > ComicProject::maximumEmbeddedImageBytes)
            return ElementFault::imageTooLarge;
        if (imageTotal) {
            *imageTotal += bytes;
            if (*imageTotal > ComicProject::maximumProjectImageBytes)
                return ElementFault::projectImagesTooLarge;
        }
    }
    // Bytes without a path are fine; only a path without bytes is a fault. Image data that is
    // present but zero bytes long still counts as present here.
    if (e.imageStoragePath && !e.imageData)
        return ElementFault::missingImageAsset;
    if (!hasValidTails(e))
        return ElementFault::geometry;
    if (!optionalInRange<qint64>(e.balloonBubbleCount, 1, 12))
        return ElementFault::geometry;
    if (!hasValidAttachment(e, panelIDs))
        return ElementFault::geometry;
    if (!hasValidCompoundPaths(e))
        return ElementFault::geometry;
    return ElementFault::none;
}

void validatePageFrame(const ComicPage& page, qint64 number)
{
    if (!inRange(page.width, 72, 10000) || !inRange(page.height, 72, 10000)
        || !optionalInRange(page.bleed, 0, 144) || !optionalInRange(page.safeAreaInset, 0, 720))
        throw ComicProjectValidationError::invalidPageSize(number);
}

void validateGuides(const ComicPage& page, qint64 number)
{
    if (!page.guides)
        return;
    const QList<ComicGuide>& guides = *page.guides;
    if (guides.size() > ComicProject::maximumGuideCountPerPage)
        throw ComicProjectValidationError::invalidGuide(number);
    // Equal ids collapse in the set, so a smaller set means a duplicate: three guides of which two
    // share an id leave two entries, and the page is refused.
    QSet<QUuid> ids;
    ids.reserve(guides.size());
    for (const ComicGuide& guide : guides)
        ids.insert(guide.id);
    if (ids.size() != guides.size())
        throw ComicProjectValidationError::invalidGuide(number);
    for (const ComicGuide& guide : guides) {
        // A vertical guide is placed along the width, any other along the height. On a page 600
        // wide and 800 high, position 700 is refused for a vertical guide and accepted for the
        // other axis.
        const double limit = guide.axis == ComicGuideAxis::vertical ? page.width : page.height;
        if (!inRange(guide.position, 0, limit))
            throw ComicProjectValidationError::invalidGuide(number);
    }
}

// Master pages are not checked element by element, but what they hold counts: their elements,
// their image bytes and their path points (added to the pages' `pathPointTotal`).
void validateMasterPageTotals(const ComicProject& project, qint64 pathPointTotal)
{
    if (!project.masterPages)
        return;
    // Elements and image bytes start from zero because master pages have limits of their own,
    // while path points continue from the pages' sum and share one limit with them.
    qint64 elementTotal = 0;
    qint64 imageTotal = 0;
    for (const ComicMasterPage& master : *project.masterPages) {
        elementTotal += master.elements.size();
        for (const ComicElement& element : master.elements) {
            const qint64 bytes = element.imageData ? element.imageData->size() : 0;
            imageTotal += bytes;
            pathPointTotal += ComicProject::pathPointCount(element);
            if (bytes > ComicProject::maximumEmbeddedImageBytes)
                throw ComicProjectValidationError::masterPagesTooLarge();
        }
        // Compared once per master page, after its elements have been added; the size of a single
        // image is checked inside the loop above.
        if (elementTotal > ComicProject::maximumMasterPageElementCount
            || imageTotal > ComicProject::maximumMasterPageImageBytes
            || pathPointTotal > ComicProject::maximumPathPointCount)
            throw ComicProjectValidationError::masterPagesTooLarge();
    }
}

// Collected in a pass of its own before the elements are checked, so a balloon may come before its
// panel in the page's list.
QSet<QUuid> panelIDs(const ComicPage& page)
{
    QSet<QUuid> ids;
    for (const ComicElement& e : page.elements) {
        if (e.kind == ComicElementKind::panel)
            ids.insert(e.id);
    }
    return ids;
}

}

// Private, so errors are built through the static functions below, which keep case, value and
// message in step. Their braced returns rely on this constructor not being explicit.
ComicProjectValidationError::ComicProjectValidationError(Case errorCase, qint64 value, QString message)
    : ComicError(std::move(message)), m_case(errorCase), m_value(value)
{
}

ComicProjectValidationError ComicProjectValidationError::unsupportedFormat(qint64 formatVersion)
{
    return {Case::unsupportedFormat, formatVersion,
            pageSentence("This document uses unsupported Ovlin format version ", formatVersion, ".")};
}

ComicProjectValidationError ComicProjectValidationError::pageCount(qint64 count)
{
    return {Case::pageCount, count,
            pageSentence("This document contains an unsupported number of pages (", count, ").")};
}

ComicProjectValidationError ComicProjectValidationError::invalidPageSize(qint64 page)
{
    return {Case::invalidPageSize, page, pageSentence("Page ", page, " has an invalid canvas size.")};
}

// The total is the running sum up to the page that crossed the limit; later pages are not included
// in it.
ComicProjectValidationError ComicProjectValidationError::tooManyElements(qint64 total)
{
    return {Case::tooManyElements, total,
            pageSentence("This document contains too many elements (", total, ").")};
}

// Also used for bad tails, bubble counts, panel attachments and compound paths, and for the page
// on which the project's path point total goes over its limit.
ComicProjectValidationError ComicProjectValidationError::invalidElementGeometry(qint64 page)
{
    return {Case::invalidElementGeometry, page,
            pageSentence("Page ", page, " contains an element with invalid geometry.")};
}

// The size in the sentence is fixed text and does not follow maximumEmbeddedImageBytes; a change
// to that limit has to be made here too.
ComicProjectValidationError ComicProjectValidationError::imageTooLarge(qint64 page)
{
    return {Case::imageTooLarge, page,
            pageSentence("Page ", page, " contains an embedded image larger than 64 MB.")};
}

ComicProjectValidationError ComicProjectValidationError::missingImageAsset(qint64 page)
{
    return {Case::missingImageAsset, page,
            pageSentence("Page ", page, " refers to an image that is missing from the project package.")};
}

ComicProjectValidationError ComicProjectValidationError::invalidGuide(qint64 page)
{
    return {Case::invalidGuide, page, pageSentence("Page ", page, " contains an invalid ruler guide.")};
}

ComicProjectValidationError ComicProjectValidationError::projectImagesTooLarge()
{
    return {Case::projectImagesTooLarge, 0,
            QStringLiteral("The document contains more than 512 MB of embedded image data.")};
}

ComicProjectValidationError ComicProjectValidationError::masterPagesTooLarge()
{
    return {Case::masterPagesTooLarge, 0,
            QStringLiteral("The master pages of this document hold more than Ovlin supports.")};
}

void ComicProject::validateForLoading() const
{
    // Only newer formats are refused; an older version number passes this test, so migrating is
    // left to the caller.
    if (formatVersion > currentFormatVersion)
        throw ComicProjectValidationError::unsupportedFormat(formatVersion);
    if (pages.isEmpty() || pages.size() > maximumPageCount)
        throw ComicProjectValidationError::pageCount(pages.size());

    qint64 elementTotal = 0;
    qint64 imageTotal = 0;
    qint64 pathPointTotal = 0;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const ComicPage& page = pages[index];
        // Errors count pages from 1, so the page at index 0 is reported as page 1.
        const qint64 number = index + 1;
        validatePageFrame(page, number);
        validateGuides(page, number);

        // The whole page is counted before any of its elements is examined, so an overfull project
        // is refused without checking that page's elements.
        elementTotal += page.elements.size();
        if (elementTotal > maximumElementCount)
            throw ComicProjectValidationError::tooManyElements(elementTotal);

        const QSet<QUuid> panels = panelIDs(page);
        for (const ComicElement& element : page.elements) {
            pathPointTotal += pathPointCount(element);
            if (pathPointTotal > maximumPathPointCount)
                throw ComicProjectValidationError::invalidElementGeometry(number);
            // Having no default label lets a compiler warn here when a new fault is added but not
            // mapped to an error.
            switch (firstElementFault(element, panels, &imageTotal)) {
            case ElementFault::none:
                break;
            case ElementFault::geometry:
                throw ComicProjectValidationError::invalidElementGeometry(number);
            case ElementFault::imageTooLarge:
                throw ComicProjectValidationError::imageTooLarge(number);
            case ElementFault::projectImagesTooLarge:
                throw ComicProjectValidationError::projectImagesTooLarge();
            case ElementFault::missingImageAsset:
                throw ComicProjectValidationError::missingImageAsset(number);
            }
        }
    }
    // Runs only once every page has passed, since it needs the pages' complete path point sum.
    validateMasterPageTotals(*this, pathPointTotal);
}

namespace ComicProjectValidation {

// Leaves out the rules that depend on anything besides the numbers, so an element with a storage
// path but no bytes, or attached to an unknown panel, can still pass.
bool hasValidGeometry(const ComicElement& element)
{
    return hasValidLeadingNumbers(element) && hasValidTails(element)
        && optionalInRange<qint64>(element.balloonBubbleCount, 1, 12)
        && hasValidCompoundPaths(element);
}

// The null total skips the project-wide sum, while the limit for a single image still applies.
// With an empty set, every element that has an attached panel fails.
bool isElementValid(const ComicElement& element, const QSet<QUuid>& panelIDsOnPage)
{
    return firstElementFault(element, panelIDsOnPage, nullptr) == ElementFault::none;
}

}

/*
 * Each story kind maps to a row of templates, and makePages cuts the photos into chunks that a
 * page of that kind can hold, then lets bestTemplate pick the layout whose panels suit each chunk.
 * Scoring and placing both walk a page's panels in element order, so the pairs that were scored
 * are the pairs that get filled. Project limits are checked before the first page is built, and a
 * violation leaves as a ComicVozadovadError with a localized message. reflow and
 * compatibleTemplates work on an existing page instead and share isImagePanel to decide which
 * panels carry a picture. Nothing here keeps state between calls.
 */
#include "ComicVozadovadEngine.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "Model/ComicImagePlacement.h"
#include "Model/ComicLocalization.h"
#include "Model/ComicProject.h"

namespace {
using T = ComicPageTemplate;

// The array has eight slots for every kind, and only the first templateCount of them count. The
// rest are value-initialized and must not be read as choices, so the count has to change together
// with the list.
struct KindRow {
    ComicVozadovadKind kind;
    const char* summary;
    std::array<ComicPageTemplate, 8> templates;
    int templateCount;
};

// Order matters within a row: the first template is used when there are no photos, and an earlier
// one wins when scores are equal. Reordering a row therefore changes the pages that are generated.
const KindRow kKinds[] = {
    {ComicVozadovadKind::photoStory, "Arrange a sequence of photos into a visual story.",
     {{T::centerStage, T::photoTriptych, T::portraitFeature, T::landscapeFeature, T::travelDiary, T::journalFour,
      T::familyAlbumFive, T::contactSheetSix}}, 8},
    {ComicVozadovadKind::fourPanel, "Build a short setup, turn, and punchline.",
     {{T::fourPanelGrid, T::mangaFour, T::flashbackFour, T::squareStory}}, 4},
    {ComicVozadovadKind::tutorial, "Explain a process with clear, ordered steps.",
     {{T::tutorialSix, T::timelineFive, T::storyBeatFive}}, 3},
    {ComicVozadovadKind::webtoon, "Compose a vertically paced comic for scrolling.",
     {{T::webtoonSix, T::cinematic, T::dialogueSix}}, 3},
    {ComicVozadovadKind::printComic, "Start with page proportions made for print.",
     {{T::threePanelStory, T::heroWithSidebar, T::openingTriptych, T::climaxFive, T::mangaSix, T::chapterMosaic}}, 6},
    {ComicVozadovadKind::blank, "Begin with an empty professional page.", {{T::blank}}, 1},
};

// A kind without a row gets the first one, photoStory, so callers always receive a row with at
// least one template.
const KindRow& kindRow(ComicVozadovadKind kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return row;
    return kKinds[0];
}

constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kWebtoonPageHeight = 1080;
// Added to a score for each panel without a photo. It equals the cost of a proportion mismatch by
// a factor of about 1.52, since ln 1.52 is about 0.42.
constexpr double kEmptyPanelPenalty = 0.42;
constexpr double kFitRatio = 1.75;

CanvasSize pageSize(ComicVozadovadKind kind)
{
    return {kPageWidth, kind == ComicVozadovadKind::webtoon ? kWebtoonPageHeight : kPageHeight};
}

// Replaces "%d" in order and "%n$d" by position, as a translated format may reorder them.
QString fillNumbers(const QString& format, std::initializer_list<qint64> numbers)
{
    const QList<qint64> values(numbers);
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A percent sign at the very end has nothing after it to read and is copied as it stands.
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            result += c;
            continue;
        }
        if (format[i + 1] == QLatin1Char('%')) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        // A placeholder with no number left becomes empty text rather than reading past the list.
        if (format[i + 1] == QLatin1Char('d')) {
            result += next < values.size() ? QString::number(values[next]) : QString();
            ++next;
            ++i;
            continue;
        }
        // Only one digit is read, so positions run from 1 to 9. With the numbers 5 and 3, "%2$d of
        // %1$d" gives "3 of 5". A position outside the list, 0 included, gives empty text, and
        // positional placeholders do not advance the counter used by plain "%d".
        if (i + 3 < format.size() && format[i + 1].isDigit() && format[i + 2] == QLatin1Char('$')
            && format[i + 3] == QLatin1Char('d')) {
            const qsizetype index = format[i + 1].digitValue() - 1;
            result += index >= 0 && index < values.size() ? QString::number(values[index]) : QString();
            i += 3;
            continue;
        }
        // Any other percent sign is kept, and the character after it is handled normally on the
        // next turn.
        result += c;
    }
    return result;
}

// The English sentence is what gets looked up, with its placeholders still in it; the numbers go
// in only after translation, so one entry serves every value.
QString localizedSentence(const char* english, std::initializer_list<qint64> numbers)
{
    return fillNumbers(ComicLocalization::text(QString::fromUtf8(english)), numbers);
}

// The pointers lead into page.elements, so the page must outlive the list and stay unmodified
// while it is used.
QList<const ComicElement*> panelsOf(const ComicPage& page)
{
    QList<const ComicElement*> panels;
    for (const ComicElement& element : page.elements)
        if (element.kind == ComicElementKind::panel)
            panels.append(&element);
    return panels;
}

// checkProjectLimits divides by this result, so the list passed in needs at least one template
// with a panel. An empty list gives 0.
qint64 largestPanelCount(const QList<ComicPageTemplate>& list)
{
    qint64 largest = 0;
    for (ComicPageTemplate tmpl : list)
        largest = std::max(largest, panelCount(tmpl));
    return largest;
}

// Refuses photos that would give a project the loader turns away: more pages than a project
// holds, an image above the per-image limit, or more image bytes in all than the project limit.
// The element limit cannot be reached: 500 pages of at most six panels and four decorations.
void checkProjectLimits(const QList<ComicVozadovadPhoto>& photos, qint64 photosPerPage)
{
    // Division rounded up: 13 photos at 6 per page give (13 + 5) / 6 = 3 pages. This agrees with
    // makePages, which fills every page but the last with the largest chunk.
    const qint64 pages = (photos.size() + photosPerPage - 1) / photosPerPage;
    if (pages > ComicProject::maximumPageCount)
        throw ComicVozadovadError::tooManyPages(pages, ComicProject::maximumPageCount);
    qint64 total = 0;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        const qint64 bytes = photos[i].data().size();
        // Checked photo by photo before the sum, so one oversized photo is reported by its 1-based
        // position instead of as a total that is too large.
        if (bytes > ComicProject::maximumEmbeddedImageBytes)
            throw ComicVozadovadError::photoTooLarge(i + 1, ComicProject::maximumEmbeddedImageBytes);
        total += bytes;
    }
    if (total > ComicProject::maximumProjectImageBytes)
        throw ComicVozadovadError::photosTooLarge(total, ComicProject::maximumProjectImageBytes);
}

void placePhoto(ComicElement& panel, const ComicVozadovadPhoto& photo)
{
    panel.replaceImageData(photo.data(), ComicVozadovadEngine::contentMode(photo.aspectRatio(), panel.frame));
}

// The picture of an image panel moves to the panel that replaces it; the new panel keeps its
// own id, frame, colours, pattern and stroke.
void copyImage(const ComicElement& from, ComicElement& to)
{
    // Every picture setting has to be listed here. One that is left out would silently keep the
    // new panel's own value whenever a page is reflowed.
    to.imageData = from.imageData;
    to.assetIdentifier = from.assetIdentifier;
    to.imageStoragePath = from.imageStoragePath;
    to.imageContentMode = from.imageContentMode;
    to.imageScale = from.imageScale;
    to.imageOffsetX = from.imageOffsetX;
    to.imageOffsetY = from.imageOffsetY;
    to.imageFilter = from.imageFilter;
    to.imageFilterIntensity = from.imageFilterIntensity;
    to.instantAlphaEnabled = from.instantAlphaEnabled;
    to.instantAlphaTolerance = from.instantAlphaTolerance;
    to.imageExposure = from.imageExposure;
    to.imageContrast = from.imageContrast;
    to.imageSaturation = from.imageSaturation;
    to.imageWarmth = from.imageWarmth;
    to.imageRotationQuarterTurns = from.imageRotationQuarterTurns;
    to.imageFlipHorizontal = from.imageFlipHorizontal;
    to.imageFlipVertical = from.imageFlipVertical;
}
}

QString summary(ComicVozadovadKind kind)
{
    return ComicLocalization::text(QString::fromUtf8(kindRow(kind).summary));
}

QString systemImage(ComicVozadovadKind kind)
{
    return symbolName(kind);
}

QList<ComicPageTemplate> templates(ComicVozadovadKind kind)
{
    const KindRow& row = kindRow(kind);
    return QList<ComicPageTemplate>(row.templates.begin(), row.templates.begin() + row.templateCount);
}

// NaN needs its own test because std::clamp compares with it, finds neither bound exceeded and
// hands it back. Infinity needs none and becomes 20.
ComicVozadovadPhoto::ComicVozadovadPhoto(QUuid id, QByteArray data, double aspectRatio)
    : m_id(id), m_data(std::move(data)), m_aspectRatio(std::isnan(aspectRatio) ? 0.05 : std::clamp(aspectRatio, 0.05, 20.0))
{
}

ComicVozadovadError::ComicVozadovadError(Case errorCase, qint64 required, qint64 available, QString message)
    : ComicError(std::move(message)), m_case(errorCase), m_required(required), m_available(available)
{
}

ComicVozadovadError ComicVozadovadError::layoutCannotFitPhotos(qint64 required, qint64 available)
{
    // The message names the room first and the photos second, the reverse of the order in which
    // the two numbers are stored.
    return {Case::layoutCannotFitPhotos, required, available,
            localizedSentence("This layout has room for %d photos, but the page contains %d. Choose a larger layout first.",
                              {available, required})};
}

ComicVozadovadError ComicVozadovadError::tooManyPages(qint64 required, qint64 available)
{
    return {Case::tooManyPages, required, available,
            localizedSentence("These photos would make %d pages, but a project can hold at most %d. Choose fewer photos.",
                              {required, available})};
}

ComicVozadovadError ComicVozadovadError::photoTooLarge(qint64 photoNumber, qint64 byteLimit)
{
    // Here the required field holds a photo's position, not an amount; the byte limit is stored
    // but does not appear in the message.
    return {Case::photoTooLarge, photoNumber, byteLimit,
            localizedSentence("Photo %d is larger than a project can store. Choose a smaller copy of it.", {photoNumber})};
}

ComicVozadovadError ComicVozadovadError::photosTooLarge(qint64 totalBytes, qint64 byteLimit)
{
    return {Case::photosTooLarge, totalBytes, byteLimit,
            localizedSentence("These photos are too large together for one project. Choose fewer or smaller photos.", {})};
}

namespace ComicVozadovadEngine {

bool isImagePanel(const ComicElement& element)
{
    return element.kind == ComicElementKind::panel && (element.imageData || element.assetIdentifier);
}

ComicImageContentMode contentMode(double photoAspectRatio, const CanvasRect& panelFrame)
{
    return ComicImagePlacement::contentMode(photoAspectRatio, panelFrame.size, kFitRatio);
}

double score(ComicPageTemplate tmpl, CanvasSize size, const QList<ComicVozadovadPhoto>& photos)
{
    // The template is really laid out at the given size, because panel proportions are known only
    // from the finished frames. The page number has no effect on the score.
    const ComicPage page = makePage(tmpl, 1, size.width, size.height);
    const QList<const ComicElement*> panels = panelsOf(page);
    // Photos beyond the last panel are not scored at all, so a template with too few panels is not
    // penalized here. makePages removes such templates before asking for a score.
    const qsizetype pairs = std::min(panels.size(), photos.size());
    double total = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        const CanvasRect& frame = panels[i]->frame;
        // The two lower bounds keep a flat or empty frame from causing a division by zero or an
        // infinite logarithm.
        const double panelAspect = std::max(0.05, frame.width() / std::max(1.0, frame.height()));
        // The logarithm treats both directions alike: a photo of 1.5 in a panel of 0.75 costs ln
        // 2, about 0.69, and so does a photo of 0.75 in a panel of 1.5. With two further panels
        // empty the total is 0.69 + 0.84 = 1.53.
        total += std::abs(std::log(photos[i].aspectRatio() / panelAspect));
    }
    total += kEmptyPanelPenalty * double(panels.size() - pairs);
    return total;
}

ComicPageTemplate bestTemplate(const QList<ComicPageTemplate>& list, CanvasSize size,
                               const QList<ComicVozadovadPhoto>& photos)
{
    ComicPageTemplate best = list.first();
    double bestScore = score(best, size, photos);
    for (qsizetype i = 1; i < list.size(); ++i) {
        const double candidate = score(list[i], size, photos);
        // Strictly less, so an equal score leaves the earlier template in place.
        if (candidate < bestScore) {
            best = list[i];
            bestScore = candidate;
        }
    }
    return best;
}

QList<ComicPage> makePages(ComicVozadovadKind kind, const QList<ComicVozadovadPhoto>& photos)
{
    const CanvasSize size = pageSize(kind);
    const QList<ComicPageTemplate> list = templates(kind);
    // Photos given with the blank kind are neither checked against the limits nor placed.
    if (kind == ComicVozadovadKind::blank || photos.isEmpty())
        return {makePage(list.first(), 1, size.width, size.height)};

    const qint64 largest = largestPanelCount(list);
    // Must come before the loop, so that photos over a limit are refused before any page is built.
    checkProjectLimits(photos, largest);

    QList<ComicPage> pages;
    qsizetype next = 0;
    while (next < photos.size()) {
        // With a largest template of 6 panels, 8 photos are split into a chunk of 6 and a chunk of
        // 2, and each chunk chooses its own template.
        const qint64 chunkSize = std::min<qint64>(photos.size() - next, largest);
        QList<ComicPageTemplate> candidates;
        // Only templates with room for the whole chunk compete. The chunk never exceeds the
        // largest panel count, so the largest template always qualifies.
        for (ComicPageTemplate tmpl : list)
            if (panelCount(tmpl) >= chunkSize)
                candidates.append(tmpl);
        if (candidates.isEmpty())
            candidates = list;

        const ComicPageTemplate chosen = bestTemplate(candidates, size, photos.mid(next, chunkSize));
        ComicPage page = makePage(chosen, pages.size() + 1, size.width, size.height);
        // Filling the panels is what moves next forward and ends the outer loop, so a chosen
        // template must yield at least one panel. Panels left over after the last photo stay
        // empty.
        for (ComicElement& element : page.elements.forWriting()) {
            if (next >= photos.size())
                break;
            if (element.kind != ComicElementKind::panel)
                continue;
            placePhoto(element, photos[next]);
            ++next;
        }
        pages.append(page);
    }
    return pages;
}

ComicPage reflow(const ComicPage& page, ComicPageTemplate tmpl)
{
    // The page number only produces a temporary name, which is replaced below along with the id.
    ComicPage result = makePage(tmpl, 1, page.width, page.height);
    result.id = page.id;
    result.name = page.name;
    result.masterPageID = page.masterPageID;
    result.spreadIdentifier = page.spreadIdentifier;
    result.bleed = page.bleed;
    result.safeAreaInset = page.safeAreaInset;
    result.guides = page.guides;

    QList<const ComicElement*> imagePanels;
    for (const ComicElement& element : page.elements)
        if (isImagePanel(element))
            imagePanels.append(&element);
    // Positions in the new page, collected before other elements are appended, so they cover the
    // template's own panels only.
    QList<qsizetype> newPanelIndexes;
    for (qsizetype i = 0; i < result.elements.size(); ++i)
        if (result.elements[i].kind == ComicElementKind::panel)
            newPanelIndexes.append(i);
    // Thrown before any picture is copied; the source page is const and the half-built result is
    // dropped, so the caller loses nothing.
    if (newPanelIndexes.size() < imagePanels.size())
        throw ComicVozadovadError::layoutCannotFitPhotos(imagePanels.size(), newPanelIndexes.size());

    // The old panels leave the page, so attachments to them must follow the picture to its new
    // panel or go: an attachment naming a panel that is not on the page stops the project from
    // opening again.
    QHash<QUuid, QUuid> movedPanels;
    for (qsizetype i = 0; i < imagePanels.size(); ++i) {
        ComicElement& target = result.elements.writable(newPanelIndexes[i]);
        copyImage(*imagePanels[i], target);
        // Maps the old panel id to the new one for the attachment pass below. Old panels without a
        // picture get no entry.
        movedPanels.insert(imagePanels[i]->id, target.id);
    }

    for (const ComicElement& element : page.elements) {
        // Every old panel is left out: those with pictures live on through the copies above, and
        // empty ones are replaced by the template's panels.
        if (element.kind == ComicElementKind::panel)
            continue;
        ComicElement kept = element;
        // If a balloon hung on the second image panel, it now hangs on the second new panel. If it
        // hung on an empty panel, no entry is found and the attachment is cleared.
        if (kept.attachedPanelID) {
            const auto moved = movedPanels.constFind(*kept.attachedPanelID);
            if (moved != movedPanels.constEnd())
                kept.attachedPanelID = *moved;
            else
                kept.attachedPanelID.reset();
        }
        result.elements.append(kept);
    }
    return result;
}

QList<ComicPageTemplate> compatibleTemplates(const ComicPage& page, std::optional<ComicVozadovadKind> kind)
{
    // Counts pictures the way reflow does. A page without any gives 0, and then every template in
    // the list qualifies.
    const qint64 imageCount = std::count_if(page.elements.cbegin(), page.elements.cend(), isImagePanel);
    const QList<ComicPageTemplate> list = kind ? templates(*kind) : allCases<ComicPageTemplate>();
    QList<ComicPageTemplate> result;
    for (ComicPageTemplate tmpl : list)
        if (panelCount(tmpl) >= imageCount)
            result.append(tmpl);
    return result;
}

}

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicError.h"

// The photo-story generator: it cuts an ordered list of photos into pages made from built-in
// templates, choosing for each page the template whose panels best match the photos'
// proportions; it also re-lays an existing page on another template and lists the templates
// with room for a page's photos.

// The kind of story the user asks for. Each kind owns an ordered list of templates.
enum class ComicVozadovadKind { photoStory, fourPanel, tutorial, webtoon, printComic, blank };

template <>
struct EnumTraits<ComicVozadovadKind> {
    static constexpr bool translated = true;
    static constexpr std::array<EnumRow<ComicVozadovadKind>, 6> rows = {{
        {ComicVozadovadKind::photoStory, "photoStory", "Photo Story", "photo.stack"},
        {ComicVozadovadKind::fourPanel, "fourPanel", "Four-Panel Comic", "square.grid.2x2"},
        {ComicVozadovadKind::tutorial, "tutorial", "Tutorial", "list.number"},
        {ComicVozadovadKind::webtoon, "webtoon", "Webtoon", "rectangle.portrait.on.rectangle.portrait"},
        {ComicVozadovadKind::printComic, "printComic", "Print Comic", "book.pages"},
        {ComicVozadovadKind::blank, "blank", "Blank Document", "doc"},
    }};
};

// The kind's one-line description, localized.
QString summary(ComicVozadovadKind kind);
// The symbol name (symbolName(kind) does the same).
QString systemImage(ComicVozadovadKind kind);
// The templates the kind chooses from, in order of preference on ties.
QList<ComicPageTemplate> templates(ComicVozadovadKind kind);

// One photo of the story: its bytes (stored into a panel unchanged) and its width divided by
// its height. The aspect ratio is clamped to 0.05...20; a value that is not a number becomes
// 0.05, so every later ratio and logarithm stays finite.
class ComicVozadovadPhoto {
public:
    ComicVozadovadPhoto(QUuid id, QByteArray data, double aspectRatio);

    const QUuid& id() const { return m_id; }
    const QByteArray& data() const { return m_data; }
    double aspectRatio() const { return m_aspectRatio; }

    bool operator==(const ComicVozadovadPhoto&) const = default;

private:
    QUuid m_id;
    QByteArray m_data;
    double m_aspectRatio;
};

// Why photos could not be laid out. required() and available() carry the numbers of the
// message:
// - layoutCannotFitPhotos: image panels on the page, panels of the chosen template;
// - tooManyPages: pages the photos would need, pages a project may hold;
// - photoTooLarge: the 1-based position of the photo (available() is the byte limit);
// - photosTooLarge: the photos' total bytes and the project's image byte limit.
// Two errors are equal when case and both numbers agree.
class ComicVozadovadError : public ComicError {
public:
    enum class Case { layoutCannotFitPhotos, tooManyPages, photoTooLarge, photosTooLarge };

    static ComicVozadovadError layoutCannotFitPhotos(qint64 required, qint64 available);
    static ComicVozadovadError tooManyPages(qint64 required, qint64 available);
    static ComicVozadovadError photoTooLarge(qint64 photoNumber, qint64 byteLimit);
    static ComicVozadovadError photosTooLarge(qint64 totalBytes, qint64 byteLimit);

    Case errorCase() const noexcept { return m_case; }
    qint64 required() const noexcept { return m_required; }
    qint64 available() const noexcept { return m_available; }

    bool operator==(const ComicVozadovadError& other) const noexcept
    {
        return m_case == other.m_case && m_required == other.m_required && m_available == other.m_available;
    }

private:
    ComicVozadovadError(Case errorCase, qint64 required, qint64 available, QString message);

    Case m_case;
    qint64 m_required;
    qint64 m_available;
};

namespace ComicVozadovadEngine {

// Pages of 612 points wide (1080 high for a webtoon, 792 otherwise) named "Page 1", "Page 2",
// ... holding the photos in story order. Without photos, or for the blank kind, one page of the
// kind's first template. Throws ComicVozadovadError (tooManyPages, photoTooLarge,
// photosTooLarge) when the pages would hold more pages or image bytes than a project may, so
// that the generated project can always be opened again.
QList<ComicPage> makePages(ComicVozadovadKind kind, const QList<ComicVozadovadPhoto>& photos);

// The page laid out again on `tmpl` at its own size: it keeps its id, name, master page,
// spread, bleed, safe area and guides; its image panels' pictures move in order into the new
// panels; its other elements follow the new page's own, unchanged except that an attachment to
// the i-th image panel moves to the i-th new panel and one to any other panel is cleared.
// Throws layoutCannotFitPhotos when the template has fewer panels than the page has images.
ComicPage reflow(const ComicPage& page, ComicPageTemplate tmpl);

// The templates of the kind's list (all 65 without a kind), in list order, with at least as
// many panels as the page has image panels.
QList<ComicPageTemplate> compatibleTemplates(const ComicPage& page,
                                             std::optional<ComicVozadovadKind> kind = std::nullopt);

// How badly the photos suit the template at that size, lower is better: |ln(photo aspect /
// panel aspect)| summed over the pairs of photos and panels in order, plus 0.42 for every
// panel left empty.
double score(ComicPageTemplate tmpl, CanvasSize size, const QList<ComicVozadovadPhoto>& photos);
// The lowest-scoring template of a non-empty list; the earlier one wins a tie.
ComicPageTemplate bestTemplate(const QList<ComicPageTemplate>& list, CanvasSize size,
                               const QList<ComicVozadovadPhoto>& photos);
// Fit when the photo's and the panel's aspect ratios differ by a factor of 1.75 or more, else
// fill (also when either ratio is not a number).
ComicImageContentMode contentMode(double photoAspectRatio, const CanvasRect& panelFrame);
// A panel with image bytes or, failing that, a library asset.
bool isImagePanel(const ComicElement& element);

}

#include "ComicTextLayout.h"

#include <QFont>
#include <QMutex>
#include <QHash>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include "Catalogs/ComicFontResources.h"
#include "Catalogs/FontRegistry.h"
#include "Model/ComicElement.h"

namespace ComicTextLayout {

namespace {

struct TextBox {
    double width = 1;
    double height = 1;
};

// A side shorter than a point (or not a number) becomes one point, which no line fits.
double boxSide(double length)
{
    return length >= 1 ? length : 1;
}

TextBox textBox(const ComicElement& element)
{
    const bool caption = element.kind == ComicElementKind::caption;
    return {boxSide(element.frame.size.width - (caption ? 32 : 40)),
            boxSide(element.frame.size.height - (caption ? 16 : 28))};
}

double pointSize(const ComicElement& element)
{
    double size = 16;
    if (element.fontSize)
        size = *element.fontSize;
    else if (element.kind == ComicElementKind::caption)
        size = 17;
    else if (element.kind == ComicElementKind::lettering)
        size = 48;
    if (!(size >= 4)) // also catches NaN
        size = 4;
    return size > 512 ? 512 : size;
}

double lineSpacing(const ComicElement& element)
{
    return element.letteringLineSpacing.value_or(0);
}

QFont::Weight systemWeight(const ComicElement& element)
{
    return element.kind == ComicElementKind::lettering ? QFont::Bold : QFont::Normal;
}

// Text between two line breaks. The break itself (one or two units: "\r\n") belongs to the
// paragraph's last line.
struct Paragraph {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype breakLength = 0;
};

bool isLineBreak(char16_t c)
{
    switch (c) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

QList<Paragraph> paragraphsOf(const QString& text)
{
    QList<Paragraph> paragraphs;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!isLineBreak(c))
            continue;
        const qsizetype breakLength = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n' ? 2 : 1;
        paragraphs.append({start, i - start, breakLength});
        i += breakLength - 1;
        start = i + 1;
    }
    if (start < text.size())
        paragraphs.append({start, text.size() - start, 0});
    return paragraphs;
}

// The font engine keeps metrics in 64ths of a point, so a line that the box holds exactly may
// come out a fraction of that larger.
constexpr double fitTolerance = 1.0 / 64;

}

qsizetype visibleUTF16Length(const QString& text, const ComicElement& element,
                             const FontRegistry& registry)
{
    if (text.isEmpty())
        return 0;
    const TextBox box = textBox(element);
    LineSettings settings;
    settings.width = box.width;
    settings.alignment = element.kind == ComicElementKind::caption ? Qt::AlignLeft : Qt::AlignHCenter;
    settings.extraSpacing = lineSpacing(element);
    const QFont font = fontFor(element.fontName, pointSize(element), systemWeight(element), registry);

    qsizetype visible = 0;
    layOutLines(text, font, settings, box.height, LineStop::beforeFirstLineOverflowing,
                [&](const LaidOutLine& line) { visible = line.textEnd; });
    return std::clamp<qsizetype>(visible, 0, text.size());
}

bool textOverflows(const QString& text, const ComicElement& element, const FontRegistry& registry)
{
    return visibleUTF16Length(text, element, registry) < text.size();
}

const QPaintDevice& pagePointDevice()
{
    // 2835 dots per metre rounds to exactly 72 dots per inch.
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

QFont sizedFont(QFont font, double pointSize)
{
    // Laid out on the 72-dpi device, a point of the font is a point of the page; a point size,
    // unlike a pixel size, may be fractional.
    font.setPointSizeF(pointSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

// What the font database says of a requested face: the family it resolves to and the weight of
// its member nearest the one asked for (-1 when it lists none). Matching asks the database and
// fontconfig for every face of the family, which takes longer than laying out a balloon's text,
// so answers are kept until a font file joins the database.
struct NearestMember {
    QString family;
    int weight = -1;
};

NearestMember lookUpNearestMember(const QFont& font, QFont::Weight weight)
{
    const QString family = QFontInfo(font).family();
    int nearest = -1;
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::italic(family, style) != font.italic())
            continue;
        const int candidate = QFontDatabase::weight(family, style);
        if (candidate <= 0)
            continue;
        const int distance = std::abs(candidate - int(weight));
        const int best = std::abs(nearest - int(weight));
        if (nearest < 0 || distance < best || (distance == best && candidate > nearest))
            nearest = candidate;
    }
    return {family, nearest};
}

NearestMember nearestMember(const QFont& font, QFont::Weight weight)
{
    static QMutex mutex;
    static QHash<QString, NearestMember> known;
    static quint64 generation = 0;
    // The key holds everything font matching reads; the point size does not choose the family.
    const QString key = QFont(font.families(), -1, font.weight(), font.italic()).key() + QLatin1Char('|')
        + font.styleName() + QLatin1Char('|') + QString::number(int(font.styleHint())) + QLatin1Char('|')
        + QString::number(font.stretch()) + QLatin1Char('|') + QString::number(int(weight));
    {
        const QMutexLocker locker(&mutex);
        if (generation != FontRegistry::fontDatabaseGeneration()) {
            known.clear();
            generation = FontRegistry::fontDatabaseGeneration();
        }
        if (const auto found = known.constFind(key); found != known.cend())
            return *found;
    }
    const quint64 askedAt = FontRegistry::fontDatabaseGeneration();
    NearestMember member = lookUpNearestMember(font, weight);
    const QMutexLocker locker(&mutex);
    if (askedAt == generation)
        known.insert(key, member);
    return member;
}

}

QFont nearestWeightMember(QFont font, QFont::Weight weight)
{
    const NearestMember nearest = nearestMember(font, weight);
    if (nearest.weight < 0)
        return font;
    font.setFamily(nearest.family);
    // Chosen by weight, not by style name: the font database counts oblique faces as upright,
    // so a style name might pick the oblique or condensed face of the weight.
    font.setStyleName(QString());
    font.setWeight(QFont::Weight(nearest.weight));
    return font;
}

QFont systemFont(double pointSize, QFont::Weight weight)
{
    QFont font; // the application's font, which is the system's user-interface font
    font.setFamily(nearestMember(font, font.weight()).family);
    font.setWeight(weight);
    return sizedFont(nearestWeightMember(font, weight), pointSize);
}

QFont fontFor(const std::optional<QString>& fontName, double pointSize, QFont::Weight systemWeight,
              const FontRegistry& registry, MissingFace missing)
{
    const std::optional<QString> name = missing == MissingFace::portableFallback
        ? ComicFontResources::resolvedPostScriptName(fontName, registry)
        : fontName;
    if (name && !name->isEmpty()) {
        if (std::optional<QFont> font = registry.font(*name))
            return sizedFont(*font, pointSize);
    }
    return systemFont(pointSize, systemWeight);
}

namespace {

// The UTF-16 length of the first user-perceived character of `text`.
qsizetype firstClusterLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? end : std::min<qsizetype>(text.size(), 1);
}

void setFirstCharacterFont(QTextLayout& layout, const QFont& font)
{
    const QString& text = layout.text();
    if (text.isEmpty())
        return;
    QTextLayout::FormatRange range;
    range.start = 0;
    range.length = int(firstClusterLength(text));
    // The font carries the page-point device, as the layout's own font does.
    range.format.setFont(QFont(font, &pagePointDevice()));
    layout.setFormats({range});
}

}

void layOutLines(const QString& text, const QFont& font, const LineSettings& settings,
                 double height, LineStop stop, const std::function<void(const LaidOutLine&)>& visit)
{
    if (text.isEmpty())
        return;
    // Left is the left edge whatever the writing direction, as a page's alignment means.
    QTextOption option(settings.alignment == Qt::AlignHCenter ? Qt::AlignHCenter
                                                              : Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    const double width = boxSide(settings.width);
    const double spacing = settings.extraSpacing > 0 ? settings.extraSpacing : 0;

    double top = 0;
    for (const Paragraph& paragraph : paragraphsOf(text)) {
        const QString paragraphText = text.mid(paragraph.start, paragraph.length);
        QTextLayout layout(paragraphText, font, &pagePointDevice());
        // Each paragraph runs in the direction of its first strong character (Hebrew and Arabic
        // right to left), not the application's; runs of the other direction keep their order.
        option.setTextDirection(paragraphText.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        layout.setTextOption(option);
        if (paragraph.start == 0 && settings.firstCharacterFont)
            setFirstCharacterFont(layout, *settings.firstCharacterFont);
        layout.beginLayout();
        bool full = false;
        QList<double> tops; // of the lines kept, in order
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // QTextLine::height() rounds up to whole units; the exact extent is ascent + descent.
            const double extent = line.ascent() + line.descent();
            full = stop == LineStop::beforeFirstLineOverflowing ? top + extent > height + fitTolerance
                                                                : top >= height;
            if (full)
                break;
            line.setPosition(QPointF(0, top));
            tops.append(top);
            top += extent + line.leading() + spacing;
        }
        layout.endLayout();
        // Glyph runs are read from a finished layout.
        for (int i = 0; i < tops.size(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const qsizetype end = line.textStart() + line.textLength();
            visit({line, paragraph.start + line.textStart(),
                   paragraph.start + end + (end >= paragraph.length ? paragraph.breakLength : 0),
                   tops.at(i)});
        }
        if (full)
            break;
    }
}

}

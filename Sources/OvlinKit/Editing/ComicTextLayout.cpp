#include "ComicTextLayout.h"

#include <QFont>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include "Catalogs/ComicFontResources.h"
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
    const double spacing = element.letteringLineSpacing.value_or(0);
    return spacing > 0 ? spacing : 0;
}

QFont resolvedFont(const ComicElement& element, double size, const FontRegistry& registry)
{
    std::optional<QFont> font;
    if (element.fontName && !element.fontName->isEmpty()) {
        const QString& name = *element.fontName;
        font = registry.font(ComicFontResources::isAvailable(name, registry)
                                 ? name
                                 : ComicFontResources::portableFallback(name, registry));
    }
    if (!font) {
        font = QFont(); // the application's font, which is the system's user-interface font
        font->setBold(element.kind == ComicElementKind::lettering);
    }
    // Laid out on a 72-dpi device, a point of the font is a point of the page.
    font->setPointSizeF(size);
    font->setHintingPreference(QFont::PreferNoHinting);
    return *font;
}

// A device whose resolution is 72 dots per inch: 2835 dots per metre rounds to exactly 72.
const QPaintDevice& pagePointDevice()
{
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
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
    const QFont font = resolvedFont(element, pointSize(element), registry);
    const double spacing = lineSpacing(element);

    QTextOption option(element.kind == ComicElementKind::caption ? Qt::AlignLeft : Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);

    qsizetype visible = 0;
    double top = 0;
    for (const Paragraph& paragraph : paragraphsOf(text)) {
        QTextLayout layout(text.mid(paragraph.start, paragraph.length), font, &pagePointDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        bool full = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width);
            // QTextLine::height() rounds up to whole units; the exact extent is ascent + descent.
            const double extent = line.ascent() + line.descent();
            if (top + extent > box.height + fitTolerance) {
                full = true;
                break;
            }
            const qsizetype end = line.textStart() + line.textLength();
            visible = paragraph.start + end + (end >= paragraph.length ? paragraph.breakLength : 0);
            top += extent + line.leading() + spacing;
        }
        layout.endLayout();
        if (full)
            break;
    }
    return std::clamp<qsizetype>(visible, 0, text.size());
}

bool textOverflows(const QString& text, const ComicElement& element, const FontRegistry& registry)
{
    return visibleUTF16Length(text, element, registry) < text.size();
}

}

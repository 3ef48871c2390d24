/*
 * Builds three sample pages in code and draws them with the PDF renderer's element drawing. Small
 * helpers make pictures and preset elements; the page functions place these at fixed coordinates,
 * mostly in grids with a label under each sample. List order is drawing order, so backdrops are
 * appended before what lies on them. pages() gathers the three pages, and drawPage() paints one
 * onto a painter that the caller has already set up.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <cmath>

#include "Catalogs/ComicResourceLocator.h"
#include "Export/ComicPDFRenderer.h"
#include "Model/ComicPage.h"

// Pages that show everything the element drawing can do, one look at a time: every element
// kind, stroke style, pattern and blend mode; every image filter on photos made here, with
// turns, flips and instant alpha; balloons with tails, bubbles and a library picture; captions
// with decorative capitals; block and path lettering with outline and depth, turned. Tests,
// benchmarks and sample programs draw the same pages. Nothing here reads outside files except
// the asset library's "Modern" balloon, replaced by a built-in picture when it is absent.
namespace ContactSheet {

using namespace Qt::StringLiterals;

// The folder the contact-sheet programs write their pictures to: OVLIN_CONTACT_SHEET_DIR, or the
// temporary folder.
inline QString outputFolder()
{
    // The temporary folder is used only when the variable is unset. mkpath also creates missing
    // parent folders and accepts a folder that already exists.
    const QString folder = qEnvironmentVariable("OVLIN_CONTACT_SHEET_DIR", QDir::tempPath());
    QDir().mkpath(folder);
    return folder;
}

// Encodes an image in memory. QBuffer writes straight into the byte array, so that must be
// declared before the buffer and outlive it. A quality of -1 leaves the choice to the format's own
// default.
inline QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A small landscape: sky, sun, hills, a house and a figure, varied by `variant`, so that every
// filter has colours, edges and flat areas to work on. Upright and asymmetric, so that turns and
// flips show.
inline QImage photo(int variant = 0, QSize size = {240, 160})
{
    // A new QImage holds undefined pixels. The sky below covers the whole picture, so no separate
    // clearing is needed.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // All shapes below use a fixed 240 by 160 space that is stretched to the requested size. A
    // size of another proportion distorts the picture: 480 by 160 doubles the widths only.
    painter.scale(size.width() / 240.0, size.height() / 160.0);
    QLinearGradient sky(0, 0, 0, 110);
    // The variant turns the sky's hue by 23 degrees a step: 0 gives 200, 1 gives 223 and 2 gives
    // 246. The remainder keeps the hue below 360, so variant 7 wraps from 361 to 1.
    sky.setColorAt(0, QColor::fromHsv((200 + variant * 23) % 360, 160, 240));
    sky.setColorAt(1, QColor(250, 230, 200));
    painter.fillRect(QRectF(0, 0, 240, 160), sky);
    QRadialGradient sun(QPointF(190, 40), 26);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(1, QColor(255, 180, 40));
    // The filled shapes have no outline. This holds until the figure sets a black pen, which its
    // head then keeps.
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(190, 40), 24, 24);
    painter.setBrush(QColor(60, 140, 60));
    QPainterPath hills;
    hills.moveTo(0, 120);
    hills.cubicTo(60, 80, 120, 140, 240, 100);
    // The curve is only the skyline. These two lines take it down the right side and along the
    // bottom so that the fill reaches the picture's lower edge.
    hills.lineTo(240, 160);
    hills.lineTo(0, 160);
    painter.drawPath(hills);
    painter.setBrush(QColor(180, 60, 50));
    painter.drawRect(QRectF(30, 84, 44, 36));
    painter.setBrush(QColor(90, 40, 30));
    painter.drawPolygon(QPolygonF({QPointF(24, 86), QPointF(52, 62), QPointF(80, 86)}));
    painter.setBrush(QColor(250, 220, 90));
    painter.drawRect(QRectF(40, 94, 10, 10));
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(150, 110), QPointF(150, 135));
    painter.drawLine(QPointF(150, 135), QPointF(142, 152));
    painter.drawLine(QPointF(150, 135), QPointF(158, 152));
    painter.drawLine(QPointF(138, 118), QPointF(162, 118));
    painter.setBrush(QColor(240, 200, 170));
    painter.drawEllipse(QPointF(150, 102), 8, 8);
    return image;
}

// A cut-out for stickers: a yellow star on transparency.
inline QByteArray starPicture()
{
    QImage image(120, 120, QImage::Format_ARGB32);
    // The fill is required, since a new QImage is not cleared and the area around the star would
    // otherwise be undefined.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between radius 56 for the tips and 24 for the
    // notches. Corner 0 points straight up at (60, 6), and corner 5 is the notch straight below
    // the centre at (60, 86). The lowest tips reach only about y 107, so the star fits the 120
    // pixel square with its centre at 62.
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 24 : 56;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(60 + radius * std::cos(angle), 62 + radius * std::sin(angle));
    }
    painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(255, 210, 40));
    painter.drawPolygon(star);
    // Painting has to be finished before the image is encoded, while the painter would otherwise
    // stay active until the function returns.
    painter.end();
    return encoded(image, "PNG");
}

// The library's "Modern" speech balloon, or a balloon picture of the same kind.
inline QByteArray libraryBalloon()
{
    QFile file(QDir(ComicResourceLocator::resourcesDirectory()).filePath(u"CompanyComicAssets/speech/modern/speech_2.svg"_s));
    // A file that is missing or cannot be opened falls through to the built-in SVG. The page can
    // therefore look different on a machine without the asset library, which matters when pictures
    // from two machines are compared.
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="140" viewBox="0 0 200 140">)"
           R"(<path d="M100 8 C160 8 192 34 192 60 C192 88 160 108 110 110 L80 134 L86 108 C38 104 8 86 8 60 C8 34 40 8 100 8 Z")"
           R"( fill="#FFFFFF" stroke="#111111" stroke-width="5" stroke-linejoin="round"/></svg>)";
}

// Starts from the defaults that make() gives the kind, then replaces the frame and fixes rotation
// and opacity so that samples start upright and opaque. Fields not set here or by the caller keep
// the defaults of make(), so changing those can change the pages.
inline ComicElement element(ComicElementKind kind, CanvasRect frame)
{
    ComicElement e = ComicElement::make(kind, frame.center());
    e.frame = frame;
    e.rotationDegrees = 0;
    e.opacity = 1;
    return e;
}

// A name under a sample: small black lettering without outline, shadow or slant.
inline ComicElement label(const QString& text, CanvasRect frame)
{
    ComicElement e = element(ComicElementKind::lettering, frame);
    e.text = text;
    e.fillHex = u"#1F2328"_s;
    e.strokeHex = u"#1F2328"_s;
    e.strokeWidth = 0;
    e.fontSize = 9;
    e.letteringMode = ComicLetteringMode::block;
    e.letteringDepth = 0;
    e.letteringShear = 0;
    return e;
}

// The pages pass width 0 for plain colour areas; the stroke colour is then given only because it
// comes before the width in the parameter list. The corner radius is fixed at 6, and a caller that
// wants another sets it afterwards.
inline ComicElement panel(CanvasRect frame, const QString& fill, const QString& stroke = u"#111111"_s, double width = 3)
{
    ComicElement e = element(ComicElementKind::panel, frame);
    e.fillHex = fill;
    e.strokeHex = stroke;
    e.strokeWidth = width;
    e.cornerRadius = 6;
    return e;
}

// Page 1: the element kinds, stroke styles, patterns, blend modes and an eight-digit colour.
inline ComicPage elementsPage()
{
    ComicPage page = ComicPage::blank(1);
    page.name = u"Elements, strokes, patterns, blending"_s;
    // A reference into the page, so appending here fills the page itself. Later elements are drawn
    // over earlier ones.
    ComicElementList& out = page.elements;

    // Every kind.
    ComicElement framed = panel(CanvasRect(24, 24, 170, 120), u"#F4EBD0"_s);
    framed.fillPattern = ComicFillPattern::halftone;
    out.append(framed);
    ComicElement photoElement = element(ComicElementKind::image, CanvasRect(210, 24, 170, 120));
    photoElement.imageData = encoded(photo(0), "PNG");
    photoElement.imageContentMode = ComicImageContentMode::fill;
    photoElement.strokeHex = u"#111111"_s;
    photoElement.strokeWidth = 3;
    photoElement.cornerRadius = 10;
    out.append(photoElement);
    ComicElement speech = element(ComicElementKind::balloon, CanvasRect(396, 20, 190, 100));
    speech.text = u"Every kind on one page!"_s;
    speech.fillHex = u"#FFFFFF"_s;
    speech.strokeHex = u"#111111"_s;
    speech.strokeWidth = 2;
    out.append(speech);
    ComicElement caption = element(ComicElementKind::caption, CanvasRect(24, 152, 250, 66));
    caption.text = u"Meanwhile, at the harbour\u2026"_s;
    caption.fillHex = u"#2B4C7E"_s;
    caption.strokeHex = u"#111111"_s;
    caption.strokeWidth = 1;
    caption.cornerRadius = 8;
    out.append(caption);
    ComicElement boom = element(ComicElementKind::lettering, CanvasRect(286, 150, 190, 64));
    boom.text = u"BOOM!"_s;
    boom.fillHex = u"#FFD23F"_s;
    boom.strokeHex = u"#C0392B"_s;
    boom.strokeWidth = 2;
    // Clears the size so that the drawing has to work one out, unlike the block lettering on page
    // 3 with its fixed 54.
    boom.fontSize.reset();
    boom.letteringMode = ComicLetteringMode::block;
    out.append(boom);
    ComicElement sticker = element(ComicElementKind::sticker, CanvasRect(490, 130, 96, 90));
    sticker.imageData = starPicture();
    out.append(sticker);

    // Stroke styles, one panel each, at width 3 and a thin marker.
    const ComicStrokeStyle styles[] = {ComicStrokeStyle::clean, ComicStrokeStyle::marker, ComicStrokeStyle::brush,
                                       ComicStrokeStyle::dryBrush, ComicStrokeStyle::scratch, ComicStrokeStyle::rough,
                                       ComicStrokeStyle::pencil, ComicStrokeStyle::ink, ComicStrokeStyle::doubleLine,
                                       ComicStrokeStyle::dotted, ComicStrokeStyle::dashed};
    // The bound must match the length of the styles array. Six cells go in a row, so style 7 lands
    // in column 1 of the second row, at x 120 and y 310. That row's labels end at 382, clear of
    // the patterns that begin at 400.
    for (int i = 0; i < 11; ++i) {
        const double x = 24 + (i % 6) * 96;
        const double y = 232 + (i / 6) * 78;
        ComicElement stroked = panel(CanvasRect(x, y, 84, 52), u"#FFFFFF"_s, u"#111111"_s, i == 1 ? 0.4 : 3);
        stroked.strokeStyle = styles[i];
        out.append(stroked);
        // The label is the enum's own raw value, so it cannot drift from the style that is drawn
        // above it.
        out.append(label(rawValue(styles[i]), CanvasRect(x, y + 54, 84, 18)));
    }

    // Patterns in the stroke colour over a light fill, on a freeform and a compound outline.
    const ComicFillPattern patterns[] = {ComicFillPattern::none, ComicFillPattern::halftone, ComicFillPattern::speedlines,
                                         ComicFillPattern::crosshatch, ComicFillPattern::paper};
    // Five cells 114 apart put the last at x 480, and its right edge at 582 stays inside the 612
    // wide page.
    for (int i = 0; i < 5; ++i) {
        const double x = 24 + i * 114;
        ComicElement patterned = panel(CanvasRect(x, 400, 102, 80), u"#FFF4D6"_s, u"#1B3A6B"_s, 2);
        patterned.fillPattern = patterns[i];
        // Outline points are fractions of the frame, not page coordinates. This panel starts at x
        // 366 and is 102 wide, so the first point, 0.1 across, falls at 376.2.
        if (i == 3)
            patterned.freeformPoints = QList<CanvasPoint>{{0.1, 0}, {1, 0.1}, {0.9, 1}, {0, 0.85}};
        // The inner square runs in the opposite direction to the outer one, so it is a hole under
        // both the winding and the even-odd fill rule.
        if (i == 4)
            patterned.compoundPaths = QList<QList<CanvasPoint>>{
                {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.3, 0.3}, {0.3, 0.7}, {0.7, 0.7}, {0.7, 0.3}}};
        out.append(patterned);
        out.append(label(rawValue(patterns[i]), CanvasRect(x, 482, 102, 18)));
    }

    // Blend modes: an orange square over blue and yellow stripes.
    const ComicBlendMode modes[] = {ComicBlendMode::normal, ComicBlendMode::multiply, ComicBlendMode::screen,
                                    ComicBlendMode::overlay, ComicBlendMode::darken, ComicBlendMode::lighten};
    // Both stripes must be in the list before the square, because blending works on what is
    // already painted. The square spans y 522 to 570 and the stripes meet at 546, so it covers 24
    // units of each colour.
    for (int i = 0; i < 6; ++i) {
        const double x = 24 + i * 96;
        out.append(panel(CanvasRect(x, 512, 84, 34), u"#2E86DE"_s, u"#000000"_s, 0));
        out.append(panel(CanvasRect(x, 546, 84, 34), u"#F6E58D"_s, u"#000000"_s, 0));
        ComicElement over = panel(CanvasRect(x + 16, 522, 52, 48), u"#E67E22"_s, u"#000000"_s, 0);
        over.blendMode = modes[i];
        out.append(over);
        out.append(label(rawValue(modes[i]), CanvasRect(x, 582, 84, 18)));
    }

    // An eight-digit colour (drawn as its colour with alpha last) over stripes; opacity; turns.
    out.append(panel(CanvasRect(24, 620, 180, 40), u"#222222"_s, u"#000000"_s, 0));
    out.append(panel(CanvasRect(24, 660, 180, 40), u"#FFFFFF"_s, u"#000000"_s, 1));
    // Spans y 630 to 690 over stripes that meet at 660, so half lies on dark and half on white and
    // the transparency can be seen. The last two digits, 80, are 128 of 255, about half opaque.
    out.append(panel(CanvasRect(44, 630, 140, 60), u"#C0392B80"_s, u"#000000"_s, 2));
    out.append(label(u"#C0392B80"_s, CanvasRect(24, 704, 180, 18)));
    ComicElement faded = panel(CanvasRect(230, 620, 100, 80), u"#8E44AD"_s);
    faded.opacity = 0.4;
    out.append(faded);
    out.append(label(u"opacity 0.4"_s, CanvasRect(230, 704, 100, 18)));
    ComicElement turned = panel(CanvasRect(370, 630, 100, 60), u"#16A085"_s);
    turned.rotationDegrees = 20;
    // A shape 100 wide at the top and 60 at the bottom, so a turn the wrong way or an upside-down
    // drawing would show.
    turned.freeformPoints = QList<CanvasPoint>{{0, 0}, {1, 0}, {0.8, 1}, {0.2, 1}};
    out.append(turned);
    out.append(label(u"turned 20\u00B0"_s, CanvasRect(370, 704, 100, 18)));
    // A frame without width has no area, so any scaling by the width has to cope with zero.
    ComicElement thin = panel(CanvasRect(520, 620, 0, 80), u"#000000"_s, u"#000000"_s, 0);
    out.append(thin);
    out.append(label(u"0 wide"_s, CanvasRect(490, 704, 60, 18)));
    return page;
}

// Page 2: every filter, then turns, flips, instant alpha and adjustments, on photos made here.
inline ComicPage filtersPage()
{
    ComicPage page = ComicPage::blank(2);
    page.name = u"Image filters"_s;
    page.backgroundHex = u"#EEEEEE"_s;
    // Each photo is encoded once. QByteArray shares its data between copies, so the many elements
    // below do not each hold the picture's bytes.
    const QByteArray png = encoded(photo(1), "PNG");
    const QByteArray jpeg = encoded(photo(2), "JPEG", 90);
    // The cells come from the enum's own table, so a filter added there appears here without a
    // change to this function.
    const auto& rows = EnumTraits<ComicImageFilter>::rows;
    int i = 0;
    for (const auto& row : rows) {
        // Five cells to a row, 110 apart downwards. The seventh row ends at 780 on the 792 high
        // page and an eighth would start at 794, so there is room for 35 cells. The eight
        // variations below take their share, leaving 27 for filters.
        const double x = 24 + (i % 5) * 114;
        const double y = 24 + (i / 5) * 110;
        ComicElement filtered = element(ComicElementKind::image, CanvasRect(x, y, 102, 76));
        // Alternates the two photos, so both the PNG and the JPEG form pass through the image
        // drawing.
        filtered.imageData = i % 2 ? jpeg : png;
        filtered.imageContentMode = ComicImageContentMode::fill;
        filtered.imageFilter = row.value;
        filtered.imageFilterIntensity = 1;
        filtered.strokeHex = u"#111111"_s;
        filtered.strokeWidth = 2;
        filtered.cornerRadius = 0;
        page.elements.append(filtered);
        page.elements.append(label(QString::fromLatin1(row.raw), CanvasRect(x, y + 78, 102, 18)));
        ++i;
    }
    struct Variation {
        QString name;
        std::function<void(ComicElement&)> apply;
    };
    const QList<Variation> variations = {
        {u"1 turn"_s, [](ComicElement& e) { e.imageRotationQuarterTurns = 1; }},
        {u"2 turns, fit"_s, [](ComicElement& e) { e.imageRotationQuarterTurns = 2; e.imageContentMode = ComicImageContentMode::fit; }},
        {u"flip horizontal"_s, [](ComicElement& e) { e.imageFlipHorizontal = true; }},
        {u"flip vertical"_s, [](ComicElement& e) { e.imageFlipVertical = true; }},
        {u"instant alpha"_s, [](ComicElement& e) { e.instantAlphaEnabled = true; e.instantAlphaTolerance = 0.3; e.fillHex = u"#FF66CC"_s; }},
        {u"exposure, contrast"_s, [](ComicElement& e) { e.imageExposure = 0.6; e.imageContrast = 1.4; }},
        {u"saturation 0, warm"_s, [](ComicElement& e) { e.imageSaturation = 0; e.imageWarmth = 0.8; }},
        {u"comic 0.5, zoom 2"_s, [](ComicElement& e) { e.imageFilter = ComicImageFilter::comic; e.imageFilterIntensity = 0.5; e.imageScale = 2; e.imageOffsetX = -0.5; }},
    };
    // The counter i carries on from the filter loop, so the variations follow the last filter in
    // the same grid, while v only picks the variation.
    for (int v = 0; v < variations.size(); ++v, ++i) {
        const double x = 24 + (i % 5) * 114;
        const double y = 24 + (i / 5) * 110;
        ComicElement varied = element(ComicElementKind::image, CanvasRect(x, y, 102, 76));
        varied.imageData = png;
        varied.imageContentMode = ComicImageContentMode::fill;
        varied.strokeHex = u"#111111"_s;
        varied.strokeWidth = 2;
        varied.cornerRadius = 12;
        varied.fillHex = u"#FFFFFF"_s;
        // Must come after the common settings, because some variations override them: "2 turns,
        // fit" replaces the content mode and "instant alpha" the white fill.
        variations[v].apply(varied);
        page.elements.append(varied);
        page.elements.append(label(variations[v].name, CanvasRect(x, y + 78, 102, 18)));
    }
    return page;
}

// Page 3: balloons, captions and lettering.
inline ComicPage lettersPage()
{
    ComicPage page = ComicPage::blank(3);
    page.name = u"Balloons, captions, lettering"_s;
    ComicElementList& out = page.elements;
    // Covers the full 612 by 792 page and has to be appended first, or it would hide the samples.
    out.append(panel(CanvasRect(0, 0, 612, 792), u"#DCE6F2"_s, u"#000000"_s, 0));

    // Gives the common look of a balloon. The samples change the returned copy afterwards, as the
    // thought balloon does when it raises the bubble count from 1 to 5.
    const auto balloon = [](CanvasRect frame, const QString& text) {
        ComicElement e = element(ComicElementKind::balloon, frame);
        e.text = text;
        e.fillHex = u"#FFFFFF"_s;
        e.strokeHex = u"#111111"_s;
        e.strokeWidth = 2;
        e.balloonBubbleCount = 1;
        return e;
    };
    ComicElement tails = balloon(CanvasRect(24, 24, 260, 140), u"Two tails, one bent the other way."_s);
    // A present list is the whole set of tails, so the older single-tail fields have no effect on
    // this balloon.
    tails.balloonTails = QList<ComicBalloonTail>{{QUuid::createUuid(), 0.2, 0.35, 0.3, false, 0.5},
                                                 {QUuid::createUuid(), 0.8, 0.25, 0.2, true, -0.4}};
    out.append(tails);
    ComicElement thought = balloon(CanvasRect(310, 24, 270, 150), u"A thought with bubbles\u2026"_s);
    thought.balloonBubbleCount = 5;
    thought.balloonTails = QList<ComicBalloonTail>{{QUuid::createUuid(), 0.3, 0.3, 0.2, false, 0}};
    thought.strokeStyle = ComicStrokeStyle::dashed;
    out.append(thought);
    ComicElement library = balloon(CanvasRect(24, 190, 240, 150), u"A balloon from the library picture."_s);
    library.imageData = libraryBalloon();
    // The picture brings its own outline, as the built-in one does, so the element adds none.
    library.strokeWidth = 0;
    out.append(library);
    ComicElement styled = balloon(CanvasRect(300, 196, 280, 130), u"Italic and struck, on a dark fill."_s);
    styled.fillHex = u"#34495E"_s;
    styled.strokeWidth = 3;
    styled.strokeStyle = ComicStrokeStyle::marker;
    // The run starts at 0 and is 34 units long, exactly the length of this text. A change to the
    // text needs a new length here, since a run's range does not follow text edits.
    styled.textRuns = QList<ComicTextRun>{{QUuid::createUuid(), 0, 34, false, true, true, std::nullopt, std::nullopt}};
    styled.balloonTails = QList<ComicBalloonTail>{{QUuid::createUuid(), 0.6, 0.3, 0.25, false, 0.2}};
    out.append(styled);

    ComicElement capital = element(ComicElementKind::caption, CanvasRect(24, 350, 270, 104));
    capital.text = u"Once upon a time, in a city that never slept, a caption began."_s;
    capital.fillHex = u"#7E2B2B"_s;
    capital.strokeHex = u"#111111"_s;
    capital.strokeWidth = 2;
    capital.cornerRadius = 12;
    capital.decorativeCapEnabled = true;
    out.append(capital);
    // Copying the first caption keeps its decorative capital, stroke and other settings, so only
    // what differs is set below.
    ComicElement square = capital;
    square.frame = CanvasRect(310, 350, 270, 104);
    square.text = u"\u00C9t\u00E9: square corners, a decorated accent."_s;
    // A radius below zero is deliberate input here: the sample's own text says that the corners
    // come out square.
    square.cornerRadius = -4;
    square.fillHex = u"#2D6A4F"_s;
    square.fontName = u"ComicNeue-Bold"_s;
    out.append(square);

    ComicElement block = element(ComicElementKind::lettering, CanvasRect(24, 462, 300, 150));
    block.text = u"KRAKA-\nBOOM"_s;
    block.fontSize = 54;
    block.fillHex = u"#FFD23F"_s;
    block.strokeHex = u"#8E1B1B"_s;
    block.strokeWidth = 3;
    block.letteringDepth = 6;
    block.letteringMode = ComicLetteringMode::block;
    out.append(block);
    // Copied from the block above, so the depth of 6, the stroke of 3 and the block mode carry
    // over and are turned and slanted with the text.
    ComicElement turned = block;
    turned.frame = CanvasRect(340, 470, 240, 90);
    turned.text = u"ZAP!"_s;
    turned.fontSize.reset(); // 0.58 of the height
    turned.fillHex = u"#5DADE2"_s;
    turned.strokeHex = u"#1B2631"_s;
    turned.rotationDegrees = -15;
    turned.letteringShear = 0.3;
    out.append(turned);
    ComicElement path = element(ComicElementKind::lettering, CanvasRect(24, 620, 300, 150));
    path.text = u"WHOOOSH"_s;
    path.fontSize = 40;
    path.fillHex = u"#F39C12"_s;
    path.strokeHex = u"#111111"_s;
    path.strokeWidth = 2;
    path.letteringMode = ComicLetteringMode::path;
    // This sample sets a warp but no path points. The wave below is a copy, so it keeps the warp
    // and adds points of its own.
    path.letteringWarp = 0.5;
    out.append(path);
    ComicElement wave = path;
    wave.frame = CanvasRect(340, 620, 240, 150);
    wave.text = u"SPLASH"_s;
    wave.rotationDegrees = 12;
    // The points are fractions of the frame with y running downwards, so 0.3 is a crest and 0.7 a
    // trough. The first, in the 240 by 150 frame at (340, 620), falls at (352, 725).
    wave.letteringPath = QList<CanvasPoint>{{0.05, 0.7}, {0.3, 0.3}, {0.55, 0.7}, {0.8, 0.3}, {0.95, 0.5}};
    out.append(wave);
    return page;
}

// Builds the pages anew on each call, encoding the photos again and creating new ids. Two results
// therefore do not compare equal, and code that draws repeatedly should keep one list if it means
// to measure only the drawing.
inline QList<ComicPage> pages()
{
    return {elementsPage(), filtersPage(), lettersPage()};
}

// Draws a page's background and elements in page space, as the page drawing does.
inline void drawPage(QPainter& painter, const ComicPage& page,
                     const ComicPDFRenderer::RenderContext& context = ComicPDFRenderer::RenderContext())
{
    // Page units are used as they are, so a caller that wants a picture at twice the size scales
    // the painter by 2 first. Nothing is clipped here, and parts of elements beyond the page edge
    // are left to the painter's own bounds.
    painter.fillRect(QRectF(0, 0, page.width, page.height), ComicPDFRenderer::platformColor(page.backgroundHex));
    // The list order must be kept: it decides what lies on top and what a blend mode has beneath
    // it.
    for (const ComicElement& element : page.elements)
        ComicPDFRenderer::render(element, painter, context);
}

}

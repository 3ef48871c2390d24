/*
 * Builds a bare page and a filled example page. The example starts as the bare page numbered 1, so
 * the two share size, background, bleed and inset, and then gets six elements whose coordinates
 * assume that 612 x 792 size.
 */
#include "ComicPage.h"

#include "ComicEnvironment.h"

ComicPage ComicPage::blank(qint64 number)
{
    ComicPage page;
    page.id = ComicIdentifiers::make();
    page.name = QStringLiteral("Page ") + QString::number(number);
    page.width = 612;
    page.height = 792;
    page.backgroundHex = QStringLiteral("#FFFFFF");
    page.bleed = 0;
    page.safeAreaInset = 18;
    page.guides = QList<ComicGuide>();
    return page;
}

namespace {
ComicElement sampleElement(ComicElementKind kind, CanvasRect frame, const QString& text,
                           const char* fill, const char* stroke, double cornerRadius)
{
    // Whatever frame make() picks around the centre is replaced by the exact one below; fields not
    // assigned here keep the values make() gave them.
    ComicElement element = ComicElement::make(kind, frame.center());
    element.frame = frame;
    element.text = text;
    element.fillHex = QString::fromLatin1(fill);
    element.strokeHex = QString::fromLatin1(stroke);
    element.strokeWidth = 2;
    element.cornerRadius = cornerRadius;
    return element;
}

ComicPage makeSample()
{
    ComicPage page = ComicPage::blank(1);
    const auto ellipsis = QChar(0x2026);
    // List order is drawing order: the balloon at (88, 92) overlaps the first panel, so it has to
    // come after that panel to stay visible.
    page.elements = {
        sampleElement(ComicElementKind::panel, {28, 28, 340, 352}, {}, "#E9EEF5", "#1F2328", 0),
        sampleElement(ComicElementKind::panel, {384, 28, 200, 200}, {}, "#DDE7F5", "#1F2328", 0),
        sampleElement(ComicElementKind::panel, {384, 244, 200, 308}, {}, "#F0E7DC", "#1F2328", 0),
        sampleElement(ComicElementKind::caption, {28, 396, 340, 72},
                      QStringLiteral("A new story begins") + ellipsis, "#155BD0", "#155BD0", 12),
        sampleElement(ComicElementKind::balloon, {88, 92, 190, 104},
                      QStringLiteral("Your words here!"), "#FFFFFF", "#1F2328", 12),
        sampleElement(ComicElementKind::lettering, {64, 510, 480, 150},
                      QStringLiteral("OVLIN"), "#FF6B57", "#1F2328", 12),
    };
    // Reaches the lettering by its place at the end of the list, so an element appended after it
    // would take this font size instead.
    page.elements.writable(page.elements.size() - 1).fontSize = 54;
    return page;
}
}

const ComicPage& ComicPage::sample()
{
    // A function-local static is built once, safely under concurrent first use.
    static const ComicPage page = makeSample();
    return page;
}

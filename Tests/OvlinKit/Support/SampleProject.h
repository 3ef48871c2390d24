#pragma once

// A whole comic to export: the first page of a new document with a photo in each of its three
// panels, a page of each template category with photos in all its panels, a master page (logo
// and footer) under those six pages, each of which carries its own page number, coloured
// backgrounds, and the contact-sheet pages that show every element kind, filter and lettering.
// Tests, benchmarks and the sample export program build the same project.
//
// The photos of the first page are as many pixels as their panel holds at 300 dpi, so a print
// export draws them at their own resolution; the template pages share one set of photos between
// them, as projects made from a folder of pictures do. Photos are made once per process.

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicEnvironment.h"
#include "Model/ComicProject.h"
#include "OvlinKit/Support/ContactSheet.h"
#include "OvlinKit/Support/PhotoLikeImage.h"

namespace SampleProject {

using namespace Qt::StringLiterals;

// Pixels per point of a 300-dpi export.
inline constexpr double printPixelsPerPoint = 300.0 / 72.0;
// Where the master's footer sits: in the bottom margin that template pages leave free.
inline constexpr double footerTop = 768;

// A photo-like picture, told apart by `variant`: mirrored on odd variants and washed in a
// different light on each, so that no two variants share bytes.
inline QImage photo(int variant, QSize size)
{
    QImage image = OvlinTest::photoLikeImage(size.width(), size.height());
    if (variant % 2)
        image = image.mirrored(true, false);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
    painter.fillRect(image.rect(), QColor::fromHsv((variant * 67) % 360, 200, 230));
    painter.end();
    return image;
}

inline QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

inline QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The photos of the first page's three panels, sized to them at 300 dpi, as JPEG.
inline const QList<QByteArray>& samplePagePhotos()
{
    static const QList<QByteArray> photos = [] {
        QList<QByteArray> made;
        int variant = 0;
        for (const ComicElement& element : ComicPage::sample().elements) {
            if (element.kind != ComicElementKind::panel)
                continue;
            const QSize pixels(qRound(element.frame.width() * printPixelsPerPoint),
                               qRound(element.frame.height() * printPixelsPerPoint));
            made.append(jpeg(photo(variant++, pixels)));
        }
        return made;
    }();
    return photos;
}

// Six landscape photos of 1200 x 900 pixels that the template pages take in turn.
inline const QList<QByteArray>& templatePhotos()
{
    static const QList<QByteArray> photos = [] {
        QList<QByteArray> made;
        for (int variant = 3; variant < 9; ++variant)
            made.append(jpeg(photo(variant, {1200, 900})));
        return made;
    }();
    return photos;
}

// A small round badge with a star, on transparency.
inline const QByteArray& logoPicture()
{
    static const QByteArray bytes = [] {
        QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x1F, 0x23, 0x28), 5));
        painter.setBrush(QColor(0x15, 0x5B, 0xD0));
        painter.drawEllipse(QRectF(4, 4, 88, 88));
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 14 : 34;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const QPointF point(48 + radius * std::cos(angle), 50 + radius * std::sin(angle));
            i == 0 ? star.moveTo(point) : star.lineTo(point);
        }
        star.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF, 0xD2, 0x3F));
        painter.drawPath(star);
        painter.end();
        return png(image);
    }();
    return bytes;
}

inline ComicElement placed(ComicElementKind kind, CanvasRect frame)
{
    ComicElement element = ComicElement::make(kind, frame.center());
    element.frame = frame;
    return element;
}

// Small flat lettering: no outline depth, slant or warp.
inline ComicElement footerLettering(const QString& text, CanvasRect frame)
{
    ComicElement element = placed(ComicElementKind::lettering, frame);
    element.text = text;
    element.fillHex = u"#1F2328"_s;
    element.strokeHex = u"#1F2328"_s;
    element.strokeWidth = 0;
    element.fontSize = 11;
    element.letteringMode = ComicLetteringMode::block;
    element.letteringDepth = 0;
    element.letteringShear = 0;
    return element;
}

// The logo and the title in the footer. A master's elements are the same on every page, so the
// page numbers are lettered on the pages themselves (pageNumber below).
inline ComicMasterPage master()
{
    ComicElement logo = placed(ComicElementKind::sticker, {28, footerTop - 2, 20, 20});
    logo.imageData = logoPicture();
    ComicElement title = footerLettering(u"OVLIN SAMPLE COMIC"_s, {52, footerTop, 160, 16});
    return {ComicIdentifiers::make(), u"Footer"_s, {logo, title}};
}

inline ComicElement pageNumber(qint64 number, double pageWidth)
{
    return footerLettering(QString::number(number), {pageWidth - 28 - 40, footerTop, 40, 16});
}

// Puts the photos, in turn from `first`, into every panel of the page, filling each panel.
inline void fillPanelsWithPhotos(ComicPage& page, const QList<QByteArray>& photos, qsizetype first = 0)
{
    qsizetype next = first;
    while (page.placeImageInPanel(photos.at(next % photos.size()), std::nullopt, ComicImageContentMode::fill))
        ++next;
}

// The first page of a new document (fresh ids), a photo in each panel, on a warm background.
inline ComicPage samplePage()
{
    ComicPage page = ComicPage::sample();
    page.regenerateIdentifiers();
    page.backgroundHex = u"#FCE7C2"_s;
    fillPanelsWithPhotos(page, samplePagePhotos());
    return page;
}

// One template of each category, in category order.
inline QList<ComicPageTemplate> templatesShown()
{
    return {ComicPageTemplate::heroWithSidebar, ComicPageTemplate::storyBeatFive, ComicPageTemplate::photoTriptych,
            ComicPageTemplate::diagonalDuel, ComicPageTemplate::newsletter};
}

// Page backgrounds that replace the template's own pale one, so that the bleed shows colour.
inline QString strongBackground(ComicTemplateCategory category)
{
    switch (category) {
    case ComicTemplateCategory::action:
        return u"#F2B134"_s;
    case ComicTemplateCategory::photos:
        return u"#9FD3C7"_s;
    default:
        return {};
    }
}

inline QList<ComicPage> templatePages(qint64 firstNumber)
{
    QList<ComicPage> pages;
    qint64 number = firstNumber;
    for (const ComicPageTemplate tmpl : templatesShown()) {
        ComicPage page = makePage(tmpl, number, 612, 792);
        if (const QString background = strongBackground(category(tmpl)); !background.isEmpty())
            page.backgroundHex = background;
        fillPanelsWithPhotos(page, templatePhotos(), pages.size());
        pages.append(page);
        ++number;
    }
    return pages;
}

// The whole sample comic: nine pages of 612 x 792 points; the first six under the master.
inline ComicProject project()
{
    const ComicMasterPage footer = master();
    QList<ComicPage> pages{samplePage()};
    pages.append(templatePages(2));
    for (qsizetype index = 0; index < pages.size(); ++index) {
        ComicPage& page = pages[index];
        page.masterPageID = footer.id;
        page.elements.append(pageNumber(index + 1, page.width));
    }
    for (ComicPage sheet : ContactSheet::pages()) {
        // The sheet shows a panel of no width; drawn, any side counts as at least 1 point, and so
        // it is stored here, where the project must pass the checks of an opened file.
        for (ComicElement& element : sheet.elements.forWriting()) {
            element.frame.size.width = std::max(element.frame.width(), 1.0);
            element.frame.size.height = std::max(element.frame.height(), 1.0);
        }
        pages.append(sheet);
    }

    const QDateTime created(QDate(2026, 1, 15), QTime(9, 30), Qt::UTC);
    ComicDocumentSettings settings;
    settings.languageCode = u"en"_s;
    settings.author = u"Ovlin Developers"_s;
    settings.defaultBleed = 9;
    return ComicProject(ComicProject::currentFormatVersion, ComicIdentifiers::make(), u"Sample Comic"_s, created,
                        created, pages, std::nullopt, settings, QList<ComicMasterPage>{footer},
                        ComicElementStyle::builtInStyles());
}

} // namespace SampleProject

#include "SymbolIcon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <optional>

#include "Catalogs/ComicResourceLocator.h"

namespace SymbolIcon {

namespace {

// The icons are at most a few kilobytes; a larger file is not one of ours.
constexpr qint64 maximumIconFileSize = 1 << 20;

// Symbol names are dotted lower-case words ("bubble.left.and.bubble.right"); anything else
// could not name a file in the icon folder and is unknown.
bool isSymbolName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+)*$"));
    return pattern.match(name).hasMatch();
}

QByteArray readIconFile(const QString& path)
{
    QFile file(path);
    if (file.size() > maximumIconFileSize || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The SVG documents read so far, by file: the resources folder may be replaced. A file that
// could not be read is remembered too, so that it is looked for, and warned about, once.
std::optional<QByteArray> svgDocument(const QString& symbolName)
{
    static QMutex mutex;
    static QHash<QString, std::optional<QByteArray>> documents;
    const QString path = filePath(symbolName);
    const QMutexLocker locker(&mutex);
    if (const auto found = documents.constFind(path); found != documents.cend())
        return *found;

    std::optional<QByteArray> document;
    if (isSymbolName(symbolName)) {
        const QByteArray data = readIconFile(path);
        if (!data.isEmpty() && QSvgRenderer(data).isValid())
            document = data;
    }
    if (!document)
        qWarning("No symbol icon for \"%s\": %s is missing or unreadable", qPrintable(symbolName),
                 qPrintable(QDir::toNativeSeparators(path)));
    documents.insert(path, document);
    return document;
}

class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString symbolName, QByteArray svg, std::optional<QColor> tint)
        : m_symbolName(std::move(symbolName)), m_svg(std::move(svg)), m_tint(tint)
    {
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(m_symbolName, m_svg, m_tint); }
    QString key() const override { return QStringLiteral("SymbolIcon"); }
    QString iconName() override { return m_symbolName; }
    bool isNull() override { return false; }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // As QIcon asks for it: `size` in device pixels, already multiplied by `scale`.
    QPixmap scaledPixmap(const QSize& pixels, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        if (pixels.isEmpty())
            return {};
        const QColor color = tint(mode);
        // The document's digest, not only its name: icons from another resources folder differ.
        const QString cacheKey = QStringLiteral("ovlin-symbol:%1:%2:%3x%4:%5")
                                     .arg(m_symbolName)
                                     .arg(qHash(m_svg))
                                     .arg(pixels.width())
                                     .arg(pixels.height())
                                     .arg(color.rgba(), 8, 16, QLatin1Char('0'));
        QPixmap pixmap;
        if (!QPixmapCache::find(cacheKey, &pixmap)) {
            pixmap = QPixmap::fromImage(tintedImage(pixels, color));
            QPixmapCache::insert(cacheKey, pixmap);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QSize pixels = (QSizeF(rect.size()) * scale).toSize();
        painter->drawPixmap(rect, scaledPixmap(pixels, mode, state, scale));
    }

private:
    // The palette is read at every drawing, so that the icon follows a change of palette.
    QColor tint(QIcon::Mode mode) const
    {
        const QPalette palette = QGuiApplication::palette();
        switch (mode) {
        case QIcon::Disabled:
            return palette.color(QPalette::Disabled, QPalette::WindowText);
        case QIcon::Selected:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case QIcon::Normal:
        case QIcon::Active:
            break;
        }
        return m_tint ? *m_tint : palette.color(QPalette::Active, QPalette::WindowText);
    }

    // The SVG drawn as it is, then every drawn pixel replaced by the colour at that pixel's
    // coverage (SourceIn keeps the destination's alpha and takes the source's colour).
    QImage tintedImage(const QSize& pixels, const QColor& color) const
    {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer renderer(m_svg);
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
        return image;
    }

    QString m_symbolName;
    QByteArray m_svg;
    std::optional<QColor> m_tint;
};

QIcon makeIcon(const QString& symbolName, std::optional<QColor> tint)
{
    const std::optional<QByteArray> svg = svgDocument(symbolName);
    if (!svg)
        return {};
    return QIcon(new SymbolIconEngine(symbolName, *svg, tint));
}

}

QIcon icon(const QString& symbolName)
{
    return makeIcon(symbolName, std::nullopt);
}

QIcon icon(const QString& symbolName, const QColor& tint)
{
    return makeIcon(symbolName, tint);
}

QString filePath(const QString& symbolName)
{
    return QDir(ComicResourceLocator::resourcesDirectory())
        .filePath(QStringLiteral("Icons/") + symbolName + QStringLiteral(".svg"));
}

}

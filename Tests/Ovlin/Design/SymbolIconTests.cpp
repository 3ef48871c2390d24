/*
 * Tests how symbol names become tinted icons, from the name table through the SVG files to the
 * drawn pixels. Names come from the model's enumerations and the onboarding steps, and each must
 * have a table row and a readable drawing. The pixel tests render an icon into a premultiplied
 * image and count the pixels whose colour differs from the expected tint. The palette, the message
 * handler and the resources folder are shared by the whole process, so tests that change them put
 * them back.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "Document/CompanyComicAssetLoader.h"
#include "Panels/EditingOnboardingView.h"
#include "Catalogs/ComicAssetCatalog.h"
#include "Catalogs/ComicPageTemplate.h"
#include "Catalogs/ComicVozadovadEngine.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicRecords.h"
#include "Ovlin/Support/SymbolIcons.h"

namespace {

const QColor accent(21, 91, 208);

// `E` cannot be deduced from the argument, so callers name it. Values with an empty symbol name
// are left out, and the set merges names that several tables share.
template <typename E>
void addSymbolNames(QSet<QString>& names)
{
    for (E value : allCases<E>())
        if (!symbolName(value).isEmpty())
            names.insert(symbolName(value));
}

// Every symbol name the model's enumeration tables give, and the onboarding's.
QStringList modelAndOnboardingSymbols()
{
    QSet<QString> names;
    addSymbolNames<ComicPageTemplate>(names);
    addSymbolNames<ComicVozadovadKind>(names);
    addSymbolNames<ComicAssetCategory>(names);
    addSymbolNames<ComicScriptElementKind>(names);
    for (const EditingOnboardingStep& step : editingOnboardingSteps())
        names.insert(step.symbol);
    // The iteration order of a `QSet` can change from run to run; sorting keeps failures in the
    // same order.
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

// `size` is in logical pixels: 40 by 40 at scale 2.0 asks for 80 by 80 real ones. The result is
// converted to the premultiplied format because `coverage` compares raw premultiplied values.
QImage draw(const QIcon& icon, QSize size, qreal scale = 1.0, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(size, scale, mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct Coverage {
    int opaque = 0;
    int visible = 0;
    int offColor = 0; // visible pixels whose colour is not the expected one at their coverage
};

// Compares each pixel with the expected colour at that pixel's own alpha, so soft edges count as
// correct when only their coverage differs. For the colour (21, 91, 208) at alpha 128 the wanted
// premultiplied pixel is (11, 46, 104). Fully transparent pixels have no colour and are skipped.
// An empty image therefore gives `offColor` 0, which is why callers that rely on it also check
// `opaque` or a known pixel.
Coverage coverage(const QImage& image, const QColor& expected)
{
    Coverage result;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y); // premultiplied
            const int alpha = qAlpha(pixel);
            if (alpha == 0)
                continue;
            ++result.visible;
            if (alpha == 255)
                ++result.opaque;
            const QRgb wanted = qPremultiply(qRgba(expected.red(), expected.green(), expected.blue(), alpha));
            // One step of difference per channel is allowed, since blending and premultiplying may
            // round differently.
            if (std::abs(qRed(pixel) - qRed(wanted)) > 1 || std::abs(qGreen(pixel) - qGreen(wanted)) > 1
                || std::abs(qBlue(pixel) - qBlue(wanted)) > 1)
                ++result.offColor;
        }
    }
    return result;
}

// Collects the warnings written while it lives.
class WarningCollector {
public:
    // The message handler is global to the process, so the one in place is kept and reinstalled by
    // the destructor. Collectors must therefore end in the reverse order of their creation.
    WarningCollector() { previous = qInstallMessageHandler(&WarningCollector::handle); }
    ~WarningCollector() { qInstallMessageHandler(previous); }
    static inline QStringList warnings;

private:
    // Qt takes a plain function pointer here, so the handler is static and so is the list it
    // fills. Messages of other types are dropped while a collector lives; nothing is passed on to
    // the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            warnings.append(message);
    }
    QtMessageHandler previous = nullptr;
};

// `saved` is initialised before the constructor body sets the new palette, so it holds the old
// one. Leaving the scope restores it, also when a fatal assertion returns early.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette& palette) : saved(QApplication::palette()) { QApplication::setPalette(palette); }
    ~PaletteScope() { QApplication::setPalette(saved); }

private:
    QPalette saved;
};

}

TEST(SymbolIconTable, MapsEveryModelAndOnboardingSymbolWithTheWeightItsNameSays)
{
    const auto table = SymbolIcons::table();
    ASSERT_FALSE(table.isEmpty());
    for (const QString& name : modelAndOnboardingSymbols())
        EXPECT_TRUE(table.contains(name)) << name.toStdString() << " has no row in symbols.tsv";
    // Only the end of the key decides: `bolt.fill` must have the weight `fill`, while `crop` must
    // have `regular`.
    for (auto row = table.cbegin(); row != table.cend(); ++row) {
        const QString weight = row.key().endsWith(QLatin1String(".fill")) ? QStringLiteral("fill")
                                                                            : QStringLiteral("regular");
        EXPECT_EQ(row->weight, weight) << row.key().toStdString();
    }
}

TEST(SymbolIcon, EveryModelAndOnboardingSymbolHasAReadableSvg)
{
    SKIP_WITHOUT_SYMBOL_ICONS();
    for (const QString& name : modelAndOnboardingSymbols()) {
        EXPECT_TRUE(QSvgRenderer(SymbolIcon::filePath(name)).isValid()) << name.toStdString();
        EXPECT_FALSE(SymbolIcon::icon(name).isNull()) << name.toStdString();
    }
}

TEST(SymbolIcon, TintsEveryDrawnPixelWithTheGivenColourAtTheDevicePixelRatio)
{
    SKIP_WITHOUT_SYMBOL_ICONS();
    const QIcon icon = SymbolIcon::icon(QStringLiteral("bubble.left.and.bubble.right"), accent);
    const QPixmap pixmap = icon.pixmap(QSize(40, 40), 2.0);
    EXPECT_EQ(pixmap.size(), QSize(80, 80));
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), 2.0);

    const Coverage drawn = coverage(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), accent);
    // Requires more than 200 of the 6400 pixels to be solid, so that a blank drawing cannot pass
    // the colour check below.
    EXPECT_GT(drawn.opaque, 200);
    EXPECT_EQ(drawn.offColor, 0);
}

TEST(SymbolIcon, AFillNameDrawsTheSolidWeight)
{
    SKIP_WITHOUT_SYMBOL_ICONS();
    // The fill weight of the lightning bolt is solid in its middle; the regular weight is an
    // outline around an empty middle.
    const QImage fill = draw(SymbolIcon::icon(QStringLiteral("bolt.fill"), accent), QSize(64, 64));
    EXPECT_EQ(qAlpha(fill.pixel(32, 32)), 255);
    const Coverage drawn = coverage(fill, accent);
    EXPECT_EQ(drawn.offColor, 0);

    // The outline is rendered straight from the downloaded icon set, without `SymbolIcon`, and
    // only compared when that file is there. Only its visible pixels are counted, so the black
    // passed to `coverage` has no effect on the result. If the outline covered 600 pixels, the
    // fill would have to cover more than 900.
    const QString regular = QStringLiteral(OVLIN_SOURCE_DIR "/.cache/icons/Icons/regular/lightning.svg");
    if (QFileInfo(regular).isFile()) {
        QImage outline(64, 64, QImage::Format_ARGB32_Premultiplied);
        outline.fill(Qt::transparent);
        QPainter painter(&outline);
        QSvgRenderer(regular).render(&painter, QRectF(0, 0, 64, 64));
        painter.end();
        EXPECT_EQ(qAlpha(outline.pixel(32, 32)), 0);
        EXPECT_GT(drawn.visible, coverage(outline, Qt::black).visible * 3 / 2);
    }
}

TEST(SymbolIcon, FollowsThePaletteInEachMode)
{
    SKIP_WITHOUT_SYMBOL_ICONS();
    // Created before the palette changes and without a tint, so the checks pass only if the colour
    // is looked up when the icon is drawn.
    const QIcon icon = SymbolIcon::icon(QStringLiteral("crop"));
    const QColor text(200, 30, 40), disabled(120, 120, 120), highlightedText(250, 250, 210);
    QPalette palette = QApplication::palette();
    // Active and Inactive get the same text colour, so the result does not depend on which of the
    // two groups is read. The highlighted text is set for Active alone, the group the Selected
    // case expects.
    palette.setColor(QPalette::Active, QPalette::WindowText, text);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    palette.setColor(QPalette::Active, QPalette::HighlightedText, highlightedText);
    {
        const PaletteScope scope(palette);
        const struct {
            QIcon::Mode mode;
            QColor expected;
        } cases[] = {
            {QIcon::Normal, text},
            {QIcon::Active, text},
            {QIcon::Disabled, disabled},
            {QIcon::Selected, highlightedText},
        };
        for (const auto& check : cases) {
            const Coverage drawn = coverage(draw(icon, QSize(32, 32), 1.0, check.mode), check.expected);
            EXPECT_GT(drawn.opaque, 0) << int(check.mode);
            EXPECT_EQ(drawn.offColor, 0) << int(check.mode);
        }
        // A given tint replaces the text colour only; a disabled control still looks disabled.
        const QIcon tinted = SymbolIcon::icon(QStringLiteral("crop"), accent);
        EXPECT_EQ(coverage(draw(tinted, QSize(32, 32)), accent).offColor, 0);
        EXPECT_EQ(coverage(draw(tinted, QSize(32, 32), 1.0, QIcon::Disabled), disabled).offColor, 0);
    }
    // The same icon, drawn again after the palette changed back.
    const QColor restored = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    // If the original colour equals the test colour, a stale drawing would pass too, so the check
    // is left out.
    if (restored != text) {
        EXPECT_EQ(coverage(draw(icon, QSize(32, 32)), restored).offColor, 0);
    }
}

TEST(SymbolIcon, AnUnknownNameGivesAnEmptyIconAndOneWarning)
{
    const WarningCollector collector;
    // The list is static and outlives each collector, so entries from earlier use have to go
    // first.
    WarningCollector::warnings.clear();
    for (const QString& name : {QStringLiteral("no.such.symbol"), QStringLiteral("no.such.symbol"),
                                QStringLiteral("../Fonts/x"), QStringLiteral("../Fonts/x")})
        EXPECT_TRUE(SymbolIcon::icon(name, accent).isNull()) << name.toStdString();
    EXPECT_TRUE(SymbolIcon::icon(QStringLiteral("no.such.symbol")).isNull());
    // Five requests give two warnings, one per distinct name in the order first asked. The request
    // without a tint adds none, so the warning depends on the name and not on the colour.
    ASSERT_EQ(WarningCollector::warnings.size(), 2) << WarningCollector::warnings.join(u'\n').toStdString();
    EXPECT_TRUE(WarningCollector::warnings[0].contains(QLatin1String("no.such.symbol")));
    EXPECT_TRUE(WarningCollector::warnings[1].contains(QLatin1String("../Fonts/x")));
}

// Fonts, assets and icons read one resources folder: replacing it reaches the icons too.
TEST(SymbolIcon, IconsFollowAReplacedResourcesFolder)
{
    QTemporaryDir resources;
    ASSERT_TRUE(resources.isValid());
    ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("Icons")));
    QFile svg(QDir(resources.path()).filePath(QStringLiteral("Icons/replacedonly.svg")));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="4"/></svg>)");
    // Closing flushes the drawing to disk before the icon code looks for it.
    svg.close();

    // Asking before the switch matters: the later success shows that an earlier miss does not
    // stick once the folder is replaced.
    EXPECT_TRUE(SymbolIcon::icon(QStringLiteral("replacedonly")).isNull());
    CompanyComicAssetLoader::setResourcesDirectory(resources.path());
    EXPECT_FALSE(SymbolIcon::icon(QStringLiteral("replacedonly")).isNull());
    EXPECT_EQ(CompanyComicAssetLoader::assetsDirectory(), resources.path() + QStringLiteral("/CompanyComicAssets"));
    // An empty path brings the default folder back for the tests that follow. Nothing between the
    // switch and this line is a fatal assertion, so the reset is reached even when a check fails.
    // The last expectation shows that the icon found in the temporary folder is not kept either.
    CompanyComicAssetLoader::setResourcesDirectory({});
    EXPECT_TRUE(SymbolIcon::icon(QStringLiteral("replacedonly")).isNull());
}

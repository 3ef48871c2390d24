#include <benchmark/benchmark.h>

#include <QJsonDocument>

#include "Model/ComicProjectJSON.h"

// The strict project codec against Qt's own JSON on the same document. The codec parses with
// QJsonDocument and writes with it too, so the difference between the two pairs is the price of
// the typed reading and writing on top of the syntax.

namespace {

// One page of 40 elements as a lettered page tends to hold them: panels, balloons attached to
// them with a tail each, captions, sound effects and a few styled texts.
ComicPage makePage(int number)
{
    ComicPage page = ComicPage::blank(number);
    QList<QUuid> panelIDs;
    for (int i = 0; i < 40; ++i) {
        const double x = 60.0 + (i % 5) * 100.5;
        const double y = 80.0 + (i / 5) * 80.25;
        ComicElement element;
        switch (i % 8) {
        case 0:
            element = ComicElement::make(ComicElementKind::panel, {x, y});
            element.fillPattern = ComicFillPattern::halftone;
            panelIDs.append(element.id);
            break;
        case 1:
        case 2:
        case 3:
            element = ComicElement::make(ComicElementKind::balloon, {x, y});
            element.text = QStringLiteral("Did you hear that? Somebody is on the roof / again.");
            element.balloonTails = element.effectiveBalloonTails();
            element.attachedPanelID = panelIDs.last();
            break;
        case 4:
        case 5:
            element = ComicElement::make(ComicElementKind::caption, {x, y});
            element.attachedPanelID = panelIDs.last();
            element.setTextTrait(ComicTextTrait::italic, true);
            break;
        case 6:
            element = ComicElement::make(ComicElementKind::lettering, {x, y});
            element.rotationDegrees = -12.5;
            break;
        default:
            element = ComicElement::make(ComicElementKind::sticker, {x, y});
            element.assetIdentifier = QStringLiteral("CompanyComicAssets/Emotions/sweat-drop-03.png");
            break;
        }
        page.elements.append(element);
    }
    page.guides = QList<ComicGuide>{{QUuid::createUuid(), ComicGuideAxis::vertical, 306}};
    return page;
}

// 500 pages and 20,000 elements, no image bytes: the load limits' largest project.
const ComicProject& largeProject()
{
    static const ComicProject project = [] {
        QList<ComicPage> pages;
        for (int p = 1; p <= 500; ++p)
            pages.append(makePage(p));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        ComicProject result(2, QUuid::createUuid(), QStringLiteral("Benchmark"), now, now, pages);
        result.documentSettings = ComicDocumentSettings();
        result.masterPages = QList<ComicMasterPage>();
        result.styles = ComicElementStyle::builtInStyles();
        return result;
    }();
    return project;
}

const QByteArray& largeDocument()
{
    static const QByteArray text = ComicProjectJSON::encodeDocument(largeProject());
    return text;
}

void BM_ProjectCodecDecodeAndEncode(benchmark::State& state)
{
    const QByteArray& text = largeDocument();
    for (auto _ : state) {
        const ComicProject project = ComicProjectJSON::decodeDocument(text);
        const QByteArray written = ComicProjectJSON::encodeDocument(project);
        benchmark::DoNotOptimize(written.constData());
    }
    if (ComicProjectJSON::encodeDocument(ComicProjectJSON::decodeDocument(text)) != text)
        state.SkipWithError("the document did not read back to the same text");
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
    state.counters["documentBytes"] = double(text.size());
}
BENCHMARK(BM_ProjectCodecDecodeAndEncode)->Unit(benchmark::kMillisecond);

void BM_PlainQJsonParseAndSerialize(benchmark::State& state)
{
    const QByteArray& text = largeDocument();
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(text);
        const QByteArray written = document.toJson(QJsonDocument::Indented);
        benchmark::DoNotOptimize(written.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_PlainQJsonParseAndSerialize)->Unit(benchmark::kMillisecond);

// The four halves on their own, to see where a difference comes from.
void BM_ProjectCodecDecode(benchmark::State& state)
{
    const QByteArray& text = largeDocument();
    for (auto _ : state) {
        const ComicProject project = ComicProjectJSON::decodeDocument(text);
        benchmark::DoNotOptimize(project.pages.constData());
    }
}
BENCHMARK(BM_ProjectCodecDecode)->Unit(benchmark::kMillisecond);

void BM_ProjectCodecEncode(benchmark::State& state)
{
    const ComicProject& project = largeProject();
    for (auto _ : state) {
        const QByteArray written = ComicProjectJSON::encodeDocument(project);
        benchmark::DoNotOptimize(written.constData());
    }
}
BENCHMARK(BM_ProjectCodecEncode)->Unit(benchmark::kMillisecond);

// The strict syntax pass that reading runs before Qt's parser.
void BM_ProjectCodecSyntaxCheck(benchmark::State& state)
{
    const QByteArray& text = largeDocument();
    for (auto _ : state)
        ComicJSON::checkSyntax(text);
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ProjectCodecSyntaxCheck)->Unit(benchmark::kMillisecond);

void BM_PlainQJsonParse(benchmark::State& state)
{
    const QByteArray& text = largeDocument();
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(document.isObject());
    }
}
BENCHMARK(BM_PlainQJsonParse)->Unit(benchmark::kMillisecond);

void BM_PlainQJsonSerialize(benchmark::State& state)
{
    const QJsonDocument document = QJsonDocument::fromJson(largeDocument());
    for (auto _ : state) {
        const QByteArray written = document.toJson(QJsonDocument::Indented);
        benchmark::DoNotOptimize(written.constData());
    }
}
BENCHMARK(BM_PlainQJsonSerialize)->Unit(benchmark::kMillisecond);

}

// The script parser on a pasted label full of markers, which the quick script panel parses on
// every keystroke: 200,000 "(think)" markers before one line of dialogue. A parse that searched
// the label again for each marker took minutes.

#include <benchmark/benchmark.h>

#include "Catalogs/ComicScriptParser.h"

namespace {

void BM_ScriptParseLongLabel(benchmark::State& state)
{
    const QString text = QStringLiteral("(think)").repeated(200'000) + QStringLiteral("Bob: x");
    for (auto _ : state)
        benchmark::DoNotOptimize(ComicScriptParser::parse(text));
}
BENCHMARK(BM_ScriptParseLongLabel)->Unit(benchmark::kMillisecond)->UseRealTime();

}

// Time of Qt's text layout with texts of a server or a file at their shown bound: a message box's
// label with a 4 MB text (a word-wrapped label lays it out to find its height and again to draw it), a
// document of 4 MB in a message box, and a change list of 4 MB (one paragraph, and 70,000 short
// items) in the update manager's view, laid out whole. Each is cut by shownText first (goal: well
// under a second each, the cut included; whole, such texts took minutes).
// Then the change lists of tests/common/HostileMarkup.h (tables in tables, spanned cells, nested
// lists, breaks, entities...), each beside the plain text of its length (changeListPlain/<shape>):
// goal, each within 1.2 times its plain text. Under callgrind with --instr-atstart=no only the
// layouts are measured, in instructions (steady on a loaded machine), e.g. of one shape:
//   valgrind --tool=callgrind --instr-atstart=no build/release/bench/orvex_bench
//   --benchmark_filter='changeList/100_rows_of_colspan_99,999$'

#include "foundation/ShownText.h"
#include "tests/common/HostileMarkup.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORVEX_MEASURE_START() CALLGRIND_START_INSTRUMENTATION
#define ORVEX_MEASURE_STOP() CALLGRIND_STOP_INSTRUMENTATION
#else
#define ORVEX_MEASURE_START()
#define ORVEX_MEASURE_STOP()
#endif

namespace {

constexpr int kTextBytes = 4 * 1024 * 1024;

QString paragraph()
{
    const QString words = QStringLiteral("Kestrel motors wait for their paperwork. ");
    return words.repeated(kTextBytes / words.size() + 1);
}

QString items()
{
    const QString item = QStringLiteral("<li>Faster fin flutter check</li>\n");
    return QStringLiteral("<h2>Orvex 11.0.2</h2><ul>") + item.repeated(kTextBytes / item.size() + 1)
        + QStringLiteral("</ul>");
}

// A label of the width of a message box's text, word-wrapped, with the text shown.
void layOutLabel(benchmark::State &state, const QString &text, TextKind kind, TextBound bound)
{
    for (auto _ : state) {
        QLabel label;
        label.setTextFormat(kind == TextKind::Document ? Qt::RichText : Qt::PlainText);
        label.setWordWrap(true);
        label.setText(shownText(text, kind, bound));
        benchmark::DoNotOptimize(label.heightForWidth(600));
        benchmark::DoNotOptimize(label.sizeHint());
    }
}

void messageBoxText(benchmark::State &state)
{
    layOutLabel(state, paragraph(), TextKind::Plain, ShownLength::Message);
}
BENCHMARK(messageBoxText)->Unit(benchmark::kMillisecond);

void messageBoxDocument(benchmark::State &state)
{
    layOutLabel(state, QStringLiteral("<p>") + paragraph() + QStringLiteral("</p>"), TextKind::Document,
                ShownLength::MessageDocument);
}
BENCHMARK(messageBoxDocument)->Unit(benchmark::kMillisecond);

// The change list's view, its document laid out to its end.
void layOutChangeList(const QString &html)
{
    QTextEdit view;
    view.resize(560, 300);
    view.show();
    view.setHtml(shownText(html, TextKind::Markup, ShownLength::Document));
    benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
}

void changeList(benchmark::State &state, const QString &html)
{
    // Once before measuring: the fonts it shows are loaded.
    layOutChangeList(html);
    ORVEX_MEASURE_START();
    for (auto _ : state)
        layOutChangeList(html);
    ORVEX_MEASURE_STOP();
    state.counters["characters"] = double(html.size());
}

void changeListParagraph(benchmark::State &state)
{
    changeList(state, QStringLiteral("<p>") + paragraph() + QStringLiteral("</p>"));
}
BENCHMARK(changeListParagraph)->Unit(benchmark::kMillisecond);

void changeListItems(benchmark::State &state)
{
    changeList(state, items());
}
BENCHMARK(changeListItems)->Unit(benchmark::kMillisecond);

// Each change list of a hostile shape, and the plain text of its length.
[[maybe_unused]] const bool kShapesRegistered = [] {
    for (const hostilemarkup::Shape &shape : hostilemarkup::shapes()) {
        const QString name = QString::fromLatin1(shape.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("changeList/") + name), changeList, shape.markup)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("changeListPlain/") + name), changeList,
                                     hostilemarkup::plainText(int(shape.markup.size())))
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

/*
 * Benchmarks TLocales language switching. It writes a settings file with n entries, each keyed by
 * a text hash and carrying a 1058 name and a 1033 name, then loads that file. Next it registers n
 * captions, kept in a vector and reached through getter and setter lambdas. Each iteration then
 * flips the language.
 */
#include "locale/locales.h"
#include "locale/text_hash.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace mendora;

// A language switch with n registered captions over a catalogue of n translated texts:
// every caption walks the catalogue by hash, so this is the worst case of a full program.
static void BM_SwitchLanguage(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QByteArray xml = "<LocalesSettings><localenames>";
    for (int i = 0; i < count; ++i) {
        const QString base = QStringLiteral("Підпис номер %1").arg(i);
        // The hash attribute is TextHash of the base text, written in hexadecimal, and that same
        // text later becomes caption i; for example, i = 7 yields the caption "Підпис номер 7" and
        // the second name "Caption 7".
        xml += QStringLiteral(
                   R"(<t hash="%1"><n id="1058" name="%2"/><n id="1033" name="Caption %3"/></t>)")
                   .arg(TextHash(base), 0, 16)
                   .arg(base)
                   .arg(i)
                   .toUtf8();
    }
    xml += "</localenames></LocalesSettings>";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("settings.xml")));
    file.open(QIODevice::WriteOnly);
    file.write(xml);
    file.close();

    TLocales locales;
    locales.LoadFromFile(file.fileName());
    // The language starts at 1058, whose names equal the captions' initial text.
    locales.SetLanguageQuiet(1058);
    std::vector<QString> captions(count);
    for (int i = 0; i < count; ++i) {
        captions[i] = QStringLiteral("Підпис номер %1").arg(i);
        // Each lambda holds the vector by reference and its index by value; the vector is sized
        // once and never resized, so caption i stays at the same place.
        locales.RegisterControl(
            nullptr, [&captions, i](QObject*) { return captions[i]; },
            [&captions, i](QObject*, const QString& text) { captions[i] = text; });
    }
    std::int32_t next = 1033;
    for (auto _ : state) {
        locales.SetLanguage(next);
        // Alternating 1033 and 1058 makes every iteration a switch to the language not currently
        // set.
        next = next == 1033 ? 1058 : 1033;
    }
}
BENCHMARK(BM_SwitchLanguage)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

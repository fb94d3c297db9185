// The order documents: filling the act of works done (the shipped Ukrainian template) with 30
// works and 30 parts, without a display, as document_fill_ms (median of the rounds); then the
// first document the web engine shows after start-up, as document_first_show_ms.
#include "bench_timing.h"
#include "data/money.h"
#include "documents/document_data.h"
#include "documents/document_fill.h"
#include "documents/placeholders.h"
#include "documents/template_file.h"
#include "documents/widgets/document_view.h"

#include <cstdio>
#include <QApplication>
#include <QEventLoop>
#include <unistd.h>

using namespace mendora;

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine refuses to start as root without this; a benchmark loads only its own page.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    const QString folder = QStringLiteral(MENDORA_TEMPLATES_FOLDER);
    const std::optional<QString> act =
        ReadTemplateText(folder + QStringLiteral("/document_03.html"));
    if (!act) {
        std::fprintf(stderr, "no template in %s\n", MENDORA_TEMPLATES_FOLDER);
        return 1;
    }
    DocumentData data = ExampleDocumentData();
    data.works.clear();
    data.parts.clear();
    for (int i = 0; i < 30; ++i) {
        data.works.append({QStringLiteral("Заміна модуля дисплея з тачскріном, калібрування %1\n"
                                          "і перевірка")
                               .arg(i),
                           qlonglong(30 + i)});
        data.parts.append(
            QStringLiteral("Дисплейний модуль Samsung Galaxy A52 (оригінал) %1").arg(i));
    }
    DocumentContext context;
    context.templatesFolder = folder;
    context.company = {QStringLiteral("ТОВ "), QStringLiteral("Сервіс"), QStringLiteral("Київ"),
                       QStringLiteral("067"), QStringLiteral("9–18")};

    QString html;
    std::vector<double> rounds;
    for (int round = 0; round < 15; ++round)
        rounds.push_back(bench::millisecondsOf([&] { html = FillDocument(*act, data, context); }));

    DocumentPage page;
    QEventLoop loop;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    const double firstShow = bench::millisecondsOf([&] {
        page.showDocument(html, folder);
        loop.exec();
    });
    std::printf("document_fill_ms=%.2f\n", bench::median(rounds));
    std::printf("document_first_show_ms=%.1f\n", firstShow);
    return 0;
}

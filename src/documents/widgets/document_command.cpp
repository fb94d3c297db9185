/*
 * Produces one order document as a PDF from the command line: it resolves the document kind and
 * its template, reads the order from the database, fills the template into an off-screen
 * DocumentPage, then has the web engine print it. The engine reports loading and printing through
 * signals, so waitFor spins a local event loop until each signal arrives or the timeout passes.
 * Every failure writes one message to `err` and returns 1.
 */
#include "documents/widgets/document_command.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "documents/company_file.h"
#include "documents/document_data.h"
#include "documents/document_fill.h"
#include "documents/document_kinds.h"
#include "documents/document_messages.h"
#include "documents/placeholders.h"
#include "documents/template_file.h"
#include "documents/widgets/document_view.h"
#include "locale/locales.h"
#include "locale/message_format.h"

#include <functional>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QTimer>

namespace mendora {

namespace {

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

// How long the web engine may take to lay a document out or write it.
constexpr int StepTimeoutMs = 120000;

// Runs `start` and waits until `report` is given the outcome, at most StepTimeoutMs; nullopt on
// timeout.
std::optional<bool> waitFor(const std::function<void(std::function<void(bool)>)>& report,
                            const std::function<void()>& start)
{
    std::optional<bool> result;
    QEventLoop loop;
    // The callback is connected before `start` runs, so an outcome reported during `start` itself
    // is not missed.
    report([&](bool ok) {
        result = ok;
        loop.quit();
    });
    // Parented to the loop: a timeout quits it with `result` still unset, giving nullopt.
    QTimer::singleShot(StepTimeoutMs, &loop, &QEventLoop::quit);
    start();
    // Needed because quit() on a loop that is not yet running has no effect; exec() would then
    // wait out the full timeout.
    if (!result)
        loop.exec();
    return result;
}

} // namespace

int RunDocumentCommand(const ConnectionParams& target, int number, qint64 documentNumber,
                       const QString& pdfFile, const QString& programFolder, QTextStream& out,
                       QTextStream& err)
{
    const DocumentKind* kind = FindDocumentKind(number);
    if (!kind) {
        err << FormatMessage(translated(document_messages::NoSuchDocument),
                             {QString::number(number)})
            << Qt::endl;
        return 1;
    }
    const QString templatePath = TemplatePath(programFolder, *kind);
    const std::optional<QString> text = ReadTemplateText(templatePath);
    if (!text) {
        err << FormatMessage(translated(document_messages::NoTemplate), {templatePath}) << Qt::endl;
        return 1;
    }
    std::optional<DocumentData> data;
    // Names the database in messages as host:port/database.
    const QString place =
        target.host + u':' + QString::number(target.port) + u'/' + target.database;
    try {
        Connection connection;
        connection.open(target);
        data = ReadOrderDocument(connection, documentNumber);
    } catch (const DatabaseError& error) {
        err << place << ": " << error.message() << Qt::endl;
        return 1;
    }
    if (!data) {
        err << FormatMessage(translated(document_messages::NoSuchOrder),
                             {place, QString::number(documentNumber)})
            << Qt::endl;
        return 1;
    }
    out << FormatMessage(translated(document_messages::DocumentOfOrder),
                         {translated(kind->caption), QString::number(documentNumber)})
        << " → " << QDir::toNativeSeparators(pdfFile) << Qt::endl;

    DocumentContext context;
    context.company = ReadCompanyInformation(CompanyFilePath(programFolder));
    context.templatesFolder = TemplatesFolder(programFolder);
    DocumentPage page;
    // Context object of both connections: disconnecting by it removes only these handlers, and
    // being declared after `page` it is destroyed first, dropping them before the page goes.
    QObject guard;
    const auto onLoaded = [&](std::function<void(bool)> done) {
        QObject::connect(&page, &QWebEnginePage::loadFinished, &guard, done);
    };
    const auto onWritten = [&](std::function<void(bool)> done) {
        QObject::connect(&page, &QWebEnginePage::pdfPrintingFinished, &guard,
                         [done](const QString&, bool ok) { done(ok); });
    };
    const std::optional<bool> shown = waitFor(onLoaded, [&] {
        page.showDocument(FillDocument(*text, *data, context), context.templatesFolder);
    });
    // A timeout and a failed load both end here.
    if (!shown || !*shown) {
        err << translated(document_messages::NotShownForPrinting) << Qt::endl;
        return 1;
    }
    const QString file = QFileInfo(pdfFile).absoluteFilePath();
    // The load handler refers to the first waitFor's loop and result, which are already gone, so a
    // later loadFinished must not reach it.
    QObject::disconnect(&page, nullptr, &guard, nullptr);
    const std::optional<bool> written = waitFor(onWritten, [&] {
        // A4 portrait with 10 mm margins on every side.
        page.printToPdf(file, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    });
    if (!written || !*written) {
        err << FormatMessage(translated(document_messages::PdfNotWritten),
                             {QDir::toNativeSeparators(file)})
            << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace mendora

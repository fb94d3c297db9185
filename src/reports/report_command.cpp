/*
 * Runs a report from the command line. It parses and checks the option texts, looks up the orders
 * or the technician, and writes the file through WriteReport. The first failed check goes to `err`
 * and gives exit code 1 before any connection is opened. The technician report is resolved by an
 * exact name match to one worker id; the other kinds collect the ids of the orders accepted in the
 * period and their total to pay. Progress goes to `out` at most once per tenth, and report or
 * database errors also give exit code 1.
 */
#include "reports/report_command.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "reports/report_error.h"
#include "reports/report_export.h"
#include "reports/report_messages.h"

#include <optional>
#include <QDate>

namespace mendora {

namespace {

std::optional<ReportKind> kindOf(const QString& text)
{
    // Trimmed and lower-cased, so " Client " and "2" both give the client report; any other text
    // gives no kind.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("general") || t == QLatin1String("1"))
        return ReportKind::General;
    if (t == QLatin1String("client") || t == QLatin1String("2"))
        return ReportKind::Client;
    if (t == QLatin1String("technician") || t == QLatin1String("3"))
        return ReportKind::Technician;
    if (t == QLatin1String("simplified") || t == QLatin1String("4"))
        return ReportKind::Simplified;
    return std::nullopt;
}

std::optional<ReportFormat> formatOf(const QString& text)
{
    // Uses the same trimming and case rule as kindOf; only pdf, xlsx and html are accepted.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("pdf"))
        return ReportFormat::Pdf;
    if (t == QLatin1String("xlsx"))
        return ReportFormat::Xlsx;
    if (t == QLatin1String("html"))
        return ReportFormat::Html;
    return std::nullopt;
}

} // namespace

int RunReportCommand(const ConnectionParams& target, const ReportCommandOptions& options,
                     QTextStream& out, QTextStream& err)
{
    const std::optional<ReportKind> kind = kindOf(options.kind);
    const std::optional<ReportFormat> format = formatOf(options.format);
    // An empty or malformed date gives an invalid QDate, which the checks below reject.
    const QDate from = QDate::fromString(options.from.trimmed(), Qt::ISODate);
    const QDate to = QDate::fromString(options.to.trimmed(), Qt::ISODate);
    QString problem;
    // The checks run in this order, and only the first problem found is reported.
    if (!kind)
        problem = QStringLiteral("--report takes general, client, technician or simplified, not "
                                 "\"%1\"")
                      .arg(options.kind);
    else if (!format)
        problem =
            QStringLiteral("--format takes pdf, xlsx or html, not \"%1\"").arg(options.format);
    else if (*format == ReportFormat::Xlsx && *kind == ReportKind::Simplified)
        problem = QStringLiteral("The simplified report has no workbook: use pdf or html");
    else if (!from.isValid() || !to.isValid())
        problem = QStringLiteral("--from and --to take dates as YYYY-MM-DD");
    else if (from > to)
        problem = QStringLiteral("--from %1 is after --to %2").arg(options.from, options.to);
    else if (options.output.isEmpty())
        problem = QStringLiteral("--output FILE is missing");
    else if (*kind == ReportKind::Technician && options.technician.trimmed().isEmpty())
        problem = QStringLiteral("The technician report needs --technician NAME");
    if (!problem.isEmpty()) {
        err << problem << Qt::endl;
        return 1;
    }

    try {
        // Opening may throw DatabaseError, which the handler below reports with the database name
        // in front.
        Connection connection;
        connection.open(target);
        ReportRequest request;
        request.kind = *kind;
        request.printed = QDateTime::currentDateTime();
        request.server = target;
        const SqlParams period{{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
        if (*kind == ReportKind::Technician) {
            const auto workers =
                connection.queryRows(QStringLiteral("select id from workers where name = :name"),
                                     {{QStringLiteral("name"), options.technician.trimmed()}});
            // The name must match exactly one worker: no match and several matches are both
            // refused with exit code 1.
            if (workers.size() != 1) {
                err << (workers.isEmpty() ? QStringLiteral("No technician is named \"%1\"")
                                          : QStringLiteral("Several technicians are named \"%1\""))
                           .arg(options.technician)
                    << Qt::endl;
                return 1;
            }
            request.technician.id = workers.first().value(0).toInt();
            request.technician.name = options.technician.trimmed();
            // The period bounds only the orders' acceptance; the technician's other date and
            // document bounds stay open.
            request.technician.accepted = {from, to};
        } else {
            // Orders are kept in document number order, then by id, and the report prints them in
            // that order.
            for (const auto& row : connection.queryRows(
                     QStringLiteral("select id from maindatabase where ( daterec >= :from ) and "
                                    "( daterec <= :to ) order by docnum, id"),
                     period))
                request.orderIds << row.value(0).toLongLong();
            // The total covers every order accepted in the same period, with the condition written
            // against the "listed" alias that TotalToPay gives the wrapped query.
            request.totalToPay = TotalToPay(
                connection, QStringLiteral("select * from maindatabase"),
                QStringLiteral("( listed.daterec >= :from ) and ( listed.daterec <= :to )"),
                period);
        }
        // The output path is printed first, before any progress line.
        out << options.output << Qt::endl;
        int lastTenth = -1;
        WriteReport(connection, request, *format, options.output, [&](int percent) {
            // Prints only when the tenth changes: percents 37 then 42 print "30%" and "40%", and a
            // following 43 prints nothing.
            if (percent / 10 != lastTenth) {
                lastTenth = percent / 10;
                out << "  " << lastTenth * 10 << '%' << Qt::endl;
            }
            // Always returns true, so a command-line run is never cancelled.
            return true;
        });
        out << FormatMessage(Locales().TranslateMessage(report_messages::Written), {options.output})
            << Qt::endl;
        return 0;
    } catch (const ReportError& error) {
        // Only ReportError and DatabaseError are caught; other exceptions leave the function.
        err << error.message() << Qt::endl;
    } catch (const DatabaseError& error) {
        err << target.database << ": " << error.message() << Qt::endl;
    }
    return 1;
}

} // namespace mendora

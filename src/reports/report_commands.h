#pragma once

#include "orders/order_list_filter.h"
#include "reports/report_data.h"
#include "ui/question_service.h"

#include <functional>
#include <optional>
#include <QString>

namespace mendora {

class Connection;
class Dataset;
class OrderList;
class Session;

// What the report commands ask of the windows; the preview and the writing of files happen
// there, off the commands.
class ReportWindow
{
public:
    virtual ~ReportWindow() = default;
    virtual void showPreview(const ReportRequest& request) = 0;
    // The file to write, `proposed` offered first; nothing when the user cancels.
    virtual std::optional<QString> chooseFile(ReportFormat format, const QString& proposed) = 0;
    // Writes in the background with the list's progress bar; `open` then opens the file with
    // the desktop's program for it.
    virtual void exportReport(const ReportRequest& request, ReportFormat format,
                              const QString& file, bool open) = 0;
};

// The order list as the reports read it: the orders as listed, the list's query and
// conditions, and the filter panel's rows as typed.
struct ReportListSource
{
    Dataset& orders;
    OrderList& list;
    std::function<OrderFilterValues()> filter;
};

// The menu's reports over the listed orders ("Документи" › "Звіти"): the general, client
// and simplified reports of the orders the list shows, and the technician report of the
// technician the filter panel chose. The list and its datasets are not moved: the report is
// read anew by the window's background work.
class ReportCommands
{
public:
    ReportCommands(Connection& connection, ReportListSource source, Session& session,
                   QuestionService& questions, ReportWindow& window);

    void RunReport(ReportKind kind, ReportOutput output);

    // The amount to pay of the orders the list shows, with every typed value bound.
    Money totalToPay() const;
    // The technician report's choice from the filter panel; nothing, after telling the
    // user, when no technician is chosen or the user may not see his report. Throws
    // ConversionError for a box that holds no date or number.
    std::optional<TechnicianReportFilter> technicianFilter();
    // The request of a report as the list stands now.
    std::optional<ReportRequest> request(ReportKind kind, bool history);

    // "Звіт 2026-12-14.xlsx" (translated) in the documents folder.
    static QString ProposedWorkbook(const QDate& day);
    static QString ProposedHtml();

private:
    Connection& m_connection;
    ReportListSource m_source;
    Session& m_session;
    QuestionService& m_questions;
    ReportWindow& m_window;
};

} // namespace mendora

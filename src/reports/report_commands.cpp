/*
 * Turns the report menu's commands into report requests built from the order list as it stands,
 * and hands them to the ReportWindow for preview or export. For the general workbook, RunReport
 * first asks whether to leave out history. It then calls request, which either reads the
 * technician filter or collects the listed order ids and their total to pay. The technician path
 * checks that a technician is chosen and that the user may see his report; otherwise it tells the
 * user and returns nothing. Typed dates and document numbers are converted here, so a bad box
 * reaches the caller as a ConversionError.
 */
#include "reports/report_commands.h"

#include "data/conversion_error.h"
#include "data/dataset.h"
#include "data/field_info.h"
#include "data/order_states.h"
#include "data/text_helpers.h"
#include "locale/date_locale.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "orders/order_list.h"
#include "orders/order_list_messages.h"
#include "reports/report_messages.h"
#include "users/role_masks.h"
#include "users/session.h"

#include <QDir>
#include <QStandardPaths>

namespace mendora {

namespace {

QString tr(QStringView text)
{
    return Locales().TranslateMessage(text);
}

// A range whose check box is off gives no bounds at all, and an empty side leaves only that side
// open.
DateBounds datesOf(const OrderFilterValues::Range& range)
{
    DateBounds bounds;
    if (!range.on)
        return bounds;
    if (!range.from.trimmed().isEmpty())
        bounds.from = parseDateText(range.from, DatesLocale());
    if (!range.to.trimmed().isEmpty())
        bounds.to = parseDateText(range.to, DatesLocale());
    return bounds;
}

// Gives no bound when the range is off or the box is blank. A box such as "12a" fails toLongLong
// and throws ConversionError with the typed text in its message.
std::optional<qint64> documentOf(bool on, const QString& typed)
{
    if (!on || typed.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 number = typed.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError(FormatMessage(tr(messages::NotADocumentNumber), {typed}));
    return number;
}

QString documentsFolder()
{
    // Falls back to the home folder when the platform reports no documents folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

ReportCommands::ReportCommands(Connection& connection, ReportListSource source, Session& session,
                               QuestionService& questions, ReportWindow& window)
    : m_connection(connection), m_source(std::move(source)), m_session(session),
      m_questions(questions), m_window(window)
{}

QString ReportCommands::ProposedWorkbook(const QDate& day)
{
    // The translated workbook name, a space, the day in YYYY-MM-DD form, then ".xlsx".
    return QDir(documentsFolder())
        .filePath(tr(report_messages::WorkbookName) + u' ' + day.toString(Qt::ISODate) +
                  QStringLiteral(".xlsx"));
}

QString ReportCommands::ProposedHtml()
{
    return QDir(documentsFolder()).filePath(QStringLiteral("Export.html"));
}

Money ReportCommands::totalToPay() const
{
    // Reuses the list's own SQL, whose parameters sql(&params) fills in, and joins the state and
    // user filters written against "listed", the alias TotalToPay gives the wrapped query.
    const OrderList& list = m_source.list;
    SqlParams params;
    const QString sql = list.query().sql(&params);
    OrderConditions conditions = list.stateFilter();
    conditions.append(list.userFilter());
    QString where = conditions.sqlCondition(QStringLiteral("listed"), params);
    if (list.showsMatches()) {
        // The search box narrows the list further than any condition says: its orders.
        const Dataset& orders = m_source.orders;
        const int id = orders.fieldIndex(QStringLiteral("id"));
        // The leading 0 keeps the IN list from being empty, so the SQL stays valid when the search
        // matches no order.
        QStringList ids{QStringLiteral("0")};
        for (int row = 0; row < orders.recordCount(); ++row)
            ids << QString::number(orders.valueAt(row, id).toLongLong());
        where = (where.isEmpty() ? QString() : where + QStringLiteral(" and ")) +
                QStringLiteral("( listed.id in (%1) )").arg(ids.join(u','));
    }
    return TotalToPay(m_connection, sql, where, params);
}

std::optional<TechnicianReportFilter> ReportCommands::technicianFilter()
{
    const OrderFilterValues values = m_source.filter();
    // An id of 0 counts as no technician chosen.
    if (!values.technician.on || values.technician.id == 0) {
        m_questions.ask(tr(report_messages::NoTechnician), MessageKind::Information, OkButton);
        return std::nullopt;
    }
    const TCurrentUser& user = m_session.user();
    // Users may see their own report; seeing another technician's report needs the Administrator
    // role.
    if (values.technician.id != user.Id.toInt() && !user.HasRole(roles::Administrator)) {
        m_questions.ask(tr(report_messages::CannotView) + QStringLiteral(" \r\n") +
                            tr(report_messages::NoRightsToView),
                        MessageKind::Warning, OkButton);
        return std::nullopt;
    }
    TechnicianReportFilter t;
    t.id = values.technician.id;
    t.name = values.technician.name;
    t.received = datesOf(values.accepted);
    t.issued = datesOf(values.issued);
    t.repaired = datesOf(values.repaired);
    t.documentFrom = documentOf(values.document.on, values.document.from);
    t.documentTo = documentOf(values.document.on, values.document.to);
    // The views of one flag of the list: not done, new cost, guarantee, refused.
    const qint64 flag = m_source.list.query().flag;
    // Any other list view leaves the flag unset, so the report does not filter on a flag.
    if (flag == order::flag::NotDone || flag == order::flag::NewCost ||
        flag == order::flag::Guarantee || flag == order::flag::Refused)
        t.flag = flag;
    return t;
}

std::optional<ReportRequest> ReportCommands::request(ReportKind kind, bool history)
{
    ReportRequest r;
    r.kind = kind;
    // The simplified report never carries history, whatever the caller asks.
    r.history = history && kind != ReportKind::Simplified;
    r.printed = QDateTime::currentDateTime();
    r.server = m_connection.params();
    if (kind == ReportKind::Technician) {
        const std::optional<TechnicianReportFilter> technician = technicianFilter();
        if (!technician)
            return std::nullopt;
        r.technician = *technician;
        return r;
    }
    const Dataset& orders = m_source.orders;
    // A closed dataset leaves orderIds empty; the ids otherwise follow the list's row order.
    if (orders.isOpen()) {
        const int id = orders.fieldIndex(QStringLiteral("id"));
        r.orderIds.reserve(orders.recordCount());
        for (int row = 0; row < orders.recordCount(); ++row)
            r.orderIds << orders.valueAt(row, id).toLongLong();
    }
    r.totalToPay = totalToPay();
    return r;
}

void ReportCommands::RunReport(ReportKind kind, ReportOutput output)
{
    bool history = true;
    // Only the general workbook asks this question, and ticking its box turns history off. Cancel
    // or any answer other than Ok or Yes ends the command.
    if (kind == ReportKind::General && output == ReportOutput::Excel) {
        const MessageResult answer =
            m_questions.ask(tr(report_messages::Preparing), MessageKind::Confirmation,
                            OkCancelButtons, QString(), tr(report_messages::WithoutHistory));
        if (answer != MessageResult::Ok && answer != MessageResult::Yes)
            return;
        history = !m_questions.askBoxChecked();
    }
    const std::optional<ReportRequest> r = request(kind, history);
    if (!r)
        return;
    switch (output) {
    case ReportOutput::Preview:
        m_window.showPreview(*r);
        return;
    case ReportOutput::Excel:
        // The simplified report has no workbook, so this choice ends without telling the user.
        if (kind == ReportKind::Simplified)
            return;
        // The workbook opens with the desktop's program once it is written; the HTML file below
        // does not open.
        if (const std::optional<QString> file =
                m_window.chooseFile(ReportFormat::Xlsx, ProposedWorkbook(QDate::currentDate())))
            m_window.exportReport(*r, ReportFormat::Xlsx, *file, true);
        return;
    case ReportOutput::Html:
        if (const std::optional<QString> file =
                m_window.chooseFile(ReportFormat::Html, ProposedHtml()))
            m_window.exportReport(*r, ReportFormat::Html, *file, false);
        return;
    }
}

} // namespace mendora

/*
 * Shows, in a four-column table, the log of the order that the target callback names, and resends
 * a chosen row through SmsModule. The form reads nothing until bind supplies the module,
 * connection, question service and target. After that it rereads the log whenever it is shown or
 * the module reports a change for the same order. fill rebuilds the table from m_entries, and also
 * runs on a language change.
 */
#include "sms/sms_log_form.h"

#include "locale/date_locale.h"
#include "locale/locales.h"
#include "locale/text_registration.h"
#include "sms/send_sms_form.h"
#include "sms/sms_module.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mendora {

namespace {
// These are the header texts in the base language. Their count sets the number of columns, and
// their order must match the cells built in fill.
constexpr QStringView Columns[] = {u"Час", u"Номер", u"Текст", u"Результат"};
constexpr QStringView Sent = u"Надіслано";
} // namespace

TSmsLogForm::TSmsLogForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SmsLogPanel"));
    m_caption = new QLabel(QStringLiteral("Повідомлення SMS"), this);
    m_table = new QTableWidget(0, int(std::size(Columns)), this);
    m_table->setObjectName(QStringLiteral("SmsLogGrid"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_caption->setBuddy(m_table);
    SetAccessibleCaption(m_table, u"Повідомлення SMS", false);
    m_again = new QPushButton(QStringLiteral("Надіслати ще раз"), this);
    m_again->setObjectName(QStringLiteral("SendAgainButton"));
    m_again->setEnabled(false);
    auto* top = new QHBoxLayout;
    top->addWidget(m_caption, 1);
    top->addWidget(m_again);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    connect(m_again, &QPushButton::clicked, this, &TSmsLogForm::sendAgain);
    // Resending needs both a chosen row and a bound module.
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            [this] { m_again->setEnabled(m_table->currentRow() >= 0 && m_sms); });

    TextRegistration registration;
    // A language change rebuilds the table, so the headers and the result texts follow the new
    // language.
    registration.label(m_caption).button(m_again).message(Sent).onLanguageChange(
        this, [this] { fill(); });
    for (QStringView column : Columns)
        registration.message(column);
    // This runs with no entries yet, so the headers appear before any order is read.
    fill();
}

void TSmsLogForm::bind(SmsModule& sms, Connection& connection, QuestionService& questions,
                       std::function<TSmsOrderTarget()> target)
{
    m_sms = &sms;
    m_connection = &connection;
    m_questions = &questions;
    m_target = std::move(target);
    // Log changes of other orders are ignored, and the notified flag is not used here.
    connect(&sms, &SmsModule::orderLogChanged, this, [this](int orderId) {
        if (orderId == m_orderId)
            refresh();
    });
}

void TSmsLogForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void TSmsLogForm::refresh()
{
    m_entries.clear();
    // A missing target, an empty id or an id that is not a number all give 0, which means no
    // order: the table is emptied and nothing is read.
    m_orderId = m_target ? m_target().id.toInt() : 0;
    if (m_orderId > 0 && m_connection) {
        // m_entries was cleared above, so a read that does not complete leaves the table empty.
        RunReported(*m_questions, failures::Read,
                    [this] { m_entries = OrderSmsLog(*m_connection, m_orderId); });
    }
    fill();
}

void TSmsLogForm::fill()
{
    QStringList titles;
    for (QStringView column : Columns)
        titles << Locales().TranslateMessage(column);
    m_table->setHorizontalHeaderLabels(titles);
    m_table->setRowCount(int(m_entries.size()));
    const QLocale locale = DatesLocale();
    for (int row = 0; row < int(m_entries.size()); ++row) {
        const SmsLogEntry& entry = m_entries.at(row);
        // A failure is stored in the base language and translated only here, so old rows follow
        // the current language.
        const QString result = entry.result ? Locales().TranslateMessage(Sent)
                                            : Locales().TranslateMessage(entry.failure);
        const QString cells[] = {locale.toString(entry.sent, QLocale::ShortFormat),
                                 entry.phoneNumber, entry.text, result};
        for (int column = 0; column < int(std::size(cells)); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // An unconfirmed message is drawn in a separate colour across its whole row.
            if (!entry.result)
                item->setForeground(QColor(0xC0, 0x20, 0x20));
            // The text and result columns can be longer than their cells, so they also show as
            // tooltips.
            if (column == 2 || column == 3)
                item->setToolTip(cells[column]);
            m_table->setItem(row, column, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_again->setEnabled(m_sms && m_table->currentRow() >= 0);
}

void TSmsLogForm::sendAgain()
{
    const int row = m_table->currentRow();
    if (!m_sms || row < 0 || row >= m_entries.size())
        return;
    const TSmsOrderTarget target = m_target();
    // The card may have moved to another order since this log was read; the old rows are then not
    // sent.
    if (target.id.toInt() != m_orderId)
        return;
    const SmsLogEntry& entry = m_entries.at(row);
    TShortMessage message;
    message.sourceOrderId = target.id;
    // The order's own number is recognised by exact text equality with its contacts. Any other
    // number leaves orderId empty, so the resend is logged under the order but does not change its
    // last-notification date.
    if (entry.phoneNumber == target.contacts)
        message.orderId = target.id;
    message.phoneNumber = entry.phoneNumber;
    message.text = entry.text;
    m_sms->send(message);
}

} // namespace mendora

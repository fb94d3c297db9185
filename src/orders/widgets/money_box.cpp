/*
 * Ties line edits to dataset fields. MoneyBox shows a stored amount as text, then parses and
 * writes it back when editing ends, reporting bad input or a failed write. ShownValue fills a
 * read-only box through a formatter whenever the dataset's state, row or data changes.
 * m_committing keeps a box's own write and dialogs from refreshing it midway.
 */
#include "orders/widgets/money_box.h"

#include "data/dataset.h"
#include "data/money.h"
#include "locale/date_locale.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "orders/order_messages.h"
#include "ui/command_errors.h"
#include "ui/question_service.h"

#include <QDate>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTimer>

namespace mendora {

MoneyBox::MoneyBox(QLineEdit* box, Dataset* dataset, const QString& field,
                   QuestionService* questions, QObject* parent)
    : QObject(parent), m_box(box), m_dataset(dataset), m_field(field), m_questions(questions)
{
    connect(dataset, &Dataset::dataChanged, this, [this](int changed) {
        // A negative index counts as a change of every field; changes to other fields leave the
        // box alone.
        if (!m_committing && (changed < 0 || changed == m_dataset->fieldIndex(m_field)))
            show();
    });
    connect(dataset, &Dataset::stateChanged, this, &MoneyBox::show);
    connect(dataset, &Dataset::afterCancel, this, &MoneyBox::show);
    connect(box, &QLineEdit::editingFinished, this, [this] {
        if (!m_box->isReadOnly())
            commit();
    });
    box->installEventFilter(this);
    show();
}

// Entering the box (Tab or a click) selects its amount, so that typing replaces it.
bool MoneyBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::FocusIn && !m_box->isReadOnly()) {
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, m_box, [box = m_box] {
            // The focus is checked again when the call runs, since it may have moved on by then.
            if (box && box->hasFocus())
                box->selectAll();
        });
    }
    return QObject::eventFilter(watched, event);
}

QString MoneyBox::storedText() const
{
    // Gives empty text when there is no dataset, it is closed, it has no row outside an insert or
    // edit, or the field is null.
    if (!m_dataset || !m_dataset->isOpen() || (m_dataset->isEmpty() && !m_dataset->isEditing()) ||
        m_dataset->isNull(m_field))
        return {};
    return moneyText(moneyOf(m_dataset->value(m_field)));
}

void MoneyBox::show()
{
    if (m_box && !m_committing)
        m_box->setText(storedText());
}

bool MoneyBox::commit()
{
    if (!m_box || !m_dataset || m_committing)
        return true;
    const QString typed = m_box->text();
    // Text that still matches the formatted stored amount writes nothing, so merely leaving the
    // box never changes the row.
    if (typed == storedText())
        return true;
    const bool hasRow = m_dataset->isOpen() && (m_dataset->isEditing() || !m_dataset->isEmpty());
    // With no row to write to, the box goes back to the stored text and the commit counts as done.
    if (!hasRow) {
        show();
        return true;
    }
    const std::optional<Money> amount =
        typed.trimmed().isEmpty() ? std::optional<Money>(Money()) : parseMoneyText(typed);
    if (!amount) {
        {
            // Held true across the dialog, so dataChanged and show leave the typed text in place
            // while the message is up.
            const QScopedValueRollback committing(m_committing, true);
            QString message = amountTooLargeMessage(typed);
            // The too-large message comes first; only when it is empty is the plain message
            // formatted with the typed text.
            if (message.isEmpty())
                message = FormatMessage(Locales().TranslateMessage(messages::NotAnAmount), {typed});
            if (m_questions)
                m_questions->ask(message, MessageKind::Error, OkButton);
        }
        show();
        return false;
    }
    bool written = false;
    {
        const QScopedValueRollback committing(m_committing, true);
        const auto write = [&] { m_dataset->setValue(m_field, QVariant::fromValue(*amount)); };
        // Without a question service, the write runs unreported and counts as done.
        written = m_questions ? RunReported(*m_questions, failures::Save, write) : (write(), true);
    }
    show();
    return written;
}

namespace {

bool hasRow(const Dataset& dataset)
{
    return dataset.isOpen() && (dataset.isEditing() || !dataset.isEmpty());
}

} // namespace

ShownValue::ShownValue(QLineEdit* box, Dataset* dataset, Format format, QObject* parent)
    : QObject(parent), m_box(box), m_dataset(dataset), m_format(std::move(format))
{
    box->setReadOnly(true);
    for (auto signal : {&Dataset::stateChanged, &Dataset::afterOpen, &Dataset::afterClose,
                        &Dataset::afterCancel, &Dataset::afterScroll})
        connect(dataset, signal, this, &ShownValue::show);
    connect(dataset, &Dataset::dataChanged, this, &ShownValue::show);
    show();
}

void ShownValue::show()
{
    if (!m_box)
        return;
    // Shows empty text when there is no dataset or no row; the cursor then returns to the start so
    // a long value shows its beginning.
    m_box->setText(m_dataset && hasRow(*m_dataset) ? m_format(*m_dataset) : QString());
    m_box->setCursorPosition(0);
}

ShownValue::Format ShownValue::amount(const QString& field)
{
    return [field](const Dataset& rows) {
        return rows.isNull(field) ? QString() : moneyText(moneyOf(rows.value(field)));
    };
}

ShownValue::Format ShownValue::date(const QString& field)
{
    return [field](const Dataset& rows) {
        const QVariant value = rows.value(field);
        // Accepts a date-time or a date value; anything that yields an invalid date shows as
        // empty.
        const QDate day =
            value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        return day.isValid() ? DatesLocale().toString(day, QLocale::ShortFormat) : QString();
    };
}

ShownValue::Format ShownValue::text(const QString& field)
{
    return [field](const Dataset& rows) { return rows.text(field); };
}

} // namespace mendora

#include "data/widgets/field_binding.h"

#include "data/dataset.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace mendora {

namespace {

const QString StoredBreak = QStringLiteral("\r\n");

} // namespace

FieldBinding::FieldBinding(Dataset* dataset, QObject* parent) : QObject(parent), m_dataset(dataset)
{
    connect(dataset, &Dataset::dataChanged, this, [this](int field) {
        // Typing into a box changes its own field; showing it again would move the cursor.
        if (field < 0 || !m_dataset->isEditing())
            showRow();
    });
    connect(dataset, &Dataset::stateChanged, this, &FieldBinding::showRow);
    connect(dataset, &Dataset::afterCancel, this, &FieldBinding::showRow);
}

void FieldBinding::bind(QLineEdit* edit, const QString& field)
{
    m_bindings.append({edit, field, [edit](const QString& text) {
                           if (edit->text() != text)
                               edit->setText(text);
                       }});
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { write(field, text); });
    showRow();
}

void FieldBinding::bind(QPlainTextEdit* memo, const QString& field)
{
    m_bindings.append({memo, field, [memo](QString text) {
                           text.replace(StoredBreak, QStringLiteral("\n"));
                           if (memo->toPlainText() != text)
                               memo->setPlainText(text);
                       }});
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, field] {
        if (!m_showing)
            write(field, memo->toPlainText().replace(QStringLiteral("\n"), StoredBreak));
    });
    showRow();
}

void FieldBinding::bind(QCheckBox* box, const QString& field, const QString& checkedText,
                        const QString& uncheckedText)
{
    m_bindings.append({box, field, [box, checkedText](const QString& text) {
                           box->setChecked(text == checkedText);
                       }});
    connect(box, &QCheckBox::clicked, this, [this, field, checkedText, uncheckedText](bool on) {
        write(field, on ? checkedText : uncheckedText);
    });
    showRow();
}

bool FieldBinding::hasRow() const
{
    return m_dataset && m_dataset->isOpen() && (m_dataset->isEditing() || !m_dataset->isEmpty());
}

void FieldBinding::showRow()
{
    // While a control writes, the dataset's echo would put back the text before the change.
    if (m_showing)
        return;
    const QScopedValueRollback showing(m_showing, true);
    const bool shown = hasRow();
    for (const Binding& binding : std::as_const(m_bindings)) {
        if (binding.control)
            binding.show(shown ? m_dataset->text(binding.field) : QString());
    }
    Q_EMIT rowShown(shown);
}

void FieldBinding::write(const QString& field, const QString& text)
{
    // Editing with no row would add one.
    if (m_showing)
        return;
    if (!hasRow()) {
        showRow();
        return;
    }
    // Nothing to write must not put the row into edit mode.
    if (text == m_dataset->text(field))
        return;
    const QScopedValueRollback showing(m_showing, true);
    m_dataset->setValue(field, text);
}

} // namespace mendora

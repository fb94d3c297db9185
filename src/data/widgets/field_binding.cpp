#include "data/widgets/field_binding.h"

#include "data/database_error.h"
#include "data/dataset.h"

#include <algorithm>
#include <climits>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

namespace mendora {

namespace {

const QString StoredBreak = QStringLiteral("\r\n");
// What a line edit takes when nothing limits it.
constexpr qint64 DefaultMaxLength = 32767;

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
    const qsizetype index = m_bindings.size();
    m_bindings.append({edit, field,
                       [edit](const QString& text) {
                           if (edit->text() != text)
                               edit->setText(text);
                       },
                       [edit](const ColumnLimit& limit) {
                           // The box counts UTF-16 units, so a character beyond the basic
                           // plane takes two: it stops early rather than late.
                           const qint64 characters =
                               limit.characters >= 0 ? limit.characters : DefaultMaxLength;
                           edit->setMaxLength(int(std::min<qint64>(characters, INT_MAX)));
                       }});
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field, index](const QString& text) {
        // The length stops typing and pasting at the characters a column holds; a TEXT column
        // may run out of bytes before that.
        const ColumnLimit limit = m_bindings.at(index).columnLimit;
        if (!limit.fits(text)) {
            const QString fitting = limit.fitted(text);
            edit->setText(fitting);
            write(field, fitting);
            return;
        }
        write(field, text);
    });
    showRow();
}

void FieldBinding::bind(QPlainTextEdit* memo, const QString& field)
{
    const qsizetype index = m_bindings.size();
    m_bindings.append({memo, field, [memo](QString text) {
                           text.replace(StoredBreak, QStringLiteral("\n"));
                           if (memo->toPlainText() != text)
                               memo->setPlainText(text);
                       }});
    connect(memo->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) {
                m_changedAt = position;
                m_changedLength = added;
            });
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, field, index] {
        if (m_showing)
            return;
        // Cutting changes the text again, and that change writes it.
        if (cutToLimit(memo, m_bindings.at(index).columnLimit))
            return;
        write(field, memo->toPlainText().replace(QStringLiteral("\n"), StoredBreak));
    });
    showRow();
}

bool FieldBinding::cutToLimit(QPlainTextEdit* memo, const ColumnLimit& limit)
{
    const QString text = memo->toPlainText();
    if (limit.fits(text, /*breaksAsCrLf*/ true))
        return false;
    // Of what the change put in, the part that fits stays; when the rest is too long by
    // itself, the end of the whole text goes.
    const qsizetype start = std::clamp<qsizetype>(m_changedAt, 0, text.size());
    const qsizetype end =
        std::clamp<qsizetype>(qsizetype(m_changedAt) + m_changedLength, start, text.size());
    const QStringView view(text);
    const ColumnLimit::Size rest =
        limit.sizeOf(view.first(start), true) + limit.sizeOf(view.sliced(end), true);
    qsizetype from = 0;
    qsizetype to = text.size();
    if (limit.fits(rest) && end > start) {
        from = start + limit.fittingLength(view.sliced(start, end - start), rest, true);
        to = end;
    } else {
        from = limit.fittingLength(view, {}, true);
    }
    QTextCursor cursor(memo->document());
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    memo->setTextCursor(cursor);
    return true;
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

ColumnLimit FieldBinding::limitOf(const QString& field) const
{
    if (!m_dataset || !m_dataset->isOpen())
        return {};
    const int index = m_dataset->fieldIndex(field);
    if (index < 0)
        return {};
    const FieldInfo& info = m_dataset->fieldInfo(index);
    if (info.kind != FieldKind::Text)
        return {};
    try {
        return m_dataset->connection().columnLimit(info.table, info.column);
    } catch (const DatabaseError&) {
        // Without the schema the box takes any text and the server judges it at the post.
        return {};
    }
}

void FieldBinding::showRow()
{
    // While a control writes, the dataset's echo would put back the text before the change.
    if (m_showing)
        return;
    const QScopedValueRollback showing(m_showing, true);
    const bool shown = hasRow();
    for (Binding& binding : m_bindings) {
        if (!binding.control)
            continue;
        if (shown)
            binding.columnLimit = limitOf(binding.field);
        if (binding.limit)
            binding.limit(binding.columnLimit);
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

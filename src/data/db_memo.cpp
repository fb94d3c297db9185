/*
 * Shows one field of the dataset's current row in a plain text editor and writes the user's edits
 * back to it. setDataField connects the dataset's change and close signals to load, and the
 * editor's textChanged to store. Line breaks are LF in the editor and CR LF in the dataset.
 */
#include "data/db_memo.h"

#include "data/dataset.h"

namespace mendora {

namespace {

const QString StoredBreak = QStringLiteral("\r\n");

} // namespace

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // setPlainText in load also emits textChanged, so store checks m_loading to avoid writing back
    // what was just read.
    connect(this, &QPlainTextEdit::textChanged, this, &TDBMemo::store);
}

void TDBMemo::setDataField(Dataset* dataset, const QString& field)
{
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    if (dataset) {
        connect(dataset, &Dataset::dataChanged, this, [this] { load(); });
        connect(dataset, &Dataset::afterClose, this, [this] { load(); });
    }
    load();
}

bool TDBMemo::hasRow() const
{
    return m_dataset && m_dataset->isOpen() && !m_dataset->isEmpty() &&
           m_dataset->hasField(m_field);
}

void TDBMemo::load()
{
    const bool row = hasRow();
    QString text = row ? m_dataset->text(m_field) : QString();
    text.replace(StoredBreak, QStringLiteral("\n"));
    setReadOnly(!row || m_dataset->isReadOnly());
    // An equal text is not set again, which keeps the cursor and emits no textChanged.
    if (text == toPlainText())
        return;
    m_loading = true;
    setPlainText(text);
    m_loading = false;
}

void TDBMemo::store()
{
    if (m_loading || !hasRow())
        return;
    QString text = toPlainText();
    text.replace(QStringLiteral("\n"), StoredBreak);
    if (text != m_dataset->text(m_field))
        m_dataset->setValue(m_field, text);
}

void TDBMemo::AppendLine(const QString& line)
{
    if (!hasRow())
        return;
    m_dataset->edit();
    QString text = m_dataset->text(m_field);
    // The break goes only between lines: an empty value plus "x" gives "x", while "a" plus "x"
    // gives "a", CR LF, "x".
    if (!text.isEmpty())
        text += StoredBreak;
    m_dataset->setValue(m_field, text + line);
}

} // namespace mendora

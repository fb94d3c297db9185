#include "data/widgets/db_memo.h"

#include "data/dataset.h"
#include "data/widgets/field_binding.h"

namespace mendora {

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
}

void TDBMemo::setDataField(Dataset* dataset, const QString& field)
{
    delete m_binding;
    m_binding = nullptr;
    m_dataset = dataset;
    m_field = field;
    if (!dataset) {
        clear();
        setReadOnly(true);
        return;
    }
    m_binding = new FieldBinding(dataset, this);
    connect(m_binding, &FieldBinding::rowShown, this,
            [this](bool hasRow) { setReadOnly(!hasRow || m_dataset->isReadOnly()); });
    m_binding->bind(this, field);
}

void TDBMemo::AppendLine(const QString& line)
{
    if (!m_binding || !m_binding->hasRow())
        return;
    m_dataset->edit();
    QString text = m_dataset->text(m_field);
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    // What does not fit the column is left out, as when typing.
    m_dataset->setValue(m_field, m_binding->limitOf(m_field).fitted(text + line));
    // A change of one field while editing is not shown by itself (it is taken for typing).
    m_binding->showRow();
}

} // namespace mendora

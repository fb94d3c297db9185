#pragma once

#include <QPlainTextEdit>
#include <QPointer>

namespace mendora {

class Dataset;
class FieldBinding;

// A text area bound to a text column of a dataset's current row. It shows the column as the
// row changes; typing puts the row into edit and writes the column (posting is left to the
// dataset's owners). Without a row to write to it is read-only.
class TDBMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TDBMemo(QWidget* parent = nullptr);

    void setDataField(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return m_dataset; }
    const QString& field() const { return m_field; }

    // Appends a line to the column (after a line break unless it is empty), in edit mode.
    // Nothing happens while there is no row to write to.
    void AppendLine(const QString& line);

private:
    QPointer<Dataset> m_dataset;
    QString m_field;
    FieldBinding* m_binding = nullptr;
};

} // namespace mendora

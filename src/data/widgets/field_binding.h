#pragma once

#include <functional>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace mendora {

class Dataset;

// Binds edit boxes, memos and tick boxes to fields of a dataset's current row: they show the
// row (the edit buffer while editing) and the user's changes go into it, putting the row into
// edit mode. Changes made by the program to the controls are not written back. With no row
// to show the controls are emptied and do not write.
class FieldBinding : public QObject
{
    Q_OBJECT

public:
    explicit FieldBinding(Dataset* dataset, QObject* parent = nullptr);

    void bind(QLineEdit* edit, const QString& field);
    // Line breaks are stored as CR LF, as the old desks store them.
    void bind(QPlainTextEdit* memo, const QString& field);
    // The tick box is ticked when the field reads `checkedText`; a click writes
    // `checkedText` or `uncheckedText`.
    void bind(QCheckBox* box, const QString& field, const QString& checkedText,
              const QString& uncheckedText);

    // Shows the current row in every bound control.
    void showRow();
    // Whether there is a row to show and write: an open dataset with rows, or one being edited.
    bool hasRow() const;

Q_SIGNALS:
    // The controls were filled, from a row or (without one) emptied.
    void rowShown(bool hasRow);

private:
    struct Binding
    {
        QPointer<QWidget> control;
        QString field;
        std::function<void(const QString&)> show;
    };

    void write(const QString& field, const QString& text);

    QPointer<Dataset> m_dataset;
    QList<Binding> m_bindings;
    bool m_showing = false;
};

} // namespace mendora

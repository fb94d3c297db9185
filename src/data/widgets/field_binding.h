#pragma once

#include "data/column_limit.h"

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
//
// Edit boxes and memos take no more text than their column holds (see ColumnLimit, read once
// per table through the dataset's connection): typing stops at the limit and a paste keeps
// what fits, so a post never fails for a text that is too long.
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
    // How much text the field's column holds; no limit while the dataset is closed or when
    // the field is no column of a table.
    ColumnLimit limitOf(const QString& field) const;

Q_SIGNALS:
    // The controls were filled, from a row or (without one) emptied.
    void rowShown(bool hasRow);

private:
    struct Binding
    {
        QPointer<QWidget> control;
        QString field;
        std::function<void(const QString&)> show;
        // Gives the control its column's limit before a row is shown.
        std::function<void(const ColumnLimit&)> limit = {};
        ColumnLimit columnLimit = {};
    };

    void write(const QString& field, const QString& text);
    // Cuts what the last change of a memo put in beyond its column's limit; false when the
    // text fits.
    bool cutToLimit(QPlainTextEdit* memo, const ColumnLimit& limit);

    QPointer<Dataset> m_dataset;
    QList<Binding> m_bindings;
    bool m_showing = false;
    // Where the last change of a memo put its text: position and length.
    int m_changedAt = 0;
    int m_changedLength = 0;
};

} // namespace mendora

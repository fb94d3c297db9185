#pragma once

#include <functional>
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;

namespace mendora {

class Dataset;
class QuestionService;

// Binds an edit box to a money column of a dataset's current row. The box shows the amount
// with the user's decimal separator; what the user typed is taken when the box is left or
// Enter is pressed: an amount goes into the row exactly (putting it into edit), anything
// else is refused with a message and the box shows the stored amount again. Entering the box
// selects its amount, so that typing replaces it. A read-only box only shows.
class MoneyBox : public QObject
{
    Q_OBJECT

public:
    MoneyBox(QLineEdit* box, Dataset* dataset, const QString& field, QuestionService* questions,
             QObject* parent = nullptr);

    QLineEdit* box() const { return m_box; }
    // Shows the current row's amount (empty with no row).
    void show();
    // Takes what the user typed; returns false when it was refused.
    bool commit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString storedText() const;

    QPointer<QLineEdit> m_box;
    QPointer<Dataset> m_dataset;
    QString m_field;
    QuestionService* m_questions;
    bool m_committing = false;
};

// Shows in a read-only box what `format` makes of a dataset's current row (empty with no
// row), again whenever the row or its data change.
class ShownValue : public QObject
{
    Q_OBJECT

public:
    using Format = std::function<QString(const Dataset&)>;
    ShownValue(QLineEdit* box, Dataset* dataset, Format format, QObject* parent = nullptr);
    void show();

    // The usual formats: an amount of a money column, a date column, a text column.
    static Format amount(const QString& field);
    static Format date(const QString& field);
    static Format text(const QString& field);

private:
    QPointer<QLineEdit> m_box;
    QPointer<Dataset> m_dataset;
    Format m_format;
};

} // namespace mendora

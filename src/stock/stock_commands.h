#pragma once

#include "ui/question_service.h"

#include <optional>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace mendora {

struct StockDeskData;
class QuestionService;

// What the stock dialog does in each of its modes, on the desk's datasets: the stock list of
// the stock window, and the current order's cycles and fitted parts. The dialog only shows
// the fields and runs these; every question and message goes through `questions`.
class StockCommands
{
public:
    enum Mode
    {
        AddQuantity = 0, // to the current stock line
        Receive = 1,     // a part by its name, made when new
        Fit = 2,         // the current stock line to the order's current cycle
        Return = 3,      // the current fitted part back to stock (no dialog)
        WriteOff = 4,    // from the current stock line
    };

    // The dialog's fields as typed (the price and count with the user's separators).
    struct Fields
    {
        QString name;
        QString price;
        QString count;
    };

    StockCommands(StockDeskData& data, QuestionService& questions,
                  const QLocale& locale = QLocale());

    // The fields for a mode: the current stock line's name and price and a count of 1 for
    // AddQuantity, Fit and WriteOff; for Receive the name composed of `nameParts` (category,
    // brand, model; empty ones skipped), the price and count left as they were.
    void prepare(int mode, Fields& fields, const QStringList& nameParts = {}) const;
    // Runs the mode with the typed fields. True when the dialog closes; false when it stays
    // open (a refusal, a typing mistake, nothing to do).
    bool run(int mode, const Fields& fields);
    // "Повернути" of the order's parts list: asks, then returns the current fitted part.
    void returnCurrentPart();
    // The administrator's deletion of the current stock line (asks first).
    void deleteCurrentLine();

    // The price as the dialog shows it ("0,00").
    QString priceText(const QString& sqlAmount) const;

private:
    bool receive(int mode, const Fields& fields);
    bool fit(const Fields& fields);
    bool writeOff(const Fields& fields);
    bool returnPart();
    std::optional<qint64> count(const QString& text);
    void say(QStringView text, MessageKind kind);
    void refreshStockAt(qint64 lineId);
    int worker() const;

    StockDeskData& m_data;
    QuestionService& m_questions;
    QLocale m_locale;
};

} // namespace mendora

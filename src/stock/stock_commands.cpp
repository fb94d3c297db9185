/*
 * Carries out the stock dialog's modes and the stock and parts lists' return and delete actions on
 * the desk's datasets. run reconnects first, then sends the mode to receive, fit, returnPart or
 * writeOff. Each of these checks the typed price and count and calls a stock operation on the data
 * module's connection. It then re-reads the affected datasets inside ReadAgainAfterCommit and
 * moves them to the line or part just touched. The rows they act on are the current rows of the
 * stock list, the order's cycles and the fitted parts. Every message and question is translated
 * and shown through the QuestionService.
 */
#include "stock/stock_commands.h"

#include "catalogues/catalogues_module.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/money.h"
#include "data/order_states.h"
#include "data/transaction.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "orders/orders_module.h"
#include "stock/stock_desk_data.h"
#include "stock/stock_messages.h"
#include "stock/stock_module.h"
#include "stock/stock_operations.h"
#include "ui/question_service.h"
#include "users/session.h"

namespace mendora {

namespace {

// The key column, used both to read the current row's id and to move back to a row after a
// refresh.
const QString Id = QStringLiteral("id");

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

// A null or non-numeric id converts to 0.
qint64 currentId(const Dataset& rows)
{
    return rows.value(Id).toLongLong();
}

// A null, closed or empty dataset all mean there is nothing to act on, so the modes give up early
// and return false.
bool hasRows(const Dataset* rows)
{
    return rows && rows->isOpen() && !rows->isEmpty();
}

} // namespace

StockCommands::StockCommands(StockDeskData& data, QuestionService& questions, const QLocale& locale)
    : m_data(data), m_questions(questions), m_locale(locale)
{}

// An amount that is empty or cannot be parsed shows as zero in the locale's format.
QString StockCommands::priceText(const QString& sqlAmount) const
{
    return moneyText(moneyFromSqlText(sqlAmount).value_or(Money()), m_locale);
}

void StockCommands::prepare(int mode, Fields& fields, const QStringList& nameParts) const
{
    fields.name.clear();
    // The name parts are trimmed, blank ones are skipped and the rest are joined by single spaces:
    // {" Phone", "", "X1 "} gives "Phone X1". The price and count are filled only when they are
    // empty.
    if (mode == Receive) {
        QStringList parts;
        for (const QString& part : nameParts) {
            if (!part.trimmed().isEmpty())
                parts << part.trimmed();
        }
        fields.name = parts.join(u' ');
        if (fields.price.isEmpty())
            fields.price = moneyText(Money(), m_locale);
        if (fields.count.isEmpty())
            fields.count = QStringLiteral("1");
        return;
    }
    // The other modes take the name and price from the current stock line; with no line they get
    // an empty name and a zero price. The count always goes back to 1.
    const Dataset* stock = m_data.stock.stockList();
    const bool any = hasRows(stock);
    fields.name = any ? stock->text(QStringLiteral("name")) : QString();
    fields.price = priceText(any ? stock->text(QStringLiteral("costrepair")) : QString());
    fields.count = QStringLiteral("1");
}

bool StockCommands::run(int mode, const Fields& fields)
{
    // A session the server dropped is replaced before anything is read or written.
    m_data.dm.EnsureConnected();
    // AddQuantity and Receive share one path; an unknown mode does nothing and keeps the dialog
    // open.
    switch (mode) {
    case AddQuantity:
    case Receive:
        return receive(mode, fields);
    case Fit:
        return fit(fields);
    case Return:
        return returnPart();
    case WriteOff:
        return writeOff(fields);
    default:
        return false;
    }
}

void StockCommands::say(QStringView text, MessageKind kind)
{
    m_questions.ask(translated(text), kind, OkButton);
}

// The id of the session's user, passed to each stock operation.
int StockCommands::worker() const
{
    return m_data.session.user().Id.toInt();
}

// A whole quantity of at least 1; anything else is said and refused.
std::optional<qint64> StockCommands::count(const QString& text)
{
    // Text that cannot be parsed is echoed back trimmed in the warning; a parsed value below 1,
    // such as "0" or "-3", gets the choose-a-count warning instead.
    const std::optional<qint64> count = parseCountText(text, m_locale);
    if (!count) {
        m_questions.ask(FormatMessage(translated(stock_messages::BadCount), {text.trimmed()}),
                        MessageKind::Warning, OkButton);
        return std::nullopt;
    }
    if (*count < 1) {
        say(stock_messages::ChooseCount, MessageKind::Warning);
        return std::nullopt;
    }
    return count;
}

// A closed list is left untouched. A lineId of 0 refreshes without moving the cursor, which is
// used when the line no longer exists.
void StockCommands::refreshStockAt(qint64 lineId)
{
    Dataset* stock = m_data.stock.stockList();
    if (!stock->isOpen())
        return;
    stock->refresh();
    if (lineId)
        stock->locate(Id, lineId);
}

// The checks run in this order: a current line (AddQuantity only), the price, the sign of the
// price, the count, and then the name (Receive only). The first failure warns and keeps the dialog
// open.
bool StockCommands::receive(int mode, const Fields& fields)
{
    Dataset* stock = m_data.stock.stockList();
    if (mode == AddQuantity && !hasRows(stock))
        return false;
    const std::optional<Money> price = parseMoneyText(fields.price, m_locale);
    if (!price) {
        // A price too large gets its own message; any other parse failure shows the typed text
        // with a sample amount formatted in the locale.
        QString message = amountTooLargeMessage(fields.price, m_locale);
        if (message.isEmpty())
            message = FormatMessage(
                translated(stock_messages::BadPrice),
                {fields.price.trimmed(), moneyText(Money::fromKopecks(12050), m_locale)});
        m_questions.ask(message, MessageKind::Warning, OkButton);
        return false;
    }
    if (*price < Money()) {
        say(stock_messages::NegativePrice, MessageKind::Warning);
        return false;
    }
    const std::optional<qint64> units = count(fields.count);
    if (!units)
        return false;
    Connection& connection = m_data.dm.connection();
    qint64 lineId = 0;
    if (mode == AddQuantity) {
        const auto receipt =
            AddToStockLine(connection, currentId(*stock), *price, *units, worker());
        // A missing receipt means the line vanished; the list is re-read and true is returned, so
        // the dialog closes.
        if (!receipt) {
            refreshStockAt(0);
            say(stock_messages::LineGone, MessageKind::Warning);
            return true;
        }
        lineId = receipt->lineId;
    } else {
        if (fields.name.trimmed().isEmpty()) {
            say(stock_messages::EmptyName, MessageKind::Warning);
            return false;
        }
        lineId = ReceiveStock(connection, fields.name, *price, *units, worker()).lineId;
    }
    ReadAgainAfterCommit([&] { refreshStockAt(lineId); });
    say(stock_messages::Added, MessageKind::Information);
    return true;
}

// Fitting needs both a current cycle and a current stock line.
bool StockCommands::fit(const Fields& fields)
{
    OrdersModule& orders = m_data.orders;
    Dataset* cycles = orders.cycles();
    Dataset* stock = m_data.stock.stockList();
    if (!hasRows(cycles) || !hasRows(stock))
        return false;
    const std::optional<qint64> units = count(fields.count);
    if (!units)
        return false;
    bool warranty = false;
    // The warranty question is asked only when the cycle's flags have the Guarantee bit. Answering
    // "No" still fits the part, without warranty.
    if (cycles->value(QStringLiteral("stateextended")).toLongLong() & order::flag::Guarantee)
        warranty = m_questions.ask(translated(stock_messages::WarrantyQuestion),
                                   MessageKind::Confirmation, YesNoButtons) == MessageResult::Yes;
    // What the card holds unsaved goes first, so the roll-up adds to the works as typed.
    orders.postCommandDatasets();
    const qint64 cycleId = currentId(*cycles);
    const qint64 lineId = currentId(*stock);
    const FitResult result =
        FitPart(m_data.dm.connection(), cycleId, lineId, *units, warranty, worker());
    // Each failure re-reads what may be stale and keeps the dialog open; only Fitted goes on.
    switch (result.outcome) {
    case FitOutcome::NoCycle:
        cycles->refresh();
        say(stock_messages::NoCycle, MessageKind::Warning);
        return false;
    case FitOutcome::CycleClosed:
        // Another desk may have issued the phone since the card was read.
        orders.list()->refresh();
        cycles->refresh();
        say(stock_messages::CycleClosed, MessageKind::Warning);
        return false;
    case FitOutcome::NoLine:
        refreshStockAt(0);
        say(stock_messages::LineGone, MessageKind::Warning);
        return false;
    case FitOutcome::NotEnough:
        refreshStockAt(lineId);
        say(stock_messages::NotEnough, MessageKind::Warning);
        return false;
    case FitOutcome::Fitted:
        break;
    }
    // After fitting, the cycles, the fitted parts (placed on the new part) and the stock line are
    // re-read; no message is shown on success.
    ReadAgainAfterCommit([&] {
        cycles->refresh();
        Dataset* parts = orders.fittedParts();
        if (parts->isOpen()) {
            parts->refresh();
            parts->locate(Id, result.partId);
        }
        refreshStockAt(lineId);
    });
    return true;
}

// This path does not go through run, so it reconnects itself. It does nothing without a fitted
// part or when the question is not answered Yes.
void StockCommands::returnCurrentPart()
{
    m_data.dm.EnsureConnected();
    if (!hasRows(m_data.orders.fittedParts()))
        return;
    if (m_questions.ask(translated(stock_messages::ReturnQuestion), MessageKind::Confirmation,
                        YesNoButtons) != MessageResult::Yes)
        return;
    returnPart();
}

// Pending edits are posted before the return. The parts and cycles are re-read whatever the
// outcome, because either may have changed.
bool StockCommands::returnPart()
{
    OrdersModule& orders = m_data.orders;
    Dataset* parts = orders.fittedParts();
    if (!hasRows(parts))
        return false;
    orders.postCommandDatasets();
    const auto result = ReturnPart(m_data.dm.connection(), currentId(*parts), worker());
    ReadAgainAfterCommit([&] {
        parts->refresh();
        if (orders.cycles()->isOpen())
            orders.cycles()->refresh();
    });
    if (!result) {
        say(stock_messages::PartGone, MessageKind::Warning);
        return false;
    }
    if (result->cycleClosed) {
        say(stock_messages::CycleClosed, MessageKind::Warning);
        return false;
    }
    ReadAgainAfterCommit([&] { refreshStockAt(result->lineId); });
    say(stock_messages::Returned, MessageKind::Information);
    return true;
}

// StockOnLine reads how much the line holds before anything is written; a missing line warns,
// re-reads the list and keeps the dialog open.
bool StockCommands::writeOff(const Fields& fields)
{
    Dataset* stock = m_data.stock.stockList();
    if (!hasRows(stock))
        return false;
    const std::optional<qint64> units = count(fields.count);
    if (!units)
        return false;
    const qint64 lineId = currentId(*stock);
    Connection& connection = m_data.dm.connection();
    const WriteOffResult held = StockOnLine(connection, lineId);
    if (!held.found) {
        say(stock_messages::LineGone, MessageKind::Warning);
        refreshStockAt(0);
        return false;
    }
    // Emptying the line is asked first, saying how much goes; "Ні" changes nothing. The
    // write-off itself re-reads the line under its lock.
    if (!held.isEmpty() && *units >= *held.remaining) {
        const QString question =
            FormatMessage(translated(stock_messages::WriteOffQuestion),
                          {QString::number(*held.remaining), stock->text(QStringLiteral("name"))});
        if (m_questions.ask(question, MessageKind::Confirmation, YesNoButtons) !=
            MessageResult::Yes)
            return false;
    }
    // A line that is already empty skips the write-off; an emptied line then offers deletion. From
    // here on true is returned, so the dialog closes even if deletion is declined.
    const WriteOffResult result =
        held.isEmpty() ? held : WriteOffStock(connection, lineId, *units, worker());
    if (result.isEmpty() &&
        m_questions.ask(translated(stock_messages::DeleteLineQuestion), MessageKind::Confirmation,
                        YesNoButtons) == MessageResult::Yes)
        DeleteEmptyStockLine(connection, lineId, worker());
    refreshStockAt(lineId);
    return true;
}

// The line is deleted after a Yes, and the list is re-read without moving, since the line is gone.
void StockCommands::deleteCurrentLine()
{
    Dataset* stock = m_data.stock.stockList();
    if (!hasRows(stock))
        return;
    if (m_questions.ask(translated(stock_messages::DeleteLineQuestion), MessageKind::Confirmation,
                        YesNoButtons) != MessageResult::Yes)
        return;
    DeleteStockLine(m_data.dm.connection(), currentId(*stock), worker());
    refreshStockAt(0);
}

} // namespace mendora

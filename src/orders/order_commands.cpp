/*
 * Carries out the order desk's state commands (accept, start, complete, issue, credit, return),
 * the menu commands that set flags, costs or client notes, and the deletion of orders and cycles.
 * A command first asks all its questions against a snapshot of the current list row (SeenOrder),
 * and only then runs its writes through writeLocked. writeLocked locks the order and its latest
 * cycle, checks again the state, flags and the user's rights, and throws OrderChanged or
 * RightsWithdrawn when any of them moved. writeAll runs the writes in a transaction and retries a
 * duplicate document number. On any failure it cancels pending edits, reads the shown datasets
 * again and tells the user. The datasets are shared with the window, so commands also move their
 * cursors.
 */
#include "orders/order_commands.h"

#include "catalogues/catalogues_module.h"
#include "catalogues/device_types.h"
#include "clients/client_catalogue.h"
#include "clients/client_group_cache.h"
#include "clients/clients_module.h"
#include "data/conversion_error.h"
#include "data/data_module.h"
#include "data/database_error.h"
#include "data/money.h"
#include "data/order_states.h"
#include "data/transaction.h"
#include "locale/date_locale.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/program_messages.h"
#include "orders/document_number.h"
#include "orders/logged_in_order_user.h"
#include "orders/order_costs.h"
#include "orders/order_deadline.h"
#include "orders/order_messages.h"
#include "orders/orders_desk_data.h"
#include "orders/orders_module.h"
#include "settings/application_settings.h"
#include "ui/question_service.h"
#include "users/role_masks.h"
#include "users/session.h"
#include "users/users_module.h"

#include <algorithm>
#include <QDate>
#include <QLocale>
#include <QScopeGuard>
#include <QTime>

namespace mendora {

// What lockOrder found under the row locks; the writes of a command get it so that they can use
// the server's values, not the desk's.
struct OrderCommands::LockedOrder
{
    // The order's state as read under the lock; it also goes into OrderChanged when a later check
    // inside the writes fails.
    int state = 0;
    // Id of the order's newest cycle (highest id), or 0 when the order has no cycle.
    qint64 latestCycle = 0;
    // That cycle's costrepair; a null or unreadable value leaves the default Money.
    Money cycleRepair;
};

namespace {

// The server's answer to a second row with the same unique key.
constexpr unsigned int DuplicateKeyError = 1062;

// Column names used by many of the queries and datasets below.
const QString Id = QStringLiteral("id");
const QString StateMain = QStringLiteral("statemain");
const QString Memos = QStringLiteral("memos");

// Money as the questions and notes show it: with the user's decimal separator ("150,50").
QString moneyText(const QVariant& value)
{
    return mendora::moneyText(moneyOf(value));
}

// Puts the text in single quotes for the question texts, for example 150,50 becomes '150,50'.
QString quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

// Appends a line to a notes column, after a line break when it is not empty.
void appendNote(Dataset& dataset, const QString& line)
{
    // An empty notes column gets the line alone, with no leading line break.
    QString notes = dataset.text(Memos);
    if (!notes.isEmpty())
        notes += QStringLiteral("\r\n");
    dataset.setValue(Memos, notes + line);
}

// Formats the date in the default QLocale's short format, for the notes.
QString shortDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

// Thrown inside a command's transaction: another desk moved the order first (the state
// found; 0 when the order is gone), or the user's rights were withdrawn.
struct OrderChanged
{
    // 0 stands for an order row that no longer exists.
    int state = 0;
};
struct RightsWithdrawn
{
};

} // namespace

using namespace order;

// Keeps references only, so the data, question service and window must outlive the commands.
OrderCommands::OrderCommands(OrdersDeskData& data, QuestionService& questions,
                             OrderCommandWindow& window)
    : m_data(data), m_questions(questions), m_window(window)
{}

// The order user is built again from the session on each call, so a change of login shows at once.
OrderUser OrderCommands::user() const
{
    return OrderUserOf(m_data.session.user());
}

QString OrderCommands::translated(QStringView text) const
{
    return Locales().TranslateMessage(text);
}

// Always returns false, so that a command can end with `return refuse(...)`.
bool OrderCommands::refuse(QStringView message, MessageKind kind)
{
    m_questions.ask(translated(message), kind, OkButton);
    return false;
}

MessageResult OrderCommands::askUser(const QString& text, MessageKind kind, MessageButtons buttons,
                                     const QString& title, const QString& askText)
{
    const MessageResult answer = m_questions.ask(text, kind, buttons, title, askText);
    // A log-out (by hand or after the idle time) while the question was open ends the
    // command: nothing of it has been written, and nothing will be.
    return stillLoggedIn() ? answer : MessageResult::Cancel;
}

bool OrderCommands::confirm(const QString& question)
{
    return askUser(question, MessageKind::Confirmation, YesNoButtons) == MessageResult::Yes;
}

// Both the session and the order list are checked: a log-out is taken to close the list.
bool OrderCommands::stillLoggedIn() const
{
    return m_data.session.isLoggedIn() && m_data.orders.list()->isOpen();
}

void OrderCommands::postOwnDatasets()
{
    m_data.orders.postCommandDatasets();
}

bool OrderCommands::hasOrders() const
{
    // A closed list counts as having no orders.
    return m_data.orders.list()->isOpen() && !m_data.orders.list()->isEmpty();
}

int OrderCommands::orderState() const
{
    return m_data.orders.list()->value(StateMain).toInt();
}

// True as soon as the current user holds one of the masks; an empty list gives false.
bool OrderCommands::holdsAnyOf(std::initializer_list<qint64> masks) const
{
    const OrderUser current = user();
    for (const qint64 mask : masks) {
        if (current.holds(mask))
            return true;
    }
    return false;
}

bool OrderCommands::hasRight(int action) const
{
    return hasRight(action, user().roleMask);
}

// Accept and Issue need FrontDesk or Administrator; Start and Complete need Workshop or
// Administrator; Return, Credit and any other code are allowed to everyone.
bool OrderCommands::hasRight(int action, qint64 roleMask) const
{
    // A bare OrderUser that carries only the given mask, so holds() judges that mask and not the
    // session's, for example the one read from the server in lockOrder.
    OrderUser holder;
    holder.roleMask = roleMask;
    const auto anyOf = [&holder](std::initializer_list<qint64> masks) {
        for (const qint64 mask : masks) {
            if (holder.holds(mask))
                return true;
        }
        return false;
    };
    switch (action) {
    case OrderAction::Accept:
    case OrderAction::Issue:
        return anyOf({roles::FrontDesk, roles::Administrator});
    case OrderAction::Start:
    case OrderAction::Complete:
        return anyOf({roles::Workshop, roles::Administrator});
    default:
        return true;
    }
}

// The id, state and extended flags of the current list row, taken before any question; lockOrder
// compares the locked row against them.
OrderCommands::SeenOrder OrderCommands::seenOrder() const
{
    const Dataset& orders = *m_data.orders.list();
    return {orders.value(Id).toLongLong(), orders.value(StateMain).toInt(),
            orders.value(QStringLiteral("stateextended")).toLongLong()};
}

// Must run inside the transaction: the FOR UPDATE locks are held until it commits or rolls back.
// The lock order is the order row, then its latest cycle, then the worker row.
OrderCommands::LockedOrder OrderCommands::lockOrder(const SeenOrder& seen, int action)
{
    Connection& connection = m_data.dm.connection();
    const SqlParams order{{QStringLiteral("order"), seen.id}};
    const auto rows = connection.queryRows(
        QStringLiteral("select statemain, stateextended\nfrom maindatabase\nwhere id = :order\n"
                       "for update"),
        order);
    // The order was deleted by another desk.
    if (rows.isEmpty())
        throw OrderChanged{0};
    LockedOrder locked;
    locked.state = rows[0][0].toInt();
    // Both the state and the extended flags must match; a flag set elsewhere counts as a change
    // too.
    if (locked.state != seen.state || rows[0][1].toLongLong() != seen.flags)
        throw OrderChanged{locked.state};
    const auto cycle = connection.queryRows(
        QStringLiteral("select id, costrepair\nfrom mobilefaults\nwhere idmobilerepair = :order\n"
                       "order by id desc\nlimit 1\nfor update"),
        order);
    if (!cycle.isEmpty()) {
        locked.latestCycle = cycle[0][0].toLongLong();
        // Missing cycles leave latestCycle at 0 and cycleRepair at its default.
        locked.cycleRepair = moneyFromSqlText(QString::fromLatin1(cycle[0][1])).value_or(Money());
    }
    // Action 0 is used by the flag, cost, note and delete commands and skips this recheck.
    if (action) {
        // The rights as they stand now: an administrator may have changed them since the
        // login. A user row that is not there leaves the session's rights.
        const auto worker = connection.queryRows(
            QStringLiteral("select userrole, active\nfrom workers\nwhere id = :user"),
            {{QStringLiteral("user"), user().id}});
        // An inactive worker (active = 0) loses every action, not only the checked one.
        if (!worker.isEmpty() &&
            (worker[0][1].toInt() == 0 || !hasRight(action, worker[0][0].toLongLong())))
            throw RightsWithdrawn{};
    }
    return locked;
}

// seen is taken by value, so that refreshing its flags does not touch the caller's copy.
bool OrderCommands::writeLocked(SeenOrder seen, int action,
                                const std::function<void(const LockedOrder&)>& writes)
{
    // The flags as they stand after the desk's own edits were posted.
    seen.flags = m_data.orders.list()->value(QStringLiteral("stateextended")).toLongLong();
    // The lock and its checks run first inside the transaction, so the writes only run on a row
    // that still matches.
    return writeAll([&] { writes(lockOrder(seen, action)); });
}

void OrderCommands::tellChanged(int foundState)
{
    // A deleted order (0) is shown as a dash instead of a state name.
    const QString state = foundState ? ClientOrderStateText(foundState) : QStringLiteral("—");
    m_questions.ask(FormatMessage(translated(messages::ChangedElsewhere), {state}),
                    MessageKind::Warning, OkButton);
}

// Returns whether the cycles were already open. Opening them moves the cursor to the last cycle,
// while an open dataset keeps its current row. Pair the result with closeCyclesUnless.
bool OrderCommands::openCycles()
{
    Dataset& cycles = *m_data.orders.cycles();
    if (cycles.isOpen())
        return true;
    cycles.open();
    cycles.last();
    return false;
}

void OrderCommands::closeCyclesUnless(bool wasOpen)
{
    if (!wasOpen)
        m_data.orders.cycles()->close();
}

// Returns true only after a commit. Every failure is reported to the user here, so callers just
// return the result.
bool OrderCommands::writeAll(const std::function<void()>& writes, bool takesDocumentNumber)
{
    Connection& connection = m_data.dm.connection();
    // Only a duplicate document number loops. Attempts 1 to 4 retry, and the fifth duplicate is
    // reported like any other database error.
    for (int attempt = 1;; ++attempt) {
        try {
            // Declared inside the try, so the number lock is released when an attempt fails,
            // before the reread and the messages.
            std::optional<DocumentNumberLock> numberLock;
            if (takesDocumentNumber)
                numberLock.emplace(connection);
            // rereadAfterFailure is also handed to RunTransaction as its failure callback.
            RunTransaction(connection, writes, [this] { rereadAfterFailure(); });
            return true;
        } catch (const OrderChanged& changed) {
            rereadAfterFailure();
            tellChanged(changed.state);
        } catch (const RightsWithdrawn&) {
            rereadAfterFailure();
            m_questions.ask(translated(messages::NotEnoughRights), MessageKind::Warning, OkButton);
        } catch (const DatabaseError& error) {
            rereadAfterFailure();
            // A desk that does not take the lock may have taken the same number meanwhile.
            if (takesDocumentNumber && error.code() == DuplicateKeyError && attempt < 5)
                continue;
            // The message includes the server's error text through the CommandRolledBack format.
            tellFailure(error.message());
        } catch (const ConversionError& error) {
            rereadAfterFailure();
            tellFailure(error.message());
        }
        return false;
    }
}

// Safe to call more than once; a dataset that is not editing is left alone.
void OrderCommands::rereadAfterFailure()
{
    // The rows the datasets posted inside the transaction are gone: drop what is still
    // pending and read again what was shown.
    const QList<Dataset*> details{m_data.orders.fittedParts(), m_data.orders.fittedPartRows(),
                                  m_data.orders.works(), m_data.orders.cycles(),
                                  m_data.orders.list()};
    for (Dataset* dataset : details) {
        if (dataset->isEditing())
            dataset->cancel();
    }
    try {
        rereadShown();
    } catch (const DatabaseError&) {
        // The connection itself is lost; the failure is told below all the same.
    }
}

// Closed datasets stay closed; only the list, the cycles and the works are refreshed.
void OrderCommands::rereadShown()
{
    for (Dataset* dataset : {m_data.orders.list(), m_data.orders.cycles(), m_data.orders.works()}) {
        if (dataset->isOpen())
            dataset->refresh();
    }
}

void OrderCommands::tellFailure(const QString& reason)
{
    m_questions.ask(FormatMessage(translated(messages::CommandRolledBack), {reason}),
                    MessageKind::Error, OkButton);
}

// An unknown tag maps to 0 and runs nothing. Buttons always ask their question (ask = true) and
// run without a chosen technician.
bool OrderCommands::RunButton(int tag)
{
    const int action = OrderButtonAction(tag);
    return action != 0 && RunOrderCommand(action, 0, std::nullopt, true);
}

bool OrderCommands::RunOrderCommand(int action, int mode,
                                    const std::optional<OrderTechnician>& technician, bool ask)
{
    // A session the server dropped (a restart) is replaced, and the datasets read again,
    // before the command looks at them.
    m_data.dm.EnsureConnected();
    // A chosen technician lasts for one command.
    std::optional<Session::Worker> chosen;
    if (technician)
        chosen = Session::Worker{technician->id, technician->name};
    // The choice is held only until this call returns, so a technician picked for one Start does
    // not stay for later commands.
    Session::TechnicianChoice choice(m_data.session, chosen);

    // Accept is the only action that may run on an empty list.
    if (action != OrderAction::Accept && !hasOrders())
        return false;
    // Agreement mode skips the rights check and the action switch, whatever action was passed.
    if (mode == AgreementMode)
        return agreeNewCost();
    if (!hasRight(action)) {
        m_questions.ask(translated(messages::NotEnoughRights), MessageKind::Warning, OkButton);
        return false;
    }
    switch (action) {
    case OrderAction::Accept:
        return accept(ask);
    case OrderAction::Start:
        return start(ask);
    case OrderAction::Complete:
        return complete(ask);
    case OrderAction::Issue:
        return issue(ask);
    case OrderAction::Return:
        return returnUnderGuarantee(ask);
    case OrderAction::Credit:
        return issueOnCredit(ask);
    default:
        return false;
    }
}

// Accept -------------------------------------------------------------------------------

bool OrderCommands::accept(bool ask)
{
    // CheckUncompletedDocuments is a user setting; the question's checkbox can switch it off.
    TApplicationSettings& settings = ApplicationSettings();
    int unfinished = 0;
    if (settings.CheckUncompletedDocuments) {
        // Only an order abandoned right after it was taken: still accepted, without client
        // and device, with nothing done, fitted or paid on it.
        const QList<QList<QByteArray>> rows = m_data.dm.connection().queryRows(
            QStringLiteral(
                "select d.id\nfrom maindatabase d\n"
                "where ( d.devicename is null ) and ( d.client is null ) and ( d.statemain = "
                ":accepted ) and ( ifnull( d.payed, 0 ) = 0 )\n"
                "and not exists ( select 1 from mobilefaults f where ( f.idmobilerepair = d.id ) "
                "and ( ( ifnull( f.costpayed, 0 ) <> 0 ) or exists ( select 1 from mobileworks w "
                "where w.idmobilefaults = f.id ) or exists ( select 1 from mobilespareparts p "
                "where p.idmobilefaults = f.id ) ) )\n"
                "order by d.id\nlimit 0, 1"),
            {{QStringLiteral("accepted"), Accepted}});
        // The query returns the lowest id among such orders (limit 0, 1), so the oldest abandoned
        // order is offered first.
        if (!rows.isEmpty()) {
            const MessageResult answer =
                askUser(translated(messages::ContinueUnfinished), MessageKind::Confirmation,
                        YesNoButtons, QString(), translated(messages::SkipUnfinishedCheck));
            // Read right after the question: a ticked box turns the check off for later accepts,
            // whatever the answer was.
            settings.CheckUncompletedDocuments = !m_questions.askBoxChecked();
            if (answer == MessageResult::Yes)
                unfinished = rows.first().value(0).toInt();
        }
    }
    // Reusing an abandoned order skips the accept question, because the user already agreed to it.
    if (!unfinished && ask && !confirm(translated(messages::AcceptQuestion)))
        return false;
    // The pending edits are posted and the list is prepared before the order is written, so the
    // new or reused order becomes the current row.
    postOwnDatasets();
    m_window.prepareListForNewOrder();
    m_data.dm.OpenDatasets({m_data.orders.list()});
    const bool done = unfinished ? reuseOrder(unfinished) : acceptNewOrder();
    if (done) {
        m_window.showOrderCard(OrderCommandWindow::CardPage::Faults);
        m_window.focusClientBox();
    }
    return done;
}

// Writes a new order and its first cycle in one transaction under the document number lock.
bool OrderCommands::acceptNewOrder()
{
    Dataset& orders = *m_data.orders.list();
    Dataset& cycles = *m_data.orders.cycles();
    // Read before the number is taken: the number's lock is held only around the number
    // and the new rows, never while a list is read.
    const QString deviceType = DefaultDeviceType(m_data.dm.connection());
    const bool done = writeAll(
        [&] {
            // The number is read under the lock inside the transaction. A duplicate with a desk
            // that does not take the lock makes writeAll try again with a fresh number.
            const int number = NextDocumentNumber(m_data.dm.connection());
            orders.append();
            orders.setValue(StateMain, Accepted);
            orders.setValue(QStringLiteral("docnum"), number);
            orders.setValue(QStringLiteral("pstate"), 1);
            orders.setValue(QStringLiteral("devicetype"), deviceType);
            // The first post gives the order its id, which the cycles opened next rely on.
            orders.post();

            // Closing and reopening makes the cycles follow the new order row before its first
            // cycle is appended.
            cycles.close();
            cycles.open();
            m_data.dm.OpenDatasets({m_data.orders.works()});
            cycles.append();
            cycles.setValue(QStringLiteral("datereceive"), QDateTime::currentDateTime());
            cycles.setValue(StateMain, Accepted);
            cycles.post();
            // The order points to its current cycle through idfaults, so it is posted a second
            // time once the cycle has an id.
            orders.setValue(QStringLiteral("idfaults"), cycles.value(Id));
            // Set only by acceptFromSameClient, to copy the client into the new order inside the
            // same transaction.
            if (m_fillNewOrder)
                m_fillNewOrder(orders);
            orders.post();
        },
        true);
    if (!done)
        return false;
    // The list shows what other desks accepted meanwhile, with the new order current.
    const QVariant id = orders.value(Id);
    orders.disableControls();
    // The guard turns the controls back on even when the refresh throws.
    auto resume = qScopeGuard([&orders] { orders.enableControls(); });
    // Runs after the commit: the refresh shows orders accepted meanwhile, and locate puts the
    // cursor back on the new one.
    ReadAgainAfterCommit([&] {
        orders.refresh();
        orders.locate(Id, id);
    });
    return true;
}

bool OrderCommands::reuseOrder(int id)
{
    Dataset& orders = *m_data.orders.list();
    Dataset& cycles = *m_data.orders.cycles();
    // Locates only when the current row is not already the order, and refreshes once before giving
    // up.
    if (orders.value(Id).toInt() != id && !orders.locate(Id, id)) {
        orders.refresh();
        // Another desk may have filled or deleted it meanwhile.
        if (!orders.locate(Id, id))
            return acceptNewOrder();
    }
    SeenOrder seen = seenOrder();
    // The query only offered accepted orders, so the lock compares against Accepted even if the
    // list shows an older state.
    seen.state = Accepted;
    // Action 0: taking over an abandoned order does not recheck the rights on the server.
    return writeLocked(seen, 0, [&](const LockedOrder&) {
        orders.setValue(QStringLiteral("daterec"), QDate::currentDate());
        if (m_fillNewOrder)
            m_fillNewOrder(orders);
        orders.post();
        // When the cycles were closed, this opens them on the last cycle, the one whose receive
        // date is set below.
        openCycles();
        if (cycles.isEmpty()) {
            // An order abandoned before its first cycle was written gets one now.
            cycles.append();
            cycles.setValue(StateMain, Accepted);
            cycles.setValue(QStringLiteral("datereceive"), QDateTime::currentDateTime());
            cycles.post();
            orders.setValue(QStringLiteral("idfaults"), cycles.value(Id));
            orders.post();
            return;
        }
        cycles.setValue(QStringLiteral("datereceive"), QDateTime::currentDateTime());
        cycles.post();
    });
}

// Start --------------------------------------------------------------------------------

bool OrderCommands::start(bool ask)
{
    // A completed order may be restarted after a confirmation; an issued one may not be started at
    // all.
    const SeenOrder seen = seenOrder();
    const int state = seen.state;
    if (state == Completed) {
        if (!confirm(translated(messages::RepairAlreadyCompleted)))
            return false;
    } else if (state == Issued) {
        return refuse(messages::CannotRepairIssued, MessageKind::Error);
    }
    if (ask) {
        const auto& chosen = m_data.session.chosenTechnician();
        const QString question =
            chosen ? FormatMessage(translated(messages::StartByTechnician), {chosen->name})
                   : translated(messages::StartQuestion);
        if (!confirm(question))
            return false;
    }
    postOwnDatasets();

    Dataset& orders = *m_data.orders.list();
    Dataset& cycles = *m_data.orders.cycles();
    Dataset& works = *m_data.orders.works();

    // Every question comes before the first write, so that nothing waits for the user
    // inside a transaction.
    int agreedCycle = -1;
    // A pending new cost must be agreed before the repair starts. A No ends the command with
    // nothing written. The cycle row is remembered so the writes can return to it.
    if (m_data.orders.orderFlags()->Test(flag::NewCost)) {
        openCycles();
        const QString question = FormatMessage(translated(messages::AgreeNewCostQuestion),
                                               {quoted(moneyText(cycles.value("costconfirm")))});
        if (askUser(question, MessageKind::Confirmation, YesNoButtons) != MessageResult::Yes)
            return false;
        agreedCycle = cycles.currentRow();
    }

    openCycles();
    cycles.last();
    m_data.dm.OpenDatasets({&works});
    // The worker the started works are credited to; a works row of theirs on the latest cycle may
    // be continued instead of starting a new one.
    const int technician = m_data.session.creditedWorker().id;
    QVariant continuedRow;
    if (!works.isEmpty()) {
        // If the current works row is not theirs, locate looks for any row of theirs and moves the
        // cursor to it.
        const bool own = works.value(QStringLiteral("idjobber")).toInt() == technician ||
                         works.locate(QStringLiteral("idjobber"), technician);
        if (own && confirm(translated(messages::ContinueStartedRepair)))
            continuedRow = works.value(Id);
    }

    const bool done = writeLocked(seen, OrderAction::Start, [&](const LockedOrder&) {
        // The agreed cost becomes the estimate (costaproxim) and the NewCost flag is cleared on
        // that cycle.
        if (agreedCycle >= 0) {
            cycles.moveTo(agreedCycle);
            m_data.orders.cycleFlags()->Set(false, flag::NewCost);
            cycles.setValue(QStringLiteral("costaproxim"), cycles.value("costconfirm"));
            cycles.post();
        }
        orders.setValue(StateMain, InRepair);
        orders.post();
        cycles.last();
        // The cycle is posted only when its state actually changes.
        if (cycles.value(StateMain).toInt() != InRepair) {
            cycles.setValue(StateMain, InRepair);
            cycles.post();
        }
        m_data.dm.OpenDatasets({&works});
        // A new, empty works row is posted for the repair; a continued one is only made current
        // again.
        if (continuedRow.isNull()) {
            works.append();
            works.post();
        } else {
            works.locate(Id, continuedRow);
        }
    });
    if (done)
        m_window.showOrderCard(OrderCommandWindow::CardPage::Repair);
    return done;
}

// Complete -----------------------------------------------------------------------------

bool OrderCommands::complete(bool ask)
{
    const SeenOrder seen = seenOrder();
    // The question comes before the state check, so a user may confirm and then be told that the
    // order cannot be completed.
    if (ask && !confirm(translated(messages::CompleteQuestion)))
        return false;
    postOwnDatasets();
    const int state = seen.state;
    // Only accepted or in-repair orders can be completed.
    if (state != Accepted && state != InRepair)
        return refuse(messages::CannotComplete, MessageKind::Warning);

    Dataset& orders = *m_data.orders.list();
    Dataset& cycles = *m_data.orders.cycles();
    openCycles();
    cycles.last();
    const QVariant cycleId = cycles.value(Id);

    // The totals decide the question; nothing goes into edit before it is answered. They
    // are read again under the lock, and what is written comes from that reading.
    const auto overEstimateBy = [&](const CycleCosts& costs) {
        return moneyOf(cycles.value("costaproxim")) < costs.repair() &&
               !m_data.orders.cycleFlags()->Test(flag::NewCost);
    };
    const CycleCosts seenCosts = ReadCycleCosts(m_data.orders);
    const bool overEstimate = overEstimateBy(seenCosts);
    bool goOn = true;
    if (overEstimate) {
        const QString question = FormatMessage(translated(messages::EstimateExceeded),
                                               {mendora::moneyText(seenCosts.repair()),
                                                moneyText(cycles.value("costaproxim"))}) +
                                 u'\n' + translated(messages::ContinueCompleting);
        const MessageResult answer = askUser(question, MessageKind::Confirmation, YesNoButtons);
        // Cancel, which also comes from a log-out during the question, ends the command. No
        // completes nothing but still rolls up the costs and puts the order back in repair.
        if (answer == MessageResult::Cancel)
            return false;
        goOn = answer == MessageResult::Yes;
    }

    const bool done = writeLocked(seen, OrderAction::Complete, [&](const LockedOrder& locked) {
        cycles.last();
        // A cycle added by another desk (a return) is not the one the user completes.
        if (locked.latestCycle != cycleId.toLongLong())
            throw OrderChanged{locked.state};
        // Works rows with no guarantee term, text, memo or cost are left-over empty rows and are
        // deleted before the totals are taken.
        m_data.dm.connection().execute(
            QStringLiteral(
                "delete from mobileworks\nwhere ( idmobilefaults = :cycle ) and "
                "( ifnull( guarantytherm, 0 ) = 0 ) and ( ifnull( works, '' ) = '' ) and "
                "( ifnull( memos, '' ) = '' ) and ( ifnull( costworks, 0 ) = 0 )"),
            {{QStringLiteral("cycle"), cycleId.toLongLong()}});
        const CycleCosts costs = ReadCycleCosts(m_data.orders);
        // Works or parts added meanwhile that now exceed the estimate: the user was not
        // asked about them.
        if (overEstimateBy(costs) && !overEstimate)
            throw OrderChanged{locked.state};
        RollUpCycleCosts(m_data.orders, costs);
        if (!goOn) {
            cycles.setValue(StateMain, InRepair);
            cycles.post();
            orders.setValue(StateMain, InRepair);
            orders.post();
            return;
        }
        cycles.setValue(StateMain, Completed);
        cycles.setValue(QStringLiteral("costrepair"), QVariant::fromValue(costs.repair()));
        cycles.post();
        // A deadline on the cycle is cleared once it is completed.
        if (m_data.orders.cycleFlags()->Test(flag::Deadline)) {
            m_data.orders.cycleFlags()->Set(false, flag::Deadline);
            ClearDeadline(m_data.orders);
        }
        orders.setValue(StateMain, Completed);
        orders.setValue(QStringLiteral("daterep"), QDate::currentDate());
        orders.setValue(QStringLiteral("master"), user().name);
        orders.setValue(QStringLiteral("cost3"), QVariant::fromValue(costs.repair()));
        orders.post();
    });
    // Works rows were deleted by SQL behind the dataset, so an open works list is read again after
    // the commit.
    if (done && m_data.orders.works()->isOpen())
        ReadAgainAfterCommit([this] { m_data.orders.works()->refresh(); });
    if (done && goOn)
        m_window.showOrderList();
    // A No to the overrun question writes the costs but still returns false and leaves the window
    // as it was.
    return done && goOn;
}

// Issue, credit, return ----------------------------------------------------------------

bool OrderCommands::issue(bool ask)
{
    const SeenOrder seen = seenOrder();
    if (ask && !confirm(translated(messages::IssueQuestion)))
        return false;
    postOwnDatasets();
    const int state = seen.state;
    // Orders on credit can be issued as well as completed ones.
    if (state != Completed && state != OnCredit)
        return refuse(messages::CannotIssue, MessageKind::Warning);
    Dataset& orders = *m_data.orders.list();
    Dataset& cycles = *m_data.orders.cycles();
    const bool done = writeLocked(seen, OrderAction::Issue, [&](const LockedOrder& locked) {
        openCycles();
        cycles.last();
        cycles.setValue(StateMain, Issued);
        cycles.setValue(QStringLiteral("dateissue"), QDateTime::currentDateTime());
        // The repair cost as the server holds it under the lock, not as the desk read it.
        cycles.setValue(QStringLiteral("costpayed"), QVariant::fromValue(locked.cycleRepair));
        cycles.post();
        orders.setValue(StateMain, Issued);
        orders.setValue(QStringLiteral("datecomp"), QDate::currentDate());
        orders.post();
    });
    if (done)
        m_window.showOrderList();
    return done;
}

bool OrderCommands::issueOnCredit(bool ask)
{
    const SeenOrder seen = seenOrder();
    if (ask && !confirm(translated(messages::CreditQuestion)))
        return false;
    postOwnDatasets();
    // Only a completed order can go on credit; the message names the state found.
    if (seen.state != Completed) {
        m_questions.ask(FormatMessage(translated(messages::CannotIssueOnCredit),
                                      {ClientOrderStateText(seen.state)}),
                        MessageKind::Warning, OkButton);
        return false;
    }
    Dataset& orders = *m_data.orders.list();
    Dataset& cycles = *m_data.orders.cycles();
    const bool done = writeLocked(seen, OrderAction::Credit, [&](const LockedOrder&) {
        orders.setValue(StateMain, OnCredit);
        orders.post();
        openCycles();
        cycles.last();
        cycles.setValue(StateMain, OnCredit);
        cycles.setValue(QStringLiteral("dateissue"), QDateTime::currentDateTime());
        cycles.post();
    });
    if (done)
        m_window.showOrderList();
    return done;
}

bool OrderCommands::returnUnderGuarantee(bool ask)
{
    const SeenOrder seen = seenOrder();
    if (ask && !confirm(translated(messages::ReturnQuestion)))
        return false;
    postOwnDatasets();
    // Only an issued order can come back. It returns to Accepted with a new cycle that carries the
    // Guarantee flag.
    if (seen.state != Issued)
        return refuse(messages::CannotReturn, MessageKind::Warning);
    Dataset& orders = *m_data.orders.list();
    Dataset& cycles = *m_data.orders.cycles();
    const bool done = writeLocked(seen, OrderAction::Return, [&](const LockedOrder&) {
        orders.setValue(StateMain, Accepted);
        orders.setValue(QStringLiteral("daterec"), QDate::currentDate());
        orders.post();
        openCycles();
        cycles.append();
        cycles.setValue(StateMain, Accepted);
        cycles.setValue(QStringLiteral("datereceive"), QDateTime::currentDateTime());
        m_data.orders.cycleFlags()->Set(true, flag::Guarantee);
        orders.setValue(QStringLiteral("idfaults"), cycles.value(Id));
        orders.post();
    });
    if (done)
        m_window.showOrderCard(OrderCommandWindow::CardPage::Faults);
    return done;
}

// New cost -----------------------------------------------------------------------------

bool OrderCommands::agreeNewCost()
{
    // Only an order with a pending new cost can be agreed. hasOrders is checked here because the
    // Accept action skips that check in RunOrderCommand.
    if (!hasOrders() || !m_data.orders.orderFlags()->Test(flag::NewCost))
        return false;
    const SeenOrder seen = seenOrder();
    Dataset& orders = *m_data.orders.list();
    Dataset& cycles = *m_data.orders.cycles();
    openCycles();
    cycles.last();
    // The question reads the latest cycle's proposed cost (costconfirm), and the same text goes
    // into the note.
    const QString cost = quoted(moneyText(cycles.value("costconfirm")));
    if (askUser(FormatMessage(translated(messages::AgreeNewCostQuestion), {cost}),
                MessageKind::Confirmation, YesNoButtons) != MessageResult::Yes)
        return false;
    // Action 0: the rights are not rechecked, since agreement mode skips the rights check as well.
    return writeLocked(seen, 0, [&](const LockedOrder&) {
        m_data.orders.cycleFlags()->Set(false, flag::NewCost);
        cycles.setValue(StateMain, Accepted);
        cycles.setValue(QStringLiteral("costaproxim"), cycles.value("costconfirm"));
        // The note is the short date followed by the formatted message, appended to any earlier
        // notes.
        appendNote(cycles, shortDate(QDate::currentDate()) +
                               FormatMessage(translated(messages::NewCostAgreedNote), {cost}));
        cycles.post();
        orders.setValue(StateMain, Accepted);
        orders.post();
    });
}

// Sets a new proposed cost on the current cycle and then runs Complete, which asks its own
// question.
bool OrderCommands::newCost()
{
    if (!hasOrders())
        return false;
    postOwnDatasets();
    Dataset& cycles = *m_data.orders.cycles();
    const bool wasOpen = openCycles();
    // The guard closes the cycles again on every return if this command opened them.
    auto closeAgain = qScopeGuard([&] { closeCyclesUnless(wasOpen); });
    const QString proposed = moneyText(cycles.value("costaproxim"));
    const std::optional<QString> answer = m_window.askText(
        translated(messages::NewCostCaption), translated(messages::NewCostPrompt), proposed);
    // A log-out, a cancel, an empty answer, "0" or the unchanged text ends the command quietly.
    if (!stillLoggedIn() || !answer || answer->isEmpty() || *answer == u"0" || *answer == proposed)
        return false;
    const std::optional<Money> cost = parseMoneyText(*answer);
    if (!cost) {
        // An empty result means the text is not too large, just not an amount, so the NotAnAmount
        // message is used.
        const QString tooLarge = amountTooLargeMessage(*answer);
        tellFailure(tooLarge.isEmpty() ? FormatMessage(translated(messages::NotAnAmount), {*answer})
                                       : tooLarge);
        return false;
    }
    // Compares as amounts, so "150,5" against an estimate of 150,50 also ends the command.
    if (cost->isZero() || *cost == moneyOf(cycles.value("costaproxim")))
        return false;
    const bool written = writeLocked(seenOrder(), 0, [&](const LockedOrder&) {
        m_data.orders.cycleFlags()->Set(true, flag::NewCost);
        cycles.setValue(QStringLiteral("costconfirm"), QVariant::fromValue(*cost));
        cycles.post();
    });
    // Complete runs only when the cost was written. With NewCost set, its overrun question is not
    // asked.
    return written && RunOrderCommand(OrderAction::Complete, 0, std::nullopt, true);
}

// Flags then a state command --------------------------------------------------------------

bool OrderCommands::setCycleFlagAndComplete(qint64 flag)
{
    // Sets a cycle flag, then completes; Complete runs only after the flag is committed.
    if (!hasOrders())
        return false;
    postOwnDatasets();
    const bool wasOpen = openCycles();
    auto closeAgain = qScopeGuard([&] { closeCyclesUnless(wasOpen); });
    return writeLocked(seenOrder(), 0,
                       [&](const LockedOrder&) { m_data.orders.cycleFlags()->Set(true, flag); }) &&
           RunOrderCommand(OrderAction::Complete, 0, std::nullopt, true);
}

bool OrderCommands::partsNeeded()
{
    // Uses the menu's visibility rule as the rights check.
    if (!IsMenuItemShown(OrderMenuCommand::PartsNeeded))
        return refuse(messages::NotEnoughRights, MessageKind::Warning);
    postOwnDatasets();
    if (!hasOrders())
        return false;
    const bool wasOpen = openCycles();
    auto closeAgain = qScopeGuard([&] { closeCyclesUnless(wasOpen); });
    return writeLocked(seenOrder(), 0,
                       [&](const LockedOrder&) {
                           // Marks the cycle as waiting for parts, with its parts status set to
                           // missing, before the repair is started.
                           m_data.orders.cycleFlags()->Set(true, flag::Parts);
                           m_data.orders.cycleFlags()->SetHigh(PartsMissing);
                       }) &&
           RunOrderCommand(OrderAction::Start, 0, std::nullopt, true);
}

// Writes the parts status into the order flags, and into the cycle flags too when the order card
// is shown.
bool OrderCommands::setPartsStatus(int status)
{
    if (!hasOrders())
        return false;
    if (!IsMenuItemShown(OrderMenuCommand::PartsMissing))
        return refuse(messages::NotEnoughRights, MessageKind::Warning);
    const bool done = writeLocked(seenOrder(), 0, [&](const LockedOrder&) {
        m_data.orders.orderFlags()->SetHigh(status);
        if (m_window.isOrderCardShown())
            m_data.orders.cycleFlags()->SetHigh(status);
    });
    // The flag boxes are refreshed whether or not the write succeeded.
    m_window.refreshFlagBoxes();
    return done;
}

// Technician and client ------------------------------------------------------------------

bool OrderCommands::assignTechnician()
{
    if (!hasOrders())
        return false;
    if (!IsMenuItemShown(OrderMenuCommand::AssignTechnician))
        return refuse(messages::NotEnoughRights, MessageKind::Warning);
    Dataset& active = *m_data.users.activeTechnicians();
    // The list is read fresh each time, so technicians activated or deactivated meanwhile show up
    // correctly.
    if (active.isOpen())
        active.refresh();
    else
        active.open();
    // A cancelled pick, or an empty list, ends the command.
    if (!m_window.pickTechnician(active) || active.isEmpty())
        return false;
    OrderTechnician technician;
    technician.id = active.value(Id).toInt();
    technician.login = active.text(QStringLiteral("login"));
    technician.name = active.text(QStringLiteral("name"));
    technician.rights = active.value(QStringLiteral("rights")).toInt();
    technician.roleMask = active.value(QStringLiteral("userrole")).toLongLong();
    // The chosen technician lasts only for this Start, through RunOrderCommand's TechnicianChoice.
    return RunOrderCommand(OrderAction::Start, 0, technician, true);
}

bool OrderCommands::acceptFromSameClient()
{
    if (!hasOrders())
        return false;
    Dataset& orders = *m_data.orders.list();
    // The client fields are copied before Accept, because Accept moves the list's current row to
    // the new order.
    const QString client = orders.text(QStringLiteral("client"));
    const QString contacts = orders.text(QStringLiteral("contacts"));
    const QVariant group = orders.value(QStringLiteral("clntstate"));
    const QVariant card = orders.value(QStringLiteral("cardnumber"));
    const QString groupName = ClientGroupName(m_data.clients.groupCache(), group.toInt(),
                                              translated(messages::DefaultClientGroup));
    QString who = client + QStringLiteral(" (");
    if (!contacts.isEmpty())
        who += contacts + QStringLiteral(", ");
    who += groupName + u')';
    // The question shows the client name with contacts and group, for example 'Name (phone,
    // group)?'; with no contacts it is 'Name (group)?'.
    if (!confirm(translated(messages::AcceptFromClient) + quoted(who) + u'?'))
        return false;
    // The client is written with the new order, in its transaction.
    m_fillNewOrder = [&](Dataset& order) {
        order.setValue(QStringLiteral("client"), client);
        order.setValue(QStringLiteral("clntstate"), group);
        order.setValue(QStringLiteral("contacts"), contacts);
        order.setValue(QStringLiteral("cardnumber"), card);
    };
    // Clears the fill hook on every return, before the captured local values go out of scope.
    auto forget = qScopeGuard([this] { m_fillNewOrder = nullptr; });
    // ask = false because the user has just confirmed; Accept may still offer an abandoned order
    // to reuse.
    const bool done = RunOrderCommand(OrderAction::Accept, 0, std::nullopt, false);
    if (done)
        m_window.showClientGroupName(groupName);
    return done;
}

bool OrderCommands::notifyClient(OrderMenuCommand kind)
{
    if (!hasOrders())
        return false;
    postOwnDatasets();
    const QStringView question =
        kind == OrderMenuCommand::ClientNotified       ? messages::ClientNotifiedQuestion
        : kind == OrderMenuCommand::ClientDidNotAnswer ? messages::ClientNoAnswerQuestion
                                                       : messages::ClientNotNotifiedQuestion;
    // Only OK goes on; a log-out during the question also counts as cancel.
    if (askUser(translated(question), MessageKind::Warning, OkCancelButtons,
                translated(messages::NotificationCaption)) != MessageResult::Ok)
        return false;
    Dataset& orders = *m_data.orders.list();
    Dataset& cycles = *m_data.orders.cycles();
    // Stays true when the writes never run, so closeCyclesUnless then leaves the cycles as they
    // were.
    bool wasOpen = true;
    const bool done = writeLocked(seenOrder(), 0, [&](const LockedOrder&) {
        orders.edit();
        // Notified sets the last message date to today, NotNotified clears it, and DidNotAnswer
        // leaves it unchanged.
        if (kind == OrderMenuCommand::ClientNotified)
            orders.setValue(QStringLiteral("datelastsms"), QDate::currentDate());
        else if (kind == OrderMenuCommand::ClientNotNotified)
            orders.setValue(QStringLiteral("datelastsms"), QVariant());
        wasOpen = openCycles();
        cycles.last();
        // A note with date, time and message is added only for Notified and DidNotAnswer.
        if (kind != OrderMenuCommand::ClientNotNotified) {
            const QDateTime now = QDateTime::currentDateTime();
            const QString when = shortDate(now.date()) + u' ' +
                                 QLocale().toString(now.time(), QLocale::ShortFormat) + u' ';
            appendNote(cycles, when + translated(kind == OrderMenuCommand::ClientNotified
                                                     ? messages::ClientNotifiedNote
                                                     : messages::ClientNoAnswerNote));
        }
        cycles.post();
        orders.post();
    });
    closeCyclesUnless(wasOpen);
    return done;
}

// Delete ---------------------------------------------------------------------------------

int OrderCommands::fittedPartCount(qint64 order, bool locking)
{
    // With locking, the rows are read FOR UPDATE and so stay locked until the transaction ends.
    QString query = QStringLiteral("select p.count\nfrom mobilespareparts p\n"
                                   "join mobilefaults f on f.id = p.idmobilefaults\n"
                                   "where f.idmobilerepair = :order");
    if (locking)
        query += QStringLiteral("\nfor update");
    // Each row counts at least 1: counts 3, 0 and null give 3 + 1 + 1 = 5.
    int pieces = 0;
    // A row without a count is still a part taken from stock.
    for (const auto& row :
         m_data.dm.connection().queryRows(query, {{QStringLiteral("order"), order}}))
        pieces += std::max(1, row.value(0).toInt());
    return pieces;
}

bool OrderCommands::DeleteOrder()
{
    m_data.dm.EnsureConnected();
    if (!hasOrders())
        return false;
    // Only administrators may delete orders.
    if (!holdsAnyOf({roles::Administrator}))
        return refuse(messages::NoAccessRights, MessageKind::Warning);
    postOwnDatasets();
    const SeenOrder seen = seenOrder();
    const Dataset& orders = *m_data.orders.list();
    const QString number = orders.text(QStringLiteral("docnum"));
    QStringList named;
    // Only a non-empty client or device name goes into the question, joined with commas.
    for (const char* field : {"client", "devicename"}) {
        const QString text = orders.text(QString::fromLatin1(field)).trimmed();
        if (!text.isEmpty())
            named << text;
    }
    // An order with fitted parts is never deleted; the message gives its number and the piece
    // count.
    if (const int parts = fittedPartCount(seen.id, false)) {
        m_questions.ask(FormatMessage(translated(messages::CannotDeleteWithParts),
                                      {number, QString::number(parts)}),
                        MessageKind::Warning, OkButton);
        return false;
    }
    if (!confirm(FormatMessage(translated(messages::DeleteOrderQuestion),
                               {number, named.join(QStringLiteral(", "))})))
        return false;

    Connection& connection = m_data.dm.connection();
    const SqlParams order{{QStringLiteral("order"), seen.id}};
    // Action 0: rights are checked only on the session, above.
    const bool done = writeLocked(seen, 0, [&](const LockedOrder& locked) {
        // Every cycle, then its works and parts, in the program's lock order.
        connection.queryRows(QStringLiteral("select id\nfrom mobilefaults\n"
                                            "where idmobilerepair = :order\nfor update"),
                             order);
        connection.queryRows(QStringLiteral("select w.id\nfrom mobileworks w\n"
                                            "join mobilefaults f on f.id = w.idmobilefaults\n"
                                            "where f.idmobilerepair = :order\nfor update"),
                             order);
        // A part fitted by another desk since the question: the order is no longer the
        // one the user agreed to delete.
        if (fittedPartCount(seen.id, true))
            throw OrderChanged{locked.state};
        // Works go first, then cycles, then the order, so that no row is left pointing at a
        // deleted parent.
        connection.execute(QStringLiteral("delete w\nfrom mobileworks w\n"
                                          "join mobilefaults f on f.id = w.idmobilefaults\n"
                                          "where f.idmobilerepair = :order"),
                           order);
        connection.execute(
            QStringLiteral("delete from mobilefaults\nwhere idmobilerepair = :order"), order);
        connection.execute(QStringLiteral("delete from maindatabase\nwhere id = :order"), order);
    });
    // After the commit the shown datasets are read again, so the deleted order disappears from the
    // list.
    if (done)
        ReadAgainAfterCommit([this] { rereadShown(); });
    return done;
}

// Same counting as fittedPartCount, limited to one cycle.
int OrderCommands::cycleFittedPartCount(qint64 cycle, bool locking)
{
    QString query =
        QStringLiteral("select count\nfrom mobilespareparts\nwhere idmobilefaults = :cycle");
    if (locking)
        query += QStringLiteral("\nfor update");
    int pieces = 0;
    for (const auto& row :
         m_data.dm.connection().queryRows(query, {{QStringLiteral("cycle"), cycle}}))
        pieces += std::max(1, row.value(0).toInt());
    return pieces;
}

bool OrderCommands::DeleteCycle()
{
    m_data.dm.EnsureConnected();
    Dataset& cycles = *m_data.orders.cycles();
    // Needs an open, non-empty cycle list; the current cycle is the one deleted.
    if (!hasOrders() || !cycles.isOpen() || cycles.isEmpty())
        return false;
    if (!holdsAnyOf({roles::Administrator}))
        return refuse(messages::NoAccessRights, MessageKind::Warning);
    postOwnDatasets();
    const SeenOrder seen = seenOrder();
    const qint64 cycle = cycles.value(Id).toLongLong();
    const QString number = m_data.orders.list()->text(QStringLiteral("docnum"));
    const QVariant receivedValue = cycles.value(QStringLiteral("datereceive"));
    // datereceive may arrive as a date-time or a plain date; both become a day, and an invalid day
    // is shown as a dash.
    const QDate receivedDay = receivedValue.typeId() == QMetaType::QDateTime
                                  ? receivedValue.toDateTime().date()
                                  : receivedValue.toDate();
    const QString received = receivedDay.isValid()
                                 ? DatesLocale().toString(receivedDay, QLocale::ShortFormat)
                                 : QStringLiteral("—");
    // The order's state is its latest cycle's: that one goes only with the order.
    const auto latestCycle = [&](bool locking) {
        return m_data.dm.connection()
            .queryValue(QStringLiteral("select max(id)\nfrom mobilefaults\nwhere "
                                       "idmobilerepair = :order") +
                            (locking ? QStringLiteral("\nfor update") : QString()),
                        {{QStringLiteral("order"), seen.id}})
            .toLongLong();
    };
    // The latest cycle can't be deleted on its own; the message names the order number.
    if (latestCycle(false) == cycle) {
        m_questions.ask(FormatMessage(translated(messages::CannotDeleteLatestCycle), {number}),
                        MessageKind::Warning, OkButton);
        return false;
    }
    if (const int parts = cycleFittedPartCount(cycle, false)) {
        m_questions.ask(FormatMessage(translated(messages::CannotDeleteCycleWithParts),
                                      {received, number, QString::number(parts)}),
                        MessageKind::Warning, OkButton);
        return false;
    }
    if (!confirm(FormatMessage(translated(messages::DeleteCycleQuestion), {received, number})))
        return false;

    Connection& connection = m_data.dm.connection();
    const SqlParams params{{QStringLiteral("order"), seen.id}, {QStringLiteral("cycle"), cycle}};
    // Action 0: only the session's administrator right guards this deletion.
    const bool done = writeLocked(seen, 0, [&](const LockedOrder& locked) {
        // The cycle, then its works and parts, in the program's lock order.
        if (connection
                .queryRows(QStringLiteral("select id\nfrom mobilefaults\nwhere id = :cycle "
                                          "and idmobilerepair = :order\nfor update"),
                           params)
                .isEmpty() ||
            latestCycle(true) == cycle)
            throw OrderChanged{locked.state};
        // The cycle's works are locked only after the cycle itself, in the same lock order as
        // DeleteOrder.
        connection.queryRows(
            QStringLiteral(
                "select id\nfrom mobileworks\nwhere idmobilefaults = :cycle\nfor update"),
            params);
        // A part fitted by another desk since the question.
        if (cycleFittedPartCount(cycle, true))
            throw OrderChanged{locked.state};
        // Works go before their cycle; there are no parts to delete, since the locked count was 0.
        connection.execute(QStringLiteral("delete from mobileworks\nwhere idmobilefaults = :cycle"),
                           params);
        connection.execute(QStringLiteral("delete from mobilefaults\nwhere id = :cycle"), params);
    });
    if (done)
        ReadAgainAfterCommit([this] { rereadShown(); });
    return done;
}

// Menus ----------------------------------------------------------------------------------

bool OrderCommands::IsMenuItemShown(OrderMenuCommand command) const
{
    // Parts status items need both the order's Parts flag and a senior technician or
    // administrator. PartsNeeded also allows SeesAllRepaired. Technician assignment needs a senior
    // technician or administrator. Every other command is always shown.
    switch (command) {
    case OrderMenuCommand::PartsMissing:
    case OrderMenuCommand::PartsOrdered:
    case OrderMenuCommand::PartsInStock:
        return m_data.orders.orderFlags()->Test(flag::Parts) &&
               holdsAnyOf({roles::SeniorTechnician, roles::Administrator});
    case OrderMenuCommand::PartsNeeded:
        return holdsAnyOf({roles::SeesAllRepaired, roles::SeniorTechnician, roles::Administrator});
    case OrderMenuCommand::AssignTechnician:
        return holdsAnyOf({roles::SeniorTechnician, roles::Administrator});
    default:
        return true;
    }
}

bool OrderCommands::RunMenuCommand(OrderMenuCommand command)
{
    // Reconnects before any command reads the datasets. The commands that go through
    // RunOrderCommand check the connection there again.
    m_data.dm.EnsureConnected();
    switch (command) {
    case OrderMenuCommand::AcceptFromSameClient:
        return acceptFromSameClient();
    case OrderMenuCommand::AgreeNewCost:
        // Passes Accept with agreement mode, so the hasOrders and rights checks are skipped and
        // agreeNewCost runs.
        return RunOrderCommand(OrderAction::Accept, AgreementMode, std::nullopt, true);
    case OrderMenuCommand::AssignTechnician:
        return assignTechnician();
    case OrderMenuCommand::PartsMissing:
        return setPartsStatus(PartsMissing);
    case OrderMenuCommand::PartsOrdered:
        return setPartsStatus(PartsOrdered);
    case OrderMenuCommand::PartsInStock:
        return setPartsStatus(PartsInStock);
    case OrderMenuCommand::PartsNeeded:
        return partsNeeded();
    case OrderMenuCommand::NewCost:
        return newCost();
    case OrderMenuCommand::RepairNotDone:
        return setCycleFlagAndComplete(flag::NotDone);
    case OrderMenuCommand::ClientRefused:
        return setCycleFlagAndComplete(flag::Refused);
    case OrderMenuCommand::ClientNotified:
    case OrderMenuCommand::ClientDidNotAnswer:
    case OrderMenuCommand::ClientNotNotified:
        return notifyClient(command);
    }
    // Reached only with a value outside the enum.
    return false;
}

} // namespace mendora

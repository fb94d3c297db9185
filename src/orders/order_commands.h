#pragma once

#include "orders/order_command_table.h"
#include "ui/question_service.h"

#include <functional>
#include <optional>
#include <QString>

namespace mendora {

class Dataset;
struct OrdersDeskData;

// The logged-in user as the order commands see it.
struct OrderUser
{
    int id = 0;
    QString name;
    qint64 roleMask = 0;
    // A user holds a mask when all of its bits are set in the role mask.
    bool holds(qint64 mask) const { return (roleMask & mask) == mask; }
};

// A technician chosen for one command (a user row of the active users).
struct OrderTechnician
{
    int id = 0;
    QString login;
    QString name;
    int rights = 0;
    qint64 roleMask = 0;
};

// What the main window does for the commands; a window that is not there does nothing.
class OrderCommandWindow
{
public:
    enum class CardPage
    {
        Faults, // "Несправності"
        Repair  // "Ремонт"
    };

    virtual ~OrderCommandWindow() = default;
    // Before a new order: the list filter is cleared, the flag and state tabs go to "Всі".
    virtual void prepareListForNewOrder() {}
    virtual void showOrderCard(CardPage page) { Q_UNUSED(page) }
    // The card's sub-page "Несправності" and then the order list page.
    virtual void showOrderList() {}
    virtual void focusClientBox() {}
    virtual bool isOrderCardShown() { return false; }
    virtual void showClientGroupName(const QString& name) { Q_UNUSED(name) }
    virtual void refreshFlagBoxes() {}
    // An input box; nothing when it is cancelled.
    virtual std::optional<QString> askText(const QString& caption, const QString& prompt,
                                           const QString& proposed)
    {
        Q_UNUSED(caption)
        Q_UNUSED(prompt)
        Q_UNUSED(proposed)
        return std::nullopt;
    }
    // The technician pick list over the active users; true when a row was picked (it is
    // then the current row).
    virtual bool pickTechnician(Dataset& activeUsers)
    {
        Q_UNUSED(activeUsers)
        return false;
    }
};

// The commands that create repair orders and move them through their states, with their
// rights, questions, refusals and writes. A command that writes several rows writes them
// in one transaction: when it fails, nothing of it stays, the datasets are read again and
// the user is told. Questions come before the first write, so that no transaction waits
// for the user.
//
// Who runs them is the desk session's user; a technician chosen for a command is put into
// the session for the length of that command, so new works rows are credited to them.
// A command posts only the order datasets it owns before it starts, and it does nothing
// when the user was logged out while one of its questions was open.
//
// The main window forwards its buttons (RunButton) and menu items (RunMenuCommand, shown
// by IsMenuItemShown).
class OrderCommands
{
public:
    OrderCommands(OrdersDeskData& data, QuestionService& questions, OrderCommandWindow& window);

    // The session's user as the commands see it.
    OrderUser user() const;

    // Runs an action (OrderAction) or, in AgreementMode, the agreement of a new cost.
    // Returns true when the command ran to its end.
    bool RunOrderCommand(int action, int mode = 0,
                         const std::optional<OrderTechnician>& technician = std::nullopt,
                         bool ask = true);
    // What a button of the button row does.
    bool RunButton(int tag);
    bool RunMenuCommand(OrderMenuCommand command);
    // Whether a menu item is offered to the user for the current order.
    bool IsMenuItemShown(OrderMenuCommand command) const;
    // Deletes the current order (Ctrl+Delete in the list, administrators only) after a
    // question that names it, with its repair cycles and their works, in one transaction.
    // An order with parts fitted from stock is refused: they go back to stock first.
    bool DeleteOrder();
    // Deletes the card's current repair cycle with its works (Ctrl+Delete in the card's cycle
    // list) by the same rules: administrators only, after a question that names the cycle
    // and its order, refused while parts from stock are fitted in it, in one transaction.
    bool DeleteCycle();

private:
    bool accept(bool ask);
    bool acceptNewOrder();
    bool reuseOrder(int id);
    bool start(bool ask);
    bool complete(bool ask);
    bool issue(bool ask);
    bool issueOnCredit(bool ask);
    bool returnUnderGuarantee(bool ask);
    bool agreeNewCost();
    bool newCost();
    bool setCycleFlagAndComplete(qint64 flag);
    bool partsNeeded();
    bool setPartsStatus(int status);
    bool assignTechnician();
    bool acceptFromSameClient();
    bool notifyClient(OrderMenuCommand kind);

    // What the desk showed of the current order when the command decided on it.
    struct SeenOrder
    {
        qint64 id = 0;
        int state = 0;
        qint64 flags = 0;
    };
    SeenOrder seenOrder() const;
    // The order and its latest cycle as read under their locks (in the .cpp, so that this
    // header, which windows include, needs no money type).
    struct LockedOrder;
    // Inside the transaction: locks the order, then its latest cycle; refuses the command
    // when another desk changed the order's state or flags since the desk read them, or
    // when the user's rights for `action` were withdrawn meanwhile.
    LockedOrder lockOrder(const SeenOrder& seen, int action);
    // writeAll with the order locked and re-checked first (flags as they stand now).
    bool writeLocked(SeenOrder seen, int action,
                     const std::function<void(const LockedOrder&)>& writes);
    void tellChanged(int foundState);

    bool hasRight(int action) const;
    bool hasRight(int action, qint64 roleMask) const;
    bool holdsAnyOf(std::initializer_list<qint64> masks) const;
    bool refuse(QStringView message, MessageKind kind);
    // Asks; a user logged out while the question was open counts as No.
    MessageResult askUser(const QString& text, MessageKind kind, MessageButtons buttons,
                          const QString& title = {}, const QString& askText = {});
    bool confirm(const QString& question);
    // Whether the command may go on after a question: still logged in, orders still open.
    bool stillLoggedIn() const;
    void postOwnDatasets();
    QString translated(QStringView text) const;
    bool hasOrders() const;
    int orderState() const;
    // Opens the cycles and makes current the cycle a command works on: the one selected
    // when the cycles were already open, otherwise the latest. Returns whether they were
    // open.
    bool openCycles();
    void closeCyclesUnless(bool wasOpen);
    // Runs `writes` in one transaction (RunTransaction: a deadlock is run again after the
    // datasets are read again); on a failure rolls back, reads the datasets again and tells
    // the user. Returns whether it was committed.
    bool writeAll(const std::function<void()>& writes, bool takesDocumentNumber = false);
    void rereadAfterFailure();
    // Reads again the order list and its open cycles and works.
    void rereadShown();
    // How many pieces of parts are fitted to the order's cycles.
    int fittedPartCount(qint64 order, bool locking);
    // How many pieces of parts are fitted in one cycle.
    int cycleFittedPartCount(qint64 cycle, bool locking);
    void tellFailure(const QString& reason);

    OrdersDeskData& m_data;
    QuestionService& m_questions;
    OrderCommandWindow& m_window;
    // Extra values of the order that the running accept creates or reuses.
    std::function<void(Dataset&)> m_fillNewOrder;
};

} // namespace mendora

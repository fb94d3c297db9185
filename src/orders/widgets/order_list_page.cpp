/*
 * Builds the order list page: tabs that narrow the orders by state, by flag and (under the parts
 * flag) by parts status, a grid bound through a DatasetModel to the orders module's list, a filter
 * panel in a scroll area beside it, a deadline panel, a status strip and a bottom button row. The
 * constructor only creates widgets, and bindData wires them to the data. Until bindData runs,
 * m_list and m_data stay null and the filter, refresh, cell and hint handlers return early. Tab
 * changes, header clicks, double clicks, type-ahead and pickers hand their work to the OrderList
 * inside RunReported with the question service and a failure text. registerTexts hooks a language
 * switch that rebuilds every translated text and tab width and then lays the page out again.
 */
#include "orders/widgets/order_list_page.h"

#include "catalogues/catalogues_module.h"
#include "catalogues/jobbers_form.h"
#include "catalogues/phones_form.h"
#include "clients/client_group_cache.h"
#include "clients/clients_form.h"
#include "clients/clients_module.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/widgets/grid_hook.h"
#include "data/widgets/title_sorting.h"
#include "locale/program_messages.h"
#include "locale/text_registration.h"
#include "orders/list_deadline_form.h"
#include "orders/order_list.h"
#include "orders/order_list_messages.h"
#include "orders/orders_desk_data.h"
#include "orders/orders_module.h"
#include "orders/widgets/box_type_ahead.h"
#include "orders/widgets/minute_repaint.h"
#include "orders/widgets/order_filter_panel.h"
#include "orders/widgets/order_grid_delegate.h"
#include "orders/widgets/order_list_strip.h"
#include "orders/widgets/order_search_box.h"
#include "orders/widgets/order_summary.h"
#include "orders/widgets/page_kit.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "ui/custom_tab_control.h"
#include "ui/date_form.h"
#include "ui/list_box_form.h"
#include "ui/skin_palette.h"
#include "ui/window_opener.h"
#include "users/connection_status.h"
#include "users/role_masks.h"
#include "users/session.h"
#include "users/users_module.h"

#include <algorithm>
#include <QAction>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>

namespace mendora {

using namespace page_kit;

namespace {

// The order grid's columns and titles, in order.
struct GridColumn
{
    // Dataset field bound to the column; bindData passes these in table order, so model column c
    // is entry c.
    const char* field;
    // Base-language header text; setGridTitles translates it and registerTexts registers it.
    QStringView title;
    // Base width in pixels; shareOutColumns spreads the grid's actual width over these.
    int width;
};
// The order here is the model's column order, so TimeLeftColumn must keep pointing at
// "visualtherm" (index 2) if entries move.
const GridColumn OrderColumns[] = {
    {"DocNum", u"Док.", 56},          {"visualstate", u"Статус", 58},
    {"visualtherm", u"Термін", 56},   {"visualdaterecieve", u"Прийнято", 84},
    {"visualimei", u"IMEI", 130},     {"devicename", u"Модель", 170},
    {"visualclient", u"Клієнт", 200}, {"devicetype", u"Тип", 90},
    {"visualnotify", u"Пов.", 76},
};

// Top of the summary, below the two tab rows placed at y 6 and y 32; the grid starts under the
// summary.
constexpr int SummaryTop = 58;
// The deadline display of the current order, under the grid.
constexpr int DeadlineHeight = 22;
// Width of the filter scroll area at the page's right edge; the grid takes the remaining width.
constexpr int FilterWidth = 330;
// Index of "visualtherm" in OrderColumns; a click on that header asks the list to sort the longest
// in state first.
constexpr int TimeLeftColumn = 2;
// Why an apply or a clear did not happen; the filter in force stays.
constexpr QStringView FilterNotApplied = u"Фільтр не застосовано, діє попередній.";

} // namespace

// Only creates and places the widgets; nothing reads data until bindData.
TOrderListPage::TOrderListPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListPage"));
    Fill(this, PageColour);
    // The tab indices are the values later passed to OrderList::selectStateTab.
    m_stateTabs = MakeCustomTabs(
        this, QStringLiteral("State"),
        {u"Всі", u"Прийняті", u"В ремонті", u"Завершені", u"Борг", u"Видані"}, QPoint(6, 6));
    m_stateTabs->setIcon(4, 6);
    m_stateTabs->setIcon(5, 4);
    m_flagTabs = MakeCustomTabs(this, QStringLiteral("Flag"),
                                {u"Всі", u"Невиконані", u"Узгодження", u"Гарантійні", u"Відмова",
                                 u"Запчастини", u"Термінові"},
                                QPoint(6, 32));
    m_flagTabs->setIcon(3, 5);
    m_flagTabs->setIcon(4, 4);
    m_flagTabs->setIcon(5, 6);
    m_flagTabs->setIcon(6, 7);
    // The parts tabs narrow the flag tab "Запчастини"; they stand after the state tabs.
    const auto* statePanel = qobject_cast<QWidget*>(m_stateTabs->parent());
    // The parts panel sits 24 px right of the state panel; languageChanged repeats this move once
    // the captions are refitted.
    m_partsTabs = MakeCustomTabs(this, QStringLiteral("Parts"),
                                 {u"Всі", u"Необхідні", u"Замовлені", u"Доставлені"},
                                 QPoint(statePanel->geometry().right() + 24, 6));

    m_orderGrid = MakeGrid(this, true);
    m_orderGrid->setObjectName(QStringLiteral("OrderGrid"));
    SetAccessibleCaption(m_orderGrid, u"База даних", false);
    // The grid's filter catches F5 and the viewport's catches resizes; see eventFilter.
    m_orderGrid->installEventFilter(this);
    m_orderGrid->viewport()->installEventFilter(this);
    // The grid's context menu (a right click or the menu key) repeats the strip's commands.
    m_orderGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each entry gives the action's object name, its caption (registered in registerTexts) and the
    // page member it triggers.
    const struct
    {
        const char* name;
        QStringView caption;
        void (TOrderListPage::*command)();
    } gridCommands[] = {
        {"ApplyFilterItem", u"Застосувати фільтр", &TOrderListPage::applyFilterCommand},
        {"ClearFilterItem", u"Скасувати фільтр", &TOrderListPage::clearFilterCommand},
        {"RefreshItem", u"Оновити дані", &TOrderListPage::refresh},
    };
    for (const auto& command : gridCommands) {
        auto* item = new QAction(command.caption.toString(), m_orderGrid);
        item->setObjectName(QString::fromLatin1(command.name));
        // The bool-returning filter methods go through the void wrappers so that they fit this
        // member pointer type.
        connect(item, &QAction::triggered, this, command.command);
        m_orderGrid->addAction(item);
    }

    m_search = new OrderSearchBox(this);
    m_summary = new OrderSummary(this);
    // Created without a parent; setWidget hands it to the scroll area, which owns it from then on.
    m_filter = new OrderFilterPanel;
    m_filterScroll = new QScrollArea(this);
    m_filterScroll->setObjectName(QStringLiteral("FilterScroll"));
    m_filterScroll->setWidget(m_filter);
    m_filterScroll->setWidgetResizable(true);
    m_filterScroll->setFrameShape(QFrame::NoFrame);
    // The panel's own controls take the focus; the scroll area follows them.
    m_filterScroll->setFocusPolicy(Qt::NoFocus);
    m_strip = new OrderListStrip(this);
    // The strip's buttons reach the same methods as the grid's context menu.
    connect(m_strip, &OrderListStrip::applyClicked, this, &TOrderListPage::applyFilter);
    connect(m_strip, &OrderListStrip::clearClicked, this, &TOrderListPage::clearFilter);
    connect(m_strip, &OrderListStrip::refreshClicked, this, &TOrderListPage::refresh);
    // The filter panel can also request an apply itself.
    connect(m_filter, &OrderFilterPanel::applyRequested, this, &TOrderListPage::applyFilter);
    // The parts tabs narrow "Запчастини" only.
    qobject_cast<QWidget*>(m_partsTabs->parent())->hide();

    // Moved to just above the strip in layOut.
    m_deadline = new TListDeadlineForm(this);

    // An empty row that layOut pins to the bottom, ButtonRowHeight high.
    m_buttonRow = new QWidget(this);
    m_buttonRow->setObjectName(QStringLiteral("ButtonRow"));
    // The skinned buttons are drawn for the window's blue.
    Fill(m_buttonRow, skin::WindowBlueDeep);
}

// Keeps pointers to the desk data and question service; later handlers dereference them, so both
// must outlive the page.
void TOrderListPage::bindData(OrdersDeskData& data, QuestionService& questions)
{
    m_data = &data;
    m_questions = &questions;
    OrdersModule& orders = data.orders;
    connect(&data.dm, &TDM::connected, this, &TOrderListPage::connected);
    // Both signals reach connected(), which stores the status text and shows it.
    connect(&data.dm, &TDM::disconnected, this, &TOrderListPage::connected);
    connect(&orders, &OrdersModule::orderCountChanged, this, &TOrderListPage::orderCountChanged);

    // The model's parent is the grid, so the grid owns it.
    m_orderModel = new DatasetModel(orders.list(), m_orderGrid);
    QStringList fields;
    for (const GridColumn& column : OrderColumns)
        fields << QString::fromLatin1(column.field);
    // The fields follow OrderColumns, so column c is OrderColumns[c] for setGridTitles,
    // shareOutColumns and TimeLeftColumn.
    m_orderModel->setFields(fields);
    m_orderGrid->setModel(m_orderModel);
    m_orderModel->bindSelection(m_orderGrid->selectionModel());
    // Titles can only be set once the model has its columns.
    setGridTitles();
    auto* delegate = new OrderGridDelegate(m_orderGrid);
    delegate->setClientGroups(&data.clients.groupCache());
    // The role is checked on every call, so a different user after login needs no rebinding.
    delegate->isAdministrator = [] { return CurrentUser().HasRole(roles::Administrator); };
    m_orderGrid->setItemDelegate(delegate);
    // The model takes a cell's shown text from the delegate, so the delegate is set up first.
    m_orderModel->setShownText(
        [delegate](const QModelIndex& index) { return delegate->shownText(index); });
    // First share-out once the columns exist; later ones come from viewport resizes.
    shareOutColumns();
    new TitleSorting(m_orderGrid, m_orderModel, m_orderGrid);
    new MinuteRepaint(m_orderGrid);
    m_deadline->bindData(orders);
    // Kept in a QPointer, so setDeleteCommand sees null once the hook is gone with the grid.
    m_gridHook = new GridHook(
        m_orderGrid, orders.list(), &questions,
        [] { return CurrentUser().HasRole(roles::Administrator); }, m_orderGrid);

    m_list = new OrderList(*orders.list(), this);
    // Each tab, header and sort request runs through this, reporting a failed read with
    // failures::Read.
    const auto run = [this](auto work) { RunReported(*m_questions, failures::Read, work); };
    connect(m_stateTabs, &TCustomTabControl::currentChanged, this,
            [this, run](int tab) { run([&] { m_list->selectStateTab(tab); }); });
    // Parts tabs are shown only for PartsFlagTab; they return to their first tab on every flag
    // change before the list is queried.
    connect(m_flagTabs, &TCustomTabControl::currentChanged, this, [this, run](int tab) {
        qobject_cast<QWidget*>(m_partsTabs->parent())->setVisible(tab == PartsFlagTab);
        m_partsTabs->setCurrentIndex(0);
        run([&] { m_list->selectFlagTab(tab); });
    });
    connect(m_partsTabs, &TCustomTabControl::currentChanged, this,
            [this, run](int tab) { run([&] { m_list->selectPartsTab(tab); }); });
    connect(m_orderGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, run](int column) {
                // Only the TimeLeftColumn header triggers the list's own sort.
                if (column == TimeLeftColumn)
                    run([&] { m_list->sortLongestInStateFirst(); });
            });
    connect(m_orderGrid, &QTableView::doubleClicked, this, &TOrderListPage::filterByCell);
    connect(m_list, &OrderList::queried, this, &TOrderListPage::showQueryStatus);
    // The hint depends on both the current cell and the current order, so either change updates
    // it.
    connect(m_orderGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TOrderListPage::updateNotifyHint);
    connect(&orders, &OrdersModule::currentOrderChanged, this, &TOrderListPage::updateNotifyHint);
    m_search->bindData(*m_list, questions);
    m_summary->bindData(orders);
    bindFilterPanel(data);
}

// Wires type-ahead and the pickers that need only the desk data; popup forms are created on first
// use and then reused.
void TOrderListPage::bindFilterPanel(OrdersDeskData& data)
{
    // Type-ahead in the boxes bound to the orders' columns.
    const std::pair<QLineEdit*, const char*> typeAhead[] = {{m_filter->documentFrom(), "docnum"},
                                                            {m_filter->clientBox(), "client"},
                                                            {m_filter->modelBox(), "devicename"},
                                                            {m_filter->imeiBox(), "imei"},
                                                            {m_filter->contactsBox(), "contacts"}};
    // For each box, the callback returns the whole value the list finds for the typed text; it
    // stays empty when the read fails.
    for (const auto& [box, column] : typeAhead) {
        // The column is copied into the capture because the loop variable ends with the loop.
        new BoxTypeAhead(box, [this, column = QString::fromLatin1(column)](const QString& typed) {
            std::optional<QString> whole;
            RunReported(*m_questions, failures::Read,
                        [&] { whole = m_list->typeAhead(column, typed); });
            return whole;
        });
    }
    // The calendar is parented to the top-level window and kept after its first use.
    m_filter->pickDate = [this](QLineEdit* box, QToolButton* button) {
        if (!m_calendar)
            m_calendar = new TDateForm(window());
        m_calendar->setTarget(box);
        m_calendar->PlaceUnder(button);
        m_calendar->ShowCalendar();
    };
    // data is captured by reference, so it must outlive the filter panel.
    m_filter->pickUser = [this, &data](QLineEdit* box, QToolButton* button) {
        if (!m_users)
            m_users = new TJobbersForm(window());
        // The technician row offers only technicians; "Прийняв" every active user.
        Dataset* users = box == m_filter->technicianBox() ? data.users.activeTechnicians()
                                                          : data.users.activeWorkers();
        m_users->setDataSource(users);
        // An open list is refreshed so a reopened picker shows current users; the form is shown
        // whether or not this read succeeds.
        RunReported(*m_questions, failures::Read, [&] {
            if (users->isOpen())
                users->refresh();
            else
                users->open();
        });
        m_users->ShowForHandler(
            m_users->PointUnder(button), box,
            [box](int id, const QString& name) { OrderFilterPanel::setPickedId(box, id, name); });
    };
    m_filter->pickDeviceType = [this, &data](QLineEdit* box, QToolButton*) {
        if (!m_types)
            m_types = new TListBoxForm(window());
        Dataset* types = data.catalogues.topDevices();
        // A failed open ends the picker here without showing the list.
        if (!RunReported(*m_questions, failures::Read, [&] { types->open(); }))
            return;
        // The list matches the box's width, and the chosen row's "name" goes into the box.
        m_types->ShowDatasetList(
            TListBoxForm::PointUnder(box, box->width()), box,
            [box](Dataset* source) { box->setText(source->text(QStringLiteral("name"))); },
            {QStringLiteral("name")}, types, box->width());
    };
}

// windows is captured by reference, so it must outlive the filter panel; forms are looked up by
// name on every click.
void TOrderListPage::bindPickers(WindowOpener& windows)
{
    // Builds one picker per clients-form mode, shared by the group and client pickers.
    const auto pickFromClients = [&windows](int mode) {
        return [&windows, mode](QLineEdit* box, QToolButton* button) {
            auto* clients =
                qobject_cast<TClientsForm*>(windows.window(QStringLiteral("ClientsForm")));
            // A missing window, or one of another type, makes the click do nothing.
            if (!clients)
                return;
            clients->SetMode(mode, TClientsForm::ChoosePurpose);
            clients->setTargetField(box);
            clients->ShowUnder(button);
        };
    };
    m_filter->pickClientGroup = pickFromClients(TClientsForm::GroupMode);
    m_filter->pickClient = pickFromClients(TClientsForm::ClientMode);
    m_filter->pickModel = [this, &windows](QLineEdit* box, QToolButton* button) {
        auto* phones = qobject_cast<TPhonesForm*>(windows.window(QStringLiteral("PhonesForm")));
        if (!phones)
            return;
        phones->SetMode(TPhonesForm::Mode::Picker);
        // Its left edge at the button's right edge, its top at the top of the page.
        const QPoint at(button->mapToGlobal(QPoint(button->width(), 0)).x(),
                        mapToGlobal(QPoint(0, 0)).y());
        phones->PopupAt(
            at,
            [box](TPhonesForm*, const QString&, const QString& brand, const QString& model) {
                // Brand "X" with an empty model gives "X"; with model "Y" it gives "X Y".
                box->setText(model.isEmpty() ? brand : brand + u' ' + model);
            },
            0);
    };
}

// ConfigureUserFilterRows edits the values for the user's roles, id and name, and returns the
// rights the panel applies. The values are stored back before clearFilter reads them again.
void TOrderListPage::configureForUser()
{
    OrderFilterValues values = m_filter->values();
    const TCurrentUser& user = CurrentUser();
    m_filter->setUserRights(ConfigureUserFilterRows(
        values, [&user](qint64 mask) { return user.HasRole(mask); }, user.Id.toInt(), user.Name));
    m_filter->setValues(values);
    m_search->clear();
    clearFilter();
}

void TOrderListPage::clearForLogout()
{
    // Only the panel and search box are emptied; no query runs here.
    m_filter->setValues(OrderFilterValues{});
    m_search->clear();
}

void TOrderListPage::setDeleteCommand(std::function<void()> command)
{
    // Before bindData, or once the hook is destroyed, the command is dropped.
    if (m_gridHook)
        m_gridHook->setDeleteCommand(std::move(command));
}

// False before bindData; otherwise the RunReported result, reported with FilterNotApplied.
bool TOrderListPage::applyFilter()
{
    if (!m_list)
        return false;
    return RunReported(*m_questions, FilterNotApplied,
                       [this] { m_list->applyFilter(m_filter->values()); });
}

void TOrderListPage::applyFilterCommand()
{
    applyFilter();
}

void TOrderListPage::clearFilterCommand()
{
    clearFilter();
}

// Same outcome rule as applyFilter; the user's roles are checked through the given callback.
bool TOrderListPage::clearFilter()
{
    if (!m_list)
        return false;
    OrderFilterValues values = m_filter->values();
    const TCurrentUser& user = CurrentUser();
    const bool done = RunReported(*m_questions, FilterNotApplied, [&] {
        m_list->clearFilter(values, [&user](qint64 mask) { return user.HasRole(mask); });
    });
    // The values go back to the panel whether or not the clear went through.
    m_filter->setValues(values);
    return done;
}

// Only the column comes from index; the values are read from the orders dataset's current record.
void TOrderListPage::filterByCell(const QModelIndex& index)
{
    if (!m_data || !index.isValid())
        return;
    Dataset& order = *m_data->orders.list();
    const QString field = m_orderModel->fieldAt(index.column()).toLower();
    OrderFilterValues values = m_filter->values();
    // Only the "from" end of the document range is set.
    if (field == QLatin1String("docnum")) {
        values.document.on = true;
        values.document.from = order.text(QStringLiteral("docnum"));
    } else if (field == QLatin1String("visualimei")) {
        values.imei = {true, order.text(QStringLiteral("imei"))};
    } else if (field == QLatin1String("devicename")) {
        values.model = {true, order.text(QStringLiteral("devicename"))};
    } else if (field == QLatin1String("visualclient")) {
        // A group filter is added only when clntstate > 0 and the cache names it; for example,
        // clntstate 0 leaves the group rows untouched and sets only the client.
        const int group = order.value(QStringLiteral("clntstate")).toInt();
        const QString groupName =
            group > 0 ? ClientGroupName(m_data->clients.groupCache(), group, QString()) : QString();
        if (!groupName.isEmpty()) {
            values.groupOn = true;
            values.groupId = group;
            values.groupName = groupName;
        }
        values.client = {true, order.text(QStringLiteral("client"))};
    } else if (field == QLatin1String("devicetype")) {
        values.typeOn = true;
        values.type = order.text(QStringLiteral("devicetype"));
    } else {
        return;
    }
    m_filter->setValues(values);
    applyFilter();
}

// The list's refresh gets a callback that reloads the orders dataset through the data module.
void TOrderListPage::refresh()
{
    if (!m_data || !m_list)
        return;
    RunReported(*m_questions, failures::Read, [this] {
        m_list->refresh([this] { m_data->dm.RefreshDatasets({m_data->orders.list()}); });
    });
}

void TOrderListPage::showQueryStatus()
{
    m_strip->setStatus(m_list->statusText());
}

void TOrderListPage::updateNotifyHint()
{
    // The hint of the notification column names the current order and its last notice.
    if (!m_data || !m_orderModel)
        return;
    // The tooltip is cleared unless the current cell is in the "visualnotify" column and the
    // dataset is open and not empty.
    const QModelIndex current = m_orderGrid->currentIndex();
    const Dataset& order = *m_data->orders.list();
    if (!current.isValid() ||
        m_orderModel->fieldAt(current.column()).compare(u"visualnotify", Qt::CaseInsensitive) !=
            0 ||
        !order.isOpen() || order.isEmpty()) {
        m_orderGrid->setToolTip(QString());
        return;
    }
    // An invalid date leaves the tooltip ending after its label.
    const QDate notified = order.value(QStringLiteral("datelastsms")).toDate();
    m_orderGrid->setToolTip(
        Locales().TranslateMessage(messages::DocumentNumber) +
        order.text(QStringLiteral("docnum")) + QStringLiteral(", ") +
        Locales().TranslateMessage(messages::LastNotificationDate) +
        (notified.isValid() ? notified.toString(QStringLiteral("dd.MM.yyyy")) : QString()));
}

// Collects every base-language text of the page and its children, then ties languageChanged to the
// switch.
void TOrderListPage::registerTexts(TextRegistration& texts)
{
    for (TCustomTabControl* tabs : {m_stateTabs, m_flagTabs, m_partsTabs}) {
        for (int i = 0; i < tabs->count(); ++i)
            texts.label(tabs->tab(i).Caption);
    }
    for (const GridColumn& column : OrderColumns)
        texts.message(column.title);
    texts.messages({messages::QueryTook, messages::NotADocumentNumber, messages::NotAnAmount,
                    FilterNotApplied});
    for (QAction* item : m_orderGrid->actions())
        texts.menuItem(item);
    m_filter->registerTexts(texts);
    m_search->registerTexts(texts);
    m_summary->registerTexts(texts);
    m_strip->registerTexts(texts);
    texts.onLanguageChange(this, [this] { languageChanged(); });
}

// Rebuilds each derived text; the connection status is redrawn only once one has been received.
void TOrderListPage::languageChanged()
{
    if (!m_connectionStatus.isEmpty())
        connected(m_connectionStatus);
    if (m_list)
        showQueryStatus();
    setGridTitles();
    // A closed list shows a count of 0.
    if (m_data)
        orderCountChanged(m_data->orders.list()->isOpen() ? m_data->orders.list()->recordCount()
                                                          : 0);
    // New captions change the tab widths, so each panel is refitted before the parts panel is
    // moved after the state panel.
    for (TCustomTabControl* tabs : {m_stateTabs, m_flagTabs, m_partsTabs})
        FitTabs(qobject_cast<QWidget*>(tabs->parent()));
    const auto* statePanel = qobject_cast<QWidget*>(m_stateTabs->parent());
    qobject_cast<QWidget*>(m_partsTabs->parent())->move(statePanel->geometry().right() + 24, 6);
    // The search box stands after the refitted flag tabs.
    layOut();
}

// Title c goes to model column c, matching the field order set in bindData.
void TOrderListPage::setGridTitles()
{
    if (!m_orderModel)
        return;
    for (int c = 0; c < int(std::size(OrderColumns)); ++c)
        m_orderModel->setHeaderData(c, Qt::Horizontal,
                                    Locales().TranslateMessage(OrderColumns[c].title));
}

// The filter is cleared only when the list has a user filter or its query's joinsCycles is set.
void TOrderListPage::showAllOrders()
{
    m_search->clear();
    if (m_list && (!m_list->userFilter().isEmpty() || m_list->query().joinsCycles()))
        clearFilter();
    // The first flag tab reads the list again in its own order, also when it is current
    // (after "Термін" the server's order would otherwise stay).
    const bool sortedByServer = m_list && m_list->query().longestInStateFirst;
    // A different tab is selected through the control; when the first tab is already current and
    // the server's order is in force, it is selected on the list directly.
    if (m_flagTabs->currentIndex() != 0)
        m_flagTabs->setCurrentIndex(0);
    else if (sortedByServer)
        RunReported(*m_questions, failures::Read, [this] { m_list->selectFlagTab(0); });
    // The state tabs return to "Всі" last.
    m_stateTabs->setCurrentIndex(0);
}

void TOrderListPage::connected(const QString& status)
{
    // Kept as told, so that a language switch shows it again in the new language.
    m_connectionStatus = status;
    m_strip->setConnection(TranslateStatusText(Locales(), status));
}

// Shown on the strip as its translated row count.
void TOrderListPage::orderCountChanged(int count)
{
    m_strip->setRowCount(count);
}

void TOrderListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Lays out from the bottom up; for example, with h = 600 the button row spans 560–600, the strip
// starts at 534, the deadline at 512, and the grid ends 2 px above it.
void TOrderListPage::layOut()
{
    const int w = width();
    const int h = height();
    m_buttonRow->setGeometry(0, h - ButtonRowHeight, w, ButtonRowHeight);
    const int stripTop = h - ButtonRowHeight - OrderListStrip::Height;
    m_strip->setGeometry(0, stripTop, w, OrderListStrip::Height);
    // The search box stands after the flag tabs, above the grid.
    const QRect flags = qobject_cast<QWidget*>(m_flagTabs->parent())->geometry();
    // At least 16 px past the flag tabs, otherwise 360 px wide from the right margin; with w =
    // 1000 that is x 634, but with flags ending at 700 it is x 716 and 278 px wide.
    const int searchLeft = std::max(flags.right() + 16, w - 6 - 360);
    m_search->setGeometry(searchLeft, flags.top(), w - 6 - searchLeft, TabHeight);
    const int summaryHeight = m_summary->sizeHint().height();
    m_summary->setGeometry(6, SummaryTop, w - 12, summaryHeight);
    const int gridTop = SummaryTop + summaryHeight + 4;
    // With w = 1000 the grid is 652 px wide (6–658), and the filter starts at 664.
    const int gridWidth = w - 12 - FilterWidth - 6;
    // The deadline of the current order stands between the grid and the strip.
    const int deadlineTop = stripTop - DeadlineHeight;
    m_deadline->move(0, deadlineTop);
    m_orderGrid->setGeometry(6, gridTop, gridWidth, deadlineTop - gridTop - 2);
    m_filterScroll->setGeometry(w - 6 - FilterWidth, gridTop, FilterWidth, stripTop - gridTop - 2);
}

// The columns share out the grid's width (a maximised window widens them all).
void TOrderListPage::shareOutColumns()
{
    if (!m_orderModel)
        return;
    // Base widths in model column order; ShareOutColumnWidths fits them to the grid.
    QList<int> widths;
    for (const GridColumn& column : OrderColumns)
        widths << column.width;
    ShareOutColumnWidths(m_orderGrid, widths);
}

// A viewport resize re-shares the widths and passes the event on; F5 on the grid is consumed only
// after bindData.
bool TOrderListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_orderGrid->viewport() && event->type() == QEvent::Resize)
        shareOutColumns();
    if (watched == m_orderGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F5 && m_data) {
            refresh();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mendora

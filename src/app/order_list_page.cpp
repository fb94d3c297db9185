/*
 * Builds the order list page at fixed pixel places: two tab rows and a parts tab row above the
 * grid, then the row count, status line and deadline panel, and a button strip at the bottom. The
 * constructor makes the widgets. bindData must follow to wire the grid to the desk's order list,
 * with its model, delegate, sorting and hooks, and to follow the connection and the order count.
 * Texts stay in the base language in code; registerTexts hands them to the text registry, and
 * languageChanged translates titles, count and status again and refits the tabs. layOut runs on
 * every resize.
 */
#include "app/order_list_page.h"

#include "app/desk_data.h"
#include "app/list_deadline_form.h"
#include "app/widgets/minute_repaint.h"
#include "app/widgets/order_grid_delegate.h"
#include "app/widgets/page_kit.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/widgets/grid_hook.h"
#include "data/widgets/title_sorting.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "ui/custom_tab_control.h"
#include "ui/skin_palette.h"
#include "users/connection_status.h"
#include "users/role_masks.h"
#include "users/session.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTableView>

namespace mendora {

using namespace page_kit;

namespace {

// The order grid's columns and titles, in order.
struct GridColumn
{
    // Dataset field the column shows; together these become the model's field list in this order.
    const char* field;
    // Title in the base language; it is translated when set as header data.
    QStringView title;
    // Starting column width in pixels.
    int width;
};
const GridColumn OrderColumns[] = {
    {"DocNum", u"Док.", 56},          {"visualstate", u"Статус", 58},
    {"visualtherm", u"Термін", 56},   {"visualdaterecieve", u"Прийнято", 84},
    {"visualimei", u"IMEI", 130},     {"devicename", u"Модель", 170},
    {"visualclient", u"Клієнт", 200}, {"devicetype", u"Тип", 90},
    {"visualnotify", u"Пов.", 76},
};

// The grid's top edge, below the tab rows at y 6 and 32.
constexpr int GridTop = 58;

} // namespace

TOrderListPage::TOrderListPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListPage"));
    Fill(this, PageColour);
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
    // Placed from the state panel's right edge at build time; languageChanged moves it again after
    // the tabs are refitted.
    m_partsTabs = MakeCustomTabs(this, QStringLiteral("Parts"),
                                 {u"Всі", u"Необхідні", u"Замовленні", u"Доставленні"},
                                 QPoint(statePanel->geometry().right() + 24, 6));

    m_orderGrid = MakeGrid(this, true);
    m_orderGrid->setObjectName(QStringLiteral("OrderGrid"));
    SetAccessibleCaption(m_orderGrid, u"База даних", false);
    // The page filters the grid's keys to catch F5.
    m_orderGrid->installEventFilter(this);

    m_rowCount = MakeCaption(this, u"", skin::TitleNavy, false);
    m_rowCount->setObjectName(QStringLiteral("RowCountLabel"));
    m_statusLine = MakeCaption(this, u"", skin::FocusGrey, false);
    m_statusLine->setObjectName(QStringLiteral("StatusLine"));

    m_deadline = new TListDeadlineForm(this);

    m_buttonRow = new QWidget(this);
    m_buttonRow->setObjectName(QStringLiteral("ButtonRow"));
    // The skinned buttons are drawn for the window's blue.
    Fill(m_buttonRow, skin::WindowBlueDeep);
}

void TOrderListPage::bindData(DeskData& data, QuestionService& questions)
{
    m_data = &data;
    m_questions = &questions;
    OrdersModule& orders = data.orders;
    // Both signals feed one slot, which takes whatever status text the data module sends.
    connect(&data.dm, &TDM::connected, this, &TOrderListPage::connected);
    connect(&data.dm, &TDM::disconnected, this, &TOrderListPage::connected);
    connect(&orders, &OrdersModule::orderCountChanged, this, &TOrderListPage::orderCountChanged);

    // The model is made only here, so setGridTitles does nothing before bindData.
    m_orderModel = new DatasetModel(orders.list(), m_orderGrid);
    QStringList fields;
    for (const GridColumn& column : OrderColumns)
        fields << QString::fromLatin1(column.field);
    m_orderModel->setFields(fields);
    m_orderGrid->setModel(m_orderModel);
    m_orderModel->bindSelection(m_orderGrid->selectionModel());
    setGridTitles();
    auto* delegate = new OrderGridDelegate(m_orderGrid);
    delegate->setClientGroups(&data.clients.groupCache());
    // Evaluated on each call rather than once at binding, so it follows whoever the current user
    // is.
    delegate->isAdministrator = [] { return CurrentUser().HasRole(roles::Administrator); };
    m_orderGrid->setItemDelegate(delegate);
    m_orderModel->setShownText(
        [delegate](const QModelIndex& index) { return delegate->shownText(index); });
    // Relies on the model's columns being in OrderColumns order, as given to setFields above.
    for (int c = 0; c < int(std::size(OrderColumns)); ++c)
        m_orderGrid->setColumnWidth(c, OrderColumns[c].width);
    new TitleSorting(m_orderGrid, m_orderModel, m_orderGrid);
    new MinuteRepaint(m_orderGrid);
    m_deadline->bindData(orders);
    new GridHook(
        m_orderGrid, orders.list(), &questions,
        [] { return CurrentUser().HasRole(roles::Administrator); }, m_orderGrid);
}

void TOrderListPage::registerTexts(TextRegistration& texts)
{
    // Every tab caption of the three tab rows, every column title and the count text are
    // registered, so each can be translated.
    for (TCustomTabControl* tabs : {m_stateTabs, m_flagTabs, m_partsTabs}) {
        for (int i = 0; i < tabs->count(); ++i)
            texts.label(tabs->tab(i).Caption);
    }
    for (const GridColumn& column : OrderColumns)
        texts.message(column.title);
    texts.message(u"Записів: %d");
    texts.onLanguageChange(this, [this] { languageChanged(); });
}

void TOrderListPage::languageChanged()
{
    // An empty status means none has been told yet, so there is nothing to show again.
    if (!m_connectionStatus.isEmpty())
        connected(m_connectionStatus);
    setGridTitles();
    // Before bindData there is no list to count; a closed list counts as 0 orders.
    if (m_data)
        orderCountChanged(m_data->orders.list()->isOpen() ? m_data->orders.list()->recordCount()
                                                          : 0);
    // Translated captions change the tab widths, so each panel is refitted and the parts panel is
    // moved to stay 24 pixels right of the state panel.
    for (TCustomTabControl* tabs : {m_stateTabs, m_flagTabs, m_partsTabs})
        FitTabs(qobject_cast<QWidget*>(tabs->parent()));
    const auto* statePanel = qobject_cast<QWidget*>(m_stateTabs->parent());
    qobject_cast<QWidget*>(m_partsTabs->parent())->move(statePanel->geometry().right() + 24, 6);
}

void TOrderListPage::setGridTitles()
{
    if (!m_orderModel)
        return;
    for (int c = 0; c < int(std::size(OrderColumns)); ++c)
        m_orderModel->setHeaderData(c, Qt::Horizontal,
                                    Locales().TranslateMessage(OrderColumns[c].title));
}

void TOrderListPage::showAllOrders()
{
    // Clearing the list filter comes with the filter panel.
    m_flagTabs->setCurrentIndex(0);
    m_stateTabs->setCurrentIndex(0);
}

void TOrderListPage::connected(const QString& status)
{
    // Kept as told, so that a language switch shows it again in the new language.
    m_connectionStatus = status;
    m_statusLine->setText(TranslateStatusText(Locales(), status));
    m_statusLine->adjustSize();
    // adjustSize comes first so the width is the new text's; the label is then right-aligned 8
    // pixels from the page edge and 20 above the button strip.
    m_statusLine->move(width() - m_statusLine->width() - 8, height() - ButtonRowHeight - 20);
}

void TOrderListPage::orderCountChanged(int count)
{
    // The %d is replaced as plain text, so with 12 orders "Записів: %d" reads "Записів: 12".
    m_rowCount->setText(Locales()
                            .TranslateMessage(u"Записів: %d")
                            .replace(QStringLiteral("%d"), QString::number(count)));
    m_rowCount->adjustSize();
}

void TOrderListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// For a 900 by 600 page the strip takes y 560 to 600, count and status sit at y 540 and the
// deadline panel at 538. The grid runs from x 6, y 58, 888 wide and 478 high, ending at y 536.
void TOrderListPage::layOut()
{
    const int w = width();
    const int h = height();
    m_buttonRow->setGeometry(0, h - ButtonRowHeight, w, ButtonRowHeight);
    m_rowCount->move(8, h - ButtonRowHeight - 20);
    m_deadline->move(0, h - ButtonRowHeight - 22);
    m_statusLine->move(w - m_statusLine->width() - 8, h - ButtonRowHeight - 20);
    m_orderGrid->setGeometry(6, GridTop, w - 12, h - GridTop - ButtonRowHeight - 24);
}

bool TOrderListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_orderGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // F5 refreshes only the order list, and only after bindData. Any failure goes through
        // RunReported as a read failure, and the key is consumed either way.
        if (key->key() == Qt::Key_F5 && m_data) {
            RunReported(*m_questions, failures::Read,
                        [this] { m_data->dm.RefreshDatasets({m_data->orders.list()}); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mendora

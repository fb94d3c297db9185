/*
 * Builds and runs the order card page: the card's top, a heading row with the order's number,
 * device and client plus two list buttons, and a stack of tabbed sub-pages for faults, repair and
 * parts, each with a grid, a money panel and either description and notes memos or part buttons.
 * The constructor only creates widgets. bindData then attaches them to the orders module's
 * datasets, and useWindows wires the top's pickers to shared windows. bindData must run before
 * showCurrentOrder, leave or showCardHeading, which reach the datasets through m_data. Tab numbers
 * are also suffixes of object names, which layOut, registerTexts and languageChanged use to find
 * labels, memos and buttons again with findChild, and layOut places everything by hand on each
 * resize.
 */
#include "orders/widgets/order_card_page.h"

#include "catalogues/catalog_tree_form.h"
#include "catalogues/catalogues_module.h"
#include "catalogues/phones_form.h"
#include "clients/client_group_cache.h"
#include "clients/clients_form.h"
#include "clients/clients_module.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/widgets/db_memo.h"
#include "data/widgets/grid_hook.h"
#include "locale/locales.h"
#include "locale/text_registration.h"
#include "orders/cycle_costs_form.h"
#include "orders/order_card_top_form.h"
#include "orders/order_messages.h"
#include "orders/orders_desk_data.h"
#include "orders/orders_module.h"
#include "orders/widgets/order_grid_delegate.h"
#include "orders/widgets/page_kit.h"
#include "orders/works_costs_form.h"
#include "ui/accessibility.h"
#include "ui/image_tab.h"
#include "ui/skin_artwork.h"
#include "ui/skin_palette.h"
#include "ui/tab_strip.h"
#include "ui/window_opener.h"
#include "users/role_masks.h"
#include "users/session.h"
#include "users/users_module.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <vector>

namespace mendora {

using namespace page_kit;

namespace {

// The titles of the card's grids, by tab.
const std::vector<std::pair<int, std::vector<QStringView>>>& CardGridTitles()
{
    // Built once on first call. Each tab's titles are in column order and are matched by index
    // against the fields bindData gives that tab's model: five titles for the five cycle fields,
    // three for works, six for parts.
    static const std::vector<std::pair<int, std::vector<QStringView>>> titles = {
        {TOrderCardPage::FaultsTab,
         {u"Ознаки", u"Стан", u"Прийнято", u"Вартість ремонту", u"Сплачено"}},
        {TOrderCardPage::RepairTab, {u"Вартість робіт", u"Дата", u"Майстер"}},
        {TOrderCardPage::PartsTab,
         {u"Дата", u"Майстер", u"Запчастина", u"Кількість", u"Ціна", u"Вартість"}},
    };
    return titles;
}

// The card's list panel, beside which the fault and work pickers open.
constexpr int CardListPanelWidth = 464;
// The description under a card list: its title row and text area.
constexpr int DescriptionHeight = 110;
// The title row sits at the top of the description area, so in layOut each memo gets
// DescriptionHeight - DescriptionTitleHeight - 4 = 110 - 22 - 4 = 84 pixels of height.
constexpr int DescriptionTitleHeight = 22;
// Where the card's tabs stand: under the card's top.
constexpr int CardTabsTop = TOrderCardTop::DesignedHeight + 4;
// The buttons under the parts list.
constexpr int PartButtonsHeight = 30;

} // namespace

TOrderCardPage::TOrderCardPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CardPage"));
    Fill(this, PageColour);
    // The pickers are created before the loop below because addDescription captures them in the
    // pick buttons' click handlers.
    m_faultsForm = new TFaultsForm(this);
    m_worksForm = new TWorksForm(this);
    m_top = new TOrderCardTop(this);
    // Starts empty; showCardHeading fills it once an order is shown.
    m_cardHeading = MakeCaption(this, u"", skin::TitleNavy, true);
    m_cardHeading->setObjectName(QStringLiteral("CardHeading"));

    m_cardPages = new QStackedWidget(this);
    m_cardPages->setObjectName(QStringLiteral("CardPages"));
    // The strip is handed the page stack; each addTab below gives it a sub-page under a tab
    // number, and layOut later treats stack page i as tab FaultsTab + i.
    m_cardTabs = new TTabStrip(m_cardPages, this);
    m_cardTabs->setObjectName(QStringLiteral("CardTabs"));
    // Each entry gives a tab number, its tab caption, the title over its grid and the member that
    // receives the grid MakeGrid creates.
    const struct
    {
        int number;
        QStringView caption;
        QStringView title;
        QTableView** grid;
    } subPages[] = {
        {FaultsTab, u"Несправності", u"Історія несправностей", &m_cycleGrid},
        {RepairTab, u"Ремонт", u"Історія ремонтів", &m_worksGrid},
        {PartsTab, u"Запчастини", u"Історія встановлених запчастин", &m_partsGrid},
    };
    for (const auto& sub : subPages) {
        auto* subPage = new QWidget;
        Fill(subPage, PageColour);
        QLabel* title = MakeCaption(subPage, sub.title, skin::TitleNavy, true);
        // The tab number in the object name lets registerTexts and languageChanged find this label
        // again.
        title->setObjectName(QStringLiteral("ListTitle%1").arg(sub.number));
        title->move(4, 4);
        *sub.grid = MakeGrid(subPage, true);
        (*sub.grid)->setObjectName(QStringLiteral("Grid%1").arg(sub.number));
        SetAccessibleCaption(*sub.grid, sub.title, false);
        // Faults and repair get a description and notes under the grid, while parts gets its
        // buttons instead; layOut tells them apart by whether a Description memo exists on the
        // page.
        if (sub.number == FaultsTab)
            addDescription(subPage, sub.number, u"Заявлені несправності", m_faultsMemo,
                           m_faultsPickButton, m_faultsForm);
        else if (sub.number == RepairTab)
            addDescription(subPage, sub.number, u"Виконані роботи", m_worksMemo, m_worksPickButton,
                           m_worksForm);
        else
            addPartButtons(subPage);
        // The money panels are created in tab order, and layOut matches its costPanels array to
        // stack pages by index in this same order.
        if (sub.number == FaultsTab)
            m_cycleCosts = new TCycleCostsForm(subPage);
        else if (sub.number == RepairTab)
            m_worksCosts = new TWorksCostsForm(subPage);
        else
            m_partsCosts = new TPartsCostsForm(subPage);
        m_cardTabs->addTab(sub.number, sub.caption.toString(), subPage);
    }
    // The width is the strip's own hint plus 40 pixels; languageChanged and addSubPage repeat this
    // sum when captions change or a tab is added.
    m_cardTabs->setGeometry(8, CardTabsTop, m_cardTabs->sizeHint().width() + 40, TabHeight);
    // Every tab activation moves the focus into that tab's grid.
    connect(m_cardTabs, &TTabStrip::tabActivated, this, [this] { focusCardGrid(); });

    // "Несправності" and "Роботи" beside the heading: the order's cycles (its faults) and the
    // works of the current cycle, with the focus in their list.
    const auto addListButton = [this](const char* name, QStringView caption, int tab) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption.toString());
        // Tab-only focus means a click does not take the focus, so focusCardGrid can leave it in
        // the grid.
        button->setFocusPolicy(Qt::TabFocus);
        SetAccessibleCaption(button, caption);
        connect(button, &QToolButton::clicked, this, [this, tab] {
            SelectTab(tab);
            focusCardGrid();
        });
        return button;
    };
    // layOut places these by member: works rightmost, faults to its left.
    m_faultsButton = addListButton("FaultsButton", u"Несправності", FaultsTab);
    m_worksButton = addListButton("WorksButton", u"Роботи", RepairTab);
}

// A description of the card under the list, with the button that opens its picker.
void TOrderCardPage::addDescription(QWidget* subPage, int number, QStringView caption,
                                    TDBMemo*& memo, QToolButton*& button, TCatalogTreeForm* picker)
{
    // memo and button are references, so this writes straight into the members the caller passes;
    // the notes memo is chosen below from the tab number instead.
    QLabel* title = MakeCaption(subPage, caption, skin::TitleNavy, true);
    title->setObjectName(QStringLiteral("DescriptionTitle%1").arg(number));
    button = new QToolButton(subPage);
    button->setObjectName(QStringLiteral("DescriptionPick%1").arg(number));
    button->setText(QStringLiteral("…"));
    // The fixed 22-pixel width is what layOut subtracts to right-align the button to the
    // description's half, at 4 + half - 22.
    button->setFixedSize(22, 18);
    SetAccessibleCaption(button, number == FaultsTab ? u"Вибрати несправність" : u"Вибрати роботу");
    memo = new TDBMemo(subPage);
    memo->setObjectName(QStringLiteral("Description%1").arg(number));
    title->setBuddy(memo);
    memo->setFont(skin::MessageFont());
    // PickerPoint is computed at click time, so the picker follows wherever the window currently
    // is.
    connect(button, &QToolButton::clicked, this, [this, picker] { picker->ShowAt(PickerPoint()); });
    // The notes beside the description.
    QLabel* notesTitle = MakeCaption(subPage, u"Примітки", skin::TitleNavy, true);
    notesTitle->setObjectName(QStringLiteral("NotesTitle%1").arg(number));
    // Any number other than FaultsTab picks the works notes; the constructor calls this only for
    // FaultsTab and RepairTab.
    TDBMemo*& notes = number == FaultsTab ? m_cycleNotesMemo : m_worksNotesMemo;
    notes = new TDBMemo(subPage);
    notes->setObjectName(QStringLiteral("Notes%1").arg(number));
    notes->setFont(skin::MessageFont());
    notesTitle->setBuddy(notes);
}

// The parts sub-page: the return of the selected part and the stock window for the order.
void TOrderCardPage::addPartButtons(QWidget* subPage)
{
    m_partsPickButton = new QToolButton(subPage);
    m_partsPickButton->setObjectName(QStringLiteral("PartsPick"));
    m_partsPickButton->setText(QStringLiteral("…"));
    m_partsPickButton->setFixedSize(22, 18);
    SetAccessibleCaption(m_partsPickButton, u"Склад");
    m_returnPartButton = new QToolButton(subPage);
    m_returnPartButton->setObjectName(QStringLiteral("ReturnPart"));
    m_returnPartButton->setText(QStringLiteral("Повернути на склад"));
    m_stockButton = new QToolButton(subPage);
    m_stockButton->setObjectName(QStringLiteral("StockForOrder"));
    m_stockButton->setText(QStringLiteral("Склад"));
    // Both get 96 by 22 first, then the return button is widened to 132; layOut places the stock
    // button right after it using that width.
    for (QToolButton* button : {m_returnPartButton, m_stockButton})
        button->setFixedSize(96, 22);
    m_returnPartButton->setFixedWidth(132);
    // The small list button and the stock button emit the same signal with the same point.
    for (QToolButton* button : {m_partsPickButton, m_stockButton})
        connect(button, &QToolButton::clicked, this,
                [this] { Q_EMIT stockForOrderRequested(StockPoint()); });
    // The click is forwarded directly as the signal, with no check of the selected part here.
    connect(m_returnPartButton, &QToolButton::clicked, this, &TOrderCardPage::returnPartRequested);
}

// Each grid gets a model over its dataset with the listed fields as columns, sharing the grid's
// selection, and a delegate that also supplies the model's shown text.
void TOrderCardPage::bindData(OrdersDeskData& data, QuestionService& questions)
{
    // The referenced data must outlive the page: showCurrentOrder, leave and showCardHeading reach
    // the datasets through this pointer.
    m_data = &data;
    OrdersModule& orders = data.orders;
    const struct
    {
        QTableView* grid;
        Dataset* dataset;
        QStringList fields;
    } cardGrids[] = {
        {m_cycleGrid,
         orders.cycles(),
         {QStringLiteral("visualstateextended"), QStringLiteral("visualstatemain"),
          QStringLiteral("datereceive"), QStringLiteral("costrepair"),
          QStringLiteral("costpayed")}},
        {m_worksGrid,
         orders.works(),
         {QStringLiteral("costworks"), QStringLiteral("daterepair"), QStringLiteral("jobbername")}},
        {m_partsGrid,
         orders.fittedParts(),
         {QStringLiteral("dateinstall"), QStringLiteral("jobbername"),
          QStringLiteral("sparepartname"), QStringLiteral("count"), QStringLiteral("cost"),
          QStringLiteral("costtotal")}},
    };
    for (const auto& card : cardGrids) {
        // Model and delegate are parented to the grid, so they are destroyed with it.
        auto* model = new DatasetModel(card.dataset, card.grid);
        model->setFields(card.fields);
        card.grid->setModel(model);
        // Taken after setModel, because setting a model on a view gives it a new selection model.
        model->bindSelection(card.grid->selectionModel());
        auto* delegate = new OrderGridDelegate(card.grid);
        card.grid->setItemDelegate(delegate);
        // The model asks the delegate for each cell's shown text, so the model and the painted
        // cell use one formatting.
        model->setShownText(
            [delegate](const QModelIndex& index) { return delegate->shownText(index); });
        // Every column as wide as its title and its values (a part's whole name), the last
        // one taking the rest.
        card.grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        card.grid->horizontalHeader()->setStretchLastSection(true);
    }
    // The cycles show the order's parts status beside their own flags.
    qobject_cast<OrderGridDelegate*>(m_cycleGrid->itemDelegate())->orderFlags =
        [list = QPointer<Dataset>(orders.list())] {
            // The cycle delegate asks this for the order's flags: stateextended of the orders
            // list's current row, or 0 when the list is gone, closed or empty; the QPointer keeps
            // a deleted list from being read.
            return list && list->isOpen() && !list->isEmpty()
                       ? list->value(QStringLiteral("stateextended")).toLongLong()
                       : qint64(0);
        };
    // Titles are set after the models exist, since setGridTitles skips a grid with no model.
    setGridTitles();
    // A change in the orders list repaints the cycle grid, since its cells show the list's flags;
    // the viewport as context ends the connection when it is destroyed.
    connect(orders.list(), &Dataset::dataChanged, m_cycleGrid->viewport(),
            [grid = m_cycleGrid] { grid->viewport()->update(); });

    // The role is checked at each use, not once, so it follows whoever is logged in at that
    // moment.
    const auto administrator = [] { return CurrentUser().HasRole(roles::Administrator); };
    // Only the cycle hook is kept, for setCycleDeleteCommand; the works hook belongs to its grid
    // and is not referenced again.
    m_cycleHook =
        new GridHook(m_cycleGrid, orders.cycles(), &questions, administrator, m_cycleGrid);
    new GridHook(m_worksGrid, orders.works(), &questions, administrator, m_worksGrid);

    m_faultsMemo->setDataField(orders.cycles(), QStringLiteral("faults"));
    m_worksMemo->setDataField(orders.works(), QStringLiteral("works"));
    m_cycleCosts->bindData(data, questions);
    m_worksCosts->bindData(data, questions);
    m_partsCosts->bindData(data);
    m_cycleNotesMemo->setDataField(orders.cycles(), QStringLiteral("memos"));
    m_worksNotesMemo->setDataField(orders.works(), QStringLiteral("memos"));
    // Each picker is bound to the catalogues, the dataset it writes to and the memo it fills.
    m_faultsForm->Bind(data.catalogues, orders.cycles(), m_faultsMemo);
    m_worksForm->Bind(data.catalogues, orders.works(), m_worksMemo);

    m_top->bindData(data, questions);
    m_top->setFaultsMemo(m_faultsMemo);
    // Asked at each call, so the top always gets the box of the current cycle costs panel.
    m_top->estimateBox = [this]() -> QWidget* { return m_cycleCosts->estimateBox(); };
    // The declared faults stand on the faults sub-page.
    m_top->reveal = [this](QWidget* box) {
        // Stack page 0 is the faults sub-page, as layOut also assumes, so a box inside it makes
        // the card switch to that tab first.
        if (m_cardPages->widget(0)->isAncestorOf(box))
            SelectTab(FaultsTab);
    };
    // The top's request is passed on as orderWanted.
    m_top->openOrder = [this](int id) { Q_EMIT orderWanted(id); };
}

// The titles of the card's grids, by column.
void TOrderCardPage::setGridTitles()
{
    for (const auto& [grid, titles] : CardGridTitles()) {
        // Any tab number other than FaultsTab and RepairTab falls through to the parts grid.
        QTableView* view = grid == FaultsTab   ? m_cycleGrid
                           : grid == RepairTab ? m_worksGrid
                                               : m_partsGrid;
        QAbstractItemModel* model = view->model();
        if (!model)
            continue;
        // Stops at the shorter of the titles and the model's columns, so a mismatch never indexes
        // past either. Titles go through the current locale each time, so a second call after a
        // language change retitles the columns.
        for (int c = 0; c < int(titles.size()) && c < model->columnCount(); ++c)
            model->setHeaderData(c, Qt::Horizontal, Locales().TranslateMessage(titles[c]));
    }
}

void TOrderCardPage::setCycleDeleteCommand(std::function<void()> command)
{
    // Before bindData there is no hook and the command is dropped; the QPointer also makes a
    // destroyed hook read as absent.
    if (m_cycleHook)
        m_cycleHook->setDeleteCommand(std::move(command));
}

void TOrderCardPage::setListBox(TListBoxForm* listBox)
{
    m_top->setListBox(listBox);
}

// windows is captured by reference in callbacks stored on the top, so it must outlive the top.
void TOrderCardPage::useWindows(WindowOpener& windows)
{
    // The clients window under the button: the group reset (only the "Клієнт" row) or the
    // client pick, both writing the order's client and group.
    const auto openClients = [this, &windows](int mode, QWidget* button) {
        // The window is looked up at each use; if it cannot be had as a clients form, nothing
        // opens.
        auto* clients = qobject_cast<TClientsForm*>(windows.window(QStringLiteral("ClientsForm")));
        if (!clients)
            return;
        // The form is told which of the top's boxes receive the group and the client, and which
        // column holds the group, before it is shown under the pressed button.
        clients->SetMode(mode, TClientsForm::ChoosePurpose);
        clients->setTargetField(m_top->groupBox());
        clients->setOrderClientField(m_top->clientBox());
        clients->setGroupColumn(QStringLiteral("clntstate"));
        clients->ShowUnder(button);
    };
    m_top->openGroupReset = [openClients](QWidget* button) {
        openClients(TClientsForm::ClearOnlyMode, button);
    };
    m_top->openClientPick = [openClients](QWidget* button) {
        openClients(TClientsForm::ClientMode, button);
    };
    // The device picker drops down under the model box (above it near the screen's bottom).
    m_top->openDevicePicker = [this, &windows] {
        auto* picker = qobject_cast<TPhonesForm*>(windows.window(QStringLiteral("PhonesForm")));
        if (!picker)
            return;
        // The callback holds the top by QPointer, so a pick that arrives after the top is
        // destroyed is ignored.
        picker->PopupUnder(m_top->modelBox(), [top = QPointer<TOrderCardTop>(m_top)](
                                                  TPhonesForm*, const QString& type,
                                                  const QString& brand, const QString& model) {
            if (top)
                top->applyPickedDevice(type, brand, model);
        });
    };
}

QLineEdit* TOrderCardPage::clientGroupBox() const
{
    return m_top->groupBox();
}

QLineEdit* TOrderCardPage::clientBox() const
{
    return m_top->clientBox();
}

// Labels are found again through the tab-number object names given at construction. The grid
// titles go in as messages because they are set through TranslateMessage, not held by a label.
void TOrderCardPage::registerTexts(TextRegistration& texts)
{
    for (const int number : {FaultsTab, RepairTab, PartsTab}) {
        texts.label(m_cardTabs->tab(number)->label());
        texts.label(findChild<QLabel*>(QStringLiteral("ListTitle%1").arg(number)));
    }
    for (const int number : {FaultsTab, RepairTab}) {
        texts.label(findChild<QLabel*>(QStringLiteral("DescriptionTitle%1").arg(number)));
        texts.label(findChild<QLabel*>(QStringLiteral("NotesTitle%1").arg(number)));
    }
    texts.buttons({m_returnPartButton, m_stockButton, m_faultsButton, m_worksButton});
    for (const auto& [grid, titles] : CardGridTitles()) {
        for (const QStringView title : titles)
            texts.message(title);
    }
    m_top->registerTexts(texts);
    // From then on each language change reruns languageChanged, with this page as the connection's
    // context.
    texts.onLanguageChange(this, [this] { languageChanged(); });
}

// Labels and the tab strip are resized to their new text before layOut, which reads the strip's
// right edge to place the heading.
void TOrderCardPage::languageChanged()
{
    setGridTitles();
    for (const int number : {FaultsTab, RepairTab, PartsTab})
        findChild<QLabel*>(QStringLiteral("ListTitle%1").arg(number))->adjustSize();
    for (const int number : {FaultsTab, RepairTab}) {
        findChild<QLabel*>(QStringLiteral("DescriptionTitle%1").arg(number))->adjustSize();
        findChild<QLabel*>(QStringLiteral("NotesTitle%1").arg(number))->adjustSize();
    }
    m_cardTabs->resize(m_cardTabs->sizeHint().width() + 40, TabHeight);
    layOut();
}

void TOrderCardPage::showCurrentOrder()
{
    OrdersModule& orders = m_data->orders;
    // Before a login there is no current order to show.
    if (!orders.list()->isOpen())
        return;
    // Cycles are reread when already open and opened otherwise, then the last row is made current;
    // works and parts are opened if closed but not refreshed here.
    Dataset* cycles = orders.cycles();
    if (cycles->isOpen())
        cycles->refresh();
    else
        cycles->open();
    cycles->last();
    for (Dataset* detail : {orders.works(), orders.fittedParts()}) {
        if (!detail->isOpen())
            detail->open();
    }
    m_top->showOrder();
    showCardHeading();
    // The focus goes last, into the grid of whichever tab is active.
    focusCardGrid();
}

void TOrderCardPage::leave()
{
    OrdersModule& orders = m_data->orders;
    // All three detail datasets are posted and closed in one call; the orders list itself is left
    // open.
    m_data->dm.PostAndCloseDatasets({orders.cycles(), orders.works(), orders.fittedParts()});
}

void TOrderCardPage::closeDropDowns()
{
    m_top->closeDropDowns();
    m_faultsForm->close();
    m_worksForm->close();
}

void TOrderCardPage::SelectTab(int number)
{
    // An unknown tab number is ignored.
    if (TImageTab* tab = m_cardTabs->tab(number))
        ActivateTab(tab);
}

void TOrderCardPage::focusCardGrid()
{
    switch (m_cardTabs->activeNumber()) {
    case FaultsTab:
        m_cycleGrid->setFocus();
        break;
    case RepairTab:
        m_worksGrid->setFocus();
        break;
    case PartsTab:
        m_partsGrid->setFocus();
        break;
    // Tabs added by addSubPage land here: the first item view found anywhere under the current
    // stack page takes the focus, if there is one.
    default:
        // A sub-page of another feature: its grid.
        if (auto* grid = m_cardPages->currentWidget()->findChild<QAbstractItemView*>())
            grid->setFocus();
        break;
    }
}

// The order the card shows: its number, device and client, as stored.
void TOrderCardPage::showCardHeading()
{
    const Dataset& orders = *m_data->orders.list();
    QStringList parts;
    // An empty list leaves the heading empty. With a row, the number is always shown, while device
    // and client are added only when not blank after trimming; docnum 17, device X and a blank
    // client give "№17  ·  X".
    if (!orders.isEmpty()) {
        parts << u'№' + orders.text(QStringLiteral("docnum"));
        for (const char* field : {"devicename", "client"}) {
            const QString text = orders.text(QString::fromLatin1(field)).trimmed();
            if (!text.isEmpty())
                parts << text;
        }
    }
    m_cardHeading->setText(parts.join(QStringLiteral("  ·  ")));
}

void TOrderCardPage::showClientGroupName(const QString& name)
{
    m_top->showClientGroupName(name);
}

QPoint TOrderCardPage::PickerPoint() const
{
    // Maps the point CardListPanelWidth (464) pixels right of the stack's top-left corner to
    // screen coordinates; StockPoint returns the same point.
    return m_cardPages->mapToGlobal(QPoint(CardListPanelWidth, 0));
}

void TOrderCardPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TOrderCardPage::addSubPage(int number, QStringView caption, QWidget* panel)
{
    // The panel is reparented into a fresh page, which goes into the stack and the strip under the
    // given number. Recording the panel in m_extraPanels is what lets layOut stretch it over the
    // page.
    auto* subPage = new QWidget;
    subPage->setObjectName(QStringLiteral("CardPage%1").arg(number));
    panel->setParent(subPage);
    m_cardPages->addWidget(subPage);
    m_cardTabs->addTab(number, caption.toString(), subPage);
    // The strip grows to fit the new tab before layOut places the heading after it.
    m_cardTabs->resize(m_cardTabs->sizeHint().width() + 40, TabHeight);
    m_extraPanels << panel;
    layOut();
}

void TOrderCardPage::layOut()
{
    m_top->setGeometry(0, 0, width(), TOrderCardTop::DesignedHeight);
    // The heading of the order stands beside the card's tabs.
    const int headingLeft = m_cardTabs->geometry().right() + 16;
    // The list buttons at the right end of the heading's row.
    int buttonsLeft = width() - 8;
    for (QToolButton* button : {m_worksButton, m_faultsButton}) {
        if (!button)
            continue;
        const int buttonWidth = std::max(90, button->sizeHint().width() + 12);
        buttonsLeft -= buttonWidth;
        button->setGeometry(buttonsLeft, CardTabsTop, buttonWidth, TabHeight);
        buttonsLeft -= 4;
    }
    // The heading fills the gap from the strip to 8 pixels short of the buttons and never gets a
    // negative width.
    m_cardHeading->setGeometry(headingLeft, CardTabsTop, std::max(0, buttonsLeft - headingLeft - 8),
                               TabHeight);
    const int top = CardTabsTop + TabHeight;
    m_cardPages->setGeometry(8, top, width() - 16, height() - top - 8);
    const int pageWidth = m_cardPages->width();
    const int pageHeight = m_cardPages->height();
    QWidget* const costPanels[] = {m_cycleCosts, m_worksCosts, m_partsCosts};
    // Stack page i is treated as tab FaultsTab + i and, when i is under 3, as owning
    // costPanels[i]; added pages get no panel.
    for (int i = 0; i < m_cardPages->count(); ++i) {
        QWidget* subPage = m_cardPages->widget(i);
        subPage->resize(m_cardPages->size());
        const int number = i + FaultsTab;
        auto* memo = subPage->findChild<TDBMemo*>(QStringLiteral("Description%1").arg(number));
        // A page with a description memo reserves 110 pixels under its grid; every other page
        // reserves 30 for the part buttons.
        const int description = memo ? DescriptionHeight : PartButtonsHeight;
        // The money panel stands right of the grid.
        QWidget* panel = i < int(std::size(costPanels)) ? costPanels[i] : nullptr;
        const int panelWidth = panel ? panel->width() + 8 : 0;
        if (panel)
            panel->move(pageWidth - 4 - panel->width(), 24);
        if (auto* grid = subPage->findChild<QTableView*>())
            grid->setGeometry(4, 24, pageWidth - 8 - panelWidth, pageHeight - 28 - description);
        if (memo) {
            // The description on the left, the notes on the right.
            const int memoTop = pageHeight - description;
            // A 600-pixel page gives half = 294: the description at x 4 with width 294, the notes
            // at 302 with width 600 - 12 - 294 = 294.
            const int half = (pageWidth - 12) / 2;
            subPage->findChild<QLabel*>(QStringLiteral("DescriptionTitle%1").arg(number))
                ->move(4, memoTop + 2);
            subPage->findChild<QToolButton*>(QStringLiteral("DescriptionPick%1").arg(number))
                ->move(4 + half - 22, memoTop + 2);
            memo->setGeometry(4, memoTop + DescriptionTitleHeight, half,
                              description - DescriptionTitleHeight - 4);
            subPage->findChild<QLabel*>(QStringLiteral("NotesTitle%1").arg(number))
                ->move(8 + half, memoTop + 2);
            subPage->findChild<TDBMemo*>(QStringLiteral("Notes%1").arg(number))
                ->setGeometry(8 + half, memoTop + DescriptionTitleHeight, pageWidth - 12 - half,
                              description - DescriptionTitleHeight - 4);
        } else if (m_extraPanels.contains(
                       subPage->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))) {
            // An added page's direct child is checked against m_extraPanels first, so only a panel
            // given to addSubPage is stretched over the page.
            subPage->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                ->setGeometry(4, 4, pageWidth - 8, pageHeight - 8);
        } else if (number == PartsTab) {
            // Only the parts page reaches here: the small button goes at the top right, and the
            // return and stock buttons go in the 30-pixel strip reserved at the bottom.
            m_partsPickButton->move(pageWidth - 4 - 22, 3);
            const int top = pageHeight - PartButtonsHeight + 4;
            m_returnPartButton->move(4, top);
            m_stockButton->move(8 + m_returnPartButton->width(), top);
        }
    }
}

} // namespace mendora

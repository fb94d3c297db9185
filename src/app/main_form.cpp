#include "app/main_form.h"

#include "app/desk_data.h"
#include "app/main_form_layout.h"
#include "app/order_messages.h"
#include "app/widgets/main_menus.h"
#include "app/widgets/order_grid_delegate.h"
#include "catalogues/catalog_tree_form.h"
#include "clients/client_group_cache.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/widgets/db_memo.h"
#include "data/widgets/grid_hook.h"
#include "data/widgets/title_sorting.h"
#include "locale/program_messages.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/caption_fit.h"
#include "ui/command_errors.h"
#include "ui/custom_tab_control.h"
#include "ui/image_tab.h"
#include "ui/list_box_form.h"
#include "ui/menu_caption.h"
#include "ui/skin_artwork.h"
#include "ui/skin_button.h"
#include "ui/skin_image.h"
#include "ui/skin_palette.h"
#include "ui/tab_strip.h"
#include "ui/window_chrome.h"
#include "ui/window_mover.h"
#include "ui/window_opener.h"
#include "users/connection_status.h"
#include "users/db_user.h"
#include "users/role_masks.h"
#include "users/session.h"

#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

namespace mendora {

namespace {

constexpr QSize DesignedSize{1000, 680};
constexpr int ButtonHeight = 23;
constexpr int CaptionButtonWidth = 96;
constexpr int ArrowWidth = 14;
constexpr int ButtonRowHeight = 40;
constexpr int TabHeight = 22;
// The card's list panel, beside which the fault and work pickers open.
constexpr int CardListPanelWidth = 464;
// The description under a card list: its title row and text area.
constexpr int DescriptionHeight = 110;
constexpr int DescriptionTitleHeight = 22;
// The technician list of "Назначити майстра".
constexpr int TechnicianListWidth = 227;

const QColor PageColour{0xF4, 0xF7, 0xFE};
const QColor GridLineColour{0xD4, 0xDE, 0xF4};

// The order grid's columns and titles, in order.
struct GridColumn
{
    const char* field;
    QStringView title;
    int width;
};
const GridColumn OrderColumns[] = {
    {"DocNum", u"Док.", 56},          {"visualstate", u"Статус", 58},
    {"visualtherm", u"Термін", 56},   {"visualdaterecieve", u"Прийнято", 84},
    {"visualimei", u"IMEI", 130},     {"devicename", u"Модель", 170},
    {"visualclient", u"Клієнт", 200}, {"devicetype", u"Тип", 90},
    {"visualnotify", u"Пов.", 76},
};

// Order buttons: caption and tag (the arrows carry none).
struct RowButtonInfo
{
    QStringView caption;
    int tag;
    bool arrow;
};
const RowButtonInfo RowButtons[] = {
    {u"Прийняти", 1, false}, {u"", 0, true},           {u"Ремонтувати", 2, false},
    {u"", 0, true},          {u"Завершити", 3, false}, {u"", 0, true},
    {u"В борг", 4, false},   {u"Видати", 5, false},    {u"Повернути", 6, false},
};

// Wide enough for the caption in every language (the catalogue may be read after the window
// is made: the width is taken again at each language switch).
int rowButtonWidth(QStringView caption)
{
    return WidestCaptionWidth(QFontMetrics(skin::ButtonFont()), caption, 16, CaptionButtonWidth);
}

void fill(QWidget* widget, const QColor& colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QTableView* makeGrid(QWidget* parent, bool titles)
{
    auto* grid = new QTableView(parent);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setVisible(titles);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setAlternatingRowColors(true);
    grid->setShowGrid(true);
    grid->setFont(skin::MessageFont());
    grid->setStyleSheet(
        QStringLiteral("QTableView { background: #FFFFFF; alternate-background-color: #F1F5FD;"
                       " gridline-color: %1; border: 1px solid #062056;"
                       " selection-background-color: %2; selection-color: #FFFFFF; }"
                       "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0,"
                       " y2:1, stop:0 #1A4CB8, stop:1 #0B2E7E); color: #FFFFFF; border: none;"
                       " border-right: 1px solid #195BF5; padding: 3px 4px; font-weight: bold; }")
            .arg(GridLineColour.name(), skin::CurrentRow.name()));
    return grid;
}

// Sizes the tabs of a panel to their captions, side by side in the order of their names.
void fitTabs(QWidget* panel)
{
    QList<TImageTab*> tabs = panel->findChildren<TImageTab*>(Qt::FindDirectChildrenOnly);
    std::sort(tabs.begin(), tabs.end(),
              [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    int x = 0;
    for (TImageTab* tab : tabs) {
        tab->setGeometry(x, 0, tab->sizeHint().width() + 8, TabHeight);
        x += tab->width() + 1;
    }
    panel->resize(x, TabHeight);
}

// A tab strip of the order list: a panel of image tabs named in order.
TCustomTabControl* makeCustomTabs(QWidget* parent, const QString& name,
                                  std::initializer_list<QStringView> captions, QPoint at)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    int index = 0;
    for (const QStringView caption : captions) {
        auto* tab = new TImageTab(caption.toString(), panel);
        tab->setObjectName(
            QStringLiteral("%1Tab%2").arg(name).arg(index++, 2, 10, QLatin1Char('0')));
        tab->setCaptionColor(skin::InactiveCustomTabText);
    }
    panel->move(at);
    fitTabs(panel);
    return new TCustomTabControl(panel, &skin::ActiveTabImages(), &skin::InactiveTabImages());
}

QLabel* makeCaption(QWidget* parent, QStringView text, const QColor& colour, bool bold)
{
    auto* label = new QLabel(text.toString(), parent);
    QFont font = skin::CaptionFont();
    font.setBold(bold);
    label->setFont(font);
    setTextColour(label, colour);
    label->adjustSize();
    return label;
}

} // namespace

TMainForm::TMainForm(QuestionService& questions, QWidget* parent)
    : QWidget(parent), m_questions(questions)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Mendora - Ремонт мобільних телефонів"));
    resize(DesignedSize);
    setMinimumSize(760, 480);
    // Moved by hand so that a double click on the title strip reaches the window.
    m_chrome = new TWindowChrome(this, {WindowMove::Manual, WindowSnap::Windows, false});
    RegisterProgramWindow(this);
    buildTitle();
    m_faultsForm = new TFaultsForm(this);
    m_worksForm = new TWorksForm(this);
    m_listBox = new TListBoxForm(this);

    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QStringLiteral("PageArea"));
    m_fileLabel = makeCaption(m_pageArea, u"Файл", Qt::white, true);
    m_fileLabel->setObjectName(QStringLiteral("FileLabel"));
    m_fileLabel->setCursor(Qt::PointingHandCursor);
    m_fileLabel->setGeometry(6, 0, m_fileLabel->width() + 12, TabHeight);
    m_pages = new QStackedWidget(m_pageArea);
    m_pageTabs = new TTabStrip(m_pages, m_pageArea);
    m_pageTabs->move(m_fileLabel->geometry().right() + 10, 0);
    m_pageTabs->addTab(ListTab, QStringLiteral("База даних"), buildListPage());
    m_pageTabs->addTab(CardTab, QStringLiteral("Телефон"), buildCardPage());
    m_pageTabs->resize(m_pageTabs->sizeHint().width() + 40, TabHeight);
    connect(m_pageTabs, &TTabStrip::tabActivated, this, &TMainForm::pageActivated);

    buildMenus();
    // "Файл" opens by a click, F10 and Alt with its first letter.
    new TMenuCaption(m_fileLabel, fileMenu(), {.click = true, .accessKey = true, .f10 = true});
    registerTexts();
    placeCaptionButtons();
    LayOutButtonRow();
    // The card-number controls and the mass-SMS strip join with their windows.
}

TMainForm::~TMainForm() = default;

void TMainForm::buildTitle()
{
    TTitleStrip* strip = m_chrome->titleStrip();
    strip->setTitle(QStringLiteral("Mendora"));
    m_userName = new QLabel(strip);
    m_userName->setObjectName(QStringLiteral("UserNameLabel"));
    m_userName->setFont(skin::CaptionFont());
    setTextColour(m_userName, skin::AskText);
    m_userName->setCursor(Qt::PointingHandCursor);
    m_userName->setToolTip(QString());
    const TSkinImageList* images = &skin::TitleStripImages();
    m_minimiseImage = new TSkinImage(images, skin::TitleMinimise, strip);
    m_maximiseImage = new TSkinImage(images, skin::TitleMaximise, strip);
    m_restoreImage = new TSkinImage(images, skin::TitleRestore, strip);
    m_restoreImage->hide();
    SetAccessibleCaption(m_minimiseImage, MinimiseImageCaption);
    SetAccessibleCaption(m_maximiseImage, MaximiseImageCaption);
    SetAccessibleCaption(m_restoreImage, RestoreImageCaption);
    connect(m_minimiseImage, &TSkinImage::clicked, this, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->showMinimized();
        }
    });
    connect(m_maximiseImage, &TSkinImage::clicked, this, &TMainForm::Maximise);
    connect(m_restoreImage, &TSkinImage::clicked, this, &TMainForm::Restore);
    strip->installEventFilter(this);
    strip->titleLabel()->installEventFilter(this);
}

QWidget* TMainForm::buildListPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ListPage"));
    fill(page, PageColour);
    m_stateTabs = makeCustomTabs(
        page, QStringLiteral("State"),
        {u"Всі", u"Прийняті", u"В ремонті", u"Завершені", u"Борг", u"Видані"}, QPoint(6, 6));
    m_stateTabs->setIcon(4, 6);
    m_stateTabs->setIcon(5, 4);
    m_flagTabs = makeCustomTabs(page, QStringLiteral("Flag"),
                                {u"Всі", u"Невиконані", u"Узгодження", u"Гарантійні", u"Відмова",
                                 u"Запчастини", u"Термінові"},
                                QPoint(6, 32));
    m_flagTabs->setIcon(3, 5);
    m_flagTabs->setIcon(4, 4);
    m_flagTabs->setIcon(5, 6);
    m_flagTabs->setIcon(6, 7);
    // The parts tabs narrow the flag tab "Запчастини"; they stand after the state tabs.
    const auto* statePanel = qobject_cast<QWidget*>(m_stateTabs->parent());
    m_partsTabs = makeCustomTabs(page, QStringLiteral("Parts"),
                                 {u"Всі", u"Необхідні", u"Замовленні", u"Доставленні"},
                                 QPoint(statePanel->geometry().right() + 24, 6));

    m_orderGrid = makeGrid(page, true);
    m_orderGrid->setObjectName(QStringLiteral("OrderGrid"));
    SetAccessibleCaption(m_orderGrid, u"База даних", false);
    m_orderGrid->installEventFilter(this);

    m_rowCount = makeCaption(page, u"", skin::TitleNavy, false);
    m_rowCount->setObjectName(QStringLiteral("RowCountLabel"));
    m_statusLine = makeCaption(page, u"", skin::FocusGrey, false);
    m_statusLine->setObjectName(QStringLiteral("StatusLine"));

    m_buttonRow = new QWidget(page);
    m_buttonRow->setObjectName(QStringLiteral("ButtonRow"));
    // The skinned buttons are drawn for the window's blue.
    fill(m_buttonRow, skin::WindowBlueDeep);
    buildButtonRow(m_buttonRow);
    return page;
}

QWidget* TMainForm::buildCardPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("CardPage"));
    fill(page, PageColour);
    m_clientGroupBox = new QLineEdit(page);
    m_clientGroupBox->setObjectName(QStringLiteral("ClientGroupBox"));
    m_clientGroupBox->setReadOnly(true);
    m_clientGroupBox->setText(messages::DefaultClientGroup.toString());
    m_clientGroupBox->setGeometry(8, 8, 220, 22);
    SetAccessibleCaption(m_clientGroupBox, u"Група клієнта");
    m_cardHeading = makeCaption(page, u"", skin::TitleNavy, true);
    m_cardHeading->setObjectName(QStringLiteral("CardHeading"));
    m_cardHeading->setGeometry(240, 8, 700, 22);

    m_cardPages = new QStackedWidget(page);
    m_cardPages->setObjectName(QStringLiteral("CardPages"));
    m_cardTabs = new TTabStrip(m_cardPages, page);
    m_cardTabs->setObjectName(QStringLiteral("CardTabs"));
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
        fill(subPage, PageColour);
        QLabel* title = makeCaption(subPage, sub.title, skin::TitleNavy, true);
        title->setObjectName(QStringLiteral("ListTitle%1").arg(sub.number));
        title->move(4, 4);
        *sub.grid = makeGrid(subPage, false);
        (*sub.grid)->setObjectName(QStringLiteral("Grid%1").arg(sub.number));
        SetAccessibleCaption(*sub.grid, sub.title, false);
        if (sub.number == FaultsTab)
            addDescription(subPage, sub.number, u"Заявлені несправності", m_faultsMemo,
                           m_faultsPickButton, m_faultsForm);
        else if (sub.number == RepairTab)
            addDescription(subPage, sub.number, u"Виконані роботи", m_worksMemo, m_worksPickButton,
                           m_worksForm);
        m_cardTabs->addTab(sub.number, sub.caption.toString(), subPage);
    }
    m_cardTabs->setGeometry(8, 40, m_cardTabs->sizeHint().width() + 40, TabHeight);
    connect(m_cardTabs, &TTabStrip::tabActivated, this, &TMainForm::cardPageActivated);
    return page;
}

// A description of the card under the list, with the button that opens its picker.
void TMainForm::addDescription(QWidget* subPage, int number, QStringView caption, TDBMemo*& memo,
                               QToolButton*& button, TCatalogTreeForm* picker)
{
    QLabel* title = makeCaption(subPage, caption, skin::TitleNavy, true);
    title->setObjectName(QStringLiteral("DescriptionTitle%1").arg(number));
    button = new QToolButton(subPage);
    button->setObjectName(QStringLiteral("DescriptionPick%1").arg(number));
    button->setText(QStringLiteral("…"));
    button->setFixedSize(22, 18);
    SetAccessibleCaption(button, number == FaultsTab ? u"Вибрати несправність" : u"Вибрати роботу");
    memo = new TDBMemo(subPage);
    memo->setObjectName(QStringLiteral("Description%1").arg(number));
    title->setBuddy(memo);
    memo->setFont(skin::MessageFont());
    connect(button, &QToolButton::clicked, this, [this, picker] { picker->ShowAt(PickerPoint()); });
}

void TMainForm::buildButtonRow(QWidget* row)
{
    QList<QWidget*> captions;
    QList<QWidget*> arrows;
    for (const RowButtonInfo& info : RowButtons) {
        QWidget* place = SkinButtonPlaceholder(row, info.caption.toString(), info.tag);
        place->resize(info.arrow ? ArrowWidth : rowButtonWidth(info.caption), ButtonHeight);
        (info.arrow ? arrows : captions) << place;
    }
    QList<TSkinButton*> made;
    CreateSkinButtons(captions, 0, SkinCaptionStyle, CommandButtonColors,
                      &skin::CommandButtonImages(), made);
    CreateSkinButtons(arrows, int(captions.size()), SkinImageStyle, CommandButtonColors,
                      &skin::DropDownButtonImages(), made);
    // Back into row order.
    int arrowCount = 0;
    int caption = 0;
    int arrow = int(captions.size());
    for (const RowButtonInfo& info : RowButtons)
        m_rowButtons << made.at(info.arrow ? arrow++ : caption++);
    for (int i = 0; i < m_rowButtons.size(); ++i) {
        TSkinButton* button = m_rowButtons[i];
        button->placeholder()->setObjectName(QStringLiteral("RowButton%1").arg(i));
        if (RowButtons[i].arrow) {
            const int arrowIndex = arrowCount++;
            connect(button, &TSkinButton::clicked, this,
                    [this, arrowIndex] { showArrowMenu(arrowIndex); });
        } else {
            connect(button, &TSkinButton::clicked, this,
                    [this, tag = button->tag()] { runButton(tag); });
        }
    }
    QWidget* documents = SkinButtonPlaceholder(row, QStringLiteral("Документи"));
    documents->setObjectName(QStringLiteral("DocumentsButton"));
    documents->setGeometry(4, 8, 88, ButtonHeight);
    QList<TSkinButton*> documentsButton;
    CreateSkinButtons({documents}, 0, SkinCaptionStyle, CommandButtonColors,
                      &skin::CommandButtonImages(), documentsButton);
    m_documentsButton = documentsButton.first();
    m_documentsButton->setAccessKeyFromCaption(true);
    m_documentsButton->setOpensMenu(true);
    giveRowKeys();
    connect(m_documentsButton, &TSkinButton::clicked, this, [this] {
        documentsMenu()->popup(m_documentsButton->placeholder()->mapToGlobal(
            QPoint(0, -documentsMenu()->sizeHint().height())));
    });
}

// The keys of the button row, shown in the buttons' hints: Ctrl with the number of the
// command, Alt with the number of an arrow's menu.
void TMainForm::giveRowKeys()
{
    const QStringView arrowPurposes[] = {u"Інші команди прийому", u"Інші команди ремонту",
                                         u"Інші команди завершення"};
    int command = 0;
    int arrow = 0;
    for (int i = 0; i < m_rowButtons.size(); ++i) {
        TSkinButton* button = m_rowButtons[i];
        if (RowButtons[i].arrow) {
            button->setPurpose(arrowPurposes[arrow]);
            button->setOpensMenu(true);
            button->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + arrow++)));
        } else {
            button->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + command++)));
        }
    }
}

void TMainForm::buildMenus()
{
    m_opener = new WindowOpener(this, [this](qint64 role) { return mayOpen(role); });
    MainWindowCommands commands;
    commands.logOut = [this] { Q_EMIT logOutRequested(); };
    commands.close = [this] { close(); };
    commands.postPending = [this] {
        if (m_data)
            RunReported(m_questions, failures::Save, [this] { m_data->dm.PostAll(); });
    };
    commands.runOrderCommand = [this](OrderMenuCommand command) {
        if (m_commands)
            RunReported(m_questions, failures::Command,
                        [&] { m_commands->RunMenuCommand(command); });
    };
    commands.isOrderCommandShown = [this](OrderMenuCommand command) {
        return m_commands && m_commands->IsMenuItemShown(command);
    };
    m_menus = new TMainMenus(this, std::move(commands), *m_opener);
}

bool TMainForm::mayOpen(qint64 role)
{
    if (!role || CurrentUser().HasRole(role))
        return true;
    m_questions.ask(Locales().TranslateMessage(messages::NotEnoughRights), MessageKind::Warning,
                    OkButton);
    return false;
}

QMenu* TMainForm::fileMenu() const
{
    return m_menus->fileMenu();
}

QMenu* TMainForm::documentsMenu() const
{
    return m_menus->documentsMenu();
}

QMenu* TMainForm::arrowMenu(int arrow) const
{
    switch (arrow) {
    case AcceptArrow:
        return m_menus->arrowMenu(0);
    case StartArrow:
        return m_menus->arrowMenu(1);
    case CompleteArrow:
        return m_menus->arrowMenu(2);
    default:
        return nullptr;
    }
}

void TMainForm::registerTexts()
{
    TextRegistration texts(Locales());
    texts.windowTitle(this);
    texts.label(m_fileLabel);
    for (const int number : {ListTab, CardTab})
        texts.label(m_pageTabs->tab(number)->label());
    for (const int number : {FaultsTab, RepairTab, PartsTab}) {
        texts.label(m_cardTabs->tab(number)->label());
        texts.label(findChild<QLabel*>(QStringLiteral("ListTitle%1").arg(number)));
    }
    for (const int number : {FaultsTab, RepairTab})
        texts.label(findChild<QLabel*>(QStringLiteral("DescriptionTitle%1").arg(number)));
    for (TCustomTabControl* tabs : {m_stateTabs, m_flagTabs, m_partsTabs}) {
        for (int i = 0; i < tabs->count(); ++i)
            texts.label(tabs->tab(i).Caption);
    }
    for (TSkinButton* button : m_rowButtons) {
        if (!button->text().isEmpty())
            texts.skinnedButton(button);
    }
    texts.skinnedButton(m_documentsButton);
    m_menus->registerTexts(texts);
    texts.caption(
        m_clientGroupBox, [] { return messages::DefaultClientGroup.toString(); },
        [this](const QString& text) {
            if (!m_data || !m_data->orders.cycles()->isOpen())
                m_clientGroupBox->setText(text);
        });
    RegisterOrderCommandMessages(Locales());
    RegisterFailureMessages();
    for (const GridColumn& column : OrderColumns)
        texts.message(column.title);
    texts.message(u"Записів: %d");
    // The strip's title stays "Mendora" whatever the window caption says.
    texts.onLanguageChange(this, [this] {
        if (!m_connectionStatus.isEmpty())
            connected(m_connectionStatus);
        for (int i = 0; i < m_rowButtons.size(); ++i) {
            if (!RowButtons[i].arrow)
                m_rowButtons[i]->placeholder()->resize(rowButtonWidth(RowButtons[i].caption),
                                                       ButtonHeight);
        }
        LayOutButtonRow();
        m_chrome->titleStrip()->setTitle(QStringLiteral("Mendora"));
        m_fileLabel->adjustSize();
        m_fileLabel->resize(m_fileLabel->width() + 12, TabHeight);
        m_pageTabs->move(m_fileLabel->geometry().right() + 10, 0);
        for (const int number : {FaultsTab, RepairTab, PartsTab})
            findChild<QLabel*>(QStringLiteral("ListTitle%1").arg(number))->adjustSize();
        for (const int number : {FaultsTab, RepairTab})
            findChild<QLabel*>(QStringLiteral("DescriptionTitle%1").arg(number))->adjustSize();
        setGridTitles();
        if (m_data)
            orderCountChanged(m_data->orders.list()->isOpen() ? m_data->orders.list()->recordCount()
                                                              : 0);
        m_pageTabs->resize(m_pageTabs->sizeHint().width() + 40, TabHeight);
        m_cardTabs->resize(m_cardTabs->sizeHint().width() + 40, TabHeight);
        for (TCustomTabControl* tabs : {m_stateTabs, m_flagTabs, m_partsTabs})
            fitTabs(qobject_cast<QWidget*>(tabs->parent()));
        const auto* statePanel = qobject_cast<QWidget*>(m_stateTabs->parent());
        qobject_cast<QWidget*>(m_partsTabs->parent())->move(statePanel->geometry().right() + 24, 6);
    });
}

void TMainForm::setGridTitles()
{
    if (!m_orderModel)
        return;
    for (int c = 0; c < int(std::size(OrderColumns)); ++c)
        m_orderModel->setHeaderData(c, Qt::Horizontal,
                                    Locales().TranslateMessage(OrderColumns[c].title));
}

void TMainForm::bindData(DeskData& data)
{
    m_data = &data;
    m_commands = std::make_unique<OrderCommands>(data, m_questions, *this);
    OrdersModule& orders = data.orders;
    connect(&data.dm, &TDM::connected, this, &TMainForm::connected);
    connect(&data.dm, &TDM::disconnected, this, &TMainForm::connected);
    connect(&orders, &OrdersModule::orderCountChanged, this, &TMainForm::orderCountChanged);
    connect(&orders, &OrdersModule::currentOrderChanged, this, &TMainForm::currentOrderChanged);
    // The clients window opens an order of a client here; a new group colour repaints.
    connect(&data.clients, &ClientsModule::orderRequested, this, [this](int id) {
        RunReported(m_questions, failures::Read, [this, id] {
            Dataset& list = *m_data->orders.list();
            if (!list.isOpen())
                return;
            if (!list.locate(QStringLiteral("id"), id)) {
                prepareListForNewOrder();
                list.refresh();
                if (!list.locate(QStringLiteral("id"), id))
                    return;
            }
            showOrderCard(CardPage::Faults);
            raise();
            activateWindow();
        });
    });
    connect(&data.clients, &ClientsModule::groupColoursChanged, m_orderGrid->viewport(),
            qOverload<>(&QWidget::update));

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
    delegate->isAdministrator = [] { return CurrentUser().HasRole(roles::Administrator); };
    m_orderGrid->setItemDelegate(delegate);
    m_orderModel->setShownText(
        [delegate](const QModelIndex& index) { return delegate->shownText(index); });
    for (int c = 0; c < int(std::size(OrderColumns)); ++c)
        m_orderGrid->setColumnWidth(c, OrderColumns[c].width);
    new TitleSorting(m_orderGrid, m_orderModel, m_orderGrid);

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
        auto* model = new DatasetModel(card.dataset, card.grid);
        model->setFields(card.fields);
        card.grid->setModel(model);
        model->bindSelection(card.grid->selectionModel());
    }
    for (QTableView* grid : {m_cycleGrid, m_worksGrid, m_partsGrid}) {
        auto* cardDelegate = new OrderGridDelegate(grid);
        grid->setItemDelegate(cardDelegate);
        qobject_cast<DatasetModel*>(grid->model())
            ->setShownText([cardDelegate](const QModelIndex& index) {
                return cardDelegate->shownText(index);
            });
    }
    for (const auto& [column, width] : {std::pair{0, 26}, {1, 26}, {2, 96}, {3, 96}})
        m_cycleGrid->setColumnWidth(column, width);
    m_worksGrid->setColumnWidth(0, 96);
    m_worksGrid->setColumnWidth(1, 96);

    const auto administrator = [] { return CurrentUser().HasRole(roles::Administrator); };
    for (const auto& [grid, dataset] :
         {std::pair{m_orderGrid, orders.list()}, std::pair{m_cycleGrid, orders.cycles()},
          std::pair{m_worksGrid, orders.works()}})
        new GridHook(grid, dataset, &m_questions, administrator, grid);

    m_faultsMemo->setDataField(orders.cycles(), QStringLiteral("faults"));
    m_worksMemo->setDataField(orders.works(), QStringLiteral("works"));
    m_faultsForm->Bind(data.catalogues, orders.cycles(), m_faultsMemo);
    m_worksForm->Bind(data.catalogues, orders.works(), m_worksMemo);
    m_listBox->UseGridBehaviour(&m_questions, administrator);
    m_menus->makeWindows({data, m_questions});
}

void TMainForm::ConfigureAfterLogin()
{
    const TCurrentUser& user = CurrentUser();
    m_userName->setText(user.Name);
    m_userName->adjustSize();
    m_userName->setGeometry(m_chrome->titleStrip()->titleLabel()->geometry().right() + 12, 0,
                            m_userName->width(), TitleStripHeight);

    const bool administrator = isAdministrator();
    m_menus->applyRoles([&user](qint64 role) { return user.HasRole(role); });
    SelectTab(ListTab);
    if (m_data && m_data->orders.list()->isOpen())
        m_data->orders.list()->first();
    m_rowButtons[StartArrow]->setVisible(administrator || user.HasRole(roles::SeniorTechnician));
    LayOutButtonRow();
}

void TMainForm::CloseForLogout()
{
    m_opener->closeAll();
    // The drop-downs go too; a technician list that is waited for ends without a choice.
    for (QWidget* dropDown : std::initializer_list<QWidget*>{m_listBox, m_faultsForm, m_worksForm})
        dropDown->close();
    hide();
    SelectTab(ListTab);
    m_userName->clear();
}

bool TMainForm::isAdministrator() const
{
    return CurrentUser().HasRole(roles::Administrator);
}

void TMainForm::LayOutButtonRow()
{
    QList<ButtonRowItem> row;
    for (TSkinButton* button : m_rowButtons)
        row << ButtonRowItem{button->placeholder()->width(), button->isVisible()};
    const QList<int> places = PlaceButtonRow(row);
    for (int i = 0; i < m_rowButtons.size(); ++i)
        m_rowButtons[i]->placeholder()->move(places[i], 8);
}

// Pages and tabs ---------------------------------------------------------------------------

void TMainForm::SelectTab(int number)
{
    TTabStrip* strip = number < 200 ? m_pageTabs : m_cardTabs;
    if (TImageTab* tab = strip->tab(number))
        ActivateTab(tab);
}

void TMainForm::pageActivated(int number)
{
    if (m_data)
        RunReported(m_questions, number == ListTab ? failures::Save : failures::Read,
                    [&] { showPage(number); });
}

void TMainForm::showPage(int number)
{
    OrdersModule& orders = m_data->orders;
    if (number == ListTab) {
        m_data->dm.PostAndCloseDatasets({orders.cycles(), orders.works(), orders.fittedParts()});
        m_data->dm.PostDatasets({orders.list()});
        m_orderGrid->setFocus();
        return;
    }
    // Before a login there is no current order to show.
    if (!orders.list()->isOpen())
        return;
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
    const Dataset& list = *orders.list();
    const int group = list.isOpen() ? list.value(QStringLiteral("clntstate")).toInt() : 0;
    const QString groupName =
        group > 0 ? ClientGroupName(m_data->clients.groupCache(), group, QString()) : QString();
    showClientGroupName(groupName);
    showCardHeading();
    focusCardGrid();
}

void TMainForm::cardPageActivated(int number)
{
    Q_UNUSED(number)
    focusCardGrid();
}

void TMainForm::focusCardGrid()
{
    switch (m_cardTabs->activeNumber()) {
    case FaultsTab:
        m_cycleGrid->setFocus();
        break;
    case RepairTab:
        m_worksGrid->setFocus();
        break;
    default:
        m_partsGrid->setFocus();
        break;
    }
}

// The order the card shows: its number, device and client, as stored.
void TMainForm::showCardHeading()
{
    const Dataset& orders = *m_data->orders.list();
    QStringList parts;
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

void TMainForm::currentOrderChanged()
{
    if (isOrderCardShown())
        showCardHeading();
}

// Commands ---------------------------------------------------------------------------------

void TMainForm::runButton(int tag)
{
    if (m_commands)
        RunReported(m_questions, failures::Command, [&] { m_commands->RunButton(tag); });
}

void TMainForm::showArrowMenu(int arrow)
{
    const int button = arrow == 0 ? AcceptArrow : arrow == 1 ? StartArrow : CompleteArrow;
    QWidget* place = m_rowButtons[button]->placeholder();
    QMenu* menu = m_menus->arrowMenu(arrow);
    m_menus->updateArrowMenu(arrow);
    menu->popup(place->mapToGlobal(QPoint(0, -menu->sizeHint().height())));
}

// What the order commands ask of the window --------------------------------------------------

void TMainForm::prepareListForNewOrder()
{
    // Clearing the list filter comes with the filter panel.
    m_flagTabs->setCurrentIndex(0);
    m_stateTabs->setCurrentIndex(0);
}

void TMainForm::showOrderCard(CardPage page)
{
    SelectTab(CardTab);
    SelectTab(page == CardPage::Faults ? FaultsTab : RepairTab);
    focusCardGrid();
}

void TMainForm::showOrderList()
{
    SelectTab(FaultsTab);
    SelectTab(ListTab);
}

void TMainForm::focusClientBox()
{
    // The card's client box comes with the card entry; the group box stands for it.
    m_clientGroupBox->setFocus();
}

bool TMainForm::isOrderCardShown()
{
    return m_pageTabs->activeNumber() == CardTab;
}

void TMainForm::showClientGroupName(const QString& name)
{
    m_clientGroupBox->setText(
        name.isEmpty() ? Locales().TranslateMessage(messages::DefaultClientGroup) : name);
}

// The list answers after the command asked: the command waits here until the list closes,
// with a choice or without.
bool TMainForm::pickTechnician(Dataset& activeUsers)
{
    const QPoint start = m_rowButtons[StartButton]->placeholder()->mapToGlobal(QPoint(0, 0));
    bool picked = false;
    QEventLoop waiting;
    connect(m_listBox, &TListBoxForm::closed, &waiting, &QEventLoop::quit);
    m_listBox->ShowDatasetList(
        QPoint(start.x(), start.y() - TListBoxForm::DesignedHeight), this,
        [&picked](Dataset*) { picked = true; }, {QStringLiteral("login"), QStringLiteral("name")},
        &activeUsers, TechnicianListWidth);
    if (m_listBox->isVisible())
        waiting.exec();
    return picked;
}

QPoint TMainForm::PickerPoint() const
{
    return m_cardPages->mapToGlobal(QPoint(CardListPanelWidth, 0));
}

std::optional<QString> TMainForm::askText(const QString& caption, const QString& prompt,
                                          const QString& proposed)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, proposed, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

// Data module events ------------------------------------------------------------------------

void TMainForm::connected(const QString& status)
{
    // Kept as told, so that a language switch shows it again in the new language.
    m_connectionStatus = status;
    m_statusLine->setText(TranslateStatusText(Locales(), status));
    m_statusLine->adjustSize();
}

void TMainForm::orderCountChanged(int count)
{
    m_rowCount->setText(Locales()
                            .TranslateMessage(u"Записів: %d")
                            .replace(QStringLiteral("%d"), QString::number(count)));
    m_rowCount->adjustSize();
}

// Window ------------------------------------------------------------------------------------

void TMainForm::placeCaptionButtons()
{
    const CaptionButtonPlaces places =
        LayOutCaptionButtons(width(), m_chrome->titleStrip()->closeImage()->width(),
                             m_maximiseImage->width(), m_minimiseImage->width());
    const int top = (TitleStripHeight - m_maximiseImage->height()) / 2;
    m_chrome->titleStrip()->closeImage()->move(places.close, top);
    m_maximiseImage->move(places.maximise, top);
    m_restoreImage->move(places.maximise, top);
    m_minimiseImage->move(places.minimise, top);

    const QSize area = PageAreaSize(size());
    m_pageArea->setGeometry(3, TitleStripHeight + 4, area.width(), area.height());
    m_pages->setGeometry(0, TabHeight, area.width(), area.height() - TabHeight);

    // The order list page: tabs, grid, the counts, the button row.
    const int w = m_pages->width();
    const int h = m_pages->height();
    m_buttonRow->setGeometry(0, h - ButtonRowHeight, w, ButtonRowHeight);
    m_rowCount->move(8, h - ButtonRowHeight - 20);
    m_statusLine->move(w - m_statusLine->width() - 8, h - ButtonRowHeight - 20);
    m_orderGrid->setGeometry(6, 58, w - 12, h - 58 - ButtonRowHeight - 24);

    // The card page.
    m_cardPages->setGeometry(8, 40 + TabHeight, w - 16, h - 40 - TabHeight - 8);
    for (int i = 0; i < m_cardPages->count(); ++i) {
        QWidget* subPage = m_cardPages->widget(i);
        subPage->resize(m_cardPages->size());
        const int pageWidth = m_cardPages->width();
        const int pageHeight = m_cardPages->height();
        auto* memo = subPage->findChild<TDBMemo*>();
        const int description = memo ? DescriptionHeight : 0;
        if (auto* grid = subPage->findChild<QTableView*>())
            grid->setGeometry(4, 24, pageWidth - 8, pageHeight - 28 - description);
        if (memo) {
            const int top = pageHeight - description;
            subPage->findChild<QLabel*>(QStringLiteral("DescriptionTitle%1").arg(i + FaultsTab))
                ->move(4, top + 2);
            subPage->findChild<QToolButton*>()->move(pageWidth - 4 - 22, top + 2);
            memo->setGeometry(4, top + DescriptionTitleHeight, pageWidth - 8,
                              description - DescriptionTitleHeight - 4);
        }
    }
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_chrome->layout();
    placeCaptionButtons();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeCaptionButtons();
}

void TMainForm::Maximise()
{
    if (m_maximised)
        return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(QPoint(), size());
    m_restoredBounds = geometry();
    setGeometry(MaximisedBounds(geometry(), workArea));
    m_maximised = true;
    m_maximiseImage->hide();
    m_restoreImage->show();
}

void TMainForm::Restore()
{
    if (!m_maximised)
        return;
    setGeometry(m_restoredBounds);
    m_maximised = false;
    m_restoreImage->hide();
    m_maximiseImage->show();
}

void TMainForm::toggleMaximised()
{
    if (m_maximised)
        Restore();
    else
        Maximise();
}

void TMainForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The bottom border.
    if (event->position().y() >= height() - 4)
        Maximise();
    QWidget::mouseDoubleClickEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (canClose && !canClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    TTitleStrip* strip = m_chrome->titleStrip();
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == strip || watched == strip->titleLabel())) {
        toggleMaximised();
        return true;
    }
    if (watched == m_orderGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F5 && m_data) {
            RunReported(m_questions, failures::Read,
                        [this] { m_data->dm.RefreshDatasets({m_data->orders.list()}); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mendora

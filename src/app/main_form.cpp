/*
 * Builds and runs the program's main window: a hand-moved title strip with caption buttons and the
 * user's name, a page area with a list page and a card page switched by tabs, and a row of skinned
 * order command buttons. The constructor builds widgets only. bindData later ties them to a
 * DeskData and creates the order, stock, report and SMS command objects, so menu and button paths
 * check m_data or the command pointer first. User actions run through RunReported with a failure
 * kind, so an exception becomes a message from the question service. ConfigureAfterLogin and
 * CloseForLogout bracket each user's session, and layout is redone on resize, on show and on each
 * language switch.
 */
#include "app/main_form.h"

#include "app/desk_data.h"
#include "app/main_form_layout.h"
#include "app/widgets/main_menus.h"
#include "catalogues/catalog_tree_form.h"
#include "catalogues/phones_form.h"
#include "clients/client_group_cache.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/widgets/db_memo.h"
#include "data/widgets/grid_hook.h"
#include "data/widgets/title_sorting.h"
#include "locale/program_messages.h"
#include "locale/text_registration.h"
#include "orders/order_card_top_form.h"
#include "orders/order_messages.h"
#include "orders/widgets/order_card_page.h"
#include "orders/widgets/order_filter_panel.h"
#include "orders/widgets/order_grid_delegate.h"
#include "orders/widgets/order_list_page.h"
#include "orders/widgets/order_list_strip.h"
#include "orders/widgets/order_summary.h"
#include "orders/widgets/page_kit.h"
#include "reports/report_commands.h"
#include "reports/widgets/report_window.h"
#include "sms/send_sms_form.h"
#include "sms/sms_log_form.h"
#include "sms/sms_module.h"
#include "sms/widgets/sms_status_strip.h"
#include "stock/stock_commands.h"
#include "stock/widgets/stock_window.h"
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
#include <QMouseEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace mendora {

namespace {

constexpr QSize DesignedSize{1000, 680};
constexpr int ButtonHeight = 23;
constexpr int CaptionButtonWidth = 96;
constexpr int ArrowWidth = 14;
constexpr int TabHeight = page_kit::TabHeight;
// The technician list of "Призначити майстра".
constexpr int TechnicianListWidth = 227;

// Order buttons: caption and tag (the arrows carry none).
struct RowButtonInfo
{
    QStringView caption;
    int tag;
    bool arrow;
};
// Index i here is index i in m_rowButtons, which giveRowKeys, registerTexts and the language
// handler rely on. Each of the three arrows follows one of the first three commands, and tags 1 to
// 6 are what runButton receives.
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
    m_listBox = new TListBoxForm(this);

    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QStringLiteral("PageArea"));
    m_fileLabel = page_kit::MakeCaption(m_pageArea, u"Файл", Qt::white, true);
    m_fileLabel->setObjectName(QStringLiteral("FileLabel"));
    m_fileLabel->setCursor(Qt::PointingHandCursor);
    // The label is made 12 pixels wider than its text and a tab high. The language handler redoes
    // this after each switch.
    m_fileLabel->setGeometry(6, 0, m_fileLabel->width() + 12, TabHeight);
    m_pages = new QStackedWidget(m_pageArea);
    m_pageTabs = new TTabStrip(m_pages, m_pageArea);
    // The mass-SMS strip stands right of the page tabs, hidden until a message is queued.
    m_smsStrip = new TSmsStatusStrip(m_pageArea);
    // The tabs start 10 pixels right of the file label, so they must move whenever the label's
    // width changes.
    m_pageTabs->move(m_fileLabel->geometry().right() + 10, 0);
    m_listPage = new TOrderListPage;
    m_cardPage = new TOrderCardPage;
    buildButtonRow(m_listPage->buttonRow());
    m_pageTabs->addTab(ListTab, QStringLiteral("База даних"), m_listPage);
    m_pageTabs->addTab(CardTab, QStringLiteral("Телефон"), m_cardPage);
    m_pageTabs->resize(m_pageTabs->sizeHint().width() + 40, TabHeight);
    connect(m_pageTabs, &TTabStrip::tabActivated, this, &TMainForm::pageActivated);

    // Must come before the lambda and TMenuCaption below: it creates m_opener and the menus that
    // fileMenu() returns.
    buildMenus();
    // The card's "Склад": the stock window for the order, where the card asks.
    connect(m_cardPage, &TOrderCardPage::stockForOrderRequested, this, [this](QPoint at) {
        // The stock window is looked up by object name through the opener. If it is not a
        // TPhonesForm, or none is given, the request is dropped.
        if (auto* stock =
                qobject_cast<TPhonesForm*>(m_opener->window(QStringLiteral("PhonesForm"))))
            OpenOrderStockWindow(*stock, at);
    });
    // "Файл" opens by a click, F10 and Alt with its first letter.
    new TMenuCaption(m_fileLabel, fileMenu(), {.click = true, .accessKey = true, .f10 = true});
    // registerTexts needs the menus and both pages, so it follows buildMenus. The caption buttons
    // and the row are placed last, once every width is known.
    registerTexts();
    placeCaptionButtons();
    LayOutButtonRow();
    // The card-number controls join with their windows.
}

TMainForm::~TMainForm() = default;

void TMainForm::buildTitle()
{
    TTitleStrip* strip = m_chrome->titleStrip();
    strip->setTitle(QStringLiteral("Mendora"));
    m_userName = new QLabel(strip);
    m_userName->setObjectName(QStringLiteral("UserNameLabel"));
    m_userName->setFont(skin::CaptionFont());
    page_kit::SetTextColour(m_userName, skin::AskText);
    m_userName->setCursor(Qt::PointingHandCursor);
    m_userName->setToolTip(QString());
    // A click on the name opens the user's own statistics.
    m_userName->installEventFilter(this);
    const TSkinImageList* images = &skin::TitleStripImages();
    m_minimiseImage = new TSkinImage(images, skin::TitleMinimise, strip);
    m_maximiseImage = new TSkinImage(images, skin::TitleMaximise, strip);
    m_restoreImage = new TSkinImage(images, skin::TitleRestore, strip);
    m_restoreImage->hide();
    SetAccessibleCaption(m_minimiseImage, MinimiseImageCaption);
    SetAccessibleCaption(m_maximiseImage, MaximiseImageCaption);
    SetAccessibleCaption(m_restoreImage, RestoreImageCaption);
    connect(m_minimiseImage, &TSkinImage::clicked, this, [] {
        // Every visible top-level window is minimised, not just this one, so the program's other
        // windows go down with it.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->showMinimized();
        }
    });
    connect(m_maximiseImage, &TSkinImage::clicked, this, &TMainForm::Maximise);
    connect(m_restoreImage, &TSkinImage::clicked, this, &TMainForm::Restore);
    // Both the strip and its label are watched so that a double click on either reaches
    // eventFilter and toggles maximise.
    strip->installEventFilter(this);
    strip->titleLabel()->installEventFilter(this);
}

void TMainForm::buildButtonRow(QWidget* row)
{
    QList<QWidget*> captions;
    QList<QWidget*> arrows;
    for (const RowButtonInfo& info : RowButtons) {
        QWidget* place = SkinButtonPlaceholder(row, info.caption.toString(), info.tag);
        // Arrows get the fixed ArrowWidth; captions get a width wide enough for any language.
        place->resize(info.arrow ? ArrowWidth : rowButtonWidth(info.caption), ButtonHeight);
        (info.arrow ? arrows : captions) << place;
    }
    QList<TSkinButton*> made;
    // Captions are made with indices from 0 and arrows after them from captions.size(), so `made`
    // holds all six captions and then the three arrows at 6, 7 and 8.
    CreateSkinButtons(captions, 0, SkinCaptionStyle, CommandButtonColors,
                      &skin::CommandButtonImages(), made);
    CreateSkinButtons(arrows, int(captions.size()), SkinImageStyle, CommandButtonColors,
                      &skin::DropDownButtonImages(), made);
    // Back into row order.
    int arrowCount = 0;
    int caption = 0;
    int arrow = int(captions.size());
    // Two cursors restore row order: row entry 0 takes made[0], entry 1 (an arrow) takes made[6],
    // entry 2 takes made[1], and so on.
    for (const RowButtonInfo& info : RowButtons)
        m_rowButtons << made.at(info.arrow ? arrow++ : caption++);
    for (int i = 0; i < m_rowButtons.size(); ++i) {
        TSkinButton* button = m_rowButtons[i];
        button->placeholder()->setObjectName(QStringLiteral("RowButton%1").arg(i));
        if (RowButtons[i].arrow) {
            // arrowIndex counts the arrows 0, 1, 2 in row order, which is the numbering
            // showArrowMenu and the menus' arrowMenu expect.
            const int arrowIndex = arrowCount++;
            connect(button, &TSkinButton::clicked, this,
                    [this, arrowIndex] { showArrowMenu(arrowIndex); });
        } else {
            // The tag is captured when connected; arrows carry tag 0 and never reach runButton.
            connect(button, &TSkinButton::clicked, this,
                    [this, tag = button->tag()] { runButton(tag); });
        }
    }
    QWidget* documents = SkinButtonPlaceholder(row, QStringLiteral("Документи"));
    documents->setObjectName(QStringLiteral("DocumentsButton"));
    // The documents button has a fixed place and is not moved by LayOutButtonRow.
    documents->setGeometry(4, 8, 88, ButtonHeight);
    QList<TSkinButton*> documentsButton;
    CreateSkinButtons({documents}, 0, SkinCaptionStyle, CommandButtonColors,
                      &skin::CommandButtonImages(), documentsButton);
    m_documentsButton = documentsButton.first();
    m_documentsButton->setAccessKeyFromCaption(true);
    m_documentsButton->setOpensMenu(true);
    giveRowKeys();
    connect(m_documentsButton, &TSkinButton::clicked, this, [this] {
        // The menu pops up above the button: its top is lifted by the menu's own height.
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
            // Arrows and commands are counted separately. Arrows get Alt+1 to Alt+3 and commands
            // get Ctrl+1 to Ctrl+6, so the command with tag 4 gets Ctrl+4. Each arrow takes its
            // purpose from arrowPurposes in the same order.
            button->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + arrow++)));
        } else {
            button->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + command++)));
        }
    }
}

void TMainForm::buildMenus()
{
    // Each window opened through the opener first asks mayOpen with its role.
    m_opener = new WindowOpener(this, [this](qint64 role) { return mayOpen(role); });
    MainWindowCommands commands;
    commands.logOut = [this] { Q_EMIT logOutRequested(); };
    commands.close = [this] { close(); };
    // The menus exist before bindData, so each command checks m_data or its command object, and an
    // entry used before binding does nothing.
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
        // Reports false until bindData has created m_commands.
        return m_commands && m_commands->IsMenuItemShown(command);
    };
    commands.runReport = [this](ReportKind kind, ReportOutput output) {
        if (m_reports)
            RunReported(m_questions, failures::Command,
                        [&] { m_reports->RunReport(kind, output); });
    };
    m_menus = new TMainMenus(this, std::move(commands), *m_opener);
}

bool TMainForm::mayOpen(qint64 role)
{
    // A role of 0 needs no right. Otherwise the current user must hold the role, or a warning is
    // shown and the window stays shut.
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
    // Maps the row index of an arrow button to the menus' 0-based arrow number; any other index
    // gives nullptr.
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
    m_listPage->registerTexts(texts);
    m_cardPage->registerTexts(texts);
    // Arrow buttons have no text and are left out.
    for (TSkinButton* button : m_rowButtons) {
        if (!button->text().isEmpty())
            texts.skinnedButton(button);
    }
    texts.skinnedButton(m_documentsButton);
    m_menus->registerTexts(texts);
    RegisterOrderCommandMessages(Locales());
    RegisterFailureMessages();
    // The strip's title stays "Mendora" whatever the window caption says.
    texts.onLanguageChange(this, [this] {
        // After a switch, caption widths are measured again while arrows keep their fixed width.
        // The row, the file label and the tabs are then laid out again in that order, since each
        // position depends on the width before it.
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
        m_pageTabs->resize(m_pageTabs->sizeHint().width() + 40, TabHeight);
    });
}

void TMainForm::bindData(DeskData& data)
{
    // Set first, because the slots connected below and the menu commands test it.
    m_data = &data;
    m_commands = std::make_unique<OrderCommands>(data, m_questions, *this);
    connect(&data.orders, &OrdersModule::currentOrderChanged, this,
            &TMainForm::currentOrderChanged);
    m_listPage->bindData(data, m_questions);
    // Ctrl+Delete in the order list names the order and deletes its cycles with it.
    m_listPage->setDeleteCommand([this] {
        RunReported(m_questions, failures::Command, [&] { m_commands->DeleteOrder(); });
    });
    m_cardPage->bindData(data, m_questions);
    // Ctrl+Delete in the card's cycle list names the cycle and deletes its works with it.
    m_cardPage->setCycleDeleteCommand([this] {
        RunReported(m_questions, failures::Command, [&] { m_commands->DeleteCycle(); });
    });
    m_stockCommands = std::make_unique<StockCommands>(data, m_questions);
    connect(m_cardPage, &TOrderCardPage::returnPartRequested, this,
            [this] { m_stockCommands->returnCurrentPart(); });
    m_cardPage->setListBox(m_listBox);
    connect(m_cardPage, &TOrderCardPage::orderWanted, this, &TMainForm::showEarlierOrder);
    m_listBox->UseGridBehaviour(&m_questions,
                                [] { return CurrentUser().HasRole(roles::Administrator); });
    // The clients window opens an order of a client here; a new group colour repaints.
    connect(&data.clients, &ClientsModule::orderRequested, this, [this](int id) {
        // The order is first located in the list as filtered. If it is hidden, all orders are
        // shown and the list refreshed. A second miss leaves the window as it is.
        RunReported(m_questions, failures::Read, [this, id] {
            Dataset& list = *m_data->orders.list();
            // With the list closed, the request is dropped.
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
    // Only the grid's viewport is repainted; the data is not reread.
    connect(&data.clients, &ClientsModule::groupColoursChanged, orderGrid()->viewport(),
            qOverload<>(&QWidget::update));
    m_menus->makeWindows({data, m_questions, m_listPage->buttonRow()});
    // The reports read the list as it stands and write in the background with the strip's
    // progress bar.
    OrderListStrip* strip = m_listPage->listStrip();
    m_reportWindow = new MainReportWindow(this, *m_opener, m_questions, strip->progress(),
                                          strip->cancelExport());
    // The list source gives reports the open dataset, the list view and the filter panel's current
    // values through a callback, so each report reads the filter as it is when it runs.
    m_reports = std::make_unique<ReportCommands>(
        data.dm.connection(),
        ReportListSource{*data.orders.list(), *m_listPage->orderList(),
                         [this] { return m_listPage->filterPanel()->values(); }},
        data.session, m_questions, *m_reportWindow);
    m_cardPage->useWindows(*m_opener);
    m_listPage->bindPickers(*m_opener);
    // A session replaced after the server went away is said beside the user's name.
    connect(&data.dm, &TDM::reconnected, this, [this](const QString& status) {
        m_userName->setText(CurrentUser().Name + QStringLiteral(" — ") + status);
        m_userName->adjustSize();
        // The status stays for 15 seconds, after which only the user's name is shown.
        QTimer::singleShot(15000, m_userName, [this] {
            m_userName->setText(CurrentUser().Name);
            m_userName->adjustSize();
        });
    });
    bindSms(data);
}

// SMS: the window opens from the summary's button (with the order's template) and from the
// card's contacts (the number only); the strip follows the sender; the card shows the
// order's log; the program asks before it ends while messages are being sent.
void TMainForm::bindSms(DeskData& data)
{
    m_sendSms = new TSendSmsForm(data.sms, m_questions, this);
    m_smsStrip->bind(data.sms.sender());
    data.sms.confirmStop = [this] { return ConfirmStopSending(m_questions); };
    // An existing canClose is kept. Only when none was set does closing depend on the SMS module's
    // mayExit.
    if (!canClose)
        canClose = [this] { return !m_data || m_data->sms.mayExit(); };
    // Popups open just under the button that asked, in global coordinates.
    const auto below = [](const QWidget* button) {
        return button->mapToGlobal(QPoint(0, button->height()));
    };
    OrderSummary* summary = m_listPage->summary();
    // The summary's number and last-notified date replace what smsTarget read from the list.
    summary->sendSms = [this, summary, below](const QString& number, const QString& lastNotified) {
        TSmsOrderTarget target = smsTarget();
        target.contacts = number;
        target.lastNotified = lastNotified;
        RunReported(m_questions, failures::Read,
                    [&] { m_sendSms->ShowForOrder(target, below(summary->smsButton())); });
    };
    summary->setSmsAvailable(true);
    TOrderCardTop* top = m_cardPage->top();
    top->openSms = [this, top, below](const QString& number) {
        m_sendSms->ShowForNumber(smsTarget(), number, below(top->smsButton()));
    };
    top->smsButton()->setEnabled(true);
    m_smsLog = new TSmsLogForm;
    m_cardPage->addSubPage(SmsTab, u"SMS", m_smsLog);
    m_smsLog->bind(data.sms, data.dm.connection(), m_questions, [this] { return smsTarget(); });
    // The log is refreshed on a change of current order only while it is visible.
    connect(&data.orders, &OrdersModule::currentOrderChanged, m_smsLog, [this] {
        if (m_smsLog->isVisible())
            m_smsLog->refresh();
    });
    connect(&data.sms, &SmsModule::recordFailed, this, [this](const QString& reason) {
        m_questions.ask(FailureText(failures::Save, reason), MessageKind::Error, OkButton);
    });
}

TSmsOrderTarget TMainForm::smsTarget() const
{
    TSmsOrderTarget target;
    const Dataset* list = m_data ? m_data->orders.list() : nullptr;
    // An empty target is returned when no data is bound, when the list is closed, or when the list
    // has no rows and is not being edited.
    if (!list || !list->isOpen() || (list->isEmpty() && !list->isEditing()))
        return target;
    const auto text = [list](const char* field) { return list->text(QString::fromLatin1(field)); };
    target.id = text("id");
    target.contacts = text("contacts");
    target.lastNotified = text("datelastsms");
    // The two state fields go through value(), not text(), so the order gets their raw values.
    target.order = {target.id,
                    list->value(QStringLiteral("statemain")),
                    list->value(QStringLiteral("stateextended")),
                    text("devicetype"),
                    text("devicename"),
                    text("cost3")};
    return target;
}

void TMainForm::ConfigureAfterLogin()
{
    const TCurrentUser& user = CurrentUser();
    m_userName->setText(user.Name);
    m_userName->adjustSize();
    // The name sits 12 pixels right of the title label and is as tall as the strip.
    m_userName->setGeometry(m_chrome->titleStrip()->titleLabel()->geometry().right() + 12, 0,
                            m_userName->width(), TitleStripHeight);

    const bool administrator = isAdministrator();
    m_menus->applyRoles([&user](qint64 role) { return user.HasRole(role); });
    SelectTab(ListTab);
    m_listPage->configureForUser();
    // Moves to the first order, so the new user starts on the list's first row.
    if (m_data && m_data->orders.list()->isOpen())
        m_data->orders.list()->first();
    // StartArrow is used as a row index. That arrow is shown only to administrators and senior
    // technicians. LayOutButtonRow then passes each button's visibility to PlaceButtonRow, so the
    // row is placed again.
    m_rowButtons[StartArrow]->setVisible(administrator || user.HasRole(roles::SeniorTechnician));
    LayOutButtonRow();
}

void TMainForm::CloseForLogout()
{
    m_opener->closeAll();
    // The drop-downs go too; a technician list that is waited for ends without a choice.
    m_listBox->close();
    m_cardPage->closeDropDowns();
    // The next user starts from an empty filter panel, not the texts of this one.
    m_listPage->clearForLogout();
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
    // PlaceButtonRow returns one x position per button in row order; every button is placed at y
    // 8.
    const QList<int> places = PlaceButtonRow(row);
    for (int i = 0; i < m_rowButtons.size(); ++i)
        m_rowButtons[i]->placeholder()->move(places[i], 8);
}

// Pages and tabs ---------------------------------------------------------------------------

void TMainForm::SelectTab(int number)
{
    // Numbers from FaultsTab up belong to the card's own tabs; lower numbers are page tabs.
    if (number >= FaultsTab) {
        m_cardPage->SelectTab(number);
        return;
    }
    if (TImageTab* tab = m_pageTabs->tab(number))
        ActivateTab(tab);
}

void TMainForm::pageActivated(int number)
{
    // Going to the list posts the card's edits, so a failure there is a save failure. Going to the
    // card reads data.
    if (m_data)
        RunReported(m_questions, number == ListTab ? failures::Save : failures::Read,
                    [&] { showPage(number); });
}

void TMainForm::showPage(int number)
{
    if (number == ListTab) {
        m_cardPage->leave();
        // The card page leaves before the order list's dataset is posted, and only that dataset is
        // posted here.
        m_data->dm.PostDatasets({m_data->orders.list()});
        orderGrid()->setFocus();
        return;
    }
    m_cardPage->showCurrentOrder();
}

// An order of the card's device history: found among every order when the list's tabs
// hide it, and shown on the card.
void TMainForm::showEarlierOrder(int id)
{
    RunReported(m_questions, failures::Read, [&] {
        // Pending command datasets are posted before locate moves the current row away from them.
        m_data->orders.postCommandDatasets();
        Dataset& list = *m_data->orders.list();
        if (!list.locate(QStringLiteral("id"), id)) {
            m_listPage->showAllOrders();
            list.locate(QStringLiteral("id"), id);
        }
        m_cardPage->showCurrentOrder();
    });
}

void TMainForm::currentOrderChanged()
{
    if (isOrderCardShown())
        m_cardPage->showCardHeading();
}

// Commands ---------------------------------------------------------------------------------

void TMainForm::runButton(int tag)
{
    if (m_commands)
        RunReported(m_questions, failures::Command, [&] { m_commands->RunButton(tag); });
}

void TMainForm::showArrowMenu(int arrow)
{
    // Arrow 0, 1 and 2 map to the row indices AcceptArrow, StartArrow and CompleteArrow. The
    // menu's entries are updated before it pops up above its button.
    const int button = arrow == 0 ? AcceptArrow : arrow == 1 ? StartArrow : CompleteArrow;
    QWidget* place = m_rowButtons[button]->placeholder();
    QMenu* menu = m_menus->arrowMenu(arrow);
    m_menus->updateArrowMenu(arrow);
    menu->popup(place->mapToGlobal(QPoint(0, -menu->sizeHint().height())));
}

// What the order commands ask of the window --------------------------------------------------

void TMainForm::prepareListForNewOrder()
{
    m_listPage->showAllOrders();
}

void TMainForm::showOrderCard(CardPage page)
{
    // Two steps: the card page first, then its faults or repair tab.
    SelectTab(CardTab);
    SelectTab(page == CardPage::Faults ? FaultsTab : RepairTab);
    m_cardPage->focusCardGrid();
}

void TMainForm::showOrderList()
{
    // The card's faults tab is chosen before leaving, so the next visit to the card starts there.
    SelectTab(FaultsTab);
    SelectTab(ListTab);
}

void TMainForm::focusClientBox()
{
    m_cardPage->clientBox()->setFocus();
}

bool TMainForm::isOrderCardShown()
{
    return m_pageTabs->activeNumber() == CardTab;
}

void TMainForm::showClientGroupName(const QString& name)
{
    m_cardPage->showClientGroupName(name);
}

// The list answers after the command asked: the command waits here until the list closes,
// with a choice or without.
bool TMainForm::pickTechnician(Dataset& activeUsers)
{
    // The list opens with its bottom edge at the top of the start button, lifted by the list's
    // designed height.
    const QPoint start = m_rowButtons[StartButton]->placeholder()->mapToGlobal(QPoint(0, 0));
    bool picked = false;
    QEventLoop waiting;
    // The loop quits whenever the list closes, with or without a choice; CloseForLogout closes it
    // too.
    connect(m_listBox, &TListBoxForm::closed, &waiting, &QEventLoop::quit);
    m_listBox->ShowDatasetList(
        QPoint(start.x(), start.y() - TListBoxForm::DesignedHeight), this,
        [&picked](Dataset*) { picked = true; }, {QStringLiteral("login"), QStringLiteral("name")},
        &activeUsers, TechnicianListWidth);
    // If the list is not visible after the call, the loop is not entered, since no later close
    // would end it.
    if (m_listBox->isVisible())
        waiting.exec();
    return picked;
}

QPoint TMainForm::PickerPoint() const
{
    return m_cardPage->PickerPoint();
}

std::optional<QString> TMainForm::askText(const QString& caption, const QString& prompt,
                                          const QString& proposed)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, proposed, &ok);
    // Cancel gives nullopt; an accepted empty text comes back as an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

// Window ------------------------------------------------------------------------------------

void TMainForm::placeCaptionButtons()
{
    // Turns the window's width and the button widths into x positions. The restore image shares
    // the maximise place because only one of the two is shown.
    const CaptionButtonPlaces places =
        LayOutCaptionButtons(width(), m_chrome->titleStrip()->closeImage()->width(),
                             m_maximiseImage->width(), m_minimiseImage->width());
    // All caption images are centred vertically in the title strip.
    const int top = (TitleStripHeight - m_maximiseImage->height()) / 2;
    m_chrome->titleStrip()->closeImage()->move(places.close, top);
    m_maximiseImage->move(places.maximise, top);
    m_restoreImage->move(places.maximise, top);
    m_minimiseImage->move(places.minimise, top);

    const QSize area = PageAreaSize(size());
    m_pageArea->setGeometry(3, TitleStripHeight + 4, area.width(), area.height());
    m_pages->setGeometry(0, TabHeight, area.width(), area.height() - TabHeight);

    // Both pages, the hidden one too.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setGeometry(m_pages->rect());
    m_listPage->layOut();
    m_cardPage->layOut();
    const int stripWidth =
        std::min(560, std::max(0, area.width() - m_pageTabs->geometry().right() - 16));
    m_smsStrip->setGeometry(area.width() - stripWidth, 0, stripWidth, TabHeight);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The chrome is laid out before the caption buttons are placed on its title strip.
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
    // A second call would overwrite m_restoredBounds with the maximised bounds, so it returns at
    // once.
    if (m_maximised)
        return;
    // Without a screen of its own the window uses the primary one. Without any screen, the work
    // area is the window's own size at the origin.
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
    // canClose may refuse, for example while SMS messages are being sent. closed is emitted only
    // when the close goes ahead.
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
    // A left-button release on the user's name opens the personal statistics through the opener,
    // which was given mayOpen for its role checks.
    if (watched == m_userName && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_opener->open(QStringLiteral("PersonalStatsForm"));
        return true;
    }
    // A double click on the strip or its label is consumed here and toggles between maximised and
    // restored.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == strip || watched == strip->titleLabel())) {
        toggleMaximised();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The pages' parts ---------------------------------------------------------------------------

TTabStrip* TMainForm::cardTabs() const
{
    return m_cardPage->cardTabs();
}
TCustomTabControl* TMainForm::stateTabs() const
{
    return m_listPage->stateTabs();
}
TCustomTabControl* TMainForm::flagTabs() const
{
    return m_listPage->flagTabs();
}
TCustomTabControl* TMainForm::partsTabs() const
{
    return m_listPage->partsTabs();
}
QTableView* TMainForm::orderGrid() const
{
    return m_listPage->orderGrid();
}
QTableView* TMainForm::cycleGrid() const
{
    return m_cardPage->cycleGrid();
}
QTableView* TMainForm::worksGrid() const
{
    return m_cardPage->worksGrid();
}
QTableView* TMainForm::partsGrid() const
{
    return m_cardPage->partsGrid();
}
QLineEdit* TMainForm::clientGroupBox() const
{
    return m_cardPage->clientGroupBox();
}
TDBMemo* TMainForm::faultsMemo() const
{
    return m_cardPage->faultsMemo();
}
TDBMemo* TMainForm::worksMemo() const
{
    return m_cardPage->worksMemo();
}
QToolButton* TMainForm::faultsPickButton() const
{
    return m_cardPage->faultsPickButton();
}
QToolButton* TMainForm::worksPickButton() const
{
    return m_cardPage->worksPickButton();
}
TFaultsForm* TMainForm::faultsForm() const
{
    return m_cardPage->faultsForm();
}
TWorksForm* TMainForm::worksForm() const
{
    return m_cardPage->worksForm();
}

} // namespace mendora

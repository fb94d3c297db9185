/*
 * Builds the wizard window as a fixed-size stack of eight pages (language, welcome, features,
 * destination, ready, installing, completed, interrupted), with Back, Next and Cancel below it.
 * WizardState holds the page number, the choices and every caption. The form copies widget values
 * into the wizard on Next, then reads back page, button visibility, captions and folders through
 * showPage, applyTexts and placeDestinationRows. Each caption label is stored with its text id, so
 * applyTexts can retranslate the whole window once a language is applied. Next runs the injected
 * installation on the GUI thread and hands its failure text back to the wizard.
 */
#include "setup/setup_form.h"

#include "setup/shop_network.h"
#include "setup/wizard_texts.h"
#include "ui/question_service.h"
#include "ui/window_chrome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mendora {

using setup::WizardState;
namespace text_id = setup::text_id;
namespace message = setup::message;

namespace {

// Enter in the language list acts as a double click.
class EnterFilter : public QObject
{
public:
    EnterFilter(QObject* parent, std::function<void()> onEnter)
        : QObject(parent), m_onEnter(std::move(onEnter))
    {}

protected:
    // Swallows Return and Enter key presses by returning true, so the list never sees them as
    // well. Every other event goes on to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Run on each Return or Enter press; the form passes chooseAndGoOn.
    std::function<void()> m_onEnter;
};

// The page's index in the stack is its creation order, so pages must be created in the same order
// as WizardState's page numbers.
QWidget* newPage(QStackedWidget* pages)
{
    auto* page = new QWidget(pages);
    pages->addWidget(page);
    return page;
}

} // namespace

// Builds the pages in index order, wires the widgets to the wizard, then syncs the checkboxes,
// captions and rows from the wizard's current state.
TSetupForm::TSetupForm(WizardState& wizard, QuestionService& questions, Installation install,
                       QWidget* parent)
    : QWidget(parent), m_wizard(wizard), m_questions(questions), m_install(std::move(install)),
      m_chrome(new TWindowChrome(this, {WindowMove::Manual, WindowSnap::WorkArea}))
{
    setObjectName(QStringLiteral("SetupForm"));
    // The pages and buttons are placed with absolute geometry inside this 500 by 380 area: pages
    // at 6,30 sized 488 by 300, buttons on y 340.
    setFixedSize(500, 380);
    // Default folder browser and launcher; setFolderChooser and setLauncher replace them.
    m_chooseFolder = [this](const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(this, title, start, QFileDialog::ShowDirsOnly);
    };
    // Detached, so the started program keeps running after setup closes.
    m_launch = [](const QString& program) { QProcess::startDetached(program, {}); };

    m_pages = new QStackedWidget(this);
    m_pages->setGeometry(6, 30, 488, 300);

    // 0: language
    QWidget* page = newPage(m_pages);
    auto* column = new QVBoxLayout(page);
    column->addWidget(label(text_id::LanguageHeading, page, true));
    column->addWidget(label(text_id::LanguageText, page));
    m_languages = new QListWidget(page);
    m_languages->setObjectName(QStringLiteral("languageList"));
    m_languages->addItems(m_wizard.languageNames());
    m_languages->setCurrentRow(m_wizard.selectedLanguage());
    column->addWidget(m_languages);
    // Applies the language rather than only recording it, retranslates, moves focus to Next and
    // advances. Both a double click and Return or Enter use it.
    auto chooseAndGoOn = [this] {
        m_wizard.applyLanguage(m_languages->currentRow());
        applyTexts();
        m_next->setFocus();
        Next();
    };
    connect(m_languages, &QListWidget::itemDoubleClicked, this, chooseAndGoOn);
    m_languages->installEventFilter(new EnterFilter(this, chooseAndGoOn));
    // Moving the selection only records the row; the texts change when chooseAndGoOn or Next
    // leaves the page.
    connect(m_languages, &QListWidget::currentRowChanged, this,
            [this](int row) { m_wizard.selectLanguage(row); });

    // 1: welcome
    page = newPage(m_pages);
    column = new QVBoxLayout(page);
    auto* picture = new QLabel(page);
    picture->setPixmap(QIcon(QStringLiteral(":/skin/mendora.svg")).pixmap(96, 96));
    picture->setAccessibleName(QStringLiteral("Mendora")); // the program's logo
    column->addWidget(picture);
    column->addWidget(label(text_id::WelcomeHeading, page, true));
    column->addWidget(label(text_id::WelcomeText, page));
    column->addStretch();

    // 2: features
    page = newPage(m_pages);
    column = new QVBoxLayout(page);
    column->addWidget(label(text_id::FeaturesHeading, page, true));
    column->addWidget(label(text_id::FeaturesSubheading, page));
    column->addWidget(label(text_id::FeaturesHint, page));
    m_client = new QCheckBox(page);
    m_client->setObjectName(QStringLiteral("clientBox"));
    m_server = new QCheckBox(page);
    m_server->setObjectName(QStringLiteral("serverBox"));
    m_sharedServer = new QCheckBox(page);
    m_sharedServer->setObjectName(QStringLiteral("sharedServerBox"));
    // Enabled only while Server is ticked (see the Server handler). showNetworkChoices also
    // requires the server, so a tick left behind after unticking Server has no effect.
    m_sharedServer->setEnabled(false);
    column->addWidget(m_client);
    column->addWidget(m_server);
    auto* sharedRow = new QHBoxLayout;
    sharedRow->addSpacing(24);
    sharedRow->addWidget(m_sharedServer);
    column->addLayout(sharedRow);
    column->addStretch();
    connect(m_sharedServer, &QCheckBox::toggled, this, [this](bool on) {
        m_wizard.setSharedServer(on);
        showNetworkChoices();
    });
    connect(m_client, &QCheckBox::toggled, this, [this](bool on) {
        m_wizard.setClient(on);
        // Ticking or unticking a feature changes which folder rows and network choices the
        // destination page shows.
        placeDestinationRows();
    });
    connect(m_server, &QCheckBox::toggled, this, [this](bool on) {
        m_wizard.setServer(on);
        m_sharedServer->setEnabled(on);
        placeDestinationRows();
    });

    // 3: destination
    page = newPage(m_pages);
    column = new QVBoxLayout(page);
    column->addWidget(label(text_id::DestinationHeading, page, true));
    column->addWidget(label(text_id::DestinationHint, page));
    // Left empty here; placeDestinationRows fills it.
    m_rows = new QGridLayout;
    column->addLayout(m_rows);
    // A database for several desks: the desks' network; a desk with "Client" only: the shop's
    // server, typed or picked from the servers announced on the network.
    m_deskNetworkLabel = label(text_id::DeskNetwork, page);
    m_deskNetwork = new QLineEdit(page);
    m_deskNetwork->setObjectName(QStringLiteral("deskNetworkBox"));
    m_deskNetworkLabel->setBuddy(m_deskNetwork);
    m_shopServerLabel = label(text_id::ShopServer, page);
    m_shopServer = new QComboBox(page);
    m_shopServer->setObjectName(QStringLiteral("shopServerBox"));
    m_shopServer->setEditable(true);
    m_shopServerLabel->setBuddy(m_shopServer);
    for (QWidget* widget :
         {static_cast<QWidget*>(m_deskNetworkLabel), static_cast<QWidget*>(m_deskNetwork),
          static_cast<QWidget*>(m_shopServerLabel), static_cast<QWidget*>(m_shopServer)})
        column->addWidget(widget);
    column->addStretch();
    // The default finder. setServerFinder replaces it, and an empty finder skips the lookup in
    // Next.
    m_findServers = &setup::AnnouncedServers;
    m_programLabel = label(text_id::InstallProgramTo, page);
    m_serverLabel = label(text_id::InstallServerTo, page);
    m_programFolder = new QLineEdit(page);
    m_programFolder->setObjectName(QStringLiteral("programFolderBox"));
    m_serverFolder = new QLineEdit(page);
    m_serverFolder->setObjectName(QStringLiteral("serverFolderBox"));
    // Read-only, so a folder changes only through its Change button, which passes the choice
    // through WizardState::chosenFolder.
    for (QLineEdit* box : {m_programFolder, m_serverFolder})
        box->setReadOnly(true);
    m_programLabel->setBuddy(m_programFolder);
    m_serverLabel->setBuddy(m_serverFolder);
    m_changeProgram = new QPushButton(page);
    m_changeServer = new QPushButton(page);
    connect(m_changeProgram, &QPushButton::clicked, this, [this] { change(m_programFolder); });
    connect(m_changeServer, &QPushButton::clicked, this, [this] { change(m_serverFolder); });

    // 4: ready
    page = newPage(m_pages);
    column = new QVBoxLayout(page);
    column->addWidget(label(text_id::ReadyHeading, page, true));
    column->addWidget(label(text_id::ReadySubheading, page));
    column->addWidget(label(text_id::ReadyText, page));
    QLabel* settings = label(text_id::CurrentSettings, page);
    column->addWidget(settings);
    m_summary = new QPlainTextEdit(page);
    m_summary->setReadOnly(true);
    settings->setBuddy(m_summary);
    column->addWidget(m_summary);

    // 5: installing
    page = newPage(m_pages);
    column = new QVBoxLayout(page);
    column->addWidget(label(text_id::InstallingHeading, page, true));
    column->addWidget(label(text_id::InstallingSubheading, page));
    column->addWidget(label(text_id::InstallingText, page));
    column->addWidget(label(text_id::Status, page));
    m_status = new QLabel(page);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setWordWrap(true);
    column->addWidget(m_status);
    column->addStretch();

    // 6: completed
    page = newPage(m_pages);
    column = new QVBoxLayout(page);
    column->addWidget(label(text_id::CompletedHeading, page, true));
    column->addWidget(label(text_id::CompletedText, page));
    m_launchTemplaro = new QCheckBox(page);
    m_launchTemplaro->setChecked(true);
    connect(m_launchTemplaro, &QCheckBox::toggled, this,
            [this](bool on) { m_wizard.setLaunchTemplaro(on); });
    column->addWidget(m_launchTemplaro);
    column->addStretch();

    // 7: interrupted
    page = newPage(m_pages);
    column = new QVBoxLayout(page);
    column->addWidget(label(text_id::InterruptedHeading, page, true));
    column->addWidget(label(text_id::InterruptedText, page));
    column->addWidget(label(text_id::InterruptedReason, page));
    m_reason = new QLabel(page);
    m_reason->setObjectName(QStringLiteral("reasonText"));
    m_reason->setWordWrap(true);
    // Selectable, so the failure text can be copied.
    m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_reason);
    column->addWidget(label(text_id::InterruptedHint, page));
    column->addStretch();

    m_back = new QPushButton(this);
    m_next = new QPushButton(this);
    m_cancel = new QPushButton(this);
    m_back->setGeometry(230, 340, 82, 28);
    m_next->setGeometry(316, 340, 82, 28);
    m_cancel->setGeometry(408, 340, 82, 28);
    // Default button, so Enter on most pages activates Next.
    m_next->setDefault(true);
    connect(m_back, &QPushButton::clicked, this, &TSetupForm::Back);
    connect(m_next, &QPushButton::clicked, this, &TSetupForm::Next);
    connect(m_cancel, &QPushButton::clicked, this, &TSetupForm::Cancel);

    // The toggled connections already exist, so a state change here runs their handlers, which
    // write the same values back into the wizard.
    m_client->setChecked(m_wizard.client());
    m_server->setChecked(m_wizard.server());
    // Runs only after every widget exists, because it sets texts on buttons and checkboxes as well
    // as on the labels.
    applyTexts();
    placeDestinationRows();
    showPage();
}

// The new label stays empty until applyTexts fills it from its recorded id. A heading differs only
// by a bold font.
QLabel* TSetupForm::label(int id, QWidget* page, bool heading)
{
    auto* caption = new QLabel(page);
    caption->setWordWrap(true);
    if (heading) {
        QFont font = caption->font();
        font.setBold(true);
        caption->setFont(font);
    }
    m_labels.append({caption, id});
    return caption;
}

void TSetupForm::applyTexts()
{
    for (const auto& [caption, id] : m_labels)
        caption->setText(m_wizard.caption(id));
    const QString title = m_wizard.caption(text_id::Title);
    setWindowTitle(title);
    m_chrome->titleStrip()->setTitle(title);
    m_client->setText(m_wizard.caption(text_id::ClientBox));
    m_server->setText(m_wizard.caption(text_id::ServerBox));
    m_sharedServer->setText(m_wizard.caption(text_id::SharedServerBox));
    m_launchTemplaro->setText(m_wizard.caption(text_id::LaunchTemplaro));
    m_back->setText(m_wizard.backCaption());
    m_cancel->setText(m_wizard.cancelCaption());
    m_next->setText(m_wizard.nextCaption());
    m_changeProgram->setText(m_wizard.changeCaption());
    m_changeServer->setText(m_wizard.changeCaption());
    // The boxes that no caption names on their own.
    m_languages->setAccessibleName(m_wizard.caption(text_id::LanguageHeading));
    // An editable combo box has a line edit, but lineEdit() returns null otherwise, so the guard
    // keeps this step from dereferencing null.
    if (m_shopServer->lineEdit())
        m_shopServer->lineEdit()->setAccessibleName(m_wizard.caption(text_id::ShopServer));
}

void TSetupForm::showPage()
{
    // The Next caption is read again on every page change, after its visibility.
    m_pages->setCurrentIndex(m_wizard.page());
    m_back->setVisible(m_wizard.backVisible());
    m_next->setVisible(m_wizard.nextVisible());
    m_cancel->setVisible(m_wizard.cancelVisible());
    m_next->setText(m_wizard.nextCaption());
}

// Removes all six widgets from the grid first, so placing them again does not leave stale cells.
// Each visible row uses two grid rows: the caption at slot*2 spanning both columns, and the box
// and button at slot*2+1. For example, with the program in slot 0 and the server in slot 1, the
// program's caption sits on row 0 and its box on row 1, and the server's caption on row 2 and its
// box on row 3.
void TSetupForm::placeDestinationRows()
{
    const setup::DestinationRows rows = m_wizard.destinationRows();
    for (QWidget* widget :
         {static_cast<QWidget*>(m_programLabel), static_cast<QWidget*>(m_programFolder),
          static_cast<QWidget*>(m_changeProgram), static_cast<QWidget*>(m_serverLabel),
          static_cast<QWidget*>(m_serverFolder), static_cast<QWidget*>(m_changeServer)})
        m_rows->removeWidget(widget);
    // Each row is a caption line over its box and button; the first visible row is the upper.
    auto place = [this](QLabel* caption, QLineEdit* box, QPushButton* button, bool visible,
                        int slot) {
        caption->setVisible(visible);
        box->setVisible(visible);
        button->setVisible(visible);
        if (!visible)
            return;
        m_rows->addWidget(caption, slot * 2, 0, 1, 2);
        m_rows->addWidget(box, slot * 2 + 1, 0);
        m_rows->addWidget(button, slot * 2 + 1, 1);
    };
    place(m_programLabel, m_programFolder, m_changeProgram, rows.programVisible, rows.programSlot);
    place(m_serverLabel, m_serverFolder, m_changeServer, rows.serverVisible, rows.serverSlot);
    // The network choices depend on the same feature ticks.
    showNetworkChoices();
}

void TSetupForm::showNetworkChoices()
{
    // The two cannot both be true: shared needs Server and desk needs no Server. With neither
    // feature ticked, both stay hidden.
    const bool shared = m_wizard.server() && m_wizard.sharedServer();
    const bool desk = m_wizard.client() && !m_wizard.server();
    m_deskNetworkLabel->setVisible(shared);
    m_deskNetwork->setVisible(shared);
    m_shopServerLabel->setVisible(desk);
    m_shopServer->setVisible(desk);
}

void TSetupForm::change(QLineEdit* box)
{
    // An empty result, as from a cancelled dialog, leaves the box unchanged.
    const QString chosen =
        m_chooseFolder(m_wizard.caption(text_id::SelectFolderTitle), box->text());
    if (!chosen.isEmpty())
        box->setText(WizardState::chosenFolder(chosen));
}

void TSetupForm::Next()
{
    // The typed and chosen values live only in the widgets until this point, so they are copied
    // into the wizard before it moves on and before it builds the summary.
    if (m_wizard.page() == WizardState::DestinationPage) {
        m_wizard.setProgramFolder(m_programFolder->text());
        m_wizard.setServerFolder(m_serverFolder->text());
        m_wizard.setDeskNetwork(m_deskNetwork->text());
        m_wizard.setShopServer(m_shopServer->currentText());
    }
    // Recorded because next() changes the page, and the later steps depend on which page was left.
    const int before = m_wizard.page();
    const WizardState::NextAction action = m_wizard.next();
    switch (action) {
    // Warns, ticks Client and stays on the page, since it returns before showPage. The tick fires
    // the Client handler, which tells the wizard.
    case WizardState::NextAction::NoFeatureWarning:
        m_questions.ask(m_wizard.message(message::NoFeatures), MessageKind::Warning, OkButton);
        m_client->setChecked(true);
        return;
    case WizardState::NextAction::Finish: {
        // The program is started only when leaving the completed page, and only with a non-empty
        // path and a launcher set. Any other Finish just closes.
        if (before == WizardState::CompletedPage) {
            const QString templaro = m_wizard.templaroToLaunch();
            if (!templaro.isEmpty() && m_launch)
                m_launch(templaro);
        }
        close();
        return;
    }
    default:
        break;
    }
    if (before == WizardState::LanguagePage)
        applyTexts();
    // Refills the folder boxes from the wizard on every pass forward from Welcome. The wizard
    // already holds any folders copied from the boxes when the destination page was left before.
    if (before == WizardState::WelcomePage) {
        m_programFolder->setText(m_wizard.programFolder());
        m_serverFolder->setText(m_wizard.serverFolder());
        placeDestinationRows();
    }
    if (m_wizard.page() == WizardState::DestinationPage) {
        // A proposal is made only for an empty box, so a typed network survives going back and
        // forth.
        if (m_deskNetwork->text().isEmpty())
            m_deskNetwork->setText(setup::ProposedDeskNetwork(setup::MachineAddress()));
        // The network is searched at most once, while the list is empty, and only for a desk with
        // Client but no Server.
        if (m_shopServer->count() == 0 && m_findServers && m_wizard.client() && !m_wizard.server())
            m_shopServer->addItems(m_findServers());
    }
    if (m_wizard.page() == WizardState::ReadyPage)
        m_summary->setPlainText(m_wizard.summary());
    showPage();
    if (action != WizardState::NextAction::RunInstallation)
        return;
    // Draws the installing page before the call below blocks.
    repaint();
    // Runs on the GUI thread. Each status update repaints and processes events while excluding
    // user input, so the window keeps drawing but clicks and keys wait. The returned text is the
    // failure, empty when the installation succeeded.
    const QString failure = m_install([this](const QString& status) {
        m_status->setText(status);
        m_status->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_status->clear();
    m_wizard.installationEnded(failure);
    m_reason->setText(failure);
    // Shows whichever page installationEnded chose from the failure text.
    showPage();
}

void TSetupForm::Back()
{
    m_wizard.back();
    showPage();
}

void TSetupForm::Cancel()
{
    // Only a Yes answer cancels; the wizard then picks the page to show.
    if (m_questions.ask(m_wizard.message(message::CancelQuestion), MessageKind::Confirmation,
                        YesNoButtons) != MessageResult::Yes)
        return;
    m_wizard.cancel();
    showPage();
}

} // namespace mendora

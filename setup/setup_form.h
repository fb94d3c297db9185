/*
 * Declares the wizard window, which drives a WizardState passed in by reference and asks questions
 * through a QuestionService. The installation, folder browser, program launcher and server finder
 * are function objects, and each can be replaced from outside. Public accessors expose every inner
 * widget, and Next, Back and Cancel can be called directly, so the form can be driven without
 * clicks.
 */
#pragma once

#include "setup/wizard_state.h"

#include <functional>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QGridLayout;

namespace mendora {

class QuestionService;
class TWindowChrome;

// The install wizard's window: the pages of the wizard state, Back, Next and Cancel.
class TSetupForm : public QWidget
{
    Q_OBJECT

public:
    using Installation = std::function<QString(const std::function<void(const QString&)>& status)>;
    using FolderChooser = std::function<QString(const QString& title, const QString& start)>;
    using Launcher = std::function<void(const QString& program)>;

    // The wizard and the question service are held by reference and must outlive the form. The
    // installation gets a status callback and returns a failure text, empty on success.
    TSetupForm(setup::WizardState& wizard, QuestionService& questions, Installation install,
               QWidget* parent = nullptr);

    // Replaces the system's folder browser (tests choose from a script).
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    // An empty launcher turns launching off, because Next checks for one before calling it.
    void setLauncher(Launcher launcher) { m_launch = std::move(launcher); }

    QStackedWidget* pages() const { return m_pages; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* cancelButton() const { return m_cancel; }
    QListWidget* languageList() const { return m_languages; }
    QCheckBox* clientBox() const { return m_client; }
    QCheckBox* serverBox() const { return m_server; }
    QCheckBox* sharedServerBox() const { return m_sharedServer; }
    QLineEdit* deskNetworkBox() const { return m_deskNetwork; }
    QComboBox* shopServerBox() const { return m_shopServer; }
    // Lists the servers announced on the network for the shop's server box (tests give theirs).
    void setServerFinder(std::function<QStringList()> find) { m_findServers = std::move(find); }
    QLineEdit* programFolderBox() const { return m_programFolder; }
    QLineEdit* serverFolderBox() const { return m_serverFolder; }
    QPushButton* changeProgramButton() const { return m_changeProgram; }
    QPushButton* changeServerButton() const { return m_changeServer; }
    QPlainTextEdit* summaryBox() const { return m_summary; }
    QLabel* statusText() const { return m_status; }
    QLabel* reasonText() const { return m_reason; }

    void Next();
    void Back();
    void Cancel();

private:
    QLabel* label(int id, QWidget* page, bool heading = false);
    void applyTexts();
    void showPage();
    void placeDestinationRows();
    void showNetworkChoices();
    void change(QLineEdit* box);

    // Shared with the caller. The Next handler and the checkbox handlers write into it, and
    // showPage and applyTexts read from it.
    setup::WizardState& m_wizard;
    QuestionService& m_questions;
    Installation m_install;
    FolderChooser m_chooseFolder;
    Launcher m_launch;
    TWindowChrome* m_chrome;
    // Every caption from label() with its text id, walked by applyTexts to retranslate.
    QList<QPair<QLabel*, int>> m_labels;
    QStackedWidget* m_pages;
    QListWidget* m_languages;
    QCheckBox* m_client;
    QCheckBox* m_server;
    QCheckBox* m_launchTemplaro;
    QCheckBox* m_sharedServer;
    QLabel* m_deskNetworkLabel;
    QLineEdit* m_deskNetwork;
    QLabel* m_shopServerLabel;
    QComboBox* m_shopServer;
    // May be empty; Next then leaves the shop's server list unfilled.
    std::function<QStringList()> m_findServers;
    QLabel* m_programLabel;
    QLabel* m_serverLabel;
    QLineEdit* m_programFolder;
    QLineEdit* m_serverFolder;
    QPushButton* m_changeProgram;
    QPushButton* m_changeServer;
    // Nested in the destination page's column. placeDestinationRows empties and refills it.
    QGridLayout* m_rows;
    QPlainTextEdit* m_summary;
    QLabel* m_status;
    QLabel* m_reason;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_cancel;
};

} // namespace mendora

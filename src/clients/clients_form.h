#pragma once

#include "clients/client_directory.h"

#include <functional>
#include <memory>
#include <optional>
#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QListView;
class QStringListModel;
class QTableView;
class QTableWidget;
class QTimer;

namespace mendora {

class ClientsModule;
class Dataset;
class DatasetModel;
class FieldBinding;
class QuestionService;
class TSkinButton;
class TWindowChrome;

// The client groups with their colours and the clients of a group: the drop-down the order
// list and the order card pick a group or a client from, and the catalogue itself.
//
// SetMode(mode, purpose) arranges it: mode 1 the groups with the "Клієнт" row under them,
// mode 2 the groups, the clients of the current group with a search by any fragment of a
// name or phone number, the client's details and orders; mode 3 only the "Клієнт" row.
// Purpose 1 hands the choice to a target field (its text, and the chosen id in the
// ChosenIdProperty); purpose 2 saves the current order's client into the group
// double-clicked (SaveOrderClient). The choices are also announced as signals, for
// callers that want them as values. Opened without SetMode (from the menu) it is the
// catalogue: mode 2 without a target.
//
// The editing buttons are shown in mode 2 to users holding the full administrator role;
// others see the details read-only.
class TClientsForm : public QWidget
{
    Q_OBJECT

public:
    enum Mode
    {
        GroupMode = 1,
        ClientMode = 2,
        ClearOnlyMode = 3
    };
    enum Purpose
    {
        ChoosePurpose = 1,
        SaveClientPurpose = 2
    };
    // The group panel's width: the least, and the most it grows to show the longest name.
    static constexpr int GroupPanelWidth = 122;
    static constexpr int MaxGroupPanelWidth = 260;
    static constexpr int GroupPanelHeight = 260;
    static constexpr int ClientPanelWidth = 260;
    static constexpr int RowHeight = 18;
    // The property of a target field that keeps the chosen group's or client's id.
    static constexpr const char* ChosenIdProperty = "chosenId";

    explicit TClientsForm(QWidget* parent = nullptr);
    ~TClientsForm() override;

    // Questions through `questions` instead of the platform's message box.
    void setQuestions(QuestionService* questions);
    // The datasets: the module's groups and clients, and the order list whose current
    // order purpose 2 and the order client field write.
    void bind(ClientsModule& clients, Dataset* orders);

    void SetMode(int mode, int purpose);
    int mode() const { return m_mode; }
    int purpose() const { return m_purpose; }
    void setTargetField(QLineEdit* target) { m_target = target; }
    // The order's client field: a client chosen goes into the order.
    void setOrderClientField(QLineEdit* field) { m_orderClientField = field; }
    // The order's column of the group id (`clntstate`).
    void setGroupColumn(const QString& column) { m_groupColumn = column; }
    QLineEdit* targetField() const { return m_target; }
    QLineEdit* orderClientField() const { return m_orderClientField; }
    // Places the window under a control (above it when it would not fit) and shows it.
    void ShowUnder(const QWidget* control);

    // What a double-click or a click does.
    void chooseGroup(int row);
    void chooseClient(int row);
    void chooseNone();
    // The editing commands.
    void addGroup();
    void changeGroupColour();
    void addClient();
    void deleteClient();
    void refreshClients();
    // Makes a found client current (its group and itself).
    bool showFound(int row);

    // Input of the new group's name and choice of a colour; the standard dialogs unless set
    // (tests answer them).
    std::function<std::optional<QString>(const QString& caption, const QString& prompt)> askText;
    std::function<std::optional<QColor>(const QColor& current)> chooseColour;

    QTableView* groupList() const { return m_groupList; }
    QTableView* clientList() const { return m_clientList; }
    QLabel* noneRow() const { return m_noneRow; }
    QLineEdit* searchBox() const { return m_searchBox; }
    QListView* foundList() const { return m_foundList; }
    QTableWidget* orderList() const { return m_orderList; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    QLineEdit* fullNameEdit() const { return m_fullNameEdit; }
    QLineEdit* contactsEdit() const { return m_contactsEdit; }
    TSkinButton* addGroupButton() const;
    TSkinButton* colourButton() const;
    TSkinButton* addClientButton() const;
    TSkinButton* deleteClientButton() const;
    TSkinButton* refreshButton() const;
    // The ids of the clients the search shows, in order.
    QList<int> foundIds() const;

Q_SIGNALS:
    void groupChosen(int groupId, const QString& name);
    void clientChosen(int clientId, const QString& name, int groupId);
    void choiceCleared();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildGroupPanel();
    void buildClientPanel();
    void buildDetails();
    void arrange();
    void registerTexts();
    void search(const QString& text);
    void showClientOrders();
    void openOrder(int row);
    void forgetFields();
    bool isAdministrator() const;
    QString translated(QStringView text) const;
    // Starts reading the clients into the directory again, a step at each pause of events.
    void readDirectoryAgain();
    void readDirectoryStep();
    // Wide enough for the longest group name, within the bounds above.
    int groupPanelWidth() const;
    // Writes the order's client and group; a failure is shown and leaves the order unedited.
    bool writeOrderClient(const QString& name, int groupId);
    // Runs a command with its failures told; a question or dialog it opens does not close
    // the window.
    void run(QStringView whatFailed, const std::function<void()>& command);
    QuestionService& questions() const;

    TWindowChrome* m_chrome;
    std::unique_ptr<QuestionService> m_platformQuestions;
    QuestionService* m_questions;
    QPointer<ClientsModule> m_clients;
    QPointer<Dataset> m_orders;
    DatasetModel* m_groupModel = nullptr;
    DatasetModel* m_clientModel = nullptr;
    FieldBinding* m_details = nullptr;

    QWidget* m_groupPanel = nullptr;
    QWidget* m_clientPanel = nullptr;
    QWidget* m_detailPanel = nullptr;
    QTableView* m_groupList = nullptr;
    QLabel* m_noneRow = nullptr;
    QTableView* m_clientList = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QListView* m_foundList = nullptr;
    QStringListModel* m_foundModel = nullptr;
    QList<ClientEntry> m_found;
    // Reads the clients in steps between events while the window is open.
    QTimer* m_directoryStep = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_fullNameEdit = nullptr;
    QLineEdit* m_contactsEdit = nullptr;
    QTableWidget* m_orderList = nullptr;
    QList<int> m_orderIds;
    int m_ordersOfClient = -1;
    QList<TSkinButton*> m_buttons;
    QList<QWidget*> m_editingPlaces;

    int m_mode = ClientMode;
    int m_purpose = ChoosePurpose;
    bool m_modeSet = false;
    int m_dialogs = 0; // own dialogs open: losing activation to them keeps the window
    QPointer<QLineEdit> m_target;
    QPointer<QLineEdit> m_orderClientField;
    QString m_groupColumn = QStringLiteral("clntstate");
};

} // namespace mendora

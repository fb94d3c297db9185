#pragma once

#include "users/access_matrix.h"

#include <array>
#include <memory>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace mendora {

class Dataset;
class DatasetModel;
class FieldBinding;
class QuestionService;
class TSkinButton;
class TTabStrip;
class TWindowChrome;

// The users window: the list of `workers` with each user's profile, password and the access
// matrix of the roles an administrator grants. Opened modeless by the main window.
class TUsersForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int UserTab = 101;
    static constexpr int AccessTab = 102;

    explicit TUsersForm(QWidget* parent = nullptr);
    ~TUsersForm() override;

    // The standard message box of the questions (set before bindWorkers); the platform's box
    // unless set.
    void setQuestions(QuestionService* questions) { m_questions = questions; }
    // Binds the grid and the boxes to the data module's `workers` dataset.
    void bindWorkers(Dataset* workers);

    // The button bar and the password button.
    void AddUser();
    void DeleteUser();
    void PasswordButtonClick();
    // Before the window closes: a new user whose password was never set is saved (a user who
    // cannot log in until a password is set) or discarded as the user answers; false when the
    // user cancels or the row cannot be saved, and the window stays open.
    bool ConfirmClose();
    // Ticks each box of the matrix whose mask the current row's role holds.
    void LoadAccessMatrix();

    QTableView* grid() const { return m_grid; }
    TTabStrip* tabs() const { return m_tabs; }
    QLineEdit* loginEdit() const { return m_login; }
    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* memoEdit() const { return m_memo; }
    QCheckBox* activeBox() const { return m_active; }
    QLabel* passwordLabel() const { return m_passwordLabel; }
    QLineEdit* passwordBox() const { return m_passwordBox; }
    TSkinButton* passwordButton() const { return m_passwordButton; }
    TSkinButton* addButton() const { return m_addButton; }
    TSkinButton* deleteButton() const { return m_deleteButton; }
    // Box 1..7 of the access matrix by index 0..6.
    QCheckBox* accessBox(int index) const { return m_accessBoxes.at(index); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildUserPage();
    QWidget* buildAccessPage();
    void registerTexts();
    void fitCaptions();
    void setGridTitles();
    void accessBoxClicked(int box);
    void showTicks(const TAccessTicks& ticks);
    void openPasswordBox();
    void closePasswordBox();

    TWindowChrome* m_chrome;
    TTabStrip* m_tabs = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_profileCaption = nullptr;
    QLabel* m_userDataCaption = nullptr;
    std::array<QLabel*, 3> m_matrixColumns{};
    std::array<QLabel*, 3> m_matrixRows{};
    QLineEdit* m_login = nullptr;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QCheckBox* m_active = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLineEdit* m_passwordBox = nullptr;
    TSkinButton* m_passwordButton = nullptr;
    TSkinButton* m_addButton = nullptr;
    TSkinButton* m_deleteButton = nullptr;
    std::array<QCheckBox*, AccessBoxCount> m_accessBoxes{};
    QList<TSkinButton*> m_buttons;

    QPointer<Dataset> m_workers;
    DatasetModel* m_model = nullptr;
    FieldBinding* m_binding = nullptr;
    std::unique_ptr<QuestionService> m_platformQuestions;
    QuestionService* m_questions;
    // A matrix click is being saved: the row's echo must not reload the boxes meanwhile.
    bool m_savingAccess = false;
};

} // namespace mendora

#pragma once

#include "sms/notification_templates.h"
#include "sms/sms_account.h"

#include <array>
#include <functional>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace mendora {

class QuestionService;

// Where the settings window keeps what it edits; the program's settings and company file
// unless a test gives its own.
struct SmsSettingsStorage
{
    std::function<SmsAccount()> readAccount;
    std::function<bool(const SmsAccount&)> writeAccount;
    std::function<TNotificationTemplates()> readTemplates;
    std::function<bool(const TNotificationTemplates&)> writeTemplates;
};
SmsSettingsStorage ProgramSmsSettings();

// The administrator's window for the SMS account (user name, password, sender number,
// subscriber index, the operator's three addresses) and the five message templates, with
// the placeholders a template may use listed beside them (a double click or Enter puts one
// into the template being edited).
class TSmsSettingsForm : public QWidget
{
    Q_OBJECT

public:
    TSmsSettingsForm(SmsSettingsStorage storage, QuestionService& questions,
                     QWidget* parent = nullptr);

    // Fills the boxes from what is stored; the password box stays empty.
    void load();
    // Stores the boxes; an empty password box keeps the stored password. False, with the
    // reason told, when something could not be written.
    bool save();

    QLineEdit* field(int index) const { return m_fields.at(index); }
    QLineEdit* passwordBox() const { return m_password; }
    QLineEdit* templateBox(int number) const { return m_templates.at(number - 1); }
    QListWidget* placeholderList() const { return m_placeholders; }
    QPushButton* saveButton() const { return m_save; }

    enum Field
    {
        UserName,
        SenderNumber,
        SubscriberIndex,
        AccountServer,
        BusinessPortal,
        MassSmsServer,
        FieldCount
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void insertPlaceholder();

    SmsSettingsStorage m_storage;
    QuestionService& m_questions;
    std::array<QLineEdit*, FieldCount> m_fields{};
    QLineEdit* m_password;
    std::array<QLineEdit*, TNotificationTemplates::Count> m_templates{};
    QLineEdit* m_lastTemplate = nullptr;
    QListWidget* m_placeholders;
    QPushButton* m_save;
    QPushButton* m_close;
    QList<QLabel*> m_labels;
};

} // namespace mendora

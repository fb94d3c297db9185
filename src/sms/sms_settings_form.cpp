/*
 * Edits the SMS account and the message templates in one window, through a SmsSettingsStorage of
 * four callbacks. load fills the boxes from that storage. save writes the account, then the
 * templates, and reloads. The event filter remembers the last focused template box, so activating
 * a placeholder in the side list inserts its token there.
 */
#include "sms/sms_settings_form.h"

#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/text_registration.h"
#include "settings/settings_steps.h"
#include "settings/settings_store.h"
#include "ui/accessibility.h"
#include "ui/question_service.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mendora {

namespace {
// These texts are in the base language; each is registered below and translated when shown.
constexpr QStringView Saved = u"Налаштування SMS збережено";
constexpr QStringView AccountNotSaved =
    u"Не вдалося зберегти обліковий запис SMS у налаштуваннях користувача.";
constexpr QStringView TemplatesNotSaved = u"Не вдалося записати шаблони повідомлень у файл %s.";
constexpr QStringView PasswordKept = u"(збережено; залиште порожнім, щоб не змінювати)";

struct PlaceholderRow
{
    QStringView placeholder;
    QStringView meaning;
};
// Each row pairs the token that goes into a template with its meaning. Only the meaning is
// translated; the token is inserted as it stands.
constexpr PlaceholderRow PlaceholderRows[] = {
    {u"$devicetype", u"тип пристрою (латиницею)"},
    {u"$devicename", u"модель"},
    {u"$costrepair", u"сума до сплати"},
    {u"$costconfirm", u"нова вартість (лише шаблон 3)"},
};

// What each template is for, in the order of the keys.
constexpr QStringView TemplateCaptions[] = {
    u"1. Ремонт завершено", u"2. Ремонт не виконано або відмова", u"3. Нова вартість ремонту",
    u"4. Гарантійний ремонт завершено", u"5. Видано в борг"};
} // namespace

// The account goes through a settings store opened anew on each call. The templates go through the
// notification-template functions, and their write error shown by save names CompanyFilePath.
SmsSettingsStorage ProgramSmsSettings()
{
    return {[] { return ReadSmsAccount(OpenSettingsStore()); },
            [](const SmsAccount& account) { return WriteSmsAccount(OpenSettingsStore(), account); },
            [] { return ReadNotificationTemplates(); },
            [](const TNotificationTemplates& templates) {
                return WriteNotificationTemplates(templates);
            }};
}

TSmsSettingsForm::TSmsSettingsForm(SmsSettingsStorage storage, QuestionService& questions,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), m_storage(std::move(storage)), m_questions(questions)
{
    setObjectName(QStringLiteral("SmsSettingsForm"));
    setWindowTitle(QStringLiteral("Налаштування SMS"));
    // captions[i] and names[i] belong to m_fields[i], in the same index order that load's values
    // array uses: user, sender number, subscriber index, then the three server addresses.
    const QStringView captions[FieldCount] = {u"Користувач:",      u"Номер відправника:",
                                              u"Індекс абонента:", u"Сервер входу:",
                                              u"Бізнес-портал:",   u"Сервер розсилок:"};
    const char* names[FieldCount] = {"UserNameBox",      "SenderNumberBox",   "SubscriberIndexBox",
                                     "AccountServerBox", "BusinessPortalBox", "MassSmsServerBox"};
    auto* account = new QGroupBox(this);
    auto* accountLayout = new QFormLayout(account);
    const auto addRow = [&](QFormLayout* form, QStringView caption, QLineEdit* box) {
        auto* label = new QLabel(caption.toString(), this);
        label->setBuddy(box);
        m_labels << label;
        form->addRow(label, box);
    };
    for (int i = 0; i < FieldCount; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QString::fromLatin1(names[i]));
        // The password box is not one of m_fields. It is added just before the sender number row,
        // so the form reads user, password, sender number.
        if (i == SenderNumber) {
            m_password = new QLineEdit(this);
            m_password->setObjectName(QStringLiteral("PasswordBox"));
            m_password->setEchoMode(QLineEdit::Password);
            addRow(accountLayout, u"Пароль:", m_password);
        }
        addRow(accountLayout, captions[i], m_fields[i]);
    }

    auto* templates = new QGroupBox(this);
    auto* templatesLayout = new QFormLayout(templates);
    for (int i = 0; i < TNotificationTemplates::Count; ++i) {
        m_templates[i] = new QLineEdit(this);
        m_templates[i]->setObjectName(QStringLiteral("Message%1Box").arg(i + 1));
        // The filter on each template box tracks which one had focus last.
        m_templates[i]->installEventFilter(this);
        addRow(templatesLayout, TemplateCaptions[i], m_templates[i]);
    }
    // Until a template box gets focus, placeholders go into the first template.
    m_lastTemplate = m_templates[0];
    m_placeholders = new QListWidget(this);
    m_placeholders->setObjectName(QStringLiteral("PlaceholderList"));
    SetAccessibleCaption(m_placeholders, u"Підстановки", false);
    for (const PlaceholderRow& row : PlaceholderRows) {
        auto* item = new QListWidgetItem(row.placeholder.toString() + QStringLiteral(" — ") +
                                         Locales().TranslateMessage(row.meaning));
        // The list shows the token and its meaning, but only the bare token kept in UserRole is
        // inserted.
        item->setData(Qt::UserRole, row.placeholder.toString());
        m_placeholders->addItem(item);
    }
    m_placeholders->setMaximumWidth(260);
    m_placeholders->installEventFilter(this);
    // Only activating an item inserts its token; selecting it alone does not.
    connect(m_placeholders, &QListWidget::itemActivated, this,
            &TSmsSettingsForm::insertPlaceholder);
    auto* templatesRow = new QHBoxLayout;
    templatesRow->addWidget(templates, 1);
    templatesRow->addWidget(m_placeholders);

    m_save = new QPushButton(QStringLiteral("Зберегти"), this);
    m_save->setObjectName(QStringLiteral("SaveButton"));
    m_close = new QPushButton(QStringLiteral("Закрити"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);

    account->setTitle(QStringLiteral("Обліковий запис оператора"));
    templates->setTitle(QStringLiteral("Шаблони повідомлень"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(account);
    layout->addLayout(templatesRow, 1);
    layout->addLayout(buttons);
    resize(760, 480);

    connect(m_save, &QPushButton::clicked, this, &TSmsSettingsForm::save);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    TextRegistration registration;
    registration.windowTitle(this).buttons({m_save, m_close});
    for (QLabel* label : std::as_const(m_labels))
        registration.label(label);
    // Group box titles are registered through a getter and a setter of their title.
    for (QGroupBox* box : {account, templates})
        registration.caption(
            box, [box] { return box->title(); },
            [box](const QString& text) { box->setTitle(text); });
    registration.messages({Saved, AccountNotSaved, TemplatesNotSaved, PasswordKept})
        .onLanguageChange(this, [this] {
            // The list texts join an untranslated token with a translated meaning, so each is
            // rebuilt here from PlaceholderRows, whose order matches the list's.
            for (int i = 0; i < m_placeholders->count(); ++i)
                m_placeholders->item(i)->setText(
                    PlaceholderRows[i].placeholder.toString() + QStringLiteral(" — ") +
                    Locales().TranslateMessage(PlaceholderRows[i].meaning));
            // An empty placeholder means no password is stored. It stays empty, so a language
            // change does not show the stored-password hint.
            m_password->setPlaceholderText(m_password->placeholderText().isEmpty()
                                               ? QString()
                                               : Locales().TranslateMessage(PasswordKept));
        });
    for (const PlaceholderRow& row : PlaceholderRows)
        registration.message(row.meaning);
    // This runs only after every box exists, since load writes into all of them.
    load();
}

void TSmsSettingsForm::load()
{
    const SmsAccount account = m_storage.readAccount();
    const QString values[FieldCount] = {account.userName,        account.senderNumber,
                                        account.subscriberIndex, account.accountServer,
                                        account.businessPortal,  account.massSmsServer};
    for (int i = 0; i < FieldCount; ++i)
        m_fields[i]->setText(values[i]);
    // The stored password is never put into the box; only the placeholder text shows that one is
    // stored.
    m_password->clear();
    m_password->setPlaceholderText(
        account.password.isEmpty() ? QString() : Locales().TranslateMessage(PasswordKept));
    const TNotificationTemplates templates = m_storage.readTemplates();
    for (int i = 0; i < TNotificationTemplates::Count; ++i)
        m_templates[i]->setText(templates.messages[i]);
}

bool TSmsSettingsForm::save()
{
    // Starting from the stored account keeps values the form has no box for, such as the trusted
    // certificates file.
    SmsAccount account = m_storage.readAccount();
    account.userName = m_fields[UserName]->text().trimmed();
    account.senderNumber = m_fields[SenderNumber]->text().trimmed();
    account.subscriberIndex = m_fields[SubscriberIndex]->text().trimmed();
    account.accountServer = m_fields[AccountServer]->text().trimmed();
    account.businessPortal = m_fields[BusinessPortal]->text().trimmed();
    account.massSmsServer = m_fields[MassSmsServer]->text().trimmed();
    // An empty password box keeps the stored password. Unlike the other fields, a typed password
    // is not trimmed.
    if (!m_password->text().isEmpty())
        account.password = m_password->text();
    // The account is written first; when that fails, the templates are not written either and the
    // form keeps what was typed.
    if (!m_storage.writeAccount(account)) {
        m_questions.ask(Locales().TranslateMessage(AccountNotSaved), MessageKind::Error, OkButton);
        return false;
    }
    TNotificationTemplates templates;
    // Template texts are kept exactly as typed, without trimming.
    for (int i = 0; i < TNotificationTemplates::Count; ++i)
        templates.messages[i] = m_templates[i]->text();
    if (!m_storage.writeTemplates(templates)) {
        m_questions.ask(
            FormatMessage(Locales().TranslateMessage(TemplatesNotSaved), {CompanyFilePath()}),
            MessageKind::Error, OkButton);
        return false;
    }
    // Reloading clears the typed password and shows the stored-password hint, so a second save
    // without typing keeps the password.
    load();
    m_questions.ask(Locales().TranslateMessage(Saved), MessageKind::Information, OkButton);
    return true;
}

bool TSmsSettingsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Focus moving to the placeholder list or elsewhere leaves m_lastTemplate unchanged, so
        // the list still targets the last template after it is clicked.
        for (QLineEdit* box : m_templates) {
            if (watched == box)
                m_lastTemplate = box;
        }
    }
    // The event is never consumed here; the base filter decides.
    return QWidget::eventFilter(watched, event);
}

void TSmsSettingsForm::insertPlaceholder()
{
    const QListWidgetItem* item = m_placeholders->currentItem();
    // With no current item or no remembered box, nothing is inserted.
    if (!item || !m_lastTemplate)
        return;
    // insert puts the token at the remembered box's cursor and replaces any selected text there.
    // Focus then goes back to that box, so typing continues in the template.
    m_lastTemplate->insert(item->data(Qt::UserRole).toString());
    m_lastTemplate->setFocus();
}

} // namespace mendora

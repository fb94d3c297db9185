/*
 * A small tool window where a number and a text are typed and handed to the SMS module for
 * sending. ShowForOrder fills the number, the prepared text and the last-notified date for an
 * order. ShowForNumber sets a target and number but keeps the date already stored. Send checks
 * both fields, transliterates the text when asked, passes the message on and closes. When the
 * language changes, the texts are rebuilt from the stored transliteration state and date.
 */
#include "sms/send_sms_form.h"

#include "locale/locales.h"
#include "locale/text_registration.h"
#include "sms/sms_module.h"
#include "ui/accessibility.h"
#include "ui/question_service.h"
#include "ui/window_chrome.h"
#include "ui/window_mover.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace mendora {

namespace {
// Registered below as messages, so each is shown through TranslateMessage.
constexpr QStringView TranslitOn = u"Трансліт: увімк.";
constexpr QStringView TranslitOff = u"Трансліт: вимк.";
constexpr QStringView LastMessage = u"Останнє повідомлення: ";
constexpr QStringView NoNumber = u"Вкажіть номер телефону";
constexpr QStringView NoText = u"Введіть текст повідомлення";
} // namespace

TSendSmsForm::TSendSmsForm(SmsModule& sms, QuestionService& questions, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_sms(sms), m_questions(questions)
{
    setObjectName(QStringLiteral("SendSmsForm"));
    setWindowTitle(QStringLiteral("Повідомлення SMS"));
    resize(300, 230);
    m_chrome = new TWindowChrome(this, {WindowMove::System, WindowSnap::Windows, false});

    m_numberLabel = new QLabel(QStringLiteral("Номер"), this);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("NumberBox"));
    m_numberLabel->setBuddy(m_number);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("ClearNumberButton"));
    m_clear->setText(QStringLiteral("×"));
    SetAccessibleCaption(m_clear, u"Очистити номер");
    m_messageLabel = new QLabel(QStringLiteral("Текст"), this);
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("MessageBox"));
    m_message->setTabChangesFocus(true);
    m_messageLabel->setBuddy(m_message);
    m_translit = new QPushButton(this);
    m_translit->setObjectName(QStringLiteral("TransliterationButton"));
    m_translit->setFlat(true);
    m_send = new QPushButton(QStringLiteral("Відправити"), this);
    m_send->setObjectName(QStringLiteral("SendButton"));
    m_send->setToolTip(QStringLiteral("Відправити повідомлення на номер"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LastMessageLabel"));
    m_status->hide();

    auto* number = new QHBoxLayout;
    number->addWidget(m_numberLabel);
    number->addWidget(m_number, 1);
    number->addWidget(m_clear);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_translit);
    buttons->addStretch(1);
    buttons->addWidget(m_send);
    auto* layout = new QVBoxLayout(this);
    // The top margin leaves room for the title strip drawn by the window chrome.
    layout->setContentsMargins(6, TitleStripHeight + 4, 6, 6);
    layout->addLayout(number);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_message, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    connect(m_clear, &QToolButton::clicked, m_number, &QLineEdit::clear);
    connect(m_translit, &QPushButton::clicked, this,
            [this] { setTransliteration(!m_transliterate); });
    connect(m_send, &QPushButton::clicked, this, &TSendSmsForm::Send);
    // Ctrl+Enter sends from either box (the message box would take it as a new line).
    m_number->installEventFilter(this);
    m_message->installEventFilter(this);
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    // Registers the title, labels, button and tooltip texts for translation. The hook redoes the
    // texts this form builds itself.
    TextRegistration()
        .windowTitle(this)
        .labels({m_numberLabel, m_messageLabel})
        .button(m_send)
        .caption(
            m_send, [this] { return m_send->toolTip(); },
            [this](const QString& text) { m_send->setToolTip(text); })
        .messages({TranslitOn, TranslitOff, LastMessage, NoNumber, NoText})
        .onLanguageChange(this, [this] {
            // Reapplies the current state, so only the button text changes language, not the
            // setting.
            setTransliteration(m_transliterate);
            showLastNotified(m_target.lastNotified);
        });
    // Transliteration is on whenever the form is created.
    setTransliteration(true);
    m_chrome->layout();
    RegisterProgramWindow(this);
}

// The only place the flag changes, so the button text always matches it.
void TSendSmsForm::setTransliteration(bool on)
{
    m_transliterate = on;
    m_translit->setText(Locales().TranslateMessage(on ? TranslitOn : TranslitOff));
}

// An empty date hides the line; otherwise it shows the translated prefix followed by the date.
void TSendSmsForm::showLastNotified(const QString& date)
{
    m_status->setText(Locales().TranslateMessage(LastMessage) + date);
    m_status->setVisible(!date.isEmpty());
}

// Takes the new target but keeps the stored last-notified date, and leaves the message box and the
// status line as they are.
void TSendSmsForm::ShowForNumber(const TSmsOrderTarget& target, const QString& number, QPoint at)
{
    const QString lastNotified = m_target.lastNotified;
    m_target = target;
    m_target.lastNotified = lastNotified;
    m_number->setText(number);
    showAt(at);
}

void TSendSmsForm::ShowForOrder(const TSmsOrderTarget& target, QPoint at)
{
    m_target = target;
    m_number->setText(target.contacts);
    showLastNotified(target.lastNotified);
    // With no prepared text the message box keeps what it already held.
    if (const std::optional<QString> text = m_sms.prepareText(target.order))
        m_message->setPlainText(*text);
    showAt(at);
}

void TSendSmsForm::showAt(QPoint at)
{
    move(at);
    show();
    raise();
    activateWindow();
    // Focus goes to the text, since the number is usually filled in already.
    m_message->setFocus();
}

void TSendSmsForm::Send()
{
    const QString number = m_number->text().trimmed();
    QString text = m_message->toPlainText();
    // The number is checked and sent trimmed. The text is only checked trimmed and is sent as
    // typed.
    if (number.isEmpty() || text.trimmed().isEmpty()) {
        m_questions.ask(Locales().TranslateMessage(number.isEmpty() ? NoNumber : NoText),
                        MessageKind::Warning, OkButton);
        (number.isEmpty() ? static_cast<QWidget*>(m_number) : m_message)->setFocus();
        return;
    }
    TShortMessage message;
    // The source order is always recorded, even when the number no longer matches it.
    message.sourceOrderId = m_target.id;
    // A number typed or changed by hand is not the order's: the order is not marked.
    if (!m_target.id.isEmpty() && m_number->text() == m_target.contacts)
        message.orderId = m_target.id;
    message.phoneNumber = number;
    // Transliteration is applied to the message only; the box keeps the typed text.
    message.text = m_transliterate ? Transliterate(text) : text;
    m_sms.send(message);
    close();
}

bool TSendSmsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, so Ctrl with either Enter key sends, while
        // Ctrl+Shift+Enter does not.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            Send();
            // Consumed, so the message box never receives the key as a new line.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mendora

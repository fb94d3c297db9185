/*
 * Asks the user a question and returns the answer as a MessageResult, either through the skinned
 * modal TMessageDlgForm or through a QMessageBox in TPlatformQuestions. Both choose their buttons
 * with shownButtons and centre over the asking window with CentreOver. The skinned dialog is built
 * once with two button places. For each question, Prepare measures the text, lays out the window
 * and gives the places their captions and results before exec. While it is shown, it filters the
 * whole application's key events to answer by a button's letter and to cancel on Escape.
 */
#include "ui/message_dialog.h"

#include "locale/locales.h"
#include "locale/program_messages.h"
#include "locale/text_registration.h"
#include "settings/screen_fit.h"
#include "ui/drop_down_placement.h"
#include "ui/message_layout.h"
#include "ui/message_text.h"
#include "ui/skin_artwork.h"
#include "ui/skin_button.h"
#include "ui/skin_check_box.h"
#include "ui/skin_image.h"
#include "ui/skin_palette.h"
#include "ui/window_chrome.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace mendora {

namespace {

// Ties a requested button flag to the caption message it shows and the result its click returns.
struct ButtonKind
{
    MessageButton button;
    QStringView caption;
    MessageResult result;
};

// The buttons in the order they are offered.
const ButtonKind ButtonKinds[] = {
    {MessageButton::Yes, messages::DialogYes, MessageResult::Yes},
    {MessageButton::No, messages::DialogNo, MessageResult::No},
    {MessageButton::Ok, messages::DialogOk, MessageResult::Ok},
    {MessageButton::Cancel, messages::DialogCancel, MessageResult::Cancel},
};

// The dialog has two button places, so at most two buttons show even when more are asked for.
constexpr int ButtonPlaces = 2;

// The kinds of button a message shows: those asked for, in the fixed order, as many as there
// are places. A message always offers at least OK.
QList<ButtonKind> shownButtons(MessageButtons buttons)
{
    QList<ButtonKind> shown;
    for (const ButtonKind& kind : ButtonKinds) {
        // Yes, No and Cancel give Yes and No; OK and Cancel give OK and Cancel.
        if (buttons.testFlag(kind.button) && shown.size() < ButtonPlaces)
            shown << kind;
    }
    // Asking for none gives ButtonKinds[2], the OK entry, alone.
    if (shown.isEmpty())
        shown << ButtonKinds[2];
    return shown;
}

QFont askFont()
{
    QFont font = skin::MessageFont();
    // The ask box uses the message font at 11 pixels.
    font.setPixelSize(11);
    return font;
}

} // namespace

void CentreOver(QWidget* dialog, const QRect& over)
{
    // An invalid rectangle, as when no screen was found, leaves the dialog where it is.
    if (!over.isValid())
        return;
    // The frame geometry is used so the title bar counts in the centring. The result is then
    // clamped into the work area of the screen under the target's centre.
    QRect place(QPoint(), dialog->frameGeometry().size());
    place.moveCenter(over.center());
    dialog->move(ClampToWorkArea(place, WorkAreaAt(over.center())).topLeft());
}

QString MessageKindTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return Locales().TranslateMessage(messages::DialogWarning);
    case MessageKind::Error:
        return Locales().TranslateMessage(messages::DialogError);
    case MessageKind::Information:
        return Locales().TranslateMessage(messages::DialogInformation);
    case MessageKind::Confirmation:
        return Locales().TranslateMessage(messages::DialogConfirmation);
    }
    // Reached only for a value outside the listed kinds, giving an empty title.
    return {};
}

TMessageDlgForm::TMessageDlgForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MessageDlgForm"));
    // Modal, so exec blocks input to the program's other windows.
    setModal(true);
    resize(MessageDialogDesignedSize);
    m_chrome = new TWindowChrome(this, {WindowMove::System, WindowSnap::Windows, false});

    m_message = new TWrappedText(this);
    m_message->setFont(skin::MessageFont());
    m_message->setColor(skin::MessageText);
    // Dragging the message text moves the window.
    m_chrome->mover()->addHandle(m_message);

    auto* ask = new TSkinCheckBox(this);
    ask->setTextColor(QColor(0xB4, 0xCB, 0xFA));
    m_askCheckBox = ask;
    m_askCheckBox->setObjectName(QStringLiteral("AskCheckBox"));
    m_askCheckBox->setFont(askFont());
    m_askCheckBox->hide();
    // The question is read to assistive technology with the window, the ask box by its text.
    m_message->setObjectName(QStringLiteral("MessageText"));

    QList<QWidget*> places;
    // Two placeholders with the Yes and No captions make the button places. Prepare gives them the
    // real captions of each question.
    for (const QStringView caption : {messages::DialogYes, messages::DialogNo}) {
        QWidget* place = SkinButtonPlaceholder(this, caption.toString());
        place->resize(MessageDialogButtonSize);
        places << place;
    }
    CreateSkinButtons(places, 0, SkinCaptionStyle, CommandButtonColors,
                      &skin::CommandButtonImages(), m_buttons);
    for (TSkinButton* button : m_buttons) {
        // "Так", "Ні", … answer by their underlined first letter, alone or with Alt.
        button->setAccessKeyFromCaption(true);
        // Each button ends exec with the result Prepare last set on it.
        connect(button, &TSkinButton::clicked, this, [this, button] { done(button->result()); });
    }
    // Tab goes from the ask box to the first button and then to the second.
    setTabOrder(m_askCheckBox, m_buttons[0]->panel());
    setTabOrder(m_buttons[0]->panel(), m_buttons[1]->panel());

    TextRegistration registration;
    for (TSkinButton* button : m_buttons)
        registration.skinnedButton(button);
    registration.messages({messages::DialogInformation, messages::DialogWarning,
                           messages::DialogError, messages::DialogConfirmation, messages::DialogYes,
                           messages::DialogNo, messages::DialogCancel, messages::DialogOk});
    RegisterProgramWindow(this);
}

TMessageDlgForm::~TMessageDlgForm() = default;

TTitleStrip* TMessageDlgForm::titleStrip() const
{
    return m_chrome->titleStrip();
}

int TMessageDlgForm::textWidthLimit() const
{
    // A limit that was set wins. Otherwise it is half the width of the main window's screen or the
    // primary screen, or 640 without a screen: a 1920-wide screen gives 960.
    if (m_textWidthLimit > 0)
        return m_textWidthLimit;
    const QScreen* screen =
        m_mainWindow ? m_mainWindow->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() / 2 : 640;
}

void TMessageDlgForm::Prepare(const Question& question)
{
    setWindowTitle(question.title.isEmpty() ? MessageKindTitle(question.kind) : question.title);
    // The icon tells the kind of message, also under a title of the caller's.
    titleStrip()->icon()->setAccessibleName(MessageKindTitle(question.kind));

    // The text and the ask box are measured against the same width limit, and the layout sizes the
    // window from those measurements.
    const QSize text = MeasureWrappedText(m_message->font(), question.text, textWidthLimit());
    std::optional<QSize> ask;
    if (!question.askText.isEmpty())
        ask = MeasureWrappedText(m_askCheckBox->font(), question.askText, textWidthLimit());
    const QList<ButtonKind> shown = shownButtons(question.buttons);
    const MessageDialogLayout layout = LayoutMessageDialog(text, ask, shown.size());

    // The window is resized first so the chrome lays out over the new client size before the
    // children are placed.
    resize(layout.client);
    m_chrome->layout();
    m_message->setGeometry(layout.message);
    m_message->setText(question.text, text.width());
    setAccessibleDescription(question.text);
    if (layout.askBox) {
        m_askCheckBox->setGeometry(*layout.askBox);
        m_askCheckBox->setText(question.askText);
        m_askCheckBox->show();
    } else {
        m_askCheckBox->hide();
    }
    // Places past the shown count are hidden: a lone OK leaves the second place hidden.
    for (int place = 0; place < m_buttons.size(); ++place) {
        TSkinButton* button = m_buttons[place];
        if (place < shown.size()) {
            button->setText(Locales().TranslateMessage(shown[place].caption));
            button->setResult(static_cast<int>(shown[place].result));
            button->placeholder()->setGeometry(layout.buttons[place]);
            button->setVisible(true);
        } else {
            button->setVisible(false);
        }
    }
    // The first button gets the focus, so Space answers with it right away.
    m_buttons[0]->panel()->setFocus(Qt::OtherFocusReason);
}

MessageResult TMessageDlgForm::ShowMessageDialog(const QString& text, MessageKind kind,
                                                 MessageButtons buttons, const QString& title,
                                                 const QString& askText)
{
    return ShowMessageDialog(Question{text, kind, buttons, title, askText});
}

MessageResult TMessageDlgForm::ShowMessageDialog(const Question& question)
{
    Prepare(question);
    placeOverAsker();
    const int result = exec();
    // Any other exit code, such as a rejection, is reported as Cancel.
    return result == static_cast<int>(MessageResult::Ok) ||
                   result == static_cast<int>(MessageResult::Yes) ||
                   result == static_cast<int>(MessageResult::No)
               ? static_cast<MessageResult>(result)
               : MessageResult::Cancel;
}

// The window that asks is the active one (a tool window, the main window); without one shown,
// the main window, else the screen. The message stands over its middle, whole on the screen.
void TMessageDlgForm::placeOverAsker()
{
    // Neither the dialog itself nor a hidden window counts as the asker.
    QWidget* asker = QApplication::activeWindow();
    if (asker == this || (asker && !asker->isVisible()))
        asker = nullptr;
    if (!asker && m_mainWindow && m_mainWindow->isVisible())
        asker = m_mainWindow;
    // Next comes the window of the parent widget, if it is shown.
    if (!asker && parentWidget() && parentWidget()->window()->isVisible())
        asker = parentWidget()->window();
    // With no visible window, the dialog centres on the primary screen's work area.
    QRect over;
    if (asker)
        over = asker->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    CentreOver(this, over);
}

// Closing by the close image (or by the window manager) answers Cancel.
void TMessageDlgForm::reject()
{
    // Passes Cancel's own code instead of QDialog's rejection, so every way of closing reads as
    // Cancel.
    done(static_cast<int>(MessageResult::Cancel));
}

void TMessageDlgForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window sees Escape before its controls do.
    qApp->installEventFilter(this);
}

void TMessageDlgForm::hideEvent(QHideEvent* event)
{
    // Removed on hide, so keys in other windows are no longer inspected once the dialog has
    // answered.
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

void TMessageDlgForm::keyPressEvent(QKeyEvent* event)
{
    // Enter where no button has the focus (the ask box) answers with the first button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // A repeat from a held Enter does not answer.
    if (enter && held == Qt::NoModifier && !event->isAutoRepeat()) {
        // The first visible button, in place order, is the default answer.
        for (TSkinButton* button : m_buttons) {
            if (button->isVisible()) {
                button->panel()->click();
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

// The button whose underlined letter a key press gives, or null.
TSkinButton* TMessageDlgForm::buttonForLetter(const QKeyEvent* event) const
{
    // The letter alone or with Alt (the Alt shortcut itself needs the window to be active).
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Only Ctrl or Meta rule the press out, so Shift with the letter also answers.
    if (held != Qt::NoModifier)
        return nullptr;
    QChar letter;
    // The typed text comes first. Without it, the key code is used when it fits in one QChar:
    // Qt::Key_Y gives 'Y'.
    if (!event->text().isEmpty())
        letter = event->text().at(0).toUpper();
    else if (event->key() > 0 && event->key() < 0xFFFF)
        letter = QChar(event->key()).toUpper();
    if (letter.isNull() || !letter.isLetterOrNumber())
        return nullptr;
    for (TSkinButton* button : m_buttons) {
        // Only visible, enabled buttons answer, so a hidden second place never matches.
        if (button->isVisible() && button->isEnabled() && button->accessKey() == letter)
            return button;
    }
    return nullptr;
}

bool TMessageDlgForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The application-wide filter sees the keys of every window; only those inside this dialog
        // count.
        if (widget && widget->window() == this) {
            if (TSkinButton* button = buttonForLetter(static_cast<QKeyEvent*>(event))) {
                button->panel()->click();
                return true;
            }
        }
    }
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            // Answered when the key comes up; the press must not close the window on its own.
            if (event->type() == QEvent::KeyRelease &&
                !static_cast<QKeyEvent*>(event)->isAutoRepeat())
                done(static_cast<int>(MessageResult::Cancel));
            // Both the press and the release of Escape are consumed, so no control acts on them.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

MessageResult TMessageDialogQuestions::ask(const Question& question)
{
    return m_dialog.ShowMessageDialog(question);
}

bool TMessageDialogQuestions::askBoxChecked() const
{
    // Read after the dialog has closed; Prepare does not reset the box, so its state carries over
    // to the next question.
    return m_dialog.AskCheckBox()->isChecked();
}

MessageResult TPlatformQuestions::ask(const Question& question)
{
    // Icons are picked by the MessageKind's integer value, in the order warning, critical,
    // information, question.
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Information, QMessageBox::Question};
    QMessageBox box(icons[static_cast<int>(question.kind)],
                    question.title.isEmpty() ? MessageKindTitle(question.kind) : question.title,
                    question.text, QMessageBox::NoButton, m_parent);
    QCheckBox* ask = nullptr;
    if (!question.askText.isEmpty()) {
        ask = new QCheckBox(question.askText, &box);
        // The box starts with the check state from the last question, kept in m_askBoxChecked.
        ask->setChecked(m_askBoxChecked);
        box.setCheckBox(ask);
    }
    QList<std::pair<QAbstractButton*, MessageResult>> answers;
    for (const ButtonKind& kind : shownButtons(question.buttons)) {
        // Yes, No and OK get their matching roles, and Cancel gets the reject role.
        const auto role = kind.result == MessageResult::Yes  ? QMessageBox::YesRole
                          : kind.result == MessageResult::No ? QMessageBox::NoRole
                          : kind.result == MessageResult::Ok ? QMessageBox::AcceptRole
                                                             : QMessageBox::RejectRole;
        QAbstractButton* button = box.addButton(Locales().TranslateMessage(kind.caption), role);
        answers.append(std::make_pair(button, kind.result));
    }
    // Over the middle of the asking window, as its size is once laid out.
    const auto centre = [&box, this] {
        QWidget* over = m_parent ? m_parent->window() : QApplication::activeWindow();
        if (over && over != &box && over->isVisible())
            CentreOver(&box, over->frameGeometry());
    };
    box.adjustSize();
    centre();
    // Run once now and again from within exec's event loop, so a size that changes on showing is
    // still centred.
    QTimer::singleShot(0, &box, centre);
    box.exec();
    if (ask)
        m_askBoxChecked = ask->isChecked();
    // The clicked button is matched to its result. Closing without clicking an added button gives
    // Cancel.
    for (const auto& [button, result] : answers) {
        if (box.clickedButton() == button)
            return result;
    }
    return MessageResult::Cancel;
}

} // namespace mendora

#pragma once

#include "ui/question_service.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QKeyEvent;

namespace mendora {

class TSkinButton;
class TTitleStrip;
class TWindowChrome;
class TWrappedText;

// The program's own modal window for notices and questions. One is made at start-up and
// reused for every message; it sizes itself to the text. Keys: Enter answers with the focused
// button (the first one unless moved), Escape answers Cancel, and a button's underlined
// letter, alone or with Alt, answers with that button.
class TMessageDlgForm : public QDialog
{
    Q_OBJECT

public:
    explicit TMessageDlgForm(QWidget* parent = nullptr);
    ~TMessageDlgForm() override;

    // Shows a message modally, centred over the window that asks (the active window, else the
    // main window), and returns the answer; closing
    // the window or Escape answers Cancel.
    MessageResult ShowMessageDialog(const QString& text, MessageKind kind, MessageButtons buttons,
                                    const QString& title = {}, const QString& askText = {});
    MessageResult ShowMessageDialog(const Question& question);

    // Fills and lays the window out for a message without showing it.
    void Prepare(const Question& question);

    // The window the dialog is centred over when no other window of the program is active;
    // the screen's centre without one.
    void setMainWindow(QWidget* window) { m_mainWindow = window; }
    // The width that texts are broken at; half the screen's width unless set.
    void setTextWidthLimit(int limit) { m_textWidthLimit = limit; }
    int textWidthLimit() const;

    QCheckBox* AskCheckBox() const { return m_askCheckBox; }
    TWrappedText* messageText() const { return m_message; }
    TTitleStrip* titleStrip() const;
    // The two button places, in order.
    const QList<TSkinButton*>& buttons() const { return m_buttons; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void placeOverAsker();
    TSkinButton* buttonForLetter(const QKeyEvent* event) const;

    TWindowChrome* m_chrome;
    TWrappedText* m_message;
    QCheckBox* m_askCheckBox;
    QList<TSkinButton*> m_buttons;
    QPointer<QWidget> m_mainWindow;
    int m_textWidthLimit = 0;
};

// Answers questions with the skinned message dialog.
class TMessageDialogQuestions : public QuestionService
{
public:
    explicit TMessageDialogQuestions(TMessageDlgForm& dialog) : m_dialog(dialog) {}

    MessageResult ask(const Question& question) override;
    using QuestionService::ask;
    bool askBoxChecked() const override;

private:
    TMessageDlgForm& m_dialog;
};

// Answers questions with the platform's standard message box, for the windows that use it.
// The ask box becomes the message box's check box.
class TPlatformQuestions : public QuestionService
{
public:
    explicit TPlatformQuestions(QWidget* parent = nullptr) : m_parent(parent) {}

    MessageResult ask(const Question& question) override;
    using QuestionService::ask;
    bool askBoxChecked() const override { return m_askBoxChecked; }

private:
    QPointer<QWidget> m_parent;
    bool m_askBoxChecked = false;
};

// Moves a dialog over the middle of `over` (a window's frame), whole on the screen there.
void CentreOver(QWidget* dialog, const QRect& over);

// The title of a kind of message, in the current language.
QString MessageKindTitle(MessageKind kind);

} // namespace mendora

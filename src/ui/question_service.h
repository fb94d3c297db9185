#pragma once

#include <QFlags>
#include <QString>

namespace mendora {

// What a message is about; selects the title when the caller gives none.
enum class MessageKind
{
    Warning = 0,
    Error = 1,
    Information = 2,
    Confirmation = 3
};

// The buttons a message offers, always shown in this order.
enum class MessageButton
{
    Yes = 0x1,
    No = 0x2,
    Ok = 0x4,
    Cancel = 0x8
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

// The sets the program offers.
inline constexpr MessageButtons YesNoButtons = MessageButton::Yes | MessageButton::No;
inline constexpr MessageButtons OkButton = MessageButton::Ok;
inline constexpr MessageButtons OkCancelButtons = MessageButton::Ok | MessageButton::Cancel;

// The answer, with the values the old desks' dialog results have. Cancel is also the answer
// when the message is closed without a button, so a caller that only looks for Yes takes
// that as No.
enum class MessageResult
{
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7
};

struct Question
{
    QString text; // already translated
    MessageKind kind = MessageKind::Information;
    MessageButtons buttons = OkButton;
    QString title{};   // replaces the kind's title when not empty
    QString askText{}; // caption of the ask box; no ask box when empty
};

// Asks the user, modally. Commands take one of these so that tests can answer from a script.
class QuestionService
{
public:
    virtual ~QuestionService() = default;

    virtual MessageResult ask(const Question& question) = 0;

    MessageResult ask(const QString& text, MessageKind kind, MessageButtons buttons,
                      const QString& title = {}, const QString& askText = {})
    {
        return ask(Question{text, kind, buttons, title, askText});
    }

    // Whether the ask box is ticked. The user's choice stays from one question to the next;
    // it is only read after a question that offered the box.
    virtual bool askBoxChecked() const = 0;
};

} // namespace mendora

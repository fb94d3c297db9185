#pragma once

#include <QString>

namespace mendora {

// Kinds and button sets of the program's questions and notices, and the results, whose
// numbers are those the windows test for.
enum class MessageKind
{
    Warning,
    Error,
    Information,
    Confirmation
};
enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel
};

namespace MessageResult {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MessageResult

// What some questions add: their own caption instead of the kind's, and a tick box under
// the text (such as "skip this check from now on"), which starts unticked.
struct QuestionExtras
{
    QString caption;
    QString boxText;
    bool* boxTicked = nullptr; // receives the box's state when the dialog closes
};

// Asks the user; the message dialog implements it, tests answer from a script.
class Questions
{
public:
    virtual ~Questions() = default;
    virtual int ask(const QString& text, MessageKind kind, MessageButtons buttons) = 0;
    // A dialog without a caption or tick box of its own asks plainly; the box then counts
    // as unticked.
    virtual int askWith(const QString& text, MessageKind kind, MessageButtons buttons,
                        const QuestionExtras& extras)
    {
        if (extras.boxTicked)
            *extras.boxTicked = false;
        return ask(text, kind, buttons);
    }
};

} // namespace mendora

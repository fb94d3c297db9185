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

// Asks the user; the message dialog implements it, tests answer from a script.
class Questions
{
public:
    virtual ~Questions() = default;
    virtual int ask(const QString& text, MessageKind kind, MessageButtons buttons) = 0;
};

} // namespace mendora

#pragma once

#include <functional>
#include <QString>
#include <QStringView>

namespace mendora {

class QuestionService;

// What failed, said to the user before the server's own text.
namespace failures {
inline constexpr QStringView Command = u"Не вдалося виконати команду.";
inline constexpr QStringView Save = u"Не вдалося зберегти зміни.";
inline constexpr QStringView Read = u"Не вдалося прочитати дані з бази даних.";
} // namespace failures

// The text of a failure: the translated sentence of what failed, then the server's text.
QString FailureText(QStringView whatFailed, const QString& reason);

// Runs a command of a window where it starts: a database or conversion error ends the
// command and is shown through `questions` as an error (what failed, then the reason).
// Returns whether the command ran to its end. The application's own handler stays only as
// the last net for errors that escape elsewhere.
bool RunReported(QuestionService& questions, QStringView whatFailed,
                 const std::function<void()>& command);

// Registers the sentences above with the catalogue.
void RegisterFailureMessages();

} // namespace mendora

#pragma once

#include "ui/question_service.h"

#include <optional>
#include <QList>
#include <QQueue>
#include <stdexcept>

namespace mendora {

// Raised when a question comes that the script has no answer for.
class UnexpectedQuestion : public std::logic_error
{
public:
    explicit UnexpectedQuestion(const Question& question);
};

// Answers questions from a queue, in order, and keeps every question asked. For tests:
//
//     ScriptedQuestions questions;
//     questions.answer(MessageResult::Yes);
//     runCommand(questions);
//     EXPECT_EQ(questions.asked().at(0).text, u"Прийняти новий телефон?");
class ScriptedQuestions : public QuestionService
{
public:
    // Queues the next answer; with `tickAskBox` the user also sets the ask box that way.
    ScriptedQuestions& answer(MessageResult result, std::optional<bool> tickAskBox = {});

    MessageResult ask(const Question& question) override;
    using QuestionService::ask;
    bool askBoxChecked() const override { return m_askBoxChecked; }

    const QList<Question>& asked() const { return m_asked; }
    int unansweredCount() const { return static_cast<int>(m_answers.size()); }

private:
    struct Answer
    {
        MessageResult result;
        std::optional<bool> tickAskBox;
    };

    QQueue<Answer> m_answers;
    QList<Question> m_asked;
    bool m_askBoxChecked = false;
};

} // namespace mendora

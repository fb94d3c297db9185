#include "ui/scripted_questions.h"

namespace mendora {

UnexpectedQuestion::UnexpectedQuestion(const Question& question)
    : std::logic_error("unexpected question: " + question.text.toStdString())
{}

ScriptedQuestions& ScriptedQuestions::answer(MessageResult result, std::optional<bool> tickAskBox)
{
    m_answers.enqueue({result, tickAskBox});
    return *this;
}

MessageResult ScriptedQuestions::ask(const Question& question)
{
    m_asked << question;
    if (m_answers.isEmpty())
        throw UnexpectedQuestion(question);
    const Answer answer = m_answers.dequeue();
    // A scripted tick is applied only when the question offered an ask box. Otherwise the earlier
    // state stays.
    if (answer.tickAskBox && !question.askText.isEmpty())
        m_askBoxChecked = *answer.tickAskBox;
    return answer.result;
}

} // namespace mendora

#pragma once

#include "ui/question_service.h"

#include <functional>
#include <gtest/gtest.h>
#include <QList>
#include <QString>
#include <utility>

namespace mendora::test {

// Answers the program's questions from a script: each question must be the next one
// expected, with its kind and buttons; any other question fails the test and is answered
// with Cancel/No.
class ExpectedQuestions : public QuestionService
{
public:
    struct Step
    {
        QString text;
        MessageKind kind;
        MessageButtons buttons;
        MessageResult answer;
        bool tickBox = false;
        std::function<void()> whileAsked{};
    };

    void expect(const QString& text, MessageKind kind, MessageButtons buttons, MessageResult answer,
                bool tickBox = false)
    {
        m_script.append({text, kind, buttons, answer, tickBox});
    }
    // Shorthands for the usual question forms.
    void yes(const QString& text)
    {
        expect(text, MessageKind::Confirmation, YesNoButtons, MessageResult::Yes);
    }
    void no(const QString& text)
    {
        expect(text, MessageKind::Confirmation, YesNoButtons, MessageResult::No);
    }
    void warning(const QString& text)
    {
        expect(text, MessageKind::Warning, OkButton, MessageResult::Ok);
    }
    void error(const QString& text)
    {
        expect(text, MessageKind::Error, OkButton, MessageResult::Ok);
    }

    using QuestionService::ask;
    MessageResult ask(const Question& question) override
    {
        // Something that happens while the question is open (a log-out, another desk).
        if (!m_script.isEmpty() && m_script.first().whileAsked)
            std::exchange(m_script.first().whileAsked, nullptr)();
        m_asked.append(question.text);
        m_questions.append(question);
        if (m_script.isEmpty()) {
            ADD_FAILURE() << "unexpected question: " << question.text.toStdString();
            return question.buttons == YesNoButtons ? MessageResult::No : MessageResult::Cancel;
        }
        const Step step = m_script.takeFirst();
        EXPECT_EQ(question.text.toStdString(), step.text.toStdString());
        EXPECT_EQ(static_cast<int>(question.kind), static_cast<int>(step.kind))
            << question.text.toStdString();
        EXPECT_EQ(question.buttons.toInt(), step.buttons.toInt()) << question.text.toStdString();
        if (!question.askText.isEmpty())
            m_askBoxChecked = step.tickBox;
        return step.answer;
    }
    bool askBoxChecked() const override { return m_askBoxChecked; }

    // What happens while the question scripted last is open.
    void whileAsked(std::function<void()> happen)
    {
        m_script.last().whileAsked = std::move(happen);
    }

    // Every scripted question was asked.
    bool finished() const { return m_script.isEmpty(); }
    const QStringList& asked() const { return m_asked; }
    // The questions as asked, with their titles and ask boxes.
    const QList<Question>& questions() const { return m_questions; }

private:
    QList<Step> m_script;
    QStringList m_asked;
    QList<Question> m_questions;
    bool m_askBoxChecked = false;
};

} // namespace mendora::test

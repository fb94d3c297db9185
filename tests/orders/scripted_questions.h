#pragma once

#include "ui/questions.h"

#include <gtest/gtest.h>
#include <QList>
#include <QString>

namespace mendora::test {

// Answers the program's questions from a script: each question must be the next one
// expected, with its kind and buttons; any other question fails the test and is answered
// with Cancel/No.
class ScriptedQuestions : public Questions
{
public:
    struct Step
    {
        QString text;
        MessageKind kind;
        MessageButtons buttons;
        int answer;
        bool tickBox = false;
    };

    void expect(const QString& text, MessageKind kind, MessageButtons buttons, int answer,
                bool tickBox = false)
    {
        m_script.append({text, kind, buttons, answer, tickBox});
    }
    // Shorthands for the usual question forms.
    void yes(const QString& text)
    {
        expect(text, MessageKind::Confirmation, MessageButtons::YesNo, 6);
    }
    void no(const QString& text)
    {
        expect(text, MessageKind::Confirmation, MessageButtons::YesNo, 7);
    }
    void warning(const QString& text) { expect(text, MessageKind::Warning, MessageButtons::Ok, 1); }
    void error(const QString& text) { expect(text, MessageKind::Error, MessageButtons::Ok, 1); }

    int ask(const QString& text, MessageKind kind, MessageButtons buttons) override
    {
        return answer(text, kind, buttons, {});
    }
    int askWith(const QString& text, MessageKind kind, MessageButtons buttons,
                const QuestionExtras& extras) override
    {
        return answer(text, kind, buttons, extras);
    }

    // Every scripted question was asked.
    bool finished() const { return m_script.isEmpty(); }
    const QStringList& asked() const { return m_asked; }
    const QList<QuestionExtras>& extras() const { return m_extras; }

private:
    int answer(const QString& text, MessageKind kind, MessageButtons buttons,
               const QuestionExtras& extras)
    {
        m_asked.append(text);
        m_extras.append(extras);
        if (m_script.isEmpty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return buttons == MessageButtons::YesNo ? 7 : 2;
        }
        const Step step = m_script.takeFirst();
        EXPECT_EQ(text.toStdString(), step.text.toStdString());
        EXPECT_EQ(static_cast<int>(kind), static_cast<int>(step.kind)) << text.toStdString();
        EXPECT_EQ(static_cast<int>(buttons), static_cast<int>(step.buttons)) << text.toStdString();
        if (extras.boxTicked)
            *extras.boxTicked = step.tickBox;
        return step.answer;
    }

    QList<Step> m_script;
    QStringList m_asked;
    QList<QuestionExtras> m_extras;
};

} // namespace mendora::test

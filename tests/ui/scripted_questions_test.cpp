/*
 * Checks ScriptedQuestions, which answers questions from a queue filled in advance with answer(),
 * in the order given, and records every question it is asked. Answers come back through the
 * QuestionService interface. A question with no answer left throws UnexpectedQuestion. The ask box
 * keeps its checked state until a question that offers it takes a new value.
 */
#include "ui/scripted_questions.h"

#include <gtest/gtest.h>

using namespace mendora;

TEST(ScriptedQuestionsTest, AnswersInOrderAndRecordsTheQuestions)
{
    ScriptedQuestions questions;
    // answer returns the object, so the queue is filled in one chain, Yes first and then Cancel.
    questions.answer(MessageResult::Yes).answer(MessageResult::Cancel);
    QuestionService& service = questions;
    EXPECT_EQ(service.ask(QStringLiteral("Перше?"), MessageKind::Confirmation, YesNoButtons),
              MessageResult::Yes);
    EXPECT_EQ(service.ask(QStringLiteral("Друге"), MessageKind::Warning, OkCancelButtons,
                          QStringLiteral("Свій заголовок")),
              MessageResult::Cancel);
    ASSERT_EQ(questions.asked().size(), 2);
    EXPECT_EQ(questions.asked()[0].text, QStringLiteral("Перше?"));
    EXPECT_EQ(questions.asked()[0].buttons, YesNoButtons);
    EXPECT_EQ(questions.asked()[1].kind, MessageKind::Warning);
    EXPECT_EQ(questions.asked()[1].title, QStringLiteral("Свій заголовок"));
    EXPECT_EQ(questions.unansweredCount(), 0);
}

TEST(ScriptedQuestionsTest, AnUnexpectedQuestionFailsLoudly)
{
    ScriptedQuestions questions;
    EXPECT_THROW(
        questions.ask(QStringLiteral("Видалити запис?"), MessageKind::Confirmation, YesNoButtons),
        UnexpectedQuestion);
    // The unexpected question is still recorded, although ask threw for it.
    EXPECT_EQ(questions.asked().size(), 1);
}

// The ask box keeps its state between questions, as the dialog's check box does, and only a
// question that offers it can change it.
TEST(ScriptedQuestionsTest, TheAskBoxKeepsItsState)
{
    ScriptedQuestions questions;
    // The third answer sets no ask-box state.
    questions.answer(MessageResult::Ok, true)
        .answer(MessageResult::Ok, false)
        .answer(MessageResult::Ok);
    const QString askText = QStringLiteral("Більше не питати");
    questions.ask(QStringLiteral("Перше"), MessageKind::Information, OkButton, {}, askText);
    EXPECT_TRUE(questions.askBoxChecked());
    // This question offers no ask box, so the false in its answer leaves the box checked.
    questions.ask(QStringLiteral("Без прапорця"), MessageKind::Information, OkButton);
    EXPECT_TRUE(questions.askBoxChecked());
    questions.ask(QStringLiteral("Знову"), MessageKind::Information, OkButton, {}, askText);
    EXPECT_TRUE(questions.askBoxChecked());
}

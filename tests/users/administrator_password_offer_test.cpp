/*
 * Checks the offer to give the built-in administrator a password. Each case inserts one worker row
 * into a fresh scratch database and logs it in with CheckLogin. It then runs
 * OfferAdministratorPassword with scripted answers to its questions and scripted text for its
 * password prompts. Afterwards the test compares the questions asked, the number of prompts and
 * the return value. It also checks the stored hashes against the password they should stand for.
 */
#include "data/connection.h"
#include "data/string_hash.h"
#include "locale/locales.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"
#include "users/administrator_password_offer.h"
#include "users/db_user.h"
#include "users/login_check.h"
#include "users/password_change.h"

#include <gtest/gtest.h>
#include <QQueue>

using namespace mendora;

namespace {

const TProgramVersion Program = ProgramVersion();

// One scenario: the worker to log in, the user's answers and typed passwords, and what must come
// of them.
struct OfferCase
{
    const char* name;
    const char* login;
    const char* storedHash;
    QString initialSetting;
    QList<MessageResult> answers;
    QList<std::optional<QString>> typed; // what the password prompts get, in order
    // What OfferAdministratorPassword must return: true only when a new password was saved.
    bool stored;
    QString passwordAfter; // the password that the stored hashes stand for afterwards
    QStringList told;      // texts of every question asked
};

} // namespace

TEST(AdministratorPasswordOffer, Cases)
{
    namespace texts = administrator_password_messages;
    const QString empty;
    const QString offer = texts::NoPassword.toString();
    const QString mismatch = texts::Mismatch.toString();
    const QString saved = texts::Saved.toString();
    // The offer is made only for the login "admin" with the stored hash "255" and an empty initial
    // setting. The last three cases change one of these and expect no question at all. A mismatch,
    // a cancelled second prompt or an empty first entry each save nothing.
    const OfferCase cases[] = {
        {"set on Yes",
         "admin",
         "255",
         {},
         {MessageResult::Yes, MessageResult::Ok},
         {QStringLiteral("Ключ"), QStringLiteral("Ключ")},
         true,
         QStringLiteral("ключ"),
         {offer, saved}},
        {"No leaves it empty", "admin", "255", {}, {MessageResult::No}, {}, false, empty, {offer}},
        {"mismatch changes nothing",
         "admin",
         "255",
         {},
         {MessageResult::Yes, MessageResult::Ok},
         {QStringLiteral("one"), QStringLiteral("two")},
         false,
         empty,
         {offer, mismatch}},
        {"cancelled second prompt",
         "admin",
         "255",
         {},
         {MessageResult::Yes},
         {QStringLiteral("one"), std::nullopt},
         false,
         empty,
         {offer}},
        {"empty new password",
         "admin",
         "255",
         {},
         {MessageResult::Yes},
         {QString()},
         false,
         empty,
         {offer}},
        {"a password is set", "admin", "5461", {}, {}, {}, false, "abc", {}},
        {"the installation sets one",
         "admin",
         "255",
         QStringLiteral("x"),
         {},
         {},
         false,
         empty,
         {}},
        {"another user", "clerk", "255", {}, {}, {}, false, empty, {}},
    };
    // The language is set before the loop so every case compares texts in the same locale.
    Locales().SetLanguageQuiet(1058);
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scratch database per case keeps a password saved by one case out of the next.
        test::ScratchDatabase db(false);
        Connection& connection = db.connection();
        connection.execute(QByteArray("INSERT INTO workers (id, name, login, hashpassword, rights, "
                                      "active, userrole) VALUES (1, 'Built-in admin', '") +
                           c.login + "', '" + c.storedHash + "', 7, 1, 323584)");
        // A worker stored with the hash "255" is logged in with an empty password, and any other
        // with "abc". The assertion requires that login to succeed, because the offer needs the
        // logged-in user.
        const TLoginCheck check =
            CheckLogin(connection, QString::fromLatin1(c.login),
                       c.storedHash == QByteArray("255") ? "" : "abc", Program);
        ASSERT_TRUE(check.Allowed());

        ScriptedQuestions questions;
        for (const MessageResult answer : c.answers)
            questions.answer(answer);
        QQueue<std::optional<QString>> typed(c.typed);
        QStringList prompts;
        // Each prompt text is recorded. An exhausted queue answers nullopt, as a cancelled prompt
        // would, so a case that scripts too few entries shows up in the prompt count.
        const PasswordPrompt prompt = [&](const QString& text) -> std::optional<QString> {
            prompts << text;
            return typed.isEmpty() ? std::nullopt : typed.dequeue();
        };
        EXPECT_EQ(OfferAdministratorPassword(connection, check.User, c.initialSetting, questions,
                                             prompt, Locales()),
                  c.stored);
        QStringList told;
        for (const Question& question : questions.asked())
            told << question.text;
        EXPECT_EQ(told, c.told);
        // Whenever anything was asked, the first question must be a Yes/No warning.
        if (!c.told.isEmpty()) {
            EXPECT_EQ(questions.asked().first().kind, MessageKind::Warning);
            EXPECT_EQ(questions.asked().first().buttons, YesNoButtons);
        }
        // Every scripted entry must be used and no prompt may go beyond them. In "set on Yes" the
        // password is asked for twice.
        EXPECT_EQ(prompts.size(), qsizetype(c.typed.size()));
        EXPECT_TRUE(typed.isEmpty());
        // The login replaced the old hash by the strong one; the offer keeps it that way.
        const auto hashes =
            connection.queryRows("SELECT hashpassword, strongpasswordhash FROM workers");
        // After the login the old column holds only the marker StrongHashOnly, and this must hold
        // whether or not a new password was saved. The strong hash must match passwordAfter. In
        // "set on Yes" that is the lower-case form of what was typed.
        EXPECT_EQ(hashes.value(0).value(0), StrongHashOnly.toString().toUtf8());
        EXPECT_EQ(MatchPassword(QString::fromUtf8(hashes.value(0).value(0)),
                                QString::fromUtf8(hashes.value(0).value(1)), c.passwordAfter),
                  TPasswordMatch::Strong);
        // Every scripted answer must have been used, so a case cannot pass by stopping early.
        EXPECT_EQ(questions.unansweredCount(), 0);
    }
}

// The stored password is the one the login checks, without regard to case.
TEST(AdministratorPasswordOffer, TheNewPasswordLetsTheAdministratorIn)
{
    test::ScratchDatabase db(false);
    Connection& connection = db.connection();
    connection.execute("INSERT INTO workers (id, name, login, hashpassword, rights, active, "
                       "userrole) VALUES (1, 'Built-in admin', 'admin', '255', 7, 1, 323584)");
    const TLoginCheck check = CheckLogin(connection, "admin", "", Program);
    ScriptedQuestions questions;
    questions.answer(MessageResult::Yes).answer(MessageResult::Ok);
    ASSERT_TRUE(OfferAdministratorPassword(
        connection, check.User, {}, questions,
        [](const QString&) { return std::optional(QStringLiteral("Пароль1")); }, Locales()));
    // After the offer an empty password no longer works, and the password typed with a capital
    // letter logs in when entered in lower case.
    EXPECT_EQ(CheckLogin(connection, "admin", "", Program).Outcome, TLoginOutcome::WrongPassword);
    EXPECT_EQ(CheckLogin(connection, "admin", QStringLiteral("пароль1"), Program).Outcome,
              TLoginOutcome::LoggedIn);
}

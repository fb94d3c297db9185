/*
 * Tests importImeiPrefixes, which reads delimited lines of prefix, manufacturer and model from a
 * QIODevice into the three catalogue tables. It reports what it added and what it already knew. By
 * default any bad line raises DatabaseError and the whole import writes nothing. With
 * refuseBadLines set, the bad lines are listed by number and the rest goes in, and a progress
 * callback that returns false cancels the import without writing. Two connections importing the
 * same list at once must still add each row once, and an oversized input is refused.
 */
#include "catalogues/imei_prefix_import.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "support/test_server.h"

#include <atomic>
#include <gtest/gtest.h>
#include <QBuffer>
#include <thread>
#include <vector>

using namespace mendora;

namespace {

// Wraps the bytes in a read-only QBuffer, so the import reads them as it would read a file.
ImeiPrefixImportResult importText(Connection& connection, const QByteArray& text,
                                  const ImeiPrefixImportOptions& options = {})
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return importImeiPrefixes(connection, buffer, options);
}

// Lists every prefix with its manufacturer and model through the two joins, ordered so that whole
// listings can be compared as byte strings.
QByteArray catalogue(Connection& connection)
{
    QByteArray listing;
    for (const auto& row : connection.queryRows(
             "SELECT p.imeipart, c.Name, n.name FROM mobileimeiparts p "
             "JOIN mobilenames n ON n.id = p.pid JOIN mobilecategorys c ON c.Id = n.pid "
             "ORDER BY p.imeipart, n.name"))
        listing += row[0] + '|' + row[1] + '|' + row[2] + '\n';
    return listing;
}

} // namespace

TEST(ImeiPrefixImport, LoadsManufacturersModelsAndPrefixesOnce)
{
    test::ScratchDatabase db(false);
    // The header and the blank line add nothing. Commas and semicolons both separate fields, and a
    // quoted field keeps its separator and turns a doubled quote into one. Backslashes and the
    // apostrophe are stored as they are. NOKIA joins the existing Nokia and reuses its 3310.
    const QByteArray file = "prefix,manufacturer,model\n"
                            "351234,Nokia,3310\n"
                            "351235;Nokia;\"Lumia 800; white\"\n"
                            "\n"
                            "352000,\"Samsung\",\"Galaxy \"\"S\"\" O'Brien \\\\ 100%\"\n"
                            "351236,NOKIA,3310\n";
    const ImeiPrefixImportResult first = importText(db.connection(), file);
    // That gives 2 manufacturers, 3 models (3310, "Lumia 800; white" and the Galaxy one) and 4
    // prefixes.
    EXPECT_EQ(first.manufacturersAdded, 2);
    EXPECT_EQ(first.modelsAdded, 3);
    EXPECT_EQ(first.prefixesAdded, 4);
    EXPECT_EQ(catalogue(db.connection()), "351234|Nokia|3310\n"
                                          "351235|Nokia|Lumia 800; white\n"
                                          "351236|Nokia|3310\n"
                                          "352000|Samsung|Galaxy \"S\" O'Brien \\\\ 100%\n");

    // Importing the same file again adds nothing and counts all 4 prefixes as known.
    const ImeiPrefixImportResult again = importText(db.connection(), file);
    EXPECT_EQ(again.prefixesAdded, 0);
    EXPECT_EQ(again.prefixesKnown, 4);
    EXPECT_EQ(again.manufacturersAdded + again.modelsAdded, 0);
}

TEST(ImeiPrefixImport, BadLineWritesNothing)
{
    // Each text has a good first line and a bad second one: a five-digit prefix, a letter in the
    // prefix, an empty manufacturer, or a fourth field.
    for (const QByteArray& bad : {QByteArray("351234,Nokia,3310\n35123,Nokia,105\n"),
                                  QByteArray("351234,Nokia,3310\n35123x,Nokia,105\n"),
                                  QByteArray("351234,Nokia,3310\n351235,,105\n"),
                                  QByteArray("351234,Nokia,3310\n351235,Nokia,105,extra\n")}) {
        // A fresh database for each case, so an empty listing shows that the good line was not
        // kept either.
        test::ScratchDatabase db(false);
        EXPECT_THROW(importText(db.connection(), bad), DatabaseError) << bad.constData();
        EXPECT_EQ(catalogue(db.connection()), QByteArray());
        EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM mobilecategorys"), "0");
    }
}

// The import window's way: bad lines (a short prefix, a model longer than the catalogue
// holds) are refused by number while the rest goes in; a cancel writes nothing.
TEST(ImeiPrefixImport, RefusesBadLinesByNumberAndCancelsWhole)
{
    test::ScratchDatabase db(false);
    // The second line has a five-digit prefix and the third a model one character over
    // MaxDeviceNameLength; refused lines are numbered from 1.
    const QByteArray file = "351234,Nokia,3310\n35123,Nokia,105\n351236,Nokia," +
                            QByteArray(MaxDeviceNameLength + 1, 'x') + "\n351237,Nokia,105\n";
    QList<std::pair<int, int>> told;
    ImeiPrefixImportOptions options;
    options.refuseBadLines = true;
    // Records every progress report and lets the import go on.
    options.progress = [&](int done, int total) {
        told.append({done, total});
        return true;
    };
    const ImeiPrefixImportResult result = importText(db.connection(), file, options);
    EXPECT_EQ(result.refusedLines, (QList<int>{2, 3}));
    EXPECT_EQ(result.prefixesAdded, 2);
    EXPECT_FALSE(result.cancelled);
    ASSERT_FALSE(told.isEmpty());
    // The last report is (2, 2), so its total is 2 although the file has four lines.
    EXPECT_EQ(told.last(), std::make_pair(2, 2));
    EXPECT_EQ(catalogue(db.connection()), "351234|Nokia|3310\n351237|Nokia|105\n");

    // A callback that returns false cancels the import. Samsung is not added, so the manufacturers
    // still number 1 (Nokia).
    options.progress = [](int, int) { return false; };
    const ImeiPrefixImportResult cancelled =
        importText(db.connection(), "352000,Samsung,E250\n", options);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.prefixesAdded, 0);
    EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM mobilecategorys"), "1");
}

// Two desks loading the same new list at the same moment add each manufacturer, model and
// prefix once; a file larger than any prefix list is refused unread.
TEST(ImeiPrefixImport, TwoDesksAtOnceAddOnceAndAHugeFileIsRefused)
{
    test::ScratchDatabase db(false);
    QByteArray file;
    // Manufacturer i % 7 and model i % 31 give 300 prefixes, 7 manufacturers and model names that
    // repeat across lines, so both imports meet the same manufacturers and models.
    for (int i = 0; i < 300; ++i)
        file += QByteArray::number(350000 + i) + ",Brand" + QByteArray::number(i % 7) + ",M" +
                QByteArray::number(i % 31) + '\n';
    std::vector<std::thread> desks;
    std::atomic<int> failures{0};
    for (int d = 0; d < 2; ++d) {
        desks.emplace_back([&] {
            try {
                // Each thread opens a connection of its own.
                Connection own;
                own.open(db.params());
                importText(own, file);
            } catch (const DatabaseError&) {
                ++failures;
            }
        });
    }
    for (std::thread& desk : desks)
        desk.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM mobilecategorys"), "7");
    EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM mobileimeiparts"), "300");
    // No manufacturer holds two models with the same name.
    EXPECT_EQ(db.connection().queryValue(
                  "SELECT COUNT(*) FROM (SELECT pid, name FROM mobilenames GROUP BY pid, name "
                  "HAVING COUNT(*) > 1) d"),
              "0");

    // One byte over MaxImportFileBytes is refused with DatabaseError, even though the content is
    // nothing but blank lines.
    EXPECT_THROW(importText(db.connection(), QByteArray(MaxImportFileBytes + 1, '\n')),
                 DatabaseError);
}

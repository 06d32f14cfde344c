#include "document/ChargeProblems.h"
#include "document/CollectionDocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace drovan;

namespace {

ChargeRecord validCharge(std::string folio = "12345.678", std::string explanation = "GARBAGE") {
    return ChargeRecord{
        "701", std::move(folio), "SMITH JOHN", Currency::fromWhole(10), std::move(explanation),
        "",    "Garbage"};
}

std::vector<bool> attentionOf(const ChargeProblems &problems, std::size_t rows) {
    std::vector<bool> flags;
    for (std::size_t row = 0; row < rows; ++row)
        flags.push_back(problems.needsAttention(row));
    return flags;
}

} // namespace

TEST(ChargeProblemsTest, ARedCellOrADuplicateNeedsAttention) {
    struct Case {
        const char *what;
        ChargeRecord other;
        bool attention;
    };
    auto with = [](auto change) {
        ChargeRecord r = validCharge("99999.999");
        change(r);
        return r;
    };
    const std::vector<Case> cases = {
        {"valid and unique", validCharge("99999.999"), false},
        {"jurisdiction not 7xx", with([](ChargeRecord &r) { r.Jurisdiction = "801"; }), true},
        {"folio without point", with([](ChargeRecord &r) { r.Folio_Number = "12345678"; }), true},
        {"name empty", with([](ChargeRecord &r) { r.Name = ""; }), true},
        {"amount zero", with([](ChargeRecord &r) { r.Payment_Amount = {}; }), true},
        {"explanation empty", with([](ChargeRecord &r) { r.Explanation = ""; }), true},
        {"note and type never red",
         with([](ChargeRecord &r) { r.Explanation_Note = r.Explanation_Button = ""; }), false},
        {"same key, other name and amount", with([](ChargeRecord &r) {
             r.Folio_Number = "12345.678";
             r.Name = "JONES";
             r.Payment_Amount = Currency::fromWhole(5);
         }),
         true},
        {"same key, explanation with blanks around", with([](ChargeRecord &r) {
             r.Folio_Number = "12345.678";
             r.Explanation = " GARBAGE ";
         }),
         true},
        {"same folio, other explanation", with([](ChargeRecord &r) {
             r.Folio_Number = "12345.678";
             r.Explanation = "SEWER";
         }),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ChargeTable table;
        table.append(validCharge());
        table.append(c.other);
        ChargeProblems problems;
        problems.rebuild(table);
        const bool duplicate = c.attention && c.other.Folio_Number == "12345.678";
        EXPECT_EQ(problems.needsAttention(1), c.attention);
        EXPECT_EQ(problems.needsAttention(0), duplicate);
        EXPECT_EQ(problems.count(), (c.attention ? 1u : 0u) + (duplicate ? 1u : 0u));
    }
}

// Every change the document makes keeps the count and the flags exactly as a fresh count of the
// table would find them.
TEST(ChargeProblemsTest, FollowsEveryChangeAsAFreshCountWould) {
    std::mt19937 random(11);
    CollectionDocument document;
    // Few folios, so that duplicates come and go; then many, so that most keys stay alone while
    // rows come, go and move around them.
    for (const unsigned folios : {4U, 60U}) {
        const auto randomCharge = [&] {
            ChargeRecord r = validCharge(std::to_string(10'000 + random() % folios) + ".678",
                                         random() % 2 ? "GARBAGE" : "SEWER");
            if (random() % 5 == 0)
                r.Name = "";
            if (random() % 7 == 0)
                r.Payment_Amount = {};
            return r;
        };
        for (int step = 0; step < 400; ++step) {
            const std::size_t rows = document.charges().rowCount();
            const auto op = random() % 10;
            if (op < 4 || rows == 0) {
                document.appendCharge(randomCharge());
            } else if (op < 5) {
                document.insertCharge(random() % (rows + 1), randomCharge());
            } else if (op < 8) {
                document.setCurrentRow(random() % rows);
                document.changeCurrentCharge(randomCharge());
            } else {
                document.setCurrentRow(random() % rows);
                document.deleteCurrentCharge();
            }
            ChargeProblems fresh;
            fresh.rebuild(document.charges());
            ASSERT_EQ(document.problems().count(), fresh.count())
                << folios << " folios, step " << step;
            ASSERT_EQ(attentionOf(document.problems(), document.charges().rowCount()),
                      attentionOf(fresh, document.charges().rowCount()))
                << folios << " folios, step " << step;
        }
    }
    document.clearCharges();
    EXPECT_EQ(document.problems().count(), 0u);
    ChargeTable loaded;
    loaded.append(validCharge());
    loaded.append(validCharge());
    document.replaceCharges(loaded);
    EXPECT_EQ(document.problems().count(), 2u);
}

// A table large enough to be counted on several processors gives the count that adding its rows
// one by one gives: duplicates across the whole table, red cells anywhere.
TEST(ChargeProblemsTest, ALargeTableCountsAsRowByRow) {
    constexpr std::size_t kRows = 200'000;
    std::mt19937 random(5);
    ChargeTable table;
    ChargeProblems oneByOne;
    for (std::size_t i = 0; i < kRows; ++i) {
        // One folio in a thousand comes again somewhere in the table.
        const std::size_t folio = random() % 1000 == 0 ? random() % kRows : i;
        ChargeRecord r = validCharge(std::to_string(10'000'000 + folio));
        if (random() % 5'000 == 0)
            r.Name = "";
        table.append(r);
        oneByOne.inserted(table, i);
    }
    ChargeProblems counted;
    counted.rebuild(table);
    EXPECT_GT(counted.count(), 100u);
    EXPECT_EQ(counted.count(), oneByOne.count());
    EXPECT_TRUE(attentionOf(counted, kRows) == attentionOf(oneByOne, kRows));
}

// Counted on another thread as the rows are appended (as a load counts them), over many handed
// over lots and with fewer rows expected than come, the count is a fresh count's, and the
// document follows later changes from it.
TEST(ChargeProblemsTest, ACountBesideTheAppendsIsAFreshCount) {
    constexpr std::size_t kRows = 30'000;
    std::mt19937 random(7);
    ChargeTable table;
    ChargeProblemsFeed feed(kRows / 3);
    for (std::size_t i = 0; i < kRows; ++i) {
        // One folio in fifty comes again, early or late; some with blanks around the explanation.
        const std::size_t folio = random() % 50 == 0 ? random() % kRows : i;
        ChargeRecord r =
            validCharge(std::to_string(10'000'000 + folio), random() % 2 ? "GARBAGE" : " GARBAGE");
        if (random() % 1'000 == 0)
            r.Name = "";
        if (random() % 1'000 == 0)
            r.Payment_Amount = {};
        table.append(r);
        feed.add(table.textsAt(i), r.Payment_Amount);
    }
    std::optional<ChargeProblems> counted = feed.finish(table);
    if (std::thread::hardware_concurrency() < 2) {
        // Nothing to count beside: the caller counts.
        EXPECT_FALSE(counted);
        return;
    }
    ASSERT_TRUE(counted);
    ChargeProblems fresh;
    fresh.rebuild(table);
    EXPECT_GT(fresh.count(), 500u);
    EXPECT_EQ(counted->count(), fresh.count());
    EXPECT_TRUE(attentionOf(*counted, kRows) == attentionOf(fresh, kRows));

    CurrencySum total;
    for (std::size_t i = 0; i < kRows; ++i)
        total.add(table.amount(i));
    CollectionDocument document;
    document.replaceCharges(table, CountedCharges{total, std::move(*counted)});
    EXPECT_EQ(document.problems().count(), fresh.count());
    EXPECT_EQ(document.total().toPlain(), total.toPlain());
    for (int step = 0; step < 20; ++step) {
        document.setCurrentRow(random() % document.charges().rowCount());
        if (step % 2 == 0)
            document.deleteCurrentCharge();
        else
            document.changeCurrentCharge(validCharge("10000000", "GARBAGE"));
        ChargeProblems now;
        now.rebuild(document.charges());
        ASSERT_EQ(document.problems().count(), now.count()) << "step " << step;
    }

    // Keys that hash alike (the explanations differ only in their middle): rows of the second
    // key join the first key's group until the table is whole, then a group of their own.
    ChargeTable alike;
    ChargeProblemsFeed alikeFeed;
    for (const char *explanation :
         {"GARBAGE AAAA BIN FEE", "GARBAGE BBBB BIN FEE", "GARBAGE BBBB BIN FEE",
          "GARBAGE CCCC BIN FEE", "GARBAGE AAAA BIN FEE"}) {
        const ChargeRecord r = validCharge("12345.678", explanation);
        alike.append(r);
        alikeFeed.add(alike.textsAt(alike.rowCount() - 1), r.Payment_Amount);
    }
    std::optional<ChargeProblems> alikeCounted = alikeFeed.finish(alike);
    ASSERT_TRUE(alikeCounted);
    EXPECT_EQ(alikeCounted->count(), 4u);
    EXPECT_EQ(attentionOf(*alikeCounted, 5), (std::vector<bool>{true, true, true, false, true}));

    // A count of other rows than the table's is not taken.
    ChargeProblemsFeed partial;
    partial.add(table.textsAt(0), table.amount(0));
    EXPECT_FALSE(partial.finish(table));
    ChargeTable twoSame;
    twoSame.append(validCharge());
    twoSame.append(validCharge());
    document.replaceCharges(twoSame, CountedCharges{});
    EXPECT_EQ(document.problems().count(), 2u);
    EXPECT_EQ(document.total().toPlain(), "20");
}

// Rows that go leave their place among the keys marked, so that the keys placed past them are
// still found when their charges come again.
TEST(ChargeProblemsTest, AKeyIsFoundPastTheKeysOfRowsThatWent) {
    constexpr std::size_t kKeys = 2'000;
    const auto charge = [](std::size_t key) {
        return validCharge(std::to_string(10'000 + key) + ".678");
    };
    CollectionDocument document;
    for (std::size_t key = 0; key < kKeys; ++key)
        document.appendCharge(charge(key));
    for (std::size_t row = kKeys; row >= 2; row -= 2)
        document.removeCharge(row - 2);
    EXPECT_EQ(document.problems().count(), 0u);
    for (std::size_t key = 1; key < kKeys; key += 2)
        document.appendCharge(charge(key));
    EXPECT_EQ(document.problems().count(), kKeys);
}

TEST(ChargeProblemsTest, InsertedRowsInTheMiddleKeepTheirGroups) {
    ChargeTable table;
    table.append(validCharge("11111.111"));
    table.append(validCharge("22222.222"));
    ChargeProblems problems;
    problems.rebuild(table);
    // A copy of row 1 put at the start, as an undo of its deletion would.
    ChargeTable withFirst;
    withFirst.append(validCharge("22222.222"));
    withFirst.append(table.row(0));
    withFirst.append(table.row(1));
    problems.inserted(withFirst, 0);
    EXPECT_EQ(problems.count(), 2u);
    EXPECT_EQ(attentionOf(problems, 3), (std::vector<bool>{true, false, true}));
    problems.removed(2);
    EXPECT_EQ(problems.count(), 0u);
}

TEST(ChargeProblemsTest, StepsToTheNextProblemInViewOrder) {
    ChargeTable table;
    for (int i = 0; i < 5; ++i) {
        ChargeRecord r = validCharge(std::to_string(10000 + i) + ".000");
        r.Payment_Amount = Currency::fromWhole(i + 1);
        if (i == 1 || i == 3)
            r.Name = "";
        table.append(r);
    }
    ChargeProblems problems;
    problems.rebuild(table);
    ChargeOrder order;
    order.showEntryOrder(table.rowCount());
    using D = StepDirection;
    EXPECT_EQ(nextProblem(problems, order, std::nullopt, D::Next), 1u);
    EXPECT_EQ(nextProblem(problems, order, 1, D::Next), 3u);
    EXPECT_EQ(nextProblem(problems, order, 3, D::Next), 1u);     // wraps
    EXPECT_EQ(nextProblem(problems, order, 1, D::Previous), 3u); // wraps back
    EXPECT_EQ(nextProblem(problems, order, std::nullopt, D::Previous), 3u);
    EXPECT_EQ(nextProblem(problems, order, 2, D::Previous), 1u);

    // Amounts descending: entry rows 4..0 show as view rows 0..4; problems at views 1 and 3.
    order.sortBy(table, ChargeColumn::Payment_Amount, SortDirection::Descending,
                 TextCollation::byteOrder());
    EXPECT_EQ(nextProblem(problems, order, 0, D::Next), 1u);
    EXPECT_EQ(order.entryRow(1), 3u);

    // A single problem: the step comes back to it.
    ChargeTable one;
    one.append(validCharge());
    one.append(ChargeRecord{});
    problems.rebuild(one);
    order.showEntryOrder(2);
    EXPECT_EQ(nextProblem(problems, order, 1, D::Next), 1u);
    EXPECT_EQ(nextProblem(problems, order, 1, D::Previous), 1u);

    problems.rebuild(ChargeTable{});
    order.showEntryOrder(0);
    EXPECT_EQ(nextProblem(problems, order, std::nullopt, D::Next), std::nullopt);
}

TEST(ChargeProblemsTest, Texts) {
    EXPECT_EQ(problemsText(0), "No problems");
    EXPECT_EQ(problemsText(17), "17 charges need attention");
    EXPECT_EQ(submissionProblemsWarning(3),
              "Warning: 3 charges need attention (red cells or duplicates). The receiving office "
              "may refuse them.");
}

/*
 * Checks lookups in string lists whose first entry holds the number of items, so that items count
 * from 1 and index 0 can mean "not found".
 */
#include "core/counted_arrays.h"
#include "support/qt_print.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

TEST(CountedArrays, CountedStringArrays)
{
    const QStringList list{"3", "alpha", "Beta", "gamma"};
    struct {
        int i;
        // Index 0 is the count and 4 lies beyond it; both give "Error", as does a negative index.
        const char *item;
    } items[] = {{0, "Error"}, {1, "alpha"}, {3, "gamma"}, {4, "Error"}, {-1, "Error"}};
    for (auto &r : items) EXPECT_EQ(Array_Item(r.i, list), r.item) << r.i;

    struct {
        const char *text;
        int index;
    } indexes[] = {{"alpha", 1}, {"gamma", 3}, {"beta", 0}, {"3", 0}, {"delta", 0}};
    // Letter case matters, so "beta" does not find "Beta"; "3" is the count, not an item.
    for (auto &r : indexes) EXPECT_EQ(Array_Index_Of(r.text, list), r.index) << r.text;

    EXPECT_EQ(Array_Member_Or("Beta", list, "none"), "Beta");
    EXPECT_EQ(Array_Member_Or("beta", list, "none"), "none");
    EXPECT_EQ(Array_Member_Or("3", list, "none"), "none");

    // A count larger than the entries present is never read past.
    const QStringList short_list{"9", "one"};
    EXPECT_EQ(Array_Item(2, short_list), "Error");
    EXPECT_EQ(Array_Index_Of("x", short_list), 0);
    EXPECT_EQ(Array_Item(1, QStringList{}), "Error");
    // A count that is no number leaves no items to read.
    EXPECT_EQ(Array_Item(1, QStringList{"many"}), "Error");
}

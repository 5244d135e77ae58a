/*
 * Reads string lists whose first element states how many entries follow. The lookups take their
 * bound from Array_Count, so a wrong count text cannot lead them past the list.
 */
#include "core/counted_arrays.h"

// ---- Counted string arrays --------------------------------------------------------------------

namespace {
int Array_Count(const QStringList &array)
{
    // No list, unreadable text or a negative number counts as 0; {"5", "a", "b"} counts as 2.
    if (array.isEmpty()) return 0;
    bool ok = false;
    const int count = array[0].trimmed().toInt(&ok);
    if (!ok || count < 0) return 0;
    return std::min<qsizetype>(count, array.size() - 1);   // never past the entries present
}
} // namespace

QString Array_Item(int i, const QStringList &array)
{
    if (i < 1 || i > Array_Count(array)) return QStringLiteral("Error");
    return array[i];
}

QString Array_Member_Or(const QString &text, const QStringList &array, const QString &default_text)
{
    const int count = Array_Count(array);
    for (int i = 1; i <= count; ++i)
        if (array[i] == text) return text;
    return default_text;
}

int Array_Index_Of(const QString &text, const QStringList &array)
{
    const int count = Array_Count(array);
    // The loop below reads element 0 even when the count is 0, so an empty list must leave here.
    if (array.isEmpty()) return 0;
    for (int i = 0; i <= count; ++i)
        if (array[i] == text) return i & 0xFF;   // a match of element 0, the count text, gives 0
    return 0;
}

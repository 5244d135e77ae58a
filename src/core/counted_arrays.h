#pragma once
// Counted string arrays, as the car files and the controller's lists hold them.

#include <QString>
#include <QStringList>

// ---- Counted string arrays: element 0 holds the count as decimal text, entries 1..count --------
// The count is taken as no more than the entries actually present.
QString Array_Item(int i, const QStringList &array);   // "Error" outside 1..count
QString Array_Member_Or(const QString &text, const QStringList &array, const QString &default_text);
int Array_Index_Of(const QString &text, const QStringList &array);   // 0 when absent; modulo 256

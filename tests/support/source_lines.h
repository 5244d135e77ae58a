#pragma once
// The program's own sources read as text, for the tests that say which units may do a thing.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

struct Source_Lines_Found
{
    int Units = 0;         // units read (*.cpp and *.h below src/, leaving out those skipped)
    QStringList Lines;     // "path:line: text" of every matching line; a unit that could not be read names itself
};

// Every line of the units below src/ of the source tree that matches `pattern`, leaving out the units
// whose path relative to the source tree `skip` takes.
inline Source_Lines_Found Source_Lines_Matching(const QRegularExpression &pattern,
                                                const std::function<bool(const QString &)> &skip)
{
    Source_Lines_Found found;
    const QDir root(QStringLiteral(ORVIX_SOURCE_DIR));
    QDirIterator it(root.filePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        if (skip(path))
            continue;
        QFile file(root.filePath(path));
        if (!file.open(QIODevice::ReadOnly)) {
            found.Lines << path + QStringLiteral(": not readable");
            continue;
        }
        ++found.Units;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (pattern.match(lines[i]).hasMatch())
                found.Lines << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i].trimmed());
    }
    return found;
}

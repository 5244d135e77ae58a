// Every question and message box of the program is made by the modal box routines
// (mainwindow/modal_box.h), which place it over its owner and keep it above the windows that stay
// on top: no other unit of src/ makes a QMessageBox of its own or calls the toolkit's shortcuts.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

TEST(Modal_Box_Users, NoUnitMakesAMessageBoxOfItsOwn)
{
    static const QRegularExpression own_box(QStringLiteral(
        R"re(new\s+QMessageBox\b|\bQMessageBox\s+\w+\s*[({;]|\bQMessageBox::(?:warning|information|question|critical|about|aboutQt)\s*\()re"));
    const QDir root(QStringLiteral(ORVIX_SOURCE_DIR));
    QStringList found;
    int units = 0;
    QDirIterator it(root.filePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        if (path.startsWith(QLatin1String("src/mainwindow/modal_box.")))
            continue;
        QFile file(root.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++units;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (own_box.match(lines[i]).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i].trimmed());
    }
    ASSERT_GT(units, 100) << "the sources were found";
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

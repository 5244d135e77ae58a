// Every question and message box of the program is made by the modal box routines
// (mainwindow/modal_box.h), which place it over its owner and keep it above the windows that stay
// on top: no other unit of src/ makes a QMessageBox of its own or calls the toolkit's shortcuts.

#include "support/source_lines.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(Modal_Box_Users, NoUnitMakesAMessageBoxOfItsOwn)
{
    static const QRegularExpression own_box(QStringLiteral(
        R"re(new\s+QMessageBox\b|\bQMessageBox\s+\w+\s*[({;]|\bQMessageBox::(?:warning|information|question|critical|about|aboutQt)\s*\()re"));
    const Source_Lines_Found found = Source_Lines_Matching(
        own_box, [](const QString &path) { return path.startsWith(QLatin1String("src/mainwindow/modal_box.")); });
    ASSERT_GT(found.Units, 100) << "the sources were found";
    EXPECT_TRUE(found.Lines.isEmpty()) << found.Lines.join(QLatin1Char('\n')).toStdString();
}

// The program's modal questions among its stay-on-top windows, on the offscreen platform: the window
// a box belongs to (which a window manager stacks it with) and the window it stands centred on.

#include "mainwindow/modal_box.h"
#include "support/main_window_test.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// What a box showed when it came: its owner and its centre.
struct Seen_Box
{
    QWidget *owner = nullptr;
    QPoint centre;
};

// Answers every question that comes with Yes, noting each.
class Answerer
{
public:
    Answerer()
    {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == last_)
                return;
            last_ = box;
            seen.append({box->parentWidget(), box->frameGeometry().center()});
            box->button(QMessageBox::Yes)->click();
        });
        poll_.start(5);
    }
    QList<Seen_Box> seen;

private:
    QTimer poll_;
    QPointer<QMessageBox> last_;
};

bool Activate(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
    return Wait_Until([w] { return QApplication::activeWindow() == w; }, std::chrono::milliseconds(2000),
                      "the window active");
}

double Distance(const QPoint &a, const QPoint &b)
{
    return std::hypot(double(a.x() - b.x()), double(a.y() - b.y()));
}

class ModalBox : public Main_Window_Test<>
{
};

} // namespace

// A question, and the one that comes right after it (two requests of the consultant in one poll),
// belong to a stay-on-top window whenever one is open, whichever window is active: a box owned by
// the main window would stand under the chat and password windows. A slide-in note that stays on
// top is no owner. Without stay-on-top windows the box belongs to the window it stands over. Each
// box stands centred on the active window.
TEST_F(ModalBox, QuestionsBelongToAStayOnTopWindowWhileOneIsOpen)
{
    QWidget chat;
    chat.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    chat.setWindowTitle(QStringLiteral("Consultation"));
    chat.setGeometry(10, 10, 160, 120);
    QWidget note;
    note.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    note.setGeometry(500, 500, 100, 40);
    note.show();
    form->setGeometry(100, 100, 600, 400);
    struct Row
    {
        const char *name;
        bool chat_open;
        QWidget *active;
        QWidget *owner;
    };
    const Row rows[] = {
        {"the main window active, the chat open", true, form.get(), &chat},
        {"the chat active", true, &chat, &chat},
        {"no stay-on-top window open", false, form.get(), form.get()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        chat.setVisible(row.chat_open);
        form->show();
        ASSERT_TRUE(Activate(row.active));
        Answerer answers;
        EXPECT_TRUE(Modal_Ask(QStringLiteral("Viewer"), QStringLiteral("First?"), QStringLiteral("First")));
        EXPECT_TRUE(Modal_Ask(QStringLiteral("Commander"), QStringLiteral("Second?"), QStringLiteral("Second")));
        ASSERT_EQ(answers.seen.size(), 2);
        for (const Seen_Box &box : answers.seen)
            EXPECT_EQ(box.owner, row.owner);
        const QPoint over = row.active->frameGeometry().center();
        const QPoint other = (row.active == &chat ? static_cast<QWidget *>(form.get()) : &chat)->frameGeometry().center();
        EXPECT_LT(Distance(answers.seen[0].centre, over), Distance(answers.seen[0].centre, other))
            << "centred on the active window";
    }
}

// The program's modal questions among its stay-on-top windows, on the offscreen platform: the window
// a box belongs to (which a window manager stacks it with) and the window it stands centred on.

#include "mainwindow/modal_box.h"
#include "support/main_window_test.h"
#include "support/still_picture.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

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

namespace {

// The box named `name` that shows, null when none.
QMessageBox *Shown_Box(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<QMessageBox *>(w);
    return nullptr;
}

} // namespace

// Two messages that nothing waits for, the second made while the first is open and has the keyboard
// (the temperature table's warning over the main window, or a later message, then a later message):
// the second belongs to no box, so OK on the first leaves it open and readable. With a stay-on-top
// window open both belong to that window.
TEST_F(ModalBox, AMessageNeverBelongsToAnotherMessage)
{
    QWidget chat;
    chat.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    chat.setGeometry(10, 10, 160, 120);
    form->setGeometry(100, 100, 600, 400);
    struct Row
    {
        const char *name;
        bool first_over_main; // made as the temperature table's warning is
        bool chat_open;
    };
    const Row rows[] = {
        {"two later messages", false, false},
        {"the warning over the main window, then a later message", true, false},
        {"two later messages with the chat open", false, true},
        {"the warning, then a later message, with the chat open", true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        chat.setVisible(row.chat_open);
        ASSERT_TRUE(Activate(form.get()));
        if (row.first_over_main) {
            QMessageBox *box = Modal_Box_Make(QMessageBox::Warning, QString(), QStringLiteral("First"), QMessageBox::Ok,
                                              QStringLiteral("First"), QMessageBox::NoButton, form.get());
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setModal(false);
            box->show();
        } else {
            Modal_Tell_Later(QString(), QStringLiteral("First"), QStringLiteral("First"));
        }
        const QPointer<QMessageBox> first = Shown_Box(QStringLiteral("First"));
        ASSERT_TRUE(first);
        ASSERT_TRUE(Wait_Until([&] { return QApplication::activeWindow() == first; }, std::chrono::milliseconds(2000),
                               "the first message active"));
        Modal_Tell_Later(QString(), QStringLiteral("Second"), QStringLiteral("Second"));
        const QPointer<QMessageBox> second = Shown_Box(QStringLiteral("Second"));
        ASSERT_TRUE(second);
        QWidget *const owner = row.chat_open ? &chat : static_cast<QWidget *>(form.get());
        EXPECT_EQ(first->parentWidget(), owner);
        EXPECT_EQ(second->parentWidget(), owner);

        first->button(QMessageBox::Ok)->click();
        ASSERT_TRUE(Wait_Until([&] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); return !first; },
                               std::chrono::milliseconds(2000), "the first message gone"));
        ASSERT_TRUE(second) << "OK on the first message took the second along";
        EXPECT_TRUE(second->isVisible());
        EXPECT_EQ(second->text(), QStringLiteral("Second"));
        second->button(QMessageBox::Ok)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(second);
    }
}

// With two stay-on-top windows open a box belongs to the one that last showed, came to the front or
// took the keyboard, whatever the order of the application's list of windows.
TEST_F(ModalBox, OfTwoStayOnTopWindowsABoxBelongsToTheLatest)
{
    QWidget chat, password;
    for (QWidget *w : {&chat, &password}) {
        w->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
        w->resize(160, 120);
    }
    chat.move(10, 10);
    password.move(300, 10);
    form->setGeometry(100, 100, 600, 400);
    form->show();
    chat.show();
    password.show();
    enum class Step { Shown, Activated, Raised };
    struct Row
    {
        const char *name;
        Step step;
        QWidget *window;
    };
    const Row rows[] = {
        {"the password window shown last", Step::Shown, &password},
        {"then the chat active", Step::Activated, &chat},
        {"then the password window active", Step::Activated, &password},
        {"then the chat raised", Step::Raised, &chat},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.step == Step::Activated)
            ASSERT_TRUE(Activate(row.window));
        else if (row.step == Step::Raised)
            row.window->raise();
        ASSERT_TRUE(Activate(form.get()));
        EXPECT_EQ(Modal_Layer_Owner(form.get()), row.window);
        QMessageBox *box = Modal_Box_Make(QMessageBox::Warning, QString(), QStringLiteral("Text"), QMessageBox::Ok,
                                          QStringLiteral("Box"));
        EXPECT_EQ(box->parentWidget(), row.window);
        delete box;
    }
}

namespace {

// Counts the raises of a window by the program, and notes which came after a show of `after`.
class Raise_Watch : public QObject
{
public:
    Raise_Watch(QWidget *box, QWidget *after) : box_(box), after_(after)
    {
        box->installEventFilter(this);
        after->installEventFilter(this);
    }
    int raised_after = 0; // raises of the box since the last show or raise of `after`

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ZOrderChange) {
            if (watched == after_)
                raised_after = 0;
            else if (watched == box_ && event->type() == QEvent::ZOrderChange)
                ++raised_after;
        }
        return false;
    }

private:
    QWidget *box_, *after_;
};

} // namespace

// A message to be read stands above a window that stays on top and opens after it (the port
// search at a first start over the data folder's message), or that the program raises again: a
// window manager puts such a window at the top of the layer the box stands in. A plain window stands
// under the box anyway, and a window the user brings to the front stays there.
TEST_F(ModalBox, AMessageIsRaisedAboveAStayOnTopWindowThatOpensAfterIt)
{
    form->setGeometry(100, 100, 600, 400);
    ASSERT_TRUE(Activate(form.get()));
    Modal_Tell_Later(QString(), QStringLiteral("The data folder cannot be created."), QStringLiteral("Message"));
    const QPointer<QMessageBox> box = Shown_Box(QStringLiteral("Message"));
    ASSERT_TRUE(box);
    enum class Step { Show, Raise, Activate };
    struct Row
    {
        const char *name;
        Qt::WindowFlags flags;
        Step step;
        bool box_raised;
    };
    const Row rows[] = {
        {"a window that stays on top opens", Qt::Window | Qt::WindowStaysOnTopHint, Step::Show, true},
        {"a tool window that stays on top opens (the port search)", Qt::Tool | Qt::WindowStaysOnTopHint, Step::Show, true},
        {"the program raises it again", Qt::Tool | Qt::WindowStaysOnTopHint, Step::Raise, true},
        {"the user brings it to the front", Qt::Tool | Qt::WindowStaysOnTopHint, Step::Activate, false},
        {"a plain window opens", Qt::Window, Step::Show, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget later;
        later.setWindowFlags(row.flags);
        later.setGeometry(150, 150, 200, 200);
        if (row.step != Step::Show) {
            later.show();
            QApplication::processEvents();
        }
        Raise_Watch watch(box, &later);
        switch (row.step) {
        case Step::Show: later.show(); break;
        case Step::Raise: later.raise(); break;
        case Step::Activate:
            later.activateWindow();
            ASSERT_TRUE(Wait_Until([&] { return QApplication::activeWindow() == &later; },
                                   std::chrono::milliseconds(2000), "the window active"));
            break;
        }
        QApplication::processEvents(); // the raise waits for the window's show to have gone out
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(watch.raised_after > 0, row.box_raised) << watch.raised_after << " raises of the message";
    }
    box->button(QMessageBox::Ok)->click();
}

namespace {

// Whether a window came to the front (was activated) since the watch began.
class Activation_Watch : public QObject
{
public:
    explicit Activation_Watch(QWidget *w) { w->installEventFilter(this); }
    bool activated = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        activated = activated || event->type() == QEvent::WindowActivate;
        return false;
    }
};

} // namespace

// A question holds the program back: a window that stays on top and comes to the front while it is
// open (a window manager activates and raises the window the program asked it to, also where it
// carries the request out late, once the window has gone to it) gives the question back the front
// and the keyboard. The window the question stands over, the main window, too. A window beside a
// message that nothing waits for stays in front (above). Where the platform lets no window the
// question blocks come to the front (an X server without a window manager), the question keeps
// the keyboard all along.
TEST_F(ModalBox, AQuestionTakesBackTheFrontAndTheKeyboardFromAWindowActivatedWhileItIsOpen)
{
    QWidget password;
    password.setObjectName(QStringLiteral("Password"));
    password.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    password.setGeometry(300, 200, 200, 150);
    form->setGeometry(100, 100, 600, 400);
    ASSERT_TRUE(Activate(form.get()));
    password.show();
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    for (QWidget *activated : {static_cast<QWidget *>(&password), static_cast<QWidget *>(form.get())}) {
        SCOPED_TRACE(qPrintable(activated->objectName()));
        const QWidget *asked = nullptr, *active = nullptr;
        int raised_after = -1;
        bool came_forward = false;
        QTimer::singleShot(0, &password, [&] {
            QMessageBox *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(question);
            asked = question;
            ASSERT_TRUE(Wait_Until([&] { return QApplication::activeWindow() == question; },
                                   std::chrono::milliseconds(2000), "the question active"));
            Raise_Watch watch(question, activated);
            Activation_Watch forward(activated);
            activated->activateWindow();
            Wait_Until([&] { return forward.activated && QApplication::activeWindow() == question && watch.raised_after > 0; },
                       std::chrono::milliseconds(offscreen ? 2000 : 300), "the question in front again");
            active = QApplication::activeWindow();
            raised_after = watch.raised_after;
            came_forward = forward.activated;
            question->done(QMessageBox::No);
        });
        EXPECT_FALSE(Modal_Ask(QStringLiteral("Commander"), QStringLiteral("Allow?"), QStringLiteral("Commander")));
        EXPECT_EQ(active, asked) << "the keyboard is with " << (active ? qPrintable(active->objectName()) : "no window");
        if (offscreen)
            EXPECT_TRUE(came_forward) << "the window never came to the front: nothing was tried";
        if (came_forward) {
            EXPECT_GT(raised_after, 0) << "the question was not raised again";
        }
    }
}

// A message that nothing waits for while another window of the program holds the keyboard (the tool
// window that opens at the first start over the data folder's message, or the main window): Return
// and the keypad's Enter pressed there answer the message, and go nowhere else. Without a message
// open, Return goes where the keyboard is.
TEST_F(ModalBox, ReturnAnswersAMessageThatNothingWaitsForFromAnyWindow)
{
    form->setGeometry(100, 100, 600, 400);
    QWidget tool;
    tool.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    tool.setGeometry(150, 150, 200, 120);
    auto *edit = new QLineEdit(&tool);
    int returns = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&returns] { ++returns; });
    // The key as the window system delivers it to the widget that holds the keyboard.
    auto press = [](QWidget *to, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(to, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(to, &up);
    };
    const struct
    {
        const char *name;
        QWidget *holds;
        QWidget *key_to;
        int key;
    } rows[] = {
        {"the tool window holds the keyboard, Return", &tool, edit, Qt::Key_Return},
        {"the tool window holds the keyboard, Enter", &tool, edit, Qt::Key_Enter},
        {"the main window holds the keyboard, Return", form.get(), form.get(), Qt::Key_Return},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        form->show();
        Modal_Tell_Later(QString(), QStringLiteral("The data folder cannot be created."), QStringLiteral("Message"));
        const QPointer<QMessageBox> box = Shown_Box(QStringLiteral("Message"));
        ASSERT_TRUE(box);
        // Shown after the message, the window takes the keyboard (where a window system lets it).
        row.holds->show();
        row.holds->raise();
        row.holds->activateWindow();
        QApplication::processEvents();
        returns = 0;
        press(row.key_to, row.key);
        EXPECT_TRUE(Wait_Until([&] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); return !box; },
                               std::chrono::milliseconds(2000), "the message answered"));
        EXPECT_EQ(returns, 0) << "the key went to the message only";
        if (box)
            box->button(QMessageBox::Ok)->click();
    }
    // No message: the edit has its Return.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    returns = 0;
    press(edit, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
}

// On an X server: two messages that nothing waits for over the main window, with the chat open;
// after OK on the first the second stands whole (pictures modal_boxes_both.png and
// modal_boxes_second.png).
TEST_F(ModalBox, XvfbTwoMessagesPicture)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    QWidget chat;
    chat.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    chat.setWindowTitle(QStringLiteral("Consultation"));
    chat.setGeometry(20, 20, 240, 160);
    form->setGeometry(100, 100, 700, 500);
    ASSERT_TRUE(Activate(form.get()));
    chat.show();
    Modal_Tell_Later(QString(), QStringLiteral("The data folder cannot be written to."), QStringLiteral("First"));
    const QPointer<QMessageBox> first = Shown_Box(QStringLiteral("First"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(Wait_Until([&] { return QApplication::activeWindow() == first; }, Event_Timeout,
                           "the first message active"));
    Modal_Tell_Later(QString(), QStringLiteral("Recording of the diagnostics data has stopped: the disk is full."),
                     QStringLiteral("Second"));
    const QPointer<QMessageBox> second = Shown_Box(QStringLiteral("Second"));
    ASSERT_TRUE(second);
    second->move(first->x() + 60, first->y() + 60); // both in sight
    ASSERT_TRUE(Wait_Until([&] { return first->windowHandle()->isExposed() && second->windowHandle()->isExposed(); },
                           Event_Timeout, "both messages on the screen"));
    const QImage both = Still_Picture(form.get(), nullptr, Grab_Area::Window, "both messages");
    EXPECT_TRUE(both.save(out + QStringLiteral("/modal_boxes_both.png")));

    first->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(Wait_Until([&] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); return !first; },
                           Event_Timeout, "the first message gone"));
    ASSERT_TRUE(second);
    ASSERT_TRUE(Wait_Until([&] { return second->isVisible() && second->windowHandle()->isExposed(); }, Event_Timeout,
                           "the second message on the screen"));
    bool still = false;
    const QImage picture = Still_Picture(second, &still, Grab_Area::Window, "the second message");
    EXPECT_TRUE(still);
    EXPECT_TRUE(picture.save(out + QStringLiteral("/modal_boxes_second.png")));
    // Its text and button whole inside it.
    for (QWidget *w : second->findChildren<QWidget *>())
        if (w->isVisible() && w->parentWidget() == second)
            EXPECT_TRUE(second->rect().contains(w->geometry())) << w->metaObject()->className();
    second->button(QMessageBox::Ok)->click();
}

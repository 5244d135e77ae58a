#pragma once
// The program's modal questions and messages (a warning, a Yes/No question), made and shown here
// alone, so that each stands above every other window of the program: a box stands over the
// program's modal or active window, else the main window, centred on it frame on frame; it belongs
// to a window of the program chosen by one rule (Modal_Layer_Owner), never to another box; it stays
// on top itself (as the chat, password and tool windows do, which would cover it otherwise), comes
// to the front and takes the keyboard when it shows, and is as wide as its text and its buttons.
// An open box is raised again above a window of the program that stays on top and shows, or is
// raised by the program, after it (a window manager puts that window at the top of their layer).
// While a question holds the program back, a window that comes to the front all the same (a window
// manager raises the window it activates) gives the question back the front and the keyboard.

#include <QMessageBox>
#include <QString>

class QWidget;

// A box not shown yet: icon, title, text and buttons, named `name`; `default_button` takes Enter.
// It stands over `over`, or Modal_Owner() when none is given, and belongs to
// Modal_Layer_Owner(over). The caller deletes it (or sets it to delete on close) and shows it (exec,
// open or, for a message that need not wait, show). A box the caller has moved before it shows keeps
// that place; any other is centred on the window it stands over.
QMessageBox *Modal_Box_Make(QMessageBox::Icon icon, const QString &title, const QString &text,
                            QMessageBox::StandardButtons buttons, const QString &name,
                            QMessageBox::StandardButton default_button = QMessageBox::NoButton,
                            QWidget *over = nullptr);
// A question with Yes and No (the default one takes Enter): true for Yes.
bool Modal_Ask(const QString &title, const QString &text, const QString &name,
               QMessageBox::StandardButton default_button = QMessageBox::No,
               QMessageBox::Icon icon = QMessageBox::Warning);
// A message with OK, waited for.
void Modal_Tell(const QString &title, const QString &text, const QString &name,
                QMessageBox::Icon icon = QMessageBox::Warning);
// A message with OK that nothing waits for: the caller goes on at once. Shown now over the main
// window, or, while the program starts and the main window has not shown yet, as soon as it shows.
// It holds nothing back (no loop of its own) and closes itself; deleted on closing. Return or Enter
// answers it whatever window of the program holds the keyboard (but a modal one, a dialog, a box or a
// pop-up, which keep their keys).
void Modal_Tell_Later(const QString &title, const QString &text, const QString &name,
                      QMessageBox::Icon icon = QMessageBox::Warning);
// A window the program brings forward by itself (a controller's reply shows it, not the user):
// raised, and given the keyboard only while no modal window of the program holds it. A
// window manager raises the window the program activates, over an open question, and the question
// would lose its Escape and Enter to a window it blocks.
void Window_Forward(QWidget *window);
// The window a box stands over: the program's modal window, else its active window, else the main
// window (null without any).
QWidget *Modal_Owner();
// The owner of a box that stands over `over`. A window manager keeps a box over its owner, and
// raises a modal box by raising its owner with it in the owner's layer: a box owned by a window of
// the normal layer (the main window) stands under every stay-on-top window, as when it comes right
// after another box, while no window of the program is active yet. And a box goes with its owner.
// So the owner is never a box nor a window deleted on closing (either goes, taking the box along
// unread): such an `over` stands for the window it belongs to, else the main window. The owner is
// then `over` when it stays on top, else the open stay-on-top window of the program (the chat,
// password or tool window) that last showed, came to the front or took the keyboard, else `over`.
QWidget *Modal_Layer_Owner(QWidget *over);

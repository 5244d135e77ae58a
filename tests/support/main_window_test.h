#pragma once
// The main window of the widget tests: one fresh window per test, reached through the program's own
// pointer (Form_Orvix) as the routines under test reach it, and gone at the end of the test with
// whatever it left queued, so that nothing of one test's window is seen by the next.
//
// For binaries that link the main window's library (header only: the shared test library sits
// below it).

#include "link/frames.h"
#include "link/link_engine.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>

// Builds the main window (the program's pointer then names it).
inline std::unique_ptr<TForm_Orvix> Main_Window_Open()
{
    auto form = std::make_unique<TForm_Orvix>();
    EXPECT_EQ(Form_Orvix, form.get());
    return form;
}

// Destroys the main window and runs the deletions its widgets had queued (a control deleted with
// deleteLater, a pop-up closed on delete), so that the next test starts without them; the program's
// pointer is cleared, and so is a work area the test fixed. A request the window's routines timed
// on the link (a script started by a button) does not go out in the next test either.
inline void Main_Window_Close(std::unique_ptr<TForm_Orvix> &form)
{
    Link_Transmit_Stop();
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form_Orvix, nullptr) << "the program still points at a main window after the test";
    Form_Orvix = nullptr;
    Main_Work_Area_Fix(QRect());
}

// A test (or parameterised test) on a fresh main window. The derived fixture sets its state up
// first and then calls Open_Main_Window(); Close_Main_Window() runs in TearDown (a derived
// TearDown calls the base's, or closes the window itself where its own clean-up must come after).
template <class Base = ::testing::Test>
class Main_Window_Test : public Base
{
protected:
    void SetUp() override { Open_Main_Window(); }
    void TearDown() override { Close_Main_Window(); }

    void Open_Main_Window() { form = Main_Window_Open(); }
    void Close_Main_Window()
    {
        if (form)
            Main_Window_Close(form);
    }

    std::unique_ptr<TForm_Orvix> form;
};

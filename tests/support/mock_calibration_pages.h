/*
 * Calls made through Page_Builders.CLB_Pages land here, and the second class answers part of them
 * with live Qt controls. The first class swaps itself into that global pointer and declares the
 * mock methods. The second adds default actions, so that a call from the code under test changes a
 * control, whose state a later query or the test itself reads back. The controls are widgets, so a
 * QApplication must exist before the second class is constructed.
 */
#pragma once
// A double of the calibration's pages as the main window and the libraries below the calibration
// see them: installed in place of the registered builder for the life of the object.

#include "mainwindow/page_builders.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QString>

#include <utility>

#include <gmock/gmock.h>

class Mock_Calibration_Pages : public Calibration_Pages_Builder
{
public:
    // Nested doubles must end in the reverse order of their creation, since each puts back the
    // pointer it found: with A and then B, B keeps A, and if A ended first, B's end would leave
    // the global pointing at a dead object.
    Mock_Calibration_Pages() : previous_(std::exchange(Page_Builders.CLB_Pages, this)) {}
    ~Mock_Calibration_Pages() override { Page_Builders.CLB_Pages = previous_; }
    Mock_Calibration_Pages(const Mock_Calibration_Pages &) = delete;
    Mock_Calibration_Pages &operator=(const Mock_Calibration_Pages &) = delete;

    MOCK_METHOD(void, Build, (TForm_Orvix &), (override));
    MOCK_METHOD(void, Layout, (TForm_Orvix &), (override));
    MOCK_METHOD(void, Window_Layout, (TForm_Orvix &), (override));
    MOCK_METHOD(void, CLB_Layout, (TForm_Orvix &), (override));
    MOCK_METHOD(void, TAB_Layout, (TForm_Orvix &), (override));
    MOCK_METHOD(void, FAC_Layout, (TForm_Orvix &), (override));
    MOCK_METHOD(void, Colors_Apply, (TForm_Orvix &), (override));
    MOCK_METHOD(void, Key_Code_Show, (int), (override));
    MOCK_METHOD(void, Sound_Button_Set, (bool), (override));
    MOCK_METHOD(void, Idle_Run_Check, (bool), (override));
    MOCK_METHOD(void, Connected_Controls_Enable, (bool), (override));
    MOCK_METHOD(QPushButton *, Dashboard_Button, (), (override));
    MOCK_METHOD(bool, FAC_Diagram_Exists, (), (override));
    MOCK_METHOD(bool, FAC_Diagram_Checked, (), (override));
    MOCK_METHOD(void, FAC_Diagram_Check, (bool), (override));
    MOCK_METHOD(void, FAC_Diagram_Enable, (bool), (override));
    MOCK_METHOD(void, ACB_Begin_Release, (), (override));
    MOCK_METHOD(void, ACB_Begin_Enable, (bool), (override));
    MOCK_METHOD(void, ACB_Error_Show, (bool), (override));
    MOCK_METHOD(void, ACB_Message_Show, (const QString &), (override));
    MOCK_METHOD(void, ACB_Gauge_Start, (int), (override));
    MOCK_METHOD(void, ACB_Gauge_Rest, (int), (override));

private:
    Calibration_Pages_Builder *previous_;
};

// The double with the few controls the libraries below the calibration set and read: the idle-run
// switch, page 9's diagram box, the auto-calibration bar's start button, notice and prompt.
class Calibration_Pages_Double : public ::testing::NiceMock<Mock_Calibration_Pages>
{
public:
    // The base is constructed first, so the double is already registered while these defaults are
    // being set. A method without a default here keeps gMock's own: Dashboard_Button returns null.
    Calibration_Pages_Double()
    {
        using ::testing::Return;
        // Qt ignores setChecked on a button that is not checkable, so without this the button
        // could never be held down for ACB_Begin_Release to let go.
        acb_begin.setCheckable(true);
        acb_error.hide();
        ON_CALL(*this, Idle_Run_Check).WillByDefault([this](bool on) { idle_run.setChecked(on); });
        ON_CALL(*this, Connected_Controls_Enable).WillByDefault([this](bool on) {
            idle_run.setEnabled(on);
            acb_begin.setEnabled(on);
        });
        // gMock's own default for a bool is false, which would report the diagram box as absent.
        ON_CALL(*this, FAC_Diagram_Exists).WillByDefault(Return(true));
        ON_CALL(*this, FAC_Diagram_Checked).WillByDefault([this] { return fac_diagram.isChecked(); });
        ON_CALL(*this, FAC_Diagram_Check).WillByDefault([this](bool on) { fac_diagram.setChecked(on); });
        ON_CALL(*this, FAC_Diagram_Enable).WillByDefault([this](bool on) { fac_diagram.setEnabled(on); });
        ON_CALL(*this, ACB_Begin_Release).WillByDefault([this] {
            // Blocked signals let the button come up without toggled reaching a connected slot, as
            // a user's click would.
            const QSignalBlocker block(&acb_begin);
            acb_begin.setChecked(false);
        });
        ON_CALL(*this, ACB_Begin_Enable).WillByDefault([this](bool on) { acb_begin.setEnabled(on); });
        ON_CALL(*this, ACB_Error_Show).WillByDefault([this](bool shown) { acb_error.setVisible(shown); });
        ON_CALL(*this, ACB_Message_Show).WillByDefault([this](const QString &text) { acb_message.setText(text); });
    }

    // The default actions reach these members through the captured this, and they are destroyed
    // before the base restores the previous builder, so nothing may call the builder in between.
    QCheckBox idle_run, fac_diagram;
    QPushButton acb_begin;
    QFrame acb_error;
    QLabel acb_message;
};

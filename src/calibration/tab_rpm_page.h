#pragma once

// Page 2 of the main window: the RPM table grid StringGrid_TAB_RPM with its header buttons
// ("RPM_Col_" + n, "RPM_Row_" + n) and corner panel in Panel_TAB_RPM, the range edit's three edit
// modes and the page's buttons. The table itself is tab_rpm.h; the routines below are what the
// calibration's interfaces answer for page 2.

#include <QPointer>
#include <QTableWidget>

#include <vector>

class QLabel;
class QToolButton;

// The grid: cells painted by the table's state; mouse and keys go to the page's handlers.
class TAB_String_Grid : public QTableWidget
{
public:
    explicit TAB_String_Grid(QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

struct TAB_Page_Controls
{
    QPointer<TAB_String_Grid> StringGrid_TAB_RPM;
    QLabel *Panel_CFG_StringGrid_TAB_RPM = nullptr; // the corner "ms\RPM"
    std::vector<QToolButton *> Col_Buttons, Row_Buttons; // [0] = header 1
};
extern TAB_Page_Controls TAB_Page;

// Creates the controls once (the main window must exist) and sets the default table.
void TAB_Init();
void TAB_Default();
void TAB_Clear();
void TAB_Layout();
void TAB_Color();
// The grid shows the table again (after a change of the table's state).
void TAB_Grid_Refresh();
// Cell editing of the grid's selection; the range edit shows the first cell's text.
void TAB_Enter_Cell_Editing();
// Leaves the edit modes; the range edit read-only.
void TAB_Leave_Edit_Modes();
// The range edit's keys: Enter applies, Esc leaves, Up / Down step and apply.
void TAB_Range_Key(int key);

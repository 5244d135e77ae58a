#pragma once

// The configuration pages as the link's window routines ask them: in this library's tests nothing
// builds them, so a double answers (neutral values unless a test sets an expectation).

#include "link/ident.h"
#include "link_ui/cfg_page_link_interface.h"

#include <QString>

#include <gmock/gmock.h>

class Mock_CFG_Page_Link : public CFG_Page_Link_Interface
{
public:
    MOCK_METHOD(void, Param_Controls_Enable, (int id, bool on), (override));
    MOCK_METHOD(void, Param_Controls_Enable_All, (bool on), (override));
    MOCK_METHOD(void, Param_Controls_Enable_Only, (int id, bool on_id, bool on_others), (override));
    MOCK_METHOD(void, FW_Switches_Show, (const FW_Feature_Switches &sw), (override));
    MOCK_METHOD(bool, Open_Injector_Check, (), (override));
    MOCK_METHOD(int, RPM_Source_Kind, (), (override));
    MOCK_METHOD(bool, MAP_Type_Is_First, (), (override));
    MOCK_METHOD(void, Cylinder_Count_Show, (qint32 count), (override));
    MOCK_METHOD(void, Cylinder_Range_Free, (), (override));
    MOCK_METHOD(bool, TVapGP_Label_Enabled, (), (override));
    MOCK_METHOD(bool, Idle_RPM_Box_Enabled, (), (override));
    MOCK_METHOD(void, GLS_Software_Show, (const QString &text), (override));
    MOCK_METHOD(void, GLS_Volt_Show, (const QString &text), (override));
    MOCK_METHOD(QWidget *, GLS_Readouts, (), (override));
    MOCK_METHOD(void, GLS_Volt_Image_Show, (bool visible), (override));
};

// The double the binary registers at start (main.cpp).
::testing::NiceMock<Mock_CFG_Page_Link> &CFG_Page_Link_Double();

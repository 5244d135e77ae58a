#pragma once
// A double of the OBD page as the main window and the libraries below the diagnostics see it:
// installed in place of the registered builder for the life of the object.

#include "mainwindow/page_builders.h"

#include <utility>

#include <gmock/gmock.h>

class Mock_OBD_Page : public OBD_Page_Builder
{
public:
    Mock_OBD_Page() : previous_(std::exchange(Page_Builders.OBD, this)) {}
    ~Mock_OBD_Page() override { Page_Builders.OBD = previous_; }
    Mock_OBD_Page(const Mock_OBD_Page &) = delete;
    Mock_OBD_Page &operator=(const Mock_OBD_Page &) = delete;

    MOCK_METHOD(void, Build, (TForm_Orvix &), (override));
    MOCK_METHOD(void, Layout, (TForm_Orvix &), (override));
    MOCK_METHOD(void, Factors_Clear_Enable, (bool), (override));
    MOCK_METHOD(void, Factors_Clear_Click, (), (override));
    MOCK_METHOD(void, Factors_Text_Show, (const QString &), (override));
    MOCK_METHOD(void, Switch_Enable, (bool), (override));
    MOCK_METHOD(void, Switch_Untick, (), (override));
    MOCK_METHOD(void, Switches_Untick, (), (override));
    MOCK_METHOD(void, Switches_Show, (bool, bool), (override));

private:
    OBD_Page_Builder *previous_;
};

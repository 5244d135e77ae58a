#pragma once
// A double of the oscilloscope page as the main window and the libraries below the diagnostics
// see it: installed in place of the registered builder for the life of the object.

#include "mainwindow/page_builders.h"

#include <utility>

#include <gmock/gmock.h>

class Mock_OSC_Page : public OSC_Page_Builder
{
public:
    Mock_OSC_Page() : previous_(std::exchange(Page_Builders.OSC, this)) {}
    ~Mock_OSC_Page() override { Page_Builders.OSC = previous_; }
    Mock_OSC_Page(const Mock_OSC_Page &) = delete;
    Mock_OSC_Page &operator=(const Mock_OSC_Page &) = delete;

    MOCK_METHOD(void, Build, (TForm_Orvix &), (override));
    MOCK_METHOD(void, Layout, (TForm_Orvix &), (override));
    MOCK_METHOD(void, Window_Layout, (TForm_Orvix &), (override));
    MOCK_METHOD(bool, Begin_Down, (), (override));
    MOCK_METHOD(bool, Begin_Enabled, (), (override));
    MOCK_METHOD(void, Measure_Off, (), (override));
    MOCK_METHOD(void, Colors_Apply, (TForm_Orvix &), (override));

private:
    OSC_Page_Builder *previous_;
};

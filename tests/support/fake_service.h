/*
 * Gives tests control over the service functions that other libraries reach through interface
 * slots. Each mock class implements one interface, and Fake_Service holds one instance of each. A
 * test registers the instances once, sets behaviour or expectations through Service_Fakes(), runs
 * the code under test and then resets. The mocks keep no state of their own, so a call to one
 * routine does not change what another answers.
 */
#pragma once

// Test doubles of the service functions as the lower libraries see them: gmock mocks of their
// interfaces. Every routine does nothing and answers the neutral value unless a test says otherwise:
//
//     ON_CALL(Service_Fakes().Connection_Services, Log_Event).WillByDefault(Return(true));
//
// Fakes_Register registers them with the other subsystems' fakes; Fakes_Reset clears what tests
// told them. The car file's service-book cells are asked for by the configuration editor: test
// binaries that have it register that double with Service_Fakes_Car_File_Register.

#include "config/car_file_service_book_interface.h"
#include "core/loader_captions_interface.h"
#include "core/service_answers_interface.h"
#include "link/connection_services_interface.h"
#include "link/loader_link_interface.h"
#include "link/viewer_capture_interface.h"
#include "link_ui/report_live_values_interface.h"
#include "mainwindow/messenger_views_interface.h"
#include "mainwindow/service_commands_interface.h"
#include "mainwindow/service_shutdown_interface.h"
#include "mainwindow/service_timers_interface.h"
#include "mainwindow/viewer_window_capture_interface.h"

#include <QByteArray>
#include <QString>

#include <gmock/gmock.h>

#include <cstdint>

// The text routines answer a default-constructed QString, which is null and empty, until a test
// supplies one. A path given to Loader_Restore_Path_Set is not stored anywhere; a test that needs
// it has to capture the argument.
class Mock_Service_Answers : public Service_Answers_Interface
{
public:
    MOCK_METHOD(QString, Loader_Prompt, (), (override));
    MOCK_METHOD(QString, Loader_File_Name, (), (override));
    MOCK_METHOD(QString, Loader_File_Version, (), (override));
    MOCK_METHOD(QString, Loader_File_Date, (), (override));
    MOCK_METHOD(void, Loader_Restore_Path_Set, (const QString &path), (override));
    MOCK_METHOD(void, Loader_Exit, (), (override));
    MOCK_METHOD(void, Messenger_History_Clear, (), (override));
};

// Nothing ties the create and free calls together. A test that cares about their order has to
// state it, for example with InSequence.
class Mock_Loader_Captions : public Loader_Captions_Interface
{
public:
    MOCK_METHOD(void, LDR_Captions_Create, (), (override));
    MOCK_METHOD(void, LDR_Captions_Free, (), (override));
    MOCK_METHOD(void, LDR_Captions_Translate, (), (override));
};

// No routine leads to another here: Loader_Config_Restore does not bring about
// Loader_Config_Restore_Done. A test that needs such a chain has to script it.
class Mock_Loader_Link : public Loader_Link_Interface
{
public:
    MOCK_METHOD(void, LDR_Update_Check, (), (override));
    MOCK_METHOD(void, Loader_Config_Restore, (), (override));
    MOCK_METHOD(void, Loader_Config_Restore_Done, (), (override));
    MOCK_METHOD(void, Loader_Reply, (), (override));
    MOCK_METHOD(void, Loader_Link_Lost, (), (override));
    MOCK_METHOD(void, Loader_Connect, (), (override));
    MOCK_METHOD(void, Loader_Retry, (), (override));
    MOCK_METHOD(void, Loader_Show, (), (override));
};

class Mock_Viewer_Capture : public Viewer_Capture_Interface
{
public:
    MOCK_METHOD(void, Viewer_Capture_Car_ID, (), (override));
    MOCK_METHOD(void, Viewer_Capture_Tables, (), (override));
    // The frame arrives by reference and is not kept after the call, so a test that inspects it
    // later has to copy it, for example with SaveArg.
    MOCK_METHOD(void, Viewer_Frame_Save, (const QByteArray &frame), (override));
    MOCK_METHOD(void, Viewer_Reply_Save, (const QByteArray &frame), (override));
    MOCK_METHOD(void, Viewer_Data_Write, (), (override));
    MOCK_METHOD(void, Viewer_Data_Clear, (), (override));
    MOCK_METHOD(void, Viewer_Check, (), (override));
};

class Mock_Connection_Services : public Connection_Services_Interface
{
public:
    // Answers false by default. An ON_CALL or EXPECT_CALL written without an argument list matches
    // every type and text; give matchers to tell events apart.
    MOCK_METHOD(bool, Log_Event, (std::uint8_t type, const QString &text), (override));
    MOCK_METHOD(void, Messenger_Poll, (bool now), (override));
};

class Mock_Report_Live_Values : public Report_Live_Values_Interface
{
public:
    MOCK_METHOD(void, PRN_Live_Values_Fill, (), (override));
};

class Mock_Service_Commands : public Service_Commands_Interface
{
public:
    MOCK_METHOD(void, PRN_Show, (), (override));
    MOCK_METHOD(void, LDR_Open, (), (override));
    // Answers false until a test sets another result.
    MOCK_METHOD(bool, FTP_News_Show_Newest, (), (override));
};

class Mock_Service_Timers : public Service_Timers_Interface
{
public:
    MOCK_METHOD(void, FTP_Close_Timer_Start, (), (override));
    MOCK_METHOD(void, Log_Upload_Timer, (), (override));
    MOCK_METHOD(void, Master_Poll, (), (override));
};

class Mock_Service_Shutdown : public Service_Shutdown_Interface
{
public:
    MOCK_METHOD(void, Log_Files_Delete, (), (override));
    // This and the two queries below answer false by default, so a test of the closing path has to
    // make them answer true. Closing does not switch the answer back: after Return(true),
    // Log_FTP_Exists still answers true once Log_FTP_Close has been called. Code that waits for
    // the answer to change needs a test action that changes it.
    MOCK_METHOD(bool, Log_FTP_Exists, (), (override));
    MOCK_METHOD(bool, FTP_Exists, (), (override));
    MOCK_METHOD(bool, Master_FTP_Exists, (), (override));
    MOCK_METHOD(void, Log_FTP_Close, (), (override));
    MOCK_METHOD(void, FTP_Close, (), (override));
    MOCK_METHOD(void, Master_FTP_Close, (), (override));
    MOCK_METHOD(void, Master_Server_Cleanup, (), (override));
};

class Mock_Messenger_Views : public Messenger_Views_Interface
{
public:
    MOCK_METHOD(void, Messenger_History_Load, (), (override));
    MOCK_METHOD(void, Messenger_Incoming_Mark, (), (override));
    MOCK_METHOD(void, Messenger_Chat_Label_Set, (const QString &label), (override));
    MOCK_METHOD(void, Messenger_Companion_Retry, (), (override));
};

class Mock_Viewer_Window_Capture : public Viewer_Window_Capture_Interface
{
public:
    MOCK_METHOD(void, Viewer_GAS_Write, (bool mode), (override));
    MOCK_METHOD(void, Viewer_Windows_Write, (), (override));
};

// Service_Fakes_Reset clears this double although Service_Fakes_Register does not connect it. An
// expectation set on it without the separate registration stays unmet and fails at the reset.
class Mock_Car_File_Service_Book : public Car_File_Service_Book_Interface
{
public:
    MOCK_METHOD(void, PRN_Cells_Car_File_Write, (), (override));
    MOCK_METHOD(void, PRN_Cells_Car_File_Read, (), (override));
};

// The members carry the names of the slots they are registered in, so a slot and its double differ
// only by the object in front. NiceMock silences warnings about calls without an expectation, but
// once a routine has an EXPECT_CALL, a call that matches none of its expectations still fails the
// test.
struct Fake_Service
{
    testing::NiceMock<Mock_Service_Answers> Service_Answers;
    testing::NiceMock<Mock_Loader_Captions> Loader_Captions;
    testing::NiceMock<Mock_Loader_Link> Loader_Link;
    testing::NiceMock<Mock_Viewer_Capture> Viewer_Capture;
    testing::NiceMock<Mock_Connection_Services> Connection_Services;
    testing::NiceMock<Mock_Report_Live_Values> Report_Live_Values;
    testing::NiceMock<Mock_Service_Commands> Service_Commands;
    testing::NiceMock<Mock_Service_Timers> Service_Timers;
    testing::NiceMock<Mock_Service_Shutdown> Service_Shutdown;
    testing::NiceMock<Mock_Messenger_Views> Messenger_Views;
    testing::NiceMock<Mock_Viewer_Window_Capture> Viewer_Window_Capture;
    testing::NiceMock<Mock_Car_File_Service_Book> Car_File_Service_Book;
};

// Returns the same object on every call. Set expectations before running the code under test,
// since gmock does not support adding them after the mock's routines have been called.
Fake_Service &Service_Fakes();
// Registers the fakes in the service functions' slots of the libraries below the configuration
// editor.
void Service_Fakes_Register();
// Registers the double of the car file's service-book cells (binaries with the configuration
// editor; tools/fuzz links no configuration editor).
void Service_Fakes_Car_File_Register();
// Forgets what tests told the fakes.
void Service_Fakes_Reset();

/*
 * Shows the program's message window in its different kinds and checks its texts, sizes, position
 * and buttons, and how it closes. Tests go through MSG_Show, which is given no window, and then
 * look at the form that the fixture made, so there is one form at a time. The settings, the
 * language folder and the flag for a pending program close are global, and the fixture puts them
 * back. Later tests measure the laid-out text itself, to prove that long messages fit both the
 * window and the screen.
 */
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core_ui/form_msg.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/qt_print.h"
#include "support/still_picture.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// One message window as the program makes it at start-up, in English unless a test chooses
// another language.
class Message_Window : public ::testing::Test
{
protected:
    // The settings are saved before the language is changed, and the form is made last, when the
    // language and the fakes are ready.
    void SetUp() override
    {
        saved_settings = Settings;
        saved_language_dir = Language_Dir;
        Fakes_Reset();
        Window_Fakes_Reset();
        Settings.Language = QStringLiteral("English");
        Close_Pending = false;
        form = new TForm_MSG;
    }
    // The message is closed while the form still exists. LNG_Free comes last, once the language
    // setting and its folder are back, so texts loaded for one test do not reach the next.
    void TearDown() override
    {
        MSG_Close();
        delete form;
        Fakes_Reset();
        Window_Fakes_Reset();
        Settings = saved_settings;
        Language_Dir = saved_language_dir;
        Close_Pending = false;
        LNG_Free();
    }
    // A failed ASSERT leaves only this helper, not the test that called it, which is why several
    // callers check the visibility again before they read the form.
    void Show(MSG_Kinds kind, const QString &text = QString(), TColor colour = clRed)
    {
        MSG_Show(kind, text, colour);
        ASSERT_TRUE(Wait_Until([this] { return MSG_Open && form->isVisible(); }, Event_Timeout, "message window shown"));
    }
    QStringList Captions() const
    {
        QStringList captions;
        // Places without a button hold null, so they are skipped, and the captions come in the
        // order of the array.
        for (QPushButton *b : form->Buttons)
            if (b)
                captions << b->text();
        return captions;
    }
    TForm_MSG *form = nullptr;
    Settings_Class saved_settings;
    QString saved_language_dir;
};

} // namespace

TEST_F(Message_Window, QuestionShowsTwoButtonsInARow)
{
    Show(MSG_Kinds::Restore_Defaults, QString(), clGreen);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Message"));
    ASSERT_TRUE(form->Label_MSG_Text);
    EXPECT_EQ(form->Label_MSG_Text->text(), QStringLiteral("Are you sure"));
    EXPECT_EQ(form->Label_MSG_Text->font().pointSize(), 40);
    // clGreen is the darker green with 128, not Qt's green with 255.
    EXPECT_EQ(form->Label_MSG_Text->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    // 40 % of the free row: w = 40 * (405 - 2*5 - 5) / 100 = 156, row 317, first left 44.
    EXPECT_EQ(form->Buttons[0]->geometry(), QRect(44, 5, 156, 30));
    // The second button starts one gap after the first: 44 + 156 + 5 = 205.
    EXPECT_EQ(form->Buttons[1]->geometry(), QRect(205, 5, 156, 30));
    EXPECT_EQ(form->Buttons[0]->property("Tag").toInt(), MSG_Button_Yes);
    EXPECT_EQ(form->Panel_MSG_Btn->height(), 40);
    EXPECT_FALSE(form->Image_MSG->isVisible());
    EXPECT_FALSE(form->CheckBox_MSG_Not_Show->isVisible());
    EXPECT_EQ(form->Panel_MSG_Btn->y(), form->Panel_MSG_Txt->height());
}

TEST_F(Message_Window, CountdownKindShowsThePictureAndCloses)
{
    int frames = 0;
    // The drawing side moves the index on through the reference: it runs from 0 to 25 and then
    // starts again at 0. The image is transparent and has the size asked for.
    ON_CALL(Window_Fakes().Message_Spinner, Spinner_Draw).WillByDefault([&](int &index, int w, int h, const QColor &, const QColor &) {
        ++frames;
        index = index < 25 ? index + 1 : 0;
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    });
    Loader_CFG_Name = QStringLiteral("Car.cfg");
    Show(MSG_Kinds::Loader_CFG_Saved);
    ASSERT_TRUE(form->isVisible());
    // The panel is higher than the usual 40 because it holds the picture: 57 and a margin of 2
    // above and below make 61.
    EXPECT_EQ(form->Panel_MSG_Btn->height(), 61);
    EXPECT_EQ(form->Image_MSG->geometry(), QRect(2, 2, 57, 57));
    EXPECT_TRUE(form->Image_MSG->isVisible());
    // 30 % of 405 - 5 - 57 - 5: w = 101; first left = 57 + (405 - 101 - 57) / 2 = 180.
    EXPECT_EQ(form->Buttons[0]->geometry(), QRect(180, 5, 101, 30));
    EXPECT_EQ(form->Label_MSG_Text->text(), QStringLiteral("Configuration data is saved to a file\n \"Car.cfg\", \"Temp.cfg\""));
    // Neither the countdown text nor the first frame need be there when the window appears, so
    // both are waited for.
    ASSERT_TRUE(Wait_Until([this, &frames] {
        return frames > 0 && form->Label_MSG_Countdown
            && form->Label_MSG_Countdown->text().startsWith(QStringLiteral("The window will close after "));
    }, Event_Timeout, "countdown text and a spinner frame"));
    form->Buttons[0]->click();
    ASSERT_TRUE(Wait_Until([this] { return !form->isVisible(); }, Event_Timeout, "window hidden"));
    EXPECT_FALSE(MSG_Open);
    // Closing clears the button's place, so a pointer taken from the array must not be used after
    // the message is gone.
    EXPECT_EQ(form->Buttons[0], nullptr);
}

// This kind has no buttons, so its button panel is hidden and the text gets a larger font than
// that of an ordinary message.
TEST_F(Message_Window, LargeLayoutHasNoButtons)
{
    Show(MSG_Kinds::Closing, QString(), clRed);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(Captions(), QStringList());
    EXPECT_FALSE(form->Panel_MSG_Btn->isVisible());
    EXPECT_EQ(form->height(), 157);
    EXPECT_EQ(form->Label_MSG_Text->font().pointSize(), 24);
    EXPECT_EQ(form->Label_MSG_Text->text(), QStringLiteral("It closes the program ..."));
}

TEST_F(Message_Window, StripSitsBelowThePortSearchWindow)
{
    // The strip takes its left edge and width from this frame and starts at its lower edge: 150 +
    // 220 = 370.
    ON_CALL(Window_Fakes().Port_Window_Frame, Port_Window_Geometry).WillByDefault([] { return QRect(200, 150, 300, 220); });
    Show(MSG_Kinds::Port_Strip, QStringLiteral("COM3 Bluetooth"), clBlue);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->width(), 300);
    EXPECT_EQ(form->height(), 49);
    EXPECT_EQ(form->pos(), QPoint(200, 370));
    EXPECT_EQ(form->Label_MSG_Text->font().pointSize(), 12);
}

TEST_F(Message_Window, CentredOnTheMainWindow)
{
    QWidget main;
    main.setGeometry(100, 80, 800, 600);
    main.show();
    form->Main_Window = &main;
    // For this kind the text is a key of the language table, not the words to show.
    Show(MSG_Kinds::Key_Text, QStringLiteral("Error_ID"));
    // The frame counts too, so the message is centred on the window with its title bar, not on its
    // contents alone.
    const QRect over = main.frameGeometry();
    EXPECT_EQ(form->x(), over.left() + (over.width() - form->width()) / 2);
    EXPECT_EQ(form->y(), over.top() + (over.height() - form->height()) / 2);
}

// The reset runs inside the click itself, while the window stays visible for a while and hides
// later. That is why the first two checks follow the click directly and only the last one waits.
TEST_F(Message_Window, ConfirmRunsTheActionAndClosesLater)
{
    bool restored = false;
    ON_CALL(Config_Fakes().Config_Answers, CFG_Reset_Defaults).WillByDefault([&] { restored = true; });
    Default_Kind = 1;
    Show(MSG_Kinds::Restore_Defaults);
    form->Buttons[0]->click();
    EXPECT_TRUE(restored);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Wait_Until([this] { return !form->isVisible(); }, Event_Timeout, "window hidden"));
    // Default_Kind is global and the fixture does not restore it.
    Default_Kind = 0;
}

// Closing through the window system must end like an answer: the message is marked closed, its
// kind is cleared, and for a version error the program's own close becomes pending.
TEST_F(Message_Window, TitleBarCloseKeepsTheCloseRules)
{
    Show(MSG_Kinds::Version_Error);
    ASSERT_TRUE(form->isVisible());
    form->close();
    EXPECT_FALSE(MSG_Open);
    EXPECT_TRUE(Close_Pending);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::None);
}

TEST_F(Message_Window, ShowsTheChosenLanguage)
{
    // A language file as the Windows builds write it: Windows-1251, chosen in the settings.
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("Language")));
    QFile file(program.path() + QStringLiteral("/Language/Russian.lng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // After the line with the language's name, each line is a key, a blank and the text. Error_ID
    // is left out on purpose for the last check.
    file.write("Russian\r\n"
               "Error_Message \xd1\xee\xee\xe1\xf9\xe5\xed\xe8\xe5\r\n"
               "Error_Sure \xc2\xfb \xf3\xe2\xe5\xf0\xe5\xed\xfb\r\n"
               "Error_Yes \xc4\xe0\r\n"
               "Error_No \xcd\xe5\xf2\r\n");
    file.close();
    Language_Dir = program.path() + QStringLiteral("/Language");
    Settings.Language = QStringLiteral("Russian");
    Settings.Font_Charset = 204;

    Show(MSG_Kinds::Restore_Defaults);
    ASSERT_TRUE(form->isVisible());
    // The expected words are in UTF-8 and the file is not, so a match proves the conversion: the
    // first letter is 0xD1 in the file and the bytes 0xD0 0xA1 here.
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("\xd0\xa1\xd0\xbe\xd0\xbe\xd0\xb1\xd1\x89\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5"));
    EXPECT_EQ(form->Label_MSG_Text->text(), QString::fromUtf8("\xd0\x92\xd1\x8b \xd1\x83\xd0\xb2\xd0\xb5\xd1\x80\xd0\xb5\xd0\xbd\xd1\x8b"));
    EXPECT_EQ(Captions(), (QStringList{QString::fromUtf8("\xd0\x94\xd0\xb0"), QString::fromUtf8("\xd0\x9d\xd0\xb5\xd1\x82")}));

    // A key the language file lacks shows the English text.
    Show(MSG_Kinds::Key_Text, QStringLiteral("Error_ID"));
    EXPECT_EQ(form->Label_MSG_Text->text(), QStringLiteral("Configuration is changed"));
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("OK")});
}

TEST_F(Message_Window, EachKindShowsItsButtonsTextSizeAndCountdown)
{
    // Kinds 2 and 6 count down, 14, 16 and 17 have no buttons, and 9 and 13 ask their short
    // question in 40 points. Kind 15 has no row.
    const struct {
        int kind;
        QStringList captions;
        int point_size;
        bool closes_by_itself;
    } cases[] = {
        {1, {"OK"}, 16, false},         {2, {"OK"}, 16, true},          {3, {"OK"}, 16, false},
        {4, {"Yes", "No"}, 16, false},  {5, {"OK"}, 16, false},         {6, {"OK"}, 16, true},
        {7, {"OK"}, 16, false},         {8, {"OK", "Cancel"}, 14, false}, {9, {"Yes", "No"}, 40, false},
        {10, {"OK"}, 16, false},        {11, {"OK"}, 16, false},        {12, {"Yes", "No"}, 16, false},
        {13, {"Yes", "No"}, 40, false}, {14, {}, 24, false},            {16, {}, 24, false},
        {17, {}, 12, false},
    };
    for (const auto &c : cases) {
        Show(MSG_Kinds(c.kind), QStringLiteral("x"));
        ASSERT_TRUE(form->isVisible()) << c.kind;
        EXPECT_EQ(Captions(), c.captions) << c.kind;
        // The button panel is visible exactly when there are captions.
        EXPECT_EQ(form->Panel_MSG_Btn->isVisible(), !c.captions.isEmpty()) << c.kind;
        EXPECT_EQ(form->Label_MSG_Text->font().pointSize(), c.point_size) << c.kind;
        // Only the start of the countdown is awaited, not its end, which keeps the run over the
        // table short.
        if (c.closes_by_itself)
            EXPECT_TRUE(Wait_Until([this] {
                return form->Label_MSG_Countdown && form->Label_MSG_Countdown->isVisible()
                    && form->Label_MSG_Countdown->text().startsWith(QStringLiteral("The window will close after "));
            }, Event_Timeout, "countdown")) << c.kind;
        else
            EXPECT_FALSE(form->Label_MSG_Countdown && form->Label_MSG_Countdown->isVisible()) << c.kind;
        // Each row starts from a closed message, so a label or button of the previous kind cannot
        // satisfy its checks.
        MSG_Close();
    }
}

// The keyboard answers every message with buttons as a click does: the first button has the window's
// keyboard in every message, also in one that follows another, and Space, Return and the keypad's
// Enter press it alike: the message closes.
TEST_F(Message_Window, SpaceReturnAndEnterPressTheButtonThatHasTheKeyboard)
{
    const struct
    {
        MSG_Kinds kind;
        const char *text;
    } kinds[] = {
        {MSG_Kinds::Key_Text, "/home/user/Documents/ORVIX 5/Config/QV000005.cfg\nconfiguration data in this file are wrong: TS_Type 256"},
        {MSG_Kinds::Text, "x"},
        {MSG_Kinds::New_Version, "x"},
    };
    // Return and the keypad's Enter have different key codes but carry the same text, a carriage
    // return.
    const struct
    {
        const char *name;
        int key;
        const char *text;
    } keys[] = {{"Space", Qt::Key_Space, " "}, {"Return", Qt::Key_Return, "\r"}, {"Enter", Qt::Key_Enter, "\r"}};
    for (const auto &k : kinds)
        for (const auto &key : keys) {
            SCOPED_TRACE(std::string(key.name) + ", kind " + std::to_string(int(k.kind)));
            Show(k.kind, QString::fromUtf8(k.text));
            ASSERT_TRUE(form->Buttons[0]);
            // The window's keyboard goes to it whenever the window has the keyboard.
            ASSERT_EQ(form->focusWidget(), form->Buttons[0]);
            // focusWidget gives the child that would get the keys even when the window is not
            // active, so the test does not depend on a window manager handing over the focus.
            QWidget *const focused = form->focusWidget();
            QKeyEvent press(QEvent::KeyPress, key.key, Qt::NoModifier, QString::fromLatin1(key.text));
            QApplication::sendEvent(focused, &press);
            // A Qt button answers Space on the release and not on the press, so both events are
            // needed.
            QKeyEvent release(QEvent::KeyRelease, key.key, Qt::NoModifier, QString::fromLatin1(key.text));
            QApplication::sendEvent(focused, &release);
            EXPECT_TRUE(Wait_Until([this] { return !MSG_Open && !form->isVisible(); }, Event_Timeout, "the message closed"));
            MSG_Close();
        }
}

namespace {

// The car file's message of a save not made (its English text), with the file's path on its own
// line as the program shows it.
QString Save_Not_Made_Text(const QString &path)
{
    // The break is "\n\r", in that order; the label shows it as a single "\n".
    return LNG_Text(QStringLiteral("Error_CFG_Save_Not_Made")) + QStringLiteral("\n\r") + path;
}

// What the label needs to show its text whole, laid out as it lays it out (word wrap, its font).
QSize Label_Needs(const QLabel *label)
{
    // The height is practically unlimited, so the rectangle grows by as many lines as the wrapped
    // text takes. A word with no place to break makes it wider than the label, so a path that is
    // cut off shows up in the width. The flags must match the label's own layout, or the measure
    // means nothing.
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::AlignCenter | Qt::TextWordWrap, label->text())
        .size();
}

// The text the label shows, without the breaks it may be given inside a long word.
QString Shown_Text(const QLabel *label)
{
    // 0x200B is the zero-width space: it is invisible but lets a line break there. Without it the
    // text can be compared with the original path.
    QString text = label->text();
    text.remove(QChar(0x200B));
    return text;
}

} // namespace

// Any text shows whole: the window grows for the lines and widens for a long path (a path longer
// than the screen breaks anywhere), up to the work area, where a smaller font takes the rest; the
// buttons stay whole below the text, and a short text keeps the window's own size.
TEST_F(Message_Window, AnyTextShowsWholeLongPathsToo)
{
    const QString config = QStringLiteral("/home/user/Documents/ORVIX 5/Config/");
    QString deep = QStringLiteral("/home/user");
    // The path starts with 10 characters and grows by 42 each time, so it ends at 640, with no
    // blank in it where a line could break.
    while (deep.size() < 600)
        deep += QStringLiteral("/a_folder_of_the_workshop_with_a_long_name");
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("Line %1 of a message that has very many lines").arg(i + 1);
    const struct
    {
        const char *name;
        MSG_Kinds kind;
        QString text;
        bool own_size;
    } rows[] = {
        {"a short text", MSG_Kinds::Text, QStringLiteral("x"), true},
        {"a save not made, a car file of the usual name", MSG_Kinds::Text, Save_Not_Made_Text(config + "QV000005.cfg"), false},
        {"a save not made, a long path", MSG_Kinds::Text,
         Save_Not_Made_Text(config + "Workshop_customers_2026/Volkswagen_Golf_VII_1.4_TSI_LPG_sequential_QV000005.cfg"), false},
        {"a save not made, a path wider than the screen", MSG_Kinds::Text, Save_Not_Made_Text(deep + "/QV000005.cfg"), false},
        {"a question's large font", MSG_Kinds::Restore_Defaults, QString(), true},
        {"more lines than the screen holds", MSG_Kinds::Text, many.join(QStringLiteral("\n\r")), false},
        {"a countdown under a long text", MSG_Kinds::Text_Auto_Close, Save_Not_Made_Text(config + "QV000005.cfg"), false},
    };
    // The work area leaves out the desktop's panels, so it may be smaller than the screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Show(row.kind, row.text);
        ASSERT_TRUE(form->Label_MSG_Text);
        const QLabel *label = form->Label_MSG_Text;
        // Only these two kinds show the given text as it is; the question brings its own, so there
        // is nothing to compare it with.
        if (row.kind == MSG_Kinds::Text || row.kind == MSG_Kinds::Text_Auto_Close) {
            QString expected = row.text;
            expected.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
            EXPECT_EQ(Shown_Text(label), expected);
        }
        const QSize needs = Label_Needs(label);
        EXPECT_LE(needs.width(), label->width()) << label->text().size();
        EXPECT_LE(needs.height(), label->height()) << "the last line cut";
        EXPECT_TRUE(form->Panel_MSG_Txt->rect().contains(label->geometry()));
        // The panel's position is relative to its parent, so its corner is mapped to the window
        // before the two rectangles are compared.
        EXPECT_TRUE(form->rect().contains(QRect(form->Panel_MSG_Txt->mapTo(form, QPoint()), form->Panel_MSG_Txt->size())));
        for (QPushButton *button : form->Buttons)
            if (button) {
                const QRect at(button->mapTo(form, QPoint()), button->size());
                EXPECT_TRUE(form->rect().contains(at)) << "the button inside the window";
                // The text panel starts at the window's top, so its height is also the line below
                // which the buttons must lie.
                EXPECT_GE(at.top(), form->Panel_MSG_Txt->height()) << "the button below the text";
            }
        EXPECT_LE(form->width(), area.width());
        EXPECT_LE(form->height(), area.height());
        EXPECT_TRUE(area.contains(form->geometry())) << "on the work area";
        if (row.own_size) {
            EXPECT_EQ(form->width(), 405);
            // A short text must not have been given any breaks: with the zero-width spaces removed
            // it is still the same.
            EXPECT_EQ(label->text(), Shown_Text(label));
        }
        MSG_Close();
    }
}

// On an X server: the save not made with a long path, whole (picture save_not_made.png).
TEST_F(Message_Window, XvfbSaveNotMadePicture)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    // The picture is made only when the variable names a folder and the platform is X11; on other
    // platforms, or without the folder, the test is skipped and does not fail.
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    Show(MSG_Kinds::Text,
         Save_Not_Made_Text(QStringLiteral("/home/user/Documents/ORVIX 5/Config/Workshop_customers_2026/"
                                           "Volkswagen_Golf_VII_1.4_TSI_LPG_sequential_QV000005.cfg")));
    // The window handle may be null until the native window exists, so it is tested first. Being
    // exposed means that the window is on the screen and can be painted.
    ASSERT_TRUE(Wait_Until([this] { return form->windowHandle() && form->windowHandle()->isExposed(); }, Event_Timeout,
                           "the message on the screen"));
    bool still = false;
    const QImage picture = Still_Picture(form, &still, Grab_Area::Widget, "the message");
    EXPECT_TRUE(still);
    EXPECT_TRUE(picture.save(out + QStringLiteral("/save_not_made.png")));
    // The same measure as in the table test, here with the fonts of the X server.
    const QSize needs = Label_Needs(form->Label_MSG_Text);
    EXPECT_LE(needs.height(), form->Label_MSG_Text->height());
    EXPECT_LE(needs.width(), form->Label_MSG_Text->width());
}

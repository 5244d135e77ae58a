#pragma once
// The update and newsletter pop-up and the service behind it: it connects to the maker's server,
// merges the server's index into the local one, fetches new entries one by one (each verified), and
// offers the newest unseen one in a small window that slides up at the work area's bottom-right.
// Every network step runs on an FTP session's worker; the window thread only reacts to results.

#include "core_ui/form_base.h"
#include "service/ftp_index.h"
#include "service/ftp_session.h"
#include "service/ftp_walk.h"

#include <QMargins>
#include <QRect>
#include <QString>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

// Where the pop-up stands with `shown` pixels of its panel risen above the work area's bottom: its
// frame (the window's own rectangle widened by `frame`, the window manager's border, none without
// one) stands at the work area's right edge with its bottom on the work area's bottom. Below one
// pixel the window keeps one, just under the work area.
QRect FTP_Popup_Place(const QRect &area, const QMargins &frame, int shown);

class TForm_FTP : public TForm_Base
{
public:
    explicit TForm_FTP(QWidget *parent = nullptr);
    ~TForm_FTP() override;

    QWidget *Panel_FTP = nullptr;
    QLabel *Image_FTP_Caption = nullptr;
    QLabel *Image_FTP_Caption_BG = nullptr;
    QLabel *Label_FTP_Caption = nullptr;
    QLabel *Label_FTP_MSG = nullptr;
    QProgressBar *Gauge_FTP_Download = nullptr;
    QPushButton *Button_FTP_Yes = nullptr;
    QPushButton *Button_FTP_No = nullptr;
    QTimer *Timer_FTP_Show = nullptr;
    QTimer *Timer_FTP_Close = nullptr;
    QTimer *Timer_FTP_Error = nullptr;

    // State.
    bool FTP_News_Mode = false;
    FTP_Mode_Values Mode;
    QString FTP_Local_Dir; // Program_Dir/<folder> (no trailing "/")
    int FTP_Popup_Type = 0;
    bool FTP_Popup_Shown = false;
    int FTP_Popup_Target_Height = 0;
    int FTP_Close_Count = 0;
    bool FTP_Download_Active = false;
    quint8 FTP_Failure_Count = 0;
    int FTP_Offer_Number = 0;
    QString FTP_Popup_Text;
    QString FTP_Language_Code = QStringLiteral("EN");
    int FTP_Language_Row = 0;

    void FTP_Texts_Load();
    void FTP_Mode_Set(bool news);
    void FTP_Close_Timer_Start();
    void FTP_Check_Start();
    void FTP_Popup_Show(int type, const QString &text, bool show);
    void FTP_Later();
    void FTP_Offer_Open();
    bool FTP_News_Show_Newest();
    void FTP_Close();
    bool FTP_Exists() const { return session_ != nullptr; }
    bool FTP_Language_From_System();
    bool FTP_Language_By_Name(const QString &name);

private:
    enum class Purpose { Check, Download };
    enum class Step {
        None,
        Walk, // to the mode's folder (walk_)
        Merge_Size,
        Merge_Get,
        Next_Size,
        Current_Size,
        Current_Get
    };
    void FTP_Layout_Init();
    void FTP_Popup_Layout(int type);
    void Timer_FTP_ShowTimer();
    // The slide goes by its own count of the risen height, never by the geometry read back: a
    // window manager answers a move or a resize later, or not as asked, while the window slides.
    // At the end the whole offer is placed, and put back where a late answer of the window manager
    // took it elsewhere (a few times at most, so as never to fight one that refuses).
    void Popup_Place(int shown);
    void Popup_Place_Keep();
    bool event(QEvent *event) override;
    int slide_height_ = 0;
    QRect kept_place_; // the place the offer stands at once its slide has ended; null while it slides
    int place_repairs_ = 0;
    bool repair_due_ = false;
    void Timer_FTP_CloseTimer();
    void FTP_Close_Timer_Expired();
    // The close delay ticks every 100 ms only while the pop-up shows its count going down (type 6);
    // otherwise the timer runs once for all the ticks left. Close_Delay_Plan starts it for the
    // count and type of now; Close_Delay_Due is its time-out.
    void Close_Delay_Plan();
    void Close_Delay_Due();
    bool close_burst_ = false;
    void Next_Step_Of_Type();
    void FTP_Connect(Purpose purpose);
    void Connected();
    void Connect_Quiet_Failure();
    void Walk_On(const Ftp_Session::Result &r);
    bool Address_Wait(Purpose purpose);
    void FTP_Index_Merge_Start();
    void FTP_Index_Merge_Finish();
    void FTP_Download_Next();
    void FTP_Download_Current();
    void FTP_Download_Finished(const Ftp_Session::Result &r);
    void FTP_Offer_Next();
    void FTP_Failure(bool show);
    void On_Result(const Ftp_Session::Result &r);
    void Drop_Session();
    bool Index_Load(Ini_File &index) const;
    bool Index_Save(const Ini_File &index) const;
    QString Index_Path() const;
    void Form_Close();

    std::unique_ptr<Ftp_Session> session_;
    Step step_ = Step::None;
    FTP_Dir_Walk walk_;
    Purpose purpose_ = Purpose::Check;
    int current_ = 0;      // local entry being fetched
    FTP_Entry current_entry_;
    QMetaObject::Connection address_wait_; // waiting for the address lookup's end
};
extern TForm_FTP *Form_FTP;

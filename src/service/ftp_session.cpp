/*
 * Runs FTP operations and HTTP fetches through libcurl on one detached worker thread per session.
 * A public call checks its arguments, builds a URL and hands a job to Start, which puts it into
 * the Shared block and wakes Worker. Worker takes it out, lets Run_Job drive the transfer, and
 * queues the result back to the session's thread, where Deliver frees the session for its next
 * job. Shared is owned by both sides, so it outlives whichever ends first. Its Mutex guards the
 * job slot, the receiver pointer and the multi handle, and is not held during a transfer.
 */
#include "service/ftp_session.h"

#include "core/file_routines.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>

#include <curl/curl.h>
#include <arpa/inet.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>

namespace {

// A listing or a web answer larger than this is not what any peer of the program sends.
constexpr qint64 Memory_Answer_Limit = 4 * 1024 * 1024;

std::mutex Workers_Mutex;
std::condition_variable Workers_Done;
// Raised by the session's constructor and lowered by Worker as its last act, both under
// Workers_Mutex; the threads are detached, so this count is the way to learn that they have ended.
int Workers_Running = 0;

// The transfer library is opened when the first session is made, not with the program: it and
// the libraries it brings (TLS, Kerberos, LDAP, compression, ...) would otherwise be loaded and
// relocated at every start, before the main window shows. Its headers give the routines' types.
struct Curl_Api
{
    bool Loaded = false;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_reset) easy_reset = nullptr;
    // A variadic function: the arguments are passed as they stand, without conversion to the type
    // an option expects. Numbers must therefore be written as long (1L, static_cast<long>) or
    // curl_off_t, as Run_Job does.
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
};

// Leaves Loaded false when the library cannot be opened, a symbol is missing or the global
// initialisation fails. Callers must look at Loaded before they use a routine, since the pointers
// may be null.
Curl_Api Curl_Open()
{
    Curl_Api api;
    void *library = nullptr;
    for (const char *name : {"libcurl.so.4", "libcurl.so"})
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)))
            break;
    if (!library)
        return api;
    bool all = true;
    const auto take = [&](auto &routine, const char *symbol) {
        // The target type comes from the member passed in, so a new routine needs a member in
        // Curl_Api and one more take line. One null result turns all to false for good, and
        // global_init is then not called.
        routine = reinterpret_cast<std::remove_reference_t<decltype(routine)>>(dlsym(library, symbol));
        all = all && routine;
    };
    take(api.global_init, "curl_global_init");
    take(api.easy_init, "curl_easy_init");
    take(api.easy_cleanup, "curl_easy_cleanup");
    take(api.easy_reset, "curl_easy_reset");
    take(api.easy_setopt, "curl_easy_setopt");
    take(api.easy_getinfo, "curl_easy_getinfo");
    take(api.easy_strerror, "curl_easy_strerror");
    take(api.slist_append, "curl_slist_append");
    take(api.slist_free_all, "curl_slist_free_all");
    take(api.multi_init, "curl_multi_init");
    take(api.multi_cleanup, "curl_multi_cleanup");
    take(api.multi_add_handle, "curl_multi_add_handle");
    take(api.multi_remove_handle, "curl_multi_remove_handle");
    take(api.multi_perform, "curl_multi_perform");
    take(api.multi_info_read, "curl_multi_info_read");
    take(api.multi_poll, "curl_multi_poll");
    take(api.multi_wakeup, "curl_multi_wakeup");
    // The library stays open for the rest of the run; one without every routine is not used.
    api.Loaded = all && api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return api;
}

// The library's routines, opened and initialised once (the first call may come from any thread).
const Curl_Api &Curl()
{
    static const Curl_Api api = Curl_Open();
    return api;
}

// Called from the session's constructor, so the cost of loading falls there and the library's
// state is settled before that session's worker starts.
void Curl_Init_Once()
{
    (void)Curl();
}

bool Has_Control(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// Encodes a slash, a percent sign or a blank within a name, so that it stays one path segment of
// the URL: "a b#1" becomes "a%20b%231".
QByteArray Url_Segment(const QString &segment)
{
    return QUrl::toPercentEncoding(segment);
}

} // namespace

bool IPv6_Address_Text(const QString &text)
{
    // A zone needs an address before it and a name after it. An empty text is refused here too:
    // indexOf gives -1, which equals size() - 1. The zone name itself is not checked, as inet_pton
    // knows no zones and gets the part before the "%".
    const qsizetype zone = text.indexOf(QLatin1Char('%'));
    if (zone == 0 || zone == text.size() - 1)
        return false;
    const QByteArray address = (zone < 0 ? text : text.left(zone)).toLatin1();
    in6_addr parsed;
    return inet_pton(AF_INET6, address.constData(), &parsed) == 1;
}

// Works on copies and writes host and port at the very end, so they keep their values on failure.
// The number of colons tells the forms apart: none is a plain host, one splits host from port,
// more must be a bare IPv6 address, which then takes port 21.
bool Ftp_Address_Parse(const QString &address, QString &host, int &port)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || Has_Control(text) || text.contains(QLatin1Char(' ')) || text.contains(QLatin1Char('/')) ||
        text.contains(QLatin1Char('@')) || text.contains(QLatin1Char('\\')))
        return false;
    QString h = text;
    int p = 21;
    // "[v6]:port", "v6" bare, "host:port"
    if (h.startsWith(QLatin1Char('['))) {
        // For "[::1]:2121" close is 4, rest is ":2121", the host becomes "::1" and the port 2121.
        // With nothing after the bracket the port stays 21; anything other than a colon and a
        // number is refused.
        const int close = h.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        const QString rest = h.mid(close + 1);
        h = h.mid(1, close - 1);
        if (!rest.isEmpty()) {
            bool ok = false;
            p = rest.startsWith(QLatin1Char(':')) ? rest.mid(1).toInt(&ok) : 0;
            if (!ok)
                return false;
        }
    } else if (h.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        p = h.section(QLatin1Char(':'), 1).toInt(&ok);
        h = h.section(QLatin1Char(':'), 0, 0);
        if (!ok)
            return false;
    } else if (h.count(QLatin1Char(':')) > 1 && !IPv6_Address_Text(h)) {
        return false;
    }
    // Catches what parsed as a number but is no port, such as "host:0" or "host:70000", and an
    // address without a host, such as ":21" or "[]".
    if (h.isEmpty() || p < 1 || p > 65535)
        return false;
    host = h;
    port = p;
    return true;
}

// ---- The worker ------------------------------------------------------------------------------------

struct Ftp_Session::Shared
{
    struct Job
    {
        Operation Op = Operation::None;
        QString Url;
        QString Local_Path;
        QString Command; // a command sent after reaching the folder (MKD, DELE)
        qint64 Max_Bytes = -1; // an upload's most bytes (-1: the whole file)
        File_Links Links = File_Links::Followed; // a link at Local_Path, for an upload
    };

    std::mutex Mutex;
    std::condition_variable Wake;
    Ftp_Session *Receiver = nullptr; // null once the session is gone
    bool Has_Job = false;
    bool Quit = false;
    // Atomic because Progress_Callback and the transfer loop read it without taking Mutex. It
    // concerns the current job only and is cleared for the next, whereas Quit stays set once
    // raised.
    std::atomic<bool> Cancel{false};
    CURLM *Multi = nullptr; // the worker's; woken through it while it waits on the network
    Job Pending;
    Ftp_Endpoint Endpoint;

    // The worker may be waiting in multi_poll or on the condition variable, and the caller cannot
    // tell which, so both are woken. The caller must hold Mutex: Worker clears Multi under it
    // before freeing the handle.
    void Wake_Worker()
    {
        // under Mutex
        if (Multi)
            Curl().multi_wakeup(Multi);
        Wake.notify_all();
    }
};

namespace {

// The state of one running transfer, living on Run_Job's stack and handed to the callbacks as
// their user pointer. What is received goes to File when that is set, otherwise into Memory.
struct Transfer
{
    Ftp_Session::Shared *Shared = nullptr;
    QByteArray Memory;
    QFile *File = nullptr;
    QFile *Source = nullptr;
    qint64 Source_Left = -1; // what an upload may still read (-1: to the file's end)
    bool Over_Limit = false;
    std::atomic<qint64> Done{0};
    std::atomic<qint64> Total{0};
};

// Returning fewer bytes than were offered makes the library end the transfer with a write error;
// that is how a failed disk write and an oversized answer both stop it. Over_Limit lets Run_Job
// tell the second from the first.
size_t Write_Callback(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const qint64 n = static_cast<qint64>(size * count);
    if (t->File)
        return t->File->write(data, n) == n ? size * count : 0;
    if (t->Memory.size() + n > Memory_Answer_Limit) {
        t->Over_Limit = true;
        return 0;
    }
    t->Memory.append(data, n);
    return size * count;
}

// Returning 0 means the end of the upload. With Source_Left at 10 and a buffer of 16384 bytes the
// first call reads 10 and the next one 0, even if the file has grown meanwhile. A read error
// aborts the transfer instead of passing for its end.
size_t Read_Callback(char *buffer, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    if (!t->Source)
        return 0;
    qint64 want = static_cast<qint64>(size * count);
    if (t->Source_Left >= 0)
        want = std::min(want, t->Source_Left);
    const qint64 n = want > 0 ? t->Source->read(buffer, want) : 0;
    if (n > 0 && t->Source_Left >= 0)
        t->Source_Left -= n;
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

// A job moves its data in one direction, so the sum of both counters is the number of bytes moved.
// A return value other than 0 makes the library abort, which lets a cancel take effect inside
// multi_perform as well.
int Progress_Callback(void *user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    auto *t = static_cast<Transfer *>(user);
    t->Done = static_cast<qint64>(dlnow + ulnow);
    t->Total = static_cast<qint64>(dltotal + ultotal);
    return t->Shared->Cancel ? 1 : 0;
}

} // namespace

namespace {

using Op = Ftp_Session::Operation;

void Post_Progress(Ftp_Session::Shared &shared, qint64 done, qint64 total);
void Post_Result(Ftp_Session::Shared &shared, const Ftp_Session::Result &result);

// Carries out one job from start to end on the worker thread. Trouble with the local file returns
// before the handle joins multi, so nothing needs undoing on the network side. From
// multi_add_handle on, each way out of the loop passes through the removal of the handle and the
// clean-up below it.
Ftp_Session::Result Run_Job(Ftp_Session::Shared &shared, CURLM *multi, CURL *easy, const Ftp_Session::Shared::Job &job)
{
    using Clock = std::chrono::steady_clock;
    Ftp_Session::Result result;
    result.Op = job.Op;
    // Read without Mutex: the constructor sets it before the thread starts, and nothing changes it
    // later.
    const Ftp_Endpoint &e = shared.Endpoint;

    Transfer t;
    t.Shared = &shared;
    QFile target;
    QFile source;
    // Beside the final name, so the rename at the end stays within one folder and does not have to
    // copy the data. Only a Get creates this file.
    const QString temp_path = job.Local_Path + QLatin1String(".ftp-part");
    if (job.Op == Op::Get) {
        if (QFileInfo::exists(job.Local_Path)) {
            result.Error = QStringLiteral("the local file exists");
            return result;
        }
        if (!File_Create_Regular(temp_path, target)) {
            result.Error = QStringLiteral("the local file cannot be written");
            return result;
        }
        t.File = &target;
    }
    if (job.Op == Op::Put || job.Op == Op::Append) {
        if (File_Open_Regular(job.Local_Path, source, QIODevice::ReadOnly, nullptr, job.Links) != File_Read_Result::Read) {
            result.Error = QStringLiteral("the local file cannot be read");
            return result;
        }
        t.Source = &source;
        // The limit is fixed from the size at this moment and is also the length announced to the
        // server: with Max_Bytes 1000 and a file of 600 bytes, 600 are sent. A limit of 0 sends
        // nothing.
        if (job.Max_Bytes >= 0)
            t.Source_Left = std::min(job.Max_Bytes, source.size());
    }

    // Drops the options of the previous job, among them its pointers to that job's error buffer
    // and Transfer, which no longer exist. Open connections survive a reset, so the next FTP job
    // can go on with the same login.
    Curl().easy_reset(easy);
    char error_text[CURL_ERROR_SIZE] = {};
    const QByteArray url = job.Url.toUtf8();
    const QByteArray user = e.User.toUtf8();
    const QByteArray password = e.Password.toUtf8();
    Curl().easy_setopt(easy, CURLOPT_URL, url.constData());
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, error_text);
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(e.Timeout_ms));
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, Write_Callback);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    Curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    Curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, Progress_Callback);
    Curl().easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl_slist *commands = nullptr;
    if (job.Op == Op::Http_Get) {
        // Both the first request and the redirects are held to the web schemes, and the account is
        // not set in this branch, so it does not go to a web server.
        Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
        Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    } else {
        Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
        Curl().easy_setopt(easy, CURLOPT_USERNAME, user.constData());
        Curl().easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
        // This option counts whole seconds, so the time-out is rounded up: 4000 ms gives 4 and
        // 4001 gives 5. Rounding down would turn 500 ms into 0, which does not stand for a short
        // wait.
        Curl().easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>((e.Timeout_ms + 999) / 1000));
        Curl().easy_setopt(easy, CURLOPT_FTP_USE_EPSV, 1L);
        switch (job.Op) {
        case Op::Login:
        case Op::Change_Dir:
        case Op::Size:
            // Without a body the library connects, logs in and enters the folders of the URL but
            // transfers nothing, which is all that Login and Change_Dir need. For a file's URL it
            // also asks for the size.
            Curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case Op::Make_Dir:
        case Op::Delete:
            Curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
            // slist_append copies the text, so the temporary may go. The list itself is used by
            // the transfer and must not be freed before the handle has been removed from multi.
            commands = Curl().slist_append(commands, job.Command.toUtf8().constData());
            Curl().easy_setopt(easy, CURLOPT_POSTQUOTE, commands);
            break;
        case Op::Put:
        case Op::Append:
            Curl().easy_setopt(easy, CURLOPT_UPLOAD, 1L);
            Curl().easy_setopt(easy, CURLOPT_READFUNCTION, Read_Callback);
            Curl().easy_setopt(easy, CURLOPT_READDATA, &t);
            Curl().easy_setopt(easy, CURLOPT_INFILESIZE_LARGE,
                               static_cast<curl_off_t>(t.Source_Left >= 0 ? t.Source_Left : source.size()));
            if (job.Op == Op::Append)
                Curl().easy_setopt(easy, CURLOPT_APPEND, 1L);
            break;
        default:
            break;
        }
    }

    Curl().multi_add_handle(multi, easy);
    const auto silence = std::chrono::milliseconds(e.Timeout_ms);
    // The silence clock starts here and restarts whenever the byte count changes. Connecting and
    // logging in move no counted bytes, so they too must be over within one time-out, measured
    // from the start. A long transfer may take any time as long as bytes keep coming.
    auto last_activity = Clock::now();
    qint64 last_done = -1;
    // Set one second back so that the first bytes are reported at once; after that reports are at
    // least 50 ms apart, to keep the receiver's event queue short.
    auto last_post = Clock::now() - std::chrono::seconds(1);
    CURLcode code = CURLE_OK;
    bool finished = false;
    for (;;) {
        int running = 0;
        Curl().multi_perform(multi, &running);
        int left = 0;
        // The result of the transfer comes only through these messages. If nothing is running and
        // no message came, finished stays false and the job ends as "the transfer stopped".
        while (CURLMsg *msg = Curl().multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE) {
                code = msg->data.result;
                finished = true;
            }
        if (finished || running == 0)
            break;
        if (shared.Cancel) {
            result.Cancelled = true;
            break;
        }
        const auto now = Clock::now();
        const qint64 done = t.Done;
        if (done != last_done) {
            last_done = done;
            last_activity = now;
            if (done > 0 && now - last_post >= std::chrono::milliseconds(50)) {
                last_post = now;
                Post_Progress(shared, done, t.Total);
            }
        } else if (now - last_activity >= silence) {
            result.Timed_Out = true;
            break;
        }
        // Returns early on network activity or a wake-up from Wake_Worker. The 50 ms bound brings
        // the loop back to its silence check when neither comes.
        Curl().multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    Curl().multi_remove_handle(multi, easy);
    Curl().slist_free_all(commands);
    // Covers a cancel that made Progress_Callback abort, where the loop ended by a message and not
    // by its own check. It also means that a cancel arriving just as the transfer completes is
    // reported as cancelled, and Ok stays false.
    if (shared.Cancel)
        result.Cancelled = true;

    if (result.Cancelled)
        result.Error = QStringLiteral("cancelled");
    else if (result.Timed_Out)
        result.Error = QStringLiteral("time-out");
    else if (!finished)
        result.Error = QStringLiteral("the transfer stopped");
    else if (code == CURLE_OK)
        result.Ok = true;
    else if (t.Over_Limit)
        result.Error = QStringLiteral("the answer is too large");
    else
        result.Error = QString::fromUtf8(error_text[0] ? error_text : Curl().easy_strerror(code));

    // A file that is not there is an answer and no failure: Ok is set and Size stays -1. The same
    // pair comes back when the server tells no size, so the caller cannot tell the two apart.
    if (job.Op == Op::Size) {
        curl_off_t length = -1;
        if (result.Ok && Curl().easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            result.Size = length;
        else if (finished && code == CURLE_REMOTE_FILE_NOT_FOUND) {
            result.Ok = true;
            result.Error.clear();
        }
    }
    // The library counts any complete HTTP answer as a success, a 404 page included, so the status
    // decides here. An answer refused this way leaves Data empty.
    if (job.Op == Op::Http_Get && result.Ok) {
        long status = 0;
        Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) {
            result.Ok = false;
            result.Error = QStringLiteral("HTTP status %1").arg(status);
        }
    }
    if (job.Op == Op::Get) {
        // Buffered bytes can still fail to reach the disk, for instance when it is full, so the
        // flush has to succeed before the file gets its final name. The target is looked for once
        // more because it may have appeared during the transfer. On any failure the partial file
        // is removed.
        const bool written = target.flush();
        target.close();
        if (result.Ok && (!written || QFileInfo::exists(job.Local_Path) || !QFile::rename(temp_path, job.Local_Path))) {
            result.Ok = false;
            result.Error = QStringLiteral("the local file cannot be written");
        }
        if (!result.Ok)
            File_Remove_Regular(temp_path);
    }
    if (result.Ok && (job.Op == Op::List || job.Op == Op::Http_Get))
        result.Data = t.Memory;
    return result;
}

// The thread's whole life: it makes its handles, serves jobs one after another until Quit, then
// frees them. It holds its own reference to Shared, so it can finish after the session has been
// destroyed. The handles are kept between jobs, which keeps the control connection open.
void Worker(std::shared_ptr<Ftp_Session::Shared> shared)
{
    // Without the transfer library every job ends with "no transfer library".
    CURLM *multi = Curl().Loaded ? Curl().multi_init() : nullptr;
    CURL *easy = Curl().Loaded ? Curl().easy_init() : nullptr;
    {
        std::lock_guard lock(shared->Mutex);
        shared->Multi = multi;
    }
    for (;;) {
        Ftp_Session::Shared::Job job;
        {
            std::unique_lock lock(shared->Mutex);
            // Testing the flags under the lock means a job stored before the wait begins is not
            // missed. Quit is looked at first, so a job still waiting when the session goes is
            // dropped.
            shared->Wake.wait(lock, [&] { return shared->Has_Job || shared->Quit; });
            if (shared->Quit)
                break;
            // Copied out so that the transfer runs without Mutex; otherwise Cancel and the
            // destructor would block until it ended.
            job = shared->Pending;
            shared->Has_Job = false;
        }
        Ftp_Session::Result result;
        if (multi && easy)
            result = Run_Job(*shared, multi, easy, job);
        else {
            result.Op = job.Op;
            result.Error = QStringLiteral("no transfer library");
        }
        // Must come before the result is posted. Once that is delivered the session may start and
        // cancel another job, and a later reset would wipe out that cancel.
        shared->Cancel = false;
        Post_Result(*shared, result);
    }
    {
        // Cleared before multi_cleanup, so that Wake_Worker cannot reach a freed handle.
        std::lock_guard lock(shared->Mutex);
        shared->Multi = nullptr;
    }
    if (easy)
        Curl().easy_cleanup(easy);
    if (multi)
        Curl().multi_cleanup(multi);
    std::lock_guard lock(Workers_Mutex);
    --Workers_Running;
    Workers_Done.notify_all();
}

// Holding Mutex keeps the receiver alive while the call is queued, since the destructor needs the
// same lock to clear Receiver. Calls still queued when the session is destroyed are discarded by
// Qt.
void Post_Progress(Ftp_Session::Shared &shared, qint64 done, qint64 total)
{
    std::lock_guard lock(shared.Mutex);
    if (Ftp_Session *receiver = shared.Receiver)
        QMetaObject::invokeMethod(
            receiver, [receiver, done, total] { emit receiver->Progress(done, total); }, Qt::QueuedConnection);
}

} // namespace


namespace {
// The result is captured by value, as the worker's copy is gone by the time the queued call runs
// on the session's thread.
void Post_Result(Ftp_Session::Shared &shared, const Ftp_Session::Result &result)
{
    std::lock_guard lock(shared.Mutex);
    if (Ftp_Session *receiver = shared.Receiver)
        QMetaObject::invokeMethod(
            receiver, [receiver, result] { Ftp_Session_Deliver(receiver, result); }, Qt::QueuedConnection);
}
} // namespace

// ---- The session -----------------------------------------------------------------------------------

Ftp_Session::Ftp_Session(const Ftp_Endpoint &endpoint, QObject *parent)
    : QObject(parent), endpoint_(endpoint), shared_(std::make_shared<Shared>())
{
    // Lets Result be carried as an argument of queued signal connections.
    qRegisterMetaType<Ftp_Session::Result>();
    Curl_Init_Once();
    shared_->Receiver = this;
    shared_->Endpoint = endpoint;
    {
        // Counted before the thread exists: if the worker did it itself, Ftp_Workers_Wait could
        // see 0 and return before the thread had begun.
        std::lock_guard lock(Workers_Mutex);
        ++Workers_Running;
    }
    std::thread(Worker, shared_).detach();
}

Ftp_Session::~Ftp_Session()
{
    // Receiver is cleared under the lock while the object is still whole, so no later post can
    // reach it. Cancel ends a running transfer and Quit ends the thread, even if Worker has just
    // reset Cancel.
    std::lock_guard lock(shared_->Mutex);
    shared_->Receiver = nullptr;
    shared_->Quit = true;
    shared_->Cancel = true;
    shared_->Wake_Worker();
}

// Decides whether a name may stand for one entry of the current folder. Make_Dir and Delete put it
// unencoded into an FTP command, which a line break would end, hence the test for control
// characters. A colon in second place is refused as a drive prefix: "C:x" fails, "ab:c" passes.
bool Ftp_Session::Plain_Name(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !Has_Control(name) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !(name.size() >= 2 && name.at(1) == QLatin1Char(':'));
}

QString Ftp_Session::Folder_Url(const QStringList &dir) const
{
    QString host = endpoint_.Host;
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    QString url = QStringLiteral("ftp://%1:%2/").arg(host).arg(endpoint_.Port);
    for (const QString &segment : dir)
        url += QString::fromLatin1(Url_Segment(segment)) + QLatin1Char('/');
    return url;
}

bool Ftp_Session::Start(Operation op, const QString &url, const QString &local_path, const QString &command,
                        qint64 max_bytes, File_Links links)
{
    // busy_ belongs to the session's thread and stays set until Deliver, so the single Pending
    // slot cannot be overwritten. Clearing Cancel below removes one that came after the last job
    // had ended but before its result was delivered.
    if (busy_)
        return false;
    busy_ = true;
    std::lock_guard lock(shared_->Mutex);
    shared_->Pending = Shared::Job{op, url, local_path, command, max_bytes, links};
    shared_->Has_Job = true;
    shared_->Cancel = false;
    shared_->Wake_Worker();
    return true;
}

bool Ftp_Session::Login()
{
    return Start(Operation::Login, Folder_Url({}), {}, {});
}

bool Ftp_Session::Change_Dir(const QString &folder)
{
    // busy_ is tested here as well as in Start, because pending_dir_ is set before Start is called
    // and must not change under a folder change that is still running.
    if (busy_ || folder.isEmpty() || Has_Control(folder) || folder.contains(QLatin1Char('\\')))
        return false;
    // The path is worked out locally: from "a/b", "../x" gives "a/x", and ".." in the start folder
    // stays there. Each later job puts the whole folder into its URL and does not rely on where
    // the server stands.
    QStringList dir = folder.startsWith(QLatin1Char('/')) ? QStringList() : dir_;
    for (const QString &segment : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".."))
            dir.isEmpty() ? void() : dir.removeLast();
        else if (segment != QLatin1String("."))
            dir.append(segment);
    }
    pending_dir_ = dir;
    return Start(Operation::Change_Dir, Folder_Url(dir), {}, {});
}

bool Ftp_Session::Make_Dir(const QString &name)
{
    return Plain_Name(name) && Start(Operation::Make_Dir, Folder_Url(dir_), {}, QStringLiteral("MKD ") + name);
}

bool Ftp_Session::List()
{
    return Start(Operation::List, Folder_Url(dir_), {}, {});
}

bool Ftp_Session::Size(const QString &name)
{
    return Plain_Name(name) && Start(Operation::Size, Folder_Url(dir_) + QString::fromLatin1(Url_Segment(name)), {}, {});
}

bool Ftp_Session::Get(const QString &name, const QString &local_path)
{
    return Plain_Name(name) && !local_path.isEmpty() &&
           Start(Operation::Get, Folder_Url(dir_) + QString::fromLatin1(Url_Segment(name)), local_path, {});
}

bool Ftp_Session::Put(const QString &local_path, const QString &name, File_Links links)
{
    return Plain_Name(name) && !local_path.isEmpty() &&
           Start(Operation::Put, Folder_Url(dir_) + QString::fromLatin1(Url_Segment(name)), local_path, {}, -1,
                 links);
}

bool Ftp_Session::Append(const QString &local_path, const QString &name, qint64 max_bytes, File_Links links)
{
    return Plain_Name(name) && !local_path.isEmpty() &&
           Start(Operation::Append, Folder_Url(dir_) + QString::fromLatin1(Url_Segment(name)), local_path, {},
                 max_bytes, links);
}

bool Ftp_Session::Delete(const QString &name)
{
    return Plain_Name(name) && Start(Operation::Delete, Folder_Url(dir_), {}, QStringLiteral("DELE ") + name);
}

bool Ftp_Session::Http_Get(const QString &url)
{
    // Takes a complete web address of its own and uses nothing of the endpoint but the time-out;
    // the session's FTP folder plays no part.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https")))
        return false;
    return Start(Operation::Http_Get, parsed.toString(QUrl::FullyEncoded), {}, {});
}

void Ftp_Session::Cancel()
{
    std::lock_guard lock(shared_->Mutex);
    // Without a job there is nothing to abort, and no Finished() follows.
    if (!busy_)
        return;
    shared_->Cancel = true;
    shared_->Wake_Worker();
}

void Ftp_Session::Deliver(const Result &result)
{
    // Freed before Finished() is emitted, so a slot can start the next operation straight away.
    // The folder likewise changes first, and only if the server accepted it; after a failure the
    // session stays where it was.
    busy_ = false;
    if (result.Op == Operation::Change_Dir && result.Ok)
        dir_ = pending_dir_;
    emit Finished(result);
}

void Ftp_Session_Deliver(Ftp_Session *session, const Ftp_Session::Result &result)
{
    session->Deliver(result);
}

// A worker ends only once its session has been destroyed, so with a session still open this waits
// the full time and answers false.
bool Ftp_Workers_Wait(int ms)
{
    std::unique_lock lock(Workers_Mutex);
    return Workers_Done.wait_for(lock, std::chrono::milliseconds(ms), [] { return Workers_Running == 0; });
}

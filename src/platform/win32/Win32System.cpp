// System folders, OS family, version resources, the upper case of names, date texts, pauses, command line.
#include <windows.h>
#include <restartmanager.h>
#include <shellapi.h>

#include <vector>

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Text.h"

namespace platform::win32 {

namespace {

// The named mutex exists while a handle to it is open.
class MutexLock : public IMachineLock {
public:
    // Takes over the handle, so the name stays claimed for as long as this object lives.
    explicit MutexLock(UniqueObject mutex) : mutex_(std::move(mutex)) {}

private:
    UniqueObject mutex_;
};

// Has no fields, so no answer is kept from one call to the next. Functions that may be absent from
// the running Windows are looked up at run time through SystemFunction, and their absence gives
// the method's "nothing found" result.
class Win32System : public ISystem {
public:
    std::string WindowsDirectory() override {
        // Zeroed first, so that a call which writes nothing gives an empty string.
        wchar_t buffer[MAX_PATH] = {};
        GetWindowsDirectoryW(buffer, MAX_PATH);
        return WideToUtf8(buffer);
    }

    std::string SystemDirectory() override {
        wchar_t buffer[MAX_PATH] = {};
        GetSystemDirectoryW(buffer, MAX_PATH);
        return WideToUtf8(buffer);
    }

    OsFamily Family() override {
        OSVERSIONINFOW info{};
        // The size must be set before the call, as the system uses it to tell which form of the
        // structure it was given.
        info.dwOSVersionInfoSize = sizeof info;
        // GetVersionEx lies about the version number without a manifest, never about the family.
        if (GetVersionExW(&info) && info.dwPlatformId != VER_PLATFORM_WIN32_NT)
            return OsFamily::Windows9x;
        // A failed call also ends here, so NT is the answer unless the system reports another
        // platform.
        return OsFamily::WindowsNT;
    }

    // Tells a file without a readable version resource (None) from one whose resource lacks the
    // fixed block (NoFixedPart). version is written only when the result is Present; otherwise the
    // caller's value stays as it was.
    VersionInfo ReadFileVersion(const std::string& path, FileVersion& version) override {
        using SizeFn = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
        using InfoFn = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
        using QueryFn = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
        auto GetFileVersionInfoSizeW = SystemFunction<SizeFn>("version.dll", "GetFileVersionInfoSizeW");
        auto GetFileVersionInfoW = SystemFunction<InfoFn>("version.dll", "GetFileVersionInfoW");
        auto VerQueryValueW = SystemFunction<QueryFn>("version.dll", "VerQueryValueW");
        if (!GetFileVersionInfoSizeW || !GetFileVersionInfoW || !VerQueryValueW)
            return VersionInfo::None;
        const WideText name = Utf8ToWide(path);
        DWORD ignored = 0;
        // Zero stands for a missing file as well as for a file without a version resource.
        DWORD size = GetFileVersionInfoSizeW(name.data(), &ignored);
        if (size == 0) return VersionInfo::None;
        std::vector<char> data(size);
        if (!GetFileVersionInfoW(name.data(), 0, size, data.data())) return VersionInfo::None;
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        // The path "\\" asks for the root block. fixed then points into data and owns nothing, so
        // data has to live until the numbers are read.
        if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
            !fixed || length < sizeof(VS_FIXEDFILEINFO))
            return VersionInfo::NoFixedPart;
        // Two 16-bit numbers share each 32-bit half: dwFileVersionMS 0x000A0002 gives major 10 and
        // minor 2.
        version.major = HIWORD(fixed->dwFileVersionMS);
        version.minor = LOWORD(fixed->dwFileVersionMS);
        version.release = HIWORD(fixed->dwFileVersionLS);
        version.build = LOWORD(fixed->dwFileVersionLS);
        return VersionInfo::Present;
    }

    std::string AnsiUpperCase(const std::string& text) override {
        // Without LCMAP_LINGUISTIC_CASING the file system's table, the same in every locale.
        const WideText wide = Utf8ToWide(text);
        // Same length as the source, since this mapping turns one UTF-16 unit into one. The last
        // element stays zero and ends the text.
        WideText upper(wide.size(), L'\0');
        // Size 1 is the terminating zero alone, that is, empty text; the mapping fails on a length
        // of 0, so it is skipped. Both lengths leave out the terminator.
        if (wide.size() > 1)
            LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(),
                          static_cast<int>(wide.size() - 1), upper.data(),
                          static_cast<int>(upper.size() - 1), nullptr, nullptr, 0);
        return WideToUtf8(upper.data());
    }

    // Formats in the user's locale. A date the system rejects gives an empty string; a time it
    // cannot format leaves the date alone.
    std::string DateTimeText(const LocalTime& time) override {
        const SYSTEMTIME st = ToSystemTime(time);
        wchar_t date[128] = {};
        if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 128))
            return {};
        std::string text = WideToUtf8(date);
        // Midnight counts as "no time given": 00:00:00 shows the date only, 00:00:01 shows both.
        if (time.hour == 0 && time.minute == 0 && time.second == 0) return text;
        wchar_t clock[128] = {};
        if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, clock, 128))
            text += " " + WideToUtf8(clock);
        return text;
    }

    LocalTime Now() override {
        SYSTEMTIME st;
        GetLocalTime(&st);
        LocalTime time;
        time.year = st.wYear, time.month = st.wMonth, time.day = st.wDay;
        time.hour = st.wHour, time.minute = st.wMinute, time.second = st.wSecond;
        return time;
    }

    // Waits while dispatching the thread's messages, so that windows keep painting.
    void Sleep(unsigned milliseconds) override {
        // A fixed deadline, so that time spent in message handlers counts towards the pause. With
        // 0 milliseconds the waiting messages are still dispatched once.
        const ULONGLONG end = GetTickCount64() + milliseconds;
        for (;;) {
            MSG msg;
            // The queue is emptied before waiting, because MsgWaitForMultipleObjects does not wake
            // for messages that were already there when the queue was last examined.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    // Leave the quit request for the message loop that owns it.
                    PostQuitMessage(static_cast<int>(msg.wParam));
                    return;
                }
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            ULONGLONG now = GetTickCount64();
            // Handlers may have run past the deadline. Testing first keeps the unsigned end - now
            // below from wrapping to a huge wait.
            if (now >= end) return;
            // Wakes on new input or at the deadline, and the loop then looks at both again. In a
            // pause of 500 ms, a message after 200 ms is dispatched and the next wait is at most
            // 300 ms.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        }
    }

    std::string ExecutablePath() override { return WideToUtf8(ModulePath().data()); }

    // The arguments after the program's own name, which WideArgs leaves out.
    std::vector<std::string> CommandLineArgs() override {
        std::vector<std::string> args;
        for (const WideText& arg : WideArgs()) args.push_back(WideToUtf8(arg.data()));
        return args;
    }

    std::string ErrorText(uint32_t code) override { return SystemMessage(code); }

    Elevation ElevationState() override {
        HANDLE raw = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return Elevation::None;
        // Owns the handle from here on, whichever return is taken; raw is only borrowed by the
        // queries below.
        UniqueObject token(raw);
        TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
        TOKEN_ELEVATION elevated = {};
        DWORD size = 0;
        // Full and limited are the two halves of a split administrator token: full is elevated
        // already, limited can be raised by a prompt. The default type means there is no such
        // pair, so it decides nothing and the next query is asked.
        if (GetTokenInformation(raw, TokenElevationType, &type, sizeof type, &size) &&
            type != TokenElevationTypeDefault)
            return type == TokenElevationTypeFull ? Elevation::Elevated : Elevation::Possible;
        // Catches an unsplit token that is elevated nonetheless, as an administrator's is with UAC
        // off.
        if (GetTokenInformation(raw, TokenElevation, &elevated, sizeof elevated, &size) &&
            elevated.TokenIsElevated)
            return Elevation::Elevated;
        // A standard user's token: with UAC on, the prompt asks for an administrator's
        // credentials; with it off, nothing does.
        return UacEnabled() ? Elevation::Possible : Elevation::None;
    }

    // Application names of the processes that hold the file, as the Restart Manager reports them.
    // An empty list means either that there are none or that the question could not be answered.
    std::vector<std::string> ProgramsUsing(const std::string& path) override {
        using StartFn = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
        using RegisterFn = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, RM_UNIQUE_PROCESS*, UINT,
                                          LPCWSTR*);
        using ListFn = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RM_PROCESS_INFO*, LPDWORD);
        using EndFn = DWORD(WINAPI*)(DWORD);
        // Loaded late from the system folder: Windows before Vista has no Restart Manager.
        auto start = SystemFunction<StartFn>("rstrtmgr.dll", "RmStartSession");
        auto add = SystemFunction<RegisterFn>("rstrtmgr.dll", "RmRegisterResources");
        auto list = SystemFunction<ListFn>("rstrtmgr.dll", "RmGetList");
        auto end = SystemFunction<EndFn>("rstrtmgr.dll", "RmEndSession");
        std::vector<std::string> programs;
        if (!start || !add || !list || !end) return programs;
        DWORD session = 0;
        // One more than the key's length, for the terminating zero that RmStartSession writes.
        WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
        // Without a session there is nothing to end, so this return may skip the call of end
        // below.
        if (start(&session, 0, key) != ERROR_SUCCESS) return programs;
        const WideText wide = Utf8ToWide(path);
        LPCWSTR files[] = {wide.data()};
        UINT needed = 0, count = 0;
        DWORD reasons = 0;
        std::vector<RM_PROCESS_INFO> info;
        if (add(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS &&
            list(session, &needed, &count, nullptr, &reasons) == ERROR_MORE_DATA && needed > 0) {
            // The first call passed no room (count 0) and only learned the number needed. count is
            // now the room on the way in and the number filled in on the way out.
            info.resize(needed);
            count = needed;
            // A process that joins between the two calls can make the room too small again; the
            // list is then left empty.
            if (list(session, &needed, &count, info.data(), &reasons) != ERROR_SUCCESS) count = 0;
            for (UINT i = 0; i < count && i < info.size(); ++i)
                programs.push_back(WideToUtf8(info[i].strAppName));
        }
        // Reached whether or not the calls above succeeded, so a started session is closed in
        // either case.
        end(session);
        return programs;
    }

    std::unique_ptr<IMachineLock> TakeMachineLock(const std::string& name) override {
        // "Global\\": one lock for every session of the machine, as installs are per machine.
        const WideText plain = Utf8ToWide(name);
        // No terminating zero here: the one that plain carries at its end closes the joined name.
        WideText wide = {L'G', L'l', L'o', L'b', L'a', L'l', L'\\'};
        wide.insert(wide.end(), plain.begin(), plain.end());
        // FALSE asks for no ownership, as the existence of the name is the lock. The last error
        // must be read right after this call, since success alone does not tell a new mutex from
        // an existing one. In the latter case the return drops our handle and leaves the holder's
        // lock alone.
        UniqueObject mutex(CreateMutexW(nullptr, FALSE, wide.data()));
        // No object: another session's, which we may not open, holds it.
        if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return nullptr;
        return std::make_unique<MutexLock>(std::move(mutex));
    }

private:
    static bool UacEnabled() {
        DWORD value = 0, size = sizeof value;
        // A value of another type than DWORD fails here too and so counts as missing.
        const LSTATUS status = RegGetValueW(
            HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
            L"EnableLUA", RRF_RT_REG_DWORD, nullptr, &value, &size);
        // Missing, the system's default holds: on.
        return status != ERROR_SUCCESS || value != 0;
    }

    static WideText ModulePath() {
        WideText buffer(MAX_PATH);
        for (;;) {
            // A path that does not fit is cut and the buffer's full size returned, so only a
            // length below the size proves the path whole.
            DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
            // On failure a lone terminating zero, which callers read as empty text.
            if (length == 0) return WideText(1, L'\0');
            if (length < buffer.size()) {
                // Cut to the path plus its zero, as WideText counts the terminator.
                buffer.resize(length + 1);
                buffer[length] = L'\0';
                return buffer;
            }
            buffer.resize(buffer.size() * 2);  // truncated: try a larger buffer
        }
    }

    static std::vector<WideText> WideArgs() {
        std::vector<WideText> args;
        int count = 0;
        LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
        if (!argv) return args;
        // Starts at 1 to pass over the program's name. The + 1 copies the terminating zero: "ab"
        // becomes three elements.
        for (int i = 1; i < count; ++i) args.emplace_back(argv[i], argv[i] + lstrlenW(argv[i]) + 1);
        // One block holds the pointers and the strings, so a single call frees them, after the
        // copies are made.
        LocalFree(argv);
        return args;
    }
};

}  // namespace

std::unique_ptr<ISystem> CreateSystem() { return std::make_unique<Win32System>(); }

}  // namespace platform::win32

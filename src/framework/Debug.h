#pragma once
// The one log facade of the game and its framework.
//
// Every message becomes one log line
//     2026/01/31,14:05:09.042,BoardHandler.CreateBoard(),message,"<context dump>"\r\n
// (local time, the calling class and method, the message, the quoted dump of any context
// objects), kept in a ring of the last MAX_LOG_LINE lines for the debug overlay, appended to a
// log file on desktop development runs, and then passed to the console at its level.
//
// Information and warnings can be switched off with EnableLog(false); errors and exceptions are
// always logged. The game itself only logs errors.
//
// Main thread only: the line builder, the ring and the file writer are shared without a lock.
// Work finished on another thread is handed to the main thread before it logs.
//
// The caller is taken from std::source_location, which every operation takes as a defaulted last
// parameter: a member function reads "Class.Method()", a function at namespace scope in Quorvane
// (or an unnamed namespace, or the global one) just "Method()", and a lambda names the function it
// was written in. A function in a nested namespace shows that namespace in the class's place.
#include "framework/ObjectDump.h"

#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

namespace Quorvane {

enum class LogType { Log, Warning, Error, Exception };

class Debug {
public:
    static constexpr int MAX_LOG_LINE = 100;

    // Where console output goes: the level, the message text and, for the forms with a context
    // object, that object's text form (empty otherwise). The default writes to stderr.
    using ConsoleSink =
        std::function<void(LogType type, const std::string& message, const std::string& context)>;

    // --- information (switched by EnableLog)
    template <class M>
    static void Log(const M& message, std::source_location caller = std::source_location::current()) {
        if (_bWrite) WriteMessage(LogType::Log, ObjectDump::Text(message), {}, caller);
    }
    template <class M, class C>
    static void Log(const M& message, const C& context,
                    std::source_location caller = std::source_location::current()) {
        if (_bWrite) WriteMessage(LogType::Log, ObjectDump::Text(message), ObjectDump::Text(context), caller);
    }
    // The objects are the line's context objects, dumped field by field; the message is empty.
    static void Log(std::initializer_list<DumpArg> message,
                    std::source_location caller = std::source_location::current()) {
        if (_bWrite) WriteObjects(LogType::Log, message, caller);
    }

    // --- warnings (switched by EnableLog)
    template <class M>
    static void LogWarning(const M& message, std::source_location caller = std::source_location::current()) {
        if (_bWrite) WriteMessage(LogType::Warning, ObjectDump::Text(message), {}, caller);
    }
    template <class M, class C>
    static void LogWarning(const M& message, const C& context,
                           std::source_location caller = std::source_location::current()) {
        if (_bWrite)
            WriteMessage(LogType::Warning, ObjectDump::Text(message), ObjectDump::Text(context), caller);
    }
    static void LogWarning(std::initializer_list<DumpArg> message,
                           std::source_location caller = std::source_location::current()) {
        if (_bWrite) WriteObjects(LogType::Warning, message, caller);
    }

    // --- errors (always logged)
    template <class M>
    static void LogError(const M& message, std::source_location caller = std::source_location::current()) {
        WriteMessage(LogType::Error, ObjectDump::Text(message), {}, caller);
    }
    template <class M, class C>
    static void LogError(const M& message, const C& context,
                         std::source_location caller = std::source_location::current()) {
        WriteMessage(LogType::Error, ObjectDump::Text(message), ObjectDump::Text(context), caller);
    }
    static void LogError(std::initializer_list<DumpArg> message,
                         std::source_location caller = std::source_location::current()) {
        WriteObjects(LogType::Error, message, caller);
    }

    // --- exceptions (always logged): the line's message is empty and its one context object is
    // the exception's full text, "<type>: <what()>".
    static void LogException(const std::exception& exception,
                             std::source_location caller = std::source_location::current()) {
        WriteException(ExceptionText(exception), {}, caller);
    }
    template <class C>
    static void LogException(const std::exception& exception, const C& context,
                             std::source_location caller = std::source_location::current()) {
        WriteException(ExceptionText(exception), ObjectDump::Text(context), caller);
    }
    // For catch (...): whatever was thrown, std::exception or not.
    static void LogException(std::exception_ptr exception,
                             std::source_location caller = std::source_location::current()) {
        WriteException(ExceptionText(exception), {}, caller);
    }

    static void EnableLog(bool enable) { _bWrite = enable; }
    static bool IsLogEnabled() { return _bWrite; }

    // The most recent log lines, oldest first, at most MAX_LOG_LINE of them.
    static const std::deque<std::string>& logList();

    // False only where a developer sits at the machine: the editor builds of every desktop, and a
    // development build of the desktop player, which plays the editor's part for us. Phones, and
    // release builds of the desktop player, count as devices: no log file is ever written there.
    static bool IsMobile();
    static bool isDebugBuild();
    // Crash-reporting hook; we report nothing.
    static void RecordCustomException(const std::string& message);

    // The log file of this run, once the first line has created it (empty otherwise).
    static const std::string& localFilePath();
    // The folder log files go to: "Log" beside the player's data folder.
    static std::filesystem::path LogFolder();

    // "void Quorvane::BoardHandler::CreateBoard(int) const" -> "BoardHandler.CreateBoard()".
    static std::string CallerName(std::string_view functionName);
    static std::string ExceptionText(const std::exception& exception);
    static std::string ExceptionText(std::exception_ptr exception);

    // Replaces the console output; an empty sink restores stderr.
    static void SetConsoleSink(ConsoleSink sink);
    // Closes the log file and forgets every line, as at the start of a run (tests only).
    static void ResetForTesting();

private:
    // Builds and stores the line, then hands the console its message.
    static void Write(LogType type, const std::string& message, const std::string* contextDump,
                      const std::string& consoleMessage, const std::string& consoleContext,
                      const std::source_location& caller);
    static void WriteMessage(LogType type, const std::string& message, const std::string& consoleContext,
                             const std::source_location& caller);
    static void WriteObjects(LogType type, std::initializer_list<DumpArg> objects,
                             const std::source_location& caller);
    static void WriteException(const std::string& text, const std::string& consoleContext,
                               const std::source_location& caller);

    static inline bool _bWrite = true;
};

}  // namespace Quorvane

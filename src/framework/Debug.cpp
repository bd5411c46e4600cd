/*
 * Builds the log lines, keeps the latest in memory, appends them to the run's file where one is
 * open, and passes the message to the console or the sink that replaces it. The public overloads
 * reach Write through thin wrappers that decide what goes into the line and what the console gets.
 * All of them share one DebugState, which the first Write sets up, including the file. CallerName
 * works separately on text alone, cutting a compiler-made signature down to class and method.
 */
#include "framework/Debug.h"

#include <cxxabi.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <typeinfo>

#include "platform/Device.h"
#include "platform/Paths.h"

namespace Quorvane {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct DebugState {
    std::optional<std::string> outputString;  // absent until the first line initialises the file log
    std::string localFilePath;
    // Stays null on devices and when the file could not be created, so it has to be checked before
    // writing.
    std::unique_ptr<std::FILE, FileCloser> streamWriter;
    std::deque<std::string> listLog;
    Debug::ConsoleSink sink;
};

// Never destroyed, so that objects torn down at exit can still log; the file is flushed after
// every line, so nothing is lost by not closing it.
DebugState& State() {
    static DebugState* state = new DebugState;
    return *state;
}

std::tm LocalTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// "yyyy/MM/dd,HH:mm:ss.fff,"
void AppendTimestamp(std::string& out) {
    const auto now = std::chrono::system_clock::now();
    // The remainder keeps just the part within the current second: 5042 ms since the epoch gives
    // 42, printed as "042".
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::tm tm = LocalTime(std::chrono::system_clock::to_time_t(now));
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%04d/%02d/%02d,%02d:%02d:%02d.%03d,", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    out += buf;
}

// "yyyyMMdd_HHmmss_Quorvane.txt" for the local start time of the run.
std::string LogFileName() {
    const std::tm tm = LocalTime(std::time(nullptr));
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%04d%02d%02d_%02d%02d%02d_Quorvane.txt", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

void ConsoleOut(LogType type, const std::string& message, const std::string& context) {
    DebugState& s = State();
    if (s.sink) {
        s.sink(type, message, context);
        return;
    }
    // Indexed by the LogType value, so the order here must match the order of the enumerators.
    static constexpr const char* kLevel[] = {"Log", "Warning", "Error", "Exception"};
    std::cerr << kLevel[static_cast<int>(type)] << ": " << message;
    if (!context.empty()) std::cerr << " (" << context << ")";
    std::cerr << std::endl;
}

void InitializeFileInfo() {
    DebugState& s = State();
    // Marks the setup as done before anything can fail. Write tests this value, so a run whose
    // file cannot be created tries once and not again for every line.
    s.outputString.emplace();
    if (Debug::IsMobile()) return;

    const std::filesystem::path folder = Debug::LogFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / LogFileName();
    s.localFilePath = path.string();

    // "x": the file of a run is always new; an existing one is never appended to.
    std::FILE* file = ec ? nullptr : std::fopen(s.localFilePath.c_str(), "wx");
    if (!file) {
        // Goes straight to the console, which keeps this notice out of the ring: the first line
        // stored is still the caller's own.
        ConsoleOut(LogType::Warning,
                   "Log file could not be created, logging to the console only: " + s.localFilePath, {});
        s.localFilePath.clear();
        return;
    }
    // The UTF-8 byte order mark. The array also holds a terminating zero, so the length is given
    // as 3 and not taken with sizeof.
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    std::fwrite(kBom, 1, 3, file);
    std::fflush(file);
    s.streamWriter.reset(file);
}

// "Max<int>" becomes "Max". A name that begins with '<' is kept whole, since cutting it there
// would leave nothing.
std::string_view StripTemplateArgs(std::string_view name) {
    const std::size_t open = name.find('<');
    return open == std::string_view::npos || open == 0 ? name : name.substr(0, open);
}

// Tells scopes that are no class, so that functions directly inside them are logged without a
// prefix. Both spellings of an unnamed namespace are covered.
bool IsNamespaceScope(std::string_view segment) {
    return segment.empty() || segment == "Quorvane" || segment == "{anonymous}" ||
           segment == "(anonymous namespace)";
}

}  // namespace

void Debug::Write(LogType type, const std::string& message, const std::string* contextDump,
                  const std::string& consoleMessage, const std::string& consoleContext,
                  const std::source_location& caller) {
    DebugState& s = State();
    if (!s.outputString) InitializeFileInfo();

    // The same string is refilled for every line, so it must be cleared first; the ring below
    // receives a copy.
    std::string& line = *s.outputString;
    line.clear();
    AppendTimestamp(line);
    line += CallerName(caller.function_name());
    line += ',';
    line += message;
    // The message field is written even when empty, so a line with only context objects has two
    // commas in a row: Board.Load(),,"dump".
    if (contextDump) {
        line += ",\"";
        line += *contextDump;
        line += '"';
    }
    line += "\r\n";

    s.listLog.push_back(line);
    if (s.listLog.size() > static_cast<std::size_t>(MAX_LOG_LINE)) s.listLog.pop_front();

    if (!IsMobile() && s.streamWriter) {
        std::fwrite(line.data(), 1, line.size(), s.streamWriter.get());
        std::fflush(s.streamWriter.get());
    }

    // Comes last, so a sink that looks at logList finds the current line already there.
    ConsoleOut(type, consoleMessage, consoleContext);
}

void Debug::WriteMessage(LogType type, const std::string& message, const std::string& consoleContext,
                         const std::source_location& caller) {
    Write(type, message, nullptr, message, consoleContext, caller);
}

void Debug::WriteObjects(LogType type, std::initializer_list<DumpArg> objects,
                         const std::source_location& caller) {
    // The console gets the same dump the line carries rather than a bare list type name.
    const std::string dump = ObjectDump::MakeContext(objects);
    Write(type, std::string(), &dump, dump, {}, caller);
}

// The line carries the text as a dumped context object, while the console gets it plain.
void Debug::WriteException(const std::string& text, const std::string& consoleContext,
                           const std::source_location& caller) {
    const std::string dump = ObjectDump::MakeContext({DumpArg(text)});
    Write(LogType::Exception, std::string(), &dump, text, consoleContext, caller);
}

const std::deque<std::string>& Debug::logList() {
    return State().listLog;
}

bool Debug::IsMobile() {
    const DeviceInfo& device = Device();
    switch (device.platform) {
        case RuntimePlatform::LinuxEditor:
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::OSXEditor:
            return false;
        case RuntimePlatform::LinuxPlayer:
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::OSXPlayer:
            return !device.isDevelopmentBuild;
        case RuntimePlatform::Android:
        case RuntimePlatform::IPhonePlayer:
            return true;
    }
    // Reached only by a value outside the enumerators; it counts as a device, so no file is
    // written.
    return true;
}

bool Debug::isDebugBuild() {
    return Device().isDevelopmentBuild;
}

void Debug::RecordCustomException(const std::string&) {}

const std::string& Debug::localFilePath() {
    return State().localFilePath;
}

std::filesystem::path Debug::LogFolder() {
    std::filesystem::path data = Paths::UserDataDir();
    // "/home/a/Data/" has an empty last component, and its parent is "/home/a/Data". Without this
    // step the parent taken below would be the data folder itself, and "Log" would end up inside
    // it and not beside it.
    if (!data.has_filename()) data = data.parent_path();  // a trailing separator
    return data.parent_path() / "Log";
}

std::string Debug::CallerName(std::string_view fn) {
    // g++ spells a function as "[static] Ret Scope::Name(params) [const] [with T = ...]"; a
    // lambda's call operator as "Scope::Name(params)::<lambda(params)>".
    if (const std::size_t with = fn.find(" [with "); with != std::string_view::npos) fn = fn.substr(0, with);
    // Repeated because lambdas nest: "A::B(int)::<lambda()>::<lambda()>" loses the inner one
    // first, then the outer, leaving "A::B(int)".
    while (true) {
        const std::size_t lambda = fn.rfind("::<lambda");
        if (lambda == std::string_view::npos) break;
        fn = fn.substr(0, lambda);
    }

    // The parameter list: the brackets closing last, matched backwards.
    std::string_view namePart = fn;
    // Matching from the end copes with brackets inside the parameters: "void F(void (*)(int))" is
    // cut at the bracket after F, not at a later one. A trailing "const" lies behind the last
    // bracket and goes too.
    if (const std::size_t close = fn.rfind(')'); close != std::string_view::npos) {
        int depth = 0;
        for (std::size_t i = close + 1; i-- > 0;) {
            if (fn[i] == ')') {
                ++depth;
            } else if (fn[i] == '(' && --depth == 0) {
                namePart = fn.substr(0, i);
                break;
            }
        }
    }

    // The method's own name: an operator is taken whole, otherwise the text after the last "::"
    // or space outside brackets.
    std::string_view method;
    std::string_view head;
    // Operators are found first because names such as "operator()" or "operator<" would upset the
    // bracket counting below. A hit counts only at the start or after ':' or a space, so the tail
    // of "myoperator" is passed over.
    std::size_t op = namePart.rfind("operator");
    while (op != std::string_view::npos && op > 0 && namePart[op - 1] != ':' && namePart[op - 1] != ' ') {
        op = op == 0 ? std::string_view::npos : namePart.rfind("operator", op - 1);
    }
    if (op != std::string_view::npos) {
        method = namePart.substr(op);
        head = namePart.substr(0, op);
    } else {
        // The depth skips separators inside template arguments: "A::Get<B::C>" stops at the colon
        // before Get, and the arguments are then stripped.
        int depth = 0;
        std::size_t start = 0;
        for (std::size_t i = namePart.size(); i-- > 0;) {
            const char c = namePart[i];
            if (c == '>' || c == ')') {
                ++depth;
            } else if (c == '<' || c == '(') {
                --depth;
            } else if (depth == 0 && (c == ':' || c == ' ')) {
                start = i + 1;
                break;
            }
        }
        method = StripTemplateArgs(namePart.substr(start));
        head = namePart.substr(0, start);
    }

    // The class: the scope segment just before the method, if the method has a scope at all.
    std::string cls;
    // For "void Foo" the head is "void ", which does not end in "::", so the function gets no
    // class.
    if (head.size() >= 2 && head.substr(head.size() - 2) == "::") {
        const std::string_view scope = head.substr(0, head.size() - 2);
        // The return type still stands in front, so the scan ends at a space as well as a colon.
        // "void Quorvane::{anonymous}" yields "{anonymous}", which is then rejected as a
        // namespace.
        int depth = 0;
        std::size_t start = 0;
        for (std::size_t i = scope.size(); i-- > 0;) {
            const char c = scope[i];
            if (c == '>' || c == ')' || c == '}') {
                ++depth;
            } else if (c == '<' || c == '(' || c == '{') {
                --depth;
            } else if (depth == 0 && (c == ':' || c == ' ')) {
                start = i + 1;
                break;
            }
        }
        const std::string_view segment = scope.substr(start);
        if (!IsNamespaceScope(segment)) cls = ObjectDump::detail::ShortTypeName(segment);
    }

    std::string out = cls.empty() ? std::string() : cls + ".";
    out += method;
    out += "()";
    return out;
}

std::string Debug::ExceptionText(const std::exception& exception) {
    int status = 0;
    // typeid on a reference to a polymorphic type gives the type actually thrown, not
    // std::exception.
    const char* mangled = typeid(exception).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string text = (status == 0 && demangled) ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it is released here, after the text has
    // been copied. On failure the pointer is null, which free accepts, and the mangled name is
    // used.
    std::free(demangled);
    text += ": ";
    text += exception.what();
    return text;
}

// An exception_ptr cannot be inspected directly, so the exception is thrown again and caught by
// type.
std::string Debug::ExceptionText(std::exception_ptr exception) {
    if (!exception) return "null exception";
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return ExceptionText(e);
    } catch (...) {
        return "unknown exception";
    }
}

void Debug::SetConsoleSink(ConsoleSink sink) {
    State().sink = std::move(sink);
}

void Debug::ResetForTesting() {
    DebugState& s = State();
    s.streamWriter.reset();
    // Reset, not just emptied: an absent string makes the next line run the file setup again. The
    // console sink is left as it was.
    s.outputString.reset();
    s.localFilePath.clear();
    s.listLog.clear();
    _bWrite = true;
}

}  // namespace Quorvane

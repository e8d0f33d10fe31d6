#pragma once

#include <QString>
#include <exception>
#include <string>

// Engine failures. Messages are engine strings (GBK bytes): a fixed English text followed by the offending
// expression text as the user wrote it. text() decodes them for the user.
namespace expr {

class Exception : public std::exception
{
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& message() const { return m_message; }
    QString text() const;

private:
    std::string m_message;
};

// Engine errors with a position: 1-based row and column, 0 when not set.
class EMathParserError : public Exception
{
public:
    explicit EMathParserError(std::string message, int row = 0, int column = 0)
        : Exception(std::move(message)), m_row(row), m_column(column)
    {
    }
    int row() const { return m_row; }
    int column() const { return m_column; }
    void setPosition(int row, int column)
    {
        m_row = row;
        m_column = column;
    }

private:
    int m_row;
    int m_column;
};

class ESyntaxError : public EMathParserError
{
    using EMathParserError::EMathParserError;
};
class EMissMatchingBracket : public EMathParserError
{
    using EMathParserError::EMathParserError;
};
class EBadName : public EMathParserError
{
    using EMathParserError::EMathParserError;
};
class EFuncParamsError : public EMathParserError
{
    using EMathParserError::EMathParserError;
};
class EParserInternalError : public EMathParserError
{
    using EMathParserError::EMathParserError;
};

class EBreakCycle : public Exception
{
    using Exception::Exception;
};
class EScriptException : public Exception
{
    using Exception::Exception;
};

// The string list's own errors ("List index out of bounds (%d)", "Operation not allowed on sorted list").
class EListError : public Exception
{
    using Exception::Exception;
};
// Variant conversions and unsupported operands.
class EVariantError : public Exception
{
    using Exception::Exception;
};
// Arithmetic faults: division by zero, floating-point faults, range checks.
class EMathError : public Exception
{
    using Exception::Exception;
};
// Text that does not read as the number, date or time asked for; formats that do not suit their arguments.
class EConvertError : public Exception
{
    using Exception::Exception;
};
// A failed file-system call that raises ("I/O error " and the system's error number).
class EInOutError : public Exception
{
    using Exception::Exception;
};
// A file or file stream the system refused to open, create, read or write, with the system's cause: no fault of the
// object whose member met it, so a script's member call passes it on whole.
class EFileError : public EInOutError
{
    using EInOutError::EInOutError;
};
// A built-in function that needs a Windows service this system does not have.
class ENotAvailable : public Exception
{
    using Exception::Exception;
};
// A size over the run's allocation limit, refused before anything is allocated.
class EOutOfMemory : public Exception
{
    using Exception::Exception;
};

namespace msg {
inline constexpr const char* SyntaxError = "Syntax error in expression:";
inline constexpr const char* MissingBrackets = "Missing brackets in expression";
inline constexpr const char* ArgumentsMismatching = "Arguments mismatching";
inline constexpr const char* WrongComponent = "Wrong component";
inline constexpr const char* WrongDataSource = "Wrong DataSource component";
inline constexpr const char* InternalError = "Internal error";
inline constexpr const char* StringExceedsScript = "The string exceeds the end of the script";
inline constexpr const char* ExpressionSuffix = ". Expression: ";
inline constexpr const char* CircularReference = "Circular reference";
inline constexpr const char* DuplicatedIdentifier = "Duplicated identifier";
inline constexpr const char* RegisteredFunctionSuffix = ". Registered function: ";
inline constexpr const char* InvalidParamTypes = "Invalid parameter types in registered function";
inline constexpr const char* InvalidResultType = "Invalid result type in registered function";
inline constexpr const char* ListIndexOutOfBounds = "List index out of bounds (%d)";
inline constexpr const char* SortedListOperation = "Operation not allowed on sorted list";
inline constexpr const char* ListDuplicates = "String list does not allow duplicates";
inline constexpr const char* DivisionByZero = "Division by zero";
inline constexpr const char* FloatDivisionByZero = "Floating point division by zero";
inline constexpr const char* InvalidFloatOperation = "Invalid floating point operation";
inline constexpr const char* FloatOverflow = "Floating point overflow";
inline constexpr const char* RangeCheck = "Range check error";
inline constexpr const char* CouldNotConvert = "Could not convert variant of type (%s) into type (%s)";
inline constexpr const char* InvalidVariantOperation = "Invalid variant operation";
inline constexpr const char* NotVariantArray = "Returned result is not a variant array";
inline constexpr const char* ArrayDimensions = "Returned variant array has dimensions that do not match required";
inline constexpr const char* ArrayBounds = "Index in variant array is out of bounds";
inline constexpr const char* BreakCycle = "BREAK cycle encountered!";
inline constexpr const char* InvalidObjectReference = "Invalid object reference";
inline constexpr const char* InvalidClassReference = "Invalid class reference";
inline constexpr const char* InvalidArgument = "Invalid argument";
inline constexpr const char* OutOfMemory = "Out of memory";
inline constexpr const char* ArrayLocked = "Variant array is locked";
inline constexpr const char* InvalidDateEncode = "Invalid argument to date encode";
inline constexpr const char* InvalidTimeEncode = "Invalid argument to time encode";
inline constexpr const char* InvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* NoArgumentForFormat = "No argument for format '%s'";
inline constexpr const char* InvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* InvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* InvalidDate = "'%s' is not a valid date";
inline constexpr const char* InvalidDateTime = "'%s' is not a valid date and time";
inline constexpr const char* InvalidTime = "'%s' is not a valid time";
inline constexpr const char* InOutError = "I/O error ";
inline constexpr const char* CannotCreateFile = "Cannot create file";
inline constexpr const char* CannotOpenFile = "Cannot open file";
inline constexpr const char* StreamReadError = "Stream read error";
inline constexpr const char* StreamWriteError = "Stream write error";
inline constexpr const char* NotAvailableSuffix = " is not available on this platform";
inline constexpr const char* UnknownFunction = "Unknown function: ";
inline constexpr const char* FunctionNotAllowed = "Function not allowed: ";
} // namespace msg

// text and, after ". ", why the system refused the call (error, an errno: "No space left on device", "Permission
// denied"); text alone when error is 0.
std::string WithSystemCause(std::string text, int error);
// A file the system would not create or open: text ("Cannot create file"), the path in quotes, and why.
std::string FileFailureText(const char* text, const std::string& path, int error);

} // namespace expr

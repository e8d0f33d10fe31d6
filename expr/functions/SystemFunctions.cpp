/*
 * Registers the system-category script functions: COM stubs, result-code bit helpers, message
 * dialogs, memory blocks and random numbers. Every COM entry throws a not-available error that
 * names the function. The dialog functions go through HostDialogs, decode their GBK text and map
 * the pressed button to a classic answer code, returning 0 when no dialog service is present.
 * Memory functions work on integer handles that EngineResources resolves, and HostMessageBox and
 * HostShowError give other engine code the same dialogs.
 */
#include "core/Constants.h"
#include "expr/run/EngineHost.h"
#include "expr/run/FunctionRows.h"
#include "expr/value/EngineErrors.h"
#include "expr/value/EngineResources.h"
#include "expr/value/VariantOps.h"
#include "platform/DialogService.h"
#include "platform/Gbk.h"
#include "platform/ProcessRandom.h"

#include <algorithm>
#include <cstring>

// Group 8: COM (not on this system), result codes, messages, memory blocks and random numbers.
namespace expr::rows {

namespace {

using Button = DialogService::Button;
using Icon = DialogService::Icon;

// The function name is a template argument, so each stub below is its own plain function with the
// matching signature and no stored state; the message is the name followed by the shared
// not-available suffix.
template <const char* Name> [[noreturn]] void notAvailable()
{
    throw ENotAvailable(std::string(Name) + msg::NotAvailableSuffix);
}

constexpr char CreateComObjectName[] = "CreateComObject";
constexpr char CreateOleObjectName[] = "CreateOleObject";
constexpr char CoInitializeName[] = "CoInitialize";
constexpr char CoUnInitializeName[] = "CoUnInitialize";

Value nativeCreateComObject(const std::string&)
{
    notAvailable<CreateComObjectName>();
}

Value nativeCreateOleObject(const std::string&)
{
    notAvailable<CreateOleObjectName>();
}

uint32_t nativeCoInitialize(int32_t)
{
    notAvailable<CoInitializeName>();
}

void nativeCoUnInitialize()
{
    notAvailable<CoUnInitializeName>();
}

// A result code succeeds when its sign bit is clear, so zero and every positive value count as
// success.
bool nativeSucceeded(int32_t code)
{
    return code >= 0;
}

bool nativeFailed(int32_t code)
{
    return code < 0;
}

// The three getters split a 32-bit result code: the low 16 bits are the code, bits 16 to 28 the
// facility and bit 31 the severity, so 0x80070005 gives 5, 7 and 1.
int32_t nativeResultCode(int32_t code)
{
    return int32_t(uint32_t(code) & 0xFFFF);
}

int32_t nativeResultFacility(int32_t code)
{
    return int32_t((uint32_t(code) >> 16) & 0x1FFF);
}

int32_t nativeResultSeverity(int32_t code)
{
    return int32_t(uint32_t(code) >> 31);
}

// The inverse of the getters, with no masking: severity 1, facility 7 and code 5 give 0x80070005,
// and a code wider than 16 bits ORs into the facility bits.
uint32_t nativeMakeResult(int32_t severity, int32_t facility, int32_t code)
{
    return uint32_t(severity) << 31 | uint32_t(facility) << 16 | uint32_t(code);
}

// Script strings hold GBK-encoded bytes; this turns them into Qt text for the dialog service.
QString decoded(const std::string& text)
{
    return Gbk::decode(QByteArray::fromStdString(text));
}

// The answer codes of the classic message box, then All, NoToAll and YesToAll of the message dialog.
int32_t answerCode(Button answer)
{
    switch (answer) {
    case DialogService::Ok:
        return 1;
    case DialogService::Cancel:
        return 2;
    case DialogService::Abort:
        return 3;
    case DialogService::Retry:
        return 4;
    case DialogService::Ignore:
        return 5;
    case DialogService::Yes:
        return 6;
    case DialogService::No:
        return 7;
    case DialogService::All:
        return 8;
    case DialogService::NoToAll:
        return 9;
    case DialogService::YesToAll:
        return 10;
    // Any other button gives 0, the same value a missing dialog service produces.
    default:
        return 0;
    }
}

void nativeShowMessage(const std::string& text)
{
    // Without a dialog service the message is dropped; the title is always the product name
    // constant and only an OK button is offered.
    if (DialogService* dialogs = HostDialogs())
        dialogs->message(nullptr, Tavrin::ProductName, decoded(text), Icon::None, DialogService::Ok);
}

// The window handle has no meaning here: the box has no parent window.
int32_t nativeMessageBox(int32_t, const std::string& text, const std::string& caption, int32_t flags)
{
    DialogService* dialogs = HostDialogs();
    if (!dialogs)
        return 0;
    // Indexed by the low four bits of the flags, in the order of the classic message box button
    // sets, from OK alone up to Retry/Cancel.
    static const DialogService::Buttons sets[6] = {
        DialogService::Ok,
        DialogService::Ok | DialogService::Cancel,
        DialogService::Abort | DialogService::Retry | DialogService::Ignore,
        DialogService::Yes | DialogService::No | DialogService::Cancel,
        DialogService::Yes | DialogService::No,
        DialogService::Retry | DialogService::Cancel,
    };
    const uint32_t set = uint32_t(flags) & 0xF;
    // Values 6 to 15 in the low nibble fall back to a single OK button.
    const DialogService::Buttons buttons = set < 6 ? sets[set] : DialogService::Ok;
    Icon icon = Icon::None;
    // Bits 4 to 7 pick the icon, so flags 0x24 give Yes/No with a question icon and a result of 6
    // or 7; other icon values show no icon.
    switch (uint32_t(flags) & 0xF0) {
    case 0x10:
        icon = Icon::Error;
        break;
    case 0x20:
        icon = Icon::Question;
        break;
    case 0x30:
        icon = Icon::Warning;
        break;
    case 0x40:
        icon = Icon::Information;
        break;
    default:
        break;
    }
    const QString title = caption.empty() ? Tavrin::ProductName : decoded(caption);
    return answerCode(dialogs->message(nullptr, title, decoded(text), icon, buttons));
}

uint16_t nativeMessageDlg(const std::string& text, int32_t type, int32_t buttonBits, int32_t)
{
    DialogService* dialogs = HostDialogs();
    if (!dialogs)
        return 0;
    static const Icon icons[4] = {Icon::Warning, Icon::Error, Icon::Information, Icon::Question};
    // A type of 0 to 3 selects warning, error, information or question; any other value shows no
    // icon.
    const Icon icon = type >= 0 && type < 4 ? icons[type] : Icon::None;
    // Bit n of the set: Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll (Help is left out).
    static const Button order[10] = {DialogService::Yes,     DialogService::No,    DialogService::Ok,
                                     DialogService::Cancel,  DialogService::Abort, DialogService::Retry,
                                     DialogService::Ignore,  DialogService::All,   DialogService::NoToAll,
                                     DialogService::YesToAll};
    DialogService::Buttons buttons = DialogService::NoButton;
    // Each set bit adds one button, so buttonBits 3 gives Yes and No; bits 10 and up are ignored.
    for (int bit = 0; bit < 10; ++bit)
        if (buttonBits & (1 << bit))
            buttons |= order[bit];
    // With no recognised bit set, the dialog falls back to a single OK button.
    if (buttons == DialogService::NoButton)
        buttons = DialogService::Ok;
    return uint16_t(answerCode(dialogs->message(nullptr, Tavrin::ProductName, decoded(text), icon, buttons)));
}

// Allocation goes through the resources of the function table that tableNative passes in; the
// result is an EngineResources handle.
uint32_t nativeAllocMem(void* table, int32_t size)
{
    return EngineResources::ofTable(table).allocate(size);
}

bool nativeCompareMem(int32_t a, int32_t b, int32_t length)
{
    // A zero or negative length compares nothing and reports the blocks as equal.
    if (length <= 0)
        return true;
    // Each integer handle becomes a byte view of length bytes through EngineResources, and the
    // comparison then covers left.size() bytes.
    const std::span<uint8_t> left = EngineResources::bytes(Value::fromInt(a), length);
    const std::span<uint8_t> right = EngineResources::bytes(Value::fromInt(b), length);
    return std::memcmp(left.data(), right.data(), left.size()) == 0;
}

// Shared by ReallocMem and FreeMem: the handle in the first argument's variable is reallocated to
// the size in the second, and the new handle is written back into that variable.
void fnReallocMem(TParserOperation& op)
{
    const uint32_t handle = EngineResources::of(op).reallocate(argument(op, 0), toInt32(argument(op, 1)));
    writeArgument(op, 0, Value::fromInt(int32_t(handle)));
}

void nativeFillChar(int32_t address, int32_t count, int32_t value)
{
    if (count <= 0)
        return;
    const std::span<uint8_t> bytes = EngineResources::bytes(Value::fromInt(address), count);
    // Only the low byte of value is used, so 0x1FF fills with 0xFF.
    std::fill(bytes.begin(), bytes.end(), uint8_t(value));
}

// The range goes unchanged to ProcessRandom, so its rules for zero or negative ranges apply here.
int32_t nativeRandom(int32_t range)
{
    return ProcessRandom::next(range);
}

void nativeRandomize()
{
    ProcessRandom::randomize();
}

// Short aliases of the engine type codes, used in the result-then-arguments type lists of the rows
// below.
constexpr uint8_t S = ntAnsiString;
constexpr uint8_t I = ntInteger;
constexpr uint8_t B = ntBoolean;
constexpr uint8_t P = ntPointer;
constexpr uint8_t V = ntVariantRef2;

} // namespace

} // namespace expr::rows

namespace expr {

// Engine-facing wrapper that follows the same flag rules as the script MessageBox, with the window
// handle always 0.
int32_t HostMessageBox(const std::string& text, const std::string& caption, int32_t flags)
{
    return rows::nativeMessageBox(0, text, caption, flags);
}

void HostShowError(const std::string& text)
{
    if (DialogService* dialogs = HostDialogs())
        dialogs->message(nullptr, Tavrin::ProductName, rows::decoded(text), DialogService::Icon::Error,
                         DialogService::Ok);
}

} // namespace expr

namespace expr::rows {

// Each row names the function, its category and description, then its result and argument type
// codes and the callable; op rows receive the raw operation with a fixed operand count.
std::vector<TFuncRegRow> systemRows()
{
    const TFuncCategory c = fct_System;
    return {
        native<V, S>("CreateComObject", c, "Instantiates a single instance of a COM object", &nativeCreateComObject),
        native<V, S>("CreateOleObject", c, "Instantiates a single instance of an Automation object",
                     &nativeCreateOleObject),
        native<P, P>("CoInitialize", c, "Initializes the OLE COM library", &nativeCoInitialize),
        native<ntNone>("CoUnInitialize", c,
                       "Closes the OLE COM library, freeing any allocated resources and forceing RPC connections to "
                       "close",
                       &nativeCoUnInitialize),
        native<B, P>("Succeeded", c, "HResult facility function", &nativeSucceeded),
        native<B, P>("Failed", c, "HResult facility function", &nativeFailed),
        native<I, P>("ResultCode", c, "HResult facility function", &nativeResultCode),
        native<I, P>("ResultFacility", c, "HResult facility function", &nativeResultFacility),
        native<I, P>("ResultSeverity", c, "HResult facility function", &nativeResultSeverity),
        native<P, I, I, I>("MakeResult", c, "HResult facility function", &nativeMakeResult),
        native<ntNone, S>("ShowMessage", c, "Displays a message box with an OK button", &nativeShowMessage),
        native<I, I, S, S, P>("MessageBox", c, "Displays a message box using standard Windows API function",
                              &nativeMessageBox),
        native<ntWord, S, I, I, P>("MessageDlg", c, "Displays a message dialog and returns the button pressed",
                                   &nativeMessageDlg),
        tableNative<P, I>("AllocMem", c, "Allocates a memory block and initializes each byte to zero", &nativeAllocMem),
        native<B, P, P, I>("CompareMem", c, "Performs a binary comparison of two memory images", &nativeCompareMem),
        op("ReallocMem", c, "Reallocates a dynamic variable", &fnReallocMem, 2),
        op("FreeMem", c, "Disposes of a dynamic variable of a given size", &fnReallocMem, 2),
        native<ntNone, P, I, ntByte>("FillChar", c, "Fills contiguous bytes with a specified value", &nativeFillChar),
        native<I, I>("Random", c, "Generates random numbers within a specified range", &nativeRandom),
        native<ntNone>("Randomize", c, "Initializes the random number generator with a random value", &nativeRandomize),
    };
}

} // namespace expr::rows

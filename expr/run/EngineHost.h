#pragma once

#include "expr/value/DateTime.h"

#include <QDateTime>
#include <functional>
#include <string>

class DialogService;

// What the built-in functions need of the program around the engine: the dialog service for the message
// rows, the clock for the date rows and the data sets for the navigation rows. The program sets them once
// at start; tests set fakes. All run on the interface thread.
namespace expr {

// Navigation of a data set as the data-set functions drive it.
class DataSetNavigation
{
public:
    virtual ~DataSetNavigation() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Prior() = 0;
    virtual void Next() = 0;
    virtual bool Bof() const = 0;
    virtual bool Eof() const = 0;
};

// None until the program sets it: the message rows then answer as a failed message box does.
DialogService* HostDialogs();
// A message box through the dialog service: the text, the caption (empty: the program's name) and the flags'
// buttons and icon; the answer as the code of the button pressed (0 without a dialog service).
int32_t HostMessageBox(const std::string& text, const std::string& caption, int32_t flags);
// An error message through the dialog service.
void HostShowError(const std::string& text);
void SetHostDialogs(DialogService* dialogs);

// The navigation of the object an object handle names, or none when the object is no data set: the resolver's
// answer, else the scripts' own data set.
using DataSetResolver = std::function<DataSetNavigation*(void* object)>;
DataSetNavigation* HostDataSet(void* object);
void SetDataSetResolver(DataSetResolver resolver);

} // namespace expr

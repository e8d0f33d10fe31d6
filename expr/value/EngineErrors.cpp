#include "expr/value/EngineErrors.h"

#include "expr/value/FileBytes.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace expr {

std::string WithSystemCause(std::string text, int error)
{
    if (error == 0)
        return text;
    // The system's own words, untranslated like every engine message (strerror would follow the locale).
    const char* words = ::strerrordesc_np(error);
    return text + ". " + (words ? std::string(words) : std::string(msg::InOutError) + std::to_string(error));
}

std::string FileFailureText(const char* text, const std::string& path, int error)
{
    // Qt refuses to open a folder by its own check, which leaves the system no error to tell.
    if (error == 0 && QFileInfo(FileNameOf(path)).isDir())
        error = EISDIR;
    return WithSystemCause(std::string(text) + " \"" + path + "\"", error);
}

} // namespace expr

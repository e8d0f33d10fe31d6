#include "platform/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

namespace {

// Words of Qt's file dialogs that its Chinese translation lacks (the file type column names folders and
// drives through a class the translation does not know yet).
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        struct Text
        {
            const char* context;
            const char* source;
            const char* chinese;
        };
        static const Text texts[] = {
            {"QAbstractFileIconProvider", "Folder", "文件夹"},
            {"QAbstractFileIconProvider", "Drive", "驱动器"},
            {"QAbstractFileIconProvider", "File", "文件"},
            {"QAbstractFileIconProvider", "%1 File", "%1 文件"},
        };
        if (!context || !sourceText)
            return {};
        for (const Text& text : texts) {
            if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
                return QString::fromUtf8(text.chinese);
        }
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool installQtTranslation(QTranslator& translator)
{
    if (!translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(&translator))
        return false;
    // Lives and leaves with the translator it supplements.
    QCoreApplication::installTranslator(new MissingQtTexts(&translator));
    return true;
}

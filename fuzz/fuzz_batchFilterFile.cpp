// The batch filter's condition file ([F1], [F2], … and [容错]): read, written as 保存 writes it, read again; bytes
// neither UTF-8 nor GBK and a file of no batch condition refused. The
// conditions' lists, those said to be read whole and the lines named as passed over below them are what the plain
// reading of the lines gives (tests/support/joinedValues.h), less the conditions past the limits of the window's
// boxes; no tolerance bound past its box's limit is kept.
#include "betting/filter/batchFilterFile.h"
#include "betting/filter/conditionFile.h"
#include "fuzz/FuzzSupport.h"
#include "platform/FieldLimits.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"
#include "tests/support/joinedValues.h"

#include <algorithm>

namespace {

// Whether every text the read gave can stand in the file as it is: the save keeps every character (GBK, else UTF-8),
// U+FFFD of a broken byte and those GBK lacks too. Values are read whole, so none is cut and none ends in a blank.
bool writable(const BatchFilterFileData& data)
{
    for (const BatchCondition& c : data.conditions)
        if (!fuzz::writableText(c.numbers) || !fuzz::writableText(c.counts))
            return false;
    return fuzz::writableText(data.toleranceMin) && fuzz::writableText(data.toleranceMax);
}

QString described(const BatchFilterFileData& data)
{
    QString text =
        QStringLiteral("%1 conditions, tolerance %2 <%3> <%4>")
            .arg(data.conditions.size())
            .arg(data.toleranceOn ? QStringLiteral("on") : QStringLiteral("off"), data.toleranceMin, data.toleranceMax);
    for (const BatchCondition& c : data.conditions)
        text += QStringLiteral("; <%1> <%2>").arg(c.numbers, c.counts);
    return text;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("batch.txt"), fuzz::bytesOf(data, size));
    QString refusal;
    const std::optional<BatchFilterFileData> read = readBatchFilterFile(path, nullptr, &refusal);
    // Refused only for bytes that are no text, named by the line where they stop being text, or for no key of the
    // batch conditions.
    const Gbk::TextEncoding encoding = Gbk::detectEncoding(fuzz::bytesOf(data, size));
    const bool text = encoding.readable;
    FUZZ_CHECK("batch-encoding",
               text || refusal == FileReading::notTextRefusal(path, encoding.encoding,
                                                              Gbk::brokenLine(fuzz::bytesOf(data, size))),
               refusal);
    if (!read) {
        FUZZ_CHECK("batch-read", !text || refusal.startsWith(BatchFilterFileTexts::NothingRead),
                   QStringLiteral("a readable file was refused: ") + refusal);
        return 0;
    }
    for (const BatchCondition& c : read->conditions)
        FUZZ_CHECK("batch-read", !c.numbers.isEmpty() && !c.counts.isEmpty(), described(*read));
    FUZZ_CHECK("batch-read", read->toleranceOn || (read->toleranceMin.isEmpty() && read->toleranceMax.isEmpty()),
               described(*read));

    // The conditions are those of the sections F1, F2, … up to the first missing or empty one, but for those past
    // the limit typing keeps the window's boxes within, which are left out; no bound past its box's limit is kept.
    const JoinedValues reading =
        joinedValues(fuzz::bytesOf(data, size), batchFilterFileList, ProfileLookup::MaxWholeValueBytes, batchFilterFileKey);
    std::size_t taken = 0;
    int sections = 0;
    for (int n = 1;; ++n) {
        const QString section = QStringLiteral("F%1").arg(n);
        const BatchCondition c{reading.read(section, QStringLiteral("号码"), QString()),
                               reading.read(section, QStringLiteral("个数"), QString())};
        if (c.numbers.isEmpty() || c.counts.isEmpty())
            break;
        sections = n;
        if (taken < read->conditions.size() && read->conditions[taken] == c)
            ++taken;
        else
            FUZZ_CHECK("batch-within-limits",
                       valuePastRule(FieldLimits::redList(), c.numbers) ||
                           valuePastRule(FieldLimits::countList(), c.counts),
                       described(*read));
    }
    FUZZ_CHECK("batch-lines", taken == read->conditions.size(), described(*read));
    // Neither a bound past its box nor one with blanks of either width around it, which the run would not read.
    for (const QString& bound : {read->toleranceMin, read->toleranceMax}) {
        FUZZ_CHECK("batch-within-limits", !valuePastRule(batchToleranceRule(), bound), described(*read));
        FUZZ_CHECK("batch-number-blanks", ProfileLookup::numberText(bound).size() == bound.size(), described(*read));
    }
    // The field of a list of a condition read, as the read names it; empty for another value.
    const auto fieldRead = [&](const ProfileLookup::ValueName& v) {
        const QString section = ProfileLookup::folded(v.section);
        const QString field = batchFilterFileField(section, ProfileLookup::folded(v.key));
        const int k = field.isEmpty() ? 0 : QStringView(section).sliced(1).toInt();
        return k >= 1 && k <= sections && section == QStringLiteral("f%1").arg(k) ? field : QString();
    };
    QStringList whole;
    for (const ProfileLookup::ValueName& v : reading.joined)
        if (const QString field = fieldRead(v); !field.isEmpty())
            whole << field;
    FUZZ_CHECK("batch-lines", read->joined == whole,
               read->joined.join(u',') + QStringLiteral(" / ") + whole.join(u','));
    QList<std::pair<qint64, QString>> passed;
    qint64 passedCount = 0;
    // Below the tolerance's values too, its bounds when it is on.
    const auto fieldNamed = [&](const ProfileLookup::ValueName& v) {
        if (ProfileLookup::folded(v.section) != u"容错")
            return fieldRead(v);
        const QString key = ProfileLookup::folded(v.key);
        if (key == u"启用")
            return BatchFilterFields::Tolerance;
        if (!read->toleranceOn)
            return QString();
        return key == u"个数一" ? BatchFilterFields::ToleranceMin
                                : key == u"个数二" ? BatchFilterFields::ToleranceMax : QString();
    };
    for (const ProfileLookup::PassedOver& v : reading.passedOver) {
        const QString field = fieldNamed(v.value);
        if (field.isEmpty())
            continue;
        for (const ProfileLookup::PassedLine& line : v.lines)
            passed.append({line.line, ConditionTexts::PassedLine.arg(line.line).arg(field, line.text)});
        passedCount += v.count;
    }
    std::stable_sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList passedNamed;
    for (const auto& line : passed)
        passedNamed << line.second;
    FUZZ_CHECK("batch-lines", read->passedOver.named == passedNamed && read->passedOver.count == passedCount,
               read->passedOver.named.join(u',') + QStringLiteral(" / ") + passedNamed.join(u','));

    // What a load puts in the window, saved, loads again as it was.
    if (!writable(*read))
        return 0;
    const QString savedPath = fuzz::scratchPath(QStringLiteral("batch-saved.txt"));
    FUZZ_CHECK("batch-round-trip", writeBatchFilterFile(savedPath, *read), QStringLiteral("the save failed"));
    const std::optional<BatchFilterFileData> back = readBatchFilterFile(savedPath);
    FUZZ_CHECK("batch-round-trip", back.has_value(), QStringLiteral("the saved file was refused"));
    FUZZ_CHECK("batch-round-trip",
               back->conditions == read->conditions && back->toleranceOn == read->toleranceOn &&
                   back->toleranceMin == read->toleranceMin && back->toleranceMax == read->toleranceMax,
               described(*read) + QStringLiteral(" / ") + described(*back));
    return 0;
}

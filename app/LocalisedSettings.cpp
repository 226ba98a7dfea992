#include "app/LocalisedSettings.h"

#include "app/Vellumax.h"
#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "app/mEncryption.h"
#include "platform/files/OwnFiles.h"

#include <QDir>
#include <QUrl>

namespace mProgramInfo {

namespace {

QString& lsKey() {
    static QString key;
    return key;
}

// Characters of the key word from a place on, going round when the word is short.
QString piece(const QString& word, int from, int length) {
    QString out;
    for (int k = 0; k < length && !word.isEmpty(); ++k) out += word.at((from + k) % word.size());
    return out;
}

// A printable character made from a code of the key word.
QChar fromCode(const QString& word, int k) {
    const int code = word.isEmpty() ? k : word.at(k % word.size()).unicode();
    return QChar(33 + (code * 7 + k * 13) % 94);
}

} // namespace

void sCalculateLSKey() {
    const QString word = QStringLiteral(VELLUMAX_LS_KEY);
    lsKey() = piece(word, 0, 3) + piece(word, 3, 2) + fromCode(word, 0) + piece(word, 5, 3) + fromCode(word, 1) +
              piece(word, 8, 2) + fromCode(word, 2) + piece(word, 10, 2) + fromCode(word, 3);
}

QString GETpLSKey() { return lsKey(); }

} // namespace mProgramInfo

namespace mCodebaseStd {

std::optional<QString> fWebAddressTag(const QString& plain, const QString& tag) {
    const QString value = fParseXMLTypeFile(plain, tag).trimmed();
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return value;
}

void sLocalisedSettingsFromFile() {
    const QString name = mCodeBaseGlv::GETpLocalisedSettingsFileName();
    if (name.isEmpty()) return;
    QString error;
    // A FIFO or a device there is refused, not read: reading it could wait for ever.
    const auto bytes = platform::readOwnFile(QDir(platform::dataFolder()).filePath(name), error);
    if (!bytes) return;
    const QString plain = mEncryption::fDecryptString(mProgramInfo::GETpLSKey(), QString::fromUtf8(*bytes));
    // Anything but a web address (a missing tag, a wrong key's noise) keeps the default.
    if (const auto local = fWebAddressTag(plain, QStringLiteral("pProductWebsiteLocal")))
        AppOrThrow().SETpProductWebsiteLocalised(*local);
    if (const auto english = fWebAddressTag(plain, QStringLiteral("pProductWebsiteEnglish")))
        AppOrThrow().SETpProductWebsiteEnglish(*english);
}

} // namespace mCodebaseStd

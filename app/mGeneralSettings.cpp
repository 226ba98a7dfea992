#include "app/mGeneralSettings.h"

#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "platform/files/CheckedFile.h"
#include "platform/files/OwnFiles.h"
#include "platform/Seams.h"

#include <QStringList>

#include <array>

namespace mGeneralSettings {

namespace {

struct Settings {
    QString pUpdateAtStartup, pUseSpeech = "TRUE", p2ColourGrid;
    QString pCustomDelim, pPadChar, pCSVChar;
};
Settings& s() {
    static Settings settings;
    return settings;
}

constexpr int kLines = 6;

// The settings in file order, with their tags.
std::array<std::pair<const char*, QString*>, kLines> lines() {
    Settings& v = s();
    return {{{"pUpdateAtStartup", &v.pUpdateAtStartup},
             {"pUseSpeech", &v.pUseSpeech},
             {"p2ColourGrid", &v.p2ColourGrid},
             {"pCustomDelim", &v.pCustomDelim},
             {"pPadChar", &v.pPadChar},
             {"pCSVChar", &v.pCSVChar}}};
}

void setAll(const std::array<QString, kLines>& values) {
    const auto target = lines();
    for (int k = 0; k < kLines; ++k) *target[k].second = values[k];
}

std::array<QString, kLines> currentValues() {
    std::array<QString, kLines> values;
    const auto source = lines();
    for (int k = 0; k < kLines; ++k) values[k] = *source[k].second;
    return values;
}

// The old file stays as it was unless the new one reached the disk whole. Nothing of the new one
// is left when this returns false, with the system's reason.
bool writeFile(const QByteArray& bytes, QString& reason) {
    platform::CheckedFile file(fSettingsFilePath(), platform::ownFileRule(true));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    reason = file.errorString();
    return false;
}

void saveCurrent() {
    const auto v = currentValues();
    sSavePrefs(v[0], v[1], v[2], v[3], v[4], v[5]);
}

} // namespace

QString GETpUpdateAtStartup() { return s().pUpdateAtStartup; }
QString GETpUseSpeech() { return s().pUseSpeech; }
QString GETp2ColourGrid() { return s().p2ColourGrid; }
QString GETpCustomDelim() { return s().pCustomDelim; }
QString GETpPadChar() { return s().pPadChar; }
QString GETpCSVChar() { return s().pCSVChar; }
void SETpUpdateAtStartup(const QString& v) { s().pUpdateAtStartup = v; }
void SETpUseSpeech(const QString& v) { s().pUseSpeech = v; }
void SETp2ColourGrid(const QString& v) { s().p2ColourGrid = v; }
void SETpCustomDelim(const QString& v) { s().pCustomDelim = v; }
void SETpPadChar(const QString& v) { s().pPadChar = v; }
void SETpCSVChar(const QString& v) { s().pCSVChar = v; }

QString fSettingsFilePath() {
    return platform::dataFolder() + "/" + mCodeBaseGlv::GETpGeneralSettingsFileName();
}

void sLoadPrefs() {
    setAll({"TRUE", "TRUE", "TRUE", "~", "*", ","});
    const QString name = mCodeBaseGlv::GETpGeneralSettingsFileName();
    QString error;
    // A FIFO or a device there is refused, not read: reading it could wait for ever. Writing the
    // defaults is then refused too, with the usual warning, and it stays as it is.
    const auto bytes = name.isEmpty() ? std::nullopt : platform::readOwnFile(fSettingsFilePath(), error);
    if (!bytes) {
        saveCurrent();
        return;
    }
    // Position decides, not the tags: line k is read for setting k; missing lines read as "".
    const QStringList text = QString::fromUtf8(*bytes).split('\n');
    const auto target = lines();
    for (int k = 0; k < kLines; ++k) {
        QString line = k < text.size() ? text[k] : QString();
        if (line.endsWith('\r')) line.chop(1);
        *target[k].second = mCodebaseStd::fParseXMLTypeFile(line, QString::fromLatin1(target[k].first));
    }
}

bool sSavePrefs(const QString& updateAtStartup, const QString& useSpeech, const QString& twoColourGrid,
                const QString& customDelim, const QString& padChar, const QString& csvChar) {
    setAll({updateAtStartup, useSpeech, twoColourGrid, customDelim, padChar, csvChar});

    QString content;
    for (const auto& [tag, value] : lines())
        content += QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(tag), *value) + platform::EndOfLine();

    QString reason;
    const bool saved = !mCodeBaseGlv::GETpGeneralSettingsFileName().isEmpty() && writeFile(content.toUtf8(), reason);
    if (!saved) {
        const QString eol = platform::EndOfLine();
        mCodebaseStd::sDisplayWarningMessage("Unable to Save the General Settings ..." + eol + fSettingsFilePath() +
                                             (reason.isEmpty() ? QString() : eol + reason));
    }
    return saved;
}

} // namespace mGeneralSettings

#pragma once
// What every export shares: the guards, the save dialog, writing through a temporary file that
// replaces the old one only when every byte was written, and the report at the end.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

struct FileType;
class wMain;

namespace platform {
class LineWriter;
}

namespace io {

struct SaveOutcome {
    bool saved = false;
    std::int64_t unencodable = 0;   // characters written as "?"
    QString error;
};

// Creates `path` anew in `encoding` with what `write` puts in the writer.
SaveOutcome saveThrough(const QString& path, const QByteArray& encoding,
                        const std::function<void(platform::LineWriter&)>& write);

// One kind of export: its guards, its dialog and its completion text.
struct SaveFormat {
    const char* refusal;          // information when the grid came from a text import; nullptr: none
    bool needsCustomDelimiter;    // warn and stop when the custom delimiter is empty
    const FileType& (*fileType)();
    const char* caption;
    const char* suggestedName;
    const char* completion;       // the completion text before the seconds
};

// Guards, dialog, then `write` with the chosen file; hides the wheel and bar and reports.
void runSave(wMain& w, const SaveFormat& format, const std::function<SaveOutcome(const QString& path)>& write);

// The wheel and the bar (maximum 0: busy, no value) while a file is read or written.
void showProgress(wMain& w);
void hideProgress(wMain& w);

inline const QString kNoRowsSelected = QStringLiteral("No Rows Are Selected, Nothing Was Saved ...");
inline const QString kSavingStatus = QStringLiteral("Please Wait ... Saving Data ... ");

} // namespace io

// One copy of the program as it uses the window-place cache at its start and at its close, for the
// tests of several copies on one cache:
//   cache_copy FILE-NAME HEIGHT
// waits until its standard input ends (so that copies started together begin at once), fetches the
// place of the window "Main" from the cache FILE-NAME in the data folder, stores one with the
// height HEIGHT, and prints each message it would have shown as "kind: text", each followed by a
// NUL. Exits 0, or 2 on a bad command line.
#include "app/Vellumax.h"
#include "app/mCodeBaseCsh.h"
#include "app/mProgramInfo.h"
#include "platform/Seams.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class Printed : public platform::MessageSink {
public:
    void information(const QString& text) override { print("information", text); }
    void warning(const QString& text) override { print("warning", text); }
    void plain(const QString& text) override { print("plain", text); }

private:
    static void print(const char* kind, const QString& text) {
        const QByteArray line = QByteArray(kind) + ": " + text.toUtf8();
        std::fwrite(line.constData(), 1, std::size_t(line.size()) + 1, stdout);
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Vellumax app(argc, argv);
    platform::setMessages(std::make_unique<Printed>());
    mProgramInfo::SETpLocalCacheFileName(QString::fromLocal8Bit(argv[1]));
    const int height = std::atoi(argv[2]);
    char c;
    for (ssize_t n; (n = ::read(STDIN_FILENO, &c, 1)) != 0;)
        if (n < 0 && errno != EINTR) break;
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition(QStringLiteral("Main"));
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(QStringLiteral("Main"), height, 700, 50, 60, 100);
    return 0;
}

#include "app/mEncryption.h"

#include "platform/plugins/BlowfishPlugin.h"
#include "platform/Seams.h"

namespace mEncryption {

QString fDecryptString(const QString& key, const QString& text) {
    BlowfishPlugin cipher;
    cipher.SetKey(key);
    QByteArray iv;  // empty: the cipher's own starting vector applies; what it leaves there is not needed
    const QString plain = QString::fromUtf8(cipher.DecryptOFB64(QByteArray::fromBase64(text.toLatin1()), iv));
    if (plain.compare(QLatin1String("Fail"), Qt::CaseInsensitive) == 0) {
        platform::messages().plain(QStringLiteral("String Encryption Failed ..."));
        return QStringLiteral("Fail");
    }
    return plain;
}

} // namespace mEncryption

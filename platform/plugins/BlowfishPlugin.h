#pragma once
// Blowfish in 64-bit output feedback (OFB-64), in place of the cipher plug-in.
#include <QByteArray>
#include <QString>

class BlowfishPlugin {
public:
    // The key's UTF-8 bytes apply to the following operations.
    void SetKey(const QString& key);
    // An empty iv starts as eight zero bytes and is left holding the vector that applied.
    // Throws std::runtime_error when the cipher refuses the key or the vector.
    QByteArray DecryptOFB64(const QByteArray& data, QByteArray& iv) const;
    // Output feedback is its own inverse; kept apart so that callers say what they mean.
    QByteArray EncryptOFB64(const QByteArray& data, QByteArray& iv) const;

private:
    QByteArray key_;
};

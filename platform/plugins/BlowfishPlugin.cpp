/*
 * Encrypts and decrypts with Blowfish in OFB mode through libgcrypt, using the UTF-8 bytes of the
 * key last set. Both directions run the same routine, because output feedback XORs the same
 * keystream either way.
 */
#include "platform/plugins/BlowfishPlugin.h"

#include <gcrypt.h>

#include <stdexcept>

namespace {

// The static local runs its initialiser once, even across threads. libgcrypt is set up here only
// if no other code has already finished its initialisation.
void initialiseOnce() {
    static const bool ready = [] {
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            gcry_check_version(nullptr);
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
        return true;
    }();
    (void)ready;
}

void check(gcry_error_t error, const char* what) {
    if (error) throw std::runtime_error(std::string("Blowfish ") + what + ": " + gcry_strerror(error));
}

// An empty iv is replaced by eight zero bytes in the caller's own array; any other length throws.
// Empty data skips the cipher call and returns an empty array.
QByteArray runOFB64(const QByteArray& key, const QByteArray& data, QByteArray& iv) {
    initialiseOnce();
    constexpr int kBlock = 8;
    if (iv.isEmpty()) iv = QByteArray(kBlock, '\0');
    if (iv.size() != kBlock) throw std::runtime_error("Blowfish: the initialisation vector must be 8 bytes");
    gcry_cipher_hd_t handle = nullptr;
    check(gcry_cipher_open(&handle, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_OFB, 0), "open");
    QByteArray out(data.size(), Qt::Uninitialized);
    gcry_error_t error = gcry_cipher_setkey(handle, key.constData(), static_cast<size_t>(key.size()));
    if (!error) error = gcry_cipher_setiv(handle, iv.constData(), kBlock);
    if (!error && !data.isEmpty())
        error = gcry_cipher_encrypt(handle, out.data(), static_cast<size_t>(out.size()), data.constData(),
                                    static_cast<size_t>(data.size()));
    // The handle is closed before check can throw, so a refused key or vector does not leave it
    // open.
    gcry_cipher_close(handle);
    check(error, "cipher");
    return out;
}

} // namespace

void BlowfishPlugin::SetKey(const QString& key) { key_ = key.toUtf8(); }

QByteArray BlowfishPlugin::DecryptOFB64(const QByteArray& data, QByteArray& iv) const {
    return runOFB64(key_, data, iv);
}

QByteArray BlowfishPlugin::EncryptOFB64(const QByteArray& data, QByteArray& iv) const {
    return runOFB64(key_, data, iv);
}
